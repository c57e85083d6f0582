/*
 * Checks fixed-width records and the one-byte encoding of their text. A sample layout of 24 bytes
 * serves the record tests: they fill a record field by field or from raw bytes, then compare the
 * bytes and the values read back. Other tests cover bad layouts, the reuse of string buffers and
 * the refusal of control characters. The last ones leave records aside and look at the encoding
 * alone: what it can hold, what it replaces and how it forms capitals.
 */
#include "base/encoding.h"
#include "base/qep_error.h"
#include "base/record.h"
#include <QTest>

using namespace qm;

namespace {
// A small layout with every kind of field.
const RecordLayout& sampleLayout() {
    // The fields follow each other without a gap: Name 0 to 9, Count 10 to 12, Short 13 and 14,
    // Long 15 to 18, Rate 19 to 22, Flag 23. The tests use field numbers 0 to 5 in this order and
    // raw bytes at these offsets, so a change here has to be carried into them.
    static const RecordLayout l(24, {
        {QStringLiteral("Name"), 0, 10, FieldKind::Text},
        {QStringLiteral("Count"), 10, 3, FieldKind::Number},
        {QStringLiteral("Short"), 13, 2, FieldKind::Int16},
        {QStringLiteral("Long"), 15, 4, FieldKind::Int32},
        {QStringLiteral("Rate"), 19, 4, FieldKind::Single},
        {QStringLiteral("Flag"), 23, 1, FieldKind::Text},
    });
    return l;
}
} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void packsByteExact() {
        FixedRecord r(sampleLayout());
        r.setText(QStringLiteral("Name"), QStringLiteral("Bélanger, Zoë")); // longer than 10: cut
        r.setNumber(1, 5);
        r.setInt16(2, -2);
        r.setInt32(3, 0x01020304);
        r.setSingle(4, 1.5f);
        r.setText(QStringLiteral("Flag"), QStringLiteral("Y"));
        // Numbers in text form are left aligned and padded with blanks; the binary ones have their
        // lowest byte first, so -2 is FE FF and 1.5, which is 3FC00000 in hex, is 00 00 C0 3F. The
        // explicit lengths are needed because a QByteArray made from a plain literal ends at the
        // first zero byte.
        const QByteArray expected = QByteArray("B\xE9langer, ", 10) + QByteArray("5  ") + QByteArray("\xFE\xFF", 2)
            + QByteArray("\x04\x03\x02\x01", 4) + QByteArray("\x00\x00\xC0\x3F", 4) + QByteArray("Y");
        QCOMPARE(r.raw(), expected);
        QCOMPARE(r.text(0), QStringLiteral("Bélanger, "));
        QCOMPARE(r.number(1), 5.0);
        QCOMPARE(int(r.int16(2)), -2);
        QCOMPARE(r.int32(3), 0x01020304);
        QCOMPARE(r.single(4), 1.5f);
    }

    void unpackPackRoundTrip() {
        // The bytes 07 00 are the 16-bit number 7, and 00 00 20 41 is 41200000 in hex, the float
        // 10.
        FixedRecord r(sampleLayout(), QByteArray("Ames, Ann 12 ") + QByteArray("\x07\x00", 2) + QByteArray("\x10\x00\x00\x00", 4)
                                          + QByteArray("\x00\x00\x20\x41", 4) + QByteArray("N"));
        const QStringList fields = r.unpack();
        QCOMPARE(fields.value(0), QStringLiteral("Ames, Ann "));
        QCOMPARE(fields.value(2), QStringLiteral("7"));
        QCOMPARE(fields.value(4), QStringLiteral("10"));
        // The strings alone must be enough to rebuild the record, binary fields included: "7" has
        // to become 07 00 again.
        FixedRecord copy(sampleLayout());
        copy.pack(fields);
        QCOMPARE(copy.raw(), r.raw());
    }

    void shortOrLongBufferIsNormalised() {
        // Three bytes are extended to the full 24, and the missing part of Name reads as blanks.
        // Below, 40 bytes are cut to 24, so the fields stay within the buffer either way.
        FixedRecord r(sampleLayout(), QByteArray("abc"));
        QCOMPARE(r.raw().size(), 24);
        QCOMPARE(r.text(0), QStringLiteral("abc       "));
        r.setRaw(QByteArray(40, 'x'));
        QCOMPARE(r.raw().size(), 24);
    }

    void nulBytesAndLettersReadSafely() {
        // Zero bytes do not end a text: Name still has its ten characters. In the number field
        // they read as 0, and so do the letters "abc" that the second buffer puts there.
        FixedRecord r(sampleLayout(), QByteArray(24, '\0'));
        QCOMPARE(r.text(0).size(), 10);
        QCOMPARE(r.number(1), 0.0);
        r.setRaw(QByteArray("ZZZZZZZZZZabc") + QByteArray(11, ' '));
        QCOMPARE(r.number(1), 0.0);
    }

    void layoutChecks() {
        QVERIFY(sampleLayout().isConsistent());
        QVERIFY(sampleLayout().coversWholeRecord());
        // A takes bytes 0 to 5 and B starts at 5, so they share one byte. In the layout further
        // down, A would run from 2 to 7 in a record of only 4 bytes.
        const RecordLayout overlapping(10, {{QStringLiteral("A"), 0, 6, FieldKind::Text}, {QStringLiteral("B"), 5, 5, FieldKind::Text}});
        QString why;
        QVERIFY(!overlapping.isConsistent(&why));
        QVERIFY(why.contains(QStringLiteral("overlap")));
        const RecordLayout outside(4, {{QStringLiteral("A"), 2, 6, FieldKind::Text}});
        QVERIFY(!outside.isConsistent());
    }

    // Unpacking over the strings of the last record gives what text() gives, reuses a string's
    // own buffer, and never writes into a buffer that another string shares.
    void textIntoReusesOnlyItsOwnBuffer() {
        QByteArray raw("Zo\xEB \x93Q\x94   ");
        raw += QByteArray(" 42") + QByteArray("\x07\x00", 2) + QByteArray("\x01\x00\x00\x00", 4) + QByteArray(4, '\0') + "Y";
        const FixedRecord r(sampleLayout(), raw);
        QCOMPARE(r.text(0), QStringLiteral("Zoë “Q”   "));
        for (int i = 0; i < sampleLayout().fieldCount(); ++i) {
            QString fresh;
            r.textInto(i, fresh);
            QCOMPARE(fresh, r.text(i));
            // Shrinking to one character keeps the room for 40, so a field of ten fits without a
            // new allocation. The address is taken before the call to prove that; it is compared
            // for the Text and Number kinds only.
            QString roomy(40, u'x');
            roomy.resize(1);
            const QChar* buffer = roomy.constData();
            r.textInto(i, roomy);
            QCOMPARE(roomy, r.text(i));
            if (sampleLayout().field(i).kind == FieldKind::Text || sampleLayout().field(i).kind == FieldKind::Number)
                QCOMPARE(roomy.constData(), buffer);
            // squeeze gives up the spare room, so the ten characters of Name need a larger buffer
            // and the text still has to come out right.
            QString tight = QStringLiteral("a");
            tight.squeeze();
            r.textInto(i, tight);
            QCOMPARE(tight, r.text(i));
        }
        QString held(40, u'x');
        // Qt strings share one buffer until one of them is changed. Writing straight into it would
        // alter copy too, so copy must still hold its 40 letters afterwards.
        const QString copy = held;
        r.textInto(0, held);
        QCOMPARE(held, r.text(0));
        QCOMPARE(copy, QString(40, u'x'));
        QString beyond = QStringLiteral("old");
        // Offset 30 lies past the 24 bytes, so the whole width is filled with blanks and nothing
        // of "old" remains.
        bytes::textInto(beyond, raw, 30, 4);
        QCOMPARE(beyond, QString(4, u' '));
    }

    // The last guard behind the boxes: a line end, a tab or another control character is never
    // written into a text field; the error names the field and the record keeps its bytes. A zero
    // byte, and a control byte the record already holds in that place, stay as they were read.
    void controlCharactersRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("refused");
        const QByteArray plain = QByteArray("MILL      12 ") + QByteArray(10, '\0') + "Y";
        QTest::newRow("pasted CR LF") << "Name" << "Mill\r\nBrook" << plain << true;
        QTest::newRow("lone LF") << "Name" << "Mill\nBrook" << plain << true;
        QTest::newRow("tab") << "Name" << "Mill\tBrook" << plain << true;
        QTest::newRow("escape") << "Flag" << "\x1b" << plain << true;
        QTest::newRow("in a number field") << "Count" << "1\r" << plain << true;
        // Flag is one byte wide: the text is cut to "Y" first, and the line end that falls away is
        // no reason to refuse it.
        QTest::newRow("past the width is cut, not written") << "Flag" << "Y\r\n" << plain << false;
        QTest::newRow("zero bytes") << "Name" << QString(QChar(0)) + "ILL" << plain << false;
        QByteArray held = plain;
        // Position 4 is the byte after "MILL". "MILL\tBROOK" puts its tab on that same byte and is
        // accepted, while "MI\tL" puts one at position 2, where the record holds an L, and is
        // refused.
        held[4] = '\t';
        QTest::newRow("already held at that place") << "Name" << "MILL\tBROOK" << held << false;
        QTest::newRow("already held elsewhere") << "Name" << "MI\tL" << held << true;
    }
    void controlCharactersRefused() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QByteArray, before);
        QFETCH(bool, refused);
        FixedRecord r(sampleLayout(), before);
        QString said;
        try {
            r.setText(field, value);
        } catch (const QepError& e) {
            // The text stays empty when nothing is thrown, so an empty description would count as
            // accepted.
            said = e.description();
        }
        QCOMPARE(!said.isEmpty(), refused);
        if (refused) {
            // The same wording covers a tab and an escape character, and the message has to begin
            // with the field's name.
            QVERIFY2(said.startsWith(field + QStringLiteral(" holds a line end")), qPrintable(said));
            QCOMPARE(r.raw(), before);
        } else {
            // left comes first because leftJustified only pads and does not shorten: "Y\r\n" in a
            // field of width 1 is expected back as "Y".
            QCOMPARE(r.text(field), value.left(sampleLayout().field(sampleLayout().indexOf(field)).width)
                                        .leftJustified(sampleLayout().field(sampleLayout().indexOf(field)).width));
        }
    }

    void windows1252RoundTrip() {
        QByteArray all;
        // This includes the five byte values that Windows-1252 leaves unassigned, such as 0x81;
        // they too must come back unchanged.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(toStored(fromStored(all)), all);
        QCOMPARE(fromStored(QByteArray("\x80\x93\x94\xE9")), QStringLiteral("€“”é"));
        QCOMPARE(toStored(QStringLiteral("漢")), QByteArray("?"));
    }

    // What the encoding cannot hold is named before it becomes "?"; a letter and its combining
    // accent are the one letter the encoding has, and the bytes keep the length asked for.
    void charactersTheEncodingCannotHold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("unstorable");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("all storable") << QStringLiteral("Rhetoric € ß µ ƒ") << QStringList() << QStringLiteral("Rhetoric € ß µ ƒ")
                                      << QByteArray("Rhetoric \x80 \xDF \xB5 \x83");
        // Five characters go in and five bytes come out: the letter and its accent become the
        // single byte E9, and a blank at the end makes up the length.
        QTest::newRow("decomposed é") << QStringLiteral("Caf" "e\u0301") << QStringList() << QStringLiteral("Caf\u00E9")
                                      << QByteArray("Caf\xE9 ");
        // The emoji takes two UTF-16 units and so becomes two question marks, though it is named
        // once. The blank gained by joining the e and its accent goes to the end of the text, not
        // after the letter.
        QTest::newRow("outside the encoding")
            << QStringLiteral("Rhetoric € 日本 😀 e\u0301 Ω") << QStringList{QStringLiteral("日"), QStringLiteral("本"), QStringLiteral("😀"), QStringLiteral("Ω")}
            << QStringLiteral("Rhetoric €   \u00E9 ") << QByteArray("Rhetoric \x80 ?? ?? \xE9 ? ");
        QTest::newRow("each named once") << QStringLiteral("ΩΩmega") << QStringList{QStringLiteral("Ω")} << QStringLiteral("mega")
                                         << QByteArray("??mega");
        // The q is kept and only the accent is named, since no single character exists for the
        // pair.
        QTest::newRow("a letter with no precomposed form") << QStringLiteral("q\u0301") << QStringList{QStringLiteral("\u0301")}
                                                           << QStringLiteral("q") << QByteArray("q?");
    }
    void charactersTheEncodingCannotHold() {
        QFETCH(QString, text);
        QFETCH(QStringList, unstorable);
        QFETCH(QString, kept);
        QFETCH(QByteArray, stored);
        QCOMPARE(unstorableCharacters(text), unstorable);
        QCOMPARE(storablePart(text), kept);
        QCOMPARE(toStored(text), stored);
    }

    // Capitals of every stored byte are one stored byte: a letter whose capital the encoding
    // lacks stays as it is, never "SS" or "?".
    void capitalsStayInTheEncoding() {
        QByteArray all;
        for (int b = 0x20; b < 0x100; ++b)
            if (b != 0x7F)
                all.append(char(b));
        const QByteArray up = toStored(storedCapitals(fromStored(all)));
        // The sizes must agree first, as the loop pairs the bytes by position; an ß turned into
        // "SS" would shift those after it.
        QCOMPARE(up.size(), all.size());
        // A question mark may appear only where the input had one; anywhere else it would mean a
        // capital that the encoding lacks.
        for (qsizetype i = 0; i < all.size(); ++i)
            QVERIFY2(up[i] != '?' || all[i] == '?', qPrintable(QString::number(uchar(all[i]), 16)));
        QCOMPARE(storedCapitals(QStringLiteral("straße µ ƒ")), QStringLiteral("STRAßE µ ƒ"));
        // These capitals do not lie at one fixed distance: é goes from E9 to C9, but ÿ goes from
        // FF to 9F, since DF, 0x20 lower, is ß.
        QCOMPARE(toStored(storedCapitals(fromStored(QByteArray("\x9A\x9C\x9E\xE9\xFF")))), QByteArray("\x8A\x8C\x8E\xC9\x9F"));
    }
};

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"

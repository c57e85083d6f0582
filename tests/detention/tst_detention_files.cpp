// The detention files' readers and every writer's line shapes, byte for byte, over small
// fixtures; the offense letters' positions.
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

// Checks the text formats of the detention entry files by writing small files in a sandbox,
// reading them back and comparing fields with their blanks. The readers return an entry as a list
// of fields padded to fixed widths, while the writers either trim those fields or keep the
// padding. Each test builds its own input, so none relies on another having run first.
class TestDetentionFiles : public QObject {
    Q_OBJECT
private slots:
    void offensePosition_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("lower case t") << "t" << 2;
        // Positions count from 1, so M, the last of the 14 letters, gives 14, and 0 is free to
        // mean that the text is not one known letter.
        QTest::newRow("M last") << "M" << 14;
        QTest::newRow("no such letter") << "Q" << 0;
        QTest::newRow("two letters") << "TX" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("L first") << "L" << 1;
    }
    void offensePosition() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(int(FNO(text)), position);
    }

    void offenseListTexts() {
        QCOMPARE(offenseCodes().size(), 14);
        // The list index is one less than the letter's position: L has position 1 and index 0, M
        // position 14 and index 13.
        QCOMPARE(offenseCodes().at(0).listText(), QStringLiteral("L-late for class 3 times >60"));
        QCOMPARE(offenseCodes().at(2).listText(), QStringLiteral("W-truancy >300"));
        QCOMPARE(offenseCodes().at(13).listText(), QStringLiteral("M-consolidation of offenses >?"));
    }

    void entryScreenReading() {
        Sandbox sb;
        // Seven entries, the closing line, then a line the screen never reaches.
        QStringList lines;
        // The digit also goes into the day after a literal 0, so the loop must stay at nine or
        // below for the dates to keep eight characters.
        for (int i = 1; i <= 7; ++i)
            lines << QStringLiteral("%1,t,60,text %1,1,09/0%1/26").arg(i);
        lines << kDetentionEndLine << QStringLiteral("99,L,60,after the end,1,09/01/26");
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")), lines);
        const QVector<QStringList> entrySlots = readEntrySlots(sb.path(QStringLiteral("DETNEW.L26")));
        QCOMPARE(entrySlots.size(), 7);
        // Fields come back filled with blanks to widths 3, 1, 4, 33, 3 and 10, so a date of 8
        // characters gains two. The lower case t stays as read.
        QCOMPARE(entrySlots[6], (QStringList{"7  ", "t", "60  ", QStringLiteral("text 7").leftJustified(33), "1  ", "09/07/26  "}));
        // A missing file counts as having no entries and raises no error.
        QVERIFY(readEntrySlots(sb.path(QStringLiteral("missing"))).isEmpty());

        // The add-entries shape reads back without blanks; a file ending inside an entry was cut
        // short, and is named as damaged.
        writeTextLines(sb.path(QStringLiteral("DETNEW.L27")), {paddedLine({"12", "B", "60", "by office", "2", "10/01/26"})});
        // No closing line was written here: the reader also stops at the end of the file when that
        // falls between two entries.
        const QVector<QStringList> s2 = readEntrySlots(sb.path(QStringLiteral("DETNEW.L27")));
        QCOMPARE(s2.size(), 1);
        QCOMPARE(trimmedLine(s2[0]), QStringLiteral("12,B,60,by office,2,10/01/26"));
        // Two items of a six-item entry now follow the whole one, so the read must throw instead
        // of returning the first entry alone.
        appendTextLines(sb.path(QStringLiteral("DETNEW.L27")), {"13,T"});
        try {
            readEntrySlots(sb.path(QStringLiteral("DETNEW.L27")));
            QFAIL("read a file cut short");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
            QVERIFY(e.description().contains(QStringLiteral("DETNEW.L27")));
        }
    }

    void oldEntriesReading() {
        Sandbox sb;
        writeTextLines(sb.path(QStringLiteral("DETOLD.L26")),
                       {consolidatedOldLine({"4", "L", "60", "late", "1", "09/10/26"}, "10/02/26"),
                        // Six fields: the next line's first two items complete it.
                        "5,F,60,fight,3,09/11/26", "90,10/01/26,6,T,15,late bus,1,09/12/26,15,09/14/26"});
        const QVector<QStringList> e = readOldEntrySlots(sb.path(QStringLiteral("DETOLD.L26")));
        // Entries here have eight items and are counted by item, not by line: the second line
        // gives 6, and the third gives 2 to finish that entry and 8 for a new one.
        QCOMPARE(e.size(), 3);
        QCOMPARE(e[0][3], QStringLiteral("late").leftJustified(33) + kConsolidatedEnding);
        QCOMPARE(e[0][6].trimmed(), QStringLiteral("0"));
        QCOMPARE(e[1][6].trimmed(), QStringLiteral("90"));
        QCOMPARE(e[2][0].trimmed(), QStringLiteral("6"));
        // The editor writes the whole consolidated text back.
        QCOMPARE(trimmedLine(e[0]), QStringLiteral("4,L,60,late") + QString(29, u' ') + QStringLiteral(" Consolidated,1,09/10/26,0,10/02/26"));
        // Summary readers see the consolidated entry's text and minutes fulfilled.
        const OldDetentionEntry read = OldDetentionEntry::fromLine(consolidatedOldLine({"4", "L", "60", "late", "1", "09/10/26"}, "10/02/26"));
        QCOMPARE(read.ExplanatoryText, QStringLiteral("late") + QString(30, u' ') + QStringLiteral("Consolidated"));
        QCOMPARE(read.MinutesFulfilled, int16_t(0));
    }

    void writerShapes() {
        // The replace-all save: trimmed fields, empty entrySlots kept, the closing line.
        const QStringList all = replaceAllLines({fitFields({"1", "T", "15", "late bus", "1", "09/14/26"}), fitFields({"", "", "", "", "", ""}),
                                                 fitFields({"2", "B", "60", "", "2", "09/15/26"})},
                                                {{"501", "L", "60", "kept", "1", "10/01/26"}});
        // Entries in the second argument follow the screen's and come before the closing line. The
        // blank entry in the middle stays as five commas.
        QCOMPARE(all, (QStringList{"1,T,15,late bus,1,09/14/26", ",,,,,", "2,B,60,,2,09/15/26", "501,L,60,kept,1,10/01/26", "end,,,,,"}));
        QCOMPARE(replaceAllLines({fitFields({"", "", "", "", "", ""})}, {}), (QStringList{",,,,,", "end,,,,,"}));
        // The add-entries save: every field at its width, 59 characters.
        const QString padded = paddedLine({"12", "B", "60", "by office", "2", "10/01/26"});
        QCOMPARE(padded, QStringLiteral("12 ,B,60  ,by office                        ,2  ,10/01/26  "));
        // The widths add up to 54, and the five commas make 59.
        QCOMPARE(padded.size(), 59);
        // The ending takes the text from 33 to 46 characters, and two unpadded fields follow: 0
        // minutes fulfilled and the consolidation date.
        QCOMPARE(consolidatedOldLine({"12", "B", "60", "by office", "2", "10/01/26"}, "10/20/26"),
                 QStringLiteral("12 ,B,60  ,by office                         Consolidated,2  ,10/01/26  ,0,10/20/26"));
    }

    void slotUse_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("used");
        QTest::newRow("empty") << fitFields({"", "", "", "", "", ""}) << false;
        QTest::newRow("student only") << fitFields({"5", "", "", "", "", ""}) << true;
        QTest::newRow("date only") << fitFields({"", "", "", "", "", "09/01/26"}) << true;
        QTest::newRow("teacher only") << fitFields({"", "", "", "", "1", ""}) << true;
    }
    void slotUse() {
        QFETCH(QStringList, fields);
        QFETCH(bool, used);
        // An entry counts as used when a single field has text, even with a blank student number,
        // as the date and teacher rows show.
        QCOMPARE(slotInUse(fields), used);
    }
};

QTEST_GUILESS_MAIN(TestDetentionFiles)
#include "tst_detention_files.moc"

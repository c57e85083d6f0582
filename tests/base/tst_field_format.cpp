/*
 * Runs the text formatters of base/field_format.h over sample values and compares the text they
 * give. Each row of formats_data names a formatter, its input and a picture; formats picks the
 * function by that name and compares its text with the expected one. Text rows also go through
 * appendTextField, which must add the same text to a line already begun. Two further slots call
 * the formatters directly: one compares two ways of writing the same number picture, the other
 * looks at what FormatTextField leaves in its argument.
 */
#include "base/field_format.h"
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

using namespace qm;

// One table for every formatter: the function, its input, the picture and the expected text.
class TestFieldFormat : public QObject {
    Q_OBJECT
private slots:
    // The value travels as a QVariant so that doubles, ints, floats and texts share one column;
    // each row must hold a type that its branch in formats() can convert. The picture is empty for
    // "center" and "zip", whose functions take none.
    void formats_data() {
        QTest::addColumn<QString>("fn");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        auto blanks = [](int n) { return QString(n, u' '); };

        // Number pictures.
        QTest::newRow("pic hashes") << "number" << QVariant(123.0) << "###" << "123";
        // With only "#" places a zero has no digit to show, so the text is empty. A "0" place
        // forces its digit, which is why "##0.00" gives "0.00".
        QTest::newRow("pic zero hashes only") << "number" << QVariant(0.0) << "###" << "";
        QTest::newRow("pic forced zero") << "number" << QVariant(0.0) << "##0.00" << "0.00";
        QTest::newRow("pic half no whole digit") << "number" << QVariant(0.5) << "#.00" << ".50";
        QTest::newRow("pic grouping") << "number" << QVariant(1234567.0) << "#,###" << "1,234,567";
        QTest::newRow("pic grouping small") << "number" << QVariant(12.0) << "##,###" << "12";
        QTest::newRow("pic dollars") << "number" << QVariant(1234.5) << "$##,###.00" << "$1,234.50";
        // The minus sign goes before the dollar sign, not between it and the digits.
        QTest::newRow("pic negative") << "number" << QVariant(-1234.5) << "$##,###.00" << "-$1,234.50";
        QTest::newRow("pic round half up") << "number" << QVariant(2.5) << "#" << "3";
        QTest::newRow("pic round half negative") << "number" << QVariant(-2.5) << "#" << "-3";
        // The double nearest to 2.675 lies slightly below it, so rounding the binary value would
        // give 2.67. The expected 2.68 needs rounding on the decimal digits as typed.
        QTest::newRow("pic round to decimals") << "number" << QVariant(2.675) << "0.00" << "2.68";
        // The carry runs through both nines into the whole part and makes a second whole digit,
        // although the picture has only one place for it.
        QTest::newRow("pic round carries") << "number" << QVariant(9.996) << "#.00" << "10.00";
        QTest::newRow("pic optional decimals") << "number" << QVariant(5.5) << "#.##" << "5.5";
        // Unused "#" decimals disappear, but the point itself is part of the picture and stays.
        QTest::newRow("pic optional decimals none") << "number" << QVariant(5.0) << "#.##" << "5.";
        QTest::newRow("pic leading zeros") << "number" << QVariant(7.0) << "000" << "007";
        // Digits that have no place in the picture are still written; a number is not cut to fit.
        QTest::newRow("pic wider than picture") << "number" << QVariant(123456.0) << "##0" << "123456";
        // Places fill from the right, so 1234 lands after the dash and 555 before it.
        QTest::newRow("pic literal inside") << "number" << QVariant(5551234.0) << "###-####" << "555-1234";
        QTest::newRow("pic literal suffix") << "number" << QVariant(85.0) << "##%" << "85%";
        // The sign is decided after rounding: -0.001 becomes 0.00 and must not show as "-0.00".
        QTest::newRow("pic negative rounds to zero") << "number" << QVariant(-0.001) << "0.00" << "0.00";

        // CenterIn80: half of what the text lacks, an exact half to the even neighbour.
        QTest::newRow("center 1") << "center" << QVariant("X") << "" << blanks(40) + "X";
        // Three letters leave 77 columns, half is 38.5, and the even neighbour is 38. Five leave
        // 75, so 37.5 also gives 38; seven leave 73, so 36.5 gives 36.
        QTest::newRow("center 3") << "center" << QVariant("ABC") << "" << blanks(38) + "ABC";
        QTest::newRow("center 5") << "center" << QVariant("ABCDE") << "" << blanks(38) + "ABCDE";
        QTest::newRow("center 7") << "center" << QVariant("ABCDEFG") << "" << blanks(36) + "ABCDEFG";
        // Blanks at both ends go before the length is taken: ten letters leave 70, hence 35 in
        // front.
        QTest::newRow("center 10 trimmed") << "center" << QVariant("  ABCDEFGHIJ ") << "" << blanks(35) + "ABCDEFGHIJ";
        QTest::newRow("center empty") << "center" << QVariant("") << "" << blanks(40);
        QTest::newRow("center blank") << "center" << QVariant("     ") << "" << blanks(40);
        QTest::newRow("center too long") << "center" << QVariant(QString(90, u'x')) << "" << QString(90, u'x');

        // FormatIntegerRight and FormatSingleRight: right-aligned in the picture's length.
        QTest::newRow("int zero") << "integer" << QVariant(0) << "###" << "  0";
        // Zero under a picture of 25 places comes back 21 columns wide, not 25.
        QTest::newRow("int zero long picture") << "integer" << QVariant(0) << QString(25, u'#') << blanks(20) + "0";
        QTest::newRow("int grouped") << "integer" << QVariant(1234) << "##,###" << " 1,234";
        QTest::newRow("int too wide shown whole") << "integer" << QVariant(1234) << "###" << "1234";
        QTest::newRow("int negative") << "integer" << QVariant(-42) << "####" << " -42";
        QTest::newRow("int fits exactly") << "integer" << QVariant(999) << "###" << "999";
        // "&" counts as a digit place here, and the literal ") " keeps its position behind the
        // digits.
        QTest::newRow("int and parenthesis") << "integer" << QVariant(5) << "&&&) " << "  5) ";
        QTest::newRow("int fills the ampersands") << "integer" << QVariant(999) << "&&&) " << "999) ";
        QTest::newRow("int grouped wide") << "integer" << QVariant(12345) << "##,###" << "12,345";
        QTest::newRow("int grouped below a thousand") << "integer" << QVariant(999) << "##,###" << "   999";
        QTest::newRow("int grouped negative") << "integer" << QVariant(-1234) << "###,###" << " -1,234";
        QTest::newRow("int beyond 16 bits") << "integer" << QVariant(40000) << "##,###" << "40,000";
        QTest::newRow("int grouped millions") << "integer" << QVariant(1234567) << "#,###,###" << "1,234,567";
        QTest::newRow("single") << "single" << QVariant(12.5f) << "##,###.00" << blanks(4) + "12.50";
        // A zero is written as a bare "0", not "0.00", and still fills the six columns of the
        // picture.
        QTest::newRow("single zero") << "single" << QVariant(0.0f) << "##0.00" << blanks(5) + "0";
        // The float widened to double is about 2.67499995, so here too the rounding must start
        // from the short decimal 2.675.
        QTest::newRow("single typed decimal") << "single" << QVariant(2.675f) << "##0.00" << blanks(2) + "2.68";
        QTest::newRow("single too wide") << "single" << QVariant(123456.0f) << "##0.0" << "123456.0";
        // The picture has ten columns and "$1,234.56" takes nine, which leaves one blank in front.
        QTest::newRow("single money") << "single" << QVariant(1234.56f) << "$##,###.00" << " $1,234.56";

        // FormatTextField: "!" left-aligned in one column fewer, else right-aligned.
        QTest::newRow("text left") << "text" << QVariant("ABC") << "!@@@@@" << "ABC  ";
        QTest::newRow("text right") << "text" << QVariant("ABC") << "@@@@@@" << blanks(3) + "ABC";
        // A right-aligned text that is too long loses its beginning, a left-aligned one its end.
        // In the next row "!" takes no column, so "!@@@@" keeps four letters.
        QTest::newRow("text right too long") << "text" << QVariant("ABCDEFGH") << "@@@@" << "EFGH";
        QTest::newRow("text left too long") << "text" << QVariant("ABCDEFGH") << "!@@@@" << "ABCD";
        QTest::newRow("text cut at nul") << "text" << QVariant(QStringLiteral("AB") + QChar(0) + "CD") << "@@@@" << "  AB";
        // A control character in first place blanks the whole field, not only that character;
        // further in it is kept, as the "control inside kept" row shows.
        QTest::newRow("text control char blanked") << "text" << QVariant(QStringLiteral("\x01XY")) << "!@@@@" << "    ";
        QTest::newRow("text empty") << "text" << QVariant("") << "@@@" << "   ";
        QTest::newRow("text left in 12") << "text" << QVariant("World History") << "!@@@@@@@@@@@@" << "World Histor";
        QTest::newRow("text tab blanked") << "text" << QVariant("\tx") << "@@@" << "   ";
        QTest::newRow("text exact right") << "text" << QVariant("ABC") << "@@@" << "ABC";
        QTest::newRow("text exact left") << "text" << QVariant("ABC") << "!@@@" << "ABC";
        QTest::newRow("text empty left") << "text" << QVariant("") << "!@@@" << "   ";
        QTest::newRow("text nul first") << "text" << QVariant(QString(QChar(0)) + "AB") << "!@@@" << "   ";
        QTest::newRow("text control inside kept") << "text" << QVariant("A\x01") << "@@@" << " A\x01";
        QTest::newRow("text box drawing") << "text" << QVariant("│─┤") << "!@@@@" << "│─┤ ";

        // FormatZip: ten columns.
        QTest::newRow("zip nine") << "zip" << QVariant("123456789") << "" << "12345-6789";
        QTest::newRow("zip five") << "zip" << QVariant("12345") << "" << "12345" + blanks(5);
        QTest::newRow("zip four") << "zip" << QVariant("1234") << "" << "1234" + blanks(6);
        QTest::newRow("zip empty") << "zip" << QVariant("") << "" << blanks(10);
        QTest::newRow("zip already dashed") << "zip" << QVariant("12345-6789") << "" << "12345-6789";
        // The leading blank counts as a column, so these are nine characters and the dash goes in
        // after the fifth.
        QTest::newRow("zip leading blank") << "zip" << QVariant(" 12345678") << "" << " 1234-5678";
    }
    // A name in "fn" that matches no branch leaves the result empty, so such a row fails unless it
    // expects empty text.
    void formats() {
        QFETCH(QString, fn);
        QFETCH(QVariant, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QString got;
        if (fn == u"number") {
            got = FormatNumberPicture(value.toDouble(), picture);
        } else if (fn == u"center") {
            got = CenterIn80(value.toString());
        } else if (fn == u"integer") {
            got = FormatIntegerRight(value.toInt(), picture);
        } else if (fn == u"single") {
            got = FormatSingleRight(value.toFloat(), picture);
        } else if (fn == u"text") {
            // FormatTextField changes the text it is given, so it gets a copy of its own and the
            // later comparison starts from the untouched value.
            QString t = value.toString();
            got = FormatTextField(t, picture);
            // Added to a line being built: the same text after what the line held, and the
            // text given is left as it was.
            const QString given = value.toString();
            QString line = QStringLiteral("│x");
            appendTextField(line, given, picture);
            QCOMPARE(line, QStringLiteral("│x") + expected);
            QCOMPARE(given, value.toString());
        } else if (fn == u"zip") {
            got = FormatZip(value.toString());
        }
        QCOMPARE(got, expected);
    }

    // The plain pictures ("0", "0.0", "0.00") take a shorter way; over halves, nines that
    // carry, negatives that round to zero, large and tiny values they give what the general
    // picture rules give for the same places ("#0.00" goes the general way).
    void plainPicturesAsTheGeneralRules() {
        // Both zeros, the smallest positive double and 1e21 mark the ends of the range; values
        // such as 9.995 and 0.995 sit where a carry changes the number of digits.
        QVector<double> values{0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.05, 0.15, 2.675, 1.005, 9.5, 9.95, 9.995, 99.995, 0.995,
                               -0.004, -0.005, -0.5, 87.666664, 1e21, 123456789012.345, 5e-324, 1e-7, 3.999999,
                               double(87.66666f), double(0.1f), 65535.5, -1e15, 999999999.5, 99999999.95, 0.0005, 12.3455};
        // Averages as a card makes them: a float sum over a float weight, often next to a half.
        for (int sum = 0; sum <= 2400; sum += 7)
            for (int weight = 1; weight <= 12; ++weight)
                values << double(float(sum) / float(weight)) << double(float(sum) / float(weight) / 2.0f);
        // A fixed seed gives the same values on each run, so a failure can be repeated.
        QRandomGenerator g(3434);
        for (int k = 0; k < 5000; ++k) {
            const double sign = g.bounded(2) ? 1 : -1;
            // Three kinds of value: sizes from about a millionth up to a hundred million, exact
            // thousandths below 100 such as 12.345 that fall on a half at two places, and floats
            // widened to double.
            values << sign * g.generateDouble() * std::pow(10.0, g.bounded(-6, 9)) << sign * g.bounded(0, 100000) / 1000.0
                   << double(float(sign * g.generateDouble() * 100));
        }
        for (const double v : values)
            for (const char* places : {"0", "0.0", "0.00", "0.000"}) {
                const QString plain = QString::fromLatin1(places);
                // The leading "#" adds only an optional place, so both pictures must give the same
                // text. The message prints the value with 17 digits, enough to identify the double
                // exactly.
                QVERIFY2(FormatNumberPicture(v, plain) == FormatNumberPicture(v, u'#' + plain),
                         qPrintable(QStringLiteral("%1 %2: %3").arg(v, 0, 'g', 17).arg(plain, FormatNumberPicture(v, u'#' + plain))));
            }
    }

    // The caller's text changes with it: cut at the NUL, blanked when it starts with a control.
    void textFieldChangesCallersText() {
        QString t = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
        FormatTextField(t, QStringLiteral("@@@@"));
        QCOMPARE(t, QStringLiteral("AB"));
        QString c = QStringLiteral("\tXY");
        FormatTextField(c, QStringLiteral("@@@@"));
        // The blanked text keeps its own length of three, not the four columns of the picture.
        QCOMPARE(c, QStringLiteral("   "));
    }
};

// No application object is created, so the formatters tested here must work without one.
QTEST_APPLESS_MAIN(TestFieldFormat)
#include "tst_field_format.moc"

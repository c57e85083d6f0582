/*
 * Checks how numbers become text, how text becomes numbers and how doubles narrow to integers.
 * Small tables of rows hold the expected answers for single cases. For the bulk comparisons two
 * reference functions work them out, one built on snprintf and one on strtod. Those tests run over
 * hand-picked edge values first and then over random ones from generators with fixed seeds, so a
 * failure shows up again on the next run. A change to the accepted or written form of a number has
 * to be made in the references too, or the comparisons fail.
 */
#include "base/runtime_numbers.h"
#include <climits>
#include <cmath>
#include <limits>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace qm;

namespace {
// The number text through the C library's printf, as the module once made it: the fast form
// must give the same bytes for every finite number.
QString printfNumberText(double v, bool single) {
    if (single)
        v = double(float(v));
    // Negative zero compares equal to 0.0, so it also gives "0" without a sign. In single form a
    // value too small for a float has already turned into zero above and ends here as well.
    if (v == 0.0)
        return QStringLiteral("0");
    const int digits = single ? 7 : 15;
    char buf[64];
    // The precision counts digits after the point, hence digits - 1: 123456789 in single form
    // gives 1.234568e+08. Rounding happens here, so the exponent read below already includes a
    // carry: 9999999.5 narrowed to float is 10000000 and has exponent 7, not 6.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    QString s = QString::fromLatin1(buf);
    const bool neg = s.startsWith(u'-');
    if (neg)
        s.remove(0, 1);
    const qsizetype ePos = s.indexOf(u'e');
    QString mant = s.left(ePos).remove(u'.');
    const int exp = s.mid(ePos + 1).toInt();
    // Trailing zeros go, but one digit stays: 1000000 leaves the mantissa "1", and the exponent 6
    // remembers the size.
    while (mant.size() > 1 && mant.endsWith(u'0'))
        mant.chop(1);
    QString out;
    // With seven digits, 1000000 has exponent 6 and is written out, while 10000000 has 7 and
    // becomes 1E+07. At the low end .0001 has exponent -4 and is written out, while .00001 becomes
    // 1E-05. The exponent is padded to two digits.
    if (exp >= digits || exp < -4) {
        out = mant.left(1) + (mant.size() > 1 ? u'.' + mant.mid(1) : QString())
            + (exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(std::abs(exp)).rightJustified(2, u'0');
    } else if (exp >= 0) {
        // A mantissa that stops before the units place is filled with zeros, so "1" with exponent
        // 6 gets six of them. Otherwise the point goes in after exp + 1 digits: "925" with
        // exponent 1 gives 92.5.
        out = mant.size() <= exp + 1 ? mant + QString(exp + 1 - mant.size(), u'0')
                                     : mant.left(exp + 1) + u'.' + mant.mid(exp + 1);
    } else {
        // No zero stands before the point: 0.0001 has exponent -4, which puts three zeros between
        // the point and the "1".
        out = u'.' + QString(-exp - 1, u'0') + mant;
    }
    return neg ? u'-' + out : out;
}
// The numeric value as the module once read it: the number gathered as the runtime skipped
// through it, then read by strtod.
double strtodNumericValue(const QString& t) {
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const qsizetype n = t.size();
    QByteArray buf;
    while (i < n && blank(t[i]))
        ++i;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        buf.append(char(t[i++].unicode()));
        while (i < n && blank(t[i]))
            ++i;
    }
    bool digits = false, point = false;
    // Blanks between digits are passed over, so " 1 2.5 x" gathers "12.5". A second point ends the
    // number, so "1.2.3" gathers "1.2".
    for (; i < n; ++i) {
        if (blank(t[i]))
            continue;
        if (digit(t[i])) {
            buf.append(char(t[i].unicode()));
            digits = true;
        } else if (t[i] == u'.' && !point) {
            buf.append('.');
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point without a digit is no number, and the answer is positive zero even after a
    // minus.
    if (!digits)
        return 0.0;
    // D introduces an exponent just as E does, but the buffer gets "e", the letter strtod
    // understands.
    if (i < n && QStringLiteral("EeDd").contains(t[i])) {
        qsizetype j = i + 1;
        QByteArray exp("e");
        while (j < n && blank(t[j]))
            ++j;
        if (j < n && (t[j] == u'-' || t[j] == u'+'))
            exp.append(char(t[j++].unicode()));
        bool expDigits = false;
        // The limit of eight characters includes the letter and the sign, and digits beyond it are
        // dropped. So "1e-0000001" is gathered as 1e-000000 and reads as 1.
        for (; j < n && exp.size() < 8; ++j) {
            if (blank(t[j]))
                continue;
            if (!digit(t[j]))
                break;
            exp.append(char(t[j].unicode()));
            expDigits = true;
        }
        // An exponent letter with no digit after it is left out, so "3E" reads as 3.
        if (expDigits)
            buf.append(exp);
    }
    const double v = std::strtod(buf.constData(), nullptr);
    // strtod answers infinity for a number too large for a double; that counts as 0 here, not as
    // the largest double.
    return std::isfinite(v) ? v : 0.0;
}
} // namespace

// Qt Test calls a slot once for each row of the slot with the same name and _data added. QFETCH
// finds a column by its name and type, so both must match the addColumn call.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void numericValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks") << "   " << 0.0;
        QTest::newRow("left aligned") << "5  " << 5.0;
        QTest::newRow("right aligned") << "  5" << 5.0;
        QTest::newRow("letter first") << "A5" << 0.0;
        QTest::newRow("stops at letter") << "12B" << 12.0;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("decimal") << "92.5" << 92.5;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1E2" << 100.0;
        QTest::newRow("lone exponent letter") << "3E" << 3.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("inner blanks") << " 1 2.5 x" << 12.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        // A zero character is not a blank, so reading stops in front of the 7.
        QTest::newRow("nul bytes") << QString(QChar(0)) + "7" << 0.0;
    }
    void numericValue() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(qm::numericValue(text), value);
    }

    void numberText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << " 0";
        QTest::newRow("positive") << 85.0 << " 85";
        QTest::newRow("negative") << -4.0 << "-4";
        QTest::newRow("fraction") << 0.5 << " .5";
        QTest::newRow("negative fraction") << -0.25 << "-.25";
        // Without a second argument the text has the seven digits of the single form. A blank
        // stands where a negative number has its minus.
        QTest::newRow("single digits") << 1.0 / 3.0 << " .3333333";
        QTest::newRow("average") << 87.66666666 << " 87.66666";
        QTest::newRow("large") << 123456789.0 << " 1.234568E+08";
        QTest::newRow("million") << 1000000.0 << " 1000000";
        QTest::newRow("ten million") << 10000000.0 << " 1E+07";
        QTest::newRow("small") << 0.0001 << " .0001";
        QTest::newRow("smaller") << 0.00001 << " 1E-05";
    }
    void numberText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(qm::numberText(value), text);
    }

    void integerNumberText() {
        QCOMPARE(qm::numberText(62), QStringLiteral(" 62"));
        QCOMPARE(qm::numberText(-1), QStringLiteral("-1"));
    }

    // Ties go to the even neighbour, so 84.5 goes down to 84 and 85.5 goes up to 86. Rounding
    // halves upward would fail the 0.5, 2.5 and 84.5 rows.
    void roundHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("84.5") << 84.5 << 84;
        QTest::newRow("85.5") << 85.5 << 86;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.6") << 2.6 << 3;
    }
    void roundHalfEven() {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(int(qm::toInt16(value)), rounded);
    }

    void int16Saturates() {
        QCOMPARE(int(toInt16(40000)), 32767);
        QCOMPARE(int(toInt16(-40000)), -32768);
        // 32768.5 lies above the largest 16-bit value, 32767, while -32768 is itself the smallest
        // one and still fits.
        QVERIFY(!fitsInt16(32767.5 + 1));
        QVERIFY(fitsInt16(-32768));
    }

    // Stored and typed texts such as "9e94" or "1e300" read as numbers no integer holds; the
    // conversions saturate instead of casting out of range (which the sanitizers reject).
    void conversionsOfOutOfRangeNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("int16");
        QTest::addColumn<int>("int32");
        QTest::addColumn<int>("truncated");
        QTest::newRow("9e94") << "9e94" << 32767 << INT_MAX << INT_MAX;
        QTest::newRow("-9e94") << "-9e94" << -32768 << INT_MIN << INT_MIN;
        QTest::newRow("1e300") << "1e300" << 32767 << INT_MAX << INT_MAX;
        QTest::newRow("3e9") << "3e9" << 32767 << INT_MAX << INT_MAX;
        // This one rounds down to exactly INT_MAX, so the 32-bit result is reached by rounding and
        // not by saturation. The next row tells rounding from truncation: -2.7 rounds to -3 but
        // truncates to -2.
        QTest::newRow("edge of 32 bits") << "2147483647.4" << 32767 << INT_MAX << INT_MAX;
        QTest::newRow("fraction") << "-2.7" << -3 << -3 << -2;
        QTest::newRow("half") << "32766.5" << 32766 << 32766 << 32766;
        QTest::newRow("no number") << "x" << 0 << 0 << 0;
    }
    void conversionsOfOutOfRangeNumbers() {
        QFETCH(QString, text);
        QFETCH(int, int16);
        QFETCH(int, int32);
        QFETCH(int, truncated);
        const double v = qm::numericValue(text);
        QCOMPARE(int(toInt16(v)), int16);
        QCOMPARE(int(toInt32(v)), int32);
        QCOMPARE(int(truncateToInt(v)), truncated);
    }

    // Only the sign of each result is checked: above zero for infinity, below zero for negative
    // infinity, and exactly zero for NaN.
    void conversionsOfValuesThatAreNoNumber() {
        for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
            const int want = std::isnan(v) ? 0 : v > 0 ? 1 : -1;
            QCOMPARE(toInt16(v) > 0 ? 1 : toInt16(v) < 0 ? -1 : 0, want);
            QCOMPARE(toInt32(v) > 0 ? 1 : toInt32(v) < 0 ? -1 : 0, want);
            QCOMPARE(truncateToInt(v) > 0 ? 1 : truncateToInt(v) < 0 ? -1 : 0, want);
        }
    }

    // The module formats and reads without printf and strtod; over numbers of every size and
    // the edges where the form changes, it gives what they give.
    void sameAsTheCLibrary() {
        QRandomGenerator g(34);
        // Many of these sit where the form changes. Narrowed to float, 9999999.4 becomes 9999999
        // and is written out, while 9999999.5 becomes 10000000 and is written 1E+07. With fifteen
        // digits the change lies between 999999999999999 and 1e15.
        QVector<double> values{9999999.0, 9999999.4, 9999999.5, 10000000.0, 16777217.0, 999999999999999.0,
                               1e15, 0.0001, 0.00009999999, 0.000099999996, 1e-5, 123456.75, 2.5, -7.0, 1e38, 3e-39,
                               87.666666, 0.1, 0.3, -0.0};
        for (int k = 0; k < 20000; ++k) {
            const double mantissa = g.generateDouble() * (g.bounded(2) ? 1 : -1);
            // The first value spreads over many powers of ten; the second is a whole number
            // divided by 1 to 8, which gives short fractions as well as repeating ones.
            values << mantissa * std::pow(10.0, g.bounded(-9, 22)) << double(g.bounded(-100000, 100000)) / (1 + g.bounded(8));
        }
        for (double v : values)
            for (bool single : {true, false}) {
                const QString want = printfNumberText(v, single);
                QVERIFY2(plainNumberText(v, single) == want, qPrintable(QString::number(v, 'g', 17) + u' ' + want));
                QCOMPARE(qm::numberText(v, single), want.startsWith(u'-') ? want : u' ' + want);
                // Added to a line, either form is the same text after what the line held.
                QString line = QStringLiteral("│x");
                // The last argument leaves out the blank before a number that is not negative; the
                // next call keeps it by default.
                appendNumberText(line, v, single, false);
                appendNumberText(line, v, single);
                QCOMPARE(line, QStringLiteral("│x") + want + qm::numberText(v, single));
            }
        // These try the limits of a double: 9007199254740993 is 2^53 + 1 and has to be rounded,
        // 1e309 is too large, 1e-400 falls to zero and 4e-320 is subnormal.
        QStringList texts{"5.", "-0", "+12", "000000000000000000042", "123456789012345", "1234567890123456789",
                          "9007199254740993", "1e308", "1e309", "1e-400", "4e-320", ".000001", "-.5e+3", "2.5e-3"};
        for (int k = 0; k < 20000; ++k) {
            QString t = g.bounded(3) == 0 ? QStringLiteral("-") : QString();
            const int whole = g.bounded(0, 18), fraction = g.bounded(0, 8);
            for (int d = 0; d < whole; ++d)
                t += QChar(u'0' + g.bounded(10));
            if (fraction || whole == 0)
                t += u'.';
            // With neither whole nor fraction digits drawn, one digit is still added after the
            // point. Each text is thus a complete number that strtod can read directly.
            for (int d = 0; d < fraction || (whole == 0 && d == 0); ++d)
                t += QChar(u'0' + g.bounded(10));
            if (g.bounded(4) == 0)
                t += QStringLiteral("e%1").arg(g.bounded(-30, 30));
            texts << t;
        }
        for (const QString& t : texts) {
            const double want = std::strtod(t.toLatin1().constData(), nullptr);
            const double got = qm::numericValue(t);
            // Zero and negative zero compare equal, so the sign bit is checked separately. Where
            // strtod overflows to infinity, the reader must give 0.
            QVERIFY2(std::isfinite(want) ? got == want && std::signbit(got) == std::signbit(want) : got == 0, qPrintable(t));
        }
    }

    // Stored texts are often not clean numbers: blanks inside, signs, stray letters and
    // symbols, exponents with blanks, long runs of digits. Over such texts the reader gives
    // exactly what gathering the number and reading it with strtod gave, the sign of zero too.
    void readsMessyTextsAsStrtodDid() {
        // strtod on the raw text would be the wrong measure here: it reads "0x1F" as 31 and
        // accepts "inf" and "nan". Gathering first stops at the x and gives 0, and the two words
        // hold no digit, so they give 0 too.
        QStringList texts{" - 0", "+ 0.0", "1 2 3", " 9 . 5 ", "\t7\r\n", "1e", "1e+", "1 e 5", "1e 0 5", "2D3", "2d-3",
                          ".", "-.", "+.e5", "..5", "5..", "1,234", "$12", "12$", "0x1F", "inf", "nan", "-inf", "1e99999999",
                          "1e-0000001", QString(70, u'9'), u'.' + QString(80, u'0') + u'1', QString(40, u'1') + "e-30",
                          "3E" + QString(QChar(0)) + "2", QString(QChar(0x0660)) + "5"};
        // The digits are repeated four times so that they make up 40 of the 55 characters;
        // otherwise most texts would break off before a number had formed.
        const QString alphabet = QStringLiteral("0123456789012345678901234567890123456789 .\t-+eEdDx,$\r\n") + QChar(0);
        QRandomGenerator g(3434);
        for (int k = 0; k < 40000; ++k) {
            QString t;
            // The upper bound is exclusive: most texts have 1 to 13 characters, and one in fifty
            // may have up to 89, more digits than a double can hold.
            const int len = g.bounded(1, k % 50 == 0 ? 90 : 14);
            for (int c = 0; c < len; ++c)
                t += alphabet[g.bounded(int(alphabet.size()))];
            texts << t;
        }
        for (const QString& t : texts) {
            const double want = strtodNumericValue(t), got = qm::numericValue(t);
            QVERIFY2(got == want && std::signbit(got) == std::signbit(want),
                     qPrintable(QStringLiteral("[%1] %2 against %3").arg(t).arg(got, 0, 'g', 17).arg(want, 0, 'g', 17)));
        }
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

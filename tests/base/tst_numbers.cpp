#include "base/runtime_numbers.h"
#include <climits>
#include <cmath>
#include <limits>
#include <QTest>

using namespace qm;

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

    void conversionsOfValuesThatAreNoNumber() {
        for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
            const int want = std::isnan(v) ? 0 : v > 0 ? 1 : -1;
            QCOMPARE(toInt16(v) > 0 ? 1 : toInt16(v) < 0 ? -1 : 0, want);
            QCOMPARE(toInt32(v) > 0 ? 1 : toInt32(v) < 0 ? -1 : 0, want);
            QCOMPARE(truncateToInt(v) > 0 ? 1 : truncateToInt(v) < 0 ? -1 : 0, want);
        }
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

#include "base/runtime_numbers.h"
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
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

/*
 * Checks the conversions between calendar dates, serial day numbers and date texts, along with the
 * rules that turn two-digit years into full ones. A date goes to a serial through fndn and comes
 * back in steps: year, then day of the year, then month and day, each step using the earlier
 * results. Fixed reference serials anchor the numbering, and a day-by-day walk over a hundred
 * years then holds every conversion against QDate. The slots share no state, so they can run in
 * any order; Qt Test feeds the rows of each _data slot to the slot of the same name.
 */
#include "base/serial_dates.h"
#include <QDate>
#include <QTest>

using namespace qm;

class TestSerialDates : public QObject {
    Q_OBJECT
private slots:
    // Years are counted from 1900, so 100 is 2000 and 179 is 2079. The rows crowd around 2000
    // because it is a leap year: 29 February takes 36584, pushing 1 March to 36585, and 31
    // December is 36525 + 365 = 36890.
    void referenceValues_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("serial");
        QTest::newRow("1 Sep 1998") << 98 << 9 << 1 << 36038;
        QTest::newRow("31 Dec 1999") << 99 << 12 << 31 << 36524;
        QTest::newRow("1 Jan 2000") << 100 << 1 << 1 << 36525;
        QTest::newRow("28 Feb 2000") << 100 << 2 << 28 << 36583;
        QTest::newRow("29 Feb 2000") << 100 << 2 << 29 << 36584;
        QTest::newRow("1 Mar 2000") << 100 << 3 << 1 << 36585;
        QTest::newRow("31 Dec 2000") << 100 << 12 << 31 << 36890;
        QTest::newRow("31 Dec 2079") << 179 << 12 << 31 << 65744;
    }
    void referenceValues() {
        QFETCH(int, y);
        QFETCH(int, m);
        QFETCH(int, d);
        QFETCH(int, serial);
        QCOMPARE(fndn(y, m, d), serial);
        QCOMPARE(fnry(serial), y);
        // The day of the year means nothing without its year, so both go into fnrm, and fnrd needs
        // the month as well.
        const int j = fnrj(serial);
        QCOMPARE(fnrm(j, y), m);
        QCOMPARE(fnrd(y, m, j), d);
    }

    void edgeValues() {
        QCOMPARE(fnry(36524), 99);
        QCOMPARE(fnrj(36524), 365);
        QCOMPARE(fnry(36525), 100);
        QCOMPARE(fnrj(36525), 1);
        QCOMPARE(fnrj(36890), 366);
        QCOMPARE(fnrm(366, 100), 12);
        QCOMPARE(fnrd(100, 12, 366), 31);
        // Day 59 of 1999 is 31 + 28, the last of February, so day 60 is 1 March. In 2000 February
        // has 29 days and day 60 still belongs to it.
        QCOMPARE(fnrm(59, 99), 2);
        QCOMPARE(fnrm(60, 99), 3);
        QCOMPARE(fnrm(60, 100), 2);
        // 1 January 2000 was a Saturday. Saturday and Sunday share a letter, so the Monday after
        // them is what fixes the position in the week.
        QCOMPARE(fny(36525), QChar(u'S'));
        QCOMPARE(fny(36526), QChar(u'S'));
        QCOMPARE(fny(36527), QChar(u'M'));
        QCOMPARE(fnro(36525), QStringLiteral("01/01/00"));
        QCOMPARE(fnro(36038), QStringLiteral("09/01/98"));
        QCOMPARE(fnd(QStringLiteral("090198")), QStringLiteral("09/01/98"));
    }

    // Every date the program can meet comes back whole, on its true weekday.
    void everyDateRoundTrips() {
        // Exactly one hundred years, so each two-digit year stands for one year only: 80 to 99 are
        // 1980 to 1999, 00 to 79 are 2000 to 2079. A longer span would make the two-digit texts
        // below ambiguous.
        const QDate first(1980, 1, 1), last(2079, 12, 31);
        // The start comes from fndn itself, so the loop proves only that serials rise by one a
        // day; their absolute values rest on referenceValues.
        int expected = fndn(80, 1, 1);
        for (QDate date = first; date <= last; date = date.addDays(1), ++expected) {
            const int y = date.year() - 1900;
            const int n = fndn(y, date.month(), date.day());
            if (n != expected)
                QFAIL(qPrintable(date.toString(Qt::ISODate) + " is not the day after the one before"));
            const int j = fnrj(n);
            if (fnry(n) != y || fnrm(j, y) != date.month() || fnrd(y, date.month(), j) != date.day()
                || j != date.dayOfYear())
                QFAIL(qPrintable(date.toString(Qt::ISODate) + " does not come back"));
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the minus one.
            if (fny(n) != QStringLiteral("MTWTFSS").at(date.dayOfWeek() - 1))
                QFAIL(qPrintable(date.toString(Qt::ISODate) + " has the wrong weekday"));
            if (fnro(n) != date.toString(QStringLiteral("MM/dd/yy")))
                QFAIL(qPrintable(date.toString(Qt::ISODate) + " prints wrong"));
            if (serialOfDateText(date.toString(QStringLiteral("MMddyy"))) != n)
                QFAIL(qPrintable(date.toString(Qt::ISODate) + " does not read back"));
            if (dateText(date) != fnro(n) || serialOfDateText(dateText(date)) != n)
                QFAIL(qPrintable(date.toString(Qt::ISODate) + " is written otherwise than the serial day"));
        }
        QVERIFY(dateText(QDate()).isEmpty());
    }

    void centuryRule_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("98") << "98" << "1998" << "1999";
        QTest::newRow("81") << "81" << "1981" << "1982";
        // Here 80 already means 2080, while yearNumberOfTwoDigits takes 80 as 1980; the two rules
        // split the century one year apart.
        QTest::newRow("80") << "80" << "2080" << "2081";
        QTest::newRow("05") << "05" << "2005" << "2006";
        QTest::newRow("00") << "00" << "2000" << "2001";
        QTest::newRow("99") << "99" << "1999" << "2000";
    }
    void centuryRule() {
        QFETCH(QString, code);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QCOMPARE(FirstCalendarYear(code), first);
        QCOMPARE(SecondCalendarYear(code), second);
        // September falls in the code's first calendar year and July in its second: for code 99
        // that is September 1999 and July 2000.
        QCOMPARE(calendarYearOfMonth(code, 9), first);
        QCOMPARE(calendarYearOfMonth(code, 7), second);
    }

    // A class year is today's or one still to come (up to ten years on), or else a past one.
    void classYears_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("year");
        QTest::newRow("this year's class") << "26" << QDate(2026, 3, 1) << "2026";
        QTest::newRow("next year's class, in the autumn") << "27" << QDate(2026, 9, 15) << "2027";
        QTest::newRow("ten years ahead") << "36" << QDate(2026, 9, 15) << "2036";
        QTest::newRow("eleven years ahead is past") << "37" << QDate(2026, 9, 15) << "1937";
        QTest::newRow("a past class") << "71" << QDate(2026, 9, 15) << "1971";
        QTest::newRow("a class of this century") << "05" << QDate(2026, 9, 15) << "2005";
        // 2009 is exactly ten years after 1999, so the limit still counts as ahead even across the
        // century.
        QTest::newRow("on the last day of a year") << "09" << QDate(1999, 12, 31) << "2009";
        QTest::newRow("blank") << "  " << QDate(2026, 9, 15) << "20  ";
    }
    void classYears() {
        QFETCH(QString, digits);
        QFETCH(QDate, today);
        QFETCH(QString, year);
        QCOMPARE(classYearText(digits, today), year);
    }

    void twoDigitYears() {
        QCOMPARE(yearNumberOfTwoDigits(79), 179);
        QCOMPARE(yearNumberOfTwoDigits(80), 80);
        QCOMPARE(yearNumberOfTwoDigits(0), 100);
    }

    void nextWeekdaySkipsWeekends() {
        QCOMPARE(nextWeekday(fndn(126, 12, 11)), fndn(126, 12, 14)); // Friday -> Monday
        QCOMPARE(nextWeekday(fndn(126, 12, 14)), fndn(126, 12, 15));
    }

    // A serial of -1 means the text was refused. The day is checked against the real length of its
    // month, so 29 February passes in 2000 but not in 2001.
    void dateTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("serial");
        QTest::newRow("slashes") << "09/01/98" << 36038;
        QTest::newRow("dashes") << "09-01-98" << 36038;
        QTest::newRow("six digits") << "090198" << 36038;
        QTest::newRow("leap day") << "02/29/00" << 36584;
        QTest::newRow("no leap day") << "02/29/01" << -1;
        QTest::newRow("month 13") << "13/01/00" << -1;
        QTest::newRow("day 0") << "01/00/00" << -1;
        QTest::newRow("day 31 of April") << "04/31/05" << -1;
        QTest::newRow("letters") << "0a/01/00" << -1;
        QTest::newRow("mixed separators") << "09/01-98" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void dateTexts() {
        QFETCH(QString, text);
        QFETCH(int, serial);
        QCOMPARE(serialOfDateText(text), serial);
    }
};

QTEST_GUILESS_MAIN(TestSerialDates)
#include "tst_serial_dates.moc"

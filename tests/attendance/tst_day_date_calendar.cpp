// The school calendar file as the student records read it.
#include "attendance/data/day_date_calendar.h"
#include "base/qep_error.h"
#include "test_support.h"

using namespace qm;

class TestDayDateCalendar : public QObject {
    Q_OBJECT
private slots:
    void readsQuarterEndsAndDates() {
        test::Sandbox sb;
        QByteArray file(" 0 ,44, 91 ,136,181\r\n");
        for (const char* d : {"09-03-1998", "09-04-1998", "09-08-1998"})
            file += QByteArray(d) + "\r\n";
        sb.writeBytes(QStringLiteral("daydate.l98"), file);
        const DayDateCalendar c = DayDateCalendar::read(QStringLiteral("DAYDATE.L98"));
        QCOMPARE(c.quarterEnds, (std::array<int, 5>{0, 44, 91, 136, 181}));
        QCOMPARE(c.dates.size(), 3);
        QVERIFY(!c.complete());
        QCOMPARE(c.monthDay(1), QStringLiteral("09-03"));
        QCOMPARE(c.monthDay(3), QStringLiteral("09-08"));
        QCOMPARE(c.monthDay(4), QStringLiteral("     ")); // no such line: blank
        QCOMPARE(c.monthDays().size(), 185);
        QCOMPARE(c.schoolDayOf(QDate(1998, 9, 8)), 3);
        QCOMPARE(c.schoolDayOf(QDate(1998, 9, 5)), 0);
        QCOMPARE(c.quarterOf(44), 1);
        QCOMPARE(c.quarterOf(45), 2);
        QCOMPARE(c.quarterOf(182), 0);
    }

    // A damaged first line with numbers no integer holds: read without a conversion out of
    // range, each end saturating, and no school day falls into a quarter beyond them.
    void outOfRangeQuarterEndsAreHeld() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("DAYDATE.L98"), "1e300,-9e94,45.5,1E+308,9e94\r\n09-03-1998\r\n");
        const DayDateCalendar c = DayDateCalendar::read(QStringLiteral("DAYDATE.L98"));
        QCOMPARE(c.quarterEnds, (std::array<int, 5>{32767, -32768, 46, 32767, 32767}));
        QCOMPARE(c.quarterOf(1), 2);
        QCOMPARE(c.quarterOf(47), 3);
        QCOMPARE(c.dates, QStringList{QStringLiteral("09-03-1998")});
    }

    void missingFileIsError53() {
        test::Sandbox sb;
        try {
            DayDateCalendar::read(QStringLiteral("DAYDATE.L98"));
            QFAIL("no error");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
        }
    }

    void writesQuarterLineAnd190Dates() {
        test::Sandbox sb;
        DayDateCalendar c = DayDateCalendar::fromStartDate(QDate(1998, 9, 3));
        QCOMPARE(c.dates.value(0), QStringLiteral("09-03-1998"));
        QCOMPARE(c.dates.value(1), QStringLiteral("09-04-1998"));
        QCOMPARE(c.dates.value(2), QStringLiteral("09-07-1998"));
        c.write(QStringLiteral("DAYDATE.L98"));
        const QByteArray bytes = sb.readBytes(QStringLiteral("DAYDATE.L98"));
        QVERIFY(bytes.startsWith(" 0 ,45,90,135,180\r\n09-03-1998\r\n"));
        QCOMPARE(bytes.count("\r\n"), 191);
        const DayDateCalendar back = DayDateCalendar::read(QStringLiteral("DAYDATE.L98"));
        QVERIFY(back.complete());
        QCOMPARE(back.dates, c.dates);
    }

    void weekendStartGoesToMonday() {
        const DayDateCalendar c = DayDateCalendar::fromStartDate(QDate(2026, 9, 5)); // a Saturday
        QCOMPARE(c.dates.value(0), QStringLiteral("09-07-2026"));
    }
};

QTEST_MAIN(TestDayDateCalendar)
#include "tst_day_date_calendar.moc"

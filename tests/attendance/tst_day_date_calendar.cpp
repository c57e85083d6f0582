// The school calendar file: reading it, the lines the editor writes (years across New Year,
// empty cells, the year codes around the century), the new calendar from a start date, the
// month-and-day checks, and the look-up of a date's school day.
#include "attendance/data/day_date_calendar.h"
#include "base/qep_error.h"
#include "base/serial_dates.h"
#include "test_support.h"

using namespace qm;

namespace {
QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// Gives 0 when nothing is thrown, so a test expecting 53 or 321 also fails when the call goes
// through. An exception of another type is not caught here and ends the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QepError& e) {
        return e.number();
    }
    return 0;
}
} // namespace

class TestDayDateCalendar : public QObject {
    Q_OBJECT
private slots:
    void readsQuarterEndsAndDates() {
        test::Sandbox sb;
        QByteArray file(" 0 ,44, 91 ,136,181\r\n");
        for (const char* d : {"09-03-1998", "09-04-1998", "09-08-1998"})
            file += QByteArray(d) + "\r\n";
        // Written in lower case and read in capitals: the name has to be found whatever its case.
        sb.writeBytes(QStringLiteral("daydate.l98"), file);
        const DayDateCalendar c = DayDateCalendar::read(QStringLiteral("DAYDATE.L98"));
        QCOMPARE(c.quarterEnds, (std::array<int, 5>{0, 44, 91, 136, 181}));
        QCOMPARE(c.dates.size(), 3);
        QVERIFY(!c.complete());
        QVERIFY(!c.coversSchoolDays());
        QCOMPARE(c.monthDay(1), QStringLiteral("09-03"));
        QCOMPARE(c.monthDay(4), QStringLiteral("     ")); // no such line: blank
        // Three dates are in the file, yet the list has 185 cells, so a caller can index it by
        // school day without asking how many lines there were.
        QCOMPARE(c.monthDays().size(), 185);
        QCOMPARE(c.schoolDayOf(QDate(1998, 9, 8)), 3);
        QCOMPARE(c.schoolDayOf(QStringLiteral("09-05-1998")), 0);
        // A quarter's end belongs to it. With ends 44, 91, 136 and 181, day 44 is in quarter 1 and
        // day 45 in quarter 2, while day 182 lies past the last end and gives 0.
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
        // Ends are held to the range of a 16-bit integer, and 45.5 is rounded to 46.
        QCOMPARE(c.quarterEnds, (std::array<int, 5>{32767, -32768, 46, 32767, 32767}));
        // Quarter 1 ends at -32768, below day 1, so day 1 falls through to quarter 2, which ends
        // at 46. Day 47 goes on to quarter 3.
        QCOMPARE(c.quarterOf(1), 2);
        QCOMPARE(c.quarterOf(47), 3);
        QCOMPARE(c.dates, QStringList{QStringLiteral("09-03-1998")});
    }

    void quarterEndsAlone() {
        test::Sandbox sb;
        QCOMPARE(errorOf([] { DayDateCalendar::readQuarterEnds(QStringLiteral("DAYDATE.L98")); }), 53);
        // A calendar without its quarter line is damaged, and said so by name.
        sb.writeBytes(QStringLiteral("DAYDATE.L98"), "0,45,90\r\n09-01-1998\r\n");
        // Three numbers are too few: the date on the next line is not taken to fill up the five
        // ends. The error differs from 53, which a missing file gives.
        QCOMPARE(errorOf([] { DayDateCalendar::readQuarterEnds(QStringLiteral("DAYDATE.L98")); }), 321);
        sb.writeBytes(QStringLiteral("DAYDATE.L98"), "");
        QCOMPARE(errorOf([] { DayDateCalendar::readQuarterEnds(QStringLiteral("DAYDATE.L98")); }), 321);
        sb.writeBytes(QStringLiteral("DAYDATE.L98"), " 0 , 44,88,133,181\r\n");
        QCOMPARE(DayDateCalendar::readQuarterEnds(QStringLiteral("daydate.l98")), (std::array<int, 5>{0, 44, 88, 133, 181}));
    }

    // Only the first 185 dates are school days that day files and day strings can hold.
    void lookUpStopsAfterDay185() {
        DayDateCalendar c;
        for (int k = 1; k <= 190; ++k)
            c.dates << QStringLiteral("X%1").arg(k);
        // Day n is at index n - 1, so index 184 is day 185 and index 185 is day 186. The second
        // date is in the list and is still not found.
        c.dates[184] = QStringLiteral("06-01-1999");
        c.dates[185] = QStringLiteral("06-02-1999");
        QCOMPARE(c.schoolDayOf(QStringLiteral("06-01-1999")), 185);
        QCOMPARE(c.schoolDayOf(QStringLiteral("06-02-1999")), 0);
    }

    // The year of each line: months from that of day 1 take the first year; an empty cell
    // is "-" and the second year; always 191 lines.
    void editorLinesByYearCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The century turns between codes 80 and 81: 80 is 2080, 81 is 1981. The second year is
        // reckoned from the full first year, so 99 is followed by 2000.
        QTest::newRow("80") << "80" << "2080" << "2081";
        QTest::newRow("81") << "81" << "1981" << "1982";
        QTest::newRow("99") << "99" << "1999" << "2000";
        QTest::newRow("00") << "00" << "2000" << "2001";
        QTest::newRow("05") << "05" << "2005" << "2006";
    }
    void editorLinesByYearCode() {
        QFETCH(QString, code);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Months are compared, not days. With day 1 in September, 08-31 is an earlier month and
        // gets the second year, while 09-01 gets the first although it lies before 09-03.
        QStringList cells{QStringLiteral("09-03"), QStringLiteral("12-31"), QStringLiteral("01-04"), QString(),
                          QStringLiteral("08-31"), QStringLiteral("09-01")};
        const QStringList lines = editorCalendarLines({QStringLiteral("44"), QStringLiteral(" 90"), QStringLiteral("135"),
                                                       QStringLiteral("181")},
                                                      cells, code);
        QStringList expected{QStringLiteral(" 0 ,44, 90,135,181"), "09-03-" + first, "12-31-" + first, "01-04-" + second,
                             "-" + second, "08-31-" + second, "09-01-" + first};
        for (int k = 7; k <= 190; ++k)
            expected << "-" + second;
        QCOMPARE(lines.size(), 191);
        QCOMPARE(crlf(lines), crlf(expected));
    }

    // A calendar whose first day is in January: every later month is the first year's.
    void firstDayInJanuary() {
        const QStringList lines = editorCalendarLines({"45", "90", "135", "180"},
                                                      {QStringLiteral("01-05"), QStringLiteral("06-30")}, "98");
        QCOMPARE(lines[1], QStringLiteral("01-05-1998"));
        QCOMPARE(lines[2], QStringLiteral("06-30-1998"));
        QCOMPARE(lines[3], QStringLiteral("-1999"));
    }

    // A new calendar from 09/03 of year 98, saved as the editor saves it, byte for byte.
    void newCalendarFixture() {
        // The serial is turned back into text first, so that a wrong year or day shows here rather
        // than as a difference somewhere in the fixture.
        const int start = newCalendarStartSerial(QStringLiteral("09/03"), QStringLiteral("98"));
        QCOMPARE(fnro(start), QStringLiteral("09/03/98"));
        const QStringList cells = newCalendarCells(start);
        QCOMPARE(cells.size(), 190);
        // 3 September 1998 is a Thursday: the third cell jumps from Friday the 4th to Monday the
        // 7th.
        QCOMPARE(cells.mid(0, 3), (QStringList{"09-03", "09-04", "09-07"}));
        QFile f(test::fixturePath(QStringLiteral("attendance/fixtures/new_calendar_98.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(crlf(editorCalendarLines({"45", "90", "135", "180"}, cells, "98")), f.readAll());
    }

    void newCalendarStart_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("day1"); // empty: refused
        QTest::newRow("Thursday") << "09/03" << "98" << "09-03";
        QTest::newRow("Saturday") << "09/05" << "98" << "09-07";
        QTest::newRow("Sunday") << "09-06" << "98" << "09-07";
        QTest::newRow("month 13") << "13/01" << "98" << "";
        QTest::newRow("leap 2000") << "02/29" << "00" << "02-29";
        QTest::newRow("no leap 2001") << "02/29" << "01" << "";
        QTest::newRow("empty") << "" << "98" << "";
        QTest::newRow("not a date") << "MM/DD" << "98" << "";
    }
    void newCalendarStart() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, day1);
        const int s = newCalendarStartSerial(typed, code);
        if (day1.isEmpty()) {
            // A refused start gives -1 and no cells are built from it.
            QCOMPARE(s, -1);
            return;
        }
        QVERIFY(s > 0);
        const QStringList cells = newCalendarCells(s);
        QCOMPARE(cells.value(0), day1);
        // 190 weekdays in a row: each step is one day, or three over a weekend.
        for (int k = 1; k < cells.size(); ++k)
            QVERIFY(cells[k] != cells[k - 1]);
    }

    void calendarCellCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown"); // empty: refused
        QTest::newRow("9-5") << "9-5" << "98" << "09-05";
        QTest::newRow("slashes") << "09/05" << "98" << "09-05";
        QTest::newRow("year dropped") << "10/12/98" << "98" << "10-12";
        // The year behind a cell decides about 29 February: with code 98 the month falls in 1999,
        // which has none, with code 99 in 2000, which has.
        QTest::newRow("2-29 in 1999") << "2-29" << "98" << "";
        QTest::newRow("2-29 in 2000") << "2-29" << "99" << "02-29";
        QTest::newRow("13-01") << "13-01" << "98" << "";
        QTest::newRow("4-31") << "4-31" << "98" << "";
        QTest::newRow("blank") << "" << "98" << "";
        QTest::newRow("letters") << "ab" << "98" << "";
        QTest::newRow("trailing junk") << "9-5x" << "98" << "";
    }
    void calendarCellCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        const auto r = checkedCalendarCell(typed, code);
        // A refused cell comes back without a value and is compared as an empty text, the mark for
        // refusal in the table.
        QCOMPARE(r.value_or(QString()), shown);
    }

    void schoolYearDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("date");
        QTest::newRow("March of 98") << "03-15" << "98" << "03-15-1999";
        QTest::newRow("September of 98") << "09-15" << "98" << "09-15-1998";
        QTest::newRow("typed year dropped") << "3/15/2001" << "98" << "03-15-1999";
        // The school year turns at August: August belongs to the year of the code, July to the
        // next one.
        QTest::newRow("August of 05") << "8-1" << "05" << "08-01-2005";
        QTest::newRow("July of 85") << "07-31" << "85" << "07-31-1986";
        // A text that is no date is not refused. It gets the second year like an early month, and
        // the result matches no date of a calendar.
        QTest::newRow("no date") << "hello" << "98" << "hello-1999";
    }
    void schoolYearDates() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, date);
        QCOMPARE(schoolYearDateText(typed, code), date);
    }

    void weekdayAfterTheLastCell_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("next");
        // A cell holds no year, so the year code settles the weekday: 28 May with code 98 is in
        // 1999, a Friday, and the next weekday is Monday the 31st.
        QTest::newRow("Friday") << "05-28" << "05-31";  // 28 May 1999
        QTest::newRow("Thursday") << "12-31" << "01-01"; // into 1999
        QTest::newRow("Friday in December") << "12-18" << "12-21";
        // Without a last cell there is nothing to count from, and the result is empty.
        QTest::newRow("empty") << "" << "";
    }
    void weekdayAfterTheLastCell() {
        QFETCH(QString, last);
        QFETCH(QString, next);
        QCOMPARE(weekdayAfterCell(last, QStringLiteral("98")), next);
    }
};

QTEST_MAIN(TestDayDateCalendar)
#include "tst_day_date_calendar.moc"

// The class absentee list's sorts, the date panel's calendar lookup and the AT-6N grid's date
// check, as tables of cases.
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "attendance/printouts/absentee_sorts.h"
#include "reports/school_day_lookup.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <optional>

using namespace qm;
using namespace qm::test;

// addColumn and QFETCH pass each cell through Qt's meta-type system, so the optional types behind
// the landing and cell columns are declared to it here, ahead of their first use.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Student data records 1..n with these names.
void writeNames(RecordFile& f, const QStringList& names) {
    // Records count from 1 and the list from 0, so names[0] becomes record 1. A student field such
    // as "  3" in an entry therefore means the third name handed in.
    for (int n = 1; n <= names.size(); ++n) {
        StudentDataRecord d;
        d.setText(StudentDataRecord::StudentName, names[n - 1]);
        f.write(n, d.raw());
    }
}

// The four texts fill the entry by position: course, student, code, explanation. Course and
// student numbers are passed right-justified to three characters, as the expected lists spell
// them.
AbsenteeEntry entry(const char* course, const char* student, const char* code, const char* note) {
    return {QString::fromLatin1(course), QString::fromLatin1(student), QString::fromLatin1(code), QString::fromLatin1(note)};
}

// "course/student/code/note" of each entry, in list order.
QStringList listed(const AbsenteeList& l) {
    // Joining the fields with slashes lets a whole list be compared in one QCOMPARE, and keeps the
    // leading blanks of the numbers visible when it fails.
    QStringList out;
    for (const AbsenteeEntry& e : l)
        out << e.Course + u'/' + e.Student + u'/' + e.Code + u'/' + e.Explanation;
    return out;
}

// A calendar of the school year 2026-27: weekdays from Tuesday 8 September 2026, without
// Monday 12 October.
DayDateCalendar lookupCalendar() {
    // The loop steps d over every calendar day but counts only the dates it keeps, so weekends and
    // the left-out Monday use up no place in the calendar. Tuesday 8 September sits at index 0,
    // Friday the 11th at 3 and Monday the 14th at 4.
    DayDateCalendar c;
    for (QDate d(2026, 9, 8); c.dates.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && d != QDate(2026, 10, 12))
            c.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
    return c;
}
} // namespace

// Each case with a _data function runs once per row of its table; sortEdges and lookupDays have no
// table and run once. No state is kept between cases: a case that needs student records writes
// them into its own Sandbox, and the calendar is built anew for each use.
class TestListSorts : public QObject {
    Q_OBJECT
private slots:
    // All three rows start from the one list built in sorts(); only the key differs. That list
    // gives the three Young entries as codes 1, 3 and 6 in that order, so the expected lists show
    // whether ties stay as they were.
    void sorts_data() {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QStringList>("expected");
        // Students: 1 Young, 2 adams (small letters sort after capitals), 3 Baker, 4 Young again.
        QTest::newRow("student: by name, the entry without a course last, equal names in list order")
            << QStringLiteral("Student")
            << QStringList{QStringLiteral("  4/  3/2/late bus"), QStringLiteral("  1/  3/A/ill"), QStringLiteral("  7/  4/1/first"),
                           QStringLiteral("  7/  1/3/"), QStringLiteral("  5/  1/6/second of Young"), QStringLiteral("  9/  2/B/"),
                           QStringLiteral("   /  3/4/no course")};
        // Both entries of course 7 belong to a Young, under records 4 and 1, so neither course nor
        // name separates them and they keep list order: code 1 before code 3.
        QTest::newRow("class: by course, names within a course")
            << QStringLiteral("Class")
            << QStringList{QStringLiteral("   /  3/4/no course"), QStringLiteral("  1/  3/A/ill"), QStringLiteral("  4/  3/2/late bus"),
                           QStringLiteral("  5/  1/6/second of Young"), QStringLiteral("  7/  4/1/first"), QStringLiteral("  7/  1/3/"),
                           QStringLiteral("  9/  2/B/")};
        QTest::newRow("code: letter codes first in name order, then 1 to 6")
            << QStringLiteral("Code")
            << QStringList{QStringLiteral("  1/  3/A/ill"), QStringLiteral("  9/  2/B/"), QStringLiteral("  7/  4/1/first"),
                           QStringLiteral("  4/  3/2/late bus"), QStringLiteral("  7/  1/3/"), QStringLiteral("   /  3/4/no course"),
                           QStringLiteral("  5/  1/6/second of Young")};
    }
    // The name sort runs for every row, and "Student" stops there. The other keys sort the result
    // a second time, so the order of names within a course or code depends on SortCls leaving
    // equal keys as it found them.
    void sorts() {
        QFETCH(QString, by);
        QFETCH(QStringList, expected);
        Sandbox sb;
        RecordFile data(sb.path(QStringLiteral("SDF.L26")), StudentDataRecord::kLength);
        // Records 1 and 4 carry the same name on purpose. Sorting on the record number instead of
        // the name would pull the Young entries into another order.
        writeNames(data, {QStringLiteral("Young, Ada"), QStringLiteral("adams, Bo"), QStringLiteral("Baker, Cy"), QStringLiteral("Young, Ada")});
        // The entry given with course "  0" is expected back with a blank course in all three
        // rows: last when sorted by name, first when sorted by course.
        AbsenteeList l{entry("  7", "  4", "1", "first"), entry("  4", "  3", "2", "late bus"), entry("  9", "  2", "B", ""),
                       entry("  0", "  3", "4", "no course"),  entry("  7", "  1", "3", ""),         entry("  5", "  1", "6", "second of Young"),
                       entry("  1", "  3", "A", "ill")};
        // SortNam has to come first. Run after SortCls it would leave the list in name order, and
        // the course or code order would be lost.
        SortNam(l, data);
        if (by == u"Class")
            SortCls(l, QStringLiteral("course"));
        else if (by == u"Code")
            SortCls(l, QStringLiteral("code"));
        QCOMPARE(listed(l), expected);
    }

    // The list sizes at the edges: none, one, two under a key word that sorts nothing, and a full
    // list.
    void sortEdges() {
        Sandbox sb;
        RecordFile data(sb.path(QStringLiteral("SDF.L26")), StudentDataRecord::kLength);
        AbsenteeList empty;
        SortNam(empty, data);
        QVERIFY(empty.isEmpty());
        AbsenteeList one{entry("  2", "  1", "1", "")};
        SortCls(one, QStringLiteral("course"));
        QCOMPARE(one.size(), 1);
        // Any other key word keeps the order.
        AbsenteeList two{entry("  9", "  1", "1", "a"), entry("  2", "  1", "1", "b")};
        // Course 9 stands before course 2, so the order would visibly change if the unknown word
        // were taken for "course".
        SortCls(two, QStringLiteral("teacher"));
        QCOMPARE(listed(two), (QStringList{QStringLiteral("  9/  1/1/a"), QStringLiteral("  2/  1/1/b")}));
        // A full list of 1500 entries sorts completely, keeping equal keys in order.
        writeNames(data, {QStringLiteral("Moss, Ida"), QStringLiteral("Ames, Jo")});
        AbsenteeList full;
        // 37 and 20 share no factor, so courses 1 to 20 come up scrambled, 75 times each: i = 0,
        // 1, 2 give courses 1, 18, 15. The explanation holds i itself, which lets the loop below
        // recover the position an entry started from.
        for (int i = 0; i < 1500; ++i)
            full << AbsenteeEntry{QString::number(1 + (i * 37) % 20).rightJustified(3), i % 2 ? QStringLiteral("  1") : QStringLiteral("  2"),
                                  QString::number(1 + i % 6), QString::number(i)};
        SortNam(full, data);
        SortCls(full, QStringLiteral("course"));
        QCOMPARE(full.size(), 1500);
        for (int i = 1; i < full.size(); ++i) {
            // The courses are compared as numbers, so the check does not depend on how the text is
            // padded.
            const int a = full[i - 1].Course.trimmed().toInt(), b = full[i].Course.trimmed().toInt();
            QVERIFY(a <= b);
            // Two neighbours with the same course and student have equal keys in both sorts, so
            // their starting positions must still rise.
            if (a == b && full[i - 1].Student == full[i].Student)
                QVERIFY(full[i - 1].Explanation.toInt() < full[i].Explanation.toInt());
            if (a == b)
                QVERIFY(!(full[i - 1].Student == u"  1" && full[i].Student == u"  2")); // Ames before Moss
        }
    }

    // The date a typed month and day stands for: the school year's first calendar year from
    // August on, the second before.
    void lookupYearRule_data() {
        // The two-digit code names the year the school year starts in, in either century: 98 gives
        // 1998 and 1999, 05 gives 2005 and 2006. Rows typed with a slash or without leading zeros
        // must still come back as MM-dd-yyyy.
        QTest::addColumn<QString>("yearCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("date");
        QTest::newRow("98, spring") << QStringLiteral("98") << QStringLiteral("04-18") << QStringLiteral("04-18-1999");
        QTest::newRow("98, autumn") << QStringLiteral("98") << QStringLiteral("10-02") << QStringLiteral("10-02-1998");
        QTest::newRow("05, spring") << QStringLiteral("05") << QStringLiteral("4/18") << QStringLiteral("04-18-2006");
        QTest::newRow("05, autumn") << QStringLiteral("05") << QStringLiteral("10/2") << QStringLiteral("10-02-2005");
        QTest::newRow("85, spring") << QStringLiteral("85") << QStringLiteral("04-18") << QStringLiteral("04-18-1986");
        QTest::newRow("85, autumn") << QStringLiteral("85") << QStringLiteral("10-02") << QStringLiteral("10-02-1985");
        QTest::newRow("August is the first year") << QStringLiteral("26") << QStringLiteral("08-31") << QStringLiteral("08-31-2026");
        QTest::newRow("July is the second") << QStringLiteral("26") << QStringLiteral("7/1") << QStringLiteral("07-01-2027");
        QTest::newRow("no date keeps its text") << QStringLiteral("26") << QStringLiteral("13/01") << QStringLiteral("13/01-2026");
    }
    void lookupYearRule() {
        QFETCH(QString, yearCode);
        QFETCH(QString, typed);
        QFETCH(QString, date);
        QCOMPARE(lookupDateOf(typed, yearCode), date);
    }

    void lookupDays() {
        const DayDateCalendar c = lookupCalendar();
        // School days count from 1, so the first date is day 1 and Monday the 14th is day 5. Zero
        // means the date is no school day.
        QCOMPARE(lookupSchoolDay(c, QStringLiteral("09-08-2026")), 1);
        QCOMPARE(lookupSchoolDay(c, QStringLiteral("09-14-2026")), 5);
        QCOMPARE(lookupSchoolDay(c, QStringLiteral("09-12-2026")), 0);  // a Saturday
        QCOMPARE(lookupSchoolDay(c, QStringLiteral("10-12-2026")), 0);  // a holiday
        QCOMPARE(lookupSchoolDay(c, QStringLiteral("9-08-2026")), 0);   // the calendar's own form only
        // Only the first 185 dates are school days of the lookup.
        QCOMPARE(lookupSchoolDay(c, c.dates[184]), 185);
        // Index 185 is the 186th date. The calendar holds it, but the lookup must answer 0.
        QCOMPARE(lookupSchoolDay(c, c.dates[185]), 0);
        // A calendar without days: the skip runs into the scroll bar's end.
        QCOMPARE(skipToSchoolDay(DayDateCalendar{}, QDate(2026, 10, 7), 3, -1, -365, 7, QStringLiteral("26")), std::optional<int>());
    }

    // Scrolling onto a day that is no school day moves on in the scroll's direction.
    void lookupSkips_data() {
        // Value and landing are both offsets in days from today, and direction is +1 or -1. The
        // scroll runs from -365 to 7.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("direction");
        QTest::addColumn<std::optional<int>>("landing");
        // Today is Wednesday 7 October 2026: +3 is Saturday the 10th, +5 the holiday.
        QTest::newRow("school day stays") << 1 << 1 << std::optional<int>(1);
        // From the 10th the skip passes Sunday the 11th and the missing Monday the 12th, and lands
        // on Tuesday the 13th, which is +6.
        QTest::newRow("Saturday forward to Tuesday past the holiday") << 3 << 1 << std::optional<int>(6);
        QTest::newRow("holiday back to Friday") << 5 << -1 << std::optional<int>(2);
        QTest::newRow("Sunday back to Friday") << 4 << -1 << std::optional<int>(2);
        // -40 is 28 August. The first date, 8 September, lies 29 days before 7 October.
        QTest::newRow("before the calendar forward to its first day") << -40 << 1 << std::optional<int>(-29);
        // Back past the school year's start the year rule reads last May as this year's May.
        QTest::newRow("before the calendar back to its last day, by the year rule") << -40 << -1 << std::optional<int>(-135);
        // +7 is Wednesday 14 October, itself a school day, so the value stays; the scroll's upper
        // end still counts.
        QTest::newRow("past the scroll's end: none") << 7 << 1 << std::optional<int>(7);
    }
    void lookupSkips() {
        QFETCH(int, value);
        QFETCH(int, direction);
        QFETCH(std::optional<int>, landing);
        // The farthest landing, -135, is 25 May 2026. Under code 26 the year rule turns it into 25
        // May 2027, which is exactly school day 185 of this calendar and so the first hit on the
        // way back.
        const std::optional<int> got = skipToSchoolDay(lookupCalendar(), QDate(2026, 10, 7), value, direction, -365, 7, QStringLiteral("26"));
        QCOMPARE(got, landing);
    }

    // Three outcomes are kept apart: a cell text as MM-dd, an empty text for a cell left blank,
    // and no value at all for input that is refused.
    void at6nDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("cell");
        QTest::newRow("month and day") << QStringLiteral("4/5") << std::optional<QString>(QStringLiteral("04-05"));
        QTest::newRow("two digits each") << QStringLiteral("09/08") << std::optional<QString>(QStringLiteral("09-08"));
        QTest::newRow("empty") << QString() << std::optional<QString>(QString());
        QTest::newRow("blanks") << QStringLiteral("     ") << std::optional<QString>(QString());
        QTest::newRow("month 13") << QStringLiteral("13/01") << std::optional<QString>();
        QTest::newRow("no such day") << QStringLiteral("4/31") << std::optional<QString>();
        QTest::newRow("February 29 of a year without it") << QStringLiteral("2/29") << std::optional<QString>();
        QTest::newRow("words") << QStringLiteral("soon") << std::optional<QString>();
    }
    void at6nDates() {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, cell);
        QCOMPARE(at6nDateOf(typed, QStringLiteral("26")), cell);
        // This line does not use the row's data. It sets the leap year 2028 against the table's
        // refusal of the same text under code 26.
        QCOMPARE(at6nDateOf(QStringLiteral("2/29"), QStringLiteral("28")), std::optional<QString>(QStringLiteral("02-29")));
    }
};

// Nothing here needs a widget or a screen, so the main without a GUI is enough.
QTEST_GUILESS_MAIN(TestListSorts)
#include "tst_list_sorts.moc"

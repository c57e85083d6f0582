// The attendance printouts over a small school year, each printed to a text file and compared
// byte for byte with its checked-in expected file (QM_UPDATE_EXPECTED=1 rewrites them: read
// them before checking them in); then the questions and stops each report owes the user.
#include "attendance_report_fixture.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "reports/attendance_absentees.h"
#include "reports/attendance_calendar_printout.h"
#include "reports/attendance_cumulative.h"
#include "reports/attendance_letters.h"
#include "test_support.h"
#include <functional>

using namespace qm;
using namespace qm::test;

namespace {

using AttendanceRun = std::function<void()>;

// A missing expected file gives empty bytes. Because golden() has by then refused empty output,
// the comparison fails on it and cannot pass by both sides being empty.
QByteArray attendanceExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints one report to a text file and gives the file's bytes.
QByteArray printAttendance(Sandbox& sb, const AttendanceRun& run) {
    // The abort flag lives in the shared program state, so it is cleared here lest a stop in an
    // earlier report carry over into this one.
    qep().PrintAborted = 0;
    OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
    try {
        // A report that gives up throws ReportAbandoned. It is swallowed here so that the file is
        // still closed and whatever was printed before the stop can be compared.
        run();
    } catch (const ReportAbandoned&) {
    }
    CloseOutput();
    return sb.readBytes(QStringLiteral("data/report.txt"));
}

CumulativeAttendanceOptions monthsOptions() {
    CumulativeAttendanceOptions o;
    o.lastStudent = QStringLiteral("8");
    return o;
}

// The nine grid fields are three rows of three: first date, last date and a number. A shorter list
// leaves the rest as empty strings, so three values fill the first row and leave the other two
// blank.
CumulativeAttendanceOptions at6nOptions(const std::array<QString, 9>& grid) {
    CumulativeAttendanceOptions o;
    o.at6n = true;
    o.grid = grid;
    o.lastStudent = QStringLiteral("8");
    return o;
}

AbsenteeReportOptions absenteeOptions(int listType, int day, int sortBy = 0, bool parent = false) {
    AbsenteeReportOptions o;
    o.reportDay = day;
    // Report days count from 1 and the calendar's dates from 0, so day 2 takes dates[1]. The day
    // must be at least 1 and within the fixture's calendar.
    o.reportDate = attendanceFixtureCalendar().dates[day - 1];
    o.listType = listType;
    o.sortBy = sortBy;
    o.withParent = parent;
    return o;
}

// The eight limits are passed as text, the way the options hold them; an empty list gives eight
// empty strings. Callers alter the returned copy before they run the report.
AttendanceLettersOptions lettersOptions(std::array<QString, 8> limits) {
    AttendanceLettersOptions o;
    o.lastStudent = QStringLiteral("8");
    o.limits = limits;
    // A fixed date, so that the printed bytes do not depend on the day the test is run. The
    // calendar rows set theirs for the same reason.
    o.today = QDate(2026, 11, 2);
    return o;
}

const QString k99 = QStringLiteral("99");

} // namespace

// Lets a std::function travel in a test data column. The macro has to stand at global scope, so it
// comes after the unnamed namespace has been closed and before the first use as a column.
Q_DECLARE_METATYPE(AttendanceRun)

class TestAttendanceReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installLineDrawFontSubstitutions(); }

    // The rows only store their lambdas. These run later, inside golden(), when the sandbox and
    // the fixture are in place, so a row can change items or rewrite fixture files just before it
    // calls its report.
    void golden_data() {
        QTest::addColumn<AttendanceRun>("run");
        QTest::addColumn<QString>("expected");

        QTest::newRow("months, every student, class detail") << AttendanceRun([] {
            auto o = monthsOptions();
            ATPC(o);
        }) << QStringLiteral("attendance_months_full.txt");
        QTest::newRow("months, summary only") << AttendanceRun([] {
            auto o = monthsOptions();
            o.summaryOnly = true;
            ATPC(o);
        }) << QStringLiteral("attendance_months_summary.txt");
        QTest::newRow("months, one district") << AttendanceRun([] {
            auto o = monthsOptions();
            o.district = 1;
            o.districtName = QStringLiteral("North Fenwick Central Sch");
            ATPC(o);
        }) << QStringLiteral("attendance_months_district.txt");

        QTest::newRow("AT-6N, one row filled in for all, grades, residences, entries and exits") << AttendanceRun([] {
            auto o = at6nOptions({QStringLiteral("09-08"), QStringLiteral("10-30"), QStringLiteral("2")});
            ATPC(o);
        }) << QStringLiteral("attendance_at6n_filled.txt");
        QTest::newRow("AT-6N, elementary school, rows of their own") << AttendanceRun([] {
            qep().setItem(41, QStringLiteral("E"));
            // The first grid row is blank, the second has dates but no number, and the third is
            // complete with a fraction, so the three rows take different paths from the row above,
            // where just the first is filled.
            auto o = at6nOptions({QString(), QString(), QString(), QStringLiteral("09-10"), QStringLiteral("10-02"), QString(),
                                  QStringLiteral("09-08"), QStringLiteral("09-30"), QStringLiteral("1.5")});
            ATPC(o);
        }) << QStringLiteral("attendance_at6n_elementary.txt");
        QTest::newRow("AT-6N, attendance while not enrolled stops before the table") << AttendanceRun([] {
            // Overwrites the attendance codes of students 5 and 8 after the fixture has been
            // written and before the report reads them. The expected file then holds what was
            // printed up to the stop.
            writeStudentCodes(5, {{2, u'W'}, {25, u'O'}, {30, u'A'}, {31, u'T'}});
            writeStudentCodes(8, {{1, u'S'}, {4, u'B'}});
            auto o = at6nOptions({QStringLiteral("09-08"), QStringLiteral("10-30"), QStringLiteral("0")});
            ATPC(o);
        }) << QStringLiteral("attendance_at6n_correct_student.txt");

        QTest::newRow("calendar") << AttendanceRun([] {
            CalendarPrintoutOptions o;
            o.today = QDate(2026, 11, 2);
            ATPD(o);
        }) << QStringLiteral("attendance_calendar.txt");
        QTest::newRow("calendar with notes") << AttendanceRun([] {
            CalendarPrintoutOptions o;
            o.today = QDate(2026, 11, 2);
            o.includeNotes = true;
            ATPD(o);
        }) << QStringLiteral("attendance_calendar_notes.txt");
        QTest::newRow("after-school calendar, quarters of 46 and 0 days") << AttendanceRun([] {
            DayDateCalendar cal = attendanceFixtureCalendar();
            // The entries after the first are the last days of the quarters. Quarter 1 ends on day
            // 46 and quarter 2 on day 46 as well, which leaves it 46 - 46 = 0 days; quarter 3 has
            // 100 - 46 = 54 and quarter 4 has 2.
            cal.quarterEnds = {0, 46, 46, 100, 102};
            // Written over the fixture's calendar file, so the change reaches the report through
            // the file it reads and needs no option.
            cal.write(fixtureFile(QStringLiteral("DAYCDATE.L")));
            CalendarPrintoutOptions o;
            o.afterSchool = true;
            o.includeNotes = true;
            o.today = QDate(2026, 11, 2);
            ATPD(o);
        }) << QStringLiteral("attendance_calendar_after_school.txt");

        QTest::newRow("absentees, names only") << AttendanceRun([] { ATPA(absenteeOptions(0, 2)); })
                                               << QStringLiteral("attendance_absentees_names.txt");
        QTest::newRow("absentees, with explanation") << AttendanceRun([] { ATPA(absenteeOptions(1, 2)); })
                                                     << QStringLiteral("attendance_absentees_explained.txt");
        QTest::newRow("absentees, call list, expelled first") << AttendanceRun([] {
            // Two reports go into one open output, day 2 and then day 38, so the expected file
            // also fixes how the second follows the first.
            ATPA(absenteeOptions(2, 2));
            ATPA(absenteeOptions(2, 38));
        }) << QStringLiteral("attendance_absentees_calls.txt");
        QTest::newRow("after-school attendance, hours and notes") << AttendanceRun([] {
            auto o = absenteeOptions(1, 2);
            o.afterSchool = true;
            ATPA(o);
        }) << QStringLiteral("attendance_after_school_day.txt");

        // List type 3 prints class absentees alone and type 4, further down, daily and class
        // together. The third argument is the order: 0 by class, 1 by student, 2 by code; the
        // fourth adds the parents.
        QTest::newRow("class absentees by class") << AttendanceRun([] { ATPACL(absenteeOptions(3, 7, 0)); })
                                                  << QStringLiteral("attendance_class_by_class.txt");
        QTest::newRow("class absentees by student with parents") << AttendanceRun([] { ATPACL(absenteeOptions(3, 7, 1, true)); })
                                                                 << QStringLiteral("attendance_class_by_student.txt");
        QTest::newRow("class absentees by code") << AttendanceRun([] { ATPACL(absenteeOptions(3, 7, 2)); })
                                                 << QStringLiteral("attendance_class_by_code.txt");
        QTest::newRow("daily and class absentees by class") << AttendanceRun([] { ATPACL(absenteeOptions(4, 2, 0)); })
                                                            << QStringLiteral("attendance_both_by_class.txt");
        QTest::newRow("daily and class absentees by student with parents")
            << AttendanceRun([] { ATPACL(absenteeOptions(4, 2, 1, true)); }) << QStringLiteral("attendance_both_by_student.txt");
        QTest::newRow("daily and class absentees by code") << AttendanceRun([] { ATPACL(absenteeOptions(4, 2, 2)); })
                                                           << QStringLiteral("attendance_both_by_code.txt");

        QTest::newRow("warning letters, greater than, quarter 1, class data") << AttendanceRun([] {
            auto o = lettersOptions({QStringLiteral("5"), k99, k99, k99, k99, k99, k99, QStringLiteral("1")});
            o.classData = true;
            ATPL(o);
        }) << QStringLiteral("attendance_letters_warning.txt");
        QTest::newRow("notices, greater than, custom range, class data off") << AttendanceRun([] {
            // Both notice rows put this value in item 35, while the warning row leaves the item as
            // the fixture set it. It is set here because the fixture is written before the row
            // runs.
            qep().setItem(35, QStringLiteral("ZW"));
            auto o = lettersOptions({QStringLiteral("2.5"), QStringLiteral("0"), k99, k99, k99, k99, k99, k99});
            // Range 0 stands for days typed by the user, here 2 to 12, given as text. The "less
            // than" row below passes quarter numbers instead and sets no days.
            o.dayRange = 0;
            o.firstDay = QStringLiteral("2");
            o.lastDay = QStringLiteral("12");
            ATPL(o);
        }) << QStringLiteral("attendance_letters_notice.txt");
        QTest::newRow("notice with class data") << AttendanceRun([] {
            qep().setItem(35, QStringLiteral("ZW"));
            auto o = lettersOptions({k99, k99, k99, k99, QStringLiteral("0"), k99, k99, k99});
            o.classData = true;
            ATPL(o);
        }) << QStringLiteral("attendance_letters_notice_class.txt");
        QTest::newRow("list, greater than, empty limits, class data") << AttendanceRun([] {
            auto o = lettersOptions({});
            o.letters = false;
            o.classData = true;
            ATPL(o);
        }) << QStringLiteral("attendance_list_greater.txt");
        QTest::newRow("list, less than, quarter 2 and quarter 1") << AttendanceRun([] {
            auto o = lettersOptions({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
            o.lessThan = true;
            o.dayRange = 2;
            ATPL(o);
            // The same options go on to a second list in the same file: "less than" stays on,
            // while the quarter, the limits and the class data change.
            o.dayRange = 1;
            o.limits = {QStringLiteral("5"), k99, k99, k99, QStringLiteral("1"), k99, k99, k99};
            o.classData = true;
            ATPL(o);
        }) << QStringLiteral("attendance_list_less.txt");
    }

    void golden() {
        QFETCH(AttendanceRun, run);
        QFETCH(QString, expected);
        // The sandbox must exist before the fixture is written, and it has to outlive the run,
        // because the fixture, the report and the read at the end all work in its folders.
        Sandbox sb;
        writeAttendanceFixture();
        const QByteArray got = printAttendance(sb, run);
        // Empty output fails here, ahead of the rewriting below, so a report that printed nothing
        // cannot replace an expected file with an empty one.
        QVERIFY(!got.isEmpty());
        // When rewriting, the row goes on to the comparison and reads back the file just written.
        // If that file could not be opened for writing, the old one is still there and any
        // difference shows.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("reports/expected/") + expected));
            if (f.open(QIODevice::WriteOnly))
                f.write(got);
        }
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(attendanceExpected(expected)));
    }
};

QTEST_MAIN(TestAttendanceReports)
#include "tst_attendance_reports.moc"

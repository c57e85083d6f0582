// The attendance printouts over a small school year, each printed to a text file and compared
// byte for byte with its checked-in expected file (QM_UPDATE_EXPECTED=1 rewrites them: read
// them before checking them in); then the questions and stops each report owes the user.
#include "attendance_report_fixture.h"
#include "output/output_layer.h"
#include "base/qep_error.h"
#include "output/print_range.h"
#include "attendance/printouts/attendance_absentees.h"
#include "attendance/printouts/attendance_calendar_printout.h"
#include "attendance/printouts/attendance_cumulative.h"
#include "attendance/printouts/attendance_letters.h"
#include "test_support.h"
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <functional>

using namespace qm;
using namespace qm::test;

namespace {

using AttendanceRun = std::function<void()>;

QByteArray attendanceExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("attendance/expected/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints one report to a text file and gives the file's bytes. A report given up on leaves its
// run to the print screen, as there, unclosed.
QByteArray printAttendance(Sandbox& sb, const AttendanceRun& run, bool* abandoned = nullptr) {
    qep().PrintAborted = 0;
    OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
    try {
        run();
        CloseOutput();
    } catch (const ReportAbandoned&) {
        if (abandoned)
            *abandoned = true;
        FatalOutputError(QepError(err::PathFileAccess));
    }
    return sb.readBytes(QStringLiteral("data/report.txt"));
}

CumulativeAttendanceOptions monthsOptions() {
    CumulativeAttendanceOptions o;
    o.lastStudent = QStringLiteral("8");
    return o;
}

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
    o.reportDate = attendanceFixtureCalendar().dates[day - 1];
    o.listType = listType;
    o.sortBy = sortBy;
    o.withParent = parent;
    return o;
}

AttendanceLettersOptions lettersOptions(std::array<QString, 8> limits) {
    AttendanceLettersOptions o;
    o.lastStudent = QStringLiteral("8");
    o.limits = limits;
    o.today = QDate(2026, 11, 2);
    return o;
}

const QString k99 = QStringLiteral("99");

// A calendar whose day d names the month of the last segment starting at or before d.
void writeSegmentCalendar(const QList<QPair<int, int>>& segments) {
    QStringList lines{QStringLiteral(" 0 ,45,90,135,180")};
    for (int d = 1; d <= 190; ++d) {
        int month = 0;
        for (const auto& s : segments)
            if (s.first <= d)
                month = s.second;
        lines << QStringLiteral("%1-%2-%3").arg(month, 2, 10, QLatin1Char('0')).arg(1 + d % 28, 2, 10, QLatin1Char('0')).arg(month >= 8 ? 2026 : 2027);
    }
    writeTextLines(fixtureFile(QStringLiteral("DAYDATE.L")), lines);
}

// The month lines of a summary: name and absences.
QStringList monthLinesOf(const QByteArray& bytes) {
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    QStringList out;
    bool table = false;
    for (const QString& l : lines) {
        if (l.startsWith(QStringLiteral(" Month")))
            table = true;
        else if (table && !l.isEmpty())
            out << l.mid(1, 3) + u' ' + l.mid(14, 6).trimmed();
    }
    return out;
}

struct AttendanceQuestionCase {
    std::function<void()> setUp;
    AttendanceRun run;
    QString asked;      // a text among the questions asked
    QString printed;    // a text the output holds
    QString notPrinted; // a text it must not hold
    bool closedAsPrinted = true;
    bool errorScreen = false; // the error screen was shown and the report given up
};

} // namespace

Q_DECLARE_METATYPE(AttendanceRun)
Q_DECLARE_METATYPE(AttendanceQuestionCase)
using SegmentList = QList<QPair<int, int>>;
Q_DECLARE_METATYPE(SegmentList)

class TestAttendanceReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installLineDrawFontSubstitutions(); }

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
            auto o = at6nOptions({QString(), QString(), QString(), QStringLiteral("09-10"), QStringLiteral("10-02"), QString(),
                                  QStringLiteral("09-08"), QStringLiteral("09-30"), QStringLiteral("1.5")});
            ATPC(o);
        }) << QStringLiteral("attendance_at6n_elementary.txt");
        QTest::newRow("AT-6N, attendance while not enrolled stops before the table") << AttendanceRun([] {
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
            cal.quarterEnds = {0, 46, 46, 100, 102};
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
            ATPA(absenteeOptions(2, 2));
            ATPA(absenteeOptions(2, 38));
        }) << QStringLiteral("attendance_absentees_calls.txt");
        QTest::newRow("after-school attendance, hours and notes") << AttendanceRun([] {
            auto o = absenteeOptions(1, 2);
            o.afterSchool = true;
            ATPA(o);
        }) << QStringLiteral("attendance_after_school_day.txt");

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
            qep().setItem(35, QStringLiteral("ZW"));
            auto o = lettersOptions({QStringLiteral("2.5"), QStringLiteral("0"), k99, k99, k99, k99, k99, k99});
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
            o.dayRange = 1;
            o.limits = {QStringLiteral("5"), k99, k99, k99, QStringLiteral("1"), k99, k99, k99};
            o.classData = true;
            ATPL(o);
        }) << QStringLiteral("attendance_list_less.txt");
    }


    // Every school day counts in its own month's line, whatever month the year starts in and
    // whatever month has no school days.
    void monthLinesFollowTheCalendar_data() {
        QTest::addColumn<SegmentList>("segments");
        QTest::addColumn<QList<int>>("absentDays");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("September to June, the last day in June")
            << SegmentList{{1, 9}, {20, 10}, {40, 11}, {60, 12}, {75, 1}, {95, 2}, {112, 3}, {134, 4}, {150, 5}, {170, 6}}
            << QList<int>{1, 184, 185}
            << QStringList{QStringLiteral("Sep 1"), QStringLiteral("Oct 0"), QStringLiteral("Nov 0"), QStringLiteral("Dec 0"),
                           QStringLiteral("Jan 0"), QStringLiteral("Feb 0"), QStringLiteral("Mar 0"), QStringLiteral("Apr 0"),
                           QStringLiteral("May 0"), QStringLiteral("Jun 2")};
        QTest::newRow("a year that starts in August prints its August days")
            << SegmentList{{1, 8}, {6, 9}, {30, 10}} << QList<int>{2, 7, 30}
            << QStringList{QStringLiteral("Aug 1"), QStringLiteral("Sep 1"), QStringLiteral("Oct 1")};
        QTest::newRow("June, then August: July is empty and shifts nothing")
            << SegmentList{{1, 9}, {50, 6}, {120, 8}} << QList<int>{49, 50, 119, 120, 121}
            << QStringList{QStringLiteral("Sep 1"), QStringLiteral("Oct 0"), QStringLiteral("Nov 0"), QStringLiteral("Dec 0"),
                           QStringLiteral("Jan 0"), QStringLiteral("Feb 0"), QStringLiteral("Mar 0"), QStringLiteral("Apr 0"),
                           QStringLiteral("May 0"), QStringLiteral("Jun 2"), QStringLiteral("Jul 0"), QStringLiteral("Aug 2")};
    }
    void monthLinesFollowTheCalendar() {
        QFETCH(SegmentList, segments);
        QFETCH(QList<int>, absentDays);
        QFETCH(QStringList, expected);
        Sandbox sb;
        writeAttendanceFixture();
        writeSegmentCalendar(segments);
        for (int n : {2, 4, 5, 6, 8})
            writeStudentCodes(n, {});
        QMap<int, QChar> codes;
        for (int d : absentDays)
            codes[d] = u'A';
        writeStudentCodes(1, codes);
        const QByteArray got = printAttendance(sb, [] {
            auto o = monthsOptions();
            o.summaryOnly = true;
            ATPC(o);
        });
        QCOMPARE(monthLinesOf(got), expected);
    }

    // The attendance screen writes a day of up to 500 rows; the report lists every one.
    void aDayOf500Entries() {
        Sandbox sb;
        writeAttendanceFixture();
        {
            RecordFile sdf(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
            for (int n = 1; n <= 500; ++n) {
                StudentDataRecord r;
                r.setText(StudentDataRecord::StudentName, QStringLiteral("Pupil %1, Sam").arg(n, 3, 10, QLatin1Char('0')));
                sdf.write(n, r.raw());
            }
        }
        QStringList lines;
        for (int n = 1; n <= 500; ++n)
            lines << QString::number(1000 + n) + u'A';
        writeTextLines(attendanceFixtureFile(AttendanceDayFile::relativeName(kFixtureYear, 9)), lines);
        const QString got = QString::fromUtf8(printAttendance(sb, [] { ATPA(absenteeOptions(0, 9)); }));
        QCOMPARE(got.count(QStringLiteral(", Sam")), 500);
        QVERIFY(got.contains(QStringLiteral("Pupil 500, Sam")));
    }

    void cancelStopsBeforeTheMonthTable() {
        Sandbox sb;
        writeAttendanceFixture();
        QList<int> shown;
        const QByteArray got = printAttendance(sb, [&] {
            auto o = monthsOptions();
            o.showProgress = [&](int remaining) {
                shown << remaining;
                if (shown.size() == 2)
                    qep().PrintAborted = -1;
            };
            ATPC(o);
        });
        QCOMPARE(shown, (QList<int>{7, 6}));
        QVERIFY(!got.contains("Month"));
    }

    // What each report asks or says when it cannot go on as usual, and what it prints then.
    void questionsAndStops_data() {
        QTest::addColumn<AttendanceQuestionCase>("c");
        const auto none = [] {};
        QTest::newRow("AT-6N date typed with a slash") << AttendanceQuestionCase{
            none, [] {
                auto o = at6nOptions({QStringLiteral("09/08"), QStringLiteral("10-30")});
                ATPC(o);
            },
            QStringLiteral("NO MATCH 09/08 (First Day of School for Grades K-6) is not listed.\r\nRun ED or reenter the date correctly."),
            QString(), QStringLiteral("│"), false};
        QTest::newRow("AT-6N with the dates left empty") << AttendanceQuestionCase{
            none, [] {
                auto o = at6nOptions({QString(), QString()});
                ATPC(o);
            },
            QStringLiteral("The First Day of School for Grades K-6 is empty.\r\nEnter it as MM/DD."), QString(), QStringLiteral("│"), false};
        QTest::newRow("AT-6N with a student coded while not enrolled") << AttendanceQuestionCase{
            [] { writeStudentCodes(1, {{1, u'B'}, {10, u'O'}, {12, u'T'}}); },
            [] {
                auto o = at6nOptions({QStringLiteral("09-08"), QStringLiteral("10-30")});
                ATPC(o);
            },
            QStringLiteral("Please correct the errors that were found.  (use ES)"),
            QStringLiteral("Correct student 1--shows attendance when not enrolled--Day  12"), QStringLiteral("│")};
        QTest::newRow("AT-6N, new student whose first move is an entry: no days before it") << AttendanceQuestionCase{
            [] { writeStudentCodes(1, {{3, u'A'}, {20, u'B'}}); },
            [] {
                auto o = at6nOptions({QStringLiteral("09-08"), QStringLiteral("10-30")});
                ATPC(o);
            },
            QStringLiteral("Please correct the errors that were found.  (use ES)"),
            QStringLiteral("Correct student 1--shows attendance when not enrolled--Day  3"), QString()};
        QTest::newRow("calendar notes asked for, none written") << AttendanceQuestionCase{
            [] { QFile::remove(fixtureFile(QStringLiteral("AttNotes.L"))); },
            [] {
                CalendarPrintoutOptions o;
                o.includeNotes = true;
                ATPD(o);
            },
            QStringLiteral("There are no Calendar notes, use EN to create them."), QStringLiteral("as of "), QString()};
        QTest::newRow("calendar notes that cannot be read: reported, never called printed") << AttendanceQuestionCase{
            [] {
                QFile::remove(fixtureFile(QStringLiteral("AttNotes.L")));
                QDir().mkpath(fixtureFile(QStringLiteral("AttNotes.L")));
            },
            [] {
                CalendarPrintoutOptions o;
                o.includeNotes = true;
                ATPD(o);
            },
            QStringLiteral("An error has occurred"), QString(), QStringLiteral("as of "), false};
        QTest::newRow("after-school hours with item 59 empty") << AttendanceQuestionCase{
            [] { qep().setItem(59, QString()); },
            [] {
                auto o = absenteeOptions(1, 2);
                o.afterSchool = true;
                ATPA(o);
            },
            QStringLiteral("The periods per hour (ID item 59) are empty or zero"), QString(), QStringLiteral("Report"), false};
        for (const auto& range : {QPair<QString, QString>{QStringLiteral("0"), QStringLiteral("5")},
                                  QPair<QString, QString>{QStringLiteral("10"), QStringLiteral("5")},
                                  QPair<QString, QString>{QStringLiteral("5"), QStringLiteral("186")},
                                  QPair<QString, QString>{QString(), QString()}}) {
            QTest::addRow("custom day range %s to %s", qPrintable(range.first), qPrintable(range.second)) << AttendanceQuestionCase{
                none,
                [range] {
                    auto o = lettersOptions({});
                    o.letters = false;
                    o.dayRange = 0;
                    o.firstDay = range.first;
                    o.lastDay = range.second;
                    ATPL(o);
                },
                QStringLiteral("Please enter a Starting Day and an Ending Day from 1 to 185"), QString(), QStringLiteral("Ab="), false};
        }
        QTest::newRow("course file cut inside a course line") << AttendanceQuestionCase{
            [] {
                writeTextLines(fixtureFile(QStringLiteral("COURSE.L")),
                               {QStringLiteral("Homeroom,Mrs. Quillfeather,0,Room 101,"), QStringLiteral("English 9,Mr. Halloran"),
                                QStringLiteral("Algebra I,Ms. Okonkwo,1,Per 2,")});
            },
            [] { ATPACL(absenteeOptions(3, 7, 0)); },
            QStringLiteral("The course file COURSE.L26 ends inside a course line"), QStringLiteral("(  3)             - (  4) Castillo"),
            QString()};
        QTest::newRow("class absence file that cannot be read") << AttendanceQuestionCase{
            [] {
                const QString path = resolveFileName(attendanceFixtureFile(ClassAbsenceFile::relativeName(kFixtureYear, 7)));
                QFile::remove(path);
                QDir().mkpath(path);
            },
            [] { ATPACL(absenteeOptions(3, 7, 0)); },
            QStringLiteral("ClassAbs.7"), QString(), QStringLiteral("Castillo"), false, true};
    }
    void questionsAndStops() {
        QFETCH(AttendanceQuestionCase, c);
        Sandbox sb;
        writeAttendanceFixture();
        c.setUp();
        bool abandoned = false;
        const QByteArray got = printAttendance(sb, c.run, &abandoned);
        const QString all = sb.prompts.texts().join(u'\n');
        QVERIFY2(all.contains(c.asked), qPrintable(all));
        QCOMPARE(abandoned, c.errorScreen);
        QCOMPARE(std::any_of(sb.prompts.log.begin(), sb.prompts.log.end(), [](const auto& a) { return a.kind == u"error"; }),
                 c.errorScreen);
        if (!c.printed.isEmpty())
            QVERIFY2(got.contains(c.printed.toUtf8()), got.constData());
        if (!c.notPrinted.isEmpty())
            QVERIFY2(!got.contains(c.notPrinted.toUtf8()), got.constData());
        QCOMPARE(printedToFileCount(sb.prompts.texts()) > 0, c.closedAsPrinted);
    }

    // The menu's Year buttons choose the report-card year; these reports keep to the current
    // year's files, the calendar notes excepted.
    void secondYearReadsTheSameFiles() {
        const QList<AttendanceRun> runs{
            [] { auto o = monthsOptions(); ATPC(o); },
            [] { auto o = at6nOptions({QStringLiteral("09-08"), QStringLiteral("10-30")}); ATPC(o); },
            [] { CalendarPrintoutOptions o; o.today = QDate(2026, 11, 2); ATPD(o); },
            [] { ATPA(absenteeOptions(2, 2)); },
            [] { ATPACL(absenteeOptions(4, 2, 1, true)); },
            [] { auto o = lettersOptions({}); o.classData = true; ATPL(o); },
        };
        for (const AttendanceRun& run : runs) {
            QByteArray first, second;
            {
                Sandbox sb;
                writeAttendanceFixture();
                first = printAttendance(sb, run);
            }
            {
                Sandbox sb;
                writeAttendanceFixture();
                ProgramState& s = qep();
                s.ReportCardYearCode = s.BooksYearCode = s.SchedulingYearCode = s.DocumentsYearCode = QStringLiteral("27");
                second = printAttendance(sb, run);
            }
            QVERIFY(!first.isEmpty());
            QCOMPARE(second, first);
        }
        Sandbox sb;
        writeAttendanceFixture();
        qep().ReportCardYearCode = QStringLiteral("27");
        printAttendance(sb, [] {
            CalendarPrintoutOptions o;
            o.includeNotes = true;
            ATPD(o);
        });
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("There are no Calendar notes, use EN to create them.")));
        QCOMPARE(qep().CurrentFileName, QStringLiteral("AttNotes.L27"));
    }

    // On paper the box table and the calendar's bars are drawn line under line; with
    // QM_ATTENDANCE_PDF set to a folder, the PDF files are kept there to be looked at.
    void paperPrintouts() {
        Sandbox sb;
        writeAttendanceFixture();
        const QString keep = qEnvironmentVariable("QM_ATTENDANCE_PDF");
        const QList<QPair<QString, AttendanceRun>> runs{
            {QStringLiteral("at6n.pdf"), [] { auto o = at6nOptions({QStringLiteral("09-08"), QStringLiteral("10-30"), QStringLiteral("2")}); ATPC(o); }},
            {QStringLiteral("calendar.pdf"), [] { CalendarPrintoutOptions o; o.includeNotes = true; ATPD(o); }},
        };
        for (const auto& [name, run] : runs) {
            const QString pdf = keep.isEmpty() ? sb.path(name) : keep + u'/' + name;
            outputPrinter().setOutputFormat(QPrinter::PdfFormat);
            outputPrinter().setOutputFileName(pdf);
            qep().PrintAborted = 0;
            OpenOutput(QString(), DevicePaper, 8.5, 11);
            SetOutputFontName(QStringLiteral("MS LineDraw"));
            SetOutputFontSize(12);
            run();
            CloseOutput();
            QVERIFY(QFileInfo(pdf).size() > 1000);
        }
    }

    // Each letter on a sheet of its own, its signatures under "Sincerely,", on Letter and A4
    // paper, the longest letters included.
    void lettersOnPaperOnePageEach_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("classData");
        QTest::addColumn<QStringList>("signatures");
        for (const auto paper : {QPageSize::Letter, QPageSize::A4}) {
            const char* name = paper == QPageSize::Letter ? "Letter" : "A4";
            QTest::addRow("%s, notice", name) << int(paper) << "ZW" << false << QStringList{"Rowena Pike", "Martin Oyelaran"};
            QTest::addRow("%s, notice with class data", name) << int(paper) << "ZW" << true << QStringList{"Rowena Pike", "Martin Oyelaran"};
            QTest::addRow("%s, warning letter with class data", name) << int(paper) << "YK" << true << QStringList{"Martin Oyelaran"};
        }
    }
    void lettersOnPaperOnePageEach() {
        QFETCH(int, paper);
        QFETCH(QString, scheme);
        QFETCH(bool, classData);
        QFETCH(QStringList, signatures);
        Sandbox sb;
        writeAttendanceFixture();
        qep().setItem(35, scheme);
        const QString pdf = sb.path(QStringLiteral("letters.pdf"));
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
        outputPrinter().setOutputFileName(pdf);
        outputPrinter().setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        qep().PrintAborted = 0;
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        auto o = lettersOptions({QStringLiteral("0"), k99, k99, k99, k99, k99, k99, k99});
        o.classData = classData;
        ATPL(o);
        CloseOutput();
        outputPrinter().setPageSize(QPageSize(QPageSize::Letter));

        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(120000));
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
        pages.removeIf([](const QString& p) { return p.trimmed().isEmpty(); });
        QVERIFY(pages.size() > 1); // the students absent in quarter 1, one page each
        for (const QString& page : pages) {
            QCOMPARE(page.count(QStringLiteral("Dear ")), 1);
            const qsizetype sincerely = page.indexOf(QStringLiteral("Sincerely,"));
            QVERIFY2(sincerely > 0, qPrintable(page));
            for (const QString& name : signatures)
                QVERIFY2(page.indexOf(name, sincerely) > sincerely, qPrintable(page));
        }
    }

    void golden() {
        QFETCH(AttendanceRun, run);
        QFETCH(QString, expected);
        Sandbox sb;
        writeAttendanceFixture();
        const QByteArray got = printAttendance(sb, run);
        QVERIFY(!got.isEmpty());
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("attendance/expected/") + expected));
            if (f.open(QIODevice::WriteOnly))
                f.write(got);
        }
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(attendanceExpected(expected)));
    }
};

QTEST_MAIN(TestAttendanceReports)
#include "tst_attendance_reports.moc"

/*
 * Prints a boxed course schedule for each student of a range, from the roster and the year's
 * course list. The course list is read once, before the loop, and the row of course 1 is blanked
 * in that local copy. forEachStudent then hands over each unpacked student for a heading and a
 * box. The layout decides the heading and whether a student ends with a new page or a line of
 * tildes.
 */
#include "reports/report_cards/student_schedules.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "reports/report_card_fields.h"
#include "reports/report_text.h"
#include "shell/globals.h"

namespace qm {
namespace {

// Needs run.tables to be set, since the grade name comes from there. A course number missing from
// the list still gets a row, with its number and empty texts.
void printScheduleBox(const ReportRun& run, const CourseTable& courses, const ReportCardFields& f) {
    PrintLineFixedPitch(u'┌' + repeated(u'─', 40) + QStringLiteral("┬───────────────┬") + repeated(u'─', 19) + u'┐');
    PrintLineFixedPitch(QStringLiteral("│ ") + leftIn(f[1], 30) + QStringLiteral("         │ HR ") + leftIn(f[2], 3)
                        + QStringLiteral("        │ ") + run.tables->gradeName(f[3]) + QStringLiteral("         │"));
    PrintLineFixedPitch(u'├' + repeated(u'─', 40) + QStringLiteral("┴───────────────┴") + repeated(u'─', 19) + u'┤');
    PrintLineFixedPitch(QStringLiteral("│  #    Course            Teacher            Time & Place                    │"));
    for (int s = 1; s <= 12; ++s) {
        const QString number = f[ReportCardFields::courseIndex(s)];
        const double value = numericValue(number);
        if (value == 0)
            continue;
        const int n = int(toInt16(value));
        PrintLineFixedPitch(QStringLiteral("├─────┼─────────────────┼──────────────────┼") + repeated(u'─', 33) + u'┤');
        // Three blanks go in front and the last three characters are kept, so "7" prints as "  7"
        // and the column stays right-aligned.
        PrintLineFixedPitch(QStringLiteral("│ ") + lastChars(QStringLiteral("   ") + number.trimmed(), 3) + QStringLiteral(" │ ")
                            + FormatTextField((courses.subject(n) + QString(12, u' ')).left(14), QString(14, u'@'))
                            + QStringLiteral("  │ ") + leftIn(courses.teacher(n), 15) + QStringLiteral("  │ ")
                            + leftIn(courses.schedule(n), 32) + u'│');
    }
    PrintLineFixedPitch(QStringLiteral("└─────┴─────────────────┴──────────────────┴") + repeated(u'─', 33) + u'┘');
}

// The two layouts take their years from different places: the quick view from ID items 3 and 4,
// the printed page from the year codes in the program state.
void printScheduleHeading(ScheduleLayout layout) {
    const ProgramState& g = qep();
    if (layout == ScheduleLayout::QuickView) {
        PrintLine(QString(30, u' ') + u'\'' + g.item(3) + QStringLiteral("/'") + g.item(4) + QStringLiteral(" Schedule"));
    } else {
        PrintLine(CenterIn80(g.item(1)));
        PrintLine(QString(30, u' ') + u'\'' + g.ReportCardYearCode.str() + QStringLiteral("/'") + g.NextYearCode.str()
                  + QStringLiteral(" Schedule"));
    }
    PrintLine(QString());
}

} // namespace

void PrintStudentSchedules(ReportRun& run, ScheduleLayout layout) {
    const ProgramState& g = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Schedules - ") + g.ReportCardYearCode.str());
    CourseTable courses;
    reportStep(1, [&] {
        qep().CurrentFileName = QStringLiteral("COURSE.L") + g.ReportCardYearCode.str();
        courses = readCourseTable(g.DataPath + qep().CurrentFileName);
    });
    // Course 1 is the homeroom: its row shows the subject alone.
    if (courses.has(1)) {
        // has(1) must hold before these writes, because an empty course list has no element 1.
        courses.teachers[1] = QString(14, u' ');
        courses.schedules[1] = QString(25, u' ');
    }
    forEachStudent(run, [&](int, ReportCardFields& f) {
        printScheduleHeading(layout);
        printScheduleBox(run, courses, f);
        if (layout == ScheduleLayout::QuickView)
            printClosingTildes();
        else
            NewOutputPage();
    });
}

} // namespace qm

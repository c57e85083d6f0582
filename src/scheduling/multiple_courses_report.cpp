/*
 * Prints the students of a number range who requested all of the chosen courses. The typed boxes
 * become course numbers, which are first listed with their codes from the course file; then the
 * schedule records in the range are read and their requests compared with those numbers. Output
 * goes line by line through PrintLine, and the run can stop between two students.
 */
#include "scheduling/multiple_courses_report.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/schedule_tool_run.h"
#include <cmath>

namespace qm {

QString courseCodeLookup(const RecordFile* courses, double value) {
    if (!courses || !courses->isOpen() || !std::isfinite(value))
        return {};
    // Halves go to the even neighbour, so 2.5 looks up course 2 and 3.5 course 4. The range is
    // tested after rounding: 0.5 becomes 0 and gives an empty code.
    const double rounded = roundHalfEven(value);
    if (rounded < 1 || rounded > courses->count())
        return {};
    return CourseRecord(courses->read(int(rounded))).code();
}

void MultipleCoursesReport(const ScheduleToolRun& run, const QStringList& courseBoxes, const QString& startText,
                           const QString& endText) {
    const int first = toInt16(numericValue(startText));
    int last = toInt16(numericValue(endText));
    if (last == 0)
        last = 1;
    QList<double> chosen;
    QStringList listed;
    for (const QString& box : courseBoxes) {
        const double v = numericValue(box);
        // Boxes without a positive number are dropped. If none is left, the test below cannot fail
        // and every student reached is listed.
        if (v > 0) {
            chosen << v;
            listed << plainNumberText(v);
        }
    }
    RecordFile courses;
    openToolFile(courses, run, QStringLiteral("QEPCL.L"), CourseRecord::kLength);
    PrintLine(QStringLiteral("The following students want these courses:\r\n"));
    for (int i = 0; i < chosen.size(); ++i)
        PrintLine(listed[i] + QStringLiteral(" - ") + courseCodeLookup(&courses, chosen[i]).leftJustified(4, u' ')
                  + QStringLiteral("   "));
    courses.close();
    PrintLine(QStringLiteral("\r\n\r\n"));

    RecordFile schedules;
    openToolFile(schedules, run, QStringLiteral("SCHEDULE.L"), StudentSchedule::kLength);
    const QString label = QStringLiteral("SCHEDULE.L") + run.yearCode;
    for (int n = first; n <= last; ++n) {
        if (!run.startPass(n))
            return;
        // Counts the current student as done: in a range of 11 to 20, student 15 shows 50.
        run.showGauge(100.0 * (n - first + 1) / (last - first + 1));
        if (!toolStudentInFile(schedules, n, label))
            continue;
        const StudentSchedule s(schedules.read(n));
        QList<double> requests;
        for (int k = 1; k <= StudentSchedule::kRequests; ++k)
            requests << numericValue(s.request(k));
        bool wantsAll = true;
        for (const double c : chosen) {
            if (!requests.contains(c)) {
                wantsAll = false;
                break;
            }
        }
        if (wantsAll)
            PrintLine(numberText(n).rightJustified(3, u' ') + QStringLiteral(") ") + s.name() + QStringLiteral("\r\n"));
    }
    PrintLine(QStringLiteral("\r\n"));
}

} // namespace qm

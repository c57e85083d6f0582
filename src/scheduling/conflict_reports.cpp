/*
 * Lists course pairs from the conflict matrix in two reports that share openMatrixInputs.
 * ConflictListReport needs only the matrix and the course codes; ThreeWayConflictsReport first
 * turns the student schedules into two lookup lists, the courses of each student and the students
 * of each course, and uses them to find third courses. Lines are built from pieces ending in "+",
 * with explicit "\r\n" pieces where a new line starts.
 */
#include "scheduling/conflict_reports.h"
#include "base/field_format.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "reports/data/conflict_matrix.h"
#include "scheduling/data/student_schedule.h"
#include "scheduling/schedule_tool_run.h"
#include <algorithm>

namespace qm {

namespace {
const QString kConflictListWrap = QStringLiteral("\r\n") + QString(10, u' ') + u'+';
const QString kThreeWayWrap = QStringLiteral("\r\n") + QString(15, u' ') + u'+';

struct MatrixInputs {
    RecordFile matrix;
    QVector<QString> codes;
    int courses = 0;
    int rows = 0;
};

void openMatrixInputs(const ScheduleToolRun& run, MatrixInputs& in) {
    openRequiredToolFile(in.matrix, run, QStringLiteral("MATRIX.L"), ConflictRow::kLength);
    in.codes = readToolCourseCodes(run);
    // Element 0 is not a course: 41 entries mean courses 1 to 40.
    in.courses = int(in.codes.size()) - 1;
    in.rows = in.matrix.count();
}
} // namespace

void ConflictListReport(const ScheduleToolRun& run) {
    MatrixInputs in;
    openMatrixInputs(run, in);
    for (int i = 2; i <= in.rows; ++i) {
        if (!run.startPass(i))
            return;
        run.showGauge(100.0 * i / in.rows);
        const ConflictRow row(in.matrix.read(i));
        // Rows may outnumber the course codes, so i is not used as a direct index here; j below is
        // held to in.courses.
        PrintLine(toolCourseCode(in.codes, i) + QStringLiteral(" >>> +"));
        int count = 0;
        // Starting at i + 1 lists a pair once: courses 3 and 7 appear under 3 only.
        for (int j = i + 1; j <= in.courses; ++j) {
            if (!row.conflictsWith(j))
                continue;
            PrintLine(in.codes[j] + QStringLiteral("-+"));
            if (++count % 14 == 0)
                PrintLine(kConflictListWrap);
        }
        PrintLine(QStringLiteral("\r\n"));
    }
}

void ThreeWayConflictsReport(const ScheduleToolRun& run) {
    MatrixInputs in;
    openMatrixInputs(run, in);
    // Each student's requested courses, ascending and once each, and for each course the
    // students requesting it, in number order: the schedules are read once, not once per pair.
    RecordFile file;
    openToolFile(file, run, QStringLiteral("SCHEDULE.L"), StudentSchedule::kLength);
    // Without an open schedule file the pairs are still printed, with no students under them.
    const int students = file.isOpen() ? file.count() : 0;
    QVector<QVector<int>> requested(students + 1);
    QVector<QVector<int>> byCourse(in.courses + 1);
    for (int s = 1; s <= students; ++s) {
        const StudentSchedule rec(file.read(s));
        QVector<int>& mine = requested[s];
        for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
            const int c = rec.requestedCourse(k);
            if (c >= 1 && c <= in.courses)
                mine << c;
        }
        // Sorting brings repeated requests together for unique, and upper_bound below needs the
        // ascending order.
        std::sort(mine.begin(), mine.end());
        mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
        // Students are taken in rising order, so each byCourse list is sorted as set_intersection
        // requires.
        for (const int c : mine)
            byCourse[c] << s;
    }
    file.close();

    QVector<int> both;
    for (int i = 2; i <= in.rows; ++i) {
        if (!run.startPass(i))
            return;
        run.showGauge(100.0 * i / in.rows);
        const ConflictRow row(in.matrix.read(i));
        int entries = 0;
        for (int j = i + 1; j <= in.courses; ++j) {
            if (!row.conflictsWith(j))
                continue;
            PrintLine(QStringLiteral("\r\n") + in.codes[i] + u'/' + in.codes[j] + QStringLiteral("  >>> +"));
            both.clear();
            std::set_intersection(byCourse[i].begin(), byCourse[i].end(), byCourse[j].begin(), byCourse[j].end(),
                                  std::back_inserter(both));
            for (const int s : both) {
                const QVector<int>& mine = requested[s];
                // Only courses above j count, so a set of three appears once: a student with 3, 5
                // and 9 is shown at 3/5 with 9, not again at 3/9.
                for (auto m = std::upper_bound(mine.begin(), mine.end(), j); m != mine.end(); ++m) {
                    if (!row.conflictsWith(*m))
                        continue;
                    PrintLine(FormatIntegerRight(s, QStringLiteral("###")) + in.codes[*m] + QStringLiteral(" - +"));
                    // A new line starts after every sixth entry of course i.
                    if (++entries > 5) {
                        PrintLine(kThreeWayWrap);
                        entries = 0;
                    }
                }
            }
        }
    }
}

} // namespace qm

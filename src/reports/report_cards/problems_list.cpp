// The list of schedules that need attention: students with a request not placed yet, and in
// the Problems mode those placed in a doubtful section or with a doubtful mark, each with every
// request that made the student a problem.
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "reports/report_cards/book_printouts.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"

namespace qm {

namespace {
// Opens a file of the scheduling year for reading; a missing one stays closed (reads as empty).
void openProblemsFile(RecordFile& f, const QString& base, int length) {
    ProgramState& g = qep();
    g.CurrentFileName = base + g.SchedulingYearCode.str();
    const QString stored = g.DataPath + g.CurrentFileName;
    if (fileExists(stored))
        f.open(resolveFileName(stored), length, RecordFile::Mode::ReadOnly);
}

// Section n, or a blank section for a number the file does not hold.
SectionRecord problemSection(const RecordFile& sections, int n) {
    if (!sections.isOpen() || n < 1 || n > sections.count())
        return SectionRecord(QByteArray(SectionRecord::kLength, ' '));
    return SectionRecord(sections.read(n));
}

bool doubtfulPlacement(const SectionRecord& section, QChar mark) {
    return QStringLiteral("_orn").contains(section.flag()) || QStringLiteral(" nc").contains(mark);
}
} // namespace

void ListIncompletesAndProblems(const ProblemsListRun& run) {
    ProgramState& g = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Incompletes and Problems - ") + g.SchedulingYearCode.str());
    RecordFile schedules, sections;
    openProblemsFile(schedules, QStringLiteral("SCHEDULE.L"), StudentSchedule::kLength);
    openProblemsFile(sections, QStringLiteral("MASTERC.L"), SectionRecord::kLength);
    const int students = schedules.isOpen() ? schedules.count() : 0;
    for (int s = 1; s <= students; ++s) {
        if (g.PrintAborted == -1)
            break;
        const StudentSchedule rec(schedules.read(s));
        bool listed = false;
        for (int i = 1; i <= StudentSchedule::kRequests && !listed; ++i) {
            if (rec.requestedCourse(i) == 0)
                continue;
            if (rec.assignedSection(i) == 0)
                listed = true;
            else if (run.problems)
                listed = doubtfulPlacement(problemSection(sections, rec.assignedSection(i)), rec.placementMark(i));
        }
        if (!listed)
            continue;
        PrintLine(FormatIntegerRight(s, QStringLiteral("###")) + u' ' + FormatTextField(rec.name(), QStringLiteral("!") + QString(30, u'@'))
                  + QStringLiteral(" >> +"));
        for (int i = 1; i <= StudentSchedule::kRequests; ++i) {
            const int course = rec.requestedCourse(i);
            if (course == 0)
                continue;
            SectionRecord section;
            if (rec.assignedSection(i) == 0) {
                // Not placed: the course's first section, blank for a course without one.
                const int first = course >= 1 && course < run.firstSections.size() ? run.firstSections[course] : 0;
                section = problemSection(sections, first);
            } else if (!run.problems) {
                continue;
            } else {
                section = problemSection(sections, rec.assignedSection(i));
                if (!doubtfulPlacement(section, rec.placementMark(i)))
                    continue;
            }
            PrintLine(QString(40, u' ') + rec.request(i) + u' ' + section.courseCode() + u' ' + section.flag() + QStringLiteral(" ID")
                      + rec.assignment(i) + QStringLiteral(" |+"));
        }
        PrintLine(QString());
        PrintLine(QString());
    }
    PrintLine(QStringLiteral("No more target schedules found"));
}

} // namespace qm

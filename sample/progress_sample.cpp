// The progress file of the current year: one record per roster student, as the by-class entry
// screen keeps it, with the entries several courses of each teacher handed in for the first two
// quarters, and every record dated and given the year's totals as Record Attendance leaves it.
#include "sample/sample.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "records/data/progress_report_record.h"
#include "students/data/class_lists.h"
#include "students/data/grade_save.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <QFile>

namespace qm::sample {

namespace {
// Courses a teacher has handed progress reports in for.
constexpr int kProgressCoursesPerTeacher = 3;

int progressCommentCount(const QString& file) {
    try {
        return int(readTextLines(file).size());
    } catch (const QepError&) {
        return 0;
    }
}

ProgressEntry progressSampleEntry(QRandomGenerator& rng, int comments) {
    const int mood = int(rng.bounded(10));
    ProgressEntry e;
    e.Status = mood < 6 ? QStringLiteral("P") : mood < 9 ? QStringLiteral("D") : QStringLiteral("F");
    const int base = mood < 6 ? 1 : mood < 9 ? 2 : 3;
    auto rating = [&] { return QString::number(std::min(4, base + int(rng.bounded(2)))); };
    e.AttitudeAttention = rating();
    e.ClassParticipation = rating();
    e.QuizzesTests = rating();
    e.Homework = rng.bounded(5) == 0 ? QStringLiteral(" ") : rating();
    if (comments > 0 && rng.bounded(3) != 0)
        e.CommentNo = QString::number(1 + int(rng.bounded(comments)));
    return e;
}
} // namespace

void writeProgressReports(const QString& dataFolder) {
    QRandomGenerator rng = seeded(20);
    const QDir dir(dataFolder);
    RecordFile roster(resolveFileName(dir.filePath(QStringLiteral("STUDENT.L") + kYear1)), ReportCardRecord::kLength);
    const QString progressName = dir.filePath(QStringLiteral("PRREPORT.L") + kYear1);
    QFile::remove(resolveFileName(progressName));
    RecordFile progress(resolveFileName(progressName), ProgressReportRecord::kLength);
    extendProgressFile(progress, roster);

    const int comments = progressCommentCount(dir.filePath(QStringLiteral("PROGCOMM.L") + kYear1));
    for (const QString& file : classListFiles(dir.path() + u'/', kYear1)) {
        const ClassListFileContents list = readClassListFile(dir.filePath(file));
        int handedIn = 0;
        for (const ClassListBlock& block : list.blocks) {
            if (block.course <= 1 || handedIn == kProgressCoursesPerTeacher)
                continue;
            ++handedIn;
            for (int n : block.students) {
                const int slot = lastSlotOfCourse(ReportCardRecord(roster.read(n)), block.course);
                if (slot == 0)
                    continue;
                ProgressReportRecord p(progress.read(n));
                for (int q = 1; q <= 2; ++q)
                    p.setEntry(slot, q, progressSampleEntry(rng, comments));
                progress.write(n, p.raw());
            }
        }
    }
    for (int n = 1; n <= progress.count(); ++n) {
        ProgressReportRecord p(progress.read(n));
        p.stampAttendance(QStringLiteral("11-06-2026"), ReportCardRecord(roster.read(n)));
        progress.write(n, p.raw());
    }
}

} // namespace qm::sample

/*
 * Gives the scheduling tools' reports their file access and their link back to the screen. A
 * report asks for leave at each outer pass, reports its progress, and opens year-specific files by
 * base name. Both callbacks are optional, so a report can also run without a screen.
 */
#include "scheduling/schedule_tool_run.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"

namespace qm {

bool ScheduleToolRun::startPass(int n) const {
    if (beginPass)
        return beginPass(n);
    return qep().PrintAborted != -1;
}

void ScheduleToolRun::showGauge(double percent) const {
    if (gauge)
        gauge(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

QString ScheduleToolRun::filePath(const QString& base) const {
    // Set before anything is opened or even looked for, so the global name already points at this
    // file if the next step fails.
    qep().CurrentFileName = base + yearCode;
    return dataPath + base + yearCode;
}

bool openToolFile(RecordFile& file, const ScheduleToolRun& run, const QString& base, int recordLength) {
    // Closing first means a false result never leaves the previous file open in the same object.
    file.close();
    const QString stored = run.filePath(base);
    if (!fileExists(stored))
        return false;
    file.open(resolveFileName(stored), recordLength, RecordFile::Mode::ReadOnly);
    return true;
}

void openRequiredToolFile(RecordFile& file, const ScheduleToolRun& run, const QString& base, int recordLength) {
    if (!openToolFile(file, run, base, recordLength))
        throw QepError(err::FileNotFound, base + run.yearCode);
}

QVector<QString> readToolCourseCodes(const ScheduleToolRun& run) {
    // The blank first element makes the index equal the course number: three records give a size
    // of 4, with the last code at index 3.
    QVector<QString> codes(1);
    RecordFile courses;
    if (!openToolFile(courses, run, QStringLiteral("QEPCL.L"), CourseRecord::kLength))
        return codes;
    const int n = courses.count();
    if (n > CourseRecord::kMaxCourses)
        throw QepError(9, QStringLiteral("QEPCL.L") + run.yearCode,
                       QStringLiteral("More than %1 courses").arg(CourseRecord::kMaxCourses));
    for (int c = 1; c <= n; ++c)
        codes << CourseRecord(courses.read(c)).code();
    return codes;
}

QString toolCourseCode(const QVector<QString>& codes, int course) {
    return course >= 1 && course < codes.size() ? codes[course] : QString(4, u' ');
}

bool toolStudentInFile(const RecordFile& file, int n, const QString& fileLabel) {
    // Checked before the file's state, so a bad number is an error even when the file is missing.
    if (n <= 0)
        throw QepError(63, fileLabel, QStringLiteral("Bad record number %1").arg(n));
    return file.isOpen() && n <= file.count();
}

QVector<int> toolRange(int first, int last) {
    QVector<int> out;
    const int step = last < first ? -1 : 1;
    for (int n = first;; n += step) {
        out << n;
        // Tested after the append and before the step, so both ends are included: 5 to 3 gives 5,
        // 4, 3, and 4 to 4 gives just 4.
        if (n == last)
            break;
    }
    return out;
}

} // namespace qm

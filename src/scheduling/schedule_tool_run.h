#pragma once
// What a scheduling tool's report is handed, and the file reading the five tools share. The
// reports write through the output layer and know neither the screen nor the device.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm {

class RecordFile;

struct ScheduleToolRun {
    QString dataPath;          // DataPath
    QString yearCode;          // the year the screen opened on
    int days = 0;              // ScheduleDays
    int periods = 0;           // PeriodsPerDay
    // The top of each pass of the outer loop: false when Cancel Printing stopped the run.
    std::function<bool(int)> beginPass;
    // The share done, in percent.
    std::function<void(double)> gauge;

    bool startPass(int n) const;
    void showGauge(double percent) const;
    // DataPath, the base name and the year code; CurrentFileName names it.
    QString filePath(const QString& base) const;
};

// Opens a scheduler file for reading. A missing file is not created: false, the file closed.
bool openToolFile(RecordFile& file, const ScheduleToolRun& run, const QString& base, int recordLength);
// The same, but a missing file is the run's error (53, naming the file).
void openRequiredToolFile(RecordFile& file, const ScheduleToolRun& run, const QString& base, int recordLength);

// The course codes of QEPCL.L, index = course number (element 0 unused), at most 200; a longer
// list is refused with an error naming the file. A missing list holds no course.
QVector<QString> readToolCourseCodes(const ScheduleToolRun& run);
// Four blanks for a course the list does not hold.
QString toolCourseCode(const QVector<QString>& codes, int course);

// A student number of the range read from a file: 0 or below is an error naming the file
// (the record number is bad); above the file's records it is left out (false).
bool toolStudentInFile(const RecordFile& file, int n, const QString& fileLabel);

// A range of numbers from the first to the last, downwards when the last is below the first.
QVector<int> toolRange(int first, int last);

} // namespace qm

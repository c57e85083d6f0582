#pragma once
// The by-class progress entry's work apart from its widgets: the rows of one course of a
// teacher's class list (a course slot's four progress entries, or the homeroom's quarter
// counts), the Enter steps of the open quarters, the saves, the as-of date answer, and
// Record Attendance, which counts a quarter into the roster and stamps every progress record.
#include "base/qep_error.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>

class QDate;

namespace qm {

class RecordFile;
class ReportCardRecord;
class ProgressReportRecord;

constexpr int kProgressGridColumns = 24;   // four quarters of status, four ratings, comment
constexpr int kAttendanceGridColumns = 8;  // absences and tardies of four quarters

// The characters a grid cell takes: 1, 2 in the comment-number columns; 2 in the attendance grid.
int classCellWidth(int column, bool homeroom);
// A text left-aligned, cut or blank-padded to a width.
QString fitClassCell(const QString& text, int width);

struct ProgressClassRow {
    int16_t StudentNo = 0;
    int16_t CourseSlot = 0;  // the roster slot holding the course (the later one wins); 0 none
    QString Name;            // the roster's name, 30 characters
    QStringList Cells;       // 24 entry fields or 8 counts, each at its width
    QStringList Loaded;      // the same as read, to tell what was changed here
    bool Editable = false;   // a roster student that takes the course (any roster student for the homeroom)
};

ProgressClassRow blankClassRow(bool homeroom);
ProgressClassRow classRowFrom(const ReportCardRecord& roster, const ProgressReportRecord& progress, int studentNo,
                              int course, bool onRoster);
// Reads the rows of a course's students (course 1: the homeroom counts). Raises QepError.
QVector<ProgressClassRow> loadClassRows(const RecordFile& roster, const RecordFile& progress, const QVector<int>& students,
                                        int course);
// True when a cell differs from what was read, blanks at the ends aside.
bool classCellChanged(const ProgressClassRow& row, int column);

// Enter steps of the open quarters (locked quarters keep theirs): one cell inside a quarter,
// and from its last cell to the first cell of the next open quarter in reading order, counted
// round onto the next row. Returns the lowest open quarter (0..3), -1 when all are locked.
int fillEnterSteps(std::array<int, kProgressGridColumns>& steps, const std::array<bool, 4>& locked, bool homeroom);

struct ProgressSaveHooks {
    // After a failed lock, read or write: true tries that student again, false stops.
    std::function<bool(const QepError&)> retry;
};

struct ProgressSaveResult {
    int written = 0;        // progress or roster records written
    int unchanged = 0;      // nothing typed for the student
    QVector<int> noSlot;    // positions (from 1) whose roster record no longer holds the course
    bool stopped = false;
};

// Saves a course's typed entries: for each student, under the progress record's lock and after
// reading it again, only the changed cells go into the slot that holds the course now. Rows
// written take their cells as read, so a save after a stop writes only what is pending.
ProgressSaveResult saveCourseEntries(RecordFile& roster, RecordFile& progress, int course, QVector<ProgressClassRow>& rows,
                                     const ProgressSaveHooks& hooks = {});
// Saves the homeroom's counts: only the changed count fields of each roster record, under its
// lock after reading it again; then the student's progress record gets the as-of date and the
// year's totals, under its own lock.
ProgressSaveResult saveHomeroomCounts(RecordFile& roster, RecordFile& progress, QVector<ProgressClassRow>& rows,
                                      const QString& asOfDate, const ProgressSaveHooks& hooks = {});

// "MM-DD-YYYY".
QString progressDateText(const QDate& d);
// The as-of question's answer: an empty answer, Cancel or a blank give today's date; more than
// 10 characters is refused (tooLong set, empty result); anything else is taken as typed,
// blank-padded to 10.
QString asOfDateFromAnswer(const QString& answer, const QDate& today, bool* tooLong);

struct ProgressAttendanceHooks {
    // Before step done of total (the roster pass, then the progress pass); false stops.
    std::function<bool(int done, int total)> progress;
    std::function<bool(const QepError&)> retry;
};

struct ProgressAttendanceResult {
    int counted = 0;  // roster records given the quarter's counts
    int stamped = 0;  // progress records given the date and totals
    bool stopped = false;
};

// Record Attendance: the quarter's absences and tardies of every roster record ("G" is no
// tardy here), each under its lock, then each counted student's progress record stamped with
// the date and the year's totals. A missing calendar is the caller's to report before.
ProgressAttendanceResult recordProgressAttendance(RecordFile& roster, RecordFile& progress, const QString& sdfPath,
                                                  const QVector<int>& quarterEnds, int quarter, const QString& asOfDate,
                                                  const ProgressAttendanceHooks& hooks = {});

} // namespace qm

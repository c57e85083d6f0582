#pragma once
// The rows of one open course in grade entry, read from the roster, and their save: each
// changed row is written under a lock on its record, replacing only that course's marks (or,
// for the homeroom course, the quarter absences and tardies).
#include "base/qep_error.h"
#include "students/data/averages.h"
#include <QVector>
#include <cstdint>
#include <functional>

namespace qm {

class RecordFile;
class ReportCardRecord;

struct ClassRow {
    int16_t studentNo = 0;
    int16_t slotNo = 0; // the course slot the marks belong to; 0 for the homeroom or none
    QString name;       // 30 characters as stored
    MarkCells marks;    // the cells as edited here
    MarkCells loaded;   // the cells as the record held them when read here
};

// The last slot whose course number reads as the course (a later slot wins), 0 when none.
int lastSlotOfCourse(const ReportCardRecord& rec, int course);
// The cells the record holds for the course: the marks of the slot, the attendance counts for
// the homeroom course (1), or the not-taken marker when slot is 0.
MarkCells courseCells(const ReportCardRecord& rec, int course, int slot);
ClassRow classRowFromRecord(const ReportCardRecord& rec, int studentNo, int course);
// Reads the rows of a course's students (unlocked reads). Raises QepError.
QVector<ClassRow> loadCourseRows(const RecordFile& roster, const QVector<int>& students, int course);

// True when the row's cells differ from what was read, blanks at the ends aside.
bool rowChanged(const ClassRow& row, int course);

struct GradeSaveHooks {
    // After a failed lock, read or write: true tries that student again, false stops the save.
    std::function<bool(const QepError&)> retry;
    // Rows that another machine saved since they were read here (positions from 1): true
    // writes the cells changed here over them, cell by cell; false leaves them as saved there
    // and shows them so, with the cells changed here kept for the next save.
    std::function<bool(const QVector<int>&)> overwriteConflicts;
};

struct GradeSaveResult {
    int written = 0;
    int unchanged = 0;
    int notTaken = 0;
    QVector<int> conflicts; // positions left as another machine saved them (answered No)
    QVector<int> noSlot;    // positions whose record no longer holds the course
    bool stopped = false;   // a failure stopped the save; later rows were not written
};

// Saves the changed rows, each replacing only the cells changed here. Rows written get their new
// contents as 'loaded'; rows left in conflict get what is on disk as 'loaded' and as their
// cells, the cells changed here aside. So a second save, after a stop or after "No", writes
// exactly what is still pending.
GradeSaveResult saveCourseRows(RecordFile& roster, int course, QVector<ClassRow>& rows, const GradeSaveHooks& hooks = {});

} // namespace qm

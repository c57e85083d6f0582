#include "students/data/grade_save.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/runtime_numbers.h"
#include "students/data/report_card_record.h"
#include <array>

namespace qm {

int lastSlotOfCourse(const ReportCardRecord& rec, int course) {
    int found = 0;
    for (int s = 1; s <= ReportCardRecord::kSlots; ++s)
        if (numericValue(rec.courseNo(s)) == course)
            found = s;
    return found;
}

MarkCells courseCells(const ReportCardRecord& rec, int course, int slot) {
    MarkCells c;
    if (course == 1) {
        for (int q = 1; q <= 4; ++q) {
            c[2 * (q - 1)] = marks::fixed(rec.absences(q), 2 * (q - 1));
            c[2 * (q - 1) + 1] = marks::fixed(rec.tardies(q), 2 * (q - 1) + 1);
        }
        for (int col = 8; col < 12; ++col)
            c[col] = marks::fixed(QString(), col);
    } else if (slot < 1) {
        for (int col = 0; col < 12; ++col)
            c[col] = marks::notTaken(col);
    } else {
        for (int col = 0; col < 12; ++col)
            c[col] = rec.mark(slot, ReportCardRecord::MarkField(col));
    }
    return c;
}

ClassRow classRowFromRecord(const ReportCardRecord& rec, int studentNo, int course) {
    ClassRow r;
    r.studentNo = int16_t(studentNo);
    r.name = rec.name();
    r.slotNo = course == 1 ? 0 : int16_t(lastSlotOfCourse(rec, course));
    r.marks = courseCells(rec, course, r.slotNo);
    r.loaded = r.marks;
    return r;
}

QVector<ClassRow> loadCourseRows(const RecordFile& roster, const QVector<int>& students, int course) {
    QVector<ClassRow> rows;
    rows.reserve(students.size());
    for (int n : students)
        rows << classRowFromRecord(ReportCardRecord(roster.read(n)), n, course);
    return rows;
}

namespace {

int cellCount(int course) { return course == 1 ? 8 : 12; }

bool sameCells(const MarkCells& a, const MarkCells& b, int course) {
    for (int c = 0; c < cellCount(course); ++c)
        if (a[c].trimmed() != b[c].trimmed())
            return false;
    return true;
}

void putCells(ReportCardRecord& rec, int course, int slot, const MarkCells& cells) {
    if (course == 1) {
        for (int q = 1; q <= 4; ++q) {
            rec.setAbsences(q, cells[2 * (q - 1)].left(2));
            rec.setTardies(q, cells[2 * (q - 1) + 1].left(2));
        }
    } else {
        for (int col = 0; col < 12; ++col)
            rec.setMark(slot, ReportCardRecord::MarkField(col), marks::fixed(cells[col], col));
    }
}

enum class RowOutcome { Written, Unchanged, Conflict, NoSlot };

// The cells this screen changed: those whose text differs from what was read here.
std::array<bool, 12> changedCells(const ClassRow& row, int course) {
    std::array<bool, 12> changed{};
    for (int c = 0; c < cellCount(course); ++c)
        changed[size_t(c)] = row.marks[c].trimmed() != row.loaded[c].trimmed();
    return changed;
}

// What is on disk, with the cells this screen changed laid over it.
MarkCells mergedCells(const MarkCells& onDisk, const ClassRow& row, const std::array<bool, 12>& changed) {
    MarkCells merged = onDisk;
    for (int c = 0; c < 12; ++c)
        if (changed[size_t(c)])
            merged[c] = row.marks[c];
    return merged;
}

// One student under the lock on the record: read it again and write the course's cells.
// Only the cells changed here go over what is on disk, so a cell another machine saved and
// this screen only showed is never put back to the value shown. When the record changed
// since it was read here, it is written only when told to overwrite; otherwise the row takes
// what is now on disk with this screen's changes kept (refresh), so the next save can write.
RowOutcome saveRow(RecordFile& roster, int course, ClassRow& row, bool overwrite, bool refresh) {
    const int n = row.studentNo;
    RecordLock lock(roster, n);
    // A roster rewritten whole meanwhile (a pack and sort renumbers it) left this screen holding
    // the old copy: writing there would be lost, and record n may be another student by now.
    refuseReplacedFile(roster);
    ReportCardRecord rec(roster.read(n));
    const int slot = course == 1 ? 0 : lastSlotOfCourse(rec, course);
    if (course != 1 && slot < 1)
        return RowOutcome::NoSlot;
    const MarkCells onDisk = courseCells(rec, course, slot);
    const std::array<bool, 12> changed = changedCells(row, course);
    const MarkCells merged = mergedCells(onDisk, row, changed);
    if (sameCells(onDisk, merged, course)) {
        row.slotNo = int16_t(slot);
        row.loaded = onDisk;
        row.marks = onDisk;
        return RowOutcome::Unchanged;
    }
    if (!overwrite && !sameCells(onDisk, row.loaded, course)) {
        if (refresh) {
            row.slotNo = int16_t(slot);
            row.loaded = onDisk;
            row.marks = merged;
        }
        return RowOutcome::Conflict;
    }
    putCells(rec, course, slot, merged);
    roster.write(n, rec.raw());
    row.slotNo = int16_t(slot);
    row.loaded = courseCells(rec, course, slot);
    row.marks = row.loaded;
    return RowOutcome::Written;
}

} // namespace

bool rowChanged(const ClassRow& row, int course) { return !sameCells(row.marks, row.loaded, course); }

GradeSaveResult saveCourseRows(RecordFile& roster, int course, QVector<ClassRow>& rows, const GradeSaveHooks& hooks) {
    GradeSaveResult result;
    auto attempt = [&](int index, bool overwrite, bool refresh) -> bool {
        for (;;) {
            try {
                switch (saveRow(roster, course, rows[index], overwrite, refresh)) {
                case RowOutcome::Written: ++result.written; break;
                case RowOutcome::Unchanged: ++result.unchanged; break;
                case RowOutcome::Conflict: result.conflicts << index + 1; break;
                case RowOutcome::NoSlot: result.noSlot << index + 1; break;
                }
                return true;
            } catch (const QepError& e) {
                if (hooks.retry && hooks.retry(e))
                    continue;
                result.stopped = true;
                return false;
            }
        }
    };

    for (int i = 0; i < rows.size(); ++i) {
        ClassRow& row = rows[i];
        if (course != 1 && (marks::isNotTaken(row.marks) || row.slotNo < 1)) {
            ++result.notTaken; // a student without the course
            continue;
        }
        if (row.studentNo < 1 || !rowChanged(row, course)) {
            ++result.unchanged;
            continue;
        }
        if (!attempt(i, false, false))
            return result;
    }
    if (result.conflicts.isEmpty())
        return result;
    const bool overwrite = hooks.overwriteConflicts && hooks.overwriteConflicts(result.conflicts);
    const QVector<int> pending = result.conflicts;
    result.conflicts.clear();
    for (int p : pending)
        if (!attempt(p - 1, overwrite, true))
            return result;
    return result;
}

} // namespace qm

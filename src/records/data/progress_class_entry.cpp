/*
 * Builds the rows of a class list for one course, works out how Enter moves across them, and saves
 * back what was typed. Each row carries its cells twice, as read and as edited; comparing the two
 * decides which fields a save writes, and a successful write makes them equal again. Course 1 is
 * the homeroom, whose cells come from the roster record; other courses use the progress record,
 * reached through the roster slot that holds the course. Saves and the attendance run first extend
 * the progress file, then work student by student through a shared retry step, so a stop keeps the
 * students already done.
 */
#include "records/data/progress_class_entry.h"
#include "base/record_file.h"
#include "records/data/progress_report_record.h"
#include "students/data/grade_save.h"
#include "students/data/quarter_attendance.h"
#include "base/record_update.h"
#include "students/data/report_card_record.h"
#include <QDate>

namespace qm {

// The entry fields repeat for each quarter, so the column is reduced to its place within one entry
// before its width is looked up.
int classCellWidth(int column, bool homeroom) {
    if (homeroom)
        return 2;
    return ProgressReportRecord::entryFieldWidth(column % ProgressReportRecord::kFieldsPerEntry);
}

QString fitClassCell(const QString& text, int width) { return text.left(width).leftJustified(width, u' '); }

// Cells and Loaded start out equal, so an untouched blank row never counts as changed. Editable
// stays false until a caller sets it.
ProgressClassRow blankClassRow(bool homeroom) {
    ProgressClassRow r;
    const int columns = homeroom ? kAttendanceGridColumns : kProgressGridColumns;
    for (int c = 0; c < columns; ++c)
        r.Cells << QString(classCellWidth(c, homeroom), u' ');
    r.Loaded = r.Cells;
    return r;
}

ProgressClassRow classRowFrom(const ReportCardRecord& roster, const ProgressReportRecord& progress, int n, int course,
                              bool onRoster) {
    const bool homeroom = course == 1;
    ProgressClassRow r = blankClassRow(homeroom);
    r.StudentNo = int16_t(n);
    r.Name = roster.name();
    if (homeroom) {
        for (int q = 1; q <= 4; ++q) {
            // Absences and tardies alternate: quarter 3 fills cells 4 and 5. The homeroom save
            // uses the same arithmetic to find them again.
            r.Cells[2 * (q - 1)] = fitClassCell(roster.absences(q), 2);
            r.Cells[2 * (q - 1) + 1] = fitClassCell(roster.tardies(q), 2);
        }
        r.Editable = onRoster;
    } else {
        r.CourseSlot = int16_t(lastSlotOfCourse(roster, course));
        // Without a slot the cells stay blank and the row stays closed to editing, so the saves
        // pass over it.
        if (r.CourseSlot > 0) {
            // The slot's 24 fields are taken as one consecutive run from the first field of its
            // first quarter, so grid column c is element first + c here and in the save.
            const int first = ProgressReportRecord::entryElement(r.CourseSlot, 1, 0);
            for (int c = 0; c < kProgressGridColumns; ++c)
                r.Cells[c] = progress.element(first + c);
        }
        r.Editable = onRoster && r.CourseSlot > 0;
    }
    // Must come after the cells are filled; otherwise every value just read would look typed.
    r.Loaded = r.Cells;
    return r;
}

QVector<ProgressClassRow> loadClassRows(const RecordFile& roster, const RecordFile& progress, const QVector<int>& students,
                                        int course) {
    QVector<ProgressClassRow> rows;
    rows.reserve(students.size());
    const int rosterCount = roster.count();
    for (int n : students) {
        // A number below 1 has no record to read. It still gets a row, so that rows and students
        // keep the same positions.
        if (n < 1) {
            ProgressClassRow r = blankClassRow(course == 1);
            r.StudentNo = int16_t(n);
            rows << r;
            continue;
        }
        rows << classRowFrom(ReportCardRecord(roster.read(n)), ProgressReportRecord(progress.read(n)), n, course,
                             n <= rosterCount);
    }
    return rows;
}

// Only the trimmed texts count, so "3 " and " 3" are equal. A column past the end of either list
// reads as empty.
bool classCellChanged(const ProgressClassRow& row, int column) {
    return row.Cells.value(column).trimmed() != row.Loaded.value(column).trimmed();
}

int fillEnterSteps(std::array<int, kProgressGridColumns>& steps, const std::array<bool, 4>& locked, bool homeroom) {
    const int width = homeroom ? 2 : 6;
    int firstOpen = -1;
    // Going down from the last quarter leaves the lowest open one in firstOpen.
    for (int q = 3; q >= 0; --q)
        if (!locked[q])
            firstOpen = q;
    for (int q = 0; q < 4; ++q) {
        if (locked[q])
            continue;
        for (int c = width * q; c < width * q + width - 1; ++c)
            steps[c] = 1;
        // Looks for the next open quarter, wrapping after the fourth. With width 6 and only
        // quarter index 1 locked, quarter 0 gets d = 2 and its last cell a step of 7, from cell 5
        // to 12. If only index 2 is open, d reaches 4 and the step is 19: cell 17 goes to 36,
        // which is cell 12 of the next 24-cell row.
        int d = 1;
        while (d < 4 && locked[(q + d) % 4])
            ++d;
        steps[width * q + width - 1] = 1 + width * (d - 1);
    }
    return firstOpen;
}

namespace {
bool progressRowChanged(const ProgressClassRow& row) {
    for (int c = 0; c < row.Cells.size(); ++c)
        if (classCellChanged(row, c))
            return true;
    return false;
}

// Runs one student's step again while the hook says so; false when the save must stop.
template <class F>
bool progressStepWithRetry(const ProgressSaveHooks& hooks, F&& step) {
    // A retry runs the whole step from its start, so a step must bear repeating. Without a hook
    // the first QepError ends it; other exceptions pass through to the caller.
    for (;;) {
        try {
            step();
            return true;
        } catch (const QepError& e) {
            if (hooks.retry && hooks.retry(e))
                continue;
            return false;
        }
    }
}
} // namespace

ProgressSaveResult saveCourseEntries(RecordFile& roster, RecordFile& progress, int course, QVector<ProgressClassRow>& rows,
                                     const ProgressSaveHooks& hooks) {
    ProgressSaveResult result;
    if (!progressStepWithRetry(hooks, [&] { extendProgressFile(progress, roster); })) {
        result.stopped = true;
        return result;
    }
    // Counted by index because noSlot reports positions in the full list, rows that can't be
    // edited included.
    for (int p = 0; p < rows.size(); ++p) {
        ProgressClassRow& row = rows[p];
        if (!row.Editable)
            continue;
        if (!progressRowChanged(row)) {
            ++result.unchanged;
            continue;
        }
        const int n = row.StudentNo;
        bool lostSlot = false;
        const bool done = progressStepWithRetry(hooks, [&] {
            // The slot is looked up again: the roster may have been rearranged since the load.
            const int slot = lastSlotOfCourse(ReportCardRecord(roster.read(n)), course);
            // Leaves without touching the progress record. This counts as a finished step, so the
            // save goes on with the next row, and the typed cells remain pending because Loaded
            // isn't updated.
            if (slot == 0) {
                lostSlot = true;
                return;
            }
            updateRecordLocked(progress, n, [&](QByteArray& raw) {
                ProgressReportRecord rec(raw);
                const int first = ProgressReportRecord::entryElement(slot, 1, 0);
                // Unchanged cells are left as the fresh read has them, so fields another user
                // saved meanwhile are not overwritten with old values.
                for (int c = 0; c < kProgressGridColumns; ++c)
                    if (classCellChanged(row, c))
                        rec.setElement(first + c, row.Cells[c]);
                raw = rec.raw();
                return true;
            });
        });
        if (!done) {
            result.stopped = true;
            return result;
        }
        if (lostSlot) {
            result.noSlot << p + 1;
            continue;
        }
        // Only after the write succeeded: a failure before this point leaves the row marked as
        // changed for the next save.
        row.Loaded = row.Cells;
        ++result.written;
    }
    return result;
}

// Takes two steps per student, roster first and progress second, because the stamp reads the
// totals back from the roster record just written. A row without typed counts skips the first step
// but is still stamped, so it adds to both unchanged and written.
ProgressSaveResult saveHomeroomCounts(RecordFile& roster, RecordFile& progress, QVector<ProgressClassRow>& rows,
                                      const QString& asOfDate, const ProgressSaveHooks& hooks) {
    ProgressSaveResult result;
    if (!progressStepWithRetry(hooks, [&] { extendProgressFile(progress, roster); })) {
        result.stopped = true;
        return result;
    }
    for (ProgressClassRow& row : rows) {
        if (!row.Editable)
            continue;
        const int n = row.StudentNo;
        if (progressRowChanged(row)) {
            const bool done = progressStepWithRetry(hooks, [&] {
                updateRecordLocked(roster, n, [&](QByteArray& raw) {
                    ReportCardRecord rec(raw);
                    for (int q = 1; q <= 4; ++q) {
                        if (classCellChanged(row, 2 * (q - 1)))
                            rec.setAbsences(q, row.Cells[2 * (q - 1)]);
                        if (classCellChanged(row, 2 * (q - 1) + 1))
                            rec.setTardies(q, row.Cells[2 * (q - 1) + 1]);
                    }
                    raw = rec.raw();
                    return true;
                });
            });
            if (!done) {
                result.stopped = true;
                return result;
            }
            // Set before the stamp. If the stamp then fails, a later save finds the counts already
            // written and only repeats the stamp.
            row.Loaded = row.Cells;
        } else {
            ++result.unchanged;
        }
        const bool stamped = progressStepWithRetry(hooks, [&] {
            updateRecordLocked(progress, n, [&](QByteArray& raw) {
                ProgressReportRecord rec(raw);
                rec.stampAttendance(asOfDate, ReportCardRecord(roster.read(n)));
                raw = rec.raw();
                return true;
            });
        });
        if (!stamped) {
            result.stopped = true;
            return result;
        }
        ++result.written;
    }
    return result;
}

QString progressDateText(const QDate& d) { return d.toString(QStringLiteral("MM-dd-yyyy")); }

QString asOfDateFromAnswer(const QString& answer, const QDate& today, bool* tooLong) {
    if (tooLong)
        *tooLong = answer.size() > 10;
    if (answer.size() > 10)
        return QString();
    // An empty text and a single blank both compare no higher than " " and so become today's date.
    // A short answer such as "08-15" is kept and padded with five blanks.
    const QString taken = QString::compare(answer, QStringLiteral(" "), Qt::CaseSensitive) <= 0 ? progressDateText(today) : answer;
    return taken.leftJustified(10, u' ');
}

ProgressAttendanceResult recordProgressAttendance(RecordFile& roster, RecordFile& progress, const QString& sdfPath,
                                                  const QVector<int>& quarterEnds, int quarter, const QString& asOfDate,
                                                  const ProgressAttendanceHooks& hooks) {
    ProgressAttendanceResult result;
    // Both passes share one progress scale. With 300 roster records the total is 600, and stamping
    // starts at 300 even when the first pass ended early.
    const int total = 2 * roster.count();
    QuarterRunHooks qh;
    qh.progress = [&](int b, int) { return !hooks.progress || hooks.progress(b - 1, total); };
    qh.retry = hooks.retry;
    // Has to finish before the stamping, which reads each roster record again for its totals.
    const QuarterRunResult counted = recordQuarterAttendance(roster, sdfPath, quarterEnds, quarter, false, qh);
    result.counted = counted.counted;
    // A stop in the first pass stays in the result even if all the stamping below succeeds.
    result.stopped = counted.stopped;

    // Every student whose counts were written gets the date, even when the run stopped later.
    ProgressSaveHooks retry{hooks.retry};
    if (!progressStepWithRetry(retry, [&] { extendProgressFile(progress, roster); })) {
        result.stopped = true;
        return result;
    }
    const int half = total / 2;
    // Takes the counted students to be numbers 1 to counted, so the first pass must go through the
    // roster in order from 1.
    for (int n = 1; n <= result.counted; ++n) {
        if (hooks.progress && !hooks.progress(half + n - 1, total)) {
            result.stopped = true;
            break;
        }
        const bool done = progressStepWithRetry(retry, [&] {
            updateRecordLocked(progress, n, [&](QByteArray& raw) {
                ProgressReportRecord rec(raw);
                rec.stampAttendance(asOfDate, ReportCardRecord(roster.read(n)));
                raw = rec.raw();
                return true;
            });
        });
        // Students stamped so far keep their stamp, and stamped then falls short of counted.
        if (!done) {
            result.stopped = true;
            break;
        }
        ++result.stamped;
    }
    return result;
}

} // namespace qm

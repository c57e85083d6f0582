/*
 * Sorts the rows of a day's attendance or hours list and saves such a list together with the
 * matching character in each student's record. Sorting builds a fixed-width byte key per row from
 * the roster name and the row's fields. Saving turns rows into lines, merges them with what the
 * day file holds by then, and commits the file and the changed characters as one set. What differs
 * between kinds of list sits in a DayListKind, so the save itself is written once. Student numbers
 * in rows are offset by 1000.
 */
#include "attendance/attendance_day.h"
#include "attendance/data/attendance_day_file.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "attendance/data/day_date_calendar.h"
#include "base/commit_record.h"
#include "base/line_merge.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "students/data/student_data_record.h"
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <memory>

namespace qm {

namespace {
// Compares bytes as unsigned, because the marks and fillers lie above 127 and would sort before
// letters where char is signed.
bool keyLess(const QByteArray& a, const QByteArray& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// Falls back from the error's own text to the standard one for its number, then to the bare
// number, so a message does not end up with an empty reason.
QString dayReason(const QepError& e) {
    const QString d = e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description();
    return d.isEmpty() ? QStringLiteral("error %1").arg(e.number()) : d;
}
} // namespace

int AttendanceRow::numberValue() const { return toInt32(numericValue(number)); }

int AttendanceRow::student() const {
    const int v = numberValue();
    // Row number 1007 is student 7; 1000 and anything below it name no one and give 0.
    return v > 1000 ? v - 1000 : 0;
}

bool AttendanceRow::isBlank() const {
    return number.trimmed().isEmpty() && (code.isNull() || code == u' ') && explanation.trimmed().isEmpty();
}

// The mark becomes the first byte of the sort key. The values lie above "z" (122), so marked rows
// follow those whose names start with a plain letter, grouped by mark: P (124) comes after X (123)
// and before G and T (125). Other codes get no mark and sort by name directly.
QByteArray SortClassMark(QChar code) {
    switch (code.toUpper().unicode()) {
    case u'X':
    case u'Y':
    case u'Z':
    case u'K': return QByteArray(1, char(123));
    case u'P': return QByteArray(1, char(124));
    case u'G':
    case u'T': return QByteArray(1, char(125));
    case u'V': return QByteArray(1, char(127));
    case u'U': return QByteArray(1, char(128));
    case u'B': return QByteArray(1, char(129));
    case u'O': return QByteArray(1, char(130));
    case u'N': return QByteArray(1, char(131));
    default: return {};
    }
}

// Byte 219 comes first and lies above all the class marks, so an unmarked row without a name sorts
// behind the marked groups.
QByteArray NameFiller() { return QByteArray(3, char(219)) + QByteArray(27, ' '); }

// Each field after the mark is padded or cut to a fixed width, so a field is only ever compared
// with the same field of another row. Number, code, explanation and the number as read decide
// between equal names in that order.
QByteArray attendanceSortKey(const AttendanceRow& row, const QByteArray& name30) {
    const QChar code = row.code.isNull() ? QChar(u' ') : row.code;
    return SortClassMark(code) + name30.left(30).leftJustified(30, ' ') + '/'
        + toStored(row.number.left(4).leftJustified(4, u' ')) + toStoredChar(code)
        + toStored(row.explanation.left(30).leftJustified(30, u' '))
        + toStored(row.numberAsRead.left(4).leftJustified(4, u' '));
}

QVector<AttendanceRow> rowsOfDayFile(const QVector<AttendanceEntry>& entries) {
    QVector<AttendanceRow> rows;
    for (const AttendanceEntry& e : entries) {
        AttendanceRow r;
        r.number = e.number;
        r.code = storedCapital(e.code);
        r.explanation = e.explanation.leftJustified(30, u' ', true);
        // Remembers the number the row came with, which stays in the sort key even when the number
        // itself is changed later.
        r.numberAsRead = e.number;
        rows << r;
    }
    return rows;
}

// Gives a count of rows, not an index, and at least 1 even for an empty list, so callers must
// limit it to the list's size.
int lastRowWithStudent(const QVector<AttendanceRow>& rows) {
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (rows[i].numberValue() > 1000)
            return i + 1;
    return 1;
}

int lastRowInUse(const QVector<AttendanceRow>& rows) {
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (!rows[i].isBlank())
            return i + 1;
    return 1;
}

namespace {
// Rows 1..last naming someone, in the order of their keys; equal keys keep their order.
void sortDayRows(QVector<AttendanceRow>& rows, int count, const std::function<QByteArray(int)>& nameOf,
                 const QByteArray& filler, QByteArray (*keyOf)(const AttendanceRow&, const QByteArray&)) {
    const int last = std::min<int>(lastRowWithStudent(rows), int(rows.size()));
    QVector<QPair<QByteArray, AttendanceRow>> keyed;
    for (int i = 0; i < last; ++i) {
        AttendanceRow r = rows[i];
        const int v = r.numberValue();
        // The number is blanked before the key is made, so the key and the stored row agree.
        // Exactly 1000 keeps its number but still gets the filler name below.
        if (v < 1000)
            r.number = QStringLiteral("    ");
        // The name is asked for only within 1..count: with 500 records, row number 1501 gets the
        // filler instead of a read past the end.
        const QByteArray name = v > 1000 && v - 1000 <= count ? nameOf(v - 1000) : filler;
        keyed.append({keyOf(r, name), r});
    }
    // Insertion sort: a key moves before its predecessors only while they compare greater.
    for (int i = 1; i < keyed.size(); ++i) {
        auto item = keyed[i];
        int j = i - 1;
        while (j >= 0 && keyLess(item.first, keyed[j].first)) {
            keyed[j + 1] = keyed[j];
            --j;
        }
        keyed[j + 1] = item;
    }
    // Only the rows that were sorted are put back; those after the last named row stay where they
    // are.
    for (int i = 0; i < keyed.size(); ++i)
        rows[i] = keyed[i].second;
}

// The names of a roster file's records (the first 30 bytes, in both rosters), none when missing.
template <class Sort>
void sortByRosterNames(const QString& rosterPath, Sort sort) {
    std::unique_ptr<RecordFile> roster;
    const QString path = resolveFileName(rosterPath);
    if (QFileInfo::exists(path))
        roster = std::make_unique<RecordFile>(path, StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
    const int count = roster ? roster->count() : 0;
    // With no roster file the count is 0, so the name function, which uses the roster pointer
    // unchecked, is not called by the sorts here. The roster stays open until the sort returns.
    sort(count, [&](int n) { return roster->read(n).left(30); });
}
} // namespace

void SortAttendanceList(QVector<AttendanceRow>& rows, int studentCount,
                        const std::function<QByteArray(int student)>& studentName) {
    sortDayRows(rows, studentCount, studentName, NameFiller(), attendanceSortKey);
}

void SortAttendanceList(QVector<AttendanceRow>& rows, const QString& studentDataPath) {
    sortByRosterNames(studentDataPath, [&](int count, const std::function<QByteArray(int)>& name) {
        SortAttendanceList(rows, count, name);
    });
}

// Blanks come first here, unlike in NameFiller(), so rows without a name sort before the named
// ones.
QByteArray HoursNameFiller() { return QByteArray(27, ' ') + QByteArray(3, char(219)); }

// Has no class mark in front, so the list runs purely by name and the code matters only between
// rows with equal name and number.
QByteArray hoursSortKey(const AttendanceRow& row, const QByteArray& name30) {
    const QChar hours = row.code.isNull() ? QChar(u' ') : row.code;
    return name30.left(30).leftJustified(30, ' ') + '/' + toStored(row.number.left(4).leftJustified(4, u' '))
           + toStoredChar(hours) + toStored(row.explanation.left(30).leftJustified(30, u' '))
           + toStored(row.numberAsRead.left(4).leftJustified(4, u' '));
}

void SortHoursList(QVector<AttendanceRow>& rows, int childCount, const std::function<QByteArray(int child)>& childName) {
    sortDayRows(rows, childCount, childName, HoursNameFiller(), hoursSortKey);
}

void SortHoursList(QVector<AttendanceRow>& rows, const QString& rosterPath) {
    sortByRosterNames(rosterPath, [&](int count, const std::function<QByteArray(int)>& name) {
        SortHoursList(rows, count, name);
    });
}

// Built once, on the first call, and shared afterwards; callers get a constant reference.
const DayListKind& attendanceDayKind() {
    static const DayListKind k = [] {
        DayListKind a;
        a.sort = [](QVector<AttendanceRow>& rows, const QString& path) { SortAttendanceList(rows, path); };
        a.readDay = [](const QString& path) -> std::optional<QVector<AttendanceRow>> {
            const auto entries = AttendanceDayFile::read(path);
            if (!entries)
                return std::nullopt;
            QVector<AttendanceRow> rows;
            for (const AttendanceEntry& e : *entries) {
                AttendanceRow r;
                r.number = e.number;
                r.code = e.code;
                r.explanation = e.explanation.leftJustified(AttendanceEntry::kExplanationWidth, u' ', true);
                rows << r;
            }
            return rows;
        };
        a.lineOf = [](const AttendanceRow& r) {
            // A null string, not merely an empty one, means that the row is left out;
            // SaveDayList() tests for exactly that.
            if (r.numberValue() <= 1000)
                return QString(); // a row naming no one is not kept
            AttendanceEntry e;
            e.number = r.number;
            e.code = r.code.isNull() ? QChar(u' ') : r.code;
            e.explanation = r.explanation;
            return e.line();
        };
        a.rowOf = [](const QString& line) {
            const AttendanceEntry e = AttendanceEntry::parse(line);
            AttendanceRow r;
            r.number = e.number;
            r.code = e.code;
            // Padded to the same width as in readDay, so a row rebuilt from a merged line has the
            // same form as one read from the file.
            r.explanation = e.explanation.leftJustified(AttendanceEntry::kExplanationWidth, u' ', true);
            return r;
        };
        a.bytesOf = [](const QStringList& lines) { return storedTextBytes(lines); };
        a.maxLines = AttendanceDayFile::kMaxLines;
        return a;
    }();
    return k;
}

DaySaveResult SaveDayAttendance(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& studentDataPath,
                                const QString& dayFilePath, const DaySaveHooks& hooks) {
    return SaveDayList(rows, day, newDay, studentDataPath, dayFilePath, attendanceDayKind(), hooks);
}

// Works in stages: sort a new day, turn the rows into lines, lock the day and check its date,
// merge with the file as it is now, work out each student's character, then commit. Failures
// raised as QepError come back as text in the result instead of leaving the function.
DaySaveResult SaveDayList(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& studentDataPath,
                          const QString& dayFilePath, const DayListKind& kind, const DaySaveHooks& hooks) {
    DaySaveResult result;
    const QString sdfName = QFileInfo(studentDataPath).fileName().section(u'\\', -1);
    // Keeps the last two parts of the path for messages: "A\B\C" is shown as "B\C".
    const QString dayName = dayFilePath.section(u'\\', -2);
    try {
        // Sorting comes before the lines are made, since their order is the order of the rows. A
        // failure here ends the save at once, without offering a retry.
        if (newDay)
            kind.sort(rows, studentDataPath);
    } catch (const QepError& e) {
        result.failure = QStringLiteral("The day was not saved: %1 could not be read (%2). Nothing was changed.")
                             .arg(sdfName, dayReason(e));
        return result;
    }
    const int last = std::min<int>(newDay && kind.newDayEndsAtLastNamed ? lastRowWithStudent(rows) : lastRowInUse(rows),
                                   int(rows.size()));
    auto linesOf = [&](const QVector<AttendanceRow>& list, int upTo) {
        QStringList lines;
        for (int i = 0; i < upTo; ++i)
            if (const QString l = kind.lineOf(list[i]); !l.isNull())
                lines << l;
        return lines;
    };
    // Taken once, before the loop, so each retry merges the same rows of this screen with a fresh
    // reading of the file.
    const QStringList mine = linesOf(rows, last);

    // The day alone while it is saved, and no calendar change meanwhile.
    std::unique_ptr<FileLock> dayLock;
    // Holds the name of the file being worked on, so the handler at the end can say which one
    // failed. It must be moved on before each new file is touched.
    QString step = hooks.calendarPath;
    for (;;) {
        try {
            // Without a calendar path the day is neither locked nor checked against its date.
            if (!hooks.calendarPath.isEmpty()) {
                step = hooks.calendarPath.section(u'\\', -1);
                dayLock = lockCalendarDay(hooks.calendarPath, day, true);
                if (!hooks.dayDate.isEmpty()) {
                    // A day outside the calendar's list reads as an empty text, which differs from
                    // the expected date and so stops the save too.
                    const QString now = DayDateCalendar::read(hooks.calendarPath).dates.value(day - 1);
                    if (now != hooks.dayDate) {
                        result.calendarChanged = true;
                        result.failure = QStringLiteral("The day was not saved: the calendar was changed on another machine "
                                                        "while you worked, and day %1 is no longer %2. Nothing was changed; "
                                                        "choose the day again.")
                                             .arg(day)
                                             .arg(hooks.dayDate);
                        return result;
                    }
                }
            }
            step = sdfName;
            RecordFile sdf(resolveFileName(studentDataPath), StudentDataRecord::kLength);
            const int count = sdf.count();

            // What another machine saved in the day meanwhile stays; this screen's rows go on top.
            step = dayName;
            const std::optional<QVector<AttendanceRow>> current = kind.readDay(dayFilePath);
            const QStringList theirs = current ? linesOf(*current, int(current->size())) : QStringList();
            // The base is the state this screen started from. When none was given, the present
            // file serves as base, so no change by others can show up.
            const QStringList base = hooks.asRead ? linesOf(*hooks.asRead, int(hooks.asRead->size())) : theirs;
            const LineMerge merged = mergeLines(base, mine, theirs);
            QVector<AttendanceRow> mergedRows;
            for (const QString& l : merged.lines)
                mergedRows << kind.rowOf(l);
            if (newDay && merged.othersChanged)
                kind.sort(mergedRows, studentDataPath);

            // Each student's day-string character: the code of the student's last row, blank
            // for a student no row names any more.
            QMap<int, QChar> wanted;
            // Students named before the merge are first set to blank, and the merged rows then
            // overwrite that. If student 7 was listed and no row names them now, the blank
            // remains; with rows P and then G, G wins. A student in none of the lists is not in
            // the map, and the record is left alone.
            for (const QStringList* list : {&base, &theirs})
                for (const QString& l : *list)
                    if (const int n = kind.rowOf(l).student(); n > 0 && n <= count)
                        wanted[n] = u' ';
            for (const AttendanceRow& r : std::as_const(mergedRows))
                if (const int n = r.student(); n > 0 && n <= count)
                    wanted[n] = r.code.isNull() ? QChar(u' ') : r.code;
            // Tested on the merged total, as two lists that fit separately can be too long
            // together, and before anything is put in the set.
            if (merged.lines.size() > kind.maxLines) {
                result.failure = QStringLiteral("The day was not saved: with the rows saved on another machine meanwhile it "
                                                "would hold %1 rows, more than %2. Nothing was changed.")
                                     .arg(merged.lines.size())
                                     .arg(kind.maxLines);
                return result;
            }

            // The day file and the characters together, each record under its lock.
            CommitRecord set(QFileInfo(resolveFileName(studentDataPath)).absolutePath());
            // The messages of this function promise that nothing was changed, so each write has to
            // go through this set and not directly to a file.
            set.writeFile(resolveFileName(dayFilePath), kind.bytesOf(merged.lines));
            // Day 1 is the first byte of the field, so day 5 lies four bytes after its start.
            const int dayOffset = StudentDataRecord::offset(StudentDataRecord::DayString) + day - 1;
            int changed = 0;
            // For a day outside the field's width only the day file is written.
            if (day >= 1 && day <= StudentDataRecord::width(StudentDataRecord::DayString)) {
                for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
                    // Characters that are already right are not written, so recordsChanged counts
                    // real differences only.
                    if (StudentDataRecord(sdf.read(it.key())).dayCode(day) == it.value())
                        continue;
                    set.writeBytes(sdf, it.key(), dayOffset, toStored(QString(it.value())));
                    ++changed;
                }
            }
            set.commit();
            // Only a new day's list is replaced by the merged one. For an existing day the
            // caller's rows stay untouched, and othersKept tells it that the file may hold more.
            if (newDay)
                rows = mergedRows;
            result.saved = true;
            result.recordsChanged = changed;
            result.linesWritten = kind.linesWritten(merged.lines);
            result.notApplied = merged.notApplied;
            result.othersKept = merged.othersChanged;
            return result;
        } catch (const QepError& e) {
            // Only a file in use can lead to another round, and only if the caller's retry hook
            // agrees. The next round reads and merges everything again, since the file may have
            // changed in between.
            if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e))
                continue;
            result.failure = QStringLiteral("The day was not saved: %1 (%2). Nothing was changed.").arg(step, dayReason(e));
            return result;
        }
    }
}

} // namespace qm

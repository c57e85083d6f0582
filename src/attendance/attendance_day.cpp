#include "attendance/attendance_day.h"
#include "attendance/data/attendance_day_file.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/commit_record.h"
#include "base/line_merge.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "attendance/data/day_date_calendar.h"
#include "students/data/student_data_record.h"
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <memory>

namespace qm {

namespace {
bool keyLess(const QByteArray& a, const QByteArray& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

QString dayReason(const QepError& e) {
    const QString d = e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description();
    return d.isEmpty() ? QStringLiteral("error %1").arg(e.number()) : d;
}
} // namespace

int AttendanceRow::numberValue() const { return toInt32(numericValue(number)); }

int AttendanceRow::student() const {
    const int v = numberValue();
    return v > 1000 ? v - 1000 : 0;
}

bool AttendanceRow::isBlank() const {
    return number.trimmed().isEmpty() && (code.isNull() || code == u' ') && explanation.trimmed().isEmpty();
}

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

QByteArray NameFiller() { return QByteArray(3, char(219)) + QByteArray(27, ' '); }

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
        r.code = e.code.toUpper();
        r.explanation = e.explanation.leftJustified(30, u' ', true);
        r.numberAsRead = e.number;
        rows << r;
    }
    return rows;
}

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

void SortAttendanceList(QVector<AttendanceRow>& rows, int studentCount,
                        const std::function<QByteArray(int student)>& studentName) {
    const int last = std::min<int>(lastRowWithStudent(rows), int(rows.size()));
    QVector<QPair<QByteArray, AttendanceRow>> keyed;
    for (int i = 0; i < last; ++i) {
        AttendanceRow r = rows[i];
        const int v = r.numberValue();
        if (v < 1000)
            r.number = QStringLiteral("    ");
        const QByteArray name = v > 1000 && v - 1000 <= studentCount ? studentName(v - 1000) : NameFiller();
        keyed.append({attendanceSortKey(r, name), r});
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
    for (int i = 0; i < keyed.size(); ++i)
        rows[i] = keyed[i].second;
}

void SortAttendanceList(QVector<AttendanceRow>& rows, const QString& studentDataPath) {
    std::unique_ptr<RecordFile> sdf;
    const QString path = resolveFileName(studentDataPath);
    if (QFileInfo::exists(path))
        sdf = std::make_unique<RecordFile>(path, StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
    const int count = sdf ? sdf->count() : 0;
    SortAttendanceList(rows, count, [&](int n) { return sdf->read(n).left(30); });
}

DaySaveResult SaveDayAttendance(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& studentDataPath,
                                const QString& dayFilePath, const DaySaveHooks& hooks) {
    DaySaveResult result;
    const QString sdfName = QFileInfo(studentDataPath).fileName().section(u'\\', -1);
    const QString dayName = dayFilePath.section(u'\\', -2);
    try {
        if (newDay)
            SortAttendanceList(rows, studentDataPath);
    } catch (const QepError& e) {
        result.failure = QStringLiteral("The day was not saved: %1 could not be read (%2). Nothing was changed.")
                             .arg(sdfName, dayReason(e));
        return result;
    }
    const int last = std::min<int>(lastRowInUse(rows), int(rows.size()));
    QStringList mine;
    for (int i = 0; i < last; ++i) {
        const AttendanceRow& r = rows[i];
        if (r.numberValue() <= 1000)
            continue;
        AttendanceEntry e;
        e.number = r.number;
        e.code = r.code.isNull() ? QChar(u' ') : r.code;
        e.explanation = r.explanation;
        mine << e.line();
    }

    // The day alone while it is saved, and no calendar change meanwhile.
    std::unique_ptr<FileLock> dayLock;
    QString step = hooks.calendarPath;
    for (;;) {
        try {
            if (!hooks.calendarPath.isEmpty()) {
                step = hooks.calendarPath.section(u'\\', -1);
                dayLock = lockCalendarDay(hooks.calendarPath, day, true);
                if (!hooks.dayDate.isEmpty()) {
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
            const std::optional<QVector<AttendanceEntry>> current = AttendanceDayFile::read(dayFilePath);
            QStringList theirs, base;
            for (const AttendanceEntry& e : current.value_or(QVector<AttendanceEntry>()))
                theirs << e.line();
            if (hooks.asRead)
                for (const AttendanceEntry& e : *hooks.asRead)
                    base << e.line();
            else
                base = theirs;
            const LineMerge merged = mergeLines(base, mine, theirs);
            QVector<AttendanceRow> mergedRows;
            for (const QString& l : merged.lines) {
                const AttendanceEntry e = AttendanceEntry::parse(l);
                AttendanceRow r;
                r.number = e.number;
                r.code = e.code;
                r.explanation = e.explanation.leftJustified(AttendanceEntry::kExplanationWidth, u' ', true);
                mergedRows << r;
            }
            if (newDay && merged.othersChanged)
                SortAttendanceList(mergedRows, studentDataPath);

            // Each student's day-string character: the code of the student's last row, blank
            // for a student no row names any more.
            QMap<int, QChar> wanted;
            for (const QStringList* list : {&base, &theirs})
                for (const QString& l : *list)
                    if (const int n = AttendanceEntry::parse(l).student(); n > 0 && n <= count)
                        wanted[n] = u' ';
            QVector<AttendanceEntry> entries;
            for (const AttendanceRow& r : std::as_const(mergedRows)) {
                if (r.numberValue() <= 1000)
                    continue;
                AttendanceEntry e;
                e.number = r.number;
                e.code = r.code;
                e.explanation = r.explanation;
                entries << e;
                if (const int n = r.student(); n <= count)
                    wanted[n] = r.code.isNull() ? QChar(u' ') : r.code;
            }
            if (entries.size() > AttendanceDayFile::kMaxLines) {
                result.failure = QStringLiteral("The day was not saved: with the rows saved on another machine meanwhile it "
                                                "would hold %1 rows, more than %2. Nothing was changed.")
                                     .arg(entries.size())
                                     .arg(AttendanceDayFile::kMaxLines);
                return result;
            }

            // The day file and the characters together, each record under its lock.
            CommitRecord set(QFileInfo(resolveFileName(studentDataPath)).absolutePath());
            QStringList lines;
            for (const AttendanceEntry& e : std::as_const(entries))
                lines << e.line();
            set.writeFile(resolveFileName(dayFilePath), storedTextBytes(lines));
            const int dayOffset = StudentDataRecord::offset(StudentDataRecord::DayString) + day - 1;
            int changed = 0;
            if (day >= 1 && day <= StudentDataRecord::width(StudentDataRecord::DayString)) {
                for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
                    if (StudentDataRecord(sdf.read(it.key())).dayCode(day) == it.value())
                        continue;
                    set.writeBytes(sdf, it.key(), dayOffset, toStored(QString(it.value())));
                    ++changed;
                }
            }
            set.commit();
            if (newDay)
                rows = mergedRows;
            result.saved = true;
            result.recordsChanged = changed;
            result.linesWritten = int(entries.size());
            result.notApplied = merged.notApplied;
            result.othersKept = merged.othersChanged;
            return result;
        } catch (const QepError& e) {
            if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e))
                continue;
            result.failure = QStringLiteral("The day was not saved: %1 (%2). Nothing was changed.").arg(step, dayReason(e));
            return result;
        }
    }
}

} // namespace qm

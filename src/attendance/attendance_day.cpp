#include "attendance/attendance_day.h"
#include "attendance/data/attendance_day_file.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/record_update.h"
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

namespace {
// Rows 1..last naming someone, in the order of their keys; equal keys keep their order.
void sortDayRows(QVector<AttendanceRow>& rows, int count, const std::function<QByteArray(int)>& nameOf,
                 const QByteArray& filler, QByteArray (*keyOf)(const AttendanceRow&, const QByteArray&)) {
    const int last = std::min<int>(lastRowWithStudent(rows), int(rows.size()));
    QVector<QPair<QByteArray, AttendanceRow>> keyed;
    for (int i = 0; i < last; ++i) {
        AttendanceRow r = rows[i];
        const int v = r.numberValue();
        if (v < 1000)
            r.number = QStringLiteral("    ");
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

QByteArray HoursNameFiller() { return QByteArray(27, ' ') + QByteArray(3, char(219)); }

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

const DayListKind& attendanceDayKind() {
    static const DayListKind k = [] {
        DayListKind a;
        a.sort = [](QVector<AttendanceRow>& rows, const QString& path) { SortAttendanceList(rows, path); };
        a.writeDay = [](const QVector<AttendanceRow>& rows, int last, const QString& path) {
            QVector<AttendanceEntry> entries;
            for (int i = 0; i < last; ++i) {
                const AttendanceRow& r = rows[i];
                if (r.numberValue() <= 1000)
                    continue;
                AttendanceEntry e;
                e.number = r.number;
                e.code = r.code.isNull() ? QChar(u' ') : r.code;
                e.explanation = r.explanation;
                entries << e;
            }
            AttendanceDayFile::write(path, entries);
            return int(entries.size());
        };
        return a;
    }();
    return k;
}

DaySaveResult SaveDayAttendance(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& studentDataPath,
                                const QString& dayFilePath, const DaySaveHooks& hooks) {
    return SaveDayList(rows, day, newDay, studentDataPath, dayFilePath, attendanceDayKind(), hooks);
}

DaySaveResult SaveDayList(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& studentDataPath,
                          const QString& dayFilePath, const DayListKind& kind, const DaySaveHooks& hooks) {
    DaySaveResult result;
    const QString sdfName = QFileInfo(studentDataPath).fileName().section(u'\\', -1);
    try {
        if (newDay)
            kind.sort(rows, studentDataPath);
    } catch (const QepError& e) {
        result.failure = QStringLiteral("The day was not saved: %1 could not be read (%2). Nothing was changed.")
                             .arg(sdfName, dayReason(e));
        return result;
    }

    std::unique_ptr<RecordFile> sdf;
    try {
        sdf = std::make_unique<RecordFile>(resolveFileName(studentDataPath), StudentDataRecord::kLength);
    } catch (const QepError& e) {
        result.failure = QStringLiteral("The day was not saved: %1 could not be opened (%2). Nothing was changed.")
                             .arg(sdfName, dayReason(e));
        return result;
    }
    const int count = sdf->count();
    const int last = std::min<int>(newDay && kind.newDayEndsAtLastNamed ? lastRowWithStudent(rows) : lastRowInUse(rows),
                                   int(rows.size()));

    // The character each student's day string ends with: blank for a student taken off a row
    // read from the file, then the code of the student's last row.
    QMap<int, QChar> wanted;
    for (int i = 0; i < last; ++i) {
        const AttendanceRow& r = rows[i];
        const int asRead = toInt32(numericValue(r.numberAsRead));
        if (asRead > 1000 && r.numberAsRead != r.number && asRead - 1000 <= count)
            wanted[asRead - 1000] = u' ';
    }
    for (int i = 0; i < last; ++i) {
        const AttendanceRow& r = rows[i];
        const int v = r.numberValue();
        if (v > 1000 && v - 1000 <= count)
            wanted[v - 1000] = r.code.isNull() ? QChar(u' ') : r.code;
    }

    struct Changed {
        int student;
        QChar before;
        QChar after;
    };
    QVector<Changed> changed;
    auto putBack = [&] {
        for (int i = int(changed.size()) - 1; i >= 0; --i) {
            const Changed& c = changed[i];
            for (;;) {
                try {
                    updateRecordLocked(*sdf, c.student, [&](QByteArray& rec) {
                        StudentDataRecord r(rec);
                        if (r.dayCode(day) != c.after)
                            return false; // changed since by someone else: theirs stands
                        r.setDayCode(day, c.before);
                        rec = r.raw();
                        return true;
                    });
                    break;
                } catch (const QepError& e) {
                    if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e))
                        continue;
                    break;
                }
            }
        }
    };

    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const int n = it.key();
        const QChar code = it.value();
        for (;;) {
            try {
                updateRecordLocked(*sdf, n, [&](QByteArray& rec) {
                    StudentDataRecord r(rec);
                    const QChar before = r.dayCode(day);
                    if (before == code)
                        return false;
                    r.setDayCode(day, code);
                    rec = r.raw();
                    changed.append({n, before, code});
                    return true;
                });
                break;
            } catch (const QepError& e) {
                if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e))
                    continue;
                putBack();
                result.failure = QStringLiteral("The day was not saved: student record %1 of %2 could not be changed (%3). "
                                                "Nothing was changed.")
                                     .arg(n)
                                     .arg(sdfName, dayReason(e));
                return result;
            }
        }
    }

    int lines = 0;
    try {
        lines = kind.writeDay(rows, last, dayFilePath);
    } catch (const QepError& e) {
        putBack();
        result.failure = QStringLiteral("The day was not saved: %1 could not be written (%2). Nothing was changed.")
                             .arg(dayFilePath, dayReason(e));
        return result;
    }
    result.saved = true;
    result.recordsChanged = int(changed.size());
    result.linesWritten = lines;
    return result;
}

} // namespace qm

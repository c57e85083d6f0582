/*
 * Removes dropped students from a school year's roster, sorts the rest by grade and name, and
 * makes the files tied to student numbers follow. packAndSortYear locks and checks the files,
 * builds one sort key per kept student and turns the sorted keys into a RenumberTable. Files with
 * one record per student are rebuilt in table order, while files that mention student numbers have
 * those numbers translated and entries of dropped students removed or blanked. All changes are
 * staged in one CommitRecord and take effect at its commit near the end, so the earlier stops
 * leave the year's files unchanged.
 */
#include "utilities/data/pack_and_sort.h"
#include "afterschool/data/pack_sort.h"
#include "attendance/data/attendance_day_file.h"
#include "base/commit_record.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "books/data/locker_record.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_lock.h"
#include "records/data/progress_report_record.h"
#include "scheduling/data/student_schedule.h"
#include "students/data/class_lists.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "userdb/data/user_database.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <vector>

namespace qm {

namespace {
constexpr int kNameBytes = 20;
constexpr int kGradeOffset = 292;

// Student numbers are stored as text in several of these files, so each reader below goes through
// this conversion.
int valueOf(const QByteArray& digits) { return toInt32(numericValue(fromStored(digits))); }

// The file's lines without their line ends; a last line without one counts.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    // Splitting text that ends in a line feed yields one empty piece too many, which is removed;
    // empty input therefore gives no lines. Empty lines in the middle stay. "1\r\n2" gives "1" and
    // "2".
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

// The division leaves out an incomplete last record, and a missing file counts as 0 records.
int wholeRecordCount(const QString& path, int length) { return isFile(path) ? int(QFileInfo(path).size() / length) : 0; }

QString shownNameOf(const QString& path) { return QFileInfo(nativeSeparators(path)).fileName(); }

// A lock another machine holds is asked about; each answer "retry" tries again.
template <class F>
auto withRetry(const PackAndSortHooks& hooks, F take) {
    // Only a file in use is worth asking about, since waiting can cure it. Other errors, a
    // declined retry and a missing hook all pass the error on, which ends the run.
    for (;;) {
        try {
            return take();
        } catch (const QepError& e) {
            if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e))
                continue;
            throw;
        }
    }
}

// The run's locks: each file is held whole, so every record lock and append lock its own saves
// take meets "in use" until the run has replaced it.
class RunLocks {
public:
    // Only a reference to the hooks is kept, so they must outlive this object. Locks pile up here
    // as the run finds more files and are released together when the object is destroyed.
    explicit RunLocks(const PackAndSortHooks& hooks) : m_hooks(hooks) {}
    void hold(const QString& path, FileLock::Missing missing = FileLock::Missing::IfPresent) {
        m_locks.push_back(withRetry(m_hooks, [&] {
            return std::make_unique<FileLock>(path, shownNameOf(path), FileLock::Kind::Exclusive, missing);
        }));
    }
    // The detention files share one lock object, so a retry asks for the whole group again. With
    // no detention file there is nothing to lock.
    void holdDetention(const std::vector<DetentionFilesLock::File>& files) {
        if (!files.empty())
            m_detention = withRetry(m_hooks, [&] { return std::make_unique<DetentionFilesLock>(files, detentionLockWait()); });
    }

private:
    const PackAndSortHooks& m_hooks;
    std::vector<std::unique_ptr<FileLock>> m_locks;
    std::unique_ptr<DetentionFilesLock> m_detention;
};

// Collected while the databases are checked, so the rewriting stage later uses the same path and
// record length without reading the structure again. Entries kept in the list have a length above
// 0.
struct Database {
    QChar letter;
    QString path;
    int recordLength = 0;
};
} // namespace

// Two-digit years split at 80: "81" gives 1981 and "99" gives 1999, while "80" gives 2080 and "05"
// gives 2005.
int packYearCaption(const QString& yearCode) {
    const int v = toInt32(numericValue(yearCode));
    return v > 80 ? 1900 + v : 2000 + v;
}

// A record is dropped when it is empty or its name starts below '@', as a blank or a digit does.
// The cast matters: where char is signed, accented letters would compare as negative and their
// students would be lost.
bool keptStudent(const QByteArray& rosterRecord) {
    return !rosterRecord.isEmpty() && static_cast<unsigned char>(rosterRecord.at(0)) >= '@';
}

// The key is the grade in one byte, the name in exactly 20 bytes and then the old number. The
// fixed widths make keys compare grade first and name second, and let oldNumberOfKey find the
// number again.
QByteArray SortKey(const QByteArray& rosterRecord, int oldNumber) {
    QByteArray name = rosterRecord.left(kNameBytes);
    if (name.size() < kNameBytes)
        name += QByteArray(kNameBytes - name.size(), ' ');
    // A name starting with '@' is filed under grade '0' whatever grade it holds, which puts it
    // ahead of grades 1 and up. A record too short to hold a grade sorts as blank, ahead of that.
    const char grade = name.startsWith('@') ? '0' : rosterRecord.size() > kGradeOffset ? rosterRecord.at(kGradeOffset) : ' ';
    // The number makes the key unique and decides between students with the same grade and name.
    // It is compared as text, not by value.
    return grade + name + toStored(numberText(oldNumber));
}

// An insertion sort: each key is lifted out, larger ones before it move up a place, and it drops
// into the gap. The work grows with the square of the count for badly ordered rosters, and is
// small when the roster is nearly sorted already.
void sortKeysByByte(QVector<QByteArray>& keys) {
    const auto greater = [](const QByteArray& a, const QByteArray& b) {
        // Passing b before a turns "less than" into "greater than". Bytes are compared unsigned,
        // so that letters above 127 sort after plain ones instead of before them.
        return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    };
    for (qsizetype i = 1; i < keys.size(); ++i) {
        QByteArray k = std::move(keys[i]);
        qsizetype j = i;
        // The test is strict, so equal keys would keep their order. The slot at j has already been
        // moved out of, which is why it can be overwritten at every step.
        while (j > 0 && greater(keys[j - 1], k)) {
            keys[j] = std::move(keys[j - 1]);
            --j;
        }
        keys[j] = std::move(k);
    }
}

// Skips the grade byte and the 20 name bytes. It has to change together with SortKey if either
// width changes.
int oldNumberOfKey(const QByteArray& key) { return valueOf(key.mid(1 + kNameBytes)); }

// A key's place in the sorted list is the student's new number. If the first two keys carry old
// numbers 7 and 3, new record 1 comes from old 7 and new record 2 from old 3, and the reverse
// table maps 7 to 1 and 3 to 2.
RenumberTable RenumberTable::fromSortedKeys(const QVector<QByteArray>& keys) {
    RenumberTable t;
    for (const QByteArray& k : keys) {
        const int old = oldNumberOfKey(k);
        t.m_old << old;
        // The size is taken after the append, so new numbers start at 1. That leaves 0 free to
        // mean "no longer on the roster", which the renumbering functions test for.
        if (old >= 1 && old <= kMaxOld)
            t.m_new[old] = int16_t(t.m_old.size());
    }
    return t;
}

// Gives the reverse table in a plain vector for renumberJournal. The index is the old number, so
// there is one entry more than the highest number.
QVector<int> RenumberTable::newNumbers() const {
    QVector<int> out(kMaxOld + 1, 0);
    for (int i = 0; i <= kMaxOld; ++i)
        out[i] = m_new[i];
    return out;
}

QByteArray detentionNumberForm(int newNumber) { return toStored(numberText(newNumber)) + ' '; }

// Adding 1000 keeps leading zeros in place for numbers up to 999: 12 becomes "1012".
// renumberAttendanceDay skips the first digit and reads "012".
QByteArray attendanceNumberForm(int newNumber) { return QByteArray::number(newNumber + 1000).rightJustified(4, '0'); }

// The field keeps its four bytes in either case. A new number of 0 gives blanks, which frees the
// locker of a student who was dropped.
QByteArray lockerNumberForm(int newNumber) {
    return newNumber > 0 ? QByteArray::number(newNumber).leftJustified(4, ' ', true) : QByteArray(4, ' ');
}

QByteArray renumberDetentionFile(const QByteArray& bytes, const RenumberTable& table) {
    QByteArray out;
    for (const QByteArray& line : linesOf(bytes)) {
        // The number is read through DetentionEntry, so it is understood as a detention entry
        // understands it. An entry whose student has no new number is left out of the result.
        const int now = table.newOf(DetentionEntry::fromLine(fromStored(line)).StudentNo);
        if (now == 0)
            continue;
        // Only the part before the first comma is replaced; the bytes after it are copied as
        // stored, without going through the parsed entry. A line without a comma comes out as the
        // number followed by a comma.
        const qsizetype comma = line.indexOf(',');
        out += detentionNumberForm(now) + ',' + (comma < 0 ? QByteArray() : line.mid(comma + 1)) + "\r\n";
    }
    return out;
}

QByteArray renumberAttendanceDay(const QByteArray& bytes, const RenumberTable& table) {
    QByteArray out;
    for (const QByteArray& line : linesOf(bytes)) {
        // The student number sits in bytes 2 to 4, after the leading digit. If student 12 becomes
        // 5, a line starting "1012" is written starting "1005", and the rest from the fifth byte
        // on is unchanged.
        const int now = table.newOf(valueOf(line.mid(1, 3)));
        if (now == 0)
            continue;
        out += attendanceNumberForm(now) + line.mid(4) + "\r\n";
    }
    return out;
}

QByteArray renumberLockers(const QByteArray& bytes, const RenumberTable& table) {
    // Working on a copy keeps all bytes that are not replaced, including an incomplete record at
    // the end.
    QByteArray out = bytes;
    const int records = int(bytes.size() / LockerRecord::kLength);
    // The first record is passed over and stays as it was; renumbering starts with record 2.
    for (int n = 2; n <= records; ++n) {
        const qsizetype at = qsizetype(n - 1) * LockerRecord::kLength;
        const LockerRecord locker(bytes.mid(at, LockerRecord::kLength));
        const int old = valueOf(toStored(locker.studentNo()));
        // Four bytes replace four bytes, so the image never changes length and the offsets of
        // later records stay right.
        if (old > 0) // a locker of no student keeps its bytes as read
            out.replace(at, 4, lockerNumberForm(table.newOf(old)));
    }
    return out;
}

// The output has exactly one record for each kept student, in new order. With old numbers 7 and 3
// in the table, old block 7 comes first and block 3 second; blocks the table does not name are
// left out.
QByteArray reorderRecords(const QByteArray& bytes, int recordLength, const RenumberTable& table) {
    QByteArray out;
    out.reserve(qsizetype(table.kept()) * recordLength);
    for (int x = 1; x <= table.kept(); ++x) {
        const qsizetype at = qsizetype(table.oldOf(x) - 1) * recordLength;
        // A student the file does not reach gets a blank record, and a record cut short is padded.
        // Without this, all records after it would shift to other students.
        QByteArray rec = at >= 0 && at < bytes.size() ? bytes.mid(at, recordLength) : QByteArray();
        if (rec.size() < recordLength)
            rec += QByteArray(recordLength - rec.size(), ' ');
        out += rec;
    }
    return out;
}

PackAndSortResult packAndSortYear(const QString& dataPath, const QString& billsPath, const QString& yearCode,
                                  const PackAndSortHooks& hooks) {
    PackAndSortResult result;
    auto gauge = [&](int v) {
        if (hooks.progress)
            hooks.progress(v);
    };
    const QString rosterPath = resolveFileName(ReportCardRecord::fileName(dataPath, yearCode));
    // Tested before any lock is taken or any commit set opened, so a year without a roster ends
    // here with nothing touched.
    if (!isFile(rosterPath)) {
        result.stop = PackAndSortResult::Stop::NoRoster;
        return result;
    }
    const QString sdfPath = resolveFileName(StudentDataRecord::fileName(dataPath, yearCode));
    const QString accountsPath = resolveFileName(StudentAccount::fileName(billsPath, yearCode));
    const QString schedulePath = resolveFileName(StudentSchedule::fileName(dataPath, yearCode));
    const QString progressPath = resolveFileName(ProgressReportRecord::fileName(dataPath, yearCode));
    const QString lockersPath = resolveFileName(LockerRecord::fileName(dataPath, yearCode));
    const QString detNewPath = resolveFileName(detentionFileName(dataPath, yearCode));
    const QString detOldPath = resolveFileName(oldDetentionFileName(dataPath, yearCode));
    // A previous version is replaced; a folder of that name would stop the set half-way.
    auto oldCopy = [&](const char* name) {
        const QString path = resolveFileName(dataPath + QLatin1String(name));
        if (QFileInfo(path).isDir())
            throw QepError(err::PathFileAccess, path, QStringLiteral("%1 is a folder, not a file").arg(shownNameOf(path)));
        return path;
    };

    try {
        // An interrupted run in the data folder is finished or undone before anything is read.
        CommitRecord set(QDir(dataPath.isEmpty() ? QStringLiteral(".") : resolveFileName(dataPath)).absolutePath());
        RunLocks locks(hooks);
        // The roster has to exist, since the whole run is based on it. The other files may be
        // missing, and are then skipped or started afresh further down.
        locks.hold(rosterPath, FileLock::Missing::MustExist);
        for (const QString& p : {sdfPath, accountsPath, schedulePath, progressPath, lockersPath})
            locks.hold(p);
        std::vector<DetentionFilesLock::File> detention;
        for (const QString& p : {detNewPath, detOldPath})
            if (isFile(p))
                detention.push_back({p, shownNameOf(p), true});
        locks.holdDetention(detention);

        // The three tests.
        result.rosterCount = wholeRecordCount(rosterPath, ReportCardRecord::kLength);
        gauge(1);
        const int m = wholeRecordCount(sdfPath, StudentDataRecord::kLength);
        // A file with two or more records must match the roster exactly, because record n is taken
        // as student n. With 300 students, 299 data records stop the run, while 0 or 1 pass as a
        // file not really begun.
        if (m != result.rosterCount && m >= 2) {
            result.stop = PackAndSortResult::Stop::StudentDataDiffers;
            return result;
        }
        const bool hasAccounts = isFile(accountsPath);
        const int s = wholeRecordCount(accountsPath, StudentAccount::kLength);
        // The same rule for the accounts. After it, s is either the roster count or at most 1,
        // which the account loop below depends on.
        if (s != result.rosterCount && s >= 2) {
            result.stop = PackAndSortResult::Stop::AccountsDiffer;
            return result;
        }
        // Old numbers index the reverse table, which ends at kMaxOld. A longer roster would have
        // students whose numbers could not be translated.
        if (result.rosterCount > RenumberTable::kMaxOld) {
            result.stop = PackAndSortResult::Stop::RosterTooLong;
            return result;
        }
        // Every file the run rewrites is judged, in the very bytes it renumbers, as its own
        // screens judge it: a file they name as damaged stops the run, where renumbered it would
        // look sound. The lockers as the locker list reads them.
        LockerTable lockerList;
        if (isFile(lockersPath))
            lockerList.load(lockersPath);
        // These bytes are kept for the lockers' turn near the end, so what was checked is exactly
        // what gets renumbered.
        const QByteArray lockers = lockerList.bytesRead();
        // Every database must fit the roster: block X of the new file is old block Old(X).
        QVector<Database> databases;
        for (char c = 'A'; c <= 'Z'; ++c) {
            const QChar letter = QLatin1Char(c);
            if (!UserDatabaseStructure::isDefined(dataPath, letter, yearCode))
                continue;
            const QString structure = resolveFileName(UserDatabaseStructure::fileName(dataPath, letter, yearCode));
            const int rl = UserDatabaseStructure::read(structure).recordLength;
            if (rl <= 0)
                continue;
            Database db{letter, resolveFileName(UserDatabaseData::fileName(dataPath, letter, yearCode)), rl};
            const qint64 length = isFile(db.path) ? QFileInfo(db.path).size() : 0;
            // Reordering picks blocks by old roster number, so records past the end of the roster
            // would vanish. The run stops and names the letter instead. A missing data file has
            // length 0 and passes.
            if (UserDatabaseData::studentCount(length, rl) > result.rosterCount) {
                result.stop = PackAndSortResult::Stop::DatabaseTooLong;
                result.databaseLetter = letter;
                return result;
            }
            locks.hold(db.path);
            databases << db;
        }

        // Keys, sort, map.
        const QByteArray roster = readCheckedRecordBytes(rosterPath);
        QVector<QByteArray> keys;
        for (int n = 1; n <= result.rosterCount; ++n) {
            const QByteArray rec = roster.mid(qsizetype(n - 1) * ReportCardRecord::kLength, ReportCardRecord::kLength);
            // The key carries n, the position in the old roster, even when earlier records are
            // dropped. The other files are still arranged by that position.
            if (keptStudent(rec))
                keys << SortKey(rec, n);
        }
        gauge(2);
        sortKeysByByte(keys);
        const RenumberTable table = RenumberTable::fromSortedKeys(keys);
        result.kept = table.kept();
        // The limit on kept students can only be tested once dropped ones are out of the count.
        // Nothing has been staged yet at this point.
        if (result.kept > RenumberTable::kMaxKept) {
            result.stop = PackAndSortResult::Stop::RosterTooLong;
            return result;
        }

        // A: roster and student data, the old ones kept as ".OLD".
        set.moveFile(rosterPath, oldCopy("STUDENT.OLD"));
        set.writeFile(rosterPath, reorderRecords(roster, ReportCardRecord::kLength, table));
        gauge(3);
        const QByteArray sdf = isFile(sdfPath) ? readCheckedRecordBytes(sdfPath) : QByteArray();
        if (isFile(sdfPath))
            set.moveFile(sdfPath, oldCopy("SDF.OLD"));
        else
            set.writeFile(oldCopy("SDF.OLD"), {});
        // Written even if there was no student data before: reorderRecords then makes a blank
        // record for each kept student, and the file matches the new roster in length.
        set.writeFile(sdfPath, reorderRecords(sdf, StudentDataRecord::kLength, table));
        gauge(4);
        // B, C: schedules and progress reports.
        if (isFile(schedulePath)) {
            const QByteArray bytes = readCheckedRecordBytes(schedulePath);
            set.moveFile(schedulePath, oldCopy("SCHEDULE.OLD"));
            set.writeFile(schedulePath, reorderRecords(bytes, StudentSchedule::kLength, table));
        }
        gauge(5);
        if (isFile(progressPath)) {
            const QByteArray bytes = readCheckedRecordBytes(progressPath);
            set.moveFile(progressPath, oldCopy("PRREPORT.OLD"));
            set.writeFile(progressPath, reorderRecords(bytes, ProgressReportRecord::kLength, table));
        }
        gauge(6);
        // D, E: accounts (whole records, their binary amounts and dates as they are) and the
        // journals of the year.
        if (hasAccounts) {
            gauge(7);
            const QByteArray accounts = readCheckedRecordBytes(accountsPath);
            // reorderRecords is not used here because it fills missing records with blanks, and
            // blanks are no valid binary amounts.
            QByteArray out;
            for (int x = 1; x <= table.kept(); ++x) {
                const int old = table.oldOf(x);
                // Students without an old account are skipped and leave a gap. With s = 1 and old
                // numbers 2, 3 and 1 in new order, the first two are skipped, and at x = 3 two new
                // accounts are added before old account 1 is copied to position 3.
                if (old > s)
                    continue;
                const qsizetype at = qsizetype(x - 1) * StudentAccount::kLength;
                while (out.size() < at) // a position no old account reaches: a new, empty account
                    out += StudentAccount::newAccount().raw();
                out += accounts.mid(qsizetype(old - 1) * StudentAccount::kLength, StudentAccount::kLength);
            }
            set.writeFile(accountsPath, out);
            gauge(8);
            const QDir journals(resolveFileName(PaymentJournal::folderName(billsPath, yearCode)));
            if (journals.exists()) {
                // The journals get the reverse table once for the whole folder. Each one is locked
                // as it is found, since the names are not known before the folder is listed.
                const QVector<int> newNumbers = table.newNumbers();
                for (const QString& name : journals.entryList({QStringLiteral("PAYMENTS.???")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
                    const QString path = journals.filePath(name);
                    locks.hold(path);
                    set.writeFile(path, renumberJournal(readCheckedRecordBytes(path), newNumbers));
                }
            }
            gauge(9);
        }
        // F: the user databases.
        for (const Database& db : std::as_const(databases)) {
            // A defined database without a data file is given blank records for all kept students,
            // so its numbering matches the roster from here on.
            const QByteArray bytes = isFile(db.path) ? UserDatabaseData::readChecked(db.path, db.recordLength) : QByteArray();
            set.writeFile(db.path, reorderRecords(bytes, db.recordLength, table));
        }
        gauge(10);
        // G, H: detentions.
        for (const QString& p : {detNewPath, detOldPath})
            if (isFile(p))
                set.writeFile(p, renumberDetentionFile(readCheckedTextBytes(p), table));
        // I: attendance days.
        for (int day = 1; day <= 185; ++day) {
            const QString path = resolveFileName(AttendanceDayFile::fileName(dataPath, yearCode, day));
            if (isFile(path))
                set.writeFile(path, renumberAttendanceDay(readCheckedTextBytes(path), table));
        }
        gauge(12);
        // J: lockers, rewritten whole like every other file of the run.
        if (isFile(lockersPath))
            set.writeFile(lockersPath, renumberLockers(lockers, table));
        // K: the class lists, built again by the class-list screen.
        const QDir dataDir(dataPath.isEmpty() ? QStringLiteral(".") : resolveFileName(dataPath));
        // These lists were built from the old order and are only staged for removal here, so they
        // survive if the run fails before the commit.
        for (const QString& name : classListFiles(dataPath, yearCode))
            set.removeFile(dataDir.filePath(name));
        gauge(13);
        // Up to this call the year's files have only been read and locked. The locks are still
        // held during the commit and go when the try block ends.
        set.commit();
    } catch (const QepError& e) {
        // Errors raised in the try block end up here, after its locals are gone: the locks are
        // released and an uncommitted set is dropped before the message is built.
        result.stop = PackAndSortResult::Stop::Failed;
        result.failedFile = shownNameOf(e.fileName());
        // The text falls back in steps: the error's own description, then the standard one for its
        // number, then just "error" with the number.
        const QString why = e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description();
        // Both values go into a single arg() call, which fills the places in one pass. With
        // chained calls, a "%2" inside a file name would be taken for a place to fill.
        result.failure = QStringLiteral("Pack and sort stopped at %1: %2.  Nothing was changed.")
                             .arg(result.failedFile.isEmpty() ? QStringLiteral("a file") : result.failedFile,
                                  why.isEmpty() ? QStringLiteral("error %1").arg(e.number()) : why);
    }
    return result;
}

} // namespace qm

/*
 * Reads and writes the student records of a school-defined database and saves its structure, page
 * and data while other machines may be using the same files. UserDatabaseRecords keeps one data
 * file open together with the structure it was opened for. Its record writers all go through
 * update, which locks the record, confirms the file and the layout, and only then applies the
 * caller's change. lengthenTo and saveStructure lock the whole data file instead, saveStructure
 * where that file exists. open has to come first, since the record length and the item offsets
 * come from there.
 */
#include "userdb/data/user_database_store.h"
#include "base/commit_record.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_update.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "userdb/data/structure_edit.h"
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {
// The lock is asked for once: a lock held elsewhere goes to the error screen's retry.
constexpr int kNoWait = 0;

// Reads through the descriptor the lock already holds, so the bytes come from the very file that
// is locked and not from whatever its name leads to by now.
QByteArray readWholeFd(int fd, const QString& shownName) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw QepError::fromErrno(errno, shownName);
    QByteArray out(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < out.size()) {
        const ssize_t r = ::pread(fd, out.data() + got, std::size_t(out.size() - got), off_t(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw QepError::fromErrno(errno, shownName);
        // The file can be shorter by now than fstat said; the truncate below drops the
        // uninitialised bytes that were never filled.
        if (r == 0)
            break;
        got += r;
    }
    out.truncate(got);
    return out;
}
} // namespace

void UserDatabaseRecords::open(const QString& dataPath, QChar letter, const QString& yearCode,
                               const UserDatabaseStructure& loaded) {
    m_dataPath = dataPath;
    m_yearCode = yearCode;
    m_letter = letter;
    m_structure = loaded;
    m_offsets = loaded.offsets();
    m_path = openablePath(UserDatabaseData::fileName(dataPath, letter, yearCode));
    // A structure without a record length still opens, with a record size of 1; items, update and
    // bytesAt test the real length and leave the file alone when it is 0.
    m_file.open(m_path, std::max(1, loaded.recordLength));
}

void UserDatabaseRecords::reopen() {
    m_file.close();
    m_file.open(m_path, std::max(1, m_structure.recordLength));
}

int UserDatabaseRecords::studentCount() const {
    return UserDatabaseData::studentCount(m_file.byteLength(), m_structure.recordLength);
}

void UserDatabaseRecords::checkText(const QByteArray& record, int n) const {
    checkRecordText(record, n, UserDatabaseData::shownName(m_letter, m_yearCode));
}

QStringList UserDatabaseRecords::items(int n) {
    if (m_structure.recordLength <= 0 || n < 1)
        return UserDatabaseData::cut(QString(), m_structure.items);
    const QByteArray record = m_file.read(n);
    checkText(record, n);
    return UserDatabaseData::cut(fromStored(record), m_structure.items);
}

// A missing structure counts as changed. Only the record length and item sizes are compared, so a
// new description or place on the page does not stop a save.
bool UserDatabaseRecords::structureStillLoaded() const {
    const QString name = UserDatabaseStructure::fileName(m_dataPath, m_letter, m_yearCode);
    if (!fileExists(name))
        return false;
    return UserDatabaseStructure::read(name).sameRecordLayout(m_structure);
}

// Runs change on student n's record under its lock. The callback returns true to have the record
// written and false to leave it, with the reason kept in moved or changed. A moved file is
// reopened and the step tried again; a changed structure ends it, since the caller's items no
// longer fit.
UserDatabaseRecords::Outcome UserDatabaseRecords::update(int n, bool checkStructure,
                                                         const std::function<void(QByteArray&)>& change) {
    // Nothing is read or written for student 0 or for a record of no length.
    if (n < 1 || m_structure.recordLength <= 0)
        return Outcome::Done;
    for (int tries = 0;; ++tries) {
        bool moved = false, changed = false;
        updateRecordLocked(m_file, n, [&](QByteArray& rec) {
            // Asked under the lock, not before: another file can take this name between the
            // opening and the lock, and a write to the old one would be lost.
            if (!m_file.stillAtItsName()) {
                moved = true;
                return false;
            }
            // After a reopen the layout is compared even when the caller did not ask, because the
            // new file may hold records converted to another structure.
            if ((checkStructure || tries > 0) && !structureStillLoaded()) {
                changed = true;
                return false;
            }
            checkText(rec, n);
            change(rec);
            return true;
        });
        if (!moved)
            return changed ? Outcome::StructureChanged : Outcome::Done;
        // tries starts at 0, so there are 20 reopenings, and the 21st attempt to find the file
        // moved gives up.
        if (tries == 20)
            throw QepError(err::FileInUse, UserDatabaseData::shownName(m_letter, m_yearCode));
        reopen();
    }
}

UserDatabaseRecords::Outcome UserDatabaseRecords::saveChanged(int n, const QStringList& before, const QStringList& after) {
    return update(n, true, [&](QByteArray& rec) {
        for (qsizetype i = 0; i < m_structure.items.size(); ++i) {
            const int size = m_structure.items[i].size;
            // Both sides are cut or padded to the item's size, so trailing blanks are no change:
            // at size 4, "AB" equals "AB  ". Items the user left alone are not written, which
            // keeps what another machine saved in them meanwhile.
            const QString b = before.value(i).leftJustified(size, u' ', true);
            const QString a = after.value(i).leftJustified(size, u' ', true);
            if (a != b)
                UserDatabaseData::putItem(rec, m_offsets[i], size, a);
        }
    });
}

UserDatabaseRecords::Outcome UserDatabaseRecords::fill(int n, const QVector<bool>& marked, const QStringList& values,
                                                       bool blanksOnly, bool checkStructure) {
    return update(n, checkStructure, [&](QByteArray& rec) {
        for (qsizetype i = 0; i < m_structure.items.size(); ++i) {
            if (!marked.value(i))
                continue;
            const int size = m_structure.items[i].size;
            const int at = m_offsets[i];
            if (blanksOnly) {
                const QByteArray now = rec.mid(at, size);
                if (now.count(' ') != now.size())
                    continue;
            }
            UserDatabaseData::putItem(rec, at, size, values.value(i));
        }
    });
}

UserDatabaseRecords::Outcome UserDatabaseRecords::putBytes(int n, int offset, int size, const QByteArray& bytes,
                                                           bool checkStructure) {
    return update(n, checkStructure, [&](QByteArray& rec) {
        QByteArray v = bytes.left(size);
        v.append(QByteArray(size - v.size(), ' '));
        // Only what fits goes in: in a record of 10 bytes, offset 8 and size 5 leave room for 2.
        // Replacing as many bytes as are put in keeps the record's length.
        const int room = std::min<int>(size, int(rec.size()) - offset);
        if (offset >= 0 && room > 0)
            rec.replace(offset, room, v.left(room));
    });
}

QByteArray UserDatabaseRecords::bytesAt(int n, int offset, int size) {
    QByteArray v;
    if (n >= 1 && m_structure.recordLength > 0) {
        const QByteArray record = m_file.read(n);
        checkText(record, n);
        v = record.mid(offset, size);
    }
    v.append(QByteArray(std::max<qsizetype>(0, size - v.size()), ' '));
    return v;
}

qint64 UserDatabaseRecords::lengthenTo(qint64 target, const std::function<bool(qint64)>& progress) {
    const QString shown = UserDatabaseData::shownName(m_letter, m_yearCode);
    qint64 written = 0;
    {
        FileLock lock(m_path, shown, FileLock::Kind::Exclusive, FileLock::Missing::Create, kNoWait);
        const int fd = lock.fd();
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            throw QepError::fromErrno(errno, shown);
        const QByteArray blanks(64 * 1024, ' ');
        for (qint64 at = st.st_size; at < target;) {
            // 150000 missing bytes go out as 65536, 65536 and 18928. at moves by what pwrite
            // really took, so a short write carries on where it stopped.
            const qint64 chunk = std::min<qint64>(blanks.size(), target - at);
            const ssize_t w = ::pwrite(fd, blanks.constData(), std::size_t(chunk), off_t(at));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                throw QepError::fromErrno(errno, shown);
            at += w;
            written += w;
            if (progress && !progress(written))
                break;
        }
    }
    // The lock was taken on the file at the name, which may no longer be the one m_file holds;
    // studentCount must see the lengthened file.
    if (!m_file.stillAtItsName())
        reopen();
    return written;
}

void removeDatabaseFile(const QString& storedPath, const QString& shownName, bool lockFirst) {
    if (!fileExists(storedPath))
        return;
    const QString path = openablePath(storedPath);
    std::unique_ptr<FileLock> lock;
    if (lockFirst)
        lock = std::make_unique<FileLock>(storedPath, shownName, FileLock::Kind::Exclusive, FileLock::Missing::MustExist, kNoWait);
    QFile f(path);
    if (!f.remove() && f.exists())
        throw QepError::fromFile(f);
}

QByteArray fileBytesNow(const QString& storedPath) {
    QFile f(resolveFileName(storedPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

StructureSaveOutcome saveStructure(const StructureSave& save) {
    const QString dataName = UserDatabaseData::fileName(save.dataPath, save.letter, save.yearCode);
    const QString structureName = UserDatabaseStructure::fileName(save.dataPath, save.letter, save.yearCode);
    const QString pageName = UserDatabaseReport::fileName(save.dataPath, save.letter, save.yearCode);
    // Held until the function returns, so it covers the comparisons below, the conversion and the
    // commit. Without a data file there is nothing to lock.
    std::unique_ptr<FileLock> lock;
    if (fileExists(dataName))
        lock = std::make_unique<FileLock>(dataName, UserDatabaseData::shownName(save.letter, save.yearCode),
                                          FileLock::Kind::Exclusive, FileLock::Missing::MustExist, kNoWait);
    if (fileBytesNow(structureName) != save.structureAsRead)
        return StructureSaveOutcome::ChangedElsewhere;
    if (save.page && fileBytesNow(pageName) != save.pageAsRead)
        return StructureSaveOutcome::ChangedElsewhere;
    const QString structurePath = openablePath(structureName);
    // A missing structure is made as a new file, which fails if another machine has taken the name
    // since the comparison; an existing one is replaced through the set.
    const bool made = !QFileInfo::exists(structurePath);
    if (made && !writeNewFile(structurePath, save.structureBytes))
        return StructureSaveOutcome::ChangedElsewhere;
    // The structure, its page and the converted data land together or not at all; a new
    // structure has landed already, and what goes with it follows.
    CommitRecord set(QFileInfo(structurePath).absolutePath());
    if (!made)
        set.writeFile(structurePath, save.structureBytes);
    if (save.page)
        set.writeFile(openablePath(pageName), UserDatabaseReport::bytesOf(*save.page));
    // The data is read here, under the lock, so entries saved since the screen opened are
    // converted too.
    if (save.convert && lock) {
        const QByteArray old = readWholeFd(lock->fd(), UserDatabaseData::shownName(save.letter, save.yearCode));
        if (!old.isEmpty() && needsConversion(save.oldStructure, save.newStructure, save.origins))
            set.writeFile(openablePath(dataName), convertRecords(old, save.oldStructure, save.newStructure, save.origins));
    }
    if (set.stepCount() > 0)
        set.commit();
    return StructureSaveOutcome::Saved;
}

} // namespace qm

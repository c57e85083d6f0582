#pragma once
// Rewriting a file whole without ever leaving half of it: the bytes go into a temporary file
// beside it, which is then renamed over the old one. A writer holds a lock on its temporary
// file until the rename, so a temporary file that nobody holds was left by a save that was
// killed; the next save of the same file removes such leftovers. On a share a lock taken on
// another machine may not be seen here: a temporary there is a leftover only when it is also
// older than any save takes, by the share's clock.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;

namespace qm {

// A whole-file rewrite in two steps, for a set of files that must change together: the
// constructor puts the bytes into a locked temporary file beside the target (the target is not
// touched); commit() renames it over the target. Dropped without commit(), it removes its
// temporary file. Raises QepError as writeFileWhole does.
class PendingWrite {
public:
    // The name is a stored one (resolveFileName).
    PendingWrite(const QString& storedPath, const QByteArray& data);
    // The bytes read from the open source to its end; a failed read raises the source's error.
    PendingWrite(const QString& storedPath, QFile& source);
    ~PendingWrite();
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;
    void commit();
    const QString& path() const { return m_path; }

private:
    friend bool writeNewFile(const QString&, const QByteArray&);
    struct AsNew {};
    PendingWrite(const QString& storedPath, const QByteArray& data, AsNew);
    bool claim();
    void open();
    void put(const char* data, qint64 size);
    void flush();
    void discard();
    QString m_path;
    QString m_resolved; // the file the stored name led to
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_new = false;   // the name is claimed, never put over a file
    bool m_taken = false; // a new file's name was another's already
};

// True while the name still leads to the file the descriptor holds (no one removed or replaced
// it since it was opened).
bool nameHoldsFile(int fd, const QByteArray& nativeName);
// Eight random letters and digits, for names of temporary files.
QString randomFileTag();

// A write lock on the whole open file, held through its open file description until it is
// closed, so it goes away with a holder that is killed; false while another holds it.
bool lockWholeFile(int fd);

// Locks a file this process has just made under a new name of its own. False when another
// process held the lock for that moment or took the file away; the file made is then gone too.
bool lockFileMadeHere(int fd, const QByteArray& nativeName);

// A lock on a file (or on a range of its bytes, which may lie past its end) for a scope, held
// through its own open file description, so a holder that is killed lets it go. Exclusive for
// one writer, Shared among readers. A file replaced by a rename while this waited is opened and
// locked afresh. Waits up to waitMs for a lock held elsewhere, then raises QepError 70 naming
// shownName. A missing file is created (Create), is QepError 53 naming shownName (MustExist),
// or is simply not locked (IfPresent: held() false).
struct FileLockRange {
    qint64 start = 0;
    qint64 length = 0; // 0: to the end and beyond, the whole file
};
class FileLock {
public:
    enum class Kind { Exclusive, Shared };
    enum class Missing { Create, MustExist, IfPresent };
    using Range = FileLockRange;
    FileLock(const QString& storedPath, const QString& shownName, Kind kind = Kind::Exclusive,
             Missing missing = Missing::Create, int waitMs = 1000, Range range = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_fd >= 0; }
    // The open descriptor, for reading and writing the file under the lock.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// The name still leads to the file the descriptor holds (no one renamed another over it).
bool nameLeadsTo(int fd, const QByteArray& nativeName);

// Where the folder lies on a share that, as far as this machine can tell, does not pass the
// locks taken here to the other machines (a share mounted with local locks only, or a lock taken
// through the share not seen through the folder it shows): a sentence saying so, for the start;
// empty where locks are passed or nothing tells.
QString locksNotPassedNote(const QString& folder);

// Replaces the file (a stored name, resolved here) by data. The old file stays
// whole until the rename; its permissions are kept. Raises QepError (52 for a bad name, 75 when
// the path is a folder, the errno's number otherwise) and then leaves the old file as it was.
void writeFileWhole(const QString& path, const QByteArray& data);
// Writes data as a new file under the name given, which it claims: the name is taken in one
// step that fails when any file has it (so of two machines saving one name at once, one gets
// it), and the file is never put over another. False, with nothing written, when a file has
// the name in any letter case already or gets it meanwhile. Raises QepError as writeFileWhole.
bool writeNewFile(const QString& path, const QByteArray& data);
// Writes data as a new file prefix + n + suffix in the folder, n the first number from n on
// whose name no file has in any letter case and that this save claims (writeNewFile); returns
// its path, n left at its number.
QString writeNewNumberedFile(const QString& folder, const QString& prefix, const QString& suffix, int& n, const QByteArray& data);
// Makes an empty file under the name, claimed as writeNewFile claims it, for a writer that
// fills it itself; false when a file has the name in any letter case.
bool claimEmptyFile(const QString& path);
// For tests: the ways of claiming a name that this process skips, as a file system that lacks
// them does (1: a rename that refuses to replace; 2: that and hard links).
void skipNameClaimWaysForTests(int ways);
// For tests: called by each save just before its new file takes its name (the path), while
// its change to the folder is under way (another machine's change then falls inside it).
void setBeforeNamingHookForTests(std::function<void(const QString& path)> hook);

// The same for a file of fixed records: each record cut or padded with zero bytes to
// recordLength.
void writeRecordsAtomically(const QString& path, const QList<QByteArray>& records, int recordLength);

// A temporary file, open here, that a killed writer left: its lock can be taken, its name still
// leads to it and, on a share, it has not changed for longer than any save takes.
bool abandonedTemporary(int fd, const QByteArray& nativeName);

// The leftovers of killed saves of this file, and their removal (a temporary file that a live
// writer holds, or on a share one young enough to be a live writer's, is left alone). Returns
// how many were removed.
QStringList leftoverTemporaryFiles(const QString& path);
int removeLeftoverTemporaryFiles(const QString& path);

} // namespace qm

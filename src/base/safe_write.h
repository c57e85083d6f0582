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
#include <optional>

class QFile;

namespace qm {

// Which file a name led to when the user was asked about it (device and file number).
struct FileIdentity {
    quint64 device = 0, number = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The file the name leads to now (a link followed); nullopt when none.
std::optional<FileIdentity> fileIdentityOf(const QString& nativePath);

// A whole-file rewrite in two steps, for a set of files that must change together: the
// constructor puts the bytes into a locked temporary file beside the target (the target is not
// touched); commit() renames it over the target. Dropped without commit(), it removes its
// temporary file. Raises QepError as writeFileWhole does.
//
// A file made over a long run (a report, a printout) is written piece by piece (Streamed,
// write()), into a file of no name where the disk has them, so that a writer killed on the
// way leaves nothing behind; at the end it replaces the file (commit, commitOver) or takes a
// free name (claim), and when the name is another's by then, it is kept for the next try.
class PendingWrite {
public:
    // The name is a stored one (resolveFileName).
    PendingWrite(const QString& storedPath, const QByteArray& data);
    // The bytes read from the open source to its end; a failed read raises the source's error.
    PendingWrite(const QString& storedPath, QFile& source);
    struct Streamed {};
    PendingWrite(const QString& storedPath, Streamed);
    ~PendingWrite();
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;
    // Streamed: the bytes follow those written before. How many were written, or -1 with
    // errno set when none could be; a failed write leaves the file as it was for another try.
    qint64 write(const char* data, qint64 size);
    // The open file, for a writer that writes it itself or hands its bytes to the disk early.
    int descriptor() const { return m_fd; }
    // A path that opens the file being written, for a writer that opens it by name.
    QString writablePath();
    // Puts the file in place of the target (any file there is replaced).
    void commit();
    // commit() over `existing` (a path on disk) only while it still leads to the file
    // `replaced`, or claim() when it leads to none; false, the bytes kept, otherwise.
    bool commitOver(const QString& existing, const FileIdentity& replaced);
    // Gives the file the name (the stored one given, in the target's folder; empty: the
    // target's) only while no file has it in any letter case, in one step that fails when
    // another takes it meanwhile. The path taken, spelled as asked in the folder as found;
    // empty, the bytes kept, when the name was another's.
    QString claim(const QString& storedPath = {});
    const QString& path() const { return m_path; }

private:
    void open(bool streamed = false);
    void put(const char* data, qint64 size);
    void flush();
    void discard();
    void nameTemporary();
    QString m_path;
    QString m_resolved; // the file the stored name led to
    QByteArray m_target;
    QByteArray m_temp;  // empty while the file has no name
    int m_fd = -1;
    bool m_flushed = false;
};

// The claims of the name that were cut short are finished: a second name of the file (the
// temporary a claim linked to it) goes, and an empty file under the name with a claim's
// temporary beside it (a claim killed between making the name and filling it) gets that
// temporary's bytes. The path is one on disk (resolved). True when a claim was finished.
bool finishInterruptedClaims(const QString& path);
// What every save of a file does first, and every listing of a folder of new files for each
// name: the file's claims cut short are finished (finishInterruptedClaims), then the leftovers
// of its killed saves go (removeLeftoverTemporaryFiles).
void settleCutShortSaves(const QString& path);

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
// the name in any letter case already or gets it meanwhile; `taken` gets the path made
// (PendingWrite::claim). Raises QepError as writeFileWhole.
bool writeNewFile(const QString& path, const QByteArray& data, QString* taken = nullptr);
// Writes data as a new file prefix + n + suffix in the folder, n the first number from n on
// whose name no file has in any letter case and that this save claims (writeNewFile); returns
// the path made, n left at its number.
QString writeNewNumberedFile(const QString& folder, const QString& prefix, const QString& suffix, int& n, const QByteArray& data);
// Writes data under a name the user chose: a free name is claimed (writeNewFile); a file that
// has the name, found before or meanwhile, is replaced only when replace(its path) says so, and
// only while the name still leads to the file asked about (else the question comes again).
// False when the user kept the other file.
bool writeUnderChosenName(const QString& path, const QByteArray& data, const std::function<bool(const QString& existing)>& replace);
// For tests: the ways of claiming a name that this process skips, as a file system that lacks
// them does (1: a rename that refuses to replace; 2: that, hard links and files of no name).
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

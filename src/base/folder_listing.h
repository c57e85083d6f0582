#pragma once
// What a folder holds, read from the folder: the entry a name matches whatever its letter case,
// and the temporary files that saves leave beside a file.
//
// A folder's listing is kept and checked against the folder's time stamps at each question, so
// that a run writing or looking up many files (a mail merge's letters, a report to a new
// document, the permanent-record transfers), and every save for its own name and leftovers,
// reads each folder once. Such a run holds a FolderListingScope: while one lives, every folder's
// listing is kept; outside runs only those of a few big folders, where a reading costs more than
// the save, so that a save on its own costs the same in a folder of 10 files or of 10,000. The
// program's own saves keep a kept listing current (FolderChange). Any other change to the folder
// (another machine's file, a file this program made by other means) changes the folder's time
// stamps or, on a disk of this machine, is told by the system, and the folder is read afresh at
// the next question. On a share, where another machine's change is not told, a listing takes
// the folder's stamp after the program's own change where the stamp is that change's by the
// share's clock (fine stamps, none later than the file it made), and a name a listing kept so
// lacks is looked up on the share in the spellings new files are given; a listing read within
// a few seconds of the folder's last change by the share's clock is read again at the next
// question. Only a change a share does not show yet, or one in an odd letter case made in the
// moment of the program's own, can go unseen there. Scopes may nest and may end in any order.
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

class FolderListingScope {
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;
};

// Between a file's name and the tag of a save's temporary file beside it.
QString saveTemporaryMark();

// The entry of the folder that is the name but for letter case, the first in code-unit order
// (upper case before lower) where several are; empty when there is none.
QString folderEntryMatching(const QString& folder, const QString& name);

// Every entry of the folder that is the name but for letter case, in code-unit order.
QStringList folderEntriesMatching(const QString& folder, const QString& name);

// The least number n, from `from` (at least 1) on, for which prefix + n + suffix (n without
// leading zeros) names no entry of the folder in any letter case; `from` when the folder cannot
// be read.
int firstFreeNumberedName(const QString& folder, const QString& prefix, const QString& suffix, int from);

// The temporary files of saves of the file name in the folder (name, the mark, a tag), as
// paths in the folder, in name order.
QStringList saveTemporariesIn(const QString& folder, const QString& fileName);

// A change this program makes to a folder's entries, made between construction and
// destruction, told to a kept listing so that it stays current.
class FolderChange {
public:
    explicit FolderChange(const QString& folder);
    ~FolderChange();
    FolderChange(const FolderChange&) = delete;
    FolderChange& operator=(const FolderChange&) = delete;
    void added(const QString& name);
    void removed(const QString& name);
    // The entry (still there) whose own stamp the last change gave too: another name of a file
    // whose name was removed.
    void stampedWith(const QString& name) { m_lastAdded = name; }

private:
    QString m_folder;
    QString m_key;       // empty: no listing of the folder is kept
    QString m_lastAdded; // the entry this change added last
};

// How many times this thread has read a folder whole; tests and benchmarks watch it.
qint64 folderReadsSoFar();

// The folder lies on a disk of this machine, whose system tells every change to it and
// settles every name in it itself (not a network share).
bool folderOnLocalDisk(const QString& folder);

// What the clock the folder's stamps come from reads now, in milliseconds since 1970: this
// machine's for a disk of its own; for a share the least its server's can read, as learned
// from the stamp it gave the last file this program made on it; none before it made any there.
std::optional<qint64> folderClockNowMs(const QString& folder);

// For tests: folders are not watched, as on a share where another machine's changes are not
// told.
void skipFolderWatchesForTests(bool skip);
// For tests: this machine's clock reads this much ahead of the true time (behind when
// negative), as against a share whose server keeps its own.
void setClockAheadForTests(qint64 ms);

} // namespace qm

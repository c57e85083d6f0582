#pragma once
// Saves that change several files at once, so that a kill or a crash at any moment leaves the
// folder wholly as it was or wholly as the save left it.
//
//   CommitRecord set(dataFolder);               // the record, held under its lock from here on
//   set.writeFile(path, bytes);                 // staged: written under a temporary name
//   set.moveFile(from, to);                     // staged: as if renamed, in the order staged
//   set.removeFile(path);
//   set.writeBytes(recordFile, n, offset, b);   // staged: bytes of record n, written in place
//   set.commit();                               // the record is written, the steps run, it goes
//
// Nothing a save stages touches its files before commit(). commit() first makes every new file
// (a moved file is linked or copied under a temporary name beside its new place) and flushes
// it, locks every record edited in place, then writes the record of the steps into the
// root folder's ".qmsaves" folder and flushes it and that folder once; only then do the steps
// run (renames of the temporary files over their targets, removals, in-place writes), each of
// which gives the same result when run twice. The record then goes. Dropped without commit(),
// or when commit() fails before the record is whole, the set removes its temporary files and
// has changed nothing.
//
// The record names each file by its path under the root folder, so that any machine, whatever
// path it reaches the share by, finishes it against its own path to that folder. A file of
// another folder the program keeps saves for (watchSaveFolder: the bills, the alumni folder, the
// ID file's folder) is named by that folder's mark, a random name kept in its ".qmsaves". A file
// outside all of them cannot be staged. The record also holds what each file it replaces or edits was when it was
// written (length and time of a replaced file, a digest of the edited bytes).
//
// The record is held under an open-file-description lock from the set's start until it goes,
// so a holder that is killed lets it go, on this machine or another. settleInterruptedSaves()
// finishes a set whose record is whole and removes the temporary files of one whose record is
// not, only when it can take that lock: a set another process is still saving is left alone.
// A whole record is not obeyed, but set aside (renamed ".aside", with a note said once through
// takeSetAsideNotes) when its shape or check sum is wrong, when it names a file outside its
// folders (an absolute name, "..", a link that leads out), when its own folder is watched here
// and it names a file by a mark that no watched folder carries (lost or replaced) or that two
// carry (a folder copied with its ".qmsaves"), when a file it replaces and the new copy are
// both gone, or when a file it was still to change was changed after it was written: then it
// is undone when none of its steps ran, and stopped, its new copies kept, when some did.
// Records of the first version (absolute names) are finished only when their files lie under
// the folder as this machine reaches it. A set this machine cannot finish (a file it may not
// write, a folder or a link where the record names a file, a record past the largest file the
// disk holds) is left as it is for a machine that can: it is said once with the file and the
// reason (SettleReport::cannotFinish, takeSetAsideNotes), a reader or a writer of a file it
// names gets that reason as QepError 75, and every other file goes on as ever.
//
// A set whose record this machine may only read is said by the files it holds back, which are
// refused until a machine that may write finishes it. The records folder, the records and the
// folder's mark take the folder's own mode (without the search bits for files), never the
// saving user's umask, so every user who may read the folder may read them; a records folder or
// a record this machine still cannot read is said once (takeSetAsideNotes), and no file of that
// folder is saved here (QepError 75 with that sentence) until it can be read.
//
// The program settles its folders at start-up; every file the base readers open under a
// watched folder has the watched folders settled first, and every in-place write (RecordFile)
// and whole-file replacement has the dead sets that name its file finished first.
//
// Raises QepError: 70 when a record edited in place stays locked by another machine, the
// file's own error number when a file cannot be written, 75 for a file outside the root and
// the watched folders and for a file of a folder whose mark another folder carries. A failure
// after the record is whole (a disk that went away) leaves the record for the next open to
// finish.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace qm {

class RecordFile;

class CommitRecord {
public:
    // rootFolder: the folder whose ".qmsaves" folder holds the record (the data folder, the
    // bills folder); the files of the set may lie anywhere under it. Settles the folder first.
    explicit CommitRecord(const QString& rootFolder);
    ~CommitRecord();
    CommitRecord(const CommitRecord&) = delete;
    CommitRecord& operator=(const CommitRecord&) = delete;

    // Names are stored ones, resolved here (resolveFileName).
    // The file (made when missing) will hold data. A file there only under another letter case
    // is replaced by one under the name given.
    void writeFile(const QString& storedPath, const QByteArray& data);
    // The same for a file of fixed records: each cut or padded with zero bytes to recordLength.
    void writeRecords(const QString& storedPath, const QList<QByteArray>& records, int recordLength);
    // The same file written piece by piece, for one too large to be held whole in memory beside
    // its source: the bytes go on in the order appended; commit() flushes it and puts it in place.
    class StagedFile {
    public:
        void append(QByteArrayView bytes);
    private:
        friend class CommitRecord;
        StagedFile(int fd, const QString& shown) : m_fd(fd), m_shown(shown) {}
        int m_fd;
        QString m_shown;
    };
    StagedFile stageFile(const QString& storedPath);
    // The file at `from` (as the set leaves it so far) goes to `to`, which it replaces.
    void moveFile(const QString& storedFrom, const QString& storedTo);
    // The file goes (a missing file is no error).
    void removeFile(const QString& storedPath);
    // Bytes of record n (from 1) of an open record file, from offset within the record. The
    // record's lock is taken through the file at commit() and held until it ends, unless the
    // caller holds it already (then it stays the caller's). Past the end, the file grows.
    void writeBytes(RecordFile& file, int n, int offset, const QByteArray& bytes);

    // Runs the set. Once it returns, every change is made and on the disk.
    void commit();

    // True once the record is whole: from then on the set is finished, by commit() or, when
    // commit() failed on the way, by the next open of the folder.
    bool recorded() const;
    // How many files and records the set changes so far.
    int stepCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

struct SettleReport {
    QStringList finished; // the files of sets that were finished
    int undone = 0;       // sets whose record was not whole: their temporary files removed
    int busy = 0;         // sets another process is still saving
    QStringList setAside; // sets not finished (see above), each said in a sentence naming its files
    QStringList notHere;  // sets naming a folder this machine does not watch, left for one that does
    QStringList cannotFinish; // sets this machine cannot finish, each said with its file and why
};

// Finishes or undoes every interrupted set of the folder (see above). A set that is still
// being saved elsewhere and has begun its steps raises QepError 70 naming `waitFor` when it
// names that file; otherwise it is counted as busy and left.
SettleReport settleInterruptedSaves(const QString& rootFolder, const QString& waitFor = {});
// The notes of the sets set aside in the folder and not said yet, each given once, to one
// machine; then those of the folder's sets this process cannot finish, each given once.
QStringList takeSetAsideNotes(const QString& rootFolder);

// Folders whose sets the base readers settle before they open a file under them.
void watchSaveFolder(const QString& rootFolder);
void clearWatchedSaveFolders();
// What the readers call: settles the watched folders when the path lies under one.
void settleBeforeOpen(const QString& path);
// What an in-place writer or a replacement of the file calls first: the dead sets that name
// the file are finished (waiting a moment for a live one that replaces it). True when a set
// was finished: the caller's open file may have been replaced.
bool settleBeforeWrite(const QString& path);

// Numbered points of the multi-file saves where a test may end the process: with
// QM_KILL_AT_STEP=n in the environment, the n-th point reached kills the process at once.
// The commit record passes one after each file it makes, each step it runs and at its edges;
// a save may add its own.
void saveStepReached();
// How many such points this process has passed.
int saveStepsReached();

} // namespace qm

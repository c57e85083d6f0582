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
// The record is held under an open-file-description lock from the set's start until it goes,
// so a holder that is killed lets it go, on this machine or another. settleInterruptedSaves()
// finishes a set whose record is whole and removes the temporary files of one whose record is
// not, only when it can take that lock: a set another process is still saving is left alone.
// The program settles its folders at start-up, and every file the base readers open under a
// watched folder (watchSaveFolder) has that folder settled first.
//
// Raises QepError: 70 when a record edited in place stays locked by another machine, the
// file's own error number when a file cannot be written. A failure after the record is whole
// (a disk that went away) leaves the record for the next open to finish.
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

    // Paths are native paths, already resolved (resolveFileName).
    // The file at path (made when missing) will hold data.
    void writeFile(const QString& path, const QByteArray& data);
    // The same for a file of fixed records: each cut or padded with zero bytes to recordLength.
    void writeRecords(const QString& path, const QList<QByteArray>& records, int recordLength);
    // The file at `from` (as the set leaves it so far) goes to `to`, which it replaces.
    void moveFile(const QString& from, const QString& to);
    // The file goes (a missing file is no error).
    void removeFile(const QString& path);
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
};

// Finishes or undoes every interrupted set of the folder (see above). A set that is still
// being saved elsewhere and has begun its steps raises QepError 70 naming `waitFor` when it
// names that file; otherwise it is counted as busy and left.
SettleReport settleInterruptedSaves(const QString& rootFolder, const QString& waitFor = {});

// Folders whose sets the base readers settle before they open a file under them.
void watchSaveFolder(const QString& rootFolder);
void clearWatchedSaveFolders();
// What the readers call: settles the watched folder the path lies under, if any.
void settleBeforeOpen(const QString& path);

// Numbered points of the multi-file saves where a test may end the process: with
// QM_KILL_AT_STEP=n in the environment, the n-th point reached kills the process at once.
// The commit record passes one after each file it makes, each step it runs and at its edges;
// a save may add its own.
void saveStepReached();
// How many such points this process has passed.
int saveStepsReached();

} // namespace qm

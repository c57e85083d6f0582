#pragma once
// The detention files are rewritten whole and appended to by four screens on several
// machines. A save holds a lock on each file it changes from its first read to its last write,
// so two saves follow each other instead of one losing the other's lines. The lock is an
// open-file-description lock on the whole file; a file replaced by a rename while a waiter
// held the old one is opened and locked again.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qm {

class FileLock;

class DetentionFilesLock {
public:
    // Locks the files in the order given (DETNEW.L before DETOLD.L, everywhere), each created
    // empty when missing unless it is named in mustExist (then QepError 53). Waits up to
    // waitMs for a lock held elsewhere, then raises QepError 70 naming the file (shownName)
    // after letting go of what it holds.
    struct File {
        QString path;      // stored path
        QString shownName; // the name the error screen shows ("DETNEW.L26")
        bool mustExist = false;
    };
    explicit DetentionFilesLock(const std::vector<File>& files, int waitMs = 1000);
    ~DetentionFilesLock();
    DetentionFilesLock(const DetentionFilesLock&) = delete;
    DetentionFilesLock& operator=(const DetentionFilesLock&) = delete;

private:
    std::vector<std::unique_ptr<FileLock>> m_locks;
};

// How long a save waits for the other machine's lock before the error screen is shown;
// tests shorten or lengthen it.
void setDetentionLockWait(int ms);
int detentionLockWait();

} // namespace qm

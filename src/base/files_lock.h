#pragma once
// Files rewritten whole by screens on several machines: a save holds a lock on each file it
// changes from its first read to its last write, so two saves follow each other instead of one
// losing the other's work. The lock is an open-file-description lock on the whole file; a file
// replaced by a rename while a waiter held the old one is opened and locked again.
#include <QString>
#include <vector>

namespace qm {

class WholeFilesLock {
public:
    // Locks the files in the order given (every save of the same files takes them in the same
    // order), each created empty when missing unless it is named in mustExist (then QepError
    // 53). Waits up to waitMs for a lock held elsewhere, then raises QepError 70 naming the file
    // (shownName) after letting go of what it holds.
    struct File {
        QString path;      // stored path
        QString shownName; // the name the error screen shows ("DETNEW.L26")
        bool mustExist = false;
    };
    explicit WholeFilesLock(const std::vector<File>& files, int waitMs = 1000);
    ~WholeFilesLock();
    WholeFilesLock(const WholeFilesLock&) = delete;
    WholeFilesLock& operator=(const WholeFilesLock&) = delete;

private:
    void releaseAll();
    std::vector<int> m_fds;
};

} // namespace qm

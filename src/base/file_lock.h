#pragma once
// Whole-file locks for saves that rewrite or lengthen a shared file: an open-file-description
// lock on the whole file, held from the save's first read to its last write, so two machines'
// saves follow each other instead of one losing the other's work. A file replaced by a rename
// while a waiter held the old one is opened and locked again.
#include <QString>
#include <QByteArray>
#include <vector>

namespace qm {

class WholeFilesLock {
public:
    // Locks the files in the order given, each created empty when missing unless it is named in
    // mustExist (then QepError 53). Waits up to waitMs for a lock held elsewhere, then raises
    // QepError 70 naming the file (shownName) after letting go of what it holds.
    struct File {
        QString path;      // stored path
        QString shownName; // the name the error screen shows ("DETNEW.L26")
        bool mustExist = false;
    };
    explicit WholeFilesLock(const std::vector<File>& files, int waitMs = 0);
    ~WholeFilesLock();
    WholeFilesLock(const WholeFilesLock&) = delete;
    WholeFilesLock& operator=(const WholeFilesLock&) = delete;
    // The open descriptor of file i, for reading and writing under the lock.
    int fd(int i) const { return m_fds.at(std::size_t(i)); }

private:
    void releaseAll();
    std::vector<int> m_fds;
};

// The name still leads to the file the descriptor holds (no one renamed another over it).
bool nameLeadsTo(int fd, const QByteArray& nativeName);

} // namespace qm

/*
 * Locks a list of files one by one and holds each lock by keeping its descriptor open until the
 * destructor closes it. The constructor opens and locks a file, then asks nameLeadsTo whether the
 * name still means that file, and starts over if not.
 */
#include "base/file_lock.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

bool nameLeadsTo(int fd, const QByteArray& nativeName) {
    // Device and inode together identify a file; a name that is gone fails stat and counts as no.
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(nativeName.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

WholeFilesLock::WholeFilesLock(const std::vector<File>& files, int waitMs) {
    for (const File& f : files) {
        const QString path = openablePath(f.path);
        const QByteArray native = QFile::encodeName(path);
        QElapsedTimer t;
        t.start();
        for (;;) {
            const int flags = O_RDWR | O_CLOEXEC | (f.mustExist ? 0 : O_CREAT);
            const int fd = ::open(native.constData(), flags, 0666);
            if (fd < 0) {
                // Kept before releaseAll, whose closes may change errno; no destructor runs when a
                // constructor throws.
                const int e = errno;
                releaseAll();
                throw e == ENOENT ? QepError(err::FileNotFound, f.shownName) : QepError::fromErrno(e, f.shownName);
            }
            if (lockWholeFile(fd)) {
                // A save that replaced the file while this one waited leaves the old file
                // locked here: the name now leads to the new one, which is locked afresh.
                if (nameLeadsTo(fd, native)) {
                    m_fds.push_back(fd);
                    break;
                }
                ::close(fd);
                continue;
            }
            ::close(fd);
            // The timer starts anew for each file, so two files at 1000 can wait about 2000; at 0
            // a held lock fails after one try.
            if (t.elapsed() >= waitMs) {
                releaseAll();
                throw QepError(err::FileInUse, f.shownName);
            }
            QThread::msleep(10);
        }
    }
}

WholeFilesLock::~WholeFilesLock() { releaseAll(); }

void WholeFilesLock::releaseAll() {
    for (int fd : m_fds)
        ::close(fd);
    m_fds.clear();
}

} // namespace qm

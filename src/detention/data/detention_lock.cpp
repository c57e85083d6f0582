#include "detention/data/detention_lock.h"
#include "base/safe_write.h"

namespace qm {

namespace {
int g_detentionLockWait = 1000;
} // namespace

void setDetentionLockWait(int ms) { g_detentionLockWait = ms; }
int detentionLockWait() { return g_detentionLockWait; }

DetentionFilesLock::DetentionFilesLock(const std::vector<File>& files, int waitMs) {
    // In the order given; a failure lets go of what is held (the locks' destructors).
    for (const File& f : files)
        m_locks.push_back(std::make_unique<FileLock>(f.path, f.shownName, FileLock::Kind::Exclusive,
                                                          f.mustExist ? FileLock::Missing::MustExist
                                                                      : FileLock::Missing::Create,
                                                          waitMs));
}

DetentionFilesLock::~DetentionFilesLock() = default;

} // namespace qm

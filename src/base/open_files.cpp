/*
 * Keeps one set of pointers to open files, which the files enter and leave themselves, so that
 * closeAll can reach them.
 */
#include "base/open_files.h"
#include <QList>

namespace qm {
namespace {
QSet<ClosableFile*>& registry() {
    static QSet<ClosableFile*> r;
    return r;
}
} // namespace

ClosableFile::~ClosableFile() { registry().remove(this); }
void ClosableFile::registerOpen() { registry().insert(this); }
void ClosableFile::unregisterOpen() { registry().remove(this); }

namespace open_files {
void closeAll() {
    // A copy, since a close() that unregisters its file changes the set during the loop.
    const QList<ClosableFile*> files = registry().values();
    for (ClosableFile* f : files)
        f->close();
    registry().clear();
}
int count() { return int(registry().size()); }
} // namespace open_files

} // namespace qm

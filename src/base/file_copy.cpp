#include "base/file_copy.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

void copyThroughTemporary(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw QepError::fromFile(in);
    const QString folder = QFileInfo(destination).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw QepError(err::PathNotFound, destination);
    // Through the saves' own temporary file, so that a folder's kept listing stays current and a
    // copy killed halfway leaves a leftover the next save of the name takes away.
    PendingWrite(destination, in).commit();
}

} // namespace qm

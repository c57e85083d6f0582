#pragma once
// The folder the fuzz targets write their files in: in memory where the machine has such a
// folder, so the syncs of whole-file rewrites cost nothing and inputs run many times a second.
#include <QDir>
#include <QTemporaryDir>

inline QTemporaryDir& fuzzFolder() {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qmfuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/qmfuzz-XXXXXX"));
    return dir;
}

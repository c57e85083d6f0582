#pragma once
// The sample school, generated once per test program and copied into each sandbox that wants it:
// generating takes seconds under the sanitizers, a copy a few milliseconds. The generator reads
// no program state, so every copy is the school a fresh generation would write.
#include "sample/sample.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qm::test {

inline void copySampleSchool(const QString& startFolder) {
    static QTemporaryDir master;
    static const bool generated = [] {
        sample::generateSampleSchool(master.path());
        return true;
    }();
    Q_UNUSED(generated);
    const QDir from(master.path());
    QDirIterator it(master.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(startFolder).filePath(from.relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            qFatal("cannot copy the sample school to %s", qPrintable(target));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
}

} // namespace qm::test

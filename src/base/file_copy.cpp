#include "base/file_copy.h"
#include "base/qep_error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qm {

void copyThroughTemporary(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw QepError::fromFile(in);
    const QString folder = QFileInfo(destination).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw QepError(err::PathNotFound, destination);
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        throw QepError::fromFile(out);
    QByteArray buf;
    while (!(buf = in.read(1 << 16)).isEmpty())
        if (out.write(buf) != buf.size())
            throw QepError::fromFile(out, err::DiskFull);
    if (in.error() != QFileDevice::NoError)
        throw QepError::fromFile(in);
    if (!out.commit())
        throw QepError::fromFile(out, err::DeviceIo);
}

} // namespace qm

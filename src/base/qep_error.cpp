/*
 * Turns failures into QepError values that carry a number, a file name and a readable description.
 * fromFile translates Qt's file error and hands failed opens to fromErrno, which translates the
 * system's code. Both return the error and leave the throwing to the caller. The constructor fills
 * in the standard description when none is given.
 */
#include "base/qep_error.h"
#include <QFileInfo>
#include <cerrno>

namespace qm {

QepError::QepError(int number, QString fileName, QString description, QString source)
    : m_number(number), m_fileName(std::move(fileName)),
      m_description(description.isEmpty() ? standardDescription(number) : std::move(description)),
      m_source(std::move(source)) {}

// The text is kept in a mutable member because the returned pointer must outlive the call; it
// holds until the next what() or the end of the object. Error 53 on a.dat reads "Error 53 (File
// not found) a.dat".
const char* QepError::what() const noexcept {
    // Description and file name go in through one arg() call, so a percent sign followed by a
    // digit in the description is not taken for a place marker.
    m_what = QStringLiteral("Error %1 (%2) %3").arg(m_number).arg(m_description, m_fileName).toUtf8();
    return m_what.constData();
}

QString QepError::standardDescription(int number) {
    switch (number) {
    case 7: return QStringLiteral("Out of memory");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 321: return QStringLiteral("Invalid file format");
    case 380: return QStringLiteral("Invalid property value");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 484: return QStringLiteral("Problem getting printer information from the system");
    // Numbers without a text of their own, such as 5, end here unless the constructor was given a
    // description.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

QepError QepError::fromErrno(int e, const QString& fileName) {
    switch (e) {
    case ENOENT: {
        // A missing folder is "path not found"; a missing file in an existing folder is 53.
        const QFileInfo fi(fileName);
        // An empty name has no folder to test, so it counts as file not found.
        if (!fileName.isEmpty() && !fi.absoluteDir().exists())
            return QepError(err::PathNotFound, fileName);
        return QepError(err::FileNotFound, fileName);
    }
    case ENOTDIR: return QepError(err::PathNotFound, fileName);
    case EAGAIN:
#if EAGAIN != EWOULDBLOCK
    // Where both names have the same value, as on Linux, a second case label would not compile.
    case EWOULDBLOCK:
#endif
    case EBUSY:
    case ETXTBSY: return QepError(err::FileInUse, fileName);
    // Which file, and why: on a read-only share or for a user without the right, a bare
    // number tells the office nothing.
    case EACCES:
    case EPERM:
        return QepError(err::PathFileAccess, fileName,
                        QStringLiteral("%1 cannot be opened as the program needs here: its permissions, or its folder's, do not allow it")
                            .arg(QFileInfo(fileName).fileName()));
    case EROFS:
        return QepError(err::PathFileAccess, fileName,
                        QStringLiteral("%1 cannot be written here: the disk or share it lies on is read-only").arg(QFileInfo(fileName).fileName()));
    case EISDIR: return QepError(err::PathFileAccess, fileName);
    case ENOSPC:
    // A used-up quota is reported like a full disk.
    case EDQUOT: return QepError(err::DiskFull, fileName);
    case ENAMETOOLONG:
    case EINVAL: return QepError(err::BadFileName, fileName);
    default: return QepError(err::DeviceIo, fileName);
    }
}

QepError QepError::fromFile(const QFileDevice& file, int fallback) {
    const QString name = file.fileName();
    switch (file.error()) {
    // Qt recorded no error, so the caller's fallback number decides.
    case QFileDevice::NoError: return QepError(fallback, name);
    case QFileDevice::OpenError:
        // Qt folds every open failure into OpenError; errno still tells which one it was.
        return fromErrno(errno ? errno : ENOENT, name);
    case QFileDevice::PermissionsError: return QepError(err::PathFileAccess, name);
    case QFileDevice::ResourceError: return QepError(err::DiskFull, name);
    // The remaining errors are listed without a default label, so a compiler can warn when Qt adds
    // one.
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError:
    case QFileDevice::UnspecifiedError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
    case QFileDevice::CopyError:
        return QepError(err::DeviceIo, name);
    }
    return QepError(fallback, name);
}

} // namespace qm

/*
 * Builds the photo names and list lines of the pictures screen and puts a picture under its new
 * name. applyPhotoName asks sameFolder whether this is a rename or a copy, settles a change of
 * letter case by itself, and otherwise reads the whole picture and hands it to
 * writeUnderChosenName. The source goes only after that write has succeeded, so a failed read or
 * write leaves it in place.
 */
#include "utilities/data/photo_names.h"
#include "alumni/data/alumni_photo.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "students/data/student_photo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

QString photoNameListLine(int n, const QString& storedName) {
    // An empty name also compares below "@", so it gets the blank line.
    if (storedName < QStringLiteral("@"))
        return QStringLiteral("~") + numberText(n) + QStringLiteral(" blank");
    return storedName.trimmed();
}

QString studentPhotoName(const QString& classField, const QString& studentName, const QString& pictureType) {
    const QString base = studentPhotoBaseName(classField, studentName);
    return base.isEmpty() ? QString() : base + u'.' + pictureType;
}

QString alumnusPhotoName(const QString& code, const QString& name, const QString& pictureType) {
    const QString base = alumnusPhotoBaseName(code, name);
    return base.isEmpty() ? QString() : base + u'.' + pictureType;
}

bool sameFolder(const QString& a, const QString& b) {
    const auto norm = [](const QString& f) { return QDir::cleanPath(QDir(resolveFileName(f)).absolutePath()).toUpper(); };
    return norm(a) == norm(b);
}

ApplyOutcome applyPhotoName(const QString& folder, const QString& current, const QString& photoFolder, const QString& proposed,
                            const std::function<bool(const QString&)>& askReplace) {
    if (proposed.isEmpty() || current.isEmpty())
        return ApplyOutcome::Nothing;
    if (bareFileName(proposed) != proposed || bareFileName(current) != current)
        return ApplyOutcome::Refused;
    const QString source = QDir(folder).filePath(current);
    const QString asked = QDir(photoFolder).filePath(proposed);
    const bool inPlace = sameFolder(folder, photoFolder);
    if (inPlace) {
        const QString target = resolveFileName(asked);
        const std::optional<FileIdentity> file = fileIdentityOf(resolveFileName(source));
        // Two missing files would compare equal as empty optionals, hence the test of file first.
        if (file && fileIdentityOf(target) == file) {
            // The picture has the name already, but for its letter case.
            if (QFileInfo(target).fileName() == proposed)
                return ApplyOutcome::Nothing;
            // Both names lead to one file here, so the copy and removal below could delete the
            // picture itself.
            return QFile::rename(source, asked) ? ApplyOutcome::Renamed : ApplyOutcome::Nothing;
        }
    }
    // The picture takes the name as a new file does, so that a picture another put there
    // meanwhile is asked about as one there before; a rename in place is a copy whose source
    // then goes.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return ApplyOutcome::Nothing;
    const QByteArray bytes = in.readAll();
    // Closed before the write and the removal, since Windows may refuse to replace or delete an
    // open file.
    in.close();
    try {
        QDir().mkpath(photoFolder);
        if (!writeUnderChosenName(asked, bytes, askReplace))
            return ApplyOutcome::KeptExisting;
    } catch (const QepError&) {
        return ApplyOutcome::Nothing;
    }
    if (!inPlace)
        return ApplyOutcome::Copied;
    QFile::remove(source);
    return ApplyOutcome::Renamed;
}

} // namespace qm

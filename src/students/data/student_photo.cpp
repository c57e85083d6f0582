/*
 * Builds the paths of picture files under the data folder, cleaning each part that comes from
 * typed text.
 */
#include "students/data/student_photo.h"
#include "base/file_names.h"
#include "base/photo_name.h"

namespace qm {

QString studentPhotoBaseName(const QString& classField, const QString& studentName) {
    return photoFileBaseName(classField, studentName);
}

QString pictureExtension(const QString& type) {
    const QString t = safeFileNamePart(type.trimmed());
    // A type that cleaning would alter is replaced outright, not used in its altered form.
    return t.isEmpty() || t != type.trimmed() ? QStringLiteral("JPG") : t;
}

QString studentPhotoFile(const QString& dataPath, const QString& baseName, const QString& type) {
    // Cleaned here as well, since callers may pass any base name.
    const QString base = safeFileNamePart(baseName);
    if (base.isEmpty())
        return {};
    return dataPath + QStringLiteral("pictures\\") + base + u'.' + pictureExtension(type);
}

QString defaultPhotoFile(const QString& dataPath) { return dataPath + QStringLiteral("pictures\\rorovuv3.gif"); }

} // namespace qm

#include "utilities/data/photo_names.h"
#include "alumni/data/alumni_photo.h"
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "students/data/student_photo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

QString photoNameListLine(int n, const QString& storedName) {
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
    for (;;) {
        const QString target = resolveFileName(QDir(photoFolder).filePath(proposed));
        const bool inPlace = sameFolder(folder, photoFolder);
        const bool sameFile = inPlace && QFileInfo(target).fileName().compare(current, Qt::CaseInsensitive) == 0
                              && QFileInfo(target).fileName() != proposed;
        if (QFileInfo::exists(target) && !sameFile) {
            if (!askReplace(target))
                return ApplyOutcome::KeptExisting;
            QFile::remove(target);
            continue;
        }
        if (inPlace)
            return QFile::rename(source, QDir(photoFolder).filePath(proposed)) ? ApplyOutcome::Renamed : ApplyOutcome::Nothing;
        try {
            copyThroughTemporary(source, QDir(photoFolder).filePath(proposed));
        } catch (const QepError&) {
            return ApplyOutcome::Nothing;
        }
        return ApplyOutcome::Copied;
    }
}

} // namespace qm

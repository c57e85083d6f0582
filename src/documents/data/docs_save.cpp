#include "documents/data/docs_save.h"
#include "base/file_names.h"
#include "base/safe_write.h"
#include <QFile>

namespace qm {

std::optional<QByteArray> storedBytes(const QString& storedPath) {
    QFile f(openablePath(storedPath));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool saveDocsFile(const QString& storedPath, const QString& shownName, const QByteArray& bytes,
                  const std::optional<QByteArray>& opened, const std::function<bool(const QString&)>& ask) {
    const FileLock lock(storedPath, shownName);
    const std::optional<QByteArray> now = storedBytes(storedPath);
    // The lock made an empty file where there was none: that is no one's work.
    const bool exists = now.has_value() && !(now->isEmpty() && !opened.has_value());
    if (opened.has_value()) {
        if (now.value_or(QByteArray()) != *opened
            && !ask(shownName + QStringLiteral(" was saved on another machine since you opened it.\nReplace it with your version?")))
            return false;
    } else if (exists && !ask(shownName + QStringLiteral(" already exists.  Do you wish to replace it with this file?")))
        return false;
    writeFileWhole(openablePath(storedPath), bytes);
    return true;
}

} // namespace qm

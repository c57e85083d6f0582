#pragma once
// The editors' saves into the documents folder: whole, through the safe-write layer, under the
// file's whole-file lock. A file another machine saved since this one opened it, or another
// file that a new name would replace, is replaced only when the user says so.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace qm {

// opened: the bytes the file held when the editor opened it under this name (none: a new file,
// or a name other than the one opened). ask(question): true replaces. False when not saved.
bool saveDocsFile(const QString& storedPath, const QString& shownName, const QByteArray& bytes,
                  const std::optional<QByteArray>& opened, const std::function<bool(const QString& question)>& ask);
// The bytes of a file as they are, none when it is missing.
std::optional<QByteArray> storedBytes(const QString& storedPath);

} // namespace qm

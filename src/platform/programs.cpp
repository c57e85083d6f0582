#include "platform/programs.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "platform/prompts.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qm {

QString programFilePath(const QString& folder, const QString& name) {
    // Only a bare name: a name with folder parts could reach outside the folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return {};
    const QString resolved = resolveFileName(withTrailingSeparator(folder.isEmpty() ? QStringLiteral(".") : folder) + name);
    const QFileInfo fi(resolved);
    if (!fi.exists() || !fi.isFile())
        return {};
    return fi.absoluteFilePath();
}

void runProgramFromFolder(const QString& folder, const QString& name) {
    const QString path = programFilePath(folder, name);
    if (path.isEmpty())
        throw QepError(err::FileNotFound, name);
    // An absolute path is never looked up on the search path, and startDetached runs no shell.
    if (!QProcess::startDetached(path, {}, QFileInfo(path).absolutePath()))
        throw QepError(err::PathFileAccess, name);
}

void sayDocumentNotOpened(const QString& path) {
    prompts().message(QStringLiteral("The document could not be opened: no word processor was found to show it.\r\nIt is saved as ")
                          + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u'.',
                      MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
}

} // namespace qm

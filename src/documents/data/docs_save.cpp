#include "documents/data/docs_save.h"
#include "base/file_names.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "documents/data/distribution_rule.h"
#include "documents/data/document_lines.h"
#include <QFile>
#include <QFileInfo>

namespace qm {

std::optional<QByteArray> storedBytes(const QString& storedPath) {
    QFile f(openablePath(storedPath));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool saveDocsFile(const QString& storedPath, const QString& shownName, const QByteArray& bytes,
                  const std::optional<QByteArray>& opened, const std::function<bool(const QString&)>& ask) {
    if (!opened.has_value()) {
        // A file under a new name claims it; one there before or made meanwhile is asked about
        // (an empty one, which a save cut short by a kill may have left, is no one's work).
        return writeUnderChosenName(openablePath(storedPath), bytes, [&](const QString& existing) {
            return QFileInfo(existing).size() == 0
                   || ask(shownName + QStringLiteral(" already exists.  Do you wish to replace it with this file?"));
        });
    }
    const FileLock lock(storedPath, shownName, FileLock::Kind::Exclusive, FileLock::Missing::IfPresent);
    const std::optional<QByteArray> now = storedBytes(storedPath);
    if (now.value_or(QByteArray()) != *opened
        && !ask(shownName + QStringLiteral(" was saved on another machine since you opened it.\nReplace it with your version?")))
        return false;
    writeFileWhole(openablePath(storedPath), bytes);
    return true;
}

QString saveRuleAsked(const QString& dataPath, const DistributionRule& rule, const RuleSaveQuestions& ask) {
    const QString last = QStringLiteral("LAST.RUL");
    for (;;) {
        const QString answer = ask.input(QStringLiteral("Save rule ") + last + QStringLiteral(" or enter new name")).trimmed();
        const QString name = answer.isEmpty() ? last : docs_names::fileName(answer, QStringLiteral(".RUL"));
        if (name.isEmpty()) {
            if (ask.refused)
                ask.refused(QStringLiteral("A rule is kept in the documents folder: enter a name without a folder."));
            continue;
        }
        const QString path = docs_names::path(dataPath, name);
        // Typing LAST.RUL in full says to replace it; an empty answer only took the default.
        const bool replaceUnasked = !answer.isEmpty() && name == last;
        int r = 6;
        if (writeUnderChosenName(openablePath(path), storedTextBytes(rule.jobLines()), [&](const QString&) {
                if (replaceUnasked)
                    return true;
                r = ask.replace(name + QStringLiteral(" already exists.  Do you wish to replace it with this file?"));
                return r == 6;
            }))
            return name;
        if (r == 2)
            return {};
    }
}

} // namespace qm

#include "documents/data/docs_save.h"
#include "base/file_names.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "documents/data/distribution_rule.h"
#include "documents/data/document_lines.h"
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
        if (!(!answer.isEmpty() && name == last) && fileExists(path)) {
            const int r = ask.replace(name + QStringLiteral(" already exists.  Do you wish to replace it with this file?"));
            if (r == 2)
                return {};
            if (r == 7)
                continue;
        }
        writeTextLines(path, rule.jobLines());
        return name;
    }
}

} // namespace qm

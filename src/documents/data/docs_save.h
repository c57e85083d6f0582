#pragma once
// The editors' saves into the documents folder: whole, through the safe-write layer, under the
// file's whole-file lock. A file another machine saved since this one opened it, or another
// file that a new name would replace, is replaced only when the user says so.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace qm {

class DistributionRule;

// opened: the bytes the file held when the editor opened it under this name (none: a new file,
// or a name other than the one opened). ask(question): true replaces. False when not saved.
bool saveDocsFile(const QString& storedPath, const QString& shownName, const QByteArray& bytes,
                  const std::optional<QByteArray>& opened, const std::function<bool(const QString& question)>& ask);
// The save of a run's conditions as a rule, after Yes to "End of data. Save this rule?": the name
// asked ("Save rule LAST.RUL or enter new name"; empty is LAST.RUL, ".RUL" added to a name
// without a full stop), a rule of that name replaced only after its question (Yes, No asks the
// name again, Cancel saves nothing) unless "LAST.RUL" was typed, then the rule's two-line form
// written whole. A name that leaves the documents folder is refused and asked again.
struct RuleSaveQuestions {
    std::function<QString(const QString& prompt)> input;
    std::function<int(const QString& question)> replace; // 6 Yes, 7 No, 2 Cancel
    std::function<void(const QString& text)> refused;
};
// The name saved under; empty when nothing was saved.
QString saveRuleAsked(const QString& dataPath, const DistributionRule& rule, const RuleSaveQuestions& ask);

// The bytes of a file as they are, none when it is missing.
std::optional<QByteArray> storedBytes(const QString& storedPath);

} // namespace qm

#pragma once
// The variables of a document: "{", a letter, a one- or two-digit number or a named letter, the
// controls, "}". EvaluateVariable gives the value for the current record, ApplyControls shapes
// it. The distribution rules fetch their items' values through the same EvaluateVariable.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace qm {

struct MergeValues;

inline const QString kItemCodeError = QStringLiteral("ERROR IN ITEM CODE");

// What a variable may read besides the value tables.
struct VariableContext {
    const MergeValues* values = nullptr;
    std::function<QString(int n)> idItem;              // ID item n (0..99; 0 is empty)
    std::function<QString(const QString& prompt)> manualEntry; // the input box of {M}
    std::function<void(const QString& message)> nameCodeError; // "Error in name/code >>" ...
    QStringList parishNames, districtNames, alumniCategoryNames; // line k at index k - 1
    bool alumniDocument = false;
    bool sample = false;            // record number 0: the values are the field names
    int loopRecord = 0;             // R of the record loop
    QString recordListEntry;        // RecordList entry R (student documents)
    int printedItemCount = 0;
    int sequenceItemCount = 0;
    int lineWidth = 75;
    int outputLineLength = 0;       // the output line built so far ({T})
    int documentLineNo = 0;         // the document line being printed (name/code message)
    QDate today = QDate::currentDate();
};

// braceIndex: where the "{" stands in text; -1 for a rule item, whose letter is its first character.
QString EvaluateVariable(const QString& text, int braceIndex, const VariableContext& ctx);
// The controls of a variable (what follows its number up to the "}") applied to the value.
QString ApplyControls(const QString& value, const QString& controlText);

// The parts of an alumnus's name found through the code: title, first, middle, last, extension.
struct NameParts {
    QString title, first, middle, last, extension;
    bool matchesCode = true;
};
NameParts nameParts(const QString& storedName, const QString& code);

// {DS}: the salutation made from the first parent's name.
QString salutation(const QString& parentName);

} // namespace qm

#pragma once
// Distribution rules: conditions on the variables of a record, joined left to right by And and
// Or. The file is written in two layouts, both read back: the editor's fixed-width line per
// condition ("D9  ,0,A,target" at full width) and the job's two lines per condition (item,
// relation and join, then the target). The document job and the mail merge test records with
// the one test here.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm {

struct RuleCondition {
    static constexpr int kItemWidth = 4, kTargetWidth = 40;
    QString Item;
    int Relation = 0;
    QString Target;
    QString Join;
    // Relation as the editor keeps it: one character, a digit or a blank.
    QString relationText;
};

class DistributionRule {
public:
    // How "is part of" (6) and "contains" (7) read. The document job asks whether the value is
    // part of the target; the mail merge asks whether the target is part of the value, an empty
    // text occurring within every text that is not itself empty.
    enum class PartOf { ValueInTarget, TargetInValue };

    static constexpr int kEditorConditions = 8;
    static constexpr int kJobConditions = 11;
    static constexpr int kEditorLineWidth = 49;

    QVector<RuleCondition> conditions;
    int sequenceStart = 0, sequenceEnd = 0;
    bool insertSequenceNumber = false;
    PartOf partOf = PartOf::ValueInTarget;

    // The job's reading: three values (item, relation, join), then the rest of the line as the
    // target. A file that stops inside a condition or holds more than 11 is damaged (QepError
    // naming the file and the condition).
    static DistributionRule readForJob(const QStringList& lines, const QString& shownName);
    // The editor's reading: four values per condition, at most eight; an unfinished condition at
    // the end is left out.
    static DistributionRule readForEditor(const QStringList& lines);
    // The editor's lines: conditions 1 to the last that is not wholly blank, each 49 characters.
    QStringList editorLines() const;
    // The job's two lines per condition.
    QStringList jobLines() const;

    // The one record test. valueOf gives an item's trimmed value for the current record;
    // sequenceNumber is 0 outside a sequence run.
    bool accepts(const std::function<QString(const QString& item)>& valueOf, int sequenceNumber = 0) const;
    // Whether the relation holds between value and target, with the table of `count` conditions.
    static bool relationHolds(int relation, const QString& value, const QString& target, int count,
                              PartOf partOf = PartOf::ValueInTarget);
    // The first letters of the items, upper-cased.
    QString itemLetters() const;
};

// A relation's legend.
QString relationLegend(int relation);

} // namespace qm

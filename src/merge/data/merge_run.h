#pragma once
// The merge run: which student or alumni records a merge takes, in which order, and what it
// hands to the word-processor side. A range of positions in numeric order, in name order or in
// a distribution list's order; the skip options; the target grid's conditions tested by the
// documents' one rule test; at the end the completion message and the rule save.
// Everything a run would stumble on later (a range outside the filled positions, a list that
// is missing or names no record, a code that names no field) is refused before it starts.
#include "documents/data/distribution_rule.h"
#include "merge/data/merge_job.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace qm {

class AlumnusRecord;
class StudentDataRecord;

enum class MergeTargetType { NoTarget = 0, TargetCode = 1, UseList = 2, UseRule = 3 };

// What the run takes from the screen.
struct MergeRunSettings {
    MergeSource source = MergeSource::Students;
    QString dataPath;         // DataPath: the documents folder and the student data file
    QString recordFile;       // the stored path of the student data or alumni file
    int fileRecordCount = 0;  // FileRecordCount
    MergeTargetType target = MergeTargetType::NoTarget;
    QString listName;         // txtrl
    bool alphaOrder = false;  // OptLT(1)
    bool skipInactive = false;  // ChkSkip
    bool skipBlankName = false; // CHKBLNA
    QString rangeStart = QStringLiteral("1"), rangeEnd; // txtsren(0), txtsren(1)
    std::array<QString, 20> grid; // TxtTar(0..19)
    bool printLetters = false;    // OPToption(2): the completion message counts the documents
};

// The questions and the screen changes a run makes.
struct MergeRunHooks {
    std::function<void(const QString& text)> message;        // OK, title "QEP"
    std::function<bool(const QString& text)> yesNo;          // Yes, No; question icon, title "QEP"
    std::function<int(const QString& text)> yesNoCancel;     // 6 Yes, 7 No, 2 Cancel
    std::function<QString(const QString& prompt)> input;     // input box, title "QEP"
    std::function<void(int cell, const QString& text)> setGridCell; // a join replaced by "L"
    std::function<void(int first, int last)> setRange;       // a list's range boxes
    // Every alumni record the loop reads, skipped ones too (the name split and its message).
    std::function<void(int recordNumber, const AlumnusRecord& record)> alumnusRead;
};

// The word-processor side as the run calls it (a MergeJob on the screen). False with an empty
// error: the user declined to go on, and the run ends at once.
struct MergeSteps {
    std::function<bool(QString* error)> start;
    std::function<bool(int recordNumber, QString* error)> mergeRecord;
    std::function<bool(QString* error)> finish;
};

// The condition fields a code's number names: D1 to D30 of a student (position k at index
// k - 1), A1 to A32 of an alumnus; the positions no field fills are empty.
int conditionFieldCount(MergeSource source);
QStringList studentConditionFields(const StudentDataRecord& record);
QStringList alumnusConditionFields(const AlumnusRecord& record);

// The target grid read into condition rows, in grid order: the first row's join as typed, a
// later join that is not "A", "O" or "L" set to "L" (on the screen too), the row joined "L"
// the last. With a distribution list the first code is "DL".
struct GridConditions {
    DistributionRule rule;
    QList<int> joinsSetToL; // grid cells the reading replaced by "L"
    QString refusal;        // why these conditions cannot run; empty when they can
};
GridConditions readTargetGrid(const std::array<QString, 20>& grid, bool distributionList, int fieldCount);
// The field position a code names: the whole number after its first character; 0 for none.
int conditionCodeNumber(const QString& code);

// NameSortKey: the 30-character name upper-cased (the "zzzzz" key when it sorts below "@"),
// then the record number plus 1000 with its sign position. The characters stand for their
// Windows-1252 bytes, so keys compare in that byte order.
QString nameSortKey(const QString& name, int recordNumber);
// The record number a key ends with.
int recordOfSortKey(const QString& key);

// The order and range of a run, before any record is merged.
struct MergeOrder {
    QList<int> orderList; // MergeOrderList: position p at index p - 1
    QList<int> walk;      // the record numbers of the range's positions, in the order visited
    GridConditions conditions;
    bool testsConditions = false;
    int listCount = -1;   // entries read from a distribution list (-1: no list)
    QString refusal;
};

class MergeRun {
public:
    enum class End { Refused, Failed, Stopped, Completed };

    MergeRun(MergeRunSettings settings, MergeRunHooks hooks);

    // The set-up: order list, conditions, name order and range, with the refusal of each.
    // Reads records only for the name order; sets the range boxes of a list and the joins.
    MergeOrder prepare();
    // Whether a record read at a position goes to the word processor: the skips and the test.
    bool passes(const QByteArray& record, const MergeOrder& order) const;

    // The whole run: prepare, start, each record, finish, completion message, rule save.
    End run(const MergeSteps& steps);
    int mergedCount() const { return m_merged; }
    // The name the conditions were saved under; empty when not saved.
    QString savedRule() const { return m_savedRule; }

private:
    int recordLength() const;
    int maxPositions() const;
    QString readList(QList<int>& numbers) const;
    MergeRunSettings m_s;
    MergeRunHooks m_h;
    int m_merged = 0;
    QString m_savedRule;
};

} // namespace qm

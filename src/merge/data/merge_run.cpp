/*
 * Chooses the records of a merge and their order, then drives the merge steps over them. prepare
 * builds the order from the whole file or a distribution list, reads the condition grid, checks
 * the range and sorts by name if asked; its outcome is a walk of record numbers or a refusal text.
 * run then reads each record of the walk, filters it through passes and hands its number to the
 * steps. Conditions name fields by codes such as D5, which become positions in the lists built by
 * studentConditionFields and alumnusConditionFields.
 */
#include "merge/data/merge_run.h"
#include "alumni/data/alumnus_record.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "documents/data/distribution_list.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_lines.h"
#include "reports/data/alpha_order_list.h"
#include "students/data/student_data_record.h"
#include <QHash>
#include <cmath>

namespace qm {

namespace {
constexpr int kRunStudentPositions = 1000;
constexpr int kRunAlumniPositions = 30000;
// nameSortKey pads the name to this width and recordOfSortKey cuts the key there, so both must use
// the same number.
constexpr int kRunNameWidth = 30;

QString runRecordName(MergeSource source, const QByteArray& raw) {
    return source == MergeSource::Students ? StudentDataRecord(raw).studentName() : AlumnusRecord(raw).name();
}
} // namespace

// These counts must fit the lists built below; readTargetGrid also takes 30 to mean students when
// it picks the letter for its message.
int conditionFieldCount(MergeSource source) { return source == MergeSource::Students ? 30 : 32; }

// Field Dk stands at position k - 1. Fields that are not offered keep an empty place, since
// dropping one would shift the codes after it.
QStringList studentConditionFields(const StudentDataRecord& r) {
    QStringList f;
    for (int k = 1; k <= 30; ++k)
        // The day string is not offered: D26 stays empty like D28 to D30.
        f << (k == 26 ? QString() : r.mergeCodeText(k));
    return f;
}

QStringList alumnusConditionFields(const AlumnusRecord& r) {
    QStringList f = r.cellTexts();
    // The padding gives each code from A1 to A32 a place, even when the record has fewer cells.
    while (f.size() < 32)
        f << QString();
    return f;
}

// The first character is skipped without a look at which letter it is, and up to three after it
// are read: "D12" gives 12. A number that is not whole, as in "D2.5", or lies outside 1 to 999
// gives 0, which stands for no field.
int conditionCodeNumber(const QString& code) {
    const double v = numericValue(QStringView(code).mid(1, 3));
    return v == std::floor(v) && v >= 1 && v <= 999 ? int(v) : 0;
}

GridConditions readTargetGrid(const std::array<QString, 20>& g, bool distributionList, int fieldCount) {
    GridConditions out;
    out.rule.partOf = DistributionRule::PartOf::TargetInValue;
    // The grid is five rows of four cells: code, relation, target, join. Row r starts at cell 4r -
    // 4, so row 2 has cells 4 to 7 with its join in cell 7.
    auto row = [&](int r) {
        RuleCondition c;
        c.Item = g[std::size_t(4 * r - 4)].trimmed();
        c.relationText = g[std::size_t(4 * r - 3)].trimmed();
        c.Relation = toInt16(numericValue(c.relationText));
        c.Target = g[std::size_t(4 * r - 2)].trimmed();
        return c;
    };
    RuleCondition first = row(1);
    if (distributionList)
        first.Item = QStringLiteral("DL");
    first.Join = g[3];
    out.rule.conditions << first;
    // Reading stops after the row whose join is L, so whatever stands in the rows below it is
    // ignored.
    for (int r = 2; r <= 5 && out.rule.conditions.last().Join != u"L"; ++r) {
        RuleCondition c = row(r);
        QString join = g[std::size_t(4 * r - 1)];
        const QChar lead = join.isEmpty() ? QChar(u' ') : join[0];
        // A join that starts with none of the three letters ends the rule at this row. The cell is
        // remembered so that the grid can show the change: for row 3 it is cell 11.
        if (lead != u'A' && lead != u'O' && lead != u'L') {
            join = QStringLiteral("L");
            out.joinsSetToL << 4 * r - 1;
        }
        c.Join = join.toUpper();
        out.rule.conditions << c;
        // The grid has no sixth row to join the fifth to.
        if (r == 5 && c.Join != u"L")
            out.refusal = QStringLiteral("The fifth row is the last condition: its join must be L.");
    }
    // With a distribution list the codes are not checked, because prepare leaves the conditions
    // untested for it.
    if (!out.refusal.isEmpty() || distributionList)
        return out;
    const int rows = int(out.rule.conditions.size());
    const QString letter = fieldCount == 30 ? QStringLiteral("D") : QStringLiteral("A");
    for (int r = 1; r <= rows; ++r) {
        const QString code = out.rule.conditions[r - 1].Item;
        // A lone row without a code, or with DL, is let through; in a rule of several rows an
        // empty code is refused.
        if (rows == 1 && (code.isEmpty() || code == u"DL"))
            break;
        const int n = conditionCodeNumber(code);
        if (n < 1 || n > fieldCount) {
            // A student rule with D31 in its second row is refused with "The code D31 in row 2
            // names no field: use D1 to D30."
            out.refusal = (code.isEmpty() ? QStringLiteral("Row %1 has no code").arg(r)
                                          : QStringLiteral("The code %1 in row %2 names no field").arg(code).arg(r))
                          + QStringLiteral(": use %1%2 to %1%3.").arg(letter).arg(1).arg(fieldCount);
            break;
        }
    }
    return out;
}

QString nameSortKey(const QString& name, int recordNumber) {
    // The added 1000 gives records 1 to 8999 numbers of four digits, so that equal names sort by
    // record number although keys compare as text: 5 and 12 become 1005 and 1012, whereas "12"
    // would come before "5".
    QString key = QString::fromLatin1(toStored(storedCapitals(name.leftJustified(kRunNameWidth, u' ', true))));
    // Names that start below "@", such as blank ones or those beginning with a digit, get a key in
    // small letters and so come after the capitals A to Z.
    if (key < QStringLiteral("@"))
        key = QStringLiteral("zzzzz").leftJustified(kRunNameWidth, u' ');
    return key + numberText(recordNumber + 1000);
}

int recordOfSortKey(const QString& key) { return int(numericValue(QStringView(key).mid(kRunNameWidth))) - 1000; }

MergeRun::MergeRun(MergeRunSettings settings, MergeRunHooks hooks) : m_s(std::move(settings)), m_h(std::move(hooks)) {}

int MergeRun::recordLength() const {
    return m_s.source == MergeSource::Students ? StudentDataRecord::kLength : AlumnusRecord::kLength;
}

int MergeRun::maxPositions() const { return m_s.source == MergeSource::Students ? kRunStudentPositions : kRunAlumniPositions; }

// The result is the refusal text, empty when the list is good. Numbers keep the list's order, and
// one entered twice stays in twice and is merged twice.
QString MergeRun::readList(QList<int>& numbers) const {
    const QString typed = m_s.listName.trimmed();
    if (typed.isEmpty())
        return QStringLiteral("Enter List name or Select from list.");
    const QString name = docs_names::fileName(typed, QString());
    if (name.isEmpty())
        return QStringLiteral("A list is kept in the documents folder: enter a name without a folder.");
    const QString path = docs_names::path(m_s.dataPath, name);
    if (!fileExists(path))
        return QStringLiteral("The distribution list ") + name + QStringLiteral(" does not exist.");
    QStringList lines;
    try {
        lines = readTextLines(path);
    } catch (const QepError& e) {
        return QStringLiteral("The distribution list ") + name + QStringLiteral(" cannot be read: ")
               + (e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description());
    }
    const bool students = m_s.source == MergeSource::Students;
    // One entry more than allowed is asked for, so that a list that is too long is refused instead
    // of being cut short unnoticed.
    for (const QString& entry : DistributionList::read(lines, maxPositions() + 1)) {
        if (entry.trimmed().isEmpty())
            continue; // a gap the list editor keeps
        if (numbers.size() == maxPositions())
            return QStringLiteral("The distribution list ") + name + QStringLiteral(" holds more than ") + QString::number(maxPositions())
                   + QStringLiteral(" entries.");
        const double v = numericValue(entry);
        // The bounds keep later reads inside the file and make the conversion to int exact.
        if (v != std::floor(v) || v < 1 || v > m_s.fileRecordCount)
            return QStringLiteral("The distribution list ") + name + QStringLiteral(" holds \"") + entry.trimmed()
                   + (students ? QStringLiteral("\", which is no student number from 1 to ")
                               : QStringLiteral("\", which is no alumnus number from 1 to "))
                   + QString::number(m_s.fileRecordCount) + u'.';
        numbers << int(v);
    }
    if (numbers.isEmpty())
        return QStringLiteral("The distribution list ") + name + QStringLiteral(" names no one.");
    return {};
}

MergeOrder MergeRun::prepare() {
    MergeOrder o;
    if (m_s.target == MergeTargetType::UseList) {
        o.refusal = readList(o.orderList);
        if (!o.refusal.isEmpty())
            return o;
        o.listCount = int(o.orderList.size());
    } else {
        for (int i = 1; i <= qMin(m_s.fileRecordCount, maxPositions()); ++i)
            o.orderList << i;
    }
    if (m_s.target != MergeTargetType::NoTarget) {
        o.conditions = readTargetGrid(m_s.grid, m_s.target == MergeTargetType::UseList, conditionFieldCount(m_s.source));
        // The corrected joins are shown in the grid before a refusal is looked at, so the user
        // sees them in both cases.
        for (int cell : o.conditions.joinsSetToL)
            if (m_h.setGridCell)
                m_h.setGridCell(cell, QStringLiteral("L"));
        if (!o.conditions.refusal.isEmpty()) {
            o.refusal = o.conditions.refusal;
            return o;
        }
        // For a distribution list this stays false: the list itself has already chosen the
        // records.
        o.testsConditions = m_s.target == MergeTargetType::TargetCode || m_s.target == MergeTargetType::UseRule;
    }
    // A list is merged whole, so its length replaces the range that was typed, both here and on
    // the screen.
    if (o.listCount >= 0) {
        m_s.rangeStart = QStringLiteral("1");
        m_s.rangeEnd = QString::number(o.listCount);
        if (m_h.setRange)
            m_h.setRange(1, o.listCount);
    }
    const int filled = int(o.orderList.size());
    const int first = toInt16(numericValue(m_s.rangeStart));
    const int last = toInt16(numericValue(m_s.rangeEnd));
    if (filled == 0) {
        o.refusal = m_s.source == MergeSource::Students ? QStringLiteral("The student data file holds no students to merge.")
                                                         : QStringLiteral("The alumni file holds no alumni to merge.");
        return o;
    }
    // Start and end may come in either order, but both have to lie within the positions filled.
    if (first < 1 || last < 1 || first > filled || last > filled) {
        o.refusal = QStringLiteral("The range runs from position 1 to ") + QString::number(filled)
                    + QStringLiteral(": enter starting and ending numbers within it.");
        return o;
    }
    // Sorting comes after the range check and before the walk, so the range counts places in name
    // order: 1 to 10 means the first ten names, not records 1 to 10.
    if (m_s.alphaOrder) {
        QHash<int, QString> keys;
        try {
            RecordFile f(openablePath(m_s.recordFile), recordLength(), RecordFile::Mode::ReadOnly);
            for (int n : o.orderList)
                if (!keys.contains(n))
                    keys.insert(n, nameSortKey(runRecordName(m_s.source, f.read(n)), n));
        } catch (const QepError& e) {
            o.refusal = QStringLiteral("The names cannot be read for the alpha order: ") + QepError::standardDescription(e.number());
            return o;
        }
        AlphaOrderList::insertionSort(o.orderList, [&keys](int n) { return keys.value(n); });
    }
    // A range of 5 to 3 walks positions 5, 4, 3. The end is tested after the step is added, so
    // equal ends give one record.
    const int step = last < first ? -1 : 1;
    for (int p = first;; p += step) {
        o.walk << o.orderList[p - 1];
        if (p == last)
            break;
    }
    return o;
}

bool MergeRun::passes(const QByteArray& raw, const MergeOrder& order) const {
    const QString name = runRecordName(m_s.source, raw);
    // With skipInactive set, an "@" anywhere in the name leaves the record out.
    if (m_s.skipInactive && name.contains(u'@'))
        return false;
    if (m_s.skipBlankName && name.trimmed().isEmpty())
        return false;
    if (!order.testsConditions)
        return true;
    const QStringList fields = m_s.source == MergeSource::Students ? studentConditionFields(StudentDataRecord(raw))
                                                                    : alumnusConditionFields(AlumnusRecord(raw));
    // value() gives an empty text for a position outside the list, so code number 0, which asks
    // for position -1, compares as empty.
    return order.conditions.rule.accepts([&fields](const QString& code) { return fields.value(conditionCodeNumber(code) - 1); });
}

MergeRun::End MergeRun::run(const MergeSteps& steps) {
    m_merged = 0;
    m_savedRule.clear();
    const MergeOrder order = prepare();
    auto say = [this](const QString& t) {
        if (m_h.message)
            m_h.message(t);
    };
    if (!order.refusal.isEmpty()) {
        say(order.refusal);
        return End::Refused;
    }
    RecordFile file;
    try {
        file.open(openablePath(m_s.recordFile), recordLength(), RecordFile::Mode::ReadOnly);
    } catch (const QepError& e) {
        say(QStringLiteral("The records cannot be read: ") + QepError::standardDescription(e.number()));
        return End::Failed;
    }
    // False with no error: the user chose to stop, and the run ends where it is.
    auto ended = [&](bool ok, const QString& error) {
        if (ok)
            return false;
        if (!error.isEmpty())
            say(error);
        return true;
    };
    QString error;
    // An empty error text decides between Stopped and Failed here and after the two later steps.
    if (ended(steps.start(&error), error))
        return error.isEmpty() ? End::Stopped : End::Failed;
    for (int n : order.walk) {
        const QByteArray raw = file.read(n);
        // The hook sees each alumnus of the walk, before the filters, so also those that are then
        // skipped.
        if (m_s.source == MergeSource::Alumni && m_h.alumnusRead)
            m_h.alumnusRead(n, AlumnusRecord(raw));
        if (!passes(raw, order))
            continue;
        ++m_merged;
        if (ended(steps.mergeRecord(n, &error), error))
            return error.isEmpty() ? End::Stopped : End::Failed;
    }
    // Reached when the walk ran to its end, even if no record passed.
    if (ended(steps.finish(&error), error))
        return error.isEmpty() ? End::Stopped : End::Failed;
    file.close();
    if (m_merged == 0)
        say(QStringLiteral("Routine completed, no entries found."));
    else if (m_s.printLetters)
        say(QStringLiteral("Routine completed. ") + numberText(m_merged) + QStringLiteral(" documents printed."));
    // The target is tested first because without one the grid was not read and there is no first
    // condition to look at. A first join of L means a rule of a single condition, which is not
    // offered for saving.
    if (m_s.target != MergeTargetType::NoTarget && order.conditions.rule.conditions.first().Join != u"L" && m_h.yesNo
        && m_h.yesNo(QStringLiteral("End of data. Save this rule?"))) {
        RuleSaveQuestions ask;
        ask.input = m_h.input;
        ask.replace = m_h.yesNoCancel;
        ask.refused = m_h.message;
        try {
            m_savedRule = saveRuleAsked(m_s.dataPath, order.conditions.rule, ask);
        } catch (const QepError& e) {
            // The documents are finished by now, so a rule that cannot be saved is reported and
            // the run still counts as completed.
            say(QStringLiteral("The rule could not be saved: ") + QepError::standardDescription(e.number()));
        }
    }
    return End::Completed;
}

} // namespace qm

/*
 * Reads, writes and applies the rules that decide who is on a distribution. A rule is a row of
 * conditions, each with an item, a relation from 0 to 9, a join to the next condition and a
 * target. The job reader throws on a broken or overlong file, while the editor reader keeps what
 * fits and drops the rest. accepts() fetches each item's value through the caller's function,
 * tests it with relationHolds and combines the results from left to right.
 */
#include "documents/data/distribution_rule.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"

namespace qm {

namespace {
// Reads values separated by commas or line ends, as the rule files are read.
class ValueCursor {
public:
    // Keeps a reference to the lines, which must outlive the cursor.
    explicit ValueCursor(const QStringList& lines) : m_lines(lines) {}
    bool atEnd() const { return m_line >= m_lines.size(); }
    int lineNo() const { return int(m_line) + 1; }
    // Takes the next value and moves past its comma or on to the next line; the caller must check
    // atEnd first. Plain values are trimmed.
    QString value() {
        const QString& s = m_lines[m_line];
        qsizetype i = m_col;
        while (i < s.size() && s[i] == u' ')
            ++i;
        QString v;
        // A quoted value keeps its commas and blanks. Without a closing quote it runs to the end
        // of the line; text between the closing quote and the next comma is dropped.
        if (i < s.size() && s[i] == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            v = close < 0 ? s.mid(i + 1) : s.mid(i + 1, close - i - 1);
            i = close < 0 ? s.size() : close + 1;
            while (i < s.size() && s[i] != u',')
                ++i;
        } else {
            const qsizetype comma = s.indexOf(u',', i);
            v = (comma < 0 ? s.mid(i) : s.mid(i, comma - i)).trimmed();
            i = comma < 0 ? s.size() : comma;
        }
        // A comma at the end of a line leaves one empty value to come: "12,E," gives "12", "E" and
        // "".
        if (i < s.size()) // the comma
            m_col = i + 1;
        else
            next();
        return v;
    }
    // Takes commas and quotes as they stand, so a job's target may hold both.
    QString restOfLine() {
        const QString rest = m_lines[m_line].mid(m_col);
        next();
        return rest;
    }

private:
    void next() {
        ++m_line;
        m_col = 0;
    }
    const QStringList& m_lines;
    qsizetype m_line = 0;
    qsizetype m_col = 0;
};

// Tests the relation's text, since its number is 0 for a blank condition and for "equal to" alike.
bool isBlankCondition(const RuleCondition& c) {
    return c.Item.trimmed().isEmpty() && c.relationText.trimmed().isEmpty() && c.Join.trimmed().isEmpty()
           && c.Target.trimmed().isEmpty();
}
} // namespace

DistributionRule DistributionRule::readForJob(const QStringList& lines, const QString& shownName) {
    DistributionRule rule;
    ValueCursor in(lines);
    while (!in.atEnd()) {
        const int at = in.lineNo();
        if (rule.conditions.size() == kJobConditions)
            throw damagedFile(shownName, QStringLiteral("it holds more than %1 conditions").arg(kJobConditions));
        RuleCondition c;
        c.Item = in.value();
        if (in.atEnd())
            throw damagedFile(shownName, QStringLiteral("condition %1 (line %2) stops after its item").arg(rule.conditions.size() + 1).arg(at));
        c.relationText = in.value();
        c.Relation = toInt16(numericValue(c.relationText));
        if (in.atEnd())
            throw damagedFile(shownName, QStringLiteral("condition %1 (line %2) stops after its relation").arg(rule.conditions.size() + 1).arg(at));
        c.Join = in.value();
        if (in.atEnd())
            throw damagedFile(shownName, QStringLiteral("condition %1 (line %2) has no target").arg(rule.conditions.size() + 1).arg(at));
        // The target may follow on the same line or, as jobLines writes it, fill the next one:
        // after a join that ends its line, the cursor already stands there.
        c.Target = in.restOfLine().trimmed();
        rule.conditions.push_back(c);
    }
    return rule;
}

DistributionRule DistributionRule::readForEditor(const QStringList& lines) {
    DistributionRule rule;
    ValueCursor in(lines);
    while (!in.atEnd() && rule.conditions.size() < kEditorConditions) {
        RuleCondition c;
        QString* fields[4] = {&c.Item, &c.relationText, &c.Join, &c.Target};
        bool whole = true;
        for (int f = 0; f < 4; ++f) {
            if (in.atEnd()) {
                whole = false;
                break;
            }
            *fields[f] = in.value();
        }
        // A last condition that lacks a field is dropped, and the ones before it are kept.
        if (!whole)
            break;
        c.Item = c.Item.left(RuleCondition::kItemWidth);
        c.relationText = c.relationText.left(1);
        c.Join = c.Join.left(1);
        c.Target = c.Target.left(RuleCondition::kTargetWidth);
        // Worked out after the cut, so a relation typed as "12" counts as 1 here, while the job
        // reader takes the whole text.
        c.Relation = toInt16(numericValue(c.relationText));
        rule.conditions.push_back(c);
    }
    return rule;
}

// Blank conditions at the end are left out, but those between others keep their place. At least
// one line is written, even for an empty rule, and each field is padded or cut to its fixed width.
QStringList DistributionRule::editorLines() const {
    int last = 0;
    for (int i = 0; i < conditions.size() && i < kEditorConditions; ++i)
        if (!isBlankCondition(conditions[i]))
            last = i + 1;
    QStringList out;
    for (int i = 0; i < qMax(last, 1); ++i) {
        const RuleCondition c = i < conditions.size() ? conditions[i] : RuleCondition{};
        out << c.Item.leftJustified(RuleCondition::kItemWidth, u' ', true) + u',' + c.relationText.leftJustified(1, u' ', true) + u','
                   + c.Join.leftJustified(1, u' ', true) + u',' + c.Target.leftJustified(RuleCondition::kTargetWidth, u' ', true);
    }
    return out;
}

// Two lines per condition, the target alone on the second. The relation is written from its
// number, not from the text as read.
QStringList DistributionRule::jobLines() const {
    QStringList out;
    for (const RuleCondition& c : conditions)
        out << c.Item + u',' + numberText(c.Relation) + u',' + c.Join << c.Target;
    return out;
}

bool DistributionRule::relationHolds(int relation, const QString& v, const QString& t, int count, PartOf partOf) {
    // The target alone decides between numbers and text. Against "90" a value of "100" is greater
    // as a number, though it would sort lower as text; the leading 0 lets a target of "0" count as
    // a number.
    const bool numeric = numericValue(t) != 0 || t.startsWith(u'0');
    if (relation < 0 || relation > 9)
        return count == 1 ? v < t : v == t;
    if (relation <= 5) {
        int cmp;
        if (numeric) {
            const double a = numericValue(v), b = numericValue(t);
            cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else
            cmp = QString::compare(v, t, Qt::CaseSensitive);
        switch (relation) {
        case 0: return cmp == 0;
        case 1: return cmp < 0;
        case 2: return cmp > 0;
        case 3: return cmp <= 0;
        case 4: return cmp >= 0;
        default: return cmp != 0;
        }
    }
    // Decides which way relations 6 to 9 look. With value "ABC" and target "B", relation 6 holds
    // here because the target lies in the value; in the other mode relation 7 holds instead. An
    // empty value in that other mode fails 6 and 7 and passes 8 and 9.
    if (partOf == PartOf::TargetInValue) {
        // x occurs within y: nothing occurs within an empty text, an empty x within any other.
        auto within = [](const QString& x, const QString& y) { return !y.isEmpty() && y.contains(x); };
        switch (relation) {
        case 6: return within(t, v);
        case 7: return within(v, t);
        case 8: return !within(t, v);
        default: return !within(v, t);
        }
    }
    switch (relation) {
    case 6: return !v.isEmpty() && t.contains(v);
    case 7: return !v.isEmpty() && v.contains(t);
    case 8: return v.isEmpty() || !t.contains(v);
    default: return v.isEmpty() || !v.contains(t);
    }
}

// A rule without conditions accepts nobody. The sequence number matters only to a rule with a
// single condition.
bool DistributionRule::accepts(const std::function<QString(const QString&)>& valueOf, int sequenceNumber) const {
    const int count = int(conditions.size());
    if (count == 0)
        return false;
    if (count == 1) {
        const RuleCondition& c = conditions.first();
        // A single condition with no item, or with item DL, accepts everyone.
        if (c.Item.isEmpty() || c.Item == u"DL")
            return true;
        const QString v = valueOf(c.Item).trimmed();
        if (c.Item != u"!" && sequenceNumber == 0)
            return relationHolds(c.Relation, v, c.Target, 1, partOf);
        // With a sequence number, the value must equal it and the condition's relation and target
        // are not looked at. Item "!" without one accepts everyone.
        return sequenceNumber == 0 || numericValue(v) == sequenceNumber;
    }
    // The join of the condition before links each result: O adds, anything else multiplies, with
    // no precedence. Results 1, 1, 0 joined by O and then A give (1 + 1) * 0 = 0, so the record is
    // refused.
    int combined = 0;
    for (int j = 0; j < count; ++j) {
        const RuleCondition& c = conditions[j];
        const int result = relationHolds(c.Relation, valueOf(c.Item).trimmed(), c.Target, count, partOf) ? 1 : 0;
        if (j == 0)
            combined = result;
        else if (conditions[j - 1].Join == u"O")
            combined += result;
        else
            combined *= result;
    }
    return combined > 0;
}

// Gives each first letter once, in capitals and in order of appearance: items "s1", "S2" and "G1"
// give "SG".
QString DistributionRule::itemLetters() const {
    QString letters;
    for (const RuleCondition& c : conditions)
        if (!c.Item.isEmpty() && !letters.contains(c.Item[0].toUpper()))
            letters += c.Item[0].toUpper();
    return letters;
}

// The position in the list is the relation number, so its order must match the cases in
// relationHolds.
QString relationLegend(int relation) {
    static const QStringList legends{QStringLiteral("equal to"), QStringLiteral("less than"), QStringLiteral("greater than"),
                                     QStringLiteral("less than or equal to"), QStringLiteral("greater than or equal to"),
                                     QStringLiteral("not equal to"), QStringLiteral("is part of"), QStringLiteral("contains"),
                                     QStringLiteral("is not part of"), QStringLiteral("does not contain")};
    return relation >= 0 && relation < legends.size() ? legends[relation] : QString();
}

} // namespace qm

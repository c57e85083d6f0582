/*
 * Turns the lines of the codes files into fields or list choices and back, and builds the names of
 * the message files. The editor's BillingCode goes by fixed columns, while the accounts screen's
 * choices come from comma-separated items, so the same line can read differently in the two.
 */
#include "billing/data/billing_files.h"
#include "codelists/data/code_list_file.h"

namespace qm {

std::optional<QChar> billingCycleOf(const QString& answer) {
    if (answer.isEmpty())
        return std::nullopt;
    const QChar c = answer.at(0).toUpper();
    if (c.unicode() > 127 || !billing_files::Cycles.contains(c))
        return std::nullopt;
    return c;
}

QString billMessageBaseName(bool afterSchool, QChar cycle) {
    return (afterSchool ? billing_files::AfterSchoolMessages : billing_files::TuitionMessages) + cycle + QStringLiteral(".L");
}

BillingCode BillingCode::fromLine(const QString& line) {
    return {fitText(line.mid(0, 1), 1), fitText(line.mid(1, 7), 7), fitText(line.mid(8, 70), 70)};
}

QString BillingCode::lineText() const { return fitText(code, 1) + fitText(amount, 7) + fitText(description, 70); }

QVector<CodeChoice> codeChoicesOf(const QStringList& lines) {
    QVector<CodeChoice> out;
    for (const QString& item : readCommaFields(lines)) {
        // An item "T1250.00Tuition" gives code T, amount "1250.00" and text "T1250.00"; an empty
        // item still makes a choice, with a blank as its code.
        CodeChoice c;
        c.code = item.isEmpty() ? QChar(u' ') : item.at(0);
        c.amount = item.mid(1, 7).trimmed();
        c.text = item.left(8);
        while (c.text.endsWith(u' '))
            c.text.chop(1);
        out.push_back(c);
    }
    return out;
}

std::optional<QString> defaultAmountOf(const QVector<CodeChoice>& choices, QChar code) {
    for (const CodeChoice& c : choices)
        if (c.code == code)
            return c.amount;
    return std::nullopt;
}

} // namespace qm

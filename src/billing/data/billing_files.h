#pragma once
// The billing codes and bill message files (text in the bills folder), and what the accounts
// screen takes from the codes file.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace qm {

namespace billing_files {
inline const QString TuitionCodes = QStringLiteral("BILLCOMM.L");
inline const QString AfterSchoolCodes = QStringLiteral("ASBILCOM.L");
inline const QString TuitionMessages = QStringLiteral("BILLMES");
inline const QString AfterSchoolMessages = QStringLiteral("ASBILME");
// The sixteen billing cycles.
inline const QString Cycles = QStringLiteral("0123456789ABCDEF");
constexpr int kCodeLines = 52;
constexpr int kMessageLines = 25;
constexpr int kCodeLineLength = 78;
constexpr int kMessageLineLength = 70;
} // namespace billing_files

// The cycle an answer to the cycle prompt names: its first character, a small letter taken as
// its capital; no value for anything but 0-9 and A-F, so that a message file's name is always
// one of the sixteen.
std::optional<QChar> billingCycleOf(const QString& answer);
// "BILLMES3.L" (tuition) or "ASBILME3.L" (after school): the year code follows.
QString billMessageBaseName(bool afterSchool, QChar cycle);

// One line of a billing codes file: code in column 1, the default amount in columns 2-8, the
// description from column 9 (at most 70).
struct BillingCode {
    QString code;        // 1
    QString amount;      // 7
    QString description; // 70
    static BillingCode fromLine(const QString& line);
    // The 78 characters as the editor writes them.
    QString lineText() const;
};

// An entry of the accounts screen's code list: each comma-separated item of the codes file
// (an item ends at a comma or a line end, leading blanks skipped), with the code's full
// seven-character default amount.
struct CodeChoice {
    QString text;   // what the list shows: the code and its amount
    QChar code;     // the item's first character
    QString amount; // characters 2 to 8 of the item, blanks at the ends trimmed
};
QVector<CodeChoice> codeChoicesOf(const QStringList& lines);
// The default amount of the first choice whose code is the given character (case counts);
// no value when none.
std::optional<QString> defaultAmountOf(const QVector<CodeChoice>& choices, QChar code);

} // namespace qm

#pragma once
// The billing printouts of print screen 3: tuition bills and statements, the statistics in
// their two forms, the daily payments, the labels and the master lists. Widget-free: the
// screen fills a BillingRun from its controls; tests fill one directly. Each prints through the
// open output; the screen opens and closes it. The after-school printouts are the same bodies
// over the after-school accounts (program AfterSchool).
#include "billing/data/billing_files.h"
#include "base/money.h"
#include "output/label_sheet.h"
#include "output/print_range.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace qm {

class BillingAccounts;
struct BillingAccount;

enum class BillingProgram { Tuition, AfterSchool };

// What the labels keep from one run to the next of the same document.
struct BillingLabelState : LabelSheetState {
    bool ListHeaderPending = true; // the single-line list's header is still to be printed
};

struct BillingRun {
    BillingProgram program = BillingProgram::Tuition;
    const BillingAccounts* accounts = nullptr;
    PrintRange range;
    // Which accounts of the range: 0 every billable one, 1 owing on the balance, 2 owing
    // through the billing period (bills, labels, tuition master list).
    int who = 0;
    QString planFilter = QStringLiteral("E"); // a plan letter, "E" every plan, empty none
    bool includeNames = false;    // student names on labels; one line a student (statistics)
    bool includeSiblings = false; // siblings on bills and statements
    int billingPeriod = 0;
    QString dueDate;              // as typed
    QString message;              // the message box; printed only when it holds a message
    QVector<BillingCode> codes;   // the year's billing codes
    std::function<void(int)> showProgress;
    // The after-school bills: the quick form (top part and stub only), and the after-school
    // calendar's lines of school days 1 on ("MM-DD-YYYY"), which date the hours by day.
    bool quickBill = false;
    QStringList dayDates;
    int periodsPerHour = 4;
};

// The bills of the range (billing periods 1 to F), one page a bill, two for both parents.
void BLPB(const BillingRun& run);
// The school-year statements (billing period 0).
void BLPB2(const BillingRun& run);

// The after-school bills of the range: billable children only (bill-to 1 to 3, a name, no "@"),
// by plan filter and, with who 1, those owing; a Full Bill adds the message and the hours by
// day, fees and payments below the stub. Both parents each get their copy, full or quick.
void ASPB(const BillingRun& run);

// The after-school entry form: the heading with the five dates, then a row and a separator a
// child of the range, leaving out "@"-marked children when asked.
struct EntryFormRun {
    PrintRange range;
    bool skipInactive = false;
    std::array<QString, 5> dates;                 // the date boxes as typed
    std::function<QString(int)> nameOf;           // the roster's StudentName of child n, as stored
    std::function<void(int)> showProgress;
};
void ASPE(const EntryFormRun& run);
// A day's hours in a cell of the width: the figure rounded to as many decimals as fit, so no
// digit of the whole hours is ever lost; empty for a character that carries no hours.
QString hoursInCell(QChar hoursChar, int periodsPerHour, int width);

// The statistics: the budget form over every account and the year's codes (run.message is the
// title, run.includeNames asks for the lines of accounts billed off the standard amounts), or
// the balance form over the range (run.includeNames asks for a line a student).
void printBillingStatistics(const BillingRun& run, bool budget, const QString& codesFile);

// The payments of one day: 0 the full list, 1 the bank tape of checks, 2 the amounts by method.
struct DailyPaymentsRun {
    BillingProgram program = BillingProgram::Tuition;
    const BillingAccounts* accounts = nullptr;
    QString dateText;     // as typed
    QString journalPath;  // the day's journal
    int format = 0;
};
void printDailyPayments(const DailyPaymentsRun& run);
// The day's journal of a typed date in the year's journal folder.
QString dailyJournalPath(BillingProgram program, const QString& billsPath, const QString& yearCode, const QString& dateText);

// Labels of the parties billed: one to three across, or a "~" list a line a label.
struct BillingLabelsRun {
    BillingRun base;
    int across = 1;
    int width = 40;
    bool singleLine = false;
    int device = 1;
    BillingLabelState* state = nullptr;
};
void printBillingLabels(const BillingLabelsRun& run);

// One boxed block an account.
void printMasterList(const BillingRun& run);
// The Quick View's billing data: the same block for each account of the range with a party to
// bill; run.who 1 ("owe $'s") or 2 ("deliquent") keeps only the accounts whose computed balance
// is above 0. A line of tildes ends it.
void printQuickViewBillingData(const BillingRun& run);
// The block of one account, 79 columns a line.
QStringList masterListBlock(const BillingAccount& a);

// --- Pieces the printouts share ---------------------------------------------------------------

// An amount with a number picture, right-aligned in width columns; one too wide for them is a
// row of "*" as wide, so no digit, "$" or minus sign is ever cut off.
QString moneyIn(Cents amount, const QString& picture, int width);
// The description of the first code that is exactly the given one; empty when none is.
QString codeDescription(const QVector<BillingCode>& codes, const QString& code);
// The billing codes file read for the printouts: at most 52 codes; none when it is missing.
QVector<BillingCode> readBillingCodes(const QString& storedPath);
// The four lines of the charges table (after school: its own fixed headings).
QStringList chargesTable(const BillingAccount& a, BillingProgram program = BillingProgram::Tuition);
// The school's four heading lines: centred, or indented for a window envelope (ID item 58 "W").
QStringList schoolHeading();

} // namespace qm

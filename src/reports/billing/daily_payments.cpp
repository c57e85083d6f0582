// The payments of one day from its journal: the full list with each family, the bank tape of
// checks, or the amounts by method; every format ends with the day's totals by method.
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_print.h"
#include "reports/billing/billing_printouts.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"

namespace qm {

namespace {
using billing_print::printLiteral;

// Indexed by methodPosition: "K" is found at 1 in "CKMVO" and gives 2, "check", while a letter not
// found gives -1 + 1 = 0. The totals of the day use the same index, so the names, the letters and
// the totals lines must keep one order.
const char* const kMethodNames[6] = {"no method entered", "cash", "check", "MC", "VISA", "other"};

// The method's place in "CKMVO" (1 cash to 5 other); 0 for anything else, small letters too.
int methodPosition(QChar method) { return int(QStringView(u"CKMVO").indexOf(method)) + 1; }

// Nine columns hold up to 99,999.99; 100,000.00 needs ten and prints as stars.
QString moneyIn9(Cents c) { return moneyIn(c, QStringLiteral("##,###.00"), 9); }
// A day's total runs past what one payment's column holds (a school's checks pass 100,000).
QString totalIn12(Cents c) { return moneyIn(c, QStringLiteral("#,###,###.00"), 12); }

// The amount as typed: a number is shown with two decimals, anything else as it stands.
QString typedAmountIn9(const QString& typed) {
    qint64 cents = 0;
    if (parseEntryNumber(typed, 2, cents))
        return moneyIn9(cents);
    // Only the last nine characters are kept: "see note 12" shows as "e note 12".
    return typed.right(9).rightJustified(9, u' ');
}

void printFullList(const DailyPaymentsRun& run, const QVector<PaymentEntry>& entries, Cents (&totals)[6]) {
    const int count = run.accounts->count();
    for (const PaymentEntry& e : entries) {
        QString name, billTo;
        const double n = numericValue(e.studentNo());
        // The range is tested on the double, before toInt32, so a number too large for an int is
        // never converted. An entry outside 1 to count still prints, with name and party blank,
        // and still counts in the totals.
        if (n > 0 && n <= count) {
            // name and billTo stand outside the step: if it is skipped before filling them, the
            // payment is still listed and totalled.
            reportStep(2, [&] {
                const BillingAccount a = run.accounts->read(toInt32(n));
                name = a.name();
                billTo = BuildBillToLines(a.fields.billTo, a.studentRecord).value(0);
            });
        }
        const QChar method = e.method();
        // A method character below 32 would upset the line, so a blank is shown for it; the total
        // below still goes by the character as stored.
        printLiteral(QString(e.studentNo()).remove(u' ').rightJustified(4, u' ') + u' ' + name.rightJustified(30, u' ') + u'-'
                     + billTo.rightJustified(30, u' ') + u'|' + typedAmountIn9(e.amountText()) + u' '
                     + (method.unicode() < 32 ? QChar(u' ') : method));
        printLiteral(e.comment());
        totals[methodPosition(method)] += centsOfText(e.amountText());
    }
}
} // namespace

QString dailyJournalPath(BillingProgram program, const QString& billsPath, const QString& yearCode, const QString& dateText) {
    const int packed = packedDateOfTyped(dateText, nullptr);
    // For tuition and year code "25" the folder is "BILLS25". Nothing is put in front of it, so
    // billsPath must bring its own closing separator.
    const QString folder = (program == BillingProgram::Tuition ? QStringLiteral("BILLS") : QStringLiteral("ASBILL")) + yearCode;
    return billsPath + folder + u'\\' + journalFileName(packed);
}

void printDailyPayments(const DailyPaymentsRun& run) {
    ProgramState& s = qep();
    const bool tuition = run.program == BillingProgram::Tuition;
    SetScreenWindowCaption(QStringLiteral("QEP - Daily Payments - ") + s.item(3));
    // Cuts the bills folder off the front by length alone, which relies on journalPath starting
    // with BillsPath, as dailyJournalPath builds it.
    s.CurrentFileName = run.journalPath.mid(s.BillsPath.size());
    printLiteral((tuition ? QStringLiteral("Payments for ") : QStringLiteral("After School Payments for ")) + run.dateText);
    PrintLine(QString());
    QVector<PaymentEntry> entries;
    reportStep(1, [&] { entries = PaymentJournal::read(run.journalPath); });
    Cents totals[6] = {};
    switch (run.format) {
    case 1:
        PrintLine(QStringLiteral("CHECKS"));
        for (const PaymentEntry& e : entries) {
            const int g = methodPosition(e.method());
            if (g == 2)
                PrintLine(QString(5, u' ') + moneyIn9(centsOfText(e.amountText())));
            // Outside the if, since the closing totals cover the other methods too, though only
            // checks are listed.
            totals[g] += centsOfText(e.amountText());
        }
        PrintLine(QString());
        break;
    case 2:
        // An entry matches exactly one g, so going through the journal six times still adds it
        // once. A method without payments keeps its heading.
        for (int g = 0; g < 6; ++g) {
            PrintLine(QLatin1String(kMethodNames[g]));
            for (const PaymentEntry& e : entries) {
                if (methodPosition(e.method()) != g)
                    continue;
                PrintLine(QString(5, u' ') + moneyIn9(centsOfText(e.amountText())));
                totals[g] += centsOfText(e.amountText());
            }
            PrintLine(QString());
        }
        break;
    default:
        printFullList(run, entries, totals);
        break;
    }
    PrintLine(QStringLiteral("TOTALS> ") + totalIn12(totals[1]) + QStringLiteral(" cash   ") + totalIn12(totals[2]) + QStringLiteral(" checks"));
    // Either amount brings in the line with both; cash and checks above print even at zero.
    if (totals[3] != 0 || totals[4] != 0)
        PrintLine(QString(8, u' ') + totalIn12(totals[3]) + QStringLiteral(" Master Card  ") + totalIn12(totals[4]) + QStringLiteral(" VISA"));
    if (totals[5] != 0 || totals[0] != 0)
        PrintLine(QString(8, u' ') + totalIn12(totals[5]) + QStringLiteral(" other  ") + totalIn12(totals[0])
                  + QStringLiteral(" no method entered"));
}

} // namespace qm

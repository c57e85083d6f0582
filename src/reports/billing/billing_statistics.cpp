// The tuition statistics: the budget form (how often and for how much each billing code was
// billed, with the accounts billed off its standard amount) and the balance form (what each
// student of a range was billed, paid last and still owes, with the totals).
#include "base/field_format.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_print.h"
#include "reports/billing/billing_printouts.h"
#include "shell/globals.h"

namespace qm {

namespace {
using billing_print::lettersIn;
using billing_print::printLiteral;

QString countIn3(int n) { return FormatNumberPicture(double(n), QStringLiteral("###")).rightJustified(3, u' '); }
// A count that prints 0 as "0".
QString countIn3WithZero(int n) { return FormatNumberPicture(double(n), QStringLiteral("##0")).rightJustified(3, u' '); }

// The title box's text, a line a line, each centred.
void printTitle(const QString& title) {
    for (const QString& line : QString(title).replace(u'\r', QString()).split(u'\n'))
        printLiteral(CenterIn80(line));
    PrintLine(QString());
}

// The student and the party billed, as the statistics lines start.
QString studentPart(const BillingAccount& a, const QStringList& billTo) {
    return countIn3(a.number) + u' ' + lettersIn(a.name(), 23) + u'-' + lettersIn(billTo.value(0), 23);
}

void printBalanceForm(const BillingRun& run) {
    printTitle(run.message);
    const bool afterSchool = run.program == BillingProgram::AfterSchool;
    if (run.includeNames)
        PrintLine(QString(53, u' ') + (afterSchool ? QStringLiteral("Total  Last Paid  Balance ") : QStringLiteral("DUE    LAST PAID  BALANCE ")));
    Cents due = 0, paid = 0, balance = 0;
    int notPaid = 0;
    const bool done = billing_print::forEachOfRange(run, [&](int n) {
        const BillingAccount a = run.accounts->read(n);
        if (afterSchool && run.who == 1 && a.totals.balance <= 1)
            return;
        QString lastPaid = QStringLiteral("< none >");
        for (qsizetype k = a.fields.payments.size() - 1; k >= 0; --k) {
            if (a.fields.payments[k] != 0) {
                // A payment without a date has none to show.
                lastPaid = paymentDateText(a.fields.paymentDates[k]).leftJustified(8, u' ');
                break;
            }
        }
        if (run.includeNames && a.name() > QStringLiteral("     A"))
            printLiteral(studentPart(a, BuildBillToLines(a.fields.billTo, a.studentRecord)) + u' '
                         + moneyIn(a.totals.total, QStringLiteral("#####.00"), 8) + u' ' + lastPaid
                         + moneyIn(a.totals.balance, QStringLiteral("#####.00"), 8));
        due += a.totals.total;
        paid += a.totals.paid;
        balance += a.totals.balance;
        if (a.totals.balance > 0)
            ++notPaid;
    });
    // A cancelled run ends without its totals.
    if (!done)
        return;
    PrintLineFixedPitch(u' ' + QString(78, u'─'));
    // Room for a year's tuition past a million; the line still ends at column 80.
    const QString big = QStringLiteral("#,###,###.00");
    PrintLine(QStringLiteral("   TOTALS ") + moneyIn(due, big, 12) + QStringLiteral(" due  ") + moneyIn(paid, big, 12)
              + QStringLiteral(" paid  ") + moneyIn(balance, big, 12) + QStringLiteral(" balance ") + countIn3(notPaid)
              + QStringLiteral(" not paid"));
    NewOutputPage();
}

void printBudgetForm(const BillingRun& run, const QVector<BillingCode>& codes) {
    printTitle(run.message);
    const qsizetype rows = codes.size();
    QVector<int> uses(rows), offRate(rows);
    QVector<Cents> totals(rows);
    bool headerDone = false;
    const int count = run.accounts->count();
    for (int n = 1; n <= count; ++n) {
        reportStep(1, [&] {
            const BillingAccount a = run.accounts->read(n);
            const AccountFields& f = a.fields;
            // The codes in the order they lie in the account. After school the tuition item holds
            // the hourly rate: the total is the money billed (the rate times the hours), while the
            // rate is what is compared with the code's standard rate.
            const bool hourly = run.program == BillingProgram::AfterSchool;
            QList<std::pair<QString, Cents>> items{{f.tuitionCode, f.tuition}};
            for (std::size_t k = 0; k < f.fees.size(); ++k)
                items.append({f.feeCodes[k], f.fees[k]});
            items.append({f.pastYearsCode, f.pastYears});
            items.append({f.penaltyCode, f.penalty});
            for (qsizetype i = 0; i < items.size(); ++i) {
                const auto& [code, amount] = items[i];
                const Cents billed = hourly && i == 0 ? a.tuitionCharge : amount;
                for (qsizetype k = 0; k < rows; ++k) {
                    if (codes[k].code != code)
                        continue;
                    ++uses[k];
                    totals[k] += billed;
                    const Cents standard = centsOfText(codes[k].amount);
                    if (standard != amount) {
                        ++offRate[k];
                        if (run.includeNames) {
                            if (!headerDone) {
                                PrintLine(QStringLiteral("Individual Billing Discrepancies"));
                                PrintLine(QString());
                                headerDone = true;
                            }
                            const QString quote = run.program == BillingProgram::AfterSchool ? QStringLiteral("'") : QString();
                            printLiteral(studentPart(a, BuildBillToLines(f.billTo, a.studentRecord)) + QStringLiteral(" code ") + quote
                                         + code + quote + QStringLiteral(" differs by ") + moneyIn(amount - standard, QStringLiteral("#####.00"), 8));
                        }
                    }
                    break;
                }
            }
        });
    }
    PrintLine(QStringLiteral("Item code & Amount"));
    PrintLine(QString());
    for (qsizetype k = 0; k < rows; ++k) {
        printLiteral(codes[k].code + u' ' + moneyIn(centsOfText(codes[k].amount), QStringLiteral("$#,###.00"), 9) + u' '
                     + codes[k].description);
        // The total takes the room it needs: a school's tuition passes a million.
        const bool afterSchool = run.program == BillingProgram::AfterSchool;
        PrintLine(countIn3(uses[k]) + QStringLiteral(" billed  ") + moneyIn(totals[k], QStringLiteral("$#,###,###.00"), 13)
                  + QStringLiteral(" Total Amount  ") + (afterSchool ? countIn3WithZero(offRate[k]) : countIn3(offRate[k]))
                  + QStringLiteral(" billed at different rate"));
    }
}
} // namespace

void printBillingStatistics(const BillingRun& run, bool budget, const QString& codesFile) {
    SetScreenWindowCaption((run.program == BillingProgram::AfterSchool ? QStringLiteral("QEP - After School Statistics - ")
                                                                       : QStringLiteral("QEP - Statistics - "))
                           + qep().item(3));
    if (budget)
        printBudgetForm(run, readBillingCodes(codesFile));
    else
        printBalanceForm(run);
}

} // namespace qm

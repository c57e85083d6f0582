// The billing master lists: one block an account, 79 columns drawn with box lines, with the
// student, the party billed and how to reach them, the plan, the codes, the comments, every
// payment and the totals. An after-school account has 24 payment slots and its rate.
#include "base/field_format.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_print.h"
#include "reports/billing/billing_printouts.h"
#include "reports/report_run.h"
#include "reports/student_data/student_data_run.h"
#include "shell/globals.h"

namespace qm {

namespace {
using billing_print::lettersIn;
using billing_print::rule;

QString feeCell(const AccountFields& f, int k, bool blankAfter) {
    // The cell is 10 columns, code, blank and amount, before its border. The right-hand column of
    // fees takes one blank more, which brings the line to 79.
    return lettersIn(f.feeCodes[std::size_t(k)], 1) + u' ' + moneyIn(f.fees[std::size_t(k)], QStringLiteral("#####.00"), 8)
           + (blankAfter ? QStringLiteral(" │") : QStringLiteral("│"));
}

QString paymentCell(const AccountFields& f, qsizetype k) {
    // value() gives an empty date and a zero amount for a slot past the end of its list, so the
    // cell is still built.
    return paymentDateText(f.paymentDates.value(k)).leftJustified(8, u' ', true)
           + moneyIn(f.payments.value(k), QStringLiteral("#,###.00"), 9);
}

// The payment slots column by column: row r holds slots r, r + rows, r + 2 rows, r + 3 rows.
QStringList paymentRows(const AccountFields& f, int rows) {
    QStringList out;
    // With 4 rows, row 1 holds slots 1, 5, 9 and 13, counted from 0; with 6 rows the last row ends
    // in slot 23. Four cells of 17 with their borders and blanks make 79 columns.
    for (int r = 0; r < rows; ++r)
        out << u'│' + paymentCell(f, r) + QStringLiteral(" │ ") + paymentCell(f, r + rows) + QStringLiteral(" │ ")
                   + paymentCell(f, r + 2 * rows) + QStringLiteral(" │ ") + paymentCell(f, r + 3 * rows) + u'│';
    return out;
}

bool listed(const BillingRun& run, const BillingAccount& a) {
    if (billToCode(a.fields.billTo) == 0 || a.inactive())
        return false;
    // Balances are in cents: one of 0.01 is left out here, one of 0.02 is listed. The Quick View
    // below draws its line at 0 instead.
    if (run.who == 1 && a.totals.balance <= 1)
        return false;
    // Applies to tuition only; after school, who 2 lists the same accounts as who 0.
    if (run.program == BillingProgram::Tuition && run.who == 2 && AmountDueThisCycle(a.fields, a.totals, run.billingPeriod) <= 0)
        return false;
    return true;
}
} // namespace

QStringList masterListBlock(const BillingAccount& a) {
    const AccountFields& f = a.fields;
    // No program is passed in, so the number of payment slots decides the layout: the tuition form
    // has room for 4 rows of 4.
    const bool afterSchool = f.payments.size() > 16;
    const QStringList to = BuildBillToLines(f.billTo, a.studentRecord);
    QStringList b;
    // The runs of a rule and the cells of the rows next to it must be changed together. Here 5 +
    // 32 + 6 + 27 + 3 with four joins and two ends is 79.
    b << rule(u'┌', {5, 32, 6, 27, 3}, QStringLiteral("┬"), u'┐');
    // Only the last three digits of the number have room: 1005 shows as 005.
    b << QStringLiteral("│ ") + QString::number(a.number).right(3).rightJustified(3, u' ') + QStringLiteral(" │ ")
             + FormatTextField(a.name(), u'!' + QString(30, u'@')) + QStringLiteral(" │ ") + classYearText(a.student[23])
             + QStringLiteral(" │ ") + FormatTextField(a.siblings(), u'!' + QString(25, u'@')) + QStringLiteral(" │ ")
             + lettersIn(f.billTo, 1) + QStringLiteral(" │");
    // A "┴" ends a bar of the row above and a "┬" starts one for the row below: the second join
    // falls in column 34, where the bar before "Home" stands.
    b << rule(u'├', {5, 26, 5, 6, 4, 3, 18, 3}, QStringLiteral("┴┬┴┴┬┬┴"), u'┤');
    b << QStringLiteral("│ ") + lettersIn(to.value(0), 30) + QStringLiteral(" │Home ") + lettersIn(to.value(5), 10)
             + QStringLiteral("  │ ") + lettersIn(f.plan, 1) + QStringLiteral(" │") + feeCell(f, 0, false) + feeCell(f, 3, true);
    b << QStringLiteral("│ ") + lettersIn(to.value(1), 30) + QStringLiteral(" │Work ") + lettersIn(to.value(6), 10)
             + QStringLiteral("  │ ") + lettersIn(f.pastYearsCode, 1) + QStringLiteral(" │") + feeCell(f, 1, false) + feeCell(f, 4, true);
    // The address parts are cut to 15, 2 and 5 characters here, which frees 22 columns for the
    // office comment.
    b << QStringLiteral("│ ") + lettersIn(to.value(2), 15) + QStringLiteral("  ") + lettersIn(to.value(3), 2) + QStringLiteral("  ")
             + lettersIn(to.value(4), 5) + u'│' + lettersIn(f.officeComment, 22) + QStringLiteral("│ ") + lettersIn(f.penaltyCode, 1)
             + QStringLiteral(" │") + feeCell(f, 2, false) + feeCell(f, 5, true);
    const QStringList totals = chargesTable(a);
    // Replaces the top border of the charges table, because it must also close the payment columns
    // above: its "┴" stand in columns 20, 40 and 60 under their bars, its "┬" over those of the
    // charges.
    const QString totalsRule = rule(u'├', {11, 6, 4, 10, 3, 5, 10, 2, 7, 10}, QStringLiteral("┬┴┬┬┴┬┬┴┬"), u'┤');
    if (!afterSchool) {
        b << rule(u'├', {27, 22, 3, 22}, QStringLiteral("┴"), u'┤');
        b << QStringLiteral("│ ") + lettersIn(f.billComment, 75) + QStringLiteral(" │");
        b << rule(u'├', {18, 19, 19, 18}, QStringLiteral("┬"), u'┤');
        b << paymentRows(f, 4);
    } else {
        // The last join is a cross, since that bar runs on down as the left side of the rate box;
        // the comment is cut to 41 characters to make room for it.
        b << rule(u'├', {27, 22, 3, 22}, QStringLiteral("┴┴┼"), u'┤');
        b << QStringLiteral("│ ") + lettersIn(f.billComment, 41) + QString(12, u' ') + QStringLiteral("│ Tuition Rate")
                 + moneyIn(f.tuition, QStringLiteral("##,###.00"), 9) + u'│';
        // The "┴" in column 56 closes the rate box, between the "┬" that open the payment columns.
        b << rule(u'├', {18, 19, 15, 3, 18}, QStringLiteral("┬┬┴┬"), u'┤');
        b << paymentRows(f, 6);
    }
    // mid(1) drops the table's own top border and keeps headings, amounts and bottom border.
    b << totalsRule << totals.mid(1);
    return b;
}

void printMasterList(const BillingRun& run) {
    SetScreenWindowCaption((run.program == BillingProgram::Tuition ? QStringLiteral("QEP - Billing Data - ")
                                                                   : QStringLiteral("QEP - After School Billing Data - "))
                           + qep().item(3));
    // The result is not needed, as nothing follows the loop: a cancel just leaves the blocks
    // printed so far.
    billing_print::forEachOfRange(run, [&](int n) {
        const BillingAccount a = run.accounts->read(n);
        if (!listed(run, a))
            return;
        for (const QString& line : masterListBlock(a))
            billing_print::printLiteral(line, true);
    });
}

void printQuickViewBillingData(const BillingRun& run) {
    SetScreenWindowCaption(QStringLiteral("QEP - Billing Data - ") + qep().ReportCardYearCode.str());
    billing_print::forEachOfRange(run, [&](int n) {
        const BillingAccount a = run.accounts->read(n);
        // A bill-to code means a party only from 1 to 3; an account owing is one whose balance,
        // computed now from its charges and payments, is above 0.
        const int to = billToCode(a.fields.billTo);
        if (to < 1 || to > 3 || a.inactive())
            return;
        // Any who but 0 asks for a balance above 0; the billing period plays no part here.
        if (run.who != 0 && a.totals.balance <= 0)
            return;
        for (const QString& line : masterListBlock(a))
            billing_print::printLiteral(line, true);
    });
    // Printed after a cancel as well, since the loop's result is not looked at.
    printClosingTildes();
}

} // namespace qm

// Mailing labels of the parties billed, on label stock one to three across, or one line a label
// with the fields between "~" for a merge list. The output stays open after a run: the next
// run goes on on the same sheet until the user lets the page be ejected.
#include "output/data_export.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_print.h"
#include "reports/billing/billing_printouts.h"
#include "shell/globals.h"

namespace qm {

namespace {
bool labelSelected(const BillingRun& run, const BillingAccount& a) {
    if (billToCode(a.fields.billTo) == 0 || a.inactive())
        return false;
    if (run.who == 1 && a.totals.balance <= 1)
        return false;
    // An after-school family owes its balance, hours and all; it has no instalments.
    if (run.who == 2 && (run.program == BillingProgram::AfterSchool ? a.totals.balance
                                                                    : AmountDueThisCycle(a.fields, a.totals, run.billingPeriod)) <= 0)
        return false;
    return true;
}

} // namespace

void printBillingLabels(const BillingLabelsRun& run) {
    const BillingRun& b = run.base;
    BillingLabelState& st = *run.state;
    SetScreenWindowCaption((b.program == BillingProgram::Tuition ? QStringLiteral("QEP - Labels - ")
                                                                 : QStringLiteral("QEP - After School Labels - "))
                           + qep().item(3));
    if (run.singleLine)
        MarkOutputAsDataExport();
    LabelSheet sheet(st, {run.across, run.width, QStringLiteral("  "), run.device, QStringLiteral("QEP - Bills")});
    const bool done = billing_print::forEachOfRange(b, [&](int n) {
        const BillingAccount a = b.accounts->read(n);
        if (!labelSelected(b, a))
            return;
        const QString names = b.includeNames ? u'[' + QString::number(n) + u' ' + a.name().trimmed() + QStringLiteral(", ")
                                                   + a.siblings().trimmed() + u']'
                                             : QString();
        for (int copy : billToCopies(a.fields.billTo)) {
            const QStringList to = BuildBillToLines(QString::number(copy), a.studentRecord);
            if (run.singleLine) {
                ++st.LabelsPrinted;
                if (st.ListHeaderPending) {
                    PrintExportHeading(names.isEmpty() ? QStringLiteral("Parent~Address~City~State~Zip")
                                                       : QStringLiteral("Siblings~Parent~Address~City~State~Zip"));
                    st.ListHeaderPending = false;
                }
                QStringList fields;
                if (!names.isEmpty())
                    fields << names;
                for (int k = 0; k < 5; ++k)
                    fields << to.value(k);
                PrintExportRow(fields);
                continue;
            }
            sheet.add({names, to.value(0), to.value(1), to.value(2).trimmed() + QStringLiteral(", ") + to.value(3)
                                                            + QStringLiteral("  ") + to.value(4)});
            if (sheet.rowFull())
                sheet.flushRow();
        }
    });
    // A cancel leaves the row gathered so far unprinted and says nothing.
    if (!done)
        return;
    sheet.flushRow();
    sheet.endRun();
}

} // namespace qm

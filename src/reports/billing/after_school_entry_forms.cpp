// The after-school entry form: a grid of five program days that the staff tick by hand.
#include "base/qep_error.h"
#include "output/output_layer.h"
#include "reports/billing/billing_print.h"
#include "reports/billing/billing_printouts.h"
#include "shell/globals.h"

namespace qm {

namespace {
QString entryFormRule(QChar left, QChar join, QChar right) {
    return QString(35, u' ') + billing_print::rule(left, {7, 7, 7, 7, 7}, QString(join), right);
}
} // namespace

void ASPE(const EntryFormRun& run) {
    using billing_print::printLiteral;
    const QString separator = entryFormRule(u'├', u'┼', u'┤');
    printLiteral(entryFormRule(u'┌', u'┬', u'┐'), true);
    QString dates = QStringLiteral("After School Program         DATE  │ ");
    for (std::size_t i = 0; i < run.dates.size(); ++i)
        dates += run.dates[i].right(5).rightJustified(5, u' ') + (i < 4 ? QStringLiteral(" │ ") : QStringLiteral(" │"));
    printLiteral(dates, true);
    printLiteral(separator, true);
    for (int n : run.range.numbers()) {
        if (qep().PrintAborted == -1)
            return;
        if (run.showProgress)
            run.showProgress(n);
        reportStep(1, [&] {
            QString name = run.nameOf(n);
            // A record never written inside the file holds zero bytes: a blank row.
            for (QChar& c : name)
                if (c < u' ')
                    c = u' ';
            if (run.skipInactive && name.contains(u'@'))
                return;
            printLiteral(QString::number(n).rightJustified(3, u' ') + u' ' + billing_print::lettersIn(name, 30)
                             + QStringLiteral(" │       │       │       │       │       │"),
                         true);
            printLiteral(separator, true);
        });
    }
}

} // namespace qm

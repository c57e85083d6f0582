// Mailing labels to the first parent, one to three across; on paper each row is placed one
// inch below the last, ten rows a sheet, and rows of later runs go on filling the same sheet.
#include "base/runtime_numbers.h"
#include "output/data_export.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "reports/student_data/student_data_run.h"
#include "shell/globals.h"

namespace qm {

MailingLabels::MailingLabels(StudentDataRun& run)
    : m_run(run), m_sheet(*run.state, {run.labelsAcross, run.labelWidth, QStringLiteral(" "), run.device, QStringLiteral("QEP")}) {}

void MailingLabels::AddMailingLabel(const StudentDataFields& f, int position, int rangeEnd) {
    StudentDataScreenState& st = *m_run.state;
    const int w = m_run.labelWidth;
    const QString line1 = qep().item(27) == u"YK" ? leftIn(u'[' + f[25].trimmed() + u']', w) : QString(w, u' ');
    if (m_run.exportLine) {
        const bool siblings = line1.startsWith(u'[');
        if (st.ExportHeaderPending) {
            PrintExportHeading(siblings ? QStringLiteral("Siblings~Parent~Address~City~State~Zip")
                                        : QStringLiteral("Parent ~Address ~City ~State ~zip"));
            st.ExportHeaderPending = false;
        }
        PrintExportRow((siblings ? QStringList{line1} : QStringList()) + QStringList{f[2], f[3], f[4], f[5], f[6]});
        return;
    }
    m_sheet.add({line1, f[2], f[3], f[4].trimmed() + QStringLiteral(", ") + f[5] + QStringLiteral("  ") + f[6]});
    if (m_sheet.rowFull() || position == rangeEnd)
        m_sheet.flushRow();
}

} // namespace qm

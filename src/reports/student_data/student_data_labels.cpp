// Mailing labels to the first parent, one to three across; on paper each row is placed one
// inch below the last, ten rows a sheet, and rows of later runs go on filling the same sheet.
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/report_text.h"
#include "reports/student_data/student_data_run.h"
#include "shell/globals.h"

namespace qm {

void MailingLabels::AddMailingLabel(const StudentDataFields& f, int position, int rangeEnd) {
    StudentDataScreenState& st = *m_run.state;
    const int w = m_run.labelWidth;
    const QString line1 = qep().item(27) == u"YK" ? leftIn(u'[' + f[25].trimmed() + u']', w) : QString(w, u' ');
    if (m_run.exportLine) {
        const bool siblings = line1.startsWith(u'[');
        if (st.ExportHeaderPending) {
            PrintLine(siblings ? QStringLiteral("Siblings~Parent~Address~City~State~Zip")
                               : QStringLiteral("Parent ~Address ~City ~State ~zip"));
            st.ExportHeaderPending = false;
        }
        PrintLine((siblings ? line1 + u'~' : QString()) + QStringList{f[2], f[3], f[4], f[5], f[6]}.join(u'~'));
        return;
    }
    ++m_inRow;
    ++st.LabelsPrinted;
    const QString lines[4] = {line1, f[2], f[3], f[4].trimmed() + QStringLiteral(", ") + f[5] + QStringLiteral("  ") + f[6]};
    for (int k = 0; k < 4; ++k)
        m_lines[std::size_t(k)] += leftIn(lines[k], w) + u' ';
    if (m_inRow == m_run.labelsAcross || position == rangeEnd)
        FlushLabelRow();
}

void MailingLabels::FlushLabelRow() {
    if (m_inRow == 0)
        return;
    StudentDataScreenState& st = *m_run.state;
    QStringList row{QString()};
    for (const QString& l : m_lines)
        row << u' ' + l;
    const std::optional<PaperHeights> paper = m_run.device == DevicePaper ? OutputPaperHeights() : std::nullopt;
    if (paper) {
        // The first row of a sheet that another printout of this document already wrote on
        // would print over that text: the labels start on the next sheet.
        if (st.LabelRowsOnPage == 0 && paper->position > 0)
            NewOutputPage();
        const double top = (paper->page - paper->printable) / 2 + st.LabelRowsOnPage * 72 + 0.4;
        st.placedRowTops << PrintPositionedRow(top, row);
        ++st.LabelRowsOnPage;
    } else {
        for (const QString& l : row)
            PrintLine(l);
        PrintLine(QString());
    }
    m_inRow = 0;
    for (QString& l : m_lines)
        l.clear();
    if (paper && st.LabelRowsOnPage == 10) {
        st.LabelRowsOnPage = 0;
        NewOutputPage();
    }
}

void MailingLabels::EndLabelRun() {
    StudentDataScreenState& st = *m_run.state;
    const QString done = numberText(st.LabelsPrinted) + QStringLiteral(" labels printed.");
    if (st.LabelRowsOnPage == 0 || m_run.device != DevicePaper) {
        prompts().message(done, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        return;
    }
    const bool eject = prompts().message(done + QStringLiteral("\nDo you wish to eject\nthe page from your printer?"),
                                         MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"))
                       == MsgYes;
    if (eject) {
        CloseOutput();
        st.LabelRowsOnPage = 0;
        m_inRow = 0;
    }
}

} // namespace qm

/*
 * Gathers labels column by column into four text lines and prints them a row at a time. A caller
 * adds labels until rowFull, flushes the row, flushes once more for a part-filled last row, then
 * calls endRun. The counts live in the caller's LabelSheetState, held by reference, so it must
 * outlive this object.
 */
#include "output/label_sheet.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include <QStringList>

namespace qm {

LabelSheet::LabelSheet(LabelSheetState& state, const Style& style) : m_state(state), m_style(style) {}

void LabelSheet::add(const std::array<QString, 4>& lines) {
    ++m_inRow;
    ++m_state.LabelsPrinted;
    // Pads or cuts each line to exactly width characters and adds a blank, so the columns line up:
    // width 40 takes 41.
    for (std::size_t k = 0; k < 4; ++k)
        m_lines[k] += lines[k].leftJustified(m_style.width, u' ', true) + u' ';
}

void LabelSheet::flushRow() {
    if (m_inRow == 0)
        return;
    SetOutputLabelColumns(int(m_style.rowIndent.size()) + m_style.across * (m_style.width + 1));
    QStringList row{QString()};
    for (const QString& l : m_lines)
        row << m_style.rowIndent + l;
    const std::optional<PaperHeights> paper = m_style.device == DevicePaper ? OutputPaperHeights() : std::nullopt;
    if (paper) {
        // The first row of a sheet that another printout of this document already wrote on
        // would print over that text: the labels start on the next sheet.
        if (m_state.LabelRowsOnPage == 0 && paper->position > 0)
            NewOutputPage();
        // 72 points are one inch: with page 792, printable 756 and three rows already placed, top
        // is 18 + 216 + 0.4 = 234.4.
        const double top = (paper->page - paper->printable) / 2 + m_state.LabelRowsOnPage * 72 + 0.4;
        m_state.placedRowTops << PrintPositionedRow(top, row);
        ++m_state.LabelRowsOnPage;
    } else {
        for (const QString& l : row)
            PrintLine(l);
        PrintLine(QString());
    }
    m_inRow = 0;
    for (QString& l : m_lines)
        l.clear();
    // The tenth row fills the sheet, so the count returns to 0 and endRun has no part-used sheet
    // to ask about.
    if (paper && m_state.LabelRowsOnPage == 10) {
        m_state.LabelRowsOnPage = 0;
        NewOutputPage();
    }
}

void LabelSheet::endRun() {
    const QString done = numberText(m_state.LabelsPrinted) + QStringLiteral(" labels printed.");
    if (m_state.LabelRowsOnPage == 0 || m_style.device != DevicePaper) {
        prompts().message(done, MsgButtons::Ok, MsgIcon::Information, m_style.countTitle);
        return;
    }
    if (PaperIsPdfFile()) {
        // The file is finished now: a later run cannot go on on its sheet.
        prompts().message(done, MsgButtons::Ok, MsgIcon::Information, m_style.countTitle);
        CloseOutput();
        m_state.LabelRowsOnPage = 0;
        m_inRow = 0;
        return;
    }
    const bool eject = prompts().message(done + QStringLiteral("\nDo you wish to eject\nthe page from your printer?"),
                                         MsgButtons::YesNo, MsgIcon::Question, m_style.countTitle)
                       == MsgYes;
    // On No the document stays open and the row count is kept, so the next run goes on below.
    if (eject) {
        CloseOutput();
        m_state.LabelRowsOnPage = 0;
        m_inRow = 0;
    }
}

} // namespace qm

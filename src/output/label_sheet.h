#pragma once
// Mailing labels side by side on label stock: each label is one column of four lines, gathered
// into rows. Off paper a row is its lines and an empty line after them. On paper each row is
// placed one inch below the last, ten rows a sheet, and a sheet a run leaves part-used is filled
// on by the next run of the same document, so the count of rows on the sheet outlives the run.
#include <QList>
#include <QString>
#include <array>

namespace qm {

// What a print screen keeps between its label runs (one document).
struct LabelSheetState {
    int LabelsPrinted = 0;
    int LabelRowsOnPage = 0;
    // The tops of the label rows placed on paper by the last run (points).
    QList<double> placedRowTops;
};

class LabelSheet {
public:
    struct Style {
        int across = 1;         // labels a row
        int width = 40;         // characters a label column (a blank follows each)
        QString rowIndent;      // put before every line of a row
        int device = 1;         // the run's device; rows are placed only on paper
        QString countTitle;     // the title of the count and eject messages
    };
    LabelSheet(LabelSheetState& state, const Style& style);

    // One label: its four lines become the next column of the row.
    void add(const std::array<QString, 4>& lines);
    int labelsInRow() const { return m_inRow; }
    bool rowFull() const { return m_inRow >= m_style.across; }
    // Prints the row gathered so far (nothing when it is empty).
    void flushRow();
    // The count of the labels printed since the device was chosen; with rows left on a paper
    // sheet, whether to eject it (Yes ends the document).
    void endRun();

private:
    LabelSheetState& m_state;
    Style m_style;
    std::array<QString, 4> m_lines;
    int m_inRow = 0;
};

} // namespace qm

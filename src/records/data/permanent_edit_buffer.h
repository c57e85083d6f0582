#pragma once
// The individual record editor's buffer: the lines of one view (one line letter, or all lines)
// as a grid of text cells, a line's data columns first and then its code, rank and control.
// Save replaces the view's lines with the grid as one block where the view's first line stood;
// every other line, and every line of the view nobody changed, is written back byte for byte,
// and what stands beyond a view's last column is kept.
#include "records/data/permanent_individual_record.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

struct PermanentEditColumn {
    int start;  // file column, from 1
    int width;
    int left;   // grid position in character units
    const char* heading;
};

struct PermanentEditView {
    const char* caption;
    char letter; // 'A' is every line
    QVector<PermanentEditColumn> data;
    int cellsPerLine() const { return int(data.size()) + 3; }
    bool isAll() const { return letter == 'A'; }
};

// The nine views in the order of their option buttons.
const QVector<PermanentEditView>& permanentEditViews();
// The three control columns: code, rank, control.
const QVector<PermanentEditColumn>& permanentEditControlColumns();

class PermanentEditBuffer {
public:
    static constexpr int kMinCells = 1100;
    static constexpr int kPageLines = 10;

    void load(const IndividualRecordFile& file, int view);
    int view() const { return m_view; }
    const PermanentEditView& viewDef() const { return permanentEditViews().at(m_view); }
    int cellsPerLine() const { return viewDef().cellsPerLine(); }
    int pageSize() const { return kPageLines * cellsPerLine(); }
    // Cells in the buffer: at least 1100, whole pages, and room for every line of the view.
    int capacity() const { return int(m_cells.size()); }
    int cellsLoaded() const { return m_loaded; }
    const IndividualRecordFile& file() const { return m_file; }

    // Cell n, from 1; empty outside the buffer.
    QString cell(int n) const { return n >= 1 && n <= m_cells.size() ? m_cells[n - 1] : QString(); }
    void setCell(int n, const QString& text);
    // The width of cell n's column.
    int cellWidth(int n) const;

    // The last cell holding anything but blanks, 0 when none.
    int lastFilledCell() const;
    // Inserts an empty line before the line whose first cell is firstCell; false (and nothing
    // changes) when the buffer's last line is in use.
    bool insertLine(int firstCell);
    // Deletes the line whose first cell is firstCell; the lines after it move up.
    void deleteLine(int firstCell);
    // Stamps a blank grade box for grade 9..12 into the data cells of grid lines 3-22 or 24-43.
    void stampGradeBox(int grade, const QList<QByteArray>& box);

    // The whole file as Save writes it.
    IndividualRecordFile saved() const;

private:
    struct GridLine {
        int origin = -1;        // the file line it was loaded from, -1 for a new line
        QStringList loadedCells;
        QByteArray tail;        // what stood beyond the view's last column
    };
    bool lineFilled(int line) const; // 0-based
    QStringList lineCells(int line) const;
    QByteArray composeLine(int line, QString& code) const;

    IndividualRecordFile m_file;
    int m_view = 0;
    int m_loaded = 0;
    QVector<QString> m_cells;
    QVector<GridLine> m_lines;
};

} // namespace qm

/*
 * Turns the lines of an individual record file into a flat grid of text cells for one view and
 * builds the file back from it. Loading picks the lines whose first byte is the view's letter, or
 * all of them, and remembers for each its place in the file, its cells as read and the bytes
 * beyond the view's columns. Editing changes the cells by number, counted from 1, while line
 * inserts and deletes move cells and remembered data together. Saving writes untouched lines back
 * byte for byte and composes the others anew, so loading has to come first.
 */
#include "records/data/permanent_edit_buffer.h"
#include "base/line_draw.h"

namespace qm {

namespace {
QString blanks(int n) { return QString(n, u' '); }
bool holdsText(const QString& s) {
    for (QChar c : s)
        if (c != u' ')
            return true;
    return false;
}
bool holdsTextBytes(const QByteArray& s) {
    for (char c : s)
        if (c != ' ')
            return true;
    return false;
}
// Works on converted bytes, not characters, so each field keeps its exact width in the file:
// longer text is cut, shorter text padded with blanks.
QByteArray fitBytes(QByteArray b, int width) {
    if (b.size() > width)
        b.truncate(width);
    else if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}
// Starts count from 1, so the result is also the offset of the first byte after the data: for the
// grades, 5 - 1 + 73 = 77, and the tail begins at offset 77.
int dataEnd(const PermanentEditView& v) {
    int end = 0;
    for (const PermanentEditColumn& c : v.data)
        end = std::max(end, c.start - 1 + c.width);
    return end;
}
} // namespace

// The first two numbers of a column are its start in the file line and its width. Data begins at
// 5, after the control columns, and columns must adjoin in order, because composeLine joins the
// cells without looking at the starts: for the exams 5 + 8 = 13 and 13 + 30 = 43.
const QVector<PermanentEditView>& permanentEditViews() {
    static const QVector<PermanentEditView> views = {
        {"All", 'A', {{5, 72, 9, "full line"}}},
        {"Grades", 'G', {{5, 73, 9, "grades"}}},
        {"Activities/awards", 'W', {{5, 30, 10, "activity / award"}, {35, 1, 42, "F"}, {36, 1, 44, "S"}, {37, 1, 46, "J"}, {38, 1, 48, "S"}}},
        {"Notes", 'N', {{5, 72, 9, "note"}}},
        {"Exams", 'X', {{5, 8, 10, "date"}, {13, 30, 20, "exam name"}, {43, 30, 52, "grade"}}},
        {"Scholarships", 'S', {{5, 8, 10, "date"}, {13, 50, 20, "scholarship"}}},
        {"Misc.", 'M', {{5, 72, 9, "misc."}}},
        {"Transcripts Sent", 'T', {{5, 8, 10, "date"}, {13, 50, 20, "destination"}}},
        {"Tests", 'E', {{5, 72, 9, "test"}}},
    };
    return views;
}

const QVector<PermanentEditColumn>& permanentEditControlColumns() {
    static const QVector<PermanentEditColumn> columns = {
        {1, 1, 1, "code VIP must equal type of line"}, {2, 2, 4, "rank"}, {4, 1, 7, "control"}};
    return columns;
}

void PermanentEditBuffer::load(const IndividualRecordFile& file, int view) {
    m_file = file;
    m_view = view;
    const PermanentEditView& v = viewDef();
    const int cpl = v.cellsPerLine();
    const int end = dataEnd(v);
    QVector<QString> cells;
    QVector<GridLine> lines;
    const QList<QByteArray>& fileLines = file.lines();
    for (int i = 0; i < fileLines.size(); ++i) {
        const QByteArray& l = fileLines[i];
        if (!v.isAll() && (l.isEmpty() || l.at(0) != v.letter))
            continue;
        GridLine g;
        g.origin = i;
        // In the grid the data cells come before the control cells, the reverse of the file's
        // order. A short line gives short or empty cells.
        for (const PermanentEditColumn& c : v.data)
            g.loadedCells << fromLineDrawBytes(l.mid(c.start - 1, c.width));
        for (const PermanentEditColumn& c : permanentEditControlColumns())
            g.loadedCells << fromLineDrawBytes(l.mid(c.start - 1, c.width));
        g.tail = l.mid(end);
        for (const QString& s : g.loadedCells)
            cells << s;
        lines << g;
    }
    // A view without lines still gets one line of blanks to type in; it is given no origin in the
    // file.
    if (lines.isEmpty()) {
        GridLine g;
        for (const PermanentEditColumn& c : v.data)
            g.loadedCells << blanks(c.width);
        for (const PermanentEditColumn& c : permanentEditControlColumns())
            g.loadedCells << blanks(c.width);
        for (const QString& s : g.loadedCells)
            cells << s;
        lines << g;
    }
    // Later inserts and deletes leave this count alone; saved() uses it to choose where a blank
    // code is taken from.
    m_loaded = int(cells.size());
    const int page = kPageLines * cpl;
    const int wanted = std::max(kMinCells, m_loaded + cpl);
    // Rounds up to whole pages, with at least one spare line: were a page 20 cells, 21 wanted
    // cells would give (21 + 19) / 20 * 20 = 40. A page is a multiple of the cells per line, so
    // the division into lines below is exact.
    const int cap = (wanted + page - 1) / page * page;
    cells.resize(cap);
    lines.resize(cap / cpl);
    m_cells = cells;
    m_lines = lines;
}

// A number outside the grid is ignored. The text is not cut here; composeLine fits it to the
// column.
void PermanentEditBuffer::setCell(int n, const QString& text) {
    if (n >= 1 && n <= m_cells.size())
        m_cells[n - 1] = text;
}

// The number must be 1 or more. With one data column and three control columns, cell 6 is (6 - 1)
// % 4 = 1, the first control column.
int PermanentEditBuffer::cellWidth(int n) const {
    const PermanentEditView& v = viewDef();
    const int col = (n - 1) % v.cellsPerLine();
    return col < v.data.size() ? v.data[col].width : permanentEditControlColumns()[col - int(v.data.size())].width;
}

int PermanentEditBuffer::lastFilledCell() const {
    for (int n = int(m_cells.size()); n >= 1; --n)
        if (holdsText(m_cells[n - 1]))
            return n;
    return 0;
}

QStringList PermanentEditBuffer::lineCells(int line) const {
    const int cpl = cellsPerLine();
    QStringList out;
    for (int c = 0; c < cpl; ++c)
        out << m_cells.value(line * cpl + c);
    return out;
}

bool PermanentEditBuffer::lineFilled(int line) const {
    for (const QString& s : lineCells(line))
        if (holdsText(s))
            return true;
    // Bytes beyond the view's columns count too, so a line that looks blank on the grid is neither
    // pushed off the end nor trimmed when saving.
    return holdsTextBytes(m_lines.value(line).tail);
}

bool PermanentEditBuffer::insertLine(int firstCell) {
    const int cpl = cellsPerLine();
    const int lastLine = int(m_lines.size()) - 1;
    if (lineFilled(lastLine))
        return false; // the line that would drop off the end is in use
    const int line = (firstCell - 1) / cpl;
    if (line < 0 || line > lastLine)
        return false;
    // Runs from the bottom up, so that each line is copied before it is overwritten. The line data
    // moves along, or saved() would compare cells with the wrong original.
    for (int j = lastLine; j > line; --j) {
        for (int c = 0; c < cpl; ++c)
            m_cells[j * cpl + c] = m_cells[(j - 1) * cpl + c];
        m_lines[j] = m_lines[j - 1];
    }
    for (int c = 0; c < cpl; ++c)
        m_cells[line * cpl + c].clear();
    m_lines[line] = GridLine();
    return true;
}

void PermanentEditBuffer::deleteLine(int firstCell) {
    const int cpl = cellsPerLine();
    const int lastLine = int(m_lines.size()) - 1;
    const int line = (firstCell - 1) / cpl;
    if (line < 0 || line > lastLine)
        return;
    for (int j = line; j < lastLine; ++j) {
        for (int c = 0; c < cpl; ++c)
            m_cells[j * cpl + c] = m_cells[(j + 1) * cpl + c];
        m_lines[j] = m_lines[j + 1];
    }
    for (int c = 0; c < cpl; ++c)
        m_cells[lastLine * cpl + c].clear();
    m_lines[lastLine] = GridLine();
}

void PermanentEditBuffer::stampGradeBox(int grade, const QList<QByteArray>& box) {
    const int cpl = cellsPerLine();
    const int firstLine = grade <= 10 ? 3 : 24;
    const int p = grade % 2 ? 2 : 39; // grades 9 and 11 on the left
    for (int k = 0; k < IndividualRecordFile::kBoxLines && k < box.size(); ++k) {
        const int n = (firstLine + k - 1) * cpl + 1;
        if (n > m_cells.size())
            break;
        QString text = m_cells[n - 1];
        // Lengthens a short cell so that the box's start column exists in it.
        if (text.size() < 80)
            text += blanks(81 - int(text.size()));
        const QString boxLine = fromLineDrawBytes(box[k]);
        text.replace(p - 1, boxLine.size(), boxLine);
        m_cells[n - 1] = text;
    }
}

QByteArray PermanentEditBuffer::composeLine(int line, QString& code) const {
    const PermanentEditView& v = viewDef();
    const QStringList cells = lineCells(line);
    const int d = int(v.data.size());
    QByteArray out = fitBytes(toLineDrawBytes(code), 1);
    out += fitBytes(toLineDrawBytes(cells[d + 1]), 2);
    out += fitBytes(toLineDrawBytes(cells[d + 2]), 1);
    for (int c = 0; c < d; ++c)
        out += fitBytes(toLineDrawBytes(cells[c]), v.data[c].width);
    return out + m_lines[line].tail;
}

IndividualRecordFile PermanentEditBuffer::saved() const {
    const PermanentEditView& v = viewDef();
    const int cpl = v.cellsPerLine();
    const int d = int(v.data.size());
    int blockLines = 0;
    // Blank lines at the end are dropped, those between filled lines are kept.
    for (int j = int(m_lines.size()) - 1; j >= 0; --j)
        if (lineFilled(j)) {
            blockLines = j + 1;
            break;
        }
    if (blockLines == 0 && !v.isAll())
        blockLines = 1; // the view's one line, as the letter and blanks

    QStringList codes;
    for (int j = 0; j < blockLines; ++j)
        codes << m_cells.value(j * cpl + d);
    QList<QByteArray> block;
    for (int j = 0; j < blockLines; ++j) {
        QString& code = codes[j];
        if (v.isAll()) {
            if (code == u" ") {
                // A single blank takes the next line's code, or the previous one's past the loaded lines.
                if ((j + 1) * cpl + d + 1 <= m_loaded)
                    code = m_cells.value((j + 1) * cpl + d);
                else
                    code = j > 0 ? codes[j - 1] : QStringLiteral(" ");
            }
            // An inserted line's cleared code is empty, not a blank, so it borrows no neighbour's
            // code.
            if (code.isEmpty())
                code = QStringLiteral(" ");
        } else if (code.isEmpty() || code == u" ") {
            code = QString(QChar::fromLatin1(v.letter));
        }
        const GridLine& g = m_lines[j];
        // Composing would pad a short line to full width, so a line whose cells are unchanged is
        // copied from the file instead, whatever code was settled above.
        if (g.origin >= 0 && lineCells(j) == g.loadedCells)
            block << m_file.lines().at(g.origin);
        else
            block << composeLine(j, code);
    }

    QList<QByteArray> out;
    if (v.isAll()) {
        out = block;
    } else {
        // The whole block goes where the view's first line stood and its other old lines are
        // skipped, since the block already holds them; scattered lines are thereby gathered.
        // Without such a line the block goes at the end.
        bool placed = false;
        for (const QByteArray& l : m_file.lines()) {
            if (l.isEmpty() || l.at(0) != v.letter) {
                out << l;
            } else if (!placed) {
                out += block;
                placed = true;
            }
        }
        if (!placed)
            out += block;
    }
    return IndividualRecordFile(out);
}

} // namespace qm

/*
 * Shows a table of fixed-width text rows one page at a time in line edits laid over a screen, with
 * buttons and keys to page, insert and delete. The table holds rows 1 to capacity; the cells hold
 * a working copy of the rows just after m_pageTop, which counts the rows above the page. Paging
 * and row edits follow one order: storePage copies the cells into the table, the page top or the
 * rows change, showPage refills the cells, and focusCell puts the caret back. An event filter on
 * the cells and the Next button turns keys and focus changes into those same calls.
 */
#include "shell/paged_grid.h"
#include "shell/checked_entry.h"
#include "shell/grid_cells.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm {

namespace {
// Stored fields are padded with blanks, so a field of spaces counts as empty and the text is
// trimmed before the test.
bool anyFieldUsed(const QStringList& fields) {
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            return true;
    return false;
}
} // namespace

PagedGrid::PagedGrid(QWidget* screen, Shape shape) : QObject(screen), m_screen(screen), m_shape(std::move(shape)) {
    if (m_shape.fieldWidths.isEmpty())
        m_shape.fieldWidths = m_shape.cellWidths;
    const int perRow = cellsPerRow();
    // Cells are numbered along each row: with 4 cells per row, cell 9 is column 1 of the third
    // row. The paging, storing and arrow-key arithmetic all rest on this numbering.
    for (int i = 0; i < m_shape.rowsPerPage * perRow; ++i) {
        auto* e = new QLineEdit(screen);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", i);
        e->setMaxLength(m_shape.cellWidths[i % perRow]);
        // A locked cell's text reads as an open one's, not in the style's grey of a disabled
        // box: a page shown resets only the typed-into cells.
        setCellTextColor(e, QApplication::palette().color(QPalette::Text));
        txtbk.push_back(e);
    }
    m_cells = new CellGrid(screen, txtbk, m_shape.cellColor, this);
    m_cells->setRecordButtonFlag(true);

    sscfirst = namedButton(screen, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    SSCBACK = namedButton(screen, QStringLiteral("SSCBACK"), QStringLiteral("&Back"));
    SSCNEXT = namedButton(screen, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"));
    ssclast = namedButton(screen, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    sscinsert = namedButton(screen, QStringLiteral("sscinsert"), QStringLiteral("&Insert"));
    sscdelete = namedButton(screen, QStringLiteral("sscdelete"), QStringLiteral("&Delete"));
    lblpage = namedLabel(screen, QString(), QStringLiteral("lblpage"));
    for (QPushButton* b : {sscfirst, SSCBACK, SSCNEXT, ssclast, sscinsert, sscdelete})
        b->setEnabled(false);

    for (int i = 0; i + 1 < txtbk.size(); ++i)
        QWidget::setTabOrder(txtbk[i], txtbk[i + 1]);
    // Tab from the last cell must land on Next, because the event filter turns the page when that
    // button gains the focus from the keyboard.
    if (!txtbk.isEmpty())
        QWidget::setTabOrder(txtbk.back(), SSCNEXT);
    // Qt runs the filter installed last first, so this one sees a key or focus change before any
    // filter the CellGrid put on the cells while it was built. m_mouseFocus is therefore up to
    // date by the time afterFocus reads it.
    for (QLineEdit* e : txtbk)
        e->installEventFilter(this);
    SSCNEXT->installEventFilter(this);

    connect(sscfirst, &QPushButton::clicked, this, &PagedGrid::First);
    connect(SSCBACK, &QPushButton::clicked, this, &PagedGrid::Back);
    connect(SSCNEXT, &QPushButton::clicked, this, &PagedGrid::Next);
    connect(ssclast, &QPushButton::clicked, this, &PagedGrid::Last);
    connect(sscinsert, &QPushButton::clicked, this, &PagedGrid::Insert);
    connect(sscdelete, &QPushButton::clicked, this, &PagedGrid::Delete);
    connect(m_cells, &CellGrid::cellFocused, this, &PagedGrid::afterFocus);
    connect(m_cells, &CellGrid::cellEdited, this, [this](int i) {
        markTypedCell(txtbk[i]);
        emit edited();
    });

    // Rows are numbered from 1, so element 0 is a spare and the last row is m_rows[capacity].
    m_rows.resize(m_shape.capacity + 1);
    clearRows();
}

PagedGrid::~PagedGrid() = default;

const QStringList& PagedGrid::row(int k) const { return m_rows.at(k); }

// Cuts or pads the value to the field's exact width: AB in a field of 5 is kept as AB and three
// blanks. Just the table changes; if the row is on screen, showPage must follow, or the next
// storePage can write the old cell text over it.
void PagedGrid::setField(int k, int field, const QString& value) {
    const int w = m_shape.fieldWidths.value(field);
    m_rows[k][field] = value.left(w).leftJustified(w, u' ');
}

QStringList PagedGrid::blankRow() const {
    QStringList blank;
    for (int w : m_shape.fieldWidths)
        blank << QString(w, u' ');
    return blank;
}

void PagedGrid::clearRow(int k) { m_rows[k] = blankRow(); }

void PagedGrid::clearRows() {
    // One blank row shared by all until each is written.
    const QStringList blank = blankRow();
    for (QStringList& r : m_rows)
        r = blank;
}

int PagedGrid::currentCell() const { return m_cells->currentIndex(); }
void PagedGrid::setCurrentCell(int i) { m_cells->setCurrentIndex(i); }

// Turns cell text into its stored form: storeField converts it first if set, then the result is
// cut or padded to the field's width, so a conversion cannot break the fixed widths.
QString PagedGrid::fieldOf(int field, const QString& cellText) const {
    const QString v = storeField ? storeField(field, cellText) : cellText;
    const int w = m_shape.fieldWidths.value(field);
    return v.left(w).leftJustified(w, u' ');
}

// Searches upward from the bottom, so gaps between used rows do not matter. An empty table gives
// 1, which is a valid row for goToField.
int PagedGrid::lastUsedRow() const {
    for (int k = m_shape.capacity; k >= 1; --k)
        if (rowInUse ? rowInUse(k) : anyFieldUsed(m_rows[k]))
            return k;
    return 1;
}

// Must run before m_pageTop changes, since the page top decides which rows the cells are written
// to. Cells below the table's last row are skipped.
void PagedGrid::storePage() {
    const int perRow = cellsPerRow();
    for (int r = 0; r < m_shape.rowsPerPage; ++r) {
        const int k = m_pageTop + r + 1;
        if (k > m_shape.capacity)
            break;
        for (int c = 0; c < perRow; ++c) {
            const QString text = txtbk[r * perRow + c]->text();
            // A cell still showing what the table would show leaves the stored field alone. If
            // showField turns a stored 2.500 into 2.5, writing 2.5 back would lose the zeros. An
            // emptied cell is still stored, so clearing a field works.
            if (keepsShownFields && !text.isEmpty() && text == (showField ? showField(c, m_rows[k][c]) : m_rows[k][c].trimmed()))
                continue;
            m_rows[k][c] = fieldOf(c, text);
        }
    }
}

// Overwrites every cell from the table, so typing not yet put away by storePage is lost. Rows past
// the capacity show an empty field, and rowShown is sent for them too, so a listener can get a k
// above the capacity.
void PagedGrid::showPage() {
    const int perRow = cellsPerRow();
    // Only typed-into cells have a look to undo: resetting every cell's colours and font
    // re-lays out its text.
    for (QLineEdit* e : txtbk)
        if (isTypedCell(e))
            clearTypedMark(e);
    for (int r = 0; r < m_shape.rowsPerPage; ++r) {
        const int k = m_pageTop + r + 1;
        for (int c = 0; c < perRow; ++c) {
            const QString f = k <= m_shape.capacity ? m_rows[k][c] : QString();
            txtbk[r * perRow + c]->setText(showField ? showField(c, f) : f.trimmed());
        }
        emit rowShown(r, k);
    }
}

void PagedGrid::updatePageLabel() {
    // The page number comes from the page top: with ten rows a page, a top of 20 gives page 3.
    lblpage->setText(pagePrefix + QStringLiteral(" ") + QString::number(m_pageTop / m_shape.rowsPerPage + 1));
}

void PagedGrid::setPagingButtons() {
    // With 500 rows and ten a page, Next is still on at a top of 480 and goes off at 490, where
    // row 500 is in view.
    SSCNEXT->setEnabled(m_pageTop < m_shape.capacity - m_shape.rowsPerPage);
    SSCBACK->setEnabled(m_pageTop > 0);
}

void PagedGrid::colorCell(int cell, const QColor& c) {
    if (QLineEdit* e = txtbk.value(cell))
        setCellBackground(e, c);
}

void PagedGrid::First() {
    storePage();
    // The cell being left is painted here, while currentCell still names it; setCurrentCell(0)
    // below replaces that index.
    if (leftCellColor.isValid())
        colorCell(currentCell(), leftCellColor);
    m_pageTop = 0;
    setPagingButtons();
    SSCNEXT->setEnabled(m_shape.capacity > m_shape.rowsPerPage);
    showPage();
    updatePageLabel();
    sscdelete->setEnabled(false);
    sscinsert->setEnabled(false);
    setCurrentCell(0);
    focusCell(0);
}

void PagedGrid::Back() {
    storePage();
    m_pageTop = std::max(0, m_pageTop - m_shape.rowsPerPage);
    setPagingButtons();
    showPage();
    updatePageLabel();
    focusCell(currentCell());
}

void PagedGrid::Next() {
    storePage();
    m_pageTop = std::min(m_pageTop + m_shape.rowsPerPage, m_shape.capacity - m_shape.rowsPerPage);
    setPagingButtons();
    showPage();
    updatePageLabel();
    focusCell(currentCell());
}

void PagedGrid::Last() { goToField(lastUsedRow(), 0); }

void PagedGrid::goToField(int k, int field) {
    storePage();
    // A page past the table's end would take typing that is never stored.
    m_pageTop = std::clamp((k - 1) / m_shape.rowsPerPage * m_shape.rowsPerPage, 0,
                           std::max(0, m_shape.capacity - m_shape.rowsPerPage));
    setPagingButtons();
    if (m_pageTop > 0)
        sscfirst->setEnabled(true);
    showPage();
    updatePageLabel();
    focusCell((k - m_pageTop - 1) * cellsPerRow() + field);
}

void PagedGrid::Insert() {
    storePage();
    const int k = currentRow();
    // Inserting would push the last row's entry off the end of the table.
    if (k > m_shape.capacity || (rowInUse ? rowInUse(m_shape.capacity) : anyFieldUsed(m_rows[m_shape.capacity]))) {
        QApplication::beep();
        return;
    }
    // Runs from the bottom up so each row is copied before it is overwritten. With 5 rows and k at
    // 3, row 4 goes to 5, row 3 goes to 4, and row 3 is blanked.
    for (int j = m_shape.capacity; j > k; --j)
        m_rows[j] = m_rows[j - 1];
    clearRow(k);
    showPage();
    updatePageLabel();
    focusCell(currentCell());
    emit edited();
}

void PagedGrid::Delete() {
    storePage();
    const int k = currentRow();
    if (k > m_shape.capacity)
        return;
    // Runs from the top down, the reverse of Insert, so each row is read before it is replaced.
    // The last row has nothing below it to move up and is blanked instead.
    for (int j = k; j < m_shape.capacity; ++j)
        m_rows[j] = m_rows[j + 1];
    clearRow(m_shape.capacity);
    showPage();
    updatePageLabel();
    focusCell(currentCell());
    emit edited();
}

void PagedGrid::setCellLocked(int cell, bool locked) {
    QLineEdit* e = txtbk.value(cell);
    if (!e)
        return;
    e->setEnabled(!locked);
    // A disabled cell takes no clicks; the label beneath it does.
    e->setAttribute(Qt::WA_TransparentForMouseEvents, locked);
}

// An index outside the page counts as locked, so callers may test a cell without checking the
// range first.
bool PagedGrid::isCellLocked(int cell) const {
    const QLineEdit* e = txtbk.value(cell);
    return !e || !e->isEnabled();
}

// Finds the first unlocked, visible cell from the given one, moving by step and wrapping round the
// page. It gives -1 after one full round without success.
int PagedGrid::enabledCellFrom(int cell, int step) const {
    const int n = cellCount();
    if (n == 0)
        return -1;
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // with 40 cells, -1 becomes 39.
    int i = ((cell % n) + n) % n;
    for (int tries = 0; tries < n; ++tries) {
        if (!isCellLocked(i) && txtbk[i]->isVisibleTo(m_screen))
            return i;
        i = ((i + step) % n + n) % n;
    }
    return -1;
}

void PagedGrid::focusCell(int cell) {
    const int i = enabledCellFrom(cell, 1);
    if (i < 0)
        return;
    // LeaveCell needs both the new cell and the old one, so it runs before setCurrentCell.
    // setFocus sends no focus event to a cell that already has the focus, so the current index is
    // also set by hand.
    LeaveCell(m_screen, txtbk, m_shape.cellColor, i, currentCell(), true);
    txtbk[i]->setFocus(Qt::OtherFocusReason);
    setCurrentCell(i);
}

// Past the last cell the next page opens at its first free cell. On the last page Next is off and
// the focus stays where it is.
void PagedGrid::moveOn(int cell) {
    int t = cell + 1;
    if (t >= cellCount()) {
        if (!SSCNEXT->isEnabled())
            return;
        Next();
        t = 0;
    }
    focusCell(enabledCellFrom(t, 1));
}

void PagedGrid::afterFocus(int cell) {
    // Arms the Next button: if the focus now passes from a cell to it by Tab, the page turns.
    NextOnFocus = QStringLiteral("YES");
    if (!m_mouseFocus && keyboardFocusColor.isValid())
        colorCell(cell, keyboardFocusColor);
    if (insertDeleteOnFocus) {
        sscdelete->setEnabled(true);
        // Row 500's entry would be lost by an insert.
        QStringList last = m_rows[m_shape.capacity];
        const int lastOnPage = m_pageTop + m_shape.rowsPerPage;
        // When the last row is on screen its newest text may be in the cells and not yet in the
        // table, so it is read from there. With 500 rows and a top of 490, r is 9.
        if (lastOnPage >= m_shape.capacity) {
            const int r = m_shape.capacity - m_pageTop - 1;
            for (int c = 0; c < cellsPerRow(); ++c)
                last[c] = fieldOf(c, txtbk[r * cellsPerRow() + c]->text());
        }
        const QStringList saved = m_rows[m_shape.capacity];
        // rowInUse is given a row number, not the fields, so the unsaved text is put into the
        // table for the length of the test and the stored row is then restored.
        m_rows[m_shape.capacity] = last;
        const bool lastUsed = rowInUse ? rowInUse(m_shape.capacity) : anyFieldUsed(last);
        m_rows[m_shape.capacity] = saved;
        sscinsert->setEnabled(rowOfCell(cell) < m_shape.capacity && !lastUsed);
    }
    emit cellFocused(cell);
}

// Returning true swallows the key; returning false lets it go on to the cell.
bool PagedGrid::cellKeyPress(int cell, QKeyEvent* ke) {
    const int perRow = cellsPerRow();
    const int n = cellCount();
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        int code = 13; // every key press counts as a change; Enter itself is swallowed
        CellKeyPress(m_screen, txtbk, cell, code, currentCell());
        moveOn(cell);
        return true;
    }
    case Qt::Key_Down: {
        int t = cell + perRow;
        if (t >= n) {
            if (!SSCNEXT->isEnabled())
                return true;
            Next();
            // Taking off a page of cells keeps the column: with 4 cells per row and 40 in all,
            // Down from cell 38 gives 42, which becomes cell 2 of the new page. Up does the
            // reverse by adding n.
            t -= n;
        }
        focusCell(enabledCellFrom(t, -1));
        return true;
    }
    case Qt::Key_Up: {
        int t = cell - perRow;
        if (t < 0) {
            if (!SSCBACK->isEnabled())
                return true;
            Back();
            t += n;
        }
        focusCell(enabledCellFrom(t, 1));
        return true;
    }
    case Qt::Key_PageUp:
        if (SSCBACK->isEnabled())
            Back();
        return true;
    case Qt::Key_PageDown:
        if (SSCNEXT->isEnabled())
            Next();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!homeEndPaging)
            return false;
        if (ke->key() == Qt::Key_Home)
            First();
        else
            Last();
        return true;
    default: break;
    }
    const int code = keyPressCode(ke);
    if (code < 32 || (ke->modifiers() & Qt::ControlModifier))
        return false; // Backspace and the like go to the cell grid as they are
    const QString typed = ke->text();
    // No field holds a comma: the files these grids write are read item by item.
    QString wanted = typed == u"," ? QStringLiteral("\\") : typed;
    if (filterTyped)
        wanted = filterTyped(cell, wanted);
    // An unchanged character is left for the line edit to enter itself.
    if (wanted == typed)
        return false;
    int pressed = wanted.isEmpty() ? 0 : wanted.at(0).unicode();
    CellKeyPress(m_screen, txtbk, cell, pressed, currentCell());
    if (wanted.isEmpty()) {
        QApplication::beep();
        return true;
    }
    // The replacement goes in at the caret, over any selection, and the true returned below keeps
    // the original character from being entered as well.
    txtbk[cell]->insert(wanted);
    markTypedCell(txtbk[cell]);
    emit edited();
    return true;
}

bool PagedGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SSCNEXT) {
        if (event->type() == QEvent::MouseButtonPress)
            NextOnFocus = QStringLiteral("NO");
        if (event->type() == QEvent::FocusIn) {
            // A click gives the focus before the press itself is seen.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                NextOnFocus = QStringLiteral("NO");
            // A mouse click turns the page through the clicked signal, so turning it here too
            // would skip a page; the NO set above prevents that.
            if (NextOnFocus == u"YES" && SSCNEXT->isEnabled())
                Next();
            for (int i : {0, 1})
                if (!isCellLocked(i)) {
                    focusCell(i);
                    break;
                }
        }
        return false;
    }
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int i = int(txtbk.indexOf(cell));
    if (i < 0)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        m_mouseFocus = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        break;
    case QEvent::FocusOut:
        emit cellLeft(i);
        break;
    case QEvent::KeyPress:
        return cellKeyPress(i, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        emit keyReleased(i, ke);
        // A note or a name stops at its end, as on every screen (cellFilledUp).
        if (advanceWhenFull && !ke->text().isEmpty() && keyPressCode(ke) >= 32 && caretOf(cell) >= cell->maxLength()
            && !holdsFreeText(cell)) {
            QApplication::beep();
            moveOn(i);
        }
        break;
    }
    default: break;
    }
    return false;
}

} // namespace qm

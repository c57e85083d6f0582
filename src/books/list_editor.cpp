/*
 * Drives a screen that edits a numbered list of records through one reusable grid of text boxes. A
 * derived class supplies the table, the grid's shape and the writing of files. m_pageOffset ties
 * grid to table: row r shows entry m_pageOffset + r + 1. Typed text lives only in the cells until
 * storePage copies it into the table, so shifting entries, turning the page and saving store
 * first; showPage refills the cells after a shift or a turn. eventFilter hands key and focus
 * events to cellKey and nextFocused, which turn them into cell moves and page turns.
 */
#include "books/list_editor.h"
#include "base/record.h"
#include "books/data/record_table.h"
#include "platform/prompts.h"
#include "shell/cell_board.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace qm {

// The table is bound by reference and not read here, so a derived class may pass a member that is
// constructed only after this base. Cells lie row by row in txtbk: with 7 columns, row 3 column 2
// is cell 23.
ListEditorScreen::ListEditorScreen(RecordTable& table, const Shape& shape, QWidget* parent)
    : QepScreen(parent), m_table(table), m_rows(shape.rows), m_columns(shape.columns), m_normal(shape.normal),
      m_layout(shape.layout) {
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < m_rows * m_columns; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", i);
        e->setMaxLength(shape.cellWidths.value(i % m_columns));
        // The cells share a handful of sizes and colours: their frames are drawn once, not per cell.
        e->setStyle(CachedPanelStyle::shared());
        // A locked column's text reads as an open one's, not in the style's grey of a
        // disabled box: showPage resets only the typed-into cells.
        setCellTextColor(e, QApplication::palette().color(QPalette::Text));
        txtbk << e;
        commasBecomeBackslashes(e); // as a typed one does
    }
    m_grid = new CellGrid(this, txtbk, m_normal, this);

    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    sscinsert = namedButton(sspcontrol, QStringLiteral("sscinsert"), QStringLiteral("&Insert"));
    sscdelete = namedButton(sspcontrol, QStringLiteral("sscdelete"), QStringLiteral("&Delete"));
    sscfirst = namedButton(sspcontrol, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    ssclast = namedButton(sspcontrol, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    SSCBACK = namedButton(sspcontrol, QStringLiteral("SSCBACK"), QStringLiteral("&Back"));
    SSCNEXT = namedButton(sspcontrol, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"));
    lblInsertMode = makeInsertModeIndicator(sspcontrol);
    QEPPIX = makeLogo(sspcontrol);
    installLogo(QEPPIX);
    auto* panel = new QGridLayout(sspcontrol);
    panel->addWidget(sscsave, 0, 0, 1, 2);
    panel->addWidget(sscquit, 1, 0, 1, 2);
    panel->addWidget(sscinsert, 2, 0, 1, 2);
    panel->addWidget(sscdelete, 3, 0, 1, 2);
    panel->addWidget(sscfirst, 4, 0);
    panel->addWidget(ssclast, 4, 1);
    panel->addWidget(SSCBACK, 5, 0);
    panel->addWidget(SSCNEXT, 5, 1);
    panel->addWidget(lblInsertMode, 6, 0, 1, 2, Qt::AlignCenter);
    panel->addWidget(QEPPIX, 7, 0, 1, 2, Qt::AlignCenter);
    panel->setRowStretch(8, 1);
    // Save waits for the first change, Insert and Delete for a cell with the focus, the paging
    // buttons for a loaded list.
    for (QPushButton* b : {sscsave, sscinsert, sscdelete, ssclast, SSCBACK, SSCNEXT})
        b->setEnabled(false);
    // A page change, insert, delete and save check the page's typed values themselves.
    for (QPushButton* b : {sscquit, sscinsert, sscdelete, sscfirst, ssclast, SSCBACK, SSCNEXT, sscsave})
        leaveUnchecked(b);

    QWidget::setTabOrder(sscquit, txtbk.first());
    for (int i = 0; i + 1 < txtbk.size(); ++i)
        QWidget::setTabOrder(txtbk[i], txtbk[i + 1]);
    // Next comes straight after the last cell, because nextFocused takes a Tab arriving there as
    // the wish to turn the page.
    QWidget* previous = txtbk.last();
    for (QWidget* w : std::initializer_list<QWidget*>{SSCNEXT, SSCBACK, sscfirst, ssclast, sscdelete, sscinsert, sscsave}) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }

    // Installed after the cell grid's, so these filters see a key first.
    for (QLineEdit* e : txtbk) {
        e->installEventFilter(this);
        // Any change typed, deleted or pasted is unsaved work.
        connect(e, &QLineEdit::textEdited, this, &ListEditorScreen::enableSave);
    }
    SSCNEXT->installEventFilter(this);
    connect(m_grid, &CellGrid::cellFocused, this, &ListEditorScreen::afterCellFocus);
    connect(sscfirst, &QPushButton::clicked, this, &ListEditorScreen::First);
    connect(SSCBACK, &QPushButton::clicked, this, &ListEditorScreen::Back);
    connect(SSCNEXT, &QPushButton::clicked, this, &ListEditorScreen::Next);
    connect(ssclast, &QPushButton::clicked, this, &ListEditorScreen::Last);
    connect(sscinsert, &QPushButton::clicked, this, &ListEditorScreen::Insert);
    connect(sscdelete, &QPushButton::clicked, this, &ListEditorScreen::Delete);
    connect(sscsave, &QPushButton::clicked, this, &ListEditorScreen::Save);
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
}

int ListEditorScreen::currentCell() const { return m_grid->currentIndex(); }
void ListEditorScreen::setCurrentCell(int cell) { m_grid->setCurrentIndex(cell); }
void ListEditorScreen::paintCell(int cell, const QColor& c) { setCellBackground(txtbk.value(cell), c); }
void ListEditorScreen::enableSave() { sscsave->setEnabled(true); }

// An index outside the page gives a null box and so false, which lets callers pass -1 or a cell
// past the end.
bool ListEditorScreen::cellUsable(int cell) const {
    const QLineEdit* e = txtbk.value(cell);
    return e && e->isEnabled();
}

int ListEditorScreen::firstUsableCell(int row) const {
    for (int c = 0; c < m_columns; ++c)
        if (cellUsable(row * m_columns + c))
            return row * m_columns + c;
    return -1;
}

// A locked or nonexistent cell leaves everything as it was. LeaveCell is given the cell being
// left, so it runs while currentCell() still names that one.
void ListEditorScreen::moveToCell(int cell) {
    if (!cellUsable(cell))
        return;
    LeaveCell(this, txtbk, m_normal, cell, currentCell(), false);
    txtbk[cell]->setFocus(Qt::OtherFocusReason);
    setCurrentCell(cell);
}

// Starts each record from the table's entry and sets only the fields whose cell differs. The
// comparison trims because showPage shows trimmed text: a 12 held with a leading blank shows as 12
// and counts as unchanged.
void ListEditorScreen::storePage() {
    for (int r = 0; r < m_rows; ++r) {
        const int k = m_pageOffset + r + 1;
        if (k > m_table.capacity())
            break;
        FixedRecord rec(*m_layout, m_table.entry(k));
        // A field left as shown keeps its bytes as read (leading blanks and all).
        for (int c = 0; c < m_columns; ++c)
            if (const QString typed = txtbk[r * m_columns + c]->text(); typed != rec.text(c).trimmed())
                rec.setText(c, typed);
        m_table.setEntry(k, rec.raw());
    }
}

// Overwrites whatever the cells hold, so typing not yet stored is lost: storePage comes first.
// Filling by setText does not send textEdited, so showing a page does not turn Save on.
void ListEditorScreen::showPage() {
    // Only typed-into cells have a look to undo: clearing every cell resets its palette and
    // font, which re-lays out its text.
    for (QLineEdit* e : txtbk)
        if (isTypedCell(e))
            clearTypedMark(e);
    for (int r = 0; r < m_rows; ++r) {
        const int k = m_pageOffset + r + 1;
        const FixedRecord rec(*m_layout, k <= m_table.capacity() ? m_table.entry(k) : QByteArray());
        for (int c = 0; c < m_columns; ++c)
            txtbk[r * m_columns + c]->setText(rec.text(c).trimmed());
        // Called once the row's cells are filled, as an override may read them.
        rowShown(r, k);
    }
    pageShown();
}

// With 25 entries and 10 rows the highest offset is 15: Next is on at offset 14 and off at 15.
// First is only turned on here; at offset 0 its state is left alone.
void ListEditorScreen::setPagingButtons() {
    SSCNEXT->setEnabled(m_pageOffset < m_table.capacity() - m_rows);
    SSCBACK->setEnabled(m_pageOffset > 0);
    if (m_pageOffset > 0)
        sscfirst->setEnabled(true);
}

bool ListEditorScreen::pageAccepted() { return checkEntriesOf(this); }

// The store must precede the new offset, since storePage finds its entries by the old one. The
// clamp needs a table of at least one full page. It can also make pages overlap: with 25 entries
// and 10 rows, Next from offset 10 asks for 20 and gets 15, so entries 16 to 20 are shown again.
void ListEditorScreen::turnPage(int offset) {
    storePage();
    m_pageOffset = std::clamp(offset, 0, m_table.capacity() - m_rows);
    setPagingButtons();
    showPage();
}

void ListEditorScreen::Next() {
    if (!pageAccepted())
        return;
    turnPage(m_pageOffset + m_rows);
    moveToCell(currentCell());
}

void ListEditorScreen::Back() {
    if (!pageAccepted())
        return;
    turnPage(m_pageOffset - m_rows);
    moveToCell(currentCell());
}

// Insert and Delete act on the current cell, so they stay off until a cell takes the focus again
// and afterCellFocus decides on them.
void ListEditorScreen::showFirstPage() {
    turnPage(0);
    for (QPushButton* b : {SSCBACK, sscinsert, sscdelete})
        b->setEnabled(false);
}

void ListEditorScreen::First() {
    if (!pageAccepted())
        return;
    showFirstPage();
    const int cell = firstUsableCell(0);
    if (cell >= 0)
        moveToCell(cell);
}

void ListEditorScreen::Last() {
    if (!pageAccepted())
        return;
    storePage(); // the page's typing may make a later entry the last in use
    const int last = m_table.lastUsed();
    // The division rounds down to the start of a page: with 10 rows and entry 23 last in use, 22 /
    // 10 * 10 gives offset 20.
    turnPage((last - 1) / m_rows * m_rows);
    // The row comes from the offset after the turn, which the clamp may have lowered. In a table
    // of 25 the offset becomes 15, and entry 23 is on row 23 - 15 - 1 = 7.
    const int cell = firstUsableCell(last - m_pageOffset - 1);
    if (cell >= 0)
        moveToCell(cell);
}

// The page is stored first, so that isUsed sees a last entry only just typed and the shift carries
// typed values along. Afterwards showPage is called, not turnPage, which would store the old cells
// over the shifted entries.
void ListEditorScreen::Insert() {
    if (!pageAccepted())
        return;
    storePage();
    if (m_table.isUsed(m_table.capacity())) {
        refuseFullInsert();
        return;
    }
    if (!confirmChange())
        return;
    m_table.insertAt(entryOfCell(currentCell()));
    showPage();
    moveToCell(currentCell());
    enableSave();
}

void ListEditorScreen::Delete() {
    if (!pageAccepted())
        return;
    storePage();
    if (!confirmChange())
        return;
    m_table.removeAt(entryOfCell(currentCell()));
    showPage();
    moveToCell(currentCell());
    enableSave();
}

void ListEditorScreen::Save() {
    if (!pageAccepted())
        return;
    CountSave();
    storePage();
    if (writeFiles())
        CloseFormToMenu(this);
}

bool ListEditorScreen::loadList(int step) {
    qep().CurrentFileName = m_shownName;
    if (runStep(step, [this] { m_table.load(m_path); }) != StepOutcome::Done) {
        CloseFormToMenu(this);
        return false;
    }
    // With room for 500 and 503 records in the file, beyond is 3, and the message says that
    // entries 501 to 503 stay in the file.
    if (const int beyond = m_table.recordsBeyond(); beyond > 0) {
        const int capacity = m_table.capacity(), all = capacity + beyond;
        prompts().message(QStringLiteral("%1 holds %2 %3; this list shows the first %4.  %5 %6 to %2 stay in the file as they "
                                         "are and cannot be edited here.")
                              .arg(m_shownName)
                              .arg(all)
                              .arg(m_entriesName)
                              .arg(capacity)
                              .arg(m_entriesName.left(1).toUpper() + m_entriesName.mid(1))
                              .arg(capacity + 1),
                          MsgButtons::Ok, MsgIcon::Information, m_messageTitle);
    }
    return true;
}

bool ListEditorScreen::askReplaceChanged() const {
    return prompts().message(m_shownName + QStringLiteral(" was changed on another machine since this list was opened.  "
                                                          "Replace it with this list?"),
                             MsgButtons::YesNo, MsgIcon::Question, m_messageTitle, 1) == MsgYes;
}

void ListEditorScreen::afterCellFocus(int cell) {
    sscdelete->setEnabled(true);
    // The last entry has nowhere to move to.
    sscinsert->setEnabled(entryOfCell(cell) < m_table.capacity());
    NextOnFocus = QStringLiteral("YES");
}

void ListEditorScreen::nextFocused(QFocusEvent* e) {
    // Only Tab from a cell turns the page: a click turns it by its own Click, and the focus
    // coming back to the window must not turn it again.
    if (e->reason() == Qt::TabFocusReason && NextOnFocus == u"YES" && SSCNEXT->isEnabled()) {
        // Next() does not report a refusal, so the check is made here as well: without this return
        // the focus would go to cell 0 although the page had not turned.
        if (!pageAccepted())
            return;
        Next();
    }
    // Whatever brought the focus to Next, it goes on to the page's first cell; when that cell is
    // locked it stays on the button.
    if (cellUsable(0))
        moveToCell(0);
}

// Gives true when the key is used up, so that the cell does not get it. On a page of 10 rows by 7
// columns the cells run from 0 to 69: Down is at the edge from cell 63 on, Up below cell 7.
bool ListEditorScreen::cellKey(int cell, QKeyEvent* e) {
    const int onPage = int(txtbk.size());
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const PagedCells page{.rows = m_rows,
                          .columns = m_columns,
                          .back = SSCBACK,
                          .next = SSCNEXT,
                          .moveTo = [this](int t) { moveToCell(t); },
                          .backPage = [this] { Back(); },
                          .nextPage = [this] { Next(); },
                          .firstPage = [this] { First(); },
                          .lastPage = [this] { Last(); }};
    // A refused value keeps its page: an arrow at the page's edge would otherwise land on the
    // page it did not turn to.
    const bool edge = (e->key() == Qt::Key_Down && cell + m_columns >= onPage) || (e->key() == Qt::Key_Up && cell < m_columns);
    if (edge && !pageAccepted())
        return true;
    if (pagedCellKey(page, cell, e->key()))
        return true;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        int code = 13; // Enter counts as typing and is swallowed
        CellKeyPress(this, txtbk, cell, code, currentCell());
        // Targets count on past the page's end. With 70 cells and a step of 1, Enter in cell 69
        // gives 70; after Next that is cell 0 of the new page.
        int target = enterTarget(cell);
        if (target >= onPage) {
            if (!SSCNEXT->isEnabled() || !pageAccepted())
                return true;
            Next();
            target -= onPage;
        }
        moveToCell(target);
        return true;
    }
    if (e->text() == u",") {
        // No field holds a comma: the lists these files feed are read item by item.
        int code = '\\';
        CellKeyPress(this, txtbk, cell, code, currentCell());
        txtbk[cell]->insert(QStringLiteral("\\"));
        return true;
    }
    return false;
}

bool ListEditorScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SSCNEXT) {
        if (event->type() == QEvent::MouseButtonPress)
            NextOnFocus = QStringLiteral("NO");
        else if (event->type() == QEvent::FocusIn)
            nextFocused(static_cast<QFocusEvent*>(event));
        return QepScreen::eventFilter(watched, event);
    }
    const int cell = int(txtbk.indexOf(qobject_cast<QLineEdit*>(watched)));
    if (cell >= 0) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (cellKey(cell, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::KeyRelease: cellKeyReleased(cell); break;
        case QEvent::FocusOut:
            if (paintOnLeave)
                paintCell(cell, m_normal);
            break;
        default: break;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

/*
 * Edits the details of the sections as a paged table that is kept whole in memory and written in
 * one go. load() fills m_values and keeps a copy in m_read; showPage() copies the rows from offset
 * onward into the cells and storePage() copies them back. Each page step therefore stores, moves
 * offset, shows and then sets the focus, in that order. Keys reach cellKey() through eventFilter()
 * before the line edit sees them, and Save() hands over both the read and the edited values.
 */
#include "scheduling/section_details_screen.h"
#include "shell/checked_entry.h"
#include "scheduling/scheduler_screen_parts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Character widths by column, used both as the typing limit of a cell and as the padded length of
// the value kept for it.
constexpr int kDetailWidths[FRMSCED::kCellsPerRow] = {3, 3, 4, 14};

QString detailOf(const SectionDetails& v, int column) {
    switch (column) {
    case 0: return v.preferred;
    case 1: return v.maximum;
    case 2: return v.room;
    default: return v.teacher;
    }
}

// Pads or cuts the text to exactly the column's width, so "25" in the first column is kept as "25"
// and one space. This restores the padding that showPage() trims off for display.
void setDetail(SectionDetails& v, int column, const QString& text) {
    const QString t = text.leftJustified(kDetailWidths[column], u' ', true);
    switch (column) {
    case 0: v.preferred = t; break;
    case 1: v.maximum = t; break;
    case 2: v.room = t; break;
    default: v.teacher = t; break;
    }
}
} // namespace

FRMSCED::FRMSCED(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSCED"));
    setClosePrompt(ClosePrompt::AskSave);
    // Set before the metrics are taken below, because the cell widths are computed from this font
    // and the heading is a single string aligned by its spaces.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    grid->addWidget(namedLabel(this, QStringLiteral("Section                          Ideal   Max.   Room       Teacher"),
                               QStringLiteral("lblheading")),
                    0, 0, 1, 5);
    const QFontMetrics fm(font());
    for (int r = 0; r < kRowsPerPage; ++r) {
        QLabel* l = namedLabel(this, QString(), QStringLiteral("LBLCour"));
        l->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('W')) * 17);
        LBLCour << l;
        grid->addWidget(l, r + 1, 0);
        for (int c = 0; c < kCellsPerRow; ++c) {
            auto* cell = new SchedulerCell(this);
            cell->setObjectName(QStringLiteral("txtbk"));
            cell->setProperty("index", r * kCellsPerRow + c);
            cell->setMaxLength(kDetailWidths[c]);
            cell->setFixedWidth(fm.horizontalAdvance(QLatin1Char('W')) * kDetailWidths[c] + 12);
            setCellBackground(cell, cell_colors::Cyan);
            cell->installEventFilter(this);
            lightSaveOnEdit(this, cell, false);
            const int index = r * kCellsPerRow + c;
            // The cell being left is recoloured while curitem still names it, and only then does
            // curitem move on. If the same cell regains the focus, the second colouring wins.
            // Setting NextByFocus here is what lets a later Tab onto sscnext turn the page.
            cell->afterFocusIn = [this, index](Qt::FocusReason) {
                setCellBackground(txtbk.value(curitem), cell_colors::Cyan);
                curitem = index;
                txtbk[index]->selectAll();
                setCellBackground(txtbk[index], cell_colors::Focused);
                NextByFocus = QStringLiteral("YES");
            };
            // Appending row by row makes the position in txtbk equal r * kCellsPerRow + c, which
            // the paging code and eventFilter() depend on.
            txtbk << cell;
            commasBecomeBackslashes(cell); // as a typed one does
            selectWholeOnClick(cell);
            grid->addWidget(cell, r + 1, c + 1);
        }
    }
    grid->setColumnStretch(kCellsPerRow + 1, 1);
    lblpage = namedLabel(this, QString(), QStringLiteral("lblpage"));

    sspcontrol = makeControlPanel(this);
    // The cast relies on makeControlPanel() giving the panel a QHBoxLayout.
    auto* bar = static_cast<QHBoxLayout*>(sspcontrol->layout());
    sscfirst = namedButton(sspcontrol, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    sscback = namedButton(sspcontrol, QStringLiteral("sscback"), QStringLiteral("&Back"));
    sscnext = namedButton(sspcontrol, QStringLiteral("sscnext"), QStringLiteral("&Next"));
    ssclast = namedButton(sspcontrol, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    for (QPushButton* b : {sscfirst, sscback, sscnext, ssclast, sscsave, sscquit})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(lblpage);
    QLabel* mode = makeInsertModeIndicator(sspcontrol);
    mode->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(mode);
    // These stay disabled until load() has rows to page through; Quit is left usable.
    for (QPushButton* b : {sscfirst, sscback, sscnext, ssclast, sscsave})
        b->setEnabled(false);
    // Lets eventFilter() tell how sscnext got the focus, which decides whether the page turns.
    sscnext->installEventFilter(this);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addStretch(1);
    main->addWidget(sspcontrol);

    connect(sscfirst, &QPushButton::clicked, this, &FRMSCED::First);
    connect(sscback, &QPushButton::clicked, this, &FRMSCED::Back);
    connect(sscnext, &QPushButton::clicked, this, &FRMSCED::Next);
    connect(ssclast, &QPushButton::clicked, this, &FRMSCED::Last);
    connect(sscsave, &QPushButton::clicked, this, &FRMSCED::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMSCED::Quit);
}

void FRMSCED::load() {
    const ProgramState& g = qep();
    setWindowTitle(schedulerCaption(QStringLiteral("Edit Section Details ")));
    QList<DetailsRow> rows;
    qep().CurrentFileName = QStringLiteral("MASTERC.L");
    if (runStep(2, [&] { rows = readDetailsRows(g.DataPath, g.SchedulingYearCode); }) != StepOutcome::Done) {
        CloseFormToMenu(this);
        return;
    }
    m_sections = int(rows.size());
    // Every section has its row, and the last page is filled out with rows of no section.
    const int pages = std::max(1, (m_sections + kRowsPerPage - 1) / kRowsPerPage);
    m_labels.clear();
    m_values.clear();
    // With 31 sections there are (31 + 14) / 15 = 3 pages, so 45 rows are made and the last 14
    // have an empty label and default values. With no sections there is still one page, which
    // keeps the cells backed by rows.
    for (int i = 0; i < pages * kRowsPerPage; ++i) {
        m_labels << (i < rows.size() ? rows[i].label : QString());
        m_values << (i < rows.size() ? rows[i].values : SectionDetails{});
    }
    // Copied before any cell can be stored back, so it holds the values as they came from the file
    // for Save() to pass along.
    m_read = m_values;
    offset = 0;
    curitem = 0;
    showPage(true);
    // showPage() looks after Back and Next, so First and Last are set here.
    sscfirst->setEnabled(m_sections > 0);
    ssclast->setEnabled(m_sections > 0);
    txtbk[0]->setFocus();
}

// Must run before offset changes, since offset decides which rows the cells are written to. Rows
// beyond the last section are skipped, so the filler rows keep their default values.
void FRMSCED::storePage() {
    for (int r = 0; r < kRowsPerPage; ++r) {
        const int row = offset + r;
        if (row >= m_values.size() || row >= m_sections)
            continue;
        for (int c = 0; c < kCellsPerRow; ++c)
            setDetail(m_values[row], c, txtbk[r * kCellsPerRow + c]->text());
    }
}

// Shows the rows from offset onward, as padded text when asStored is set and trimmed otherwise.
// The trimming leaves room to type, because padding counts towards a cell's maximum length.
void FRMSCED::showPage(bool asStored) {
    for (int r = 0; r < kRowsPerPage; ++r) {
        const int row = offset + r;
        const bool exists = row < m_sections;
        LBLCour[r]->setText(row < m_labels.size() ? m_labels[row] : QString());
        for (int c = 0; c < kCellsPerRow; ++c) {
            QLineEdit* cell = txtbk[r * kCellsPerRow + c];
            const QString v = row < m_values.size() ? detailOf(m_values[row], c) : QString();
            cell->setText(asStored ? v : v.trimmed());
            // A row of no section takes no typing: nothing could be saved from it.
            cell->setReadOnly(!exists);
            cell->setCursorPosition(0);
        }
    }
    lblpage->setText(QStringLiteral("Pg ") + QString::number(offset / kRowsPerPage + 1));
    // With 45 rows, offset 15 gives 30 < 45 and Next stays enabled; at offset 30 the sum is 45 and
    // it goes off.
    sscnext->setEnabled(offset + kRowsPerPage < m_values.size());
    sscback->setEnabled(offset > 0);
}

// Returns the 1-based number of the last row with a character above the space in any detail,
// searching from the end. A table of blanks gives 1, so callers can subtract one without going
// negative.
int FRMSCED::lastRow() const {
    for (int row = int(m_values.size()); row >= 1; --row) {
        const SectionDetails& v = m_values[row - 1];
        for (const QString& t : {v.preferred, v.maximum, v.room, v.teacher})
            for (const QChar ch : t)
                if (ch.unicode() > u' ')
                    return row;
    }
    return 1;
}

void FRMSCED::focusCell(int cell) {
    // value() yields a null pointer for an index outside the table, so such a cell is ignored.
    if (QLineEdit* e = txtbk.value(cell))
        e->setFocus(Qt::OtherFocusReason);
}

// curitem still names the old cell here; it changes in afterFocusIn, once the new cell takes the
// focus.
void FRMSCED::moveTo(int cell) {
    setCellBackground(txtbk.value(curitem), cell_colors::Cyan);
    setCellBackground(txtbk.value(cell), cell_colors::Focused);
    focusCell(cell);
}

void FRMSCED::First() {
    storePage();
    offset = 0;
    showPage();
    curitem = 0;
    focusCell(0);
}

void FRMSCED::Back() {
    storePage();
    offset = std::max(0, offset - kRowsPerPage);
    showPage();
    // curitem is kept across the page turn, so the focus returns to the same place on the new
    // page.
    focusCell(curitem);
}

// There is no upper limit here. cellKey() and eventFilter() check that sscnext is enabled before
// calling, and a disabled button cannot be clicked.
void FRMSCED::Next() {
    storePage();
    offset += kRowsPerPage;
    showPage();
    focusCell(curitem);
}

void FRMSCED::Last() {
    storePage();
    // Taken after storePage(), so details just typed on this page count. Row 32 gives offset 15 *
    // (31 / 15) = 30 and curitem (31 % 15) * 4 = 4, the first cell of the page's second row.
    const int last = lastRow();
    offset = kRowsPerPage * ((last - 1) / kRowsPerPage);
    showPage();
    sscfirst->setEnabled(true);
    curitem = ((last - 1) % kRowsPerPage) * kCellsPerRow;
    focusCell(curitem);
}

void FRMSCED::Save() {
    CountSave();
    // The visible page exists only in the cells until it is stored, so without this its latest
    // edits would be lost.
    storePage();
    const ProgramState& g = qep();
    qep().CurrentFileName = QStringLiteral("MASTERC.L");
    // If the step fails, the screen stays open with the edits still in m_values.
    if (runStep(5, [&] { saveDetailsRows(g.DataPath, g.SchedulingYearCode, m_read, m_values, lastRow()); })
        != StepOutcome::Done)
        return;
    CloseFormToMenu(this);
}

void FRMSCED::Quit() { CloseFormToMenu(this); }

// Returns true when the key is used up here and false when the line edit should still process it.
// Movement keys come first, so they never count as typing.
bool FRMSCED::cellKey(int cell, QKeyEvent* e) {
    if (pagedGridKey(pagedCellsOf(this, kRowsPerPage, kCellsPerRow, &FRMSCED::moveTo), cell, e))
        return true;
    const int col = cell % kCellsPerRow;
    const int code = typedCharacter(e);
    if (code == 0)
        return false;
    sscsave->setEnabled(true);
    if (code == 13) {
        // Enter goes to the next cell, from cell 3 to cell 4 at the start of the next row. From
        // cell 59 it turns the page if another follows; on the last page it stays put.
        if (cell < kRowsPerPage * kCellsPerRow - 1) {
            moveTo(cell + 1);
        } else if (sscnext->isEnabled()) {
            Next();
            moveTo(0);
        }
        return true;
    }
    QLineEdit* target = txtbk[cell];
    prepareOvertype(target, code);
    // Teachers reach the course list's comma-separated lines.
    if (col == 3 && replaceComma(target, code))
        return true;
    return false;
}

bool FRMSCED::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sscnext) {
        if (event->type() == QEvent::MouseButtonPress) {
            NextByFocus = QStringLiteral("NO");
        } else if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason)
                NextByFocus = QStringLiteral("NO");
            // Tabbing out of the cells onto Next acts as a page turn and continues at the first
            // cell. After a mouse press NextByFocus is "NO", so the page stays, though the focus
            // still goes to cell 0.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
                if (NextByFocus == u"YES" && sscnext->isEnabled())
                    Next();
                focusCell(0);
            }
        }
        return QepScreen::eventFilter(watched, event);
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // The list position doubles as the cell number; -1 marks a widget that is not one of the
    // cells.
    const int cell = edit ? int(txtbk.indexOf(edit)) : -1;
    if (cell < 0)
        return QepScreen::eventFilter(watched, event);
    // The colours are changed at the press, while curitem still refers to the cell being left.
    if (event->type() == QEvent::MouseButtonPress) {
        setCellBackground(txtbk.value(curitem), cell_colors::Cyan);
        setCellBackground(edit, cell_colors::Focused);
    } else if (event->type() == QEvent::KeyPress) {
        if (cellKey(cell, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

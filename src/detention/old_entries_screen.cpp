/*
 * Shows the year's old detention entries in a paged grid for editing and saves them by merging
 * with the file. The constructor lays out the frame, pick lists and control bar; the grid waits
 * for load, because its capacity depends on how many entries were read. From then on the grid's
 * rows hold the working text, while m_readEntries keeps the entries as read. Save stores the page
 * on view, passes both sets to the merge and leaves through Quit.
 */
#include "detention/old_entries_screen.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "detention/detention_lists.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

FRMDTEO::FRMDTEO(QWidget* parent) : DetentionEntryBase(CellsPerRow, parent) {
    setObjectName(QStringLiteral("FRMDTEO"));
    setClosePrompt(ClosePrompt::AskSave);
    auto* outer = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    const QString bar = QString(QChar(0xA6));
    middle->addWidget(makeGridBoard(QStringLiteral("Minutes: Assigned ") + bar + QStringLiteral(" Fulfilled"),
                                    QStringLiteral("Date: Committed ") + bar + QStringLiteral(" Fulfilled"), 2));

    auto* side = new QVBoxLayout;
    addPickLists(side, 80, QString());
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(namedLabel(this, QStringLiteral("Entries:")));
    lblcount = namedLabel(this, QString(), QStringLiteral("lblcount"));
    countRow->addWidget(lblcount);
    countRow->addStretch();
    side->addLayout(countRow);
    side->addStretch();
    middle->addLayout(side);
    outer->addLayout(middle);

    auto* panel = makeControlBar(true);
    sscsave->setEnabled(false);
    // Kept because buildGrid later puts the grid's buttons into this bar's layout.
    m_bar = panel;
    outer->addWidget(panel);
    connect(sscsave, &QPushButton::clicked, this, &FRMDTEO::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMDTEO::Quit);
}

FRMDTEO::~FRMDTEO() = default;

// Runs from load, after ListCapacity is set, and relies on the bar, the pick lists and the Save
// and Quit buttons made by the constructor.
void FRMDTEO::buildGrid() {
    const QVector<int> widths{kOldEditorFieldWidths, kOldEditorFieldWidths + 8};
    // The house's cyan cells, the keyboard's cell magenta: black text on dark teal could not be read.
    m_grid = new PagedGrid(this, {ListCapacity, RowsPerPage, widths, {}, cell_colors::Cyan});
    m_grid->pagePrefix = QStringLiteral("pg. ");
    m_grid->homeEndPaging = true;
    m_grid->keyboardFocusColor = cell_colors::Magenta;
    m_grid->leftCellColor = cell_colors::Cyan;
    wireGrid();
    connect(m_grid, &PagedGrid::rowShown, this, &FRMDTEO::rowShown);
    // Each box shows its whole field and a blank: a consolidated entry's text runs to its end.
    int cellChars[CellsPerRow];
    for (int c = 0; c < CellsPerRow; ++c)
        cellChars[c] = kOldEditorFieldWidths[c] + 1;
    sizeCellsAndMakeNames(cellChars, 16);
    for (int r = 0; r < RowsPerPage; ++r) {
        // An entry takes three layout rows, two of cells and a gap: the second entry (r = 1) has
        // its cells in rows 5 and 6 and its gap in row 7. The cell index follows the field number,
        // not the place on screen, which is why fields 6 and 7 end the two lines.
        const int row = 2 + 3 * r;
        const int b = r * CellsPerRow;
        placeCell(b + 0, row, 0);
        placeName(lblstud, r, row, 1);
        placeCell(b + 1, row, 2);
        placeName(lbloff, r, row, 3);
        placeCell(b + 2, row, 4);
        placeCell(b + 6, row, 5);
        placeCell(b + 3, row + 1, 0, 2);
        placeCell(b + 4, row + 1, 2);
        placeName(lblteach, r, row + 1, 3);
        placeCell(b + 5, row + 1, 4);
        placeCell(b + 7, row + 1, 5);
        setGapRow(row + 2, 6);
    }
    arrangeGrid();
    auto* barLayout = static_cast<QHBoxLayout*>(m_bar->layout());
    // Each button goes in at position 1 and pushes the earlier ones right, so the bar reads in
    // reverse of this list: insert, delete, first, last, back, next.
    for (QPushButton* b : {m_grid->SSCNEXT, m_grid->SSCBACK, m_grid->ssclast, m_grid->sscfirst, m_grid->sscdelete, m_grid->sscinsert})
        barLayout->insertWidget(1, b);
    barLayout->addStretch();
    auto* side = m_grid->lblpage;
    barLayout->addWidget(side);
    // Tab order: Quit, the cells, Next and the other buttons, Save, Apply, the lists.
    QWidget::setTabOrder(sscquit, m_grid->txtbk.first());
    QWidget* prev = m_grid->SSCNEXT;
    for (QWidget* w : {static_cast<QWidget*>(m_grid->sscfirst), static_cast<QWidget*>(m_grid->ssclast),
                       static_cast<QWidget*>(m_grid->SSCBACK), static_cast<QWidget*>(m_grid->sscdelete),
                       static_cast<QWidget*>(m_grid->sscinsert), static_cast<QWidget*>(sscsave), static_cast<QWidget*>(SSCsn),
                       static_cast<QWidget*>(CMBT), static_cast<QWidget*>(cmbO), static_cast<QWidget*>(Cmbs)}) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
    tabThroughPickLists();
}

void FRMDTEO::load() {
    ProgramState& s = qep();
    YearCode = s.CurrentYearCode.str();
    s.CurrentFileName = QStringLiteral("DETOLD.L");
    setWindowTitle(QStringLiteral("QEP - Old Detentions '") + YearCode);
    fillOffenseList(cmbO);
    runStep(4, [&] { fillDetentionTeacherList(CMBT, s.DataPath, YearCode); });
    runStep(5, [&] { StudentCount = fillRosterList(Cmbs, s.DataPath, YearCode); });
    QVector<QStringList> entries;
    s.CurrentFileName = oldDetentionShownName(YearCode);
    runStep(6, [&] { entries = readOldEntrySlots(DataFileName(s.DataPath, QStringLiteral("DETOLD.L"), YearCode)); });
    // The save compares against this copy, so it must stay as read while the grid's rows are
    // edited.
    m_readEntries = entries;
    EntriesRead = int(entries.size());
    // Leaves room for 100 new entries: 250 read gives 350 rows. It must be set before buildGrid,
    // which hands it to the grid.
    ListCapacity = EntriesRead + 100;
    lblcount->setText(QString::number(EntriesRead));
    buildGrid();
    // Grid rows count from 1 and the entries from 0, so row k takes entry k - 1.
    for (int k = 1; k <= EntriesRead; ++k)
        for (int f = 0; f < CellsPerRow; ++f)
            m_grid->setField(k, f, entries[k - 1][f]);
    // Changes field 1 on the first page's rows only; m_readEntries keeps the text as it was read.
    for (int k = 1; k <= RowsPerPage && k <= EntriesRead; ++k)
        m_grid->setField(k, 1, storedCapitals(m_grid->row(k)[1]));
    // The warning starts at 4501 entries and stops nothing: loading goes on after it.
    if (EntriesRead > 4500)
        prompts().message(QStringLiteral("Warning: You now have ") + numberText(EntriesRead)
                              + QStringLiteral(" entries--there is a 5000 entry limit"),
                          MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
    m_grid->setPageTop(0);
    reserveNameColumns();
    m_grid->showPage();
    m_grid->updatePageLabel();
    // First and last need an entry to go to, but Next is enabled even for an empty list, since
    // there are blank rows to page through.
    if (EntriesRead > 0) {
        m_grid->sscfirst->setEnabled(true);
        m_grid->ssclast->setEnabled(true);
    }
    m_grid->SSCNEXT->setEnabled(true);
    fitPickLists();
    sscquit->setFocus();
}

void FRMDTEO::unload() {
    // The grid is null until load has built it.
    if (m_grid)
        m_grid->clearRows();
}

void FRMDTEO::rowShown(int screenRow, int row) {
    // Rows past the table take no typing.
    for (int c = 0; c < CellsPerRow; ++c)
        m_grid->setCellLocked(screenRow * CellsPerRow + c, row > ListCapacity);
    if (row > ListCapacity) {
        setName(lblteach, screenRow, QString());
        setName(lblstud, screenRow, QString());
        setName(lbloff, screenRow, QString());
        // Leaves before the grid is asked for a row beyond its capacity.
        return;
    }
    showRowNames(screenRow, m_grid->row(row));
}

void FRMDTEO::Save() {
    ProgramState& s = qep();
    CountSave();
    // Typing on the page in view must reach the rows first, or the row count and the texts
    // gathered below would lack it.
    m_grid->storePage();
    // Rows up to the last used one are passed on, blank ones between them included.
    const int n = m_grid->lastUsedRow();
    QVector<QStringList> entries;
    for (int k = 1; k <= n; ++k)
        entries << m_grid->row(k);
    s.CurrentFileName = oldDetentionShownName(YearCode);
    LineMerge saved;
    // When the step does not finish, the screen stays open with its rows intact, so the entries
    // can be saved again.
    if (runStep(5, [&] { saved = SaveOldEntries(s.DataPath, YearCode, m_readEntries, entries); }) != StepOutcome::Done)
        return;
    // Tells the user of changes the merge could not apply, before Quit clears the rows and closes
    // the screen.
    tellNotApplied(oldDetentionShownName(YearCode), saved.notApplied);
    Quit();
}

// Saves nothing itself: rows not yet saved are dropped here. Save also ends by calling it, so it
// must come after the rows are written.
void FRMDTEO::Quit() {
    if (m_grid)
        m_grid->clearRows();
    CloseFormToMenu(this);
}

} // namespace qm

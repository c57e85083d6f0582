/*
 * Edits the list of items that makes up one user database. Choosing a letter runs edit(), which
 * reads the structure, keeps the file's bytes as they were and fills the grid; each row carries a
 * hidden origin, the number of the item it was read from. Typed text reaches the grid's rows
 * through storePage(), which has to come before the rows are moved or read. save() checks all
 * rows, not just the page shown, and hands the new structure, the old one, the origins and the
 * kept bytes to saveStructure(). A good save ends in quit(), which brings the letters back.
 */
#include "userdb/frmdbes.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "userdb/character_page.h"
#include "userdb/data/structure_edit.h"
#include "userdb/data/user_database_store.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kEsItems = 500;
constexpr int kEsRows = 15;
// Index of the hidden origin in a grid row. Loops over the typed cells run to 3 and stop short of
// it.
constexpr int kOriginField = 4;
// Colours of the Insert and Delete captions: red when the database has a data file that a change
// would touch, dark blue when it has none.
const QColor kWithData(192, 0, 0);
const QColor kWithoutData(0, 0, 128);

QString esCaption(const QString& year) { return QStringLiteral("QEP - Database File Structure '") + year; }

// An item lies on the printed page: rows 3 to 19, columns 1 to 80, and no wider than a line.
constexpr int kPageColumns = 80;
// The check for one field, by its index in the row. The cells use it as the user types, and save()
// uses it again on every row, so both go by the same limits.
EntryCheck esFieldCheck(int field) {
    switch (field) {
    case 1: return EntryCheck::whole(0, kPageColumns, QStringLiteral("Size"));
    case 2: return EntryCheck::whole(3, 19, QStringLiteral("Row"));
    case 3: return EntryCheck::whole(1, kPageColumns, QStringLiteral("Col."));
    default: return EntryCheck{}; // the description: any text its box holds
    }
}

// The first item whose typed column and size run past the page's last column: its number and
// the message; 0 when every item fits.
std::pair<int, QString> itemPastLineEnd(const PagedGrid& grid, int items) {
    for (int k = 1; k <= items; ++k) {
        const QStringList& r = grid.row(k);
        const int size = r[1].trimmed().toInt(), column = r[3].trimmed().toInt();
        // The last column an item takes is column + size - 1: size 10 at column 71 ends at 80 and
        // passes, at column 72 it ends at 81 and is refused. An empty column reads as 0 and is not
        // judged.
        if (column > 0 && column + size - 1 > kPageColumns)
            return {k, QStringLiteral("Item %1: %2 characters from column %3 run past column %4.  Enter a smaller size or "
                                      "an earlier column.")
                           .arg(k).arg(size).arg(column).arg(kPageColumns)};
    }
    return {0, QString()};
}
} // namespace

// Builds the grid, puts this screen's own steps in front of its Insert and Delete, and wires the
// letter frame and control panel. No structure is read yet: that waits for edit().
FRMDBES::FRMDBES(QWidget* parent) : UserDatabaseScreen(QStringLiteral("FRMDBES"), parent) {
    PagedGrid::Shape shape;
    shape.capacity = kEsItems;
    shape.rowsPerPage = kEsRows;
    shape.cellWidths = {65, 2, 2, 2};
    // A fifth field the cells never show: the item of the structure as read that the row holds.
    shape.fieldWidths = {67, 3, 2, 2, 4};
    shape.cellColor = cell_colors::Cyan;
    grid = new PagedGrid(this, shape);
    grid->insertDeleteOnFocus = false;
    grid->homeEndPaging = false;
    grid->keyboardFocusColor = cell_colors::Magenta;
    grid->leftCellColor = cell_colors::LightRed;
    // Only the four visible fields count. A row whose cells were all emptied may still hold its
    // origin, and would otherwise pass for an item.
    grid->rowInUse = [this](int k) {
        const QStringList& r = grid->row(k);
        for (int f = 0; f < 4; ++f)
            if (!r[f].trimmed().isEmpty())
                return true;
        return false;
    };
    // These members are the grid's own cells and buttons under the screen's names, so enabling or
    // clearing one here acts on the grid itself.
    txtbk = grid->txtbk;
    sscfirst = grid->sscfirst;
    ssclast = grid->ssclast;
    sscback = grid->SSCBACK;
    sscnext = grid->SSCNEXT;
    sscback->setObjectName(QStringLiteral("sscback"));
    sscnext->setObjectName(QStringLiteral("sscnext"));
    sscinsert = grid->sscinsert;
    sscdelete = grid->sscdelete;
    // The cautions and the refusal come before the grid moves anything.
    disconnect(sscinsert, nullptr, grid, nullptr);
    disconnect(sscdelete, nullptr, grid, nullptr);
    connect(sscinsert, &QPushButton::clicked, this, [this] { insertItem(); });
    connect(sscdelete, &QPushButton::clicked, this, [this] { deleteItem(); });

    const QFontMetrics fm(userDatabasePageFont());
    const int charW = fm.horizontalAdvance(QLatin1Char('M'));
    auto* cells = new QGridLayout;
    cells->setHorizontalSpacing(4);
    cells->setVerticalSpacing(1);
    const char* headings[] = {"Description", "Size", "Row", "Col."};
    for (int f = 0; f < 4; ++f)
        cells->addWidget(namedLabel(this, QLatin1String(headings[f])), 0, f);
    for (int r = 0; r < kEsRows; ++r)
        for (int f = 0; f < 4; ++f) {
            // The cells run row by row, four to a row: row 2, field 3, both counted from 0, is
            // cell 11.
            QLineEdit* e = txtbk[r * 4 + f];
            e->setFont(userDatabasePageFont());
            e->setFixedWidth(charW * (f == 0 ? 66 : 3) + 10);
            // The description takes any text, so only the three number cells get a check.
            if (f > 0)
                checkEntryOn(e, esFieldCheck(f));
            cells->addWidget(e, r + 1, f);
        }

    makeControlPanel(QStringLiteral("Saves the structure"), QStringLiteral("Drops the changes"),
                     {sscinsert, sscdelete, sscfirst, ssclast, sscback, sscnext});

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(cells);
    // The page number under the items, clear of the headings.
    grid->pagePrefix = QStringLiteral("Page");
    left->addWidget(grid->lblpage);
    left->addStretch();
    outer->addLayout(left, 1);
    outer->addWidget(sspcontrol);

    connect(frminpst->SSCsn, &QPushButton::clicked, this, [this] { edit(); });
    connect(frminpst, &DatabaseLetterFrame::letterDoubleClicked, this, [this](QChar) { edit(); });
    connect(grid, &PagedGrid::edited, this, [this] { sscsave->setEnabled(true); });
    connect(frminpst->SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(sscsave, &QPushButton::clicked, this, [this] { save(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { quit(); });
    connect(grid, &PagedGrid::cellFocused, this, [this](int cell) {
        sscdelete->setEnabled(true);
        // Insert pushes items down, so it is off on row 500, which has no row below it.
        sscinsert->setEnabled(grid->rowOfCell(cell) < kEsItems);
    });
    setClosePrompt(ClosePrompt::AskSaveExit);
}

FRMDBES::~FRMDBES() = default;

// Sets the starting state: letters on show, cells empty, and every editing control off until
// edit() has opened a database.
void FRMDBES::load() {
    // The structure's files take the report-card year, as every other screen of the databases
    // and their printout name them.
    m_year = qep().ReportCardYearCode.str();
    if (running(u"DBES"))
        setWindowTitle(esCaption(m_year));
    m_letter = u'A';
    sscquit->setEnabled(false);
    sscsave->setEnabled(false);
    for (QPushButton* b : {sscinsert, sscdelete, sscfirst, ssclast, sscback, sscnext})
        b->setEnabled(false);
    for (QLineEdit* e : txtbk) {
        e->clear();
        e->setEnabled(false);
    }
    // edit() also takes a letter that has no structure file and opens an empty grid for it, so the
    // scan is asked for colours only.
    scanDatabaseLetters(frminpst->Option1, m_year, kLetterDefined, LetterScan::ColourOnly);
    showLetters(true);
}

// Fills the grid from row 1 and turns to the first page. A size, row or column of 0 is shown as an
// empty cell, meaning not given.
void FRMDBES::showItems(const QVector<UserDatabaseItem>& items) {
    grid->clearRows();
    for (int k = 1; k <= items.size(); ++k) {
        const UserDatabaseItem& it = items[k - 1];
        grid->setField(k, 0, it.description);
        grid->setField(k, 1, it.size == 0 ? QString() : QString::number(it.size));
        grid->setField(k, 2, it.row == 0 ? QString() : QString::number(it.row));
        grid->setField(k, 3, it.column == 0 ? QString() : QString::number(it.column));
        // The origin is the item's number as read. save() compares nothing by description: it is
        // this number that ties a row to its old item, and a row without one reads as 0.
        grid->setField(k, kOriginField, QString::number(k));
    }
    grid->setPageTop(0);
    grid->showPage();
}

// Opens the letter chosen in the frame. save() calls it as well, to show a structure again after
// it was changed elsewhere, so it sets every control itself and does not count on load() having
// just run.
void FRMDBES::edit() {
    ProgramState& s = qep();
    m_letter = frminpst->letter();
    // Looked up once for each opening: it decides the colour of the two buttons and whether
    // confirmChange() asks anything.
    m_dataFile = fileExists(UserDatabaseData::fileName(s.DataPath, m_letter, m_year));
    const QColor caution = m_dataFile ? kWithData : kWithoutData;
    for (QPushButton* b : {sscinsert, sscdelete})
        b->setStyleSheet(QStringLiteral("color: %1;").arg(caution.name()));
    s.CurrentFileName = UserDatabaseStructure::shownName(m_letter, m_year);
    if (running(u"DBES"))
        setWindowTitle(esCaption(m_year) + QStringLiteral("  -  ") + s.CurrentFileName);
    const QString name = UserDatabaseStructure::fileName(s.DataPath, m_letter, m_year);
    UserDatabaseStructure read;
    // Emptied before the reading, so that a database with no structure file is saved against an
    // empty layout and no bytes, not against those of the letter opened before.
    m_layout = UserDatabaseStructure();
    m_asRead.clear();
    if (fileExists(name)) {
        // The structure is read twice: the UntilEnd reading fills the grid, and the plain one is
        // kept as the layout save() converts the data from. Everything is in one step, so if any
        // reading fails the method returns before the grid is touched.
        const StepOutcome o = runStep(1, [&] {
            m_asRead = fileBytesNow(name);
            read = UserDatabaseStructure::read(name, UserDatabaseStructure::Lines::UntilEnd);
            m_layout = UserDatabaseStructure::read(name);
        });
        if (o != StepOutcome::Done)
            return;
        // A damaged line does not stop the editing: the user is told, then the items that were
        // read are shown.
        if (read.damagedLine)
            prompts().message(read.damageMessage(s.CurrentFileName), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    }
    showItems(read.items);
    showLetters(false);
    sscquit->setEnabled(true);
    sscinsert->setEnabled(false);
    sscdelete->setEnabled(false);
    sscfirst->setEnabled(read.items.size() > 1);
    ssclast->setEnabled(read.items.size() > 1);
    sscback->setEnabled(false);
    sscnext->setEnabled(true);
    grid->updatePageLabel();
    for (QLineEdit* e : txtbk)
        e->setEnabled(true);
    grid->setCurrentCell(0);
    txtbk[0]->setFocus();
    // Done last, so that whatever the filling above set off, Save stays off until the grid reports
    // an edit.
    sscsave->setEnabled(false);
}

// Returns whether a change of the rows may go ahead. With no data file nothing stored depends on
// the structure, so no question is asked; otherwise only OK lets it through.
bool FRMDBES::confirmChange(const QString& caution) {
    if (!m_dataFile)
        return true;
    return prompts().message(caution + QStringLiteral("\n your data structure."), MsgButtons::OkCancel, MsgIcon::Exclamation,
                             QStringLiteral("QEP"), 1) == MsgOk;
}

void FRMDBES::insertItem() {
    // What was typed on this page must be in the rows first, or the test for a full grid would
    // miss an item just typed in row 500.
    grid->storePage();
    // An insert moves the items below down by one, so with row 500 in use the last item would have
    // nowhere to go.
    if (grid->rowInUse(kEsItems)) {
        prompts().message(QStringLiteral("CAUTION - you cannot insert since\n your file is filled."), MsgButtons::Ok,
                          MsgIcon::Critical, QStringLiteral("QEP - Edit"));
        return;
    }
    if (!confirmChange(QStringLiteral("this routine not written CAUTION - continuing will change")))
        return;
    grid->Insert();
}

// Stores the page before the question, so that the grid moves the text as it now stands in the
// cells. A refusal leaves the rows in place.
void FRMDBES::deleteItem() {
    grid->storePage();
    if (!confirmChange(QStringLiteral("THIS ROUTINE NOT WRITTEN CAUTION - continuing will change")))
        return;
    grid->Delete();
}

// Checks the rows, builds the new structure and has it written. The first row refused is named and
// brought into view, and nothing is written. The letters come back only after a save that went
// through.
void FRMDBES::save() {
    if (!checkEntriesOf(this))
        return;
    grid->storePage();
    // The rows of other pages too: each was checked as typed, the sizes against the columns here.
    QVector<QStringList> typed;
    QVector<EntryCheck> checks;
    for (int f = 0; f < 4; ++f)
        checks << esFieldCheck(f);
    // The first four fields only: the origin is dropped, so that fields and checks pair up one to
    // one.
    for (int k = 1; k <= kEsItems; ++k)
        typed << grid->row(k).mid(0, 4);
    RefusedField refused = firstRefusedField(typed, checks);
    // The line-end test reads sizes and columns as numbers, so it runs only when every field has
    // passed. When all items fit, k is 0 and refused.row stays 0. Field 1 puts the cursor on the
    // size of the item refused.
    if (refused.row == 0) {
        const auto [k, message] = itemPastLineEnd(*grid, kEsItems);
        refused = {k, 1, message};
    }
    if (refused.row > 0) {
        prompts().message(refused.message, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        grid->goToField(refused.row, refused.field);
        return;
    }
    ProgramState& s = qep();
    CountSave();
    QVector<DefinitionRow> rows;
    // All 500 rows are passed on, empty ones included, each with its origin.
    for (int k = 1; k <= kEsItems; ++k) {
        const QStringList& r = grid->row(k);
        rows << DefinitionRow{r[0], r[1], r[2], r[3], r[kOriginField].trimmed().toInt()};
    }
    StructureSave req;
    req.dataPath = s.DataPath;
    req.letter = m_letter;
    req.yearCode = m_year;
    req.structureAsRead = m_asRead;
    // This call builds the structure and fills in the origins, so it must come before the next
    // line takes the bytes.
    req.newStructure = definitionSave(rows, &req.origins);
    req.structureBytes = req.newStructure.definitionBytes();
    req.convert = true;
    req.oldStructure = m_layout;
    s.CurrentFileName = UserDatabaseStructure::shownName(m_letter, m_year);
    StructureSaveOutcome outcome = StructureSaveOutcome::Saved;
    // After a failed step the typed rows are still in the grid, and the user can try again.
    if (runStep(1, [&] { outcome = saveStructure(req); }) != StepOutcome::Done)
        return;
    if (outcome == StructureSaveOutcome::ChangedElsewhere) {
        prompts().message(s.CurrentFileName + QStringLiteral(" was changed on another machine while you worked on it.  "
                                                             "It is shown again as it now stands; your changes were not saved."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        // Reading again also renews m_asRead, without which the next save would be compared with
        // the outdated bytes.
        edit();
        return;
    }
    quit();
}

// Goes back to the letters and drops what the grid holds, without a question of its own; save()
// ends here too.
void FRMDBES::quit() {
    showLetters(true);
    QList<QWidget*> boxes(txtbk.cbegin(), txtbk.cend());
    leaveRecord(frminpst->SSCsn, boxes + QList<QWidget*>{grid->lblpage},
                boxes + QList<QWidget*>{sscquit, sscsave, sscinsert, sscdelete, sscfirst, ssclast, sscback, sscnext});
    // The cell last in use may still have its focus colour, so all are set back to cyan for the
    // next database.
    for (QLineEdit* e : txtbk)
        setCellBackground(e, cell_colors::Cyan);
    grid->clearRows();
    grid->setPageTop(0);
    if (running(u"DBES"))
        setWindowTitle(esCaption(m_year));
}

} // namespace qm

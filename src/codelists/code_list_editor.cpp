/*
 * Runs paged grids of text boxes over a code list: CodeListScreen handles boxes, buttons, keys and
 * focus, while a CodeListEngine holds the items and decides page position and key targets. load()
 * picks the file from the configuration and program state, fills the engine and shows the first
 * page. From then on collectPage() copies the boxes into the engine and showPage() copies the
 * engine into the boxes, so whatever turns the page, shifts items or saves must collect first or
 * typed text is lost. The engine's curitem is the current box, shared by the focus, key and button
 * handlers. The small classes at the end supply configurations.
 */
#include "codelists/code_list_editor.h"
#include "base/qep_error.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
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

// Translates a Qt key into the older virtual key numbering, with 0 for keys it does not know.
// Letters come out as capitals, so 'a' (97) gives 65, and function keys count up from 112, so F5
// gives 116. cellKey() compares the result with 32 to tell Space, Tab, Enter and the modifiers
// from the keys above them.
int legacyKeyCode(int k) {
    if (k >= 0x20 && k < 0x7F) {
        if (k >= 'a' && k <= 'z')
            return k - 32;
        return k;
    }
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    if (k >= 0xA0 && k <= 0xFF)
        return 222; // accented letters and signs of national keyboards
    return 0;
}

// The base class goes first because QLineEdit selects the whole text itself when focus comes by
// Tab; the choice made here has to come after that to hold.
void CodeListCell::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (selectOnFocus)
        selectAll();
    else
        deselect();
}

namespace {
// Colours are given as 0xRRGGBB. The palette is a changed copy of the widget's own, so its other
// roles stay as they were.
void setColors(QWidget* w, quint32 base, quint32 text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(base));
    p.setColor(QPalette::Text, QColor::fromRgb(text));
    w->setPalette(p);
}

// The object name matters: applyTabOrder() finds buttons by it when the configuration lists them
// in its tab order.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Read from the program state at each call, so a year changed between two loads is picked up by
// the next one.
QString yearCodeFor(CodeListConfig::Year y) {
    const ProgramState& s = qep();
    switch (y) {
    case CodeListConfig::Year::ReportCard: return s.ReportCardYearCode;
    case CodeListConfig::Year::Books: return s.BooksYearCode;
    case CodeListConfig::Year::Current: return s.CurrentYearCode;
    case CodeListConfig::Year::Alumni: return s.AlumniYearCode;
    }
    return {};
}
} // namespace

CodeListScreen::CodeListScreen(CodeListConfig config, QWidget* parent)
    : QepScreen(parent), m_engine(std::make_unique<CodeListEngine>(std::move(config))) {
    // The configuration was moved into the engine in the initializer list, so the parameter is
    // spent and the name is read back from the engine.
    setObjectName(m_engine->config().formName);
    setClosePrompt(ClosePrompt::AskSave);
    // Set before buildGrid(), which measures this font to size the boxes.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* outer = new QVBoxLayout(this);
    m_gridHost = new QWidget(this);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(3);
    outer->addWidget(m_gridHost);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    // Without tracking, mouse moves arrive only while a button is held, and eventFilter() could
    // not clear the tool tip label as the pointer crosses the panel.
    sspcontrol->setMouseTracking(true);
    sspcontrol->installEventFilter(this);
    auto* bar = new QHBoxLayout(sspcontrol);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    bar->addWidget(QEPPIX);
    sscfirst = makeButton(sspcontrol, "sscfirst", "&First");
    SSCBACK = makeButton(sspcontrol, "SSCBACK", "&Back");
    SSCNEXT = makeButton(sspcontrol, "SSCNEXT", "&Next");
    ssclast = makeButton(sspcontrol, "ssclast", "&Last");
    sscinsert = makeButton(sspcontrol, "sscinsert", "&Insert");
    sscdelete = makeButton(sspcontrol, "sscdelete", "&Delete");
    sscsave = makeButton(sspcontrol, "sscsave", "&Save");
    sscquit = makeButton(sspcontrol, "sscquit", "&Quit");
    for (QPushButton* b : {sscfirst, SSCBACK, SSCNEXT, ssclast, sscinsert, sscdelete, sscsave, sscquit})
        bar->addWidget(b);
    bar->addStretch();
    MhState4 = new QLabel(sspcontrol);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    MhState4->setFrameShape(QFrame::Panel);
    MhState4->setFrameShadow(QFrame::Sunken);
    MhState4->setText(InsertMode::label(InsertMode::instance().isOn()));
    // The label is the connection's context object, so the link to the shared InsertMode ends when
    // the label is destroyed.
    connect(&InsertMode::instance(), &InsertMode::changed, MhState4, [this](bool on) { MhState4->setText(InsertMode::label(on)); });
    bar->addWidget(MhState4);
    outer->addWidget(sspcontrol);

    // Quit alone works until load() has a page to act on and sets the others.
    for (QPushButton* b : {sscfirst, SSCBACK, SSCNEXT, ssclast, sscinsert, sscdelete, sscsave})
        b->setEnabled(false);
    // The filter sees the focus and presses that reach Next, which can turn the page by focus
    // alone.
    SSCNEXT->installEventFilter(this);

    connect(sscfirst, &QPushButton::clicked, this, &CodeListScreen::First);
    connect(ssclast, &QPushButton::clicked, this, &CodeListScreen::Last);
    connect(SSCBACK, &QPushButton::clicked, this, &CodeListScreen::Back);
    connect(SSCNEXT, &QPushButton::clicked, this, &CodeListScreen::Next);
    connect(sscinsert, &QPushButton::clicked, this, &CodeListScreen::Insert);
    connect(sscdelete, &QPushButton::clicked, this, &CodeListScreen::Delete);
    connect(sscsave, &QPushButton::clicked, this, &CodeListScreen::Save);
    connect(sscquit, &QPushButton::clicked, this, &CodeListScreen::Quit);
    leaveUnchecked(sscquit);

    // Comes last because it ends in applyTabOrder(), which needs the buttons to exist.
    buildGrid();
}

CodeListScreen::~CodeListScreen() = default;

// Deleting a widget also takes it out of the layout. The lists and lblpage are emptied as well, so
// buildGrid() starts from index 0 and no pointer to a deleted box remains.
void CodeListScreen::clearGrid() {
    for (QLineEdit* c : txtbk)
        delete c;
    for (QLabel* l : lblbk)
        delete l;
    for (QLabel* l : headings)
        delete l;
    delete lblpage;
    lblpage = nullptr;
    txtbk.clear();
    lblbk.clear();
    headings.clear();
}

// Makes the boxes for the configured form. In each form they are created in rising index order, so
// a box's place in txtbk equals its index; collectPage(), showPage() and the engine's cell numbers
// rely on box r * cellsPerRow + column belonging to row r. Forms without row labels leave lblbk
// empty.
void CodeListScreen::buildGrid() {
    clearGrid();
    const CodeListConfig& c = config();
    const QFontMetrics fm(font());
    const int perRow = c.cellsPerRow;
    // Room for at least two wide letters plus 16 pixels: a one-character column is as wide as a
    // two-character one.
    auto cellWidth = [&](int col) { return fm.horizontalAdvance(QLatin1Char('W')) * std::max(2, c.widths.value(col)) + 16; };
    auto makeCell = [&](int i) {
        auto* e = new CodeListCell(m_gridHost);
        e->setObjectName(c.cellName);
        e->setProperty("index", i);
        e->selectOnFocus = c.selectOnFocus;
        e->setMaxLength(c.widths.value(i % perRow));
        e->setFixedWidth(cellWidth(i % perRow));
        setColors(e, c.cellColor, c.textColor);
        e->installEventFilter(this);
        checkCell(e, i % perRow, c.widths.value(i % perRow));
        lightSaveOnEdit(this, e, c.typedTextRed);
        if (!c.commasStay)
            commasBecomeBackslashes(e); // as a typed one does
        txtbk.push_back(e);
        selectWholeOnClick(e);
        return e;
    };
    auto makeLabel = [&](int r) {
        auto* l = new QLabel(m_gridHost);
        l->setObjectName(c.labelName);
        l->setProperty("index", r);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblbk.push_back(l);
        return l;
    };
    auto heading = [&](const QString& text, int row, int col, int span = 1) {
        auto* h = new QLabel(text, m_gridHost);
        // Names count up from Label4: with one heading already made, the next is Label5.
        h->setObjectName(headings.isEmpty() ? QStringLiteral("Label4") : QStringLiteral("Label%1").arg(headings.size() + 4));
        m_grid->addWidget(h, row, col, 1, span);
        headings.push_back(h);
    };
    using F = CodeListConfig::LineForm;
    switch (c.form) {
    case F::CommaFields: // ten rows of five cells under their headings, the course number at the left
        heading(QStringLiteral("Ref#"), 0, 0);
        for (int col = 0; col < perRow; ++col)
            heading(c.headings.value(col), 0, col + 1);
        for (int r = 0; r < c.itemsPerPage; ++r) {
            m_grid->addWidget(makeLabel(r), r + 1, 0);
            for (int col = 0; col < perRow; ++col)
                m_grid->addWidget(makeCell(r * perRow + col), r + 1, col + 1);
        }
        break;
    case F::HomeroomLine: // four columns of ten rows, a gap after the fifth
        for (int r = 0; r < c.itemsPerPage; ++r) {
            const int block = r / 10, rr = r % 10;
            // Rows from the sixth on skip grid row 6, which stays empty as the gap. Entry 17 has
            // block 1 and rr 7, so its boxes go to grid row 9, columns 3 and 4.
            const int gridRow = 1 + rr + (rr >= 5 ? 1 : 0);
            m_grid->addWidget(makeCell(r * 2), gridRow, block * 3);
            m_grid->addWidget(makeCell(r * 2 + 1), gridRow, block * 3 + 1);
        }
        for (int block = 0; block < 3; ++block)
            m_grid->setColumnMinimumWidth(block * 3 + 2, 18);
        heading(c.headings.value(0), 0, 0, 2);
        m_grid->setRowMinimumHeight(6, 10);
        break;
    case F::CommentLine: // one column of ten rows, code and comment, a gap after the fifth
        heading(c.headings.value(0), 0, 0, 2);
        for (int r = 0; r < c.itemsPerPage; ++r) {
            // The fifth entry lands in grid row 5 and the sixth in row 7; the empty row 6 between
            // them gets its height below.
            const int gridRow = 1 + r + (r >= 5 ? 1 : 0);
            m_grid->addWidget(makeCell(r * 2), gridRow, 0);
            m_grid->addWidget(makeCell(r * 2 + 1), gridRow, 1);
        }
        m_grid->setRowMinimumHeight(6, 10);
        break;
    case F::SplitLine: // ten rows of two boxes with their numbers
        for (int r = 0; r < c.itemsPerPage; ++r) {
            m_grid->addWidget(makeLabel(r), r, 0);
            m_grid->addWidget(makeCell(r * 2), r, 1);
            m_grid->addWidget(makeCell(r * 2 + 1), r, 2);
        }
        break;
    case F::FixedColumns: // one row an entry, its fields side by side under one heading
        heading(c.headings.value(0), 0, 0, perRow);
        for (int r = 0; r < c.itemsPerPage; ++r)
            for (int col = 0; col < perRow; ++col)
                m_grid->addWidget(makeCell(r * perRow + col), r + 1, col);
        break;
    case F::WholeLine: // two columns of ten boxes
        for (int r = 0; r < c.itemsPerPage; ++r) {
            // Entry 13 falls in block 1 at row 3: its label goes to column 3 and its box to column
            // 4, with column 2 left as the gap.
            const int block = r / 10, rr = r % 10;
            m_grid->addWidget(makeLabel(r), rr, block * 3);
            m_grid->addWidget(makeCell(r), rr, block * 3 + 1);
        }
        m_grid->setColumnMinimumWidth(2, 24);
        break;
    }
    // A column past the last one in use takes the spare width, so the boxes stay together at the
    // left.
    m_grid->setColumnStretch(m_grid->columnCount(), 1);
    if (c.rowLabels == CodeListConfig::RowLabels::PageLabel) {
        lblpage = new QLabel(QStringLiteral("page 1"), m_gridHost);
        lblpage->setObjectName(QStringLiteral("lblpage"));
        // On the homeroom form the fourth block begins at column 9, so the label spans that
        // block's two boxes. On fixed columns it shares the heading's row, at the right end.
        const int pageColumn = c.form == F::HomeroomLine ? 9 : c.form == F::FixedColumns ? perRow - 1 : 1;
        m_grid->addWidget(lblpage, 0, pageColumn, 1, c.form == F::HomeroomLine ? 2 : 1, Qt::AlignRight);
    }
    applyTabOrder();
}

// Turns the configured list of names into one chain of widgets and links each to the next.
// "cellsButLast" and "lastCell" let buttons be placed between the last box and the others; a name
// matching no button is passed over. "lastCell" needs a grid with at least one box.
void CodeListScreen::applyTabOrder() {
    QVector<QWidget*> order;
    for (const QString& t : config().tabOrder) {
        if (t == u"quit")
            order.push_back(sscquit);
        else if (t == u"cells")
            for (QLineEdit* e : txtbk)
                order.push_back(e);
        else if (t == u"cellsButLast")
            for (int i = 0; i + 1 < txtbk.size(); ++i)
                order.push_back(txtbk[i]);
        else if (t == u"lastCell")
            order.push_back(txtbk.last());
        else if (auto* b = findChild<QPushButton*>(t))
            order.push_back(b);
    }
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Buttons left out of the order can still be clicked but Tab no longer stops on them. Next and
    // Quit are not in this list and keep their focus policy whatever the order says.
    for (QWidget* w : {static_cast<QWidget*>(sscfirst), static_cast<QWidget*>(SSCBACK), static_cast<QWidget*>(ssclast),
                       static_cast<QWidget*>(sscinsert), static_cast<QWidget*>(sscdelete), static_cast<QWidget*>(sscsave)})
        if (!order.contains(w))
            w->setFocusPolicy(Qt::ClickFocus);
}

// False means the user did not choose to retry at the error screen. A file that does not exist
// counts as success: missing is set and lines is left as it came in.
bool CodeListScreen::readList(QStringList& lines, bool& missing) {
    missing = false;
    int attempts = 0;
    for (;;) {
        try {
            lines = CodeListFile::readLines(m_fileName);
            return true;
        } catch (QepError& e) {
            if (e.number() == err::FileNotFound) {
                missing = true;
                return true;
            }
            // Another failure: the parameters and the read once more, then the error screen.
            if (++attempts < 2)
                continue;
            e.atStep(1);
            if (showErrorScreen(e) == VerdictRetry) {
                // A retry starts the count again, so it too gets two reads before the error screen
                // returns.
                attempts = 0;
                continue;
            }
            return false;
        }
    }
}

// Opens the list from scratch: a new engine, the file read, the first page shown and the buttons
// set. The engine that was there is dropped with its items.
void CodeListScreen::load() {
    CodeListConfig cfg = configForLoad();
    // Compared before the engine is replaced, while config() still describes the grid on screen. A
    // change in widths or in rows per page is what causes a rebuild.
    const bool rebuild = cfg.widths != config().widths || cfg.itemsPerPage != config().itemsPerPage;
    m_engine = std::make_unique<CodeListEngine>(cfg);
    if (rebuild)
        buildGrid();
    const CodeListConfig& c = config();
    const ProgramState& st = qep();
    const QString folder = c.folder == CodeListConfig::Folder::Alumni ? st.AlumniPath
                           : c.folder == CodeListConfig::Folder::Bills ? st.BillsPath
                                                                        : st.DataPath;
    const QString year = yearCodeFor(c.year);
    m_fileName = CodeListFile::fileName(folder, c.baseName, year);
    qep().CurrentFileName = c.baseName;
    setWindowTitle(c.caption + year);
    m_engine->s = 0;
    m_engine->curitem = 0;

    QStringList lines;
    bool missing = false;
    if (!readList(lines, missing)) {
        CloseFormToMenu(this);
        return;
    }
    if (missing)
        m_engine->loadMissing();
    else
        m_engine->loadLines(lines);

    // The page is shown before the placeholder is written, since showPage() would overwrite it.
    // The placeholder is then only text in the box and reaches the engine with the next
    // collectPage().
    showPage(true);
    const int read = m_engine->linesRead();
    if (read == 0 && !c.newListScreenPlaceholder.isEmpty())
        txtbk[0]->setText(c.newListScreenPlaceholder);
    // With no lines read, DisabledWhenNoLine turns First and Last off, DisabledWhenOneLine leaves
    // both on, and FirstOnLastWhenRead leaves First on but Last off. With one line, only
    // DisabledWhenOneLine turns them off. Other settings keep both on.
    bool firstLast = true;
    if (c.firstLastAtLoad == CodeListConfig::FirstLastAtLoad::DisabledWhenNoLine)
        firstLast = read > 0;
    else if (c.firstLastAtLoad == CodeListConfig::FirstLastAtLoad::DisabledWhenOneLine)
        firstLast = read != 1;
    else if (c.firstLastAtLoad == CodeListConfig::FirstLastAtLoad::FirstOnLastWhenRead)
        firstLast = read > 0;
    sscfirst->setEnabled(firstLast || c.firstLastAtLoad == CodeListConfig::FirstLastAtLoad::FirstOnLastWhenRead);
    ssclast->setEnabled(firstLast);
    pageButtons();
    sscdelete->setEnabled(false);
    sscinsert->setEnabled(false);
    // Save can start lit for a file that does not exist yet, so the new list can be written before
    // anything is typed.
    sscsave->setEnabled(missing && c.missingFileEnablesSave);
    // Focus comes after the buttons are set: a box gaining focus runs cellFocused(), which enables
    // Delete and may enable Insert, and the lines above would undo that.
    if (c.focusFirstCellAtOpen)
        txtbk[0]->setFocus();
    else
        sscquit->setFocus();
}

void CodeListScreen::pageButtons() {
    SSCNEXT->setEnabled(m_engine->nextEnabled());
    SSCBACK->setEnabled(m_engine->backEnabled());
}

// Takes the visible boxes into the engine. Hidden rows are skipped because showPage() does not
// clear them, so they may still hold text from another page.
void CodeListScreen::collectPage() {
    const int per = config().cellsPerRow;
    for (int r = 0; r < config().itemsPerPage; ++r) {
        if (!m_engine->rowShown(r))
            continue;
        QStringList texts;
        for (int col = 0; col < per; ++col)
            texts << txtbk[r * per + col]->text();
        m_engine->collectRow(m_engine->itemOfRow(r), texts);
    }
}

// Fills the boxes from the engine, overwriting what they held. Rows beyond the list are hidden,
// not emptied.
void CodeListScreen::showPage(bool loadShowing) {
    const CodeListConfig& c = config();
    const int per = c.cellsPerRow;
    const bool variable = c.form == CodeListConfig::LineForm::WholeLine || c.form == CodeListConfig::LineForm::SplitLine;
    for (int r = 0; r < c.itemsPerPage; ++r) {
        const bool shown = m_engine->rowShown(r);
        const QStringList texts = shown ? m_engine->cellTexts(m_engine->itemOfRow(r), loadShowing) : QStringList();
        for (int col = 0; col < per; ++col) {
            QLineEdit* e = txtbk[r * per + col];
            if (shown) {
                const QString t = texts.value(col);
                const int width = c.widths.value(col);
                // A longer line read from the file stays whole; typing cannot make it longer.
                const int limit = variable ? std::max<int>(width, int(t.size())) : width;
                // The limit is set before the text because QLineEdit cuts text to its maximum
                // length. On the whole-line and split forms, a 42-character text in a 30-character
                // column raises the limit to 42; on the other forms it stays at 30.
                e->setMaxLength(limit);
                if (variable)
                    checkCell(e, col, limit);
                e->setText(t);
                // setText() leaves the cursor at the end, which would scroll a long text so that
                // its beginning is out of sight.
                e->setCursorPosition(0);
            }
            e->setVisible(shown);
        }
        if (r < lblbk.size()) {
            lblbk[r]->setText(m_engine->rowLabel(r));
            lblbk[r]->setVisible(shown);
        }
    }
    if (c.typedTextRed) // a page shown afresh shows what is held, in the text's own colour
        for (QLineEdit* e : txtbk) {
            clearTypedMark(e);
            // The background is passed back unchanged so the current box keeps its highlight; the
            // mask strips the alpha byte.
            setColors(e, e->palette().color(QPalette::Base).rgb() & 0xFFFFFF, c.textColor);
        }
    if (lblpage)
        lblpage->setText(m_engine->pageLabel());
    // The same box serves the first row of each page, so the lock is set or lifted at every
    // showing.
    if (c.firstCellLock)
        txtbk[0]->setReadOnly(m_engine->s == 0);
}

void CodeListScreen::checkCell(QLineEdit* cell, int column, int length) {
    const CodeListConfig& c = config();
    // Headings stand in for missing field names only when there is one for each column; a single
    // heading over the whole grid names no column.
    const QStringList names = c.fieldNames.isEmpty() && c.headings.size() == c.cellsPerRow ? c.headings : c.fieldNames;
    const QString name = names.value(column).trimmed();
    // The amount column is tested first, so it gets the money check whatever its length. Other
    // columns get a text check only when longer than one character.
    if (column == c.amountColumn) {
        // Seven characters hold no more; what the file holds stays as read until it is typed over.
        checkEntryOn(cell, EntryCheck::money(-999999, 9999999, name).whenTyped());
    } else if (length > 1) {
        checkEntryOn(cell, EntryCheck::text(length, name));
    }
}

void CodeListScreen::setCellColor(int cell, quint32 color) {
    // value() gives null for an index outside the grid, and then nothing is coloured.
    if (QLineEdit* e = txtbk.value(cell)) // the text keeps its colour (red once typed into)
        setColors(e, color, e->palette().color(QPalette::Text).rgb() & 0xFFFFFF);
}

void CodeListScreen::focusCell(int cell) {
    if (QLineEdit* e = txtbk.value(cell))
        e->setFocus(Qt::OtherFocusReason);
}

// The old box loses its highlight first, so moving to the same box still leaves it highlighted.
// curitem is set again at the end because a box that already has focus gets no FocusIn, and
// cellFocused() would not run.
void CodeListScreen::moveTo(int cell) {
    setCellColor(m_engine->curitem, config().cellColor);
    setCellColor(cell, config().currentColor);
    focusCell(cell);
    m_engine->curitem = cell;
}

// The old box is recoloured while curitem still points to it. Setting AutoPageFlag to YES arms the
// page turn that happens when focus reaches Next; with autoPageOnClickOnly set, plain focus does
// not arm it.
void CodeListScreen::cellFocused(int cell) {
    setCellColor(m_engine->curitem, config().cellColor);
    m_engine->curitem = cell;
    setCellColor(cell, config().currentColor);
    sscdelete->setEnabled(true);
    sscinsert->setEnabled(m_engine->insertAllowedHere());
    if (!config().autoPageOnClickOnly)
        AutoPageFlag = QStringLiteral("YES");
}

// A press in a box that already has focus brings no FocusIn, so the colours and the flag are
// handled here too. curitem is left to cellFocused().
void CodeListScreen::cellClicked(int cell) {
    setCellColor(m_engine->curitem, config().cellColor);
    setCellColor(cell, config().currentColor);
    if (config().autoPageOnClickOnly)
        AutoPageFlag = QStringLiteral("YES");
}

void CodeListScreen::First() {
    collectPage();
    m_engine->first();
    pageButtons();
    showPage();
    // Turned off before the focus moves, because the FocusIn of the first box goes through
    // cellFocused(), which enables them again.
    sscdelete->setEnabled(false);
    sscinsert->setEnabled(false);
    setCellColor(m_engine->curitem, config().cellColor);
    setCellColor(0, config().currentColor);
    if (config().autoPageOnClickOnly)
        AutoPageFlag = QStringLiteral("YES");
    focusCell(0);
    m_engine->curitem = 0;
}

void CodeListScreen::Last() {
    collectPage();
    // Done before last() so that the index still names the box that is highlighted now.
    setCellColor(m_engine->curitem, config().cellColor);
    const int cell = m_engine->last();
    pageButtons();
    showPage();
    if (config().lastEnablesFirst && m_engine->s > 0)
        sscfirst->setEnabled(true);
    if (config().autoPageOnClickOnly)
        AutoPageFlag = QStringLiteral("YES");
    setCellColor(cell, config().currentColor);
    focusCell(cell);
    m_engine->curitem = cell;
}

void CodeListScreen::Back() {
    collectPage();
    m_engine->back();
    pageButtons();
    showPage();
    focusCell(m_engine->curitem);
}

void CodeListScreen::Next() {
    collectPage();
    // next() may change curitem, and cellFocused() clears only the box curitem names by then. The
    // earlier index is kept so the old highlight can be removed here.
    const int before = m_engine->curitem;
    m_engine->next();
    if (m_engine->curitem != before)
        setCellColor(before, config().cellColor);
    pageButtons();
    showPage();
    if (config().nextEnablesFirst && m_engine->s > 0)
        sscfirst->setEnabled(true);
    focusCell(m_engine->curitem);
}

void CodeListScreen::Insert() {
    collectPage();
    const int total = config().numberItems;
    // The page was collected first, so text just typed counts. Insertion is refused when the last
    // used item is the list's final one, even if items before it are blank.
    if (m_engine->findLastUsedItem() == total) {
        prompts().message(QStringLiteral("CAUTION - you cannot insert since\n your file is filled."), MsgButtons::Ok,
                          MsgIcon::Critical, QStringLiteral("QEP - Edit"));
        return;
    }
    // Lists without a warning line skip the question. Any answer but OK leaves the items where
    // they are.
    if (!config().warningLine.isEmpty()
        && prompts().message(QStringLiteral("CAUTION - continuing will change\n") + config().warningLine, MsgButtons::OkCancel,
                             MsgIcon::Exclamation, QStringLiteral("QEP - Edit"), 1)
            != MsgOk)
        return;
    m_engine->insertAt(m_engine->currentItem());
    showPage();
    focusCell(m_engine->curitem);
    sscsave->setEnabled(true);
}

// The typed page is collected first, or showPage() would bring back older texts. Focus then
// returns to the current box, since clicking the button may have taken it away.
void CodeListScreen::Delete() {
    collectPage();
    if (!config().warningLine.isEmpty()
        && prompts().message(QStringLiteral("CAUTION - continuing will change\n") + config().warningLine, MsgButtons::OkCancel,
                             MsgIcon::Exclamation, QStringLiteral("QEP - Edit"), 1)
            != MsgOk)
        return;
    m_engine->deleteAt(m_engine->currentItem());
    showPage();
    focusCell(m_engine->curitem);
    sscsave->setEnabled(true);
}

void CodeListScreen::Save() {
    CountSave();
    // Brings in the visible page before saveLines() builds the file's lines; otherwise the latest
    // typing on it would not be written.
    collectPage();
    const QStringList lines = m_engine->saveLines();
    qep().CurrentFileName = config().baseName;
    // A failed write keeps the screen and its work; the error screen says why.
    if (runStep(12, [&] { CodeListFile::writeLines(m_fileName, lines); }) != StepOutcome::Done)
        return;
    CloseFormToMenu(this);
}

void CodeListScreen::Quit() { CloseFormToMenu(this); }

// Carries out a move the engine has worked out. The page turns first, so the target is resolved
// against the new page; a negative landing leaves the focus where the page turn put it.
void CodeListScreen::applyKeyMove(const KeyMove& m) {
    if (!m.act)
        return;
    if (m.page == KeyMove::Page::Next)
        Next();
    else if (m.page == KeyMove::Page::Back)
        Back();
    const int t = m_engine->landing(m.target);
    if (t < 0)
        return;
    if (config().autoPageOnClickOnly)
        AutoPageFlag = QStringLiteral("YES");
    moveTo(t);
}

// Handles a key before the box sees it; true means the box does not get it. Movement keys are
// dealt with first, then typed characters, where the selection is arranged so that QLineEdit's own
// insertion overtypes or inserts as InsertMode says.
bool CodeListScreen::cellKey(int cell, QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Insert) {
        InsertMode::instance().toggle();
        return true;
    }
    // The key's own move (it still reaches the cell afterwards, as typed keys do).
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Codes above 32 leave out Space, Tab, Enter and the modifiers. The test uses the box where
    // the key was pressed, so it stands before any move.
    if (plain && config().keysEnableFirstLast && legacyKeyCode(key) > 32 && cell != 0) {
        sscfirst->setEnabled(true);
        ssclast->setEnabled(true);
    }
    if (plain) {
        switch (key) {
        case Qt::Key_Return:
        // Enter moves but does not return here: it goes on below to prepare the box it landed in
        // and to light Save. The arrow keys return at once and leave Save alone.
        case Qt::Key_Enter: applyKeyMove(m_engine->enterMove(cell)); break;
        case Qt::Key_Down: applyKeyMove(m_engine->downMove(cell)); return true;
        case Qt::Key_Up: applyKeyMove(m_engine->upMove(cell)); return true;
        case Qt::Key_Home: First(); return true;
        case Qt::Key_End: Last(); return true;
        case Qt::Key_PageUp:
            // The page keys follow the button's state, so they stop where the button does; the key
            // is used up either way.
            if (SSCBACK->isEnabled())
                Back();
            return true;
        case Qt::Key_PageDown:
            if (SSCNEXT->isEnabled())
                Next();
            return true;
        default: break;
        }
    }
    // The typed character.
    const QString text = e->text();
    // Keys without text and Ctrl or Alt combinations are left to QLineEdit, such as Ctrl+C for
    // copying.
    if (text.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    int code = text.at(0).unicode();
    // Enter and Backspace get fixed codes whatever text the event carries, so they pass the
    // control-character test below while Tab and Escape do not.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        code = 13;
    else if (key == Qt::Key_Backspace)
        code = 8;
    if (code < 32 && code != 8 && code != 13)
        return false;
    // Works on curitem, not cell, because Enter may already have moved on; the box landed in is
    // then ready for overtyping.
    if (QLineEdit* cur = txtbk.value(m_engine->curitem)) {
        if (!InsertMode::instance().isOn() && code != 8) {
            if (config().overtypeExactlyOne || !cur->hasSelectedText()) {
                // Selecting one character makes the next insertion replace it: X typed at position
                // 1 of ABCD gives AXCD. With overtypeExactlyOne a full selection shrinks to its
                // first character, giving XBCD; otherwise the selection stays and is replaced
                // whole. At the end of the text the character is added.
                const int pos = cur->hasSelectedText() ? cur->selectionStart() : cur->cursorPosition();
                if (pos < cur->text().size())
                    cur->setSelection(pos, 1);
                else
                    cur->deselect();
            }
        } else if (cur->hasSelectedText()) {
            // In insert mode, or for Backspace, selected text is kept: the cursor goes to its
            // start, so X typed with BC selected in ABCD gives AXBCD.
            const int start = cur->selectionStart();
            cur->deselect();
            cur->setCursorPosition(start);
        }
    }
    sscsave->setEnabled(true);
    if (code == 13)
        return true;
    if (config().typedTextRed)
        markTypedCell(txtbk.value(cell));
    // A typed comma goes in as a backslash, and insert() replaces the character selected above
    // just as typing would. insert() also works on a read-only box, hence the test; the key is
    // used up in both cases.
    if (code == u',' && !config().commasStay) {
        QLineEdit* target = txtbk.value(cell);
        if (target && !target->isReadOnly())
            target->insert(QStringLiteral("\\"));
        return true;
    }
    return false;
}

// Watches Next, the button panel and the boxes. Apart from keys that cellKey() uses up, events go
// on to the base filter, so the widgets still act on them.
bool CodeListScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SSCNEXT) {
        if (event->type() == QEvent::MouseButtonPress) {
            AutoPageFlag = QStringLiteral("NO");
        } else if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A mouse click turns the page through clicked(). Clearing the flag keeps the focus
            // that comes with the click from turning it a second time.
            if (reason == Qt::MouseFocusReason)
                AutoPageFlag = QStringLiteral("NO");
            // Tabbing onto Next acts as a page turn and puts the focus in the first box, so typing
            // can go on. Focus set by the program is ignored.
            if (config().nextFocusPages
                && (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
                if (AutoPageFlag == u"YES" && SSCNEXT->isEnabled())
                    Next();
                focusCell(0);
            }
        }
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == sspcontrol) {
        if (config().panelClearsToolTip && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
            clearToolTipLabel();
        return QepScreen::eventFilter(watched, event);
    }
    auto* cellEdit = qobject_cast<QLineEdit*>(watched);
    const int cell = cellEdit ? int(txtbk.indexOf(cellEdit)) : -1;
    if (cell < 0)
        return QepScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: cellFocused(cell); break;
    case QEvent::MouseButtonPress: cellClicked(cell); break;
    case QEvent::KeyPress:
        // Recorded before cellKey() can move the focus. When Enter goes from box 3 to box 4, its
        // release arrives in box 4 while m_keyCell is still 3, so a full box 4 does not advance as
        // well.
        m_keyCell = cell;
        if (cellKey(cell, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        // A full box moves on by itself, as if Enter were pressed: only on a key pressed in it,
        // never on the release of the Tab that brought the focus into a full box.
        if (config().advanceAtFullCell && m_keyCell == cell && cellFilledUp(cellEdit, static_cast<QKeyEvent*>(event))) {
            // Done on release because the box takes in the typed character only after the press
            // has passed this filter.
            applyKeyMove(m_engine->enterMove(cell));
            movedOnByItself();
        }
        break;
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

FRMEEEC::FRMEEEC(QWidget* parent) : CodeListScreen(courseListConfig(), parent) {}
FRMEEEF::FRMEEEF(QWidget* parent) : CodeListScreen(homeroomListConfig(), parent) {}
FRMEEEE::FRMEEEE(QWidget* parent) : CodeListScreen(commentListConfig(), parent) {}
FRMSPEC1::FRMSPEC1(QWidget* parent) : CodeListScreen(progressCommentConfig(), parent) {}
// The constructor needs some configuration to build a first grid; load() replaces it with the one
// from configForLoad().
FRMQEPPA::FRMQEPPA(QWidget* parent) : CodeListScreen(simpleListConfig(QStringLiteral("EEEP")), parent) {}

// Asked at each load, so one class serves whichever list OptionCode names at that moment. If its
// widths or rows per page differ, load() rebuilds the grid.
CodeListConfig FRMQEPPA::configForLoad() const { return simpleListConfig(qep().OptionCode); }

} // namespace qm

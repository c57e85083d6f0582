/*
 * Lets the user pick a file, opens it as a FileFixRun and edits its items in a grid of ten lines a
 * page. chooseRow and refreshStart decide when Start is offered; runReport then replaces the
 * choice panel with the grid and has m_run open the file. From there m_run holds the cell texts
 * and the boxes show one page of them, beginning at m_viewOffset, so storePage must run before the
 * page moves or cells shift, and showPage after. save goes on block by block until nothing more is
 * left, while quit, exitScreen and unload give the file back if the run is still active. The three
 * Analyze buttons run a separate character check that does not use m_run.
 */
#include "utilities/file_fix_screen.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "utilities/data/file_fix.h"
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

// Milliseconds, put into the setup as lockWaitMs when runReport builds it; a later change does not
// reach a run already started.
int g_lockWait = 1000;

// The grid's cells take the house's cyan: black text on the dark teal could not be read.
const QColor kCellColor = cell_colors::Cyan;

PrintScreenFrame::Config fileFixConfig() {
    PrintScreenFrame::Config c;
    c.caption = QStringLiteral("QEP - File Fix");
    c.activePrintForm = 1;
    c.hasRangePanel = false;
    c.backName = QStringLiteral("SSCBACKRange");
    c.nextName = QStringLiteral("SSCNEXTRange");
    c.printCaption = QStringLiteral("&Start");
    c.deviceCaptions = {QStringLiteral("preview screen"), QStringLiteral("scrollable screen"), QStringLiteral("paper"),
                        QStringLiteral("file"), QStringLiteral("WORD")};
    c.printAgainAfterRun = false;
    return c;
}

// Hands back the pointer it was given, so a widget can be created, named and placed in one
// expression.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The line sink given to FileFixRun. Lines that arrive while no output run is active are dropped.
void printReportLine(const QString& line) {
    if (outputRunActive())
        PrintLine(line);
}

} // namespace

void setFileFixLockWait(int ms) { g_lockWait = ms; }

// Builds the choice panel and the grid panel together; the grid panel stays hidden, with its
// buttons disabled, until runReport shows it. Labels and boxes are made once at their greatest
// number, and layOutGrid later shows as many as the file needs.
FRMUTFF1::FRMUTFF1(QWidget* parent) : PrintScreenFrame(fileFixConfig(), parent) {
    setWindowTitle(QStringLiteral("QEP - File Fix"));
    QVBoxLayout* area = panelArea();

    auto* analyze = new QHBoxLayout;
    CMDStudent = named(new QPushButton(QStringLiteral("Analyze Student"), this), QStringLiteral("CMDStudent"));
    CMDSDF = named(new QPushButton(QStringLiteral("Analyze SDF"), this), QStringLiteral("CMDSDF"));
    CMDALUM = named(new QPushButton(QStringLiteral("Analyze Alumni"), this), QStringLiteral("CMDALUM"));
    lblprnu = named(new QLabel(QStringLiteral("Processing #"), this), QStringLiteral("lblprnu"));
    lblprnu->hide();
    for (QWidget* w : {static_cast<QWidget*>(CMDStudent), static_cast<QWidget*>(CMDSDF), static_cast<QWidget*>(CMDALUM),
                       static_cast<QWidget*>(lblprnu)})
        analyze->addWidget(w);
    analyze->addStretch();
    area->addLayout(analyze);
    connect(CMDStudent, &QPushButton::clicked, this, [this] { recordCheck(0); });
    connect(CMDSDF, &QPushButton::clicked, this, [this] { recordCheck(1); });
    connect(CMDALUM, &QPushButton::clicked, this, [this] { recordCheck(2); });

    frminpst = named(new QGroupBox(this), QStringLiteral("frminpst"));
    auto* fl = new QGridLayout(frminpst);
    fl->addWidget(named(new QLabel(QStringLiteral("Select file:"), frminpst), QStringLiteral("Label5")), 0, 0, 1, 3);
    for (int i = 0; i < kFileFixRows; ++i) {
        auto* b = named(new QRadioButton(frminpst), QStringLiteral("OptFile"));
        b->setProperty("index", i);
        b->installEventFilter(this);
        // The choices fill downwards in columns of seven: choice 9 goes to grid row 3 of column 1.
        // Rows 8 to 11 are left for the typed entries below.
        fl->addWidget(b, 1 + i % 7, i / 7);
        OptFile << b;
        connect(b, &QRadioButton::clicked, this, [this, i] { chooseRow(i); });
    }
    // The box and label come in as references to the member pointers, so the call itself fills the
    // members. Both start hidden and are shown by chooseRow for the rows that need them.
    auto addBox = [&](QLineEdit*& box, QLabel*& label, const char* boxName, const char* labelName, const QString& caption,
                      int row) {
        label = named(new QLabel(caption, frminpst), QString::fromLatin1(labelName));
        box = named(new QLineEdit(frminpst), QString::fromLatin1(boxName));
        fl->addWidget(label, row, 0);
        fl->addWidget(box, row, 1, 1, 2);
        label->hide();
        box->hide();
    };
    addBox(TxtDay, LblDay, "TxtDay", "LblDay", QStringLiteral("Enter Day ###"), 8);
    addBox(Text1, Label2, "Text1", "Label2", QStringLiteral("Path"), 9);
    addBox(Text2, lbltext2, "Text2", "lbltext2", QStringLiteral("File Name"), 10);
    addBox(TxtFCom, lbltext1, "TxtFCom", "lbltext1", QStringLiteral("Commas"), 11);
    // A day file is one of the 185 school days; the grid holds at most 8 items, 7 commas.
    checkEntryOn(TxtDay, EntryCheck::whole(1, 185, QStringLiteral("Day")));
    checkEntryOn(TxtFCom, EntryCheck::whole(0, 7, QStringLiteral("Commas")));
    TxtFCom->installEventFilter(this);
    connect(TxtDay, &QLineEdit::textChanged, this, [this] { refreshStart(); });
    connect(TxtFCom, &QLineEdit::textChanged, this, [this] {
        cmdprint->setEnabled(!TxtFCom->text().isEmpty() && !Text1->text().isEmpty());
    });
    fl->setRowStretch(12, 1);
    area->addWidget(frminpst);

    sspcontrol = named(new QFrame(this), QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* sl = new QVBoxLayout(sspcontrol);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, void (FRMUTFF1::*slot)()) {
        auto* b = named(new QPushButton(caption, sspcontrol), QString::fromLatin1(name));
        buttons->addWidget(b);
        // The slot is captured by value because the click comes long after this lambda's
        // parameters have gone.
        connect(b, &QPushButton::clicked, this, [this, slot] {
            clearToolTipLabel();
            (this->*slot)();
        });
        b->setEnabled(false);
        return b;
    };
    sscsave = button("sscsave", QStringLiteral("&Save"), &FRMUTFF1::save);
    sscquit = button("sscquit", QStringLiteral("&Quit"), &FRMUTFF1::quit);
    sscfirst = button("sscfirst", QStringLiteral("&First"), &FRMUTFF1::first);
    SSCBACK = button("SSCBACK", QStringLiteral("&Back"), &FRMUTFF1::back);
    SSCNEXT = button("SSCNEXT", QStringLiteral("&Next"), &FRMUTFF1::next);
    ssclast = button("ssclast", QStringLiteral("&Last"), &FRMUTFF1::last);
    sscinsert = button("sscinsert", QStringLiteral("&Insert"), &FRMUTFF1::insertCell);
    sscdelete = button("sscdelete", QStringLiteral("&Delete"), &FRMUTFF1::deleteCell);
    leaveUnchecked(sscquit);
    buttons->addWidget(makeInsertModeIndicator(sspcontrol));
    buttons->addStretch();
    sl->addLayout(buttons);
    auto* gridArea = new QWidget(sspcontrol);
    m_gridLayout = new QGridLayout(gridArea);
    m_gridLayout->setHorizontalSpacing(4);
    m_gridLayout->setVerticalSpacing(2);
    // A placeholder at index 0, so that the headings are numbered 1 to 8 like the items. Code
    // walking this list has to start at 1.
    Lblitem << nullptr;
    for (int i = 1; i <= 8; ++i) {
        auto* l = named(new QLabel(gridArea), QStringLiteral("Lblitem"));
        l->setProperty("index", i);
        l->hide();
        Lblitem << l;
    }
    // 80 boxes are ten lines of the largest layout, 8 items a line. They are numbered along the
    // line, so box b belongs to item b % items of line b / items.
    for (int b = 0; b < 80; ++b) {
        auto* box = named(new QLineEdit(gridArea), QStringLiteral("txtbk"));
        box->setProperty("index", b);
        box->hide();
        box->installEventFilter(this);
        txtbk << box;
    }
    sl->addWidget(gridArea);
    sl->addStretch();
    sspcontrol->hide();
    area->addWidget(sspcontrol);
    area->addStretch();
    cmdprint->setEnabled(false);
}

FRMUTFF1::~FRMUTFF1() = default;

// The captions depend on the school's ID items, so they are filled here from the program state and
// not in the constructor.
void FRMUTFF1::setUp() {
    const ProgramState& s = qep();
    for (int i = 0; i < kFileFixRows; ++i)
        OptFile[i]->setText(fileFixCaption(i, s.IdItems.data()));
}

// Rows before the day row can start at once; the day row and the typed rows first lose the Start
// button and get it back from refreshStart if their entries are already filled in. Once a run has
// started the choice is fixed, because runReport and the setup rely on m_row.
void FRMUTFF1::chooseRow(int row) {
    if (m_started)
        return;
    m_row = row;
    // Needed when the row was chosen by code, as on a double click; after an ordinary click it
    // changes nothing.
    OptFile[row]->setChecked(true);
    cmdprint->setEnabled(row < kFileFixDayRow);
    const bool day = row == kFileFixDayRow;
    TxtDay->setVisible(day);
    LblDay->setVisible(day);
    const bool typed = row >= kFileFixNewRow;
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(TxtFCom),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(lbltext2), static_cast<QWidget*>(lbltext1)})
        w->setVisible(typed);
    refreshStart();
}

// Covers only the rows that need typed entries: a day number above zero, or both a comma count and
// a path. For the other rows it leaves the button as chooseRow set it.
void FRMUTFF1::refreshStart() {
    if (m_row == kFileFixDayRow)
        cmdprint->setEnabled(numericValue(TxtDay->text()) > 0);
    else if (m_row >= kFileFixNewRow)
        cmdprint->setEnabled(!TxtFCom->text().isEmpty() && !Text1->text().isEmpty());
}

// Checks the characters of one record file: 0 is the student file, 1 the SDF file, 2 the alumni
// file. The alumni file sets its own record and scan lengths; the other two keep the defaults of
// RecordCheckFile.
void FRMUTFF1::recordCheck(int which) {
    const ProgramState& s = qep();
    RecordCheckFile f;
    if (which == 2) {
        f.shownName = QStringLiteral("ALUMNI.L") + s.AlumniYearCode.str();
        // Folder and name are joined as they stand, so a folder that is not empty must already end
        // in its separator.
        f.path = s.AlumniPath + f.shownName;
        f.recordLength = 256;
        f.scannedLength = 216;
    } else {
        f.shownName = (which == 0 ? QStringLiteral("STUDENT.L") : QStringLiteral("SDF.L")) + s.ReportCardYearCode.str();
        f.path = s.DataPath + f.shownName;
    }
    qep().CurrentFileName = f.shownName;
    lblprnu->show();
    // The check handles window events and shows messages while it runs, so this screen can be
    // closed and destroyed before runStep returns. The guard turns null in that case, and the
    // label must then not be touched.
    QPointer<FRMUTFF1> self(this);
    const StepOutcome outcome = runStep(1, [&] {
        RecordCharacterCheck(
            f,
            [&](int r) {
                lblprnu->setText(QStringLiteral("Processing # ") + numberText(r));
                QCoreApplication::processEvents();
            },
            [&](int, const QString& message) {
                prompts().message(message, MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
            });
    });
    if (!self)
        return;
    // DONE is shown only when the step ran to its end; the counter label is hidden either way.
    if (outcome == StepOutcome::Done)
        prompts().message(QStringLiteral("DONE"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
    lblprnu->hide();
}

// A screen serves one run: runReport sets m_started first and does not clear it, even when the
// file cannot be opened. m_row is below zero as long as no file is chosen.
bool FRMUTFF1::readyToPrint() { return !m_started && m_row >= 0; }

// runReport returns as soon as the grid is filled, but the run goes on through the grid buttons
// and may still send lines to printReportLine. endRun closes the output when the run is over.
bool FRMUTFF1::keepOutputOpen() const { return m_run && m_run->active(); }

// Start's work: hides the choice, builds the setup from the chosen row, opens the file and shows
// its first page. On each early return m_run is empty and the grid buttons other than Quit are
// still disabled, so Quit has no file to give back and just closes the screen.
void FRMUTFF1::runReport() {
    m_started = true;
    ProgramState& s = qep();
    for (QWidget* w : {static_cast<QWidget*>(CMDStudent), static_cast<QWidget*>(CMDSDF), static_cast<QWidget*>(CMDALUM),
                       static_cast<QWidget*>(frminpst), static_cast<QWidget*>(FrmFName), static_cast<QWidget*>(cmdprint)})
        w->hide();
    // The device choice's own area goes, so showing the device frame again after the run keeps it out of sight.
    Frame1->parentWidget()->hide();
    sspcontrol->show();
    sscquit->setEnabled(true);

    const FileFixRow& row = fileFixTable().at(std::size_t(m_row));
    FileFixRun::Setup st;
    st.folder = fileFixFolder(m_row, s.IdItems.data(), Text1->text());
    // The day files' folder lies in the data folder, whose open finishes a save cut short.
    if (m_row == kFileFixDayRow)
        st.saveRoot = fileFixFolder(0, s.IdItems.data(), QString());
    // The name comes from one of three places: the caption of a fixed row, trimmed; the name built
    // from the day number; or the name typed by the user.
    if (m_row < kFileFixDayRow)
        s.CurrentFileName = fileFixCaption(m_row, s.IdItems.data()).trimmed();
    else if (m_row == kFileFixDayRow)
        s.CurrentFileName = fileFixDayName(TxtDay->text());
    else
        s.CurrentFileName = Text2->text();
    st.fileName = s.CurrentFileName;
    st.newFile = m_row == kFileFixNewRow;
    st.lockWaitMs = g_lockWait;
    if (m_row >= kFileFixNewRow) {
        // The typed count is rounded and held to 0 to 7 here as well, because the grid has just 8
        // columns and layOutGrid counts on no more than 8 items.
        st.expectedCommas = std::clamp<int>(toInt16(roundHalfEven(numericValue(TxtFCom->text()))), 0, 7);
        QVector<int> widths;
        const EntryCheck check = EntryCheck::whole(1, 80, QStringLiteral("Item length")).required();
        // Commas stand between items, so there is one item more than commas: a count of 3 asks for
        // four lengths, a count of 7 for eight. The inner loop repeats the question for the same
        // item until the answer passes the check.
        for (int i = 1; i <= st.expectedCommas + 1; ++i) {
            for (;;) {
                const QString answer = prompts().input(QStringLiteral("What is the maximum length of item") + numberText(i)
                                                           + QStringLiteral("(cannot exceed 80)"),
                                                       QStringLiteral("QEP"));
                if (answer.isEmpty())
                    return; // cancelled: only Quit is left
                if (acceptEntry(answer, check)) {
                    widths << int(numericValue(answer));
                    break;
                }
            }
        }
        st.items = fileFixTypedItems(widths);
    } else {
        st.expectedCommas = row.commas;
        st.items = row.items;
    }
    // m_run has to exist before start() is called, but any result other than Ready resets it
    // again. The rest of the screen can therefore take a non-empty m_run after Start as an opened
    // file.
    m_run = std::make_unique<FileFixRun>(st, &printReportLine);
    FileFixRun::Start result = FileFixRun::Start::Missing;
    if (runStep(1, [&] { result = m_run->start(); }) != StepOutcome::Done) {
        m_run.reset();
        return;
    }
    switch (result) {
    case FileFixRun::Start::Missing:
        prompts().message(QStringLiteral("File ") + st.fileName + QStringLiteral(" does not exist."), MsgButtons::Ok,
                          MsgIcon::Information, QStringLiteral("QEP"));
        m_run.reset();
        return;
    // Ends without a message from here; the user is left with Quit.
    case FileFixRun::Start::Empty: m_run.reset(); return;
    case FileFixRun::Start::Leftover:
        prompts().message(QStringLiteral("An earlier file fix in this folder did not finish: the file it repaired, as it was "
                                         "before, is still kept as ")
                              + fileFixKeptOriginalName()
                              + QStringLiteral(". Put it back in place of that file, or remove it, before repairing a file here."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        m_run.reset();
        return;
    case FileFixRun::Start::Exists: {
        prompts().message(st.fileName + QStringLiteral(" exists. If you wish to edit it pick option U."), MsgButtons::Ok,
                          MsgIcon::Information, QStringLiteral("QEP"));
        // Reset before quit() is queued, so that quit() finds no run and only closes. The timer
        // has this screen as its context, so the call is dropped if the screen is destroyed first.
        m_run.reset();
        // Once Start has returned: the screen goes back to the menu as Quit does.
        QTimer::singleShot(0, this, [this] { quit(); });
        return;
    }
    case FileFixRun::Start::Ready: break;
    }
    // The order matters: layOutGrid creates m_cells and places the boxes, showPage fills them from
    // m_run, and moveTo does nothing without m_cells.
    layOutGrid();
    m_viewOffset = 0;
    m_currentBox = 0;
    showPage();
    setPagingButtons();
    sscsave->setEnabled(true);
    sscinsert->setEnabled(true);
    sscdelete->setEnabled(true);
    moveTo(0);
}

// Gives 1 without a run, so a page size worked out from it is not zero.
int FRMUTFF1::itemsPerLine() const { return m_run ? m_run->itemsPerLine() : 1; }
int FRMUTFF1::boxesPerPage() const { return itemsPerLine() * 10; }

// Fits the grid to the file's items: places and shows the headings and boxes in use, hides the
// others, and ties the used boxes into one CellGrid. Needs m_run, whose items give the columns and
// widths.
void FRMUTFF1::layOutGrid() {
    const int items = itemsPerLine();
    const QVector<FileFixItem>& it = m_run->setup().items;
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // Every box sits in its item's column, under its heading; a wide item is shown narrower
    // and scrolls within its box.
    for (int i = 1; i <= 8; ++i) {
        QLabel* l = Lblitem[i];
        if (i > items) {
            l->hide();
            continue;
        }
        l->setText(it[i - 1].heading.left(it[i - 1].width + 1));
        m_gridLayout->addWidget(l, 0, i - 1);
        l->show();
    }
    for (int b = 0; b < 80; ++b) {
        QLineEdit* box = txtbk[b];
        if (b >= items * 10) {
            box->hide();
            continue;
        }
        // The shown width stops at 30 characters: an item of 80 gets a box as wide as one of 30.
        const int width = std::min(it[b % items].width, 30);
        box->setFixedWidth(charWidth * width + 12);
        m_gridLayout->addWidget(box, 1 + b / items + (b / items >= 5 ? 1 : 0), b % items);
        box->show();
    }
    m_gridLayout->setRowMinimumHeight(6, 8);
    m_cells = new CellGrid(this, txtbk.mid(0, items * 10), kCellColor, this);
    // Focus can also move by mouse or Tab, without moveTo. Keeping m_currentBox in step here makes
    // Insert and Delete act on the cell the user is really in.
    connect(m_cells, &CellGrid::cellFocused, this, [this](int b) {
        m_currentBox = b;
        sscdelete->setEnabled(true);
        sscinsert->setEnabled(true);
    });
    for (int b = 0; b < items * 10; ++b)
        setCellBackground(txtbk[b], kCellColor);
}

// Copies the visible boxes back into m_run. Boxes count from 0 and cells from 1, so box 0 at
// offset 40 is cell 41. It must run before m_viewOffset changes, or the text would be written to
// the wrong cells.
void FRMUTFF1::storePage() {
    if (!m_run)
        return;
    for (int b = 0; b < boxesPerPage(); ++b)
        m_run->setCell(m_viewOffset + b + 1, txtbk[b]->text());
}

void FRMUTFF1::showPage() {
    if (!m_run)
        return;
    // The boxes now show other lines: what was typed in them is stored, not what they show.
    if (m_cells)
        m_cells->resetTextColors();
    for (int b = 0; b < boxesPerPage(); ++b) {
        const int c = m_viewOffset + b + 1;
        txtbk[b]->setText(m_run->cell(c));
        // The last page can reach past the end of the store; boxes without a cell behind them are
        // disabled.
        txtbk[b]->setEnabled(c <= FileFixRun::kStore);
    }
}

// Next is offered while at least one cell lies beyond this page, Back whenever the page is not the
// first. Call it after each change of m_viewOffset, since next() and back() test these buttons.
void FRMUTFF1::setPagingButtons() {
    SSCNEXT->setEnabled(m_viewOffset + boxesPerPage() < FileFixRun::kStore);
    SSCBACK->setEnabled(m_viewOffset > 0);
    sscfirst->setEnabled(true);
    ssclast->setEnabled(true);
}

// Moves the cursor to a box of the current page; a box outside the page is ignored.
void FRMUTFF1::moveTo(int box) {
    if (box < 0 || box >= boxesPerPage() || !m_cells)
        return;
    // LeaveCell takes both the new box and the one being left, so it has to come before
    // m_currentBox is overwritten.
    LeaveCell(this, m_cells->cells(), kCellColor, box, m_currentBox, false);
    m_currentBox = box;
    txtbk[box]->setFocus(Qt::OtherFocusReason);
    m_cells->setCurrentIndex(box);
}

// Pages move by ten whole lines, so each box stays under its item's heading.
void FRMUTFF1::next() {
    // The paging keys call this as well as the button, so the button's state is tested here to
    // stop at the last page.
    if (!m_run || !SSCNEXT->isEnabled())
        return;
    storePage();
    m_viewOffset += boxesPerPage();
    setPagingButtons();
    showPage();
    moveTo(m_currentBox);
}

void FRMUTFF1::back() {
    if (!m_run || !SSCBACK->isEnabled())
        return;
    storePage();
    m_viewOffset = std::max(0, m_viewOffset - boxesPerPage());
    setPagingButtons();
    showPage();
    moveTo(m_currentBox);
}

void FRMUTFF1::first() {
    if (!m_run)
        return;
    storePage();
    m_viewOffset = 0;
    setPagingButtons();
    showPage();
    moveTo(0);
}

// Goes to the page holding the last used cell and puts the cursor on it. With 3 items a page has
// 30 cells: last used cell 65 gives offset 64 / 30 * 30 = 60 and box 65 - 60 - 1 = 4. The page is
// stored first so that text just typed counts as used.
void FRMUTFF1::last() {
    if (!m_run)
        return;
    storePage();
    const int lastUsed = m_run->lastUsedCell(false);
    m_viewOffset = (lastUsed - 1) / boxesPerPage() * boxesPerPage();
    setPagingButtons();
    showPage();
    moveTo(lastUsed - m_viewOffset - 1);
}

// The typed text is stored first because the deletion works on the cells in m_run, not on the
// boxes; showPage then reads the changed cells back. The cursor stays on the same box.
void FRMUTFF1::deleteCell() {
    if (!m_run || !m_run->active())
        return;
    storePage();
    m_run->deleteCell(m_viewOffset + m_currentBox + 1);
    showPage();
    moveTo(m_currentBox);
    sscsave->setEnabled(true);
}

void FRMUTFF1::insertCell() {
    if (!m_run || !m_run->active())
        return;
    storePage();
    // The insertion is refused when the store has no room, and the user is told. The page is shown
    // again in either case.
    if (!m_run->insertCell(m_viewOffset + m_currentBox + 1))
        prompts().message(QStringLiteral("CAUTION - you cannot insert since\r\n your file is filled."), MsgButtons::Ok,
                          MsgIcon::Critical, QStringLiteral("QEP - Edit"));
    showPage();
    moveTo(m_currentBox);
    sscsave->setEnabled(true);
}

// Saves the current block. When saveBlock reports more, the screen stays open and shows the cells
// from the top again for the next block; otherwise the run ends and the screen closes. If the step
// does not finish, the page and the run are left as they are.
void FRMUTFF1::save() {
    if (!m_run || !m_run->active())
        return;
    CountSave();
    storePage();
    bool more = false;
    if (runStep(1, [&] { more = m_run->saveBlock(); }) != StepOutcome::Done)
        return;
    if (more) {
        m_viewOffset = 0;
        m_currentBox = 0;
        showPage();
        setPagingButtons();
        moveTo(0);
        return;
    }
    endRun();
    ClosePrintForm(this);
    prompts().message(QStringLiteral("File Repaired."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
}

// Shared by save and quit. The output is closed only if a run of it is active, but the open flag
// is cleared in any case.
void FRMUTFF1::endRun() {
    if (outputRunActive())
        CloseOutput();
    OutputOpen = 0;
}

// Also serves when no file was opened: without an active run it only closes the output and the
// screen. The outcome of giving the file back is not looked at, so the screen closes even if that
// step fails.
void FRMUTFF1::quit() {
    if (m_run && m_run->active())
        runStep(1, [&] { m_run->quit(); });
    endRun();
    // As Exit does: the output window that served the run goes with the screen.
    ClosePrintForm(this);
}

void FRMUTFF1::exitScreen() {
    // Closing the window in the middle of a run gives the file back, as Quit does.
    if (m_run && m_run->active())
        runStep(1, [&] { m_run->quit(); });
    PrintScreenFrame::exitScreen();
}

void FRMUTFF1::unload() {
    // However the screen goes, a run still open gives the file back.
    if (m_run && m_run->active())
        runStep(1, [&] { m_run->quit(); });
    PrintScreenFrame::unload();
}

// Handles three things ahead of the widgets: a double click on a file choice, Enter in the commas
// box, and the movement keys in the grid. What is not handled goes on to the frame's own filter.
bool FRMUTFF1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast gives null for any other kind of widget, and the list holds no null, so the
        // index is then -1. The same holds for the search in txtbk below.
        const int i = int(OptFile.indexOf(qobject_cast<QRadioButton*>(watched)));
        // Only rows that need no further entry start on a double click; the day row and the typed
        // rows still need their boxes filled.
        if (i >= 0 && i < kFileFixDayRow && !m_started) {
            chooseRow(i);
            print();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (watched == TxtFCom && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            if (!m_started && m_row >= kFileFixNewRow)
                print();
            // Enter is swallowed here even when nothing starts, so it does not reach the box or
            // the frame.
            return true;
        }
        const int b = int(txtbk.indexOf(qobject_cast<QLineEdit*>(watched)));
        if (b >= 0 && m_run) {
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                moveTo(b);
                return true;
            }
            // Built anew for each key because the number of columns depends on the open file.
            // Moves within the page go through moveTo, and moves off it through the same methods
            // as the paging buttons, so the page is stored first.
            const PagedCells page{.first = 0, .rows = 10, .columns = itemsPerLine(), .back = SSCBACK, .next = SSCNEXT,
                                  .moveTo = [this](int t) { moveTo(t); },
                                  .backPage = [this] { back(); },
                                  .nextPage = [this] { next(); },
                                  .firstPage = [this] { first(); },
                                  .lastPage = [this] { last(); }};
            if (pagedCellKey(page, b, ke->key()))
                return true;
        }
    }
    return PrintScreenFrame::eventFilter(watched, event);
}

} // namespace qm

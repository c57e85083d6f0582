/*
 * Edits the lines of one student's individual record file in a grid whose columns come from the
 * chosen view. begin opens the class year's list, and the student is then picked by list, typed
 * number or stepping; select reads that student's file into m_buffer. While editing, fillPage
 * copies a page of buffer cells into the boxes and copyPageBack returns them, so a step that
 * changes PageStart or the buffer's lines begins with copyPageBack. save writes the buffer back
 * after comparing the stored file with the bytes read at the start.
 */
#include "records/permanent_record_editor.h"
#include "base/file_names.h"
#include "base/line_draw.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "records/data/permanent_grade_box.h"
#include "records/permanent_screen_support.h"
#include "records/record_card_year_chooser.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "shell/checked_entry.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QColor kTeal(0, 128, 128);

QFrame* editorPanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}
} // namespace

FRMRCED::FRMRCED(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMRCED"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    FRMopen = editorPanel(this, "FRMopen");
    auto* year = new QGridLayout(FRMopen);
    chooser = new ClassYearChooser(FRMopen);
    CMDedit = namedButton(FRMopen, QStringLiteral("CMDedit"), QStringLiteral("&Begin"));
    CMDQUIT = namedButton(FRMopen, QStringLiteral("CMDQUIT"), QStringLiteral("&Quit"));
    QLabel* logo1 = makeLogo(FRMopen, QStringLiteral("Image1"));
    // The filter finds this logo by its object name, as no member keeps a pointer to it.
    logo1->installEventFilter(this);
    logo1->setToolTip(logoTip());
    year->addWidget(logo1, 0, 0, 2, 1);
    year->addWidget(chooser, 0, 1, 1, 2);
    year->addWidget(CMDedit, 1, 1);
    year->addWidget(CMDQUIT, 1, 2);
    left->addWidget(FRMopen);

    frminpst = editorPanel(this, "frminpst");
    auto* sel = new QGridLayout(frminpst);
    auto* views = new QGridLayout;
    auto* viewGroup = new QButtonGroup(frminpst);
    for (int i = 0; i < permanentEditViews().size(); ++i) {
        auto* o = new QRadioButton(QLatin1String(permanentEditViews()[i].caption), frminpst);
        o->setObjectName(QStringLiteral("OptFile"));
        o->setProperty("index", i);
        o->installEventFilter(this);
        viewGroup->addButton(o, i);
        // Three views to a row: view 4 goes to row 1, column 1.
        views->addWidget(o, i / 3, i % 3);
        OptFile << o;
        // Only notes the choice; the view takes effect when select next loads the buffer.
        connect(o, &QRadioButton::clicked, this, [this, i] { m_view = i; });
    }
    sel->addLayout(views, 0, 0, 1, 4);
    sel->addWidget(namedLabel(frminpst, QStringLiteral(" S #        Student Name")), 1, 0, 1, 3);
    lblmax = namedLabel(frminpst, QStringLiteral("max="), QStringLiteral("lblmax"));
    sel->addWidget(lblmax, 1, 3);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaximumWidth(60);
    txtstnu->installEventFilter(this);
    Cmbs = new RecordCardStudentList(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setMinimumContentsLength(30);
    sel->addWidget(txtstnu, 2, 0);
    sel->addWidget(Cmbs, 2, 1, 1, 3);
    SSCBK = namedButton(frminpst, QStringLiteral("SSCBK"), QStringLiteral("&Back"), QStringLiteral("Previous student"));
    SSCNE = namedButton(frminpst, QStringLiteral("SSCNE"), QStringLiteral("&Next"), QStringLiteral("Next student"));
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"), QStringLiteral("Edit the student's record"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"), QStringLiteral("Return to main menu"));
    auto* selButtons = new QHBoxLayout;
    for (QPushButton* b : {SSCBK, SSCNE, SSCsn, SSCExit})
        selButtons->addWidget(b);
    sel->addLayout(selButtons, 3, 0, 1, 4);
    left->addWidget(frminpst);

    // The grid: a name line, the column headings and ten rows of boxes placed by the view.
    auto* head = new QHBoxLayout;
    Lblstn = namedLabel(this, QString(), QStringLiteral("Lblstn"));
    Lblsn = namedLabel(this, QString(), QStringLiteral("Lblsn"));
    QFont bold = Lblsn->font();
    bold.setBold(true);
    Lblsn->setFont(bold);
    head->addWidget(Lblstn);
    head->addWidget(Lblsn, 1);
    chklcd = new QCheckBox(QStringLiteral("expose lineage"), this);
    chklcd->setObjectName(QStringLiteral("chklcd"));
    head->addWidget(chklcd);
    left->addLayout(head);
    LBLWarn = namedLabel(this,
                         QStringLiteral("The first three columns are reserved for control codes:       1. code VIP it must equal "
                                        "the type of line  2. rank  3. control"),
                         QStringLiteral("LBLWarn"));
    LBLWarn->setWordWrap(true);
    left->addWidget(LBLWarn);
    gridArea = new QWidget(this);
    gridArea->setObjectName(QStringLiteral("gridArea"));
    const QFont gridFont = lineDrawFont(10);
    // Eight headings: entries 0 to 4 serve the view's data columns and 5 to 7 the three control
    // columns. The index property counts from 1, the list from 0.
    for (int i = 1; i <= 8; ++i) {
        auto* l = namedLabel(gridArea, QString(), QStringLiteral("Lblitem"));
        l->setProperty("index", i);
        l->setFont(gridFont);
        Lblitem << l;
    }
    // One fixed set of boxes serves the different views; layoutGrid places as many as the view
    // needs. pageSize() must not exceed kBoxes, since copyPageBack reads txtbk up to it.
    for (int b = 0; b < kBoxes; ++b) {
        auto* e = new QLineEdit(gridArea);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", b);
        e->setFont(gridFont);
        e->setFrame(true);
        e->installEventFilter(this);
        lightSaveOnEdit(this, e);
        e->setVisible(false);
        txtbk << e;
        selectWholeOnClick(e);
    }
    for (int b = 0; b + 1 < kBoxes; ++b)
        setTabOrder(txtbk[b], txtbk[b + 1]);
    left->addWidget(gridArea, 1);
    auto* stamps = new QHBoxLayout;
    Label1 = namedLabel(this, QStringLiteral("insert blank report"), QStringLiteral("Label1"));
    cmdg9 = namedButton(this, QStringLiteral("cmdg9"), QStringLiteral("Gr9"));
    cmdg10 = namedButton(this, QStringLiteral("cmdg10"), QStringLiteral("Gr10"));
    cmdg11 = namedButton(this, QStringLiteral("cmdg11"), QStringLiteral("Gr11"));
    cmdg12 = namedButton(this, QStringLiteral("cmdg12"), QStringLiteral("Gr12"));
    stamps->addWidget(Label1);
    for (QPushButton* b : {cmdg9, cmdg10, cmdg11, cmdg12})
        stamps->addWidget(b);
    stamps->addStretch();
    left->addLayout(stamps);
    TXTdif = new QPlainTextEdit(this);
    TXTdif->setObjectName(QStringLiteral("TXTdif"));
    TXTdif->setReadOnly(true);
    TXTdif->setVisible(false);
    outer->addLayout(left, 1);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QVBoxLayout(sspcontrol);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    bar->addWidget(QEPPIX);
    // The student list's Next, Back and Quit stay on show beside these, so these take other
    // letters: two buttons of one letter only pass the focus on Alt+letter.
    SSCNEXT = namedButton(sspcontrol, QStringLiteral("SSCNEXT"), QStringLiteral("Ne&xt"));
    SSCBACK = namedButton(sspcontrol, QStringLiteral("SSCBACK"), QStringLiteral("Bac&k"));
    sscfirst = namedButton(sspcontrol, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    ssclast = namedButton(sspcontrol, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    sscinsert = namedButton(sspcontrol, QStringLiteral("sscinsert"), QStringLiteral("&Insert"), QStringLiteral("Inserts a blank line"));
    sscdelete = namedButton(sspcontrol, QStringLiteral("sscdelete"), QStringLiteral("&Delete"), QStringLiteral("Deletes the line"));
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"), QStringLiteral("Saves the record"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("Q&uit"), QStringLiteral("Back to the student list"));
    for (QPushButton* b : {SSCNEXT, SSCBACK, sscfirst, ssclast, sscinsert, sscdelete, sscsave, sscquit})
        bar->addWidget(b);
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(sspcontrol);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
    outer->addWidget(sspcontrol);
    // Tab past the last box reaches SSCNEXT, and the filter turns that focus into a page step.
    setTabOrder(txtbk.last(), SSCNEXT);
    SSCNEXT->installEventFilter(this);

    connect(CMDedit, &QPushButton::clicked, this, &FRMRCED::begin);
    connect(CMDQUIT, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    // A false flag tells listClick that the choice comes from the opened list and belongs in the
    // number box too.
    connect(Cmbs, &RecordCardStudentList::droppedDown, this, [this] { m_listFlag = false; });
    connect(Cmbs, qOverload<int>(&QComboBox::currentIndexChanged), this, &FRMRCED::listClick);
    connect(SSCNE, &QPushButton::clicked, this, [this] { stepStudent(1); });
    connect(SSCBK, &QPushButton::clicked, this, [this] { stepStudent(-1); });
    connect(SSCsn, &QPushButton::clicked, this, &FRMRCED::select);
    connect(chklcd, &QCheckBox::clicked, this, &FRMRCED::exposeLineage);
    connect(cmdg9, &QPushButton::clicked, this, [this] { stamp(9); });
    connect(cmdg10, &QPushButton::clicked, this, [this] { stamp(10); });
    connect(cmdg11, &QPushButton::clicked, this, [this] { stamp(11); });
    connect(cmdg12, &QPushButton::clicked, this, [this] { stamp(12); });
    connect(SSCNEXT, &QPushButton::clicked, this, &FRMRCED::stepNext);
    connect(SSCBACK, &QPushButton::clicked, this, &FRMRCED::stepBack);
    connect(sscfirst, &QPushButton::clicked, this, &FRMRCED::stepFirst);
    connect(ssclast, &QPushButton::clicked, this, &FRMRCED::stepLast);
    connect(sscinsert, &QPushButton::clicked, this, &FRMRCED::insertLine);
    connect(sscdelete, &QPushButton::clicked, this, &FRMRCED::deleteLine);
    connect(sscsave, &QPushButton::clicked, this, &FRMRCED::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMRCED::quitEditing);

    const QFontMetrics fm(gridFont);
    gridArea->setMinimumSize(fm.horizontalAdvance(QLatin1Char('M')) * 84, (fm.height() + 8) * 12 + 16);
}

FRMRCED::~FRMRCED() = default;

// Returns the screen to the year panel with the first view chosen; the editing buttons stay off
// until begin and select turn them on.
void FRMRCED::load() {
    const ProgramState& st = qep();
    if (st.OptionCode.str() == u"RCED") {
        setWindowTitle(QStringLiteral("QEP - Permanent Record Card - Edit Data '") + st.CurrentYearCode.str());
        chooser->setDefaultFromYearCode(st.CurrentYearCode.str());
    }
    m_view = 0;
    OptFile[0]->setChecked(true);
    FRMopen->setVisible(true);
    frminpst->setVisible(false);
    for (QPushButton* b : {SSCNEXT, SSCBACK, sscfirst, ssclast, sscinsert, sscdelete, sscsave, sscquit, SSCsn})
        b->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdg9, cmdg10, cmdg11, cmdg12, Label1, chklcd, LBLWarn})
        w->setVisible(false);
    for (QLabel* l : Lblitem)
        l->setVisible(false);
}

// m_file stays open from begin onwards because select reads a record from it for each student
// opened.
void FRMRCED::unload() { m_file.close(); }

// Opens the class year and swaps the year panel for the student panel. If the list cannot be
// opened, the panel stays up and m_key keeps its value.
void FRMRCED::begin() {
    const QString key = chooser->key(qep().item(2));
    if (!openClassYearList(m_file, key, chooser->yearText(), m_count, Cmbs, false, lblmax))
        return;
    // A typed number becomes a record number: checked where it is typed.
    checkEntryOn(txtstnu, EntryCheck::whole(1, std::max(1, m_count), QStringLiteral("Student number")));
    leaveUnchecked(SSCExit);
    m_key = key;
    FRMopen->setVisible(false);
    sscquit->setEnabled(true);
    frminpst->setVisible(true);
    txtstnu->setFocus();
}

// Runs for a choice made by the user and also for setCurrentIndex in numberTyped; m_listFlag tells
// the two apart.
void FRMRCED::listClick(int position) {
    // A combo box reports -1 when it has no current entry, for instance after it is cleared.
    if (position < 0)
        return;
    Lblstn->setText(QString::number(Cmbs->numberAt(position)));
    Lblsn->setText(Cmbs->itemText(Cmbs->nst(int(numericValue(Lblstn->text())))));
    SSCsn->setEnabled(true);
    // Copying the number while the user is typing would replace the digits in the box, so it is
    // done only after the list was opened.
    if (!m_listFlag) {
        txtstnu->setText(Lblstn->text().trimmed());
        m_listFlag = true;
    }
    m_current = int(numericValue(Lblstn->text()));
}

// Follows the number box as it is typed. The flag has to be set before the list is moved, because
// setCurrentIndex calls listClick at once.
void FRMRCED::numberTyped() {
    m_listFlag = true;
    Lblstn->setText(txtstnu->text());
    const int pos = Cmbs->nst(int(toInt16(numericValue(txtstnu->text()))));
    if (Cmbs->currentIndex() != pos)
        Cmbs->setCurrentIndex(pos);
    // Set after the list has moved, so the typed number wins over the one listClick stored.
    m_current = int(toInt16(numericValue(txtstnu->text())));
    SSCsn->setEnabled(true);
}

// Steps round the list in a ring and opens the student reached. With 30 students, Next from 30
// gives 31 and so 1, and Back from 1 gives 0 and so 30. With none, select beeps and opens nothing.
void FRMRCED::stepStudent(int delta) {
    int n = m_current + delta;
    if (n > m_count)
        n = 1;
    if (n < 1)
        n = m_count;
    m_current = n;
    Lblstn->setText(QString::number(n));
    // select takes the record number from this box and the name from Lblstn, so both are filled
    // before the call.
    txtstnu->setText(QString::number(n));
    select();
}

// Opens the record file of the student whose number is in the box. The checks and reads come
// first, and m_record, m_readBytes and m_buffer are replaced only once they have succeeded, so a
// failure leaves the record already open untouched.
void FRMRCED::select() {
    const int n = int(toInt16(numericValue(txtstnu->text())));
    if (n < 1 || n > m_count) {
        QApplication::beep();
        return;
    }
    PermanentRecord record;
    if (runStep(5, [&] { record = m_file.read(n); }) != StepOutcome::Done)
        return;
    const QString code = record.code();
    const QString path = PermanentRecordCode::storedPath(qep().DataPath, code);
    // The code from the record forms a file name, so it must be usable and the path must stay
    // under the data folder before the disk is touched.
    if (!PermanentRecordCode::isUsable(code) || !staysInsideDataFolder(qep().DataPath, path)) {
        reportToUser(QStringLiteral("The record of ") + record.name().trimmed() + QStringLiteral(" has no code (\"") + code.trimmed()
                     + QStringLiteral("\") that names an individual record file."));
        return;
    }
    qep().CurrentFileName = PermanentRecordCode::fileName(code);
    if (!fileExists(path)) {
        reportToUser(QStringLiteral("The individual record ") + PermanentRecordCode::fileName(code) + QStringLiteral(" of ")
                     + record.name().trimmed() + QStringLiteral(" was not found."));
        return;
    }
    QByteArray bytes;
    // Two reads: the first proves that the file can be read as a record, the second keeps the raw
    // bytes that save compares with the file on disk.
    if (runStep(6, [&] {
            IndividualRecordFile::read(path); // raises the error of a file that cannot be read
            bytes = IndividualRecordFile::readBytes(path);
        }) != StepOutcome::Done)
        return;
    m_current = n;
    m_record = record;
    m_readBytes = bytes;
    const IndividualRecordFile file = IndividualRecordFile::fromBytes(bytes);
    m_buffer.load(file, m_view);
    frminpst->setVisible(false);
    sscquit->setEnabled(true);
    Lblsn->setText(Cmbs->itemText(Cmbs->nst(int(numericValue(Lblstn->text())))));
    TXTdif->setPlainText(fromLineDrawBytes(file.toBytes()));
    // Set before the grid is filled, because boxVisible hides the boxes while it is false.
    m_editing = true;
    // Has to come before fillPage: it sets each box's maximum length, and setText cuts longer
    // text, so limits left from another view could shorten the cells.
    layoutGrid();
    // Set directly and without copyPageBack, since the boxes still hold the former record's text,
    // which would go into the new buffer.
    PageStart = 0;
    fillPage();
    CurrentCell = 0;
    for (QPushButton* b : {sscsave, sscfirst, SSCNEXT, ssclast})
        b->setEnabled(true);
    SSCBACK->setEnabled(false);
    // The grade box buttons are offered only in the views lettered A and G.
    const bool boxes = m_buffer.viewDef().letter == 'A' || m_buffer.viewDef().letter == 'G';
    for (QWidget* w : std::initializer_list<QWidget*>{cmdg9, cmdg10, cmdg11, cmdg12, Label1})
        w->setVisible(boxes);
    chklcd->setVisible(true);
    exposeLineage();
    txtbk[0]->setFocus();
}

void FRMRCED::layoutGrid() {
    const PermanentEditView& v = m_buffer.viewDef();
    const int cpl = v.cellsPerLine();
    const QFontMetrics fm(txtbk[0]->font());
    const int unit = fm.horizontalAdvance(QLatin1Char('M'));
    const int rowH = fm.height() + 8;
    const int headH = fm.height() + 4;
    // Data columns first, then the three control columns; cellsPerLine() must equal the length of
    // this list, as the column number indexes it.
    QVector<PermanentEditColumn> columns = v.data;
    columns += permanentEditControlColumns();
    for (QLabel* l : Lblitem)
        l->setVisible(false);
    for (int c = 0; c < int(v.data.size()); ++c) {
        QLabel* l = Lblitem[c];
        // One character more than the column is wide may show; the rest of the heading is cut.
        l->setText(QString::fromLatin1(columns[c].heading).left(columns[c].width + 1));
        l->move(columns[c].left * unit, 0);
        l->adjustSize();
        l->setVisible(true);
    }
    // These labels are given text and place but stay hidden.
    for (int c = 0; c < 3; ++c) {
        QLabel* l = Lblitem[5 + c];
        const PermanentEditColumn& col = permanentEditControlColumns()[c];
        l->setText(QString::fromLatin1(col.heading).left(col.width + 1));
        l->move(col.left * unit, 0);
        l->adjustSize();
    }
    for (int b = 0; b < kBoxes; ++b) {
        QLineEdit* e = txtbk[b];
        // Boxes beyond the view's ten lines are left over from wider views.
        if (b >= 10 * cpl) {
            e->setVisible(false);
            continue;
        }
        const int r = b / cpl, c = b % cpl;
        const PermanentEditColumn& col = columns[c];
        // From the sixth line on, the rows sit half a row lower, which parts the page into two
        // blocks of five.
        const int top = headH + r * rowH + (r >= 5 ? rowH / 2 : 0);
        // The first control column gets a fixed width of three units instead of one taken from its
        // own width.
        const int width = c == int(v.data.size()) ? unit * 3 : col.width * unit + 10;
        e->setGeometry(col.left * unit, top, width, rowH - 2);
        e->setMaxLength(col.width);
        setCellBackground(e, kTeal);
    }
    gridArea->setMinimumHeight(headH + 10 * rowH + rowH / 2 + 4);
}

// The last three cells of a line are control columns: with 8 to a line, cells 5, 6 and 7 show only
// while chklcd is ticked. Nothing shows before a record is open.
bool FRMRCED::boxVisible(int i) const {
    if (!m_editing || i < 0 || i >= pageSize())
        return false;
    return i % cellsPerLine() < cellsPerLine() - 3 || chklcd->isChecked();
}

// Hidden control boxes are copied too, which is right only because fillPage fills them as well.
// Must run before PageStart changes, or the text goes to another page's cells.
void FRMRCED::copyPageBack() {
    if (!m_editing)
        return;
    for (int b = 0; b < pageSize(); ++b)
        m_buffer.setCell(PageStart + b + 1, txtbk[b]->text());
}

void FRMRCED::fillPage() {
    for (int b = 0; b < kBoxes; ++b) {
        QLineEdit* e = txtbk[b];
        if (b < pageSize()) {
            // The buffer counts cells from 1 and the boxes from 0, hence the added 1; copyPageBack
            // uses the same sum.
            e->setText(m_buffer.cell(PageStart + b + 1));
            e->setCursorPosition(0);
        }
        e->setVisible(boxVisible(b));
    }
}

// Changes only what is shown; the boxes keep their text, so typing not yet copied back survives
// the tick.
void FRMRCED::exposeLineage() {
    const bool on = chklcd->isChecked();
    LBLWarn->setVisible(on && m_editing);
    for (int c = 5; c < 8; ++c)
        Lblitem[c]->setVisible(false); // the warning explains the control columns
    for (int b = 0; b < kBoxes; ++b)
        txtbk[b]->setVisible(boxVisible(b));
}

// Turns to the next page and keeps the cursor in the same box where the buffer still has a cell
// for it.
void FRMRCED::stepNext() {
    copyPageBack();
    const int P = pageSize(), cap = m_buffer.capacity();
    PageStart += P;
    // On while a further whole page fits: with 80 boxes to a page and 400 cells, Next is on at 240
    // and off at 320.
    SSCNEXT->setEnabled(PageStart < cap - P);
    SSCBACK->setEnabled(true);
    sscfirst->setEnabled(true);
    // Pulls the cursor back to the buffer's last cell; the box it leaves is repainted here, as
    // focusBox will know only the new one.
    if (CurrentCell + PageStart > cap - 1) {
        setCellBackground(txtbk[CurrentCell], kTeal);
        CurrentCell = cap - 1 - PageStart;
    }
    fillPage();
    txtbk[CurrentCell]->setFocus();
}

void FRMRCED::stepBack() {
    copyPageBack();
    const int P = pageSize(), cap = m_buffer.capacity();
    // Held at 0, so Back from a start below one page still shows the first page.
    PageStart = std::max(0, PageStart - P);
    SSCNEXT->setEnabled(PageStart < cap - P);
    SSCBACK->setEnabled(PageStart > 0);
    fillPage();
    txtbk[CurrentCell]->setFocus();
}

void FRMRCED::stepFirst() {
    copyPageBack();
    PageStart = 0;
    SSCNEXT->setEnabled(true);
    SSCBACK->setEnabled(false);
    // Off until focusBox runs for the box that takes the focus.
    sscdelete->setEnabled(false);
    sscinsert->setEnabled(false);
    setCellBackground(txtbk[CurrentCell], kTeal);
    fillPage();
    clickBox(0);
    txtbk[0]->setFocus();
    CurrentCell = 0;
}

// Goes to the start of the line that holds the last filled cell.
void FRMRCED::stepLast() {
    copyPageBack();
    const int P = pageSize(), cpl = cellsPerLine(), cap = m_buffer.capacity();
    // An empty buffer counts as one cell, which keeps the sums below from going negative.
    const int L = std::max(1, m_buffer.lastFilledCell());
    // The page holding the last filled cell, begun on a whole page so each box keeps its column.
    PageStart = (L - 1) / P * P;
    SSCNEXT->setEnabled(PageStart < cap - P);
    SSCBACK->setEnabled(PageStart > 0);
    if (PageStart > 0)
        sscfirst->setEnabled(true);
    fillPage();
    // Rounded down to the first box of its line. With 80 boxes, 8 to a line and last cell 123, the
    // page starts at 80 and the target is 42 / 8 * 8 = 40, which is cell 121.
    const int target = (L - PageStart - 1) / cpl * cpl;
    clickBox(target);
    txtbk[target]->setFocus();
    CurrentCell = target;
}

// Inserts a whole line at the cursor's line, whichever of its boxes the cursor is in.
void FRMRCED::insertLine() {
    copyPageBack();
    // One-based number of the line's first cell: page start 80, box 19 and 8 to a line give 80 +
    // 16 + 1 = 97. A number from the middle of a line would not name a line start.
    const int F = PageStart + CurrentCell / cellsPerLine() * cellsPerLine() + 1;
    // False means the line was not inserted; the user is told and the boxes stay as they are.
    if (!m_buffer.insertLine(F)) {
        prompts().message(QStringLiteral("CAUTION - you cannot insert since\r\n your file is filled."), MsgButtons::Ok,
                          MsgIcon::Critical, QStringLiteral("QEP - Edit"));
        return;
    }
    fillPage();
    txtbk[CurrentCell]->setFocus();
}

// Finds the line as insertLine does, then refills the page, because the lines below have moved up
// through the boxes.
void FRMRCED::deleteLine() {
    copyPageBack();
    const int F = PageStart + CurrentCell / cellsPerLine() * cellsPerLine() + 1;
    m_buffer.deleteLine(F);
    fillPage();
    txtbk[CurrentCell]->setFocus();
}

// Puts a blank box for the given grade into the buffer. The page is copied back first, since
// fillPage afterwards would otherwise replace what was typed with the buffer's older text.
void FRMRCED::stamp(int grade) {
    copyPageBack();
    const ProgramState& st = qep();
    m_buffer.stampGradeBox(grade, grade_box::blank(st.item(27), st.item(84), st.item(85)));
    fillPage();
}

// Writes the open record's file and returns to the student list. If the step fails or the user
// declines to replace a changed file, editing goes on with the buffer intact.
void FRMRCED::save() {
    CountSave();
    copyPageBack();
    // Taken from m_record, which select sets, and not from the number box, which may already show
    // another student.
    const QString code = m_record.code();
    const QString path = PermanentRecordCode::storedPath(qep().DataPath, code);
    if (!PermanentRecordCode::isUsable(code) || !staysInsideDataFolder(qep().DataPath, path))
        return;
    qep().CurrentFileName = PermanentRecordCode::fileName(code);
    const IndividualRecordFile content = m_buffer.saved();
    // Kept apart from the step's outcome: a step can end as Done with nothing written when the
    // answer to the question is No.
    bool written = false;
    if (runStep(4, [&] {
            written = writeIfUnchanged(path, m_readBytes, content, [&] {
                return prompts().message(QStringLiteral("The individual record of ") + m_record.name().trimmed()
                                             + QStringLiteral(" was changed on another machine since it was read.  Replace it?"),
                                         MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1)
                    == MsgYes;
            });
        }) != StepOutcome::Done
        || !written)
        return;
    // The bytes just written become the new base for comparison; with the old ones a second save
    // would take this one for a change made elsewhere.
    m_readBytes = content.toBytes();
    quitEditing();
}

// Brings the student panel back without writing anything. Unsaved edits live only in the boxes and
// m_buffer, and the next select loads the buffer anew from a file.
void FRMRCED::quitEditing() {
    frminpst->setVisible(true);
    SSCsn->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdg9, cmdg10, cmdg11, cmdg12, Label1, chklcd})
        w->setVisible(false);
    txtstnu->setFocus();
}

// Runs on each focus a box gains. The old box is repainted before CurrentCell moves, or its place
// would be lost.
void FRMRCED::focusBox(int i) {
    setCellBackground(txtbk[CurrentCell], kTeal);
    CurrentCell = i;
    txtbk[i]->selectAll();
    setCellBackground(txtbk[i], cell_colors::Cyan);
    sscdelete->setEnabled(true);
    sscinsert->setEnabled(true);
}

void FRMRCED::clickBox(int i) {
    LeaveCell(this, txtbk, kTeal, i, CurrentCell, false);
    // Lets a later focus on SSCNEXT turn the page; set here and not in focusBox, so gaining the
    // focus alone does not set it.
    CellFocusFlag = QStringLiteral("YES");
}

// clickBox runs first, while CurrentCell still names the box being left. The last line covers a
// target that already has the focus, for which no focus event comes.
void FRMRCED::moveTo(int i) {
    clickBox(i);
    txtbk[i]->setFocus();
    CurrentCell = i;
}

// Returns true when the key has been dealt with. Paging and cursor keys go to pagedCellKey first,
// and what remains is handled here.
bool FRMRCED::boxKey(int i, QKeyEvent* e) {
    const int P = pageSize(), cpl = cellsPerLine();
    const PagedCells page{.rows = P / cpl, .columns = cpl, .back = SSCBACK, .next = SSCNEXT,
                          .moveTo = [this](int t) { moveTo(t); },
                          .backPage = [this] { stepBack(); },
                          .nextPage = [this] { stepNext(); },
                          .firstPage = [this] { stepFirst(); },
                          .lastPage = [this] { stepLast(); }};
    if (pagedCellKey(page, i, e->key()))
        return true;
    switch (e->key()) {
    case Qt::Key_Insert:
        InsertMode::instance().toggle();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (i + 1 < P) {
            int t = i + 1;
            // Skips the hidden control columns: with 8 cells to a line and the columns hidden,
            // Enter in box 4 passes 5, 6 and 7 and goes to 8. If no shown box is left, it returns
            // to box 0.
            while (t < P && !boxVisible(t))
                ++t;
            moveTo(t < P ? t : 0);
        } else if (SSCNEXT->isEnabled()) {
            stepNext();
            moveTo(0);
        }
        return true;
    }
    default:
        break;
    }
    int code = keyPressCode(e);
    // No character to check, so the line edit gets the key.
    if (code == 0)
        return false;
    CellKeyPress(this, txtbk, i, code, CurrentCell);
    // The code went in as non-zero; zero now means that CellKeyPress has used the key up.
    return code == 0;
}

// Routes events of the logo, SSCNEXT, the number box, the view buttons and the grid boxes.
// Returning true stops an event here; the rest goes on to the base class.
bool FRMRCED::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == u"Image1" && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        const auto mods = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier)
            ShowNotesScreen(this);
        else if (mods == Qt::ControlModifier)
            ShowControlPanel(this);
        else if (mods == Qt::AltModifier)
            PrintFormImage(this);
        return true;
    }
    if (watched == SSCNEXT) {
        if (event->type() == QEvent::MouseButtonPress)
            CellFocusFlag = QStringLiteral("NO");
        // Before a record is open the button is left alone, as there is no page to turn.
        if (event->type() == QEvent::FocusIn && m_editing) {
            // The focus a mouse press gives comes before the press itself reaches this filter.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                CellFocusFlag = QStringLiteral("NO");
            // Only focus that did not come from the mouse steps here; a click steps through the
            // clicked signal, and doing both would skip a page.
            if (CellFocusFlag == u"YES" && SSCNEXT->isEnabled())
                stepNext();
            txtbk[0]->setFocus();
        }
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == txtstnu) {
        const auto type = event->type();
        if (type == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Enter opens the student at once and is kept from the line edit.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                select();
                return true;
            }
        } else if (type == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Handled on release, when the line edit has already taken the character in. Enter has
            // done its work on the press, and the release of Tab may belong to the move into this
            // box.
            if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Tab)
                numberTyped();
        } else if (type == QEvent::MouseButtonDblClick) {
            select();
            return true;
        }
        return QepScreen::eventFilter(watched, event);
    }
    // A double click on a view chooses it and opens the student in one go.
    if (auto* o = qobject_cast<QRadioButton*>(watched); o && event->type() == QEvent::MouseButtonDblClick) {
        const int v = int(OptFile.indexOf(o));
        if (v >= 0) {
            o->setChecked(true);
            // setChecked sends no clicked signal, so the view number is stored by hand before
            // select uses it.
            m_view = v;
            select();
            return true;
        }
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Stays -1 for a widget that is not a grid box, and the event then passes straight on.
    const int i = box ? int(txtbk.indexOf(box)) : -1;
    if (i >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusBox(i);
            break;
        case QEvent::MouseButtonRelease:
            clickBox(i);
            break;
        case QEvent::KeyPress:
            if (boxKey(i, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

/*
 * Builds and runs the screen on which alumni are looked up, edited, given notes and saved, in
 * three modes: ALEA for the record itself, ALEP for payments and ALEL for pledges. The record
 * lives in txtbk, an array of line edits indexed by field number with the note lines after the
 * fields, and is read back through cellTexts. ShowRecord fills the cells and keeps m_shown and
 * m_oldKey as the state before editing; SaveAlumnusRecord measures the edits against both. load
 * and openFiles must succeed first, because the designation list and the alumni count they set up
 * are used afterwards. The number in lblstn says which record is being shown or saved.
 */
#include "alumni/alumni_editor.h"
#include "base/encoding.h"
#include "alumni/data/name_search.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/dispatcher.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include "shell/readable_colours.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

namespace qm {

namespace {
const QColor kCellColor = cell_colors::Cyan;
constexpr int kStatusCell = AlumnusRecord::Status;
constexpr int kNoteNoCell = AlumnusRecord::NoteNo;
constexpr int kCrossNoCell = AlumnusRecord::CrossRefNo;

// The cells' widths: each text field's, six for the numbers and amounts, 75 for the note lines.
int cellWidth(int c) {
    // The six-character range starts at the note number and runs to the last field, so it also
    // takes in the giving amounts and the cross reference number. Indexes from kFieldCount up are
    // note lines.
    if (c >= AlumnusRecord::NoteNo && c < AlumnusRecord::kFieldCount)
        return 6;
    return c < AlumnusRecord::kFieldCount ? AlumnusRecord::width(AlumnusRecord::Field(c)) : AlumniNote::kLineWidth;
}
// The text is turned into a number first and then into a 32-bit integer; the reference numbers in
// the cells and in lblstn are read this way.
int numberIn(const QString& text) { return toInt32(numericValue(text)); }

// A text cell's name in its messages: its caption, told apart where two captions are alike.
QString textCellName(int c) {
    static const char* const names[] = {"Ref. Code",   "Name",           "Address Line 1", "Address Line 2", "City",
                                        "State",       "Zip Code",       "Home Area Code", "Home Phone",     "Work Area Code",
                                        "Work Ph #",   "Ext.",           "Employer",       "Position",       "Maiden Name [Spouse]",
                                        "Cross Ref.",  "Sex",            "Matching G.",    "Status"};
    if (c >= FRMALEA::kNoteCell)
        return QStringLiteral("Note line %1").arg(c - FRMALEA::kNoteCell + 1);
    // The table covers cells 0 to 18, from Ref. Code to Status, and its order must follow the
    // field numbers. A cell between these and the note lines gets an empty name.
    return c < int(std::size(names)) ? QLatin1String(names[c]) : QString();
}

// A text cell's check; the phone numbers take digits without their dashes, however they come.
EntryCheck phoneOrText(int c) {
    // Both phone cells share the refusal of dashes, added on top of the width and name that the
    // other text cells get too.
    EntryCheck check = EntryCheck::text(cellWidth(c), textCellName(c)).exportedField().whenTyped();
    if (c == AlumnusRecord::HomePhone || c == AlumnusRecord::WorkPhone)
        check.refusing(QStringLiteral("-"), QStringLiteral("SORRY, you cannot enter -'s"));
    return check;
}
} // namespace

// Builds the widgets, then wires them. buildLookup and buildGiftFrames run first because the
// frames they make, frminpst, FRMLOG, FRMPAY and frmpledge, are placed in the layouts below.
// buildRecordArea has to fill txtbk before the grid, the event filters and the entry checks are
// attached to its cells.
FRMALEA::FRMALEA(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMALEA"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    // The gate's messages go out through showMessage as critical ones. SaveAlumnusRecord compares
    // the gate's timesShown before and after a save to learn whether any appeared.
    m_gate.setShow([this](const QString& t) { showMessage(t, int(MsgIcon::Critical), QStringLiteral("QEP")); });
    m_noteBuffer = AlumniNote::empty();

    auto* main = new QVBoxLayout(this);
    main->setSpacing(6);
    buildLookup();
    buildGiftFrames();
    auto* top = new QHBoxLayout;
    top->addWidget(frminpst, 1);
    top->addWidget(FRMLOG);
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::Panel);
    sspcontrol->setFrameShadow(QFrame::Raised);
    auto* panel = new QHBoxLayout(sspcontrol);
    SSCCROSS = namedButton(sspcontrol, QStringLiteral("SSCCROSS"), QStringLiteral("&Crossref."));
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    for (QWidget* w : {static_cast<QWidget*>(SSCCROSS), static_cast<QWidget*>(sscsave), static_cast<QWidget*>(sscquit),
                       static_cast<QWidget*>(QEPPIX)})
        panel->addWidget(w);
    top->addWidget(sspcontrol);
    main->addLayout(top);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("recordArea"));
    buildRecordArea(area);
    main->addWidget(area);
    auto* gifts = new QHBoxLayout;
    gifts->addWidget(FRMPAY);
    gifts->addWidget(frmpledge);
    gifts->addStretch();
    main->addLayout(gifts);
    main->addStretch(1);

    connect(SSCCROSS, &QPushButton::clicked, this, &FRMALEA::Crossref);
    connect(sscsave, &QPushButton::clicked, this, &FRMALEA::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMALEA::Quit);
    leaveUnchecked(sscquit);
    // There is no record yet to save, leave or follow a cross reference from; ShowRecord and
    // AddNewAlumnus switch these buttons on as they apply.
    for (QPushButton* b : {SSCCROSS, sscsave, sscquit})
        b->setEnabled(false);

    m_grid = new CellGrid(this, txtbk, kCellColor, this);
    // Installed after the grid's own filter, so this screen sees the keys first.
    for (QLineEdit* c : txtbk)
        c->installEventFilter(this);
    // The text cells reach the "~" exports; checked as typed, ahead of the grid and this screen.
    // Typing stops at a cell's width, and the cut is said when the cell is left.
    for (int c = 0; c < kCells; ++c)
        if (c != kNoteNoCell && c != kCrossNoCell && c != AlumnusRecord::Sex && !(c >= AlumnusRecord::GivingEarlier && c <= AlumnusRecord::Payment))
            checkEntryOn(txtbk[c], phoneOrText(c));
    // An edit to a cell may have turned the cross reference number to or from zero, so the button
    // is worked out again after each one.
    connect(m_grid, &CellGrid::cellEdited, this, [this](int) { updateCrossButton(); });
    attachTips();
}

FRMALEA::~FRMALEA() = default;

// Creates all the cells in one pass, then gives them checks, captions and places in a grid of
// caption rows with box rows beneath. A cell's index is its field number and is also stored in its
// name and "index" property, so the literal numbers used for placing below must stay in step with
// the AlumnusRecord fields.
void FRMALEA::buildRecordArea(QWidget* area) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(fixed);
    auto* g = new QGridLayout(area);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    txtbk.resize(kCells);
    for (int c = 0; c < kCells; ++c) {
        auto* e = new QLineEdit(area);
        e->setObjectName(QStringLiteral("txtbk_%1").arg(c));
        e->setProperty("index", c);
        e->setFont(fixed);
        e->setMaxLength(cellWidth(c));
        // The width allows for at least two characters, so a one-character cell is still usable,
        // and takes eight tenths of the width of that many W's plus 14 pixels. With a W of 10
        // pixels a six-character cell gets 60 / 10 * 8 + 14 = 62. The division is in whole numbers
        // and comes first.
        e->setMinimumWidth(fm.horizontalAdvance(QString(std::max(cellWidth(c), 2), u'W')) / 10 * 8 + 14);
        txtbk[c] = e;
    }
    // The longer cells get room for their full length in the fixed font instead, replacing the
    // minimum just set above.
    for (int c : {0, 1, 2, 3, 4, 12, 13, 14, 15})
        txtbk[c]->setMinimumWidth(fm.horizontalAdvance(QString(cellWidth(c), u'0')) + 12);
    for (int c = kNoteCell; c < kCells; ++c)
        txtbk[c]->setMinimumWidth(fm.horizontalAdvance(QString(AlumniNote::kLineWidth, u'0')) + 12);
    // Whole numbers and amounts are checked as they are typed.
    const QString also = QStringLiteral("? or U (undisclosed), R or REF (refused)");
    // Zero is allowed in both reference numbers because it stands for no note and no cross
    // reference.
    checkEntryOn(txtbk[kNoteNoCell], EntryCheck::whole(0, AlumnusRecord::kMaxRecords, QStringLiteral("Note Ref. #")));
    checkEntryOn(txtbk[kCrossNoCell], EntryCheck::whole(0, AlumnusRecord::kMaxRecords, QStringLiteral("Cross Ref. No.")));
    // A value read from the file stays as it is; a typed one is M or F.
    checkEntryOn(txtbk[AlumnusRecord::Sex],
                 EntryCheck::code({QStringLiteral("M"), QStringLiteral("F")}, QStringLiteral("M or F"), QStringLiteral("Sex"))
                     .oneCharacterCodes()
                     .whenTyped());
    for (int c = AlumnusRecord::GivingEarlier; c <= AlumnusRecord::Payment; ++c) {
        EntryCheck check = EntryCheck::money(-99999, 999999);
        // Of the giving cells, the pledge alone also accepts the letter codes; the others take
        // amounts from -99999 to 999999.
        if (c == AlumnusRecord::Pledge)
            check.orCodes({QStringLiteral("?"), QStringLiteral("U"), QStringLiteral("R"), QStringLiteral("REF")}, also);
        checkEntryOn(txtbk[c], check);
    }

    const auto caption = [&](const QString& text, int row, int col, int span = 1) {
        auto* l = namedLabel(area, text);
        g->addWidget(l, row, col, 1, span);
        return l;
    };
    // Puts the caption in the given row and the box in the row below it, which is why the calls
    // that follow step their rows by two.
    const auto cell = [&](int c, const QString& text, int row, int col, int span = 1) {
        if (!text.isEmpty())
            caption(text, row, col, span);
        g->addWidget(txtbk[c], row + 1, col, 1, span);
    };
    lblstn = namedLabel(area, QString(), QStringLiteral("lblstn"));
    lblclass = namedLabel(area, QString(), QStringLiteral("lblclass"));
    lbldes = namedLabel(area, QString(), QStringLiteral("lbldes"));
    for (QLabel* l : {lblstn, lblclass, lbldes}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(60);
    }
    lbldes->setMinimumWidth(220);
    caption(QStringLiteral(" Ref. Number "), 0, 0);
    caption(QStringLiteral("Year"), 0, 1);
    caption(QStringLiteral("Designation"), 0, 2, 3);
    g->addWidget(lblstn, 1, 0);
    g->addWidget(lblclass, 1, 1);
    g->addWidget(lbldes, 1, 2, 1, 3);

    cell(0, QStringLiteral("Ref. Code"), 2, 0);
    cell(1, QStringLiteral("Name - normal order"), 2, 1, 4);
    cell(2, QStringLiteral("Address Line 1"), 4, 0, 3);
    cell(3, QStringLiteral("Address Line 2"), 4, 3, 3);
    cell(4, QStringLiteral("City"), 6, 0, 2);
    cell(5, QStringLiteral("State"), 6, 2);
    cell(6, QStringLiteral("Zip Code"), 6, 3);
    cell(7, QStringLiteral("Area C"), 8, 0);
    cell(8, QStringLiteral("Home Phone"), 8, 1);
    cell(9, QStringLiteral("Area C"), 8, 2);
    cell(10, QStringLiteral("Work Ph #"), 8, 3);
    cell(11, QStringLiteral("Ext."), 8, 4);
    cell(12, QStringLiteral("Employer"), 10, 0, 3);
    cell(13, QStringLiteral("Position"), 10, 3, 3);
    cell(14, QStringLiteral("Maiden Name [Spouse]"), 12, 0, 2);
    cell(15, QStringLiteral("Cross Ref."), 12, 2);
    cell(16, QStringLiteral("Sex"), 12, 3);
    cell(17, QStringLiteral("Matching G."), 12, 4);
    cell(18, QStringLiteral("Status"), 12, 5);
    cell(19, QStringLiteral("Note Ref. #"), 14, 0);
    cell(26, QStringLiteral("Cross Ref. No."), 14, 1);
    // The giving row: the earlier years' total and the last three years, then this year's.
    lblyr = namedLabel(area, QString(), QStringLiteral("lblyr"));
    lblyrb1 = namedLabel(area, QString(), QStringLiteral("lblyrb1"));
    lblyrb2 = namedLabel(area, QString(), QStringLiteral("lblyrb2"));
    lblyrb3 = namedLabel(area, QString(), QStringLiteral("lblyrb3"));
    lblyrb4 = namedLabel(area, QString(), QStringLiteral("lblyrb4"));
    auto* thru = new QHBoxLayout;
    thru->addWidget(namedLabel(area, QStringLiteral(" Total thru")));
    thru->addWidget(lblyrb4);
    thru->addStretch();
    g->addLayout(thru, 16, 0);
    g->addWidget(lblyrb3, 16, 1);
    g->addWidget(lblyrb2, 16, 2);
    g->addWidget(lblyrb1, 16, 3);
    g->addWidget(txtbk[20], 17, 0);
    g->addWidget(txtbk[21], 17, 1);
    g->addWidget(txtbk[22], 17, 2);
    g->addWidget(txtbk[23], 17, 3);
    auto* thisYear = new QHBoxLayout;
    thisYear->addWidget(lblyr);
    thisYear->addWidget(namedLabel(area, QStringLiteral("Pledge")));
    thisYear->addStretch();
    g->addLayout(thisYear, 16, 4);
    caption(QStringLiteral("Payment"), 16, 5);
    g->addWidget(txtbk[24], 17, 4);
    g->addWidget(txtbk[25], 17, 5);
    caption(QStringLiteral("Note:"), 18, 0);
    for (int i = 0; i < 3; ++i)
        g->addWidget(txtbk[kNoteCell + i], 19 + i, 0, 1, 6);

    // The designation list, Apply and Add Note beside the record.
    auto* side = new QVBoxLayout;
    Image1 = makeLogo(area, QStringLiteral("Image1"));
    installLogo(Image1);
    cmbd = new QComboBox(area);
    cmbd->setObjectName(QStringLiteral("cmbd"));
    cmbd->setPlaceholderText(QStringLiteral("Ref. Codes"));
    cmbd->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbd->setMinimumContentsLength(24);
    lblcono = namedLabel(area, QString(), QStringLiteral("lblcono"));
    SSCapply = namedButton(area, QStringLiteral("SSCapply"), QStringLiteral("&Apply"));
    SSCNote = namedButton(area, QStringLiteral("SSCNote"), QStringLiteral("Add &Note"));
    side->addWidget(Image1, 0, Qt::AlignHCenter);
    side->addWidget(cmbd);
    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(lblcono);
    applyRow->addWidget(SSCapply);
    side->addLayout(applyRow);
    side->addWidget(SSCNote);
    side->addStretch();
    // The side column stands in grid column 7 over 18 rows; the stretch given to the empty column
    // 6 keeps it to the right of the record.
    g->addLayout(side, 0, 7, 18, 1);
    g->setColumnStretch(6, 1);
    cmbd->setEnabled(false);
    SSCapply->setEnabled(false);
    SSCNote->setEnabled(false);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so refilling
    // the list never sets the letter. Choosing "C - ..." puts "C" in lblcono and enables Apply;
    // choosing the blank entry empties the label and disables it.
    connect(cmbd, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const QString t = cmbd->itemText(i);
        lblcono->setText(t.trimmed().isEmpty() ? QString() : t.left(1));
        SSCapply->setEnabled(!lblcono->text().isEmpty());
    });
    connect(SSCapply, &QPushButton::clicked, this, &FRMALEA::Apply);
    connect(SSCNote, &QPushButton::clicked, this, &FRMALEA::AddNote);
    setCellsEnabled(false);
    showNoteCells(false);
}

// ---- Loading ----------------------------------------------------------------------------

void FRMALEA::load() {
    // The mode comes from the option code the menu left in the program state, and anything but
    // ALEP or ALEL is treated as ALEA. The frames are shown to match the mode before openFiles
    // runs, and the focus is set only once the files have opened.
    ProgramState& s = qep();
    m_mode = s.OptionCode.str();
    if (m_mode != u"ALEP" && m_mode != u"ALEL")
        m_mode = QStringLiteral("ALEA");
    // From here on the flag stays set after the first added alumnus, so afterSave goes on asking
    // about the alpha list until the screen is loaded again.
    m_alumnusAdded = false;
    m_gate.rearm();
    if (m_mode.startsWith(u"AL")) {
        m_year = s.AlumniYearCode.str();
        setWindowTitle(QStringLiteral("QEP - Alumni Data '") + m_year);
    }
    const bool gifts = m_mode != u"ALEA";
    FRMLOG->setVisible(gifts);
    FRMPAY->setVisible(m_mode == u"ALEP");
    frmpledge->setVisible(m_mode == u"ALEL");
    LBLTYPE->setText(m_mode == u"ALEP" ? QStringLiteral("Alumni Payments") : QStringLiteral("Alumni.Pledges"));
    // Only the log frame takes input until a log is chosen.
    frminpst->setEnabled(!gifts);
    if (!openFiles()) {
        // The menu withdraws the editor that gave up; any other stop leaves through the menu too.
        if (m_mode != u"ALEA" || s.ErrorVerdict != VerdictGiveUp)
            CloseFormToMenu(this);
        return;
    }
    if (gifts) {
        // The log kept is the safe choice under Continue; a new log is chosen by hand each time.
        OPTOLD->setChecked(true);
        SSCCONT->setFocus();
    }
    else
        txtstnu->setFocus();
    resize(sizeHint());
}

bool FRMALEA::openFiles() {
    // Runs three steps in order: the designation codes, the alumni count and the notes count. The
    // first that is not Done ends the method with false, and load then gives up. CurrentFileName
    // is set ahead of each step so that it names the file in use if the step fails.
    ProgramState& s = qep();
    const QString codes = CodeListFile::fileName(s.AlumniPath, code_list_names::AlumniCodes, m_year);
    s.CurrentFileName = code_list_names::AlumniCodes + m_year;
    QStringList items;
    if (runStep(4, [&] { items = readCommaFields(CodeListFile::readLines(codes)); }) != StepOutcome::Done)
        return false;
    cmbd->clear();
    cmbd->addItem(QString());
    // The letter follows from the place in the list: '@' is the character before 'A', so entry 1
    // becomes "A - ..." and entry 3 becomes "C - ...". The blank entry at 0 makes the list index
    // equal to the letter's code minus 64, which designationOf relies on.
    for (int k = 1; k <= items.size(); ++k)
        cmbd->addItem(QChar(u'@' + k) + QStringLiteral(" - ") + items[k - 1].trimmed(), k);
    // With no entry current the box shows its "Ref. Codes" placeholder.
    cmbd->setCurrentIndex(-1);
    FitComboDropWidth(this, cmbd);

    m_files.setYear(s.AlumniPath, m_year);
    s.CurrentFileName = QStringLiteral("ALUMNI.L") + m_year;
    if (runStep(5, [&] { m_count = m_files.count(); }) != StepOutcome::Done)
        return false;
    Cmbs->clear();
    // The blank entry carries 0 as its data, which resetToLookup takes to mean that no alumnus is
    // chosen.
    Cmbs->addItem(QString(), 0);
    Cmbs->setCurrentIndex(-1);
    Cmbs->setPlaceholderText(QStringLiteral("Alumni"));
    // Find is offered only while the file holds no more alumni than the limit for listing them
    // all.
    sscfind->setEnabled(m_count <= name_search::kListAllLimit);
    lblmax->setText(numberText(m_count));
    Cmbs->setEnabled(false);
    lblyr->setText(alumniYearLabel(m_year, 0));
    lblyrb1->setText(alumniYearLabel(m_year, 1));
    lblyrb2->setText(alumniYearLabel(m_year, 2));
    lblyrb3->setText(alumniYearLabel(m_year, 3));
    lblyrb4->setText(alumniYearLabel(m_year, 4));
    s.CurrentFileName = QStringLiteral("ALUMNOTE.L") + m_year;
    // The count itself is dropped; what matters is that the notes file can be read before any
    // record is shown.
    return runStep(6, [&] { m_files.noteCount(); }) == StepOutcome::Done;
}

void FRMALEA::unload() { m_files.close(); }

void FRMALEA::exitScreen() { CloseFormToMenu(this); }

void FRMALEA::showMessage(const QString& text, int icon, const QString& title) {
    prompts().message(text, MsgButtons::Ok, MsgIcon(icon), title);
}

// ---- Showing a record -------------------------------------------------------------------

QStringList FRMALEA::cellTexts() const {
    // The texts come in cell order, note lines included, so a field number or kNoteCell plus a
    // line number can index the result directly.
    QStringList out;
    for (const QLineEdit* c : txtbk)
        out << c->text();
    return out;
}

// The label is the one record of which alumnus is on screen, so code that changes lblstn also
// changes the number the next save goes to.
int FRMALEA::shownNumber() const { return numberIn(lblstn->text()); }

void FRMALEA::setCellsEnabled(bool on) {
    // This stops at the record's fields. The note lines are switched in showNoteCells, which hides
    // and disables them together.
    for (int c = 0; c < AlumnusRecord::kFieldCount; ++c)
        txtbk[c]->setEnabled(on);
}

void FRMALEA::showNoteCells(bool on) {
    for (int c = kNoteCell; c < kCells; ++c) {
        txtbk[c]->setVisible(on);
        txtbk[c]->setEnabled(on);
    }
}

void FRMALEA::fillCells(const AlumnusRecord& r) {
    const QStringList cells = r.cellTexts();
    for (int c = 0; c < AlumnusRecord::kFieldCount; ++c)
        txtbk[c]->setText(cells[c]);
}

// Looks the code's first letter up by position in the designation list: 'B' is 66, less 64 gives
// entry 2, and mid(4) drops the leading "B - ". An empty code or a character outside the list
// gives an empty text, and '@' lands on the blank entry.
QString FRMALEA::designationOf(const QString& code) const {
    if (code.isEmpty())
        return {};
    const int position = code.at(0).unicode() - 64;
    if (position < 0 || position >= cmbd->count())
        return {};
    return cmbd->itemText(position).mid(4);
}

// Runs after each key released in the code cell. The class year and designation appear only when
// the trimmed code has at least four characters; a shorter one clears both. Either way the red
// that Apply put on the designation is removed.
void FRMALEA::refreshCodeLabels() {
    const QString code = txtbk[0]->text();
    if (code.trimmed().size() > 3) {
        lblclass->setText(alumniClassYear(code));
        lbldes->setText(designationOf(code));
    } else {
        lblclass->clear();
        lbldes->clear();
    }
    lbldes->setStyleSheet(QString());
}

void FRMALEA::updateCrossButton() {
    // Without a record on screen the button keeps its state.
    if (!showingRecord())
        return;
    SSCCROSS->setEnabled(numberIn(txtbk[kCrossNoCell]->text()) != 0);
}

// Takes the number from lblstn and, when that is zero, from the typed number in txtstnu, so a
// caller can pick a record by setting the label first. A number below 1 or above m_count returns
// without touching the cells.
void FRMALEA::ShowRecord() {
    int n = toInt32(roundHalfEven(numericValue(lblstn->text())));
    if (n == 0) {
        n = toInt32(roundHalfEven(numericValue(txtstnu->text())));
        lblstn->setText(txtstnu->text());
    }
    if (n < 1 || n > m_count)
        return;
    // The record is read into a local first, so a failed read leaves the cells and the editing
    // state as they were.
    AlumnusRecord r;
    qep().CurrentFileName = QStringLiteral("ALUMNI.L") + m_year;
    if (runStep(2, [&] { r = m_files.read(n); }) != StepOutcome::Done)
        return;
    lblstn->setText(numberText(n));
    frminpst->hide();
    // These flags belong to the record shown before. They are cleared ahead of LoadAlumniNote,
    // which sets m_notesLoaded again in ALEA mode.
    m_newAlumnus = false;
    m_noteStarted = false;
    m_notesLoaded = false;
    m_progress = {};
    m_pendingAmount.clear();
    if (m_mode == u"ALEA") {
        SSCNote->setEnabled(true);
        cmbd->setEnabled(true);
    }
    fillCells(r);
    m_grid->resetTextColors();
    SSCCROSS->setEnabled(r.crossRefNo() != 0);
    lblclass->setText(alumniClassYear(r.code()));
    lbldes->setText(designationOf(r.code()));
    lbldes->setStyleSheet(QString());
    // The key is taken from the record as read; a save builds it anew from the edited name and
    // code and corrects the alpha list if the two differ.
    m_oldKey = alpha(n, r.name(), r.code(), m_gate);
    // The record is taken raw and then passed through the cells, just as a save does with the
    // edited one. A cell nobody touched therefore gives the same value in both, and the
    // differences left are the user's.
    m_shown.setRaw(r.raw());
    m_shown.setFromCells(cellTexts());
    if (m_mode == u"ALEA")
        LoadAlumniNote();
    // The gate is armed again once the record is up, so messages given while loading do not use up
    // those for the editing to come.
    m_gate.rearm();
    sscquit->setEnabled(true);
    sscsave->setEnabled(false);
    if (m_mode == u"ALEA")
        sscquit->setFocus();
    else
        showGiftControls();
}

// Fills the note lines from the note the record points to, or offers Add Note when its number is
// zero. m_noteShown and m_noteShownNo keep what was put on screen, for SaveAlumnusRecord to pass
// to saveNote as the state before editing.
void FRMALEA::LoadAlumniNote() {
    FRMPAY->hide();
    frmpledge->hide();
    setCellsEnabled(true);
    m_grid->resetTextColors();
    SSCNote->setEnabled(true);
    cmbd->setEnabled(true);
    // This is set even when the record has no note. It tells a save that the note lines are
    // meaningful, so that blank lines may be read as no note.
    m_notesLoaded = true;
    const int noteNo = numberIn(txtbk[kNoteNoCell]->text());
    if (noteNo != 0) {
        SSCNote->hide();
        AlumniNote note = AlumniNote::empty();
        qep().CurrentFileName = QStringLiteral("ALUMNOTE.L") + m_year;
        // A negative number is not looked up, and m_noteBuffer changes only after a successful
        // read.
        if (noteNo > 0 && runStep(2, [&] { note = m_files.readNote(noteNo); }) == StepOutcome::Done)
            m_noteBuffer = note;
        m_noteShown = note;
        m_noteShownNo = noteNo;
        showNoteCells(true);
        for (int i = 0; i < 3; ++i)
            txtbk[kNoteCell + i]->setText(textBoxText(note.line(i)));
    } else {
        SSCNote->show();
        showNoteCells(false);
        m_noteShownNo = 0;
    }
    sscquit->setEnabled(true);
}

void FRMALEA::ShowAlumnusByNumber() {
    // ShowRecord looks at the label before anything else, so placing the cross reference number
    // there is enough to switch records.
    lblstn->setText(txtbk[kCrossNoCell]->text());
    ShowRecord();
}

// ---- Editing ----------------------------------------------------------------------------

void FRMALEA::Apply() {
    // Replaces the first letter of the code and keeps the rest: "B" applied to "A123" gives
    // "B123", and on an empty code gives just "B". The new designation is shown in red until the
    // code is typed in or a record is shown. Save is enabled here because the change comes from a
    // button and not from typing.
    const QString letter = lblcono->text();
    if (letter.isEmpty())
        return;
    lbldes->setText(designationOf(letter));
    lbldes->setStyleSheet(readableTextStyle(lbldes, Qt::red));
    const QString code = txtbk[0]->text();
    txtbk[0]->setText(letter + code.mid(1));
    sscsave->setEnabled(true);
    updateCrossButton();
}

// Opens empty note lines under the number after the last note, so 41 notes give 42. That number is
// provisional: the note is written at the save, and saveNote returns the one really taken.
// m_noteStarted is what makes the save treat it as a new note.
void FRMALEA::AddNote() {
    SSCNote->hide();
    showNoteCells(true);
    for (int c = kNoteCell; c < kCells; ++c)
        txtbk[c]->clear();
    int next = 1;
    qep().CurrentFileName = QStringLiteral("ALUMNOTE.L") + m_year;
    runStep(2, [&] { next = m_files.noteCount() + 1; });
    txtbk[kNoteNoCell]->setText(numberText(next));
    m_noteStarted = true;
    txtbk[kNoteCell]->setFocus();
}

void FRMALEA::AddNewAlumnus() {
    qep().CurrentFileName = QStringLiteral("ALUMNI.L") + m_year;
    // The file is counted afresh because another machine may have added alumni since m_count was
    // last set.
    if (runStep(7, [&] { m_count = m_files.count(); }) != StepOutcome::Done)
        return;
    if (m_count >= AlumnusRecord::kMaxRecords) {
        showMessage(QStringLiteral("The alumni file is full: it holds %1 alumni, the most it can.\n"
                                   "Pack and sort the file to make room for new alumni.")
                        .arg(m_count),
                    int(MsgIcon::Exclamation), QStringLiteral("QEP"));
        return;
    }
    m_alumnusAdded = true;
    m_newAlumnus = true;
    m_notesLoaded = false;
    m_noteStarted = false;
    // This number is provisional too; SaveAlumnusRecord replaces it if the alumnus is saved under
    // another.
    lblstn->setText(numberText(m_count + 1));
    frminpst->hide();
    cmbd->setEnabled(true);
    setCellsEnabled(true);
    m_grid->resetTextColors();
    for (int c = 0; c < AlumnusRecord::kFieldCount; ++c)
        txtbk[c]->clear();
    txtbk[kNoteNoCell]->setText(QStringLiteral("0"));
    txtbk[kCrossNoCell]->setText(QStringLiteral("0"));
    showNoteCells(false);
    // A new alumnus gets no note at first. With m_notesLoaded false as well, the save leaves the
    // notes file alone and no note can be written under a provisional alumnus number.
    SSCNote->setEnabled(false);
    // An empty record passed through the cleared cells gives the new alumnus the same kind of
    // starting state that ShowRecord gives an existing one.
    m_shown = AlumnusRecord();
    m_shown.setFromCells(cellTexts());
    lblclass->clear();
    lbldes->clear();
    m_oldKey.clear();
    sscquit->setEnabled(true);
    txtbk[0]->setFocus();
}

// ---- Saving -----------------------------------------------------------------------------

bool FRMALEA::guardedStep(int step, const std::function<void()>& f) {
    // Runs a step that may touch several files. If it throws an error carrying a file name, that
    // name replaces CurrentFileName before the error goes on to runStep, so the file that failed
    // is named and not the one set beforehand. The result is true only when the step is Done.
    return runStep(step, [&] {
               try {
                   f();
               } catch (QepError& e) {
                   if (!e.fileName().isEmpty())
                       qep().CurrentFileName = QFileInfo(nativeSeparators(e.fileName())).fileName();
                   throw;
               }
           }) == StepOutcome::Done;
}

// Checks the entries first, then that the cross reference exists. The alumni are counted again,
// with m_count as the fallback if that fails. With 480 alumni, 480 is accepted and 481 refused, so
// a new alumnus cannot refer to its own coming number. Zero passes.
bool FRMALEA::checkCellsBeforeSave() {
    if (!checkEntriesOf(this))
        return false;
    const int cross = numberIn(txtbk[kCrossNoCell]->text());
    int count = m_count;
    runStep(6, [&] { count = m_files.count(); });
    if (cross > count) {
        showMessage(QStringLiteral("Cross Ref. No.: there is no alumnus %1; the alumni file holds %2.").arg(cross).arg(count),
                    int(MsgIcon::Exclamation), QStringLiteral("QEP"));
        txtbk[kCrossNoCell]->setFocus();
        return false;
    }
    return true;
}

// Writes in a fixed order: note, alumnus, alpha list, then the cross-referenced alumnus. Each
// later step needs what the earlier one settled, such as the note's number. A false result means
// the alumnus was not written, while trouble in the last two steps is reported and still returns
// true. A caller may pass writeRecord to write the alumnus its own way; it then has to fill in the
// written record.
bool FRMALEA::SaveAlumnusRecord(const RecordWriter& writeRecord) {
    setCellBackground(txtbk.value(m_grid->currentIndex()), kCellColor);
    QStringList cells = cellTexts();
    const bool notesBlank = cells[kNoteCell].trimmed().isEmpty() && cells[kNoteCell + 1].trimmed().isEmpty()
                         && cells[kNoteCell + 2].trimmed().isEmpty();
    // Clearing all three lines detaches the note by setting its number to 0. The flag matters:
    // where the notes were never loaded the lines are blank as well, and without the test a
    // payment or pledge would cut the record off from its note.
    if (m_notesLoaded && notesBlank) {
        cells[kNoteNoCell] = QStringLiteral("0");
        txtbk[kNoteNoCell]->setText(cells[kNoteNoCell]);
    }
    AlumnusRecord edited = m_shown;
    edited.setFromCells(cells);
    int number = shownNumber();
    const int messagesBefore = m_gate.timesShown();

    // The note first: a new one takes its number under the notes' lock.
    int noteNo = edited.noteNo();
    if (m_notesLoaded && noteNo != 0) {
        NoteSave ns;
        ns.isNew = m_noteStarted;
        ns.noteNo = noteNo;
        bool ok = guardedStep(1, [&] {
            // The base for the note depends on its number: the note on screen if the number is
            // unchanged, the buffer for a new one, and a fresh read if another number was typed in
            // the cell.
            ns.shown = noteNo == m_noteShownNo ? m_noteShown : ns.isNew ? m_noteBuffer : m_files.readNote(noteNo);
        });
        ns.edited = ns.isNew ? m_noteBuffer : ns.shown;
        for (int i = 0; i < 3; ++i)
            ns.edited.setLine(i, cells[kNoteCell + i]);
        ns.edited.setAlumnusNo(number);
        ns.edited.setCrossRefNo(edited.crossRefNo());
        int taken = 0;
        ok = ok && guardedStep(1, [&] { taken = saveNote(m_files, ns); });
        if (!ok)
            return false;
        // A returned number of 0 means the notes file has no room. Stopping here keeps the alumnus
        // from pointing to a note that was never written.
        if (taken == 0) {
            showMessage(QStringLiteral("The notes file is full; the note was not saved, nor the alumnus."),
                        int(MsgIcon::Exclamation), QStringLiteral("QEP"));
            return false;
        }
        // The number taken may not be the one offered: if 42 was offered and 43 taken, 43 goes
        // into the record and the cell. The note also becomes the one shown and is no longer new,
        // so if the alumnus fails to save below, a second try updates this note and does not add
        // another.
        noteNo = taken;
        edited.setNoteNo(noteNo);
        txtbk[kNoteNoCell]->setText(QString::number(noteNo));
        m_noteBuffer = ns.edited;
        m_noteShown = ns.edited;
        m_noteShownNo = noteNo;
        m_noteStarted = false;
    }

    AlumnusRecord written;
    if (writeRecord) {
        if (!writeRecord(edited, written))
            return false;
    } else {
        // saveAlumnus may change save.number, so it is compared with the number asked for
        // afterwards. A false result is the full file, while an error makes guardedStep itself
        // return false.
        AlumnusSave save{number, m_newAlumnus, m_shown, edited};
        bool saved = true;
        if (!guardedStep(2, [&] { saved = saveAlumnus(m_files, save, &written); })) {
            // The note is already on file at this point and is not taken back, so the message says
            // which number it has.
            if (m_notesLoaded && noteNo != 0)
                showMessage(QStringLiteral("Alumnus %1 was not saved; the note stands as note %2.").arg(number).arg(noteNo),
                            int(MsgIcon::Exclamation), QStringLiteral("QEP"));
            return false;
        }
        if (!saved) {
            showMessage(QStringLiteral("The alumni file is full: the new alumnus was not saved."), int(MsgIcon::Exclamation),
                        QStringLiteral("QEP"));
            return false;
        }
        if (save.number != number) {
            showMessage(QStringLiteral("Another machine added alumnus %1 meanwhile: this alumnus was saved as number %2.")
                            .arg(number)
                            .arg(save.number),
                        int(MsgIcon::Information), QStringLiteral("QEP"));
            number = save.number;
        }
    }
    lblstn->setText(numberText(number));
    const bool wasNew = m_newAlumnus;
    m_newAlumnus = false;
    // The next save is measured against what was really written, not against the record as first
    // shown.
    m_shown = written;

    // The alpha list follows a changed name; a new alumnus waits for the list's rebuilding.
    const QString newKey = alpha(number, edited.name(), edited.code(), m_gate);
    if (!wasNew && newKey != m_oldKey) {
        showMessage(QStringLiteral("You have changed the Alumn's name.\nI must correct its placement in the Alpha list.\n"
                                   "Please click OK and be patient"),
                    int(MsgIcon::Information), QStringLiteral("QEP"));
        // The alumnus is already saved, so trouble here is only reported. m_oldKey moves on only
        // after a successful replacement; otherwise the keys still differ, and another save of
        // this record tries the list again.
        AlphaList::Replace r = AlphaList::Replace::NotFound;
        const QString list = AlphaList::fileName(qep().AlumniPath, m_year);
        qep().CurrentFileName = QStringLiteral("ALPHA.L") + m_year;
        if (!guardedStep(3, [&] { r = AlphaList::replace(list, number, m_oldKey, newKey); }))
            showMessage(QStringLiteral("Alumnus %1 is saved; its place in the alpha list was not corrected.").arg(number),
                        int(MsgIcon::Exclamation), QStringLiteral("QEP"));
        else if (r == AlphaList::Replace::NotFound)
            showMessage(QStringLiteral("I could not fix your alpha list.\nPlease run CA-Create Alpha List from the Alumni Utilities."),
                        int(MsgIcon::Critical), QStringLiteral("QEP"));
        else
            m_oldKey = newKey;
        // The names listed may no longer match the changed one, so the list goes back to its blank
        // entry until it is filled again.
        Cmbs->clear();
        Cmbs->addItem(QString(), 0);
        Cmbs->setCurrentIndex(-1);
    }

    const int cross = edited.crossRefNo();
    if (cross > 0) {
        CrossNote link = CrossNote::Linked;
        // The alpha list step may have left another file's name here.
        qep().CurrentFileName = QStringLiteral("ALUMNI.L") + m_year;
        // The other alumnus is offered this one's note number. If it already has a different note,
        // that note stays and the user is told.
        if (!guardedStep(4, [&] { link = linkCrossNote(m_files, cross, noteNo); }))
            showMessage(QStringLiteral("Alumnus %1 is saved; alumnus %2 was not given its note.").arg(number).arg(cross),
                        int(MsgIcon::Exclamation), QStringLiteral("QEP"));
        else if (link == CrossNote::Other)
            showMessage(QStringLiteral("Unable to save cross note there is a note already tied to this item"),
                        int(MsgIcon::Information), QStringLiteral("QEP"));
    }
    runStep(5, [&] { m_count = m_files.count(); });
    lblmax->setText(numberText(m_count));
    // If the gate gave a message during the save, the record is read and shown again, so the cells
    // hold what is on file.
    if (m_gate.timesShown() > messagesBefore) {
        lblstn->setText(numberText(number));
        ShowRecord();
    }
    return true;
}

// A failed check or save returns early and leaves Save enabled, so the entries stay on screen for
// another try. The button goes off only after the record is written.
void FRMALEA::Save() {
    if (!showingRecord() || !checkCellsBeforeSave())
        return;
    CountSave();
    if (!SaveAlumnusRecord())
        return;
    sscsave->setEnabled(false);
    afterSave(false);
}

// Saves in the same way as Save before moving on, so edits are not lost when the cross-referenced
// alumnus takes over the cells.
void FRMALEA::Crossref() {
    if (!showingRecord() || !checkCellsBeforeSave())
        return;
    CountSave();
    if (!SaveAlumnusRecord())
        return;
    sscsave->setEnabled(false);
    afterSave(true);
}

// Decides where to go after a save. Once an alumnus has been added the alpha list is offered
// first, and accepting it leaves the screen. Otherwise Crossref moves to the other alumnus, and a
// plain save writes the pledge totals.
void FRMALEA::afterSave(bool crossref) {
    if (m_alumnusAdded) {
        const int answer = prompts().message(QStringLiteral("Since you added an alumnus,\nyou must recreate your alphalist\n"
                                                            "RUN alumni utilities option CA\nDo you wish to run it now?"),
                                             MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1);
        if (answer == MsgYes) {
            offerAlphaList();
            return;
        }
    }
    if (crossref)
        ShowAlumnusByNumber();
    else
        WritePledgeTotals();
}

void FRMALEA::offerAlphaList() {
    // The totals are written before the form closes. The option code is set before the next screen
    // is opened because a screen such as this one reads its mode from it while loading. If that
    // screen cannot be shown, the return menu is brought up, since the main menu was hidden above.
    WritePledgeTotals();
    CloseFormToMenu(this);
    if (QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP")))
        menu->hide();
    qep().OptionCode = QStringLiteral("LUCA");
    if (!showOptionScreen(QStringLiteral("FRMLUCA"), QStringLiteral("CA - Create Alpha List")))
        ShowReturnMenu();
}

void FRMALEA::Quit() {
    WritePledgeTotals();
    if (m_mode == u"ALEA")
        sscnn->setEnabled(true);
}

// The reset to the lookup state.
void FRMALEA::resetToLookup() {
    frminpst->show();
    frminpst->setEnabled(true);
    // The button may have been hidden by AddNote or by a record that had a note.
    SSCNote->show();
    setCellBackground(txtbk.value(m_grid->currentIndex()), kCellColor);
    const QList<QWidget*> cells(txtbk.cbegin(), txtbk.cend());
    leaveRecord(txtstnu, cells + QList<QWidget*>{lblstn, lblclass, lbldes},
                cells + QList<QWidget*>{sscsave, SSCCROSS, sscquit, SSCNote, cmbd, SSCapply});
    showNoteCells(false);
    // With these flags down nothing from the record just left can reach the next save as a note or
    // as a new alumnus.
    m_notesLoaded = false;
    m_noteStarted = false;
    m_newAlumnus = false;
    txtstnu->setFocus();
    txtstnu->clear();
    txbalum->clear();
    SSCsn->setEnabled(false);
    // A name still chosen in the list from the last Find can be edited again at once; the
    // record's own boxes stay empty until it is.
    if (const int n = Cmbs->currentIndex() >= 0 ? Cmbs->currentData().toInt() : 0; n > 0) {
        // The chosen entry's data is its alumnus number. No choice and the blank entry both count
        // as 0 and do not get this far.
        txtstnu->setText(QString::number(n));
        SSCsn->setEnabled(true);
    }
}

// ---- Events -----------------------------------------------------------------------------

bool FRMALEA::eventFilter(QObject* watched, QEvent* event) {
    // The lookup and gift boxes are tried first, and an event they handle stops here. Of the rest,
    // only those of the record's cells are looked at below; other widgets go straight to the base
    // class.
    if (lookupEvent(watched, event) || giftEvent(watched, event))
        return true;
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int index = cell ? int(txtbk.indexOf(cell)) : -1;
    if (index < 0)
        return QepScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A click on the record while a payment or pledge is typed: its cells take no input, and
        // the keys meant for the cell clicked must not go on into the amount box unseen.
        if (!cell->isEnabled())
            if (QWidget* f = QApplication::focusWidget(); f && (f == txbpayam || f == txbplam))
                f->clearFocus();
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // From the cross reference number and the note lines Enter goes round to cell 1, the
            // name; elsewhere it goes to the next cell, so 18 leads to 19.
            const int next = index >= kCrossNoCell ? 1 : index + 1;
            txtbk[next]->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Up and Down stop here and do not reach the cell or the filters that come after this one.
        if (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)
            return true;
        if (ke->key() == Qt::Key_Delete)
            markTypedCell(cell);
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // The labels are refreshed on release because at the press the cell does not yet hold the
        // new character.
        if (index == AlumnusRecord::Code)
            refreshCodeLabels();
        // A cell that has just been filled up moves on by itself, to the same cell Enter would
        // choose.
        if (cell->hasFocus() && cellFilledUp(cell, ke)) {
            const int next = index >= kCrossNoCell ? 1 : index + 1;
            txtbk[next]->setFocus(Qt::TabFocusReason);
            movedOnByItself();
        }
        break;
    }
    case QEvent::FocusOut:
        // The record's fields are recast in stored capitals when left, except the status. The note
        // lines lie past kFieldCount and stay as typed.
        if (index < AlumnusRecord::kFieldCount && index != kStatusCell)
            putOwnForm(cell, storedCapitals(cell->text()));
        // This comes after the recasting above, so the designation is looked up from the code in
        // its final form.
        if (index == AlumnusRecord::Code)
            lbldes->setText(designationOf(txtbk[0]->text()));
        break;
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

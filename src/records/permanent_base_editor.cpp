/*
 * Runs the screen that edits the base data of one permanent record at a time. Control passes from
 * the year panel to the student panel and then to the cells; saving or dropping a record leads
 * back to the student panel. Each cell's index in txtbk is the number of its record field, and
 * loading, saving, key handling and descriptions all rest on that. m_read keeps the record as it
 * was opened, so that a save can tell which fields were edited here and whether the stored record
 * is still the same student's. The number label lblstn carries the chosen student from the list,
 * the number box or the Back and Next buttons into openRecord.
 */
#include "records/permanent_base_editor.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "records/permanent_screen_support.h"
#include "records/record_card_year_chooser.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QColor kPaleGreen(192, 255, 128);
using PR = PermanentRecord;

QLabel* heading(QWidget* parent, const char* text) {
    auto* l = namedLabel(parent, QLatin1String(text));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

FRMRCEB::FRMRCEB(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMRCEB"));
    setWindowTitle(QStringLiteral("Quillmere"));
    const QFontMetrics fm(lineDrawFont(10));
    const int charW = fm.horizontalAdvance(QLatin1Char('M'));

    // Both lists are indexed by record field number, so the cells are made in field order here and
    // placed on the page afterwards.
    txtbk.resize(PR::kFieldCount);
    m_typedLimits.resize(PR::kFieldCount);
    for (int k = 0; k < PR::kFieldCount; ++k) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", k);
        e->setFont(lineDrawFont(10));
        const int w = PR::width(k);
        // The box holds the field's full stored width, while m_typedLimits may be smaller. The
        // smaller limit is applied to typed keys in cellKey, so a longer stored value still shows
        // whole.
        e->setMaxLength(w);
        e->setFixedWidth(charW * w + 12);
        // Focus, mouse and key events of the cells reach eventFilter first, which is where the
        // cell rules are applied.
        e->installEventFilter(this);
        lightSaveOnEdit(this, e);
        txtbk[k] = e;
        commasBecomeBackslashes(e); // as a typed one does
        selectWholeOnClick(e);
        m_typedLimits[k] = (k == PR::JuniorAverage || k == PR::SeniorAverage) ? 5 : w;
    }
    // The birth date prints on the transcript; one read from the record shows as it is.
    checkEntryOn(txtbk[PR::BirthDate], EntryCheck::date().whenTyped());
    auto* outer = new QHBoxLayout(this);
    auto* page = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The base data, two or three cells a row, without headings: the description line names them.
    auto row = [&](int r, std::initializer_list<int> cells) {
        auto* line = new QHBoxLayout;
        for (int k : cells)
            line->addWidget(txtbk[k]);
        line->addStretch();
        grid->addLayout(line, r, 0);
    };
    lblstn = namedLabel(this, QString(), QStringLiteral("lblstn"));
    lblstn->setFrameShape(QFrame::Panel);
    lblstn->setFrameShadow(QFrame::Sunken);
    lblstn->setMinimumWidth(charW * 4);
    {
        auto* top = new QHBoxLayout;
        for (int k : {int(PR::Name), int(PR::SocialSecurityNo), int(PR::Sex)})
            top->addWidget(txtbk[k]);
        top->addWidget(lblstn);
        top->addWidget(txtbk[PR::Code]);
        top->addStretch();
        grid->addLayout(top, 0, 0);
    }
    row(1, {PR::Address, PR::Phone});
    row(2, {PR::City, PR::State, PR::ZipCode});
    row(3, {PR::GraduationDate, PR::Diploma});
    row(4, {PR::Parent, PR::Parish});
    row(5, {PR::BirthDate, PR::BirthPlace});
    row(6, {PR::EntranceDate, PR::LastSchool});
    row(7, {PR::WithdrawalDate, PR::TransferredTo});
    row(8, {PR::CollegeDate, PR::CollegeEntered});

    // Description line, class standing, descriptors, Regents competency tests.
    auto* right = new QGridLayout;
    LBLDesc = namedLabel(this, QStringLiteral("Description"), QStringLiteral("LBLDesc"));
    LBLDesc->setFrameShape(QFrame::Panel);
    LBLDesc->setFrameShadow(QFrame::Sunken);
    LBLDesc->setMinimumWidth(charW * 24);
    right->addWidget(LBLDesc, 0, 0, 1, 3);
    right->addWidget(namedLabel(this, QStringLiteral("  Jr. Yr.      Sr. Yr.")), 1, 1, 1, 2);
    const char* standing[] = {"Average", "Rank", "Total #"};
    // Relies on the average, rank and total fields following each other in the record, for the
    // junior and the senior year alike: i = 1 puts JuniorAverage + 1 and SeniorAverage + 1 in the
    // Rank row.
    for (int i = 0; i < 3; ++i) {
        right->addWidget(heading(this, standing[i]), 2 + i, 0);
        right->addWidget(txtbk[PR::JuniorAverage + i], 2 + i, 1);
        right->addWidget(txtbk[PR::SeniorAverage + i], 2 + i, 2);
    }
    right->addWidget(namedLabel(this, QStringLiteral("Regents Comp.")), 5, 1, 1, 2);
    const char* tests[] = {"Math", "Writing", "Reading", "Science", "Global", "US H+G"};
    // Each test owns two neighbouring fields starting at MathDate. For Reading, i = 2, the row is
    // 8 and the fields are MathDate + 4 and MathDate + 5.
    for (int i = 0; i < 6; ++i) {
        right->addWidget(heading(this, tests[i]), 6 + i, 0);
        right->addWidget(txtbk[PR::MathDate + 2 * i], 6 + i, 1);
        right->addWidget(txtbk[PR::MathDate + 2 * i + 1], 6 + i, 2);
    }
    auto* descriptors = new QGridLayout;
    descriptors->addWidget(heading(this, "Descr. Yr."), 0, 0);
    descriptors->addWidget(txtbk[PR::DescriptionYear], 0, 1);
    const char* ratings[] = {"PiD", "ClAc", "PoIS", "EvP", "CaQA", "DoV", "PerR", "CfO"};
    // Eight ratings in two blocks of four, each a heading column and a box column. For i = 5 the
    // row is 2, the heading goes in column 2 and the box in column 3.
    for (int i = 0; i < 8; ++i) {
        descriptors->addWidget(heading(this, ratings[i]), 1 + i % 4, (i / 4) * 2);
        descriptors->addWidget(txtbk[PR::Participation + i], 1 + i % 4, (i / 4) * 2 + 1);
    }
    grid->addLayout(descriptors, 9, 0);
    page->addLayout(grid);
    page->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(page, 3);
    auto* rightBox = new QVBoxLayout;
    rightBox->addLayout(right);
    rightBox->addStretch();
    body->addLayout(rightBox, 2);
    outer->addLayout(body, 1);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QVBoxLayout(sspcontrol);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"), QStringLiteral("Saves the record"));
    // The student list's Quit stays on show beside it: another letter, so that Alt+Q presses one.
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("Q&uit"), QStringLiteral("Drops the changes"));
    bar->addWidget(QEPPIX);
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(sspcontrol);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
    outer->addWidget(sspcontrol);

    // The two panels lie over the middle of the grid while they are shown.
    FRMopen = new QFrame(this);
    FRMopen->setObjectName(QStringLiteral("FRMopen"));
    FRMopen->setFrameShape(QFrame::Panel);
    FRMopen->setFrameShadow(QFrame::Raised);
    FRMopen->setAutoFillBackground(true);
    auto* year = new QGridLayout(FRMopen);
    chooser = new ClassYearChooser(FRMopen);
    Image1 = makeLogo(FRMopen, QStringLiteral("Image1"));
    CMDedit = namedButton(FRMopen, QStringLiteral("CMDedit"), QStringLiteral("&Edit"));
    CMDQUIT = namedButton(FRMopen, QStringLiteral("CMDQUIT"), QStringLiteral("&Quit"));
    year->addWidget(Image1, 0, 0, 2, 1);
    year->addWidget(chooser, 0, 1, 1, 2);
    year->addWidget(CMDedit, 1, 1);
    year->addWidget(CMDQUIT, 1, 2);

    frminpst = new QFrame(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    frminpst->setFrameShape(QFrame::Panel);
    frminpst->setFrameShadow(QFrame::Raised);
    frminpst->setAutoFillBackground(true);
    auto* sel = new QGridLayout(frminpst);
    Label1 = namedLabel(frminpst, QStringLiteral(" S #        Student Name"), QStringLiteral("Label1"));
    lblmax = namedLabel(frminpst, QStringLiteral("max="), QStringLiteral("lblmax"));
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    // Three digits at most, so 999 is the highest number that can be typed here.
    txtstnu->setMaxLength(3);
    txtstnu->setFixedWidth(charW * 4 + 10);
    txtstnu->installEventFilter(this);
    Cmbs = new RecordCardStudentList(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setMinimumContentsLength(30);
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"), QStringLiteral("Edit student record"));
    SSCBack = namedButton(frminpst, QStringLiteral("SSCBack"), QStringLiteral("&Back"), QStringLiteral("Previous student"));
    SSCNext = namedButton(frminpst, QStringLiteral("SSCNext"), QStringLiteral("&Next"), QStringLiteral("Next student"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"), QStringLiteral("Choose another year"));
    Image2 = makeLogo(frminpst, QStringLiteral("Image2"));
    Image2->installEventFilter(this);
    Image2->setToolTip(logoTip());
    sel->addWidget(Label1, 0, 0, 1, 3);
    sel->addWidget(lblmax, 0, 3);
    sel->addWidget(txtstnu, 1, 0);
    sel->addWidget(Cmbs, 1, 1, 1, 3);
    auto* selButtons = new QHBoxLayout;
    for (QPushButton* b : {SSCBack, SSCNext, SSCsn, SSCExit})
        selButtons->addWidget(b);
    sel->addLayout(selButtons, 2, 0, 1, 4);
    sel->addWidget(Image2, 0, 4, 3, 1);
    Image1->installEventFilter(this);
    Image1->setToolTip(logoTip());

    // Tab goes through the cells by field number, the same order that Enter and the arrow keys
    // follow in cellKey.
    for (int i = 0; i + 1 < txtbk.size(); ++i)
        setTabOrder(txtbk[i], txtbk[i + 1]);

    connect(CMDedit, &QPushButton::clicked, this, &FRMRCEB::openYear);
    connect(CMDQUIT, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    // Opening the list means the next choice comes from it, so takeEntry may copy that choice's
    // number into the number box again.
    connect(Cmbs, &RecordCardStudentList::droppedDown, this, [this] { m_typedFlag = false; });
    // This signal also comes when code changes the index, so numberTyped reaches takeEntry through
    // it. m_typedFlag is what tells the two cases apart.
    connect(Cmbs, qOverload<int>(&QComboBox::currentIndexChanged), this, &FRMRCEB::takeEntry);
    connect(SSCsn, &QPushButton::clicked, this, &FRMRCEB::openRecord);
    connect(SSCBack, &QPushButton::clicked, this, [this] { step(-1); });
    connect(SSCNext, &QPushButton::clicked, this, [this] { step(1); });
    connect(SSCExit, &QPushButton::clicked, this, &FRMRCEB::showYearPanel);
    connect(sscsave, &QPushButton::clicked, this, &FRMRCEB::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMRCEB::dropRecord);
    leaveUnchecked(sscquit);
    resize(1000, 560);
}

FRMRCEB::~FRMRCEB() = default;

void FRMRCEB::resizeEvent(QResizeEvent* e) {
    QepScreen::resizeEvent(e);
    placePanels();
}

// The size is settled first because the centring uses it. Both panels share their parent with the
// cells and must be raised, or the cells could cover them.
void FRMRCEB::placePanels() {
    for (QFrame* f : {FRMopen, frminpst}) {
        f->adjustSize();
        f->move((width() - f->width()) / 2, (height() - f->height()) / 2);
        f->raise();
    }
}

// Puts the screen in its starting state: year panel up, cells empty and disabled, and no Save,
// Quit or Edit until a later step enables them.
void FRMRCEB::load() {
    const ProgramState& st = qep();
    if (st.OptionCode.str() == u"RCEB") {
        setWindowTitle(QStringLiteral("QEP - Permanent Record Card - Edit Base Data '") + st.CurrentYearCode.str());
        chooser->setDefaultFromYearCode(st.CurrentYearCode.str());
    }
    for (QLineEdit* e : txtbk) {
        e->clear();
        e->setEnabled(false);
    }
    FRMopen->setVisible(true);
    frminpst->setVisible(false);
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    SSCsn->setEnabled(false);
    placePanels();
}

void FRMRCEB::unload() { m_file.close(); }

// An enabled Save button stands for unsaved work. In that case the close is cancelled first and
// the answer decides: Yes presses Save and the screen stays open, No goes to the menu, and Cancel
// leaves everything as it was.
void FRMRCEB::queryUnload(bool& cancel, int reason) {
    clearToolTipLabel();
    if (reason == ReasonUser && sscsave->isEnabled()) {
        cancel = true;
        const int a = prompts().message(QStringLiteral("Do you wish to save your work?"), MsgButtons::YesNoCancel,
                                        MsgIcon::Question, QStringLiteral("Quillmere"), 0);
        if (a == MsgYes)
            pressButton(sscsave);
        else if (a == MsgNo)
            CloseFormToMenu(this);
        return;
    }
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

void FRMRCEB::showYearPanel() {
    frminpst->setVisible(false);
    FRMopen->setVisible(true);
    placePanels();
}

void FRMRCEB::openYear() {
    // When the list can't be opened, the function returns with the year panel still showing, so
    // another year can be chosen.
    const QString key = chooser->key(qep().item(2));
    if (!openClassYearList(m_file, key, chooser->yearText(), m_count, Cmbs, true, lblmax))
        return;
    // A typed number becomes a record number: checked where it is typed.
    checkEntryOn(txtstnu, EntryCheck::whole(1, std::max(1, m_count), QStringLiteral("Student number")));
    leaveUnchecked(SSCExit);
    m_key = key;
    FRMopen->setVisible(false);
    sscquit->setEnabled(true);
    m_typedFlag = false;
    frminpst->setVisible(true);
    placePanels();
    txtstnu->setFocus();
}

// Takes over the list's choice. A position in the list is not a record number, so numberAt
// translates it; numberTyped goes the other way with nst.
void FRMRCEB::takeEntry(int position) {
    // A combo box reports -1 when nothing is selected, for instance after it is cleared.
    if (position < 0)
        return;
    const int n = Cmbs->numberAt(position);
    lblstn->setText(QString::number(n));
    txtbk[PR::Name]->setText(Cmbs->itemText(position));
    // Skipped while a number is being typed, as writing to the box then would disturb the typing.
    // After one copy the flag is set, until the list is dropped down again.
    if (!m_typedFlag) {
        txtstnu->setText(QString::number(n));
        m_typedFlag = true;
    }
    m_current = int(numericValue(lblstn->text()));
    SSCsn->setEnabled(true);
}

// Runs after each key, so typing 12 first selects student 1 and then student 12. The flag is set
// before the list is moved because moving it calls takeEntry, which would otherwise rewrite the
// number box.
void FRMRCEB::numberTyped() {
    m_typedFlag = true;
    lblstn->setText(txtstnu->text());
    const int value = int(toInt16(numericValue(txtstnu->text())));
    // A number no record has leaves the list where it stands, so Edit beeps.
    if (value >= 1 && value <= m_count)
        Cmbs->setCurrentIndex(Cmbs->nst(value));
    // Set here as well because takeEntry runs only if the list's index really changes, and not at
    // all for a number out of range.
    m_current = value;
    SSCsn->setEnabled(true);
}

// Goes round at both ends: with 30 students, Next from 30 gives 31 and so 1, and Back from 1 gives
// 0 and so 30. With no students the number fails the range test in openRecord, which beeps.
void FRMRCEB::step(int delta) {
    int n = m_current + delta;
    if (n < 1)
        n = m_count;
    if (n > m_count)
        n = 1;
    // The label must be set before openRecord is called, since that reads the number from it and
    // not from m_current.
    lblstn->setText(QString::number(n));
    txtstnu->setText(QString::number(n));
    openRecord();
}

// Loads the chosen record into the cells. The number is checked and the record read before
// anything on the screen changes, so a bad number or a failed read leaves the student panel in
// place.
void FRMRCEB::openRecord() {
    m_current = int(toInt16(numericValue(lblstn->text())));
    if (m_current < 1 || m_current > m_count) {
        QApplication::beep();
        return;
    }
    if (runStep(6, [&] { m_read = m_file.read(m_current); }) != StepOutcome::Done)
        return;
    frminpst->setVisible(false);
    sscquit->setEnabled(true);
    // The cells are enabled along with their text; until a record is open they can't take the
    // focus.
    for (int k = 0; k < PR::kFieldCount; ++k) {
        txtbk[k]->setText(m_read.text(k));
        txtbk[k]->setEnabled(true);
    }
    m_open = true;
    // Turned off after the cells are filled, so that filling them cannot leave Save enabled on an
    // unedited record.
    sscsave->setEnabled(false);
    m_cell = 0;
    txtbk[PR::Name]->setFocus();
}

// Serves both Quit and the end of a successful save. m_current is kept although the label is
// cleared, so Back and Next go on from the record just left.
void FRMRCEB::dropRecord() {
    m_open = false;
    for (QLineEdit* e : txtbk) {
        e->clear();
        e->setEnabled(false);
    }
    lblstn->clear();
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    LBLDesc->clear();
    frminpst->setVisible(true);
    placePanels();
    txtstnu->setFocus();
}

// Stores the edits and, when the code changes, renames the student's individual record file to
// match. The new code is checked first, then the file is renamed, and the record is updated last.
// Returns true only when the update went through; otherwise the user's cells are left alone so
// that the save can be tried again.
bool FRMRCEB::writeRecord(const PermanentRecord& edited) {
    const QString dataPath = qep().DataPath;
    const QString oldCode = m_read.code(), newCode = edited.code();
    const QString oldPath = PermanentRecordCode::storedPath(dataPath, oldCode);
    const QString newPath = PermanentRecordCode::storedPath(dataPath, newCode);
    // The paths are compared and not the codes, since two codes that lead to the same path need no
    // rename.
    const bool renaming = oldPath != newPath;
    if (renaming) {
        if (!PermanentRecordCode::isUsable(newCode) || !staysInsideDataFolder(dataPath, newPath)) {
            reportToUser(QStringLiteral("The code \"") + newCode.trimmed()
                         + QStringLiteral("\" cannot name an individual record file.  The record was not saved."));
            return false;
        }
        // A student may have no individual file yet. The code can still change then, provided no
        // file has the new name.
        const bool oldThere = PermanentRecordCode::isUsable(oldCode) && fileExists(oldPath);
        // If both paths resolve to one file, the name found is this student's own file and not
        // another's.
        if (fileExists(newPath) && (!oldThere || resolveFileName(newPath) != resolveFileName(oldPath))) {
            reportToUser(QStringLiteral("The individual record ") + PermanentRecordCode::fileName(newCode)
                         + QStringLiteral(" belongs to another student.  Choose another code; the record was not saved."));
            return false;
        }
    }
    // Written from a fresh read under the record's lock, changing only the fields edited here.
    bool moved = false, written = false;
    const auto result = runStep(7, [&] {
        // The old file is looked for again because time may have passed since the checks above.
        // Renaming comes before the record update, so a failed rename throws while the record
        // still holds the old code.
        if (renaming && PermanentRecordCode::isUsable(oldCode) && fileExists(oldPath)) {
            PermanentRecordFile::makeFolder(dataPath, PermanentRecordCode::key(newCode));
            if (!QFile::rename(resolveFileName(oldPath), resolveFileName(newPath)))
                throw QepError(err::PathFileAccess, PermanentRecordCode::fileName(newCode));
        }
        try {
            m_file.updateLocked(m_current, [&](PermanentRecord& current) {
                // Code and name together identify the student. If either differs from what was
                // opened, this number may now belong to someone else, and returning false refuses
                // the edits.
                if (current.code() != m_read.code() || current.name() != m_read.name()) {
                    moved = true;
                    return false;
                }
                // Three versions meet here: as opened, as edited and as stored now. If Parish was
                // opened as "A" and is stored as "B" by now, "B" stays when the cell was not
                // edited, but an edit to "C" replaces it.
                for (int k = 0; k < PR::kFieldCount; ++k)
                    if (edited.text(k) != m_read.text(k))
                        current.setText(k, edited.text(k));
                written = true;
                return true;
            });
        } catch (...) {
            // Gives the file its old name back when the failure came before the edits were put in
            // the record. The existence tests make sure there is a file to move and that the old
            // name is free.
            if (renaming && !written && fileExists(newPath) && !fileExists(oldPath))
                QFile::rename(resolveFileName(newPath), resolveFileName(oldPath));
            throw;
        }
        // The refusal for a moved record ends without an exception, so the rename has to be undone
        // here too.
        if (moved && renaming && fileExists(newPath) && !fileExists(oldPath))
            QFile::rename(resolveFileName(newPath), resolveFileName(oldPath));
    });
    if (result != StepOutcome::Done)
        return false;
    // A refused update still counts as a completed step, so it needs its own test after the one on
    // the outcome.
    if (moved) {
        reportToUser(QStringLiteral("This record was changed on another machine (sorted, or its name or code changed) "
                                    "since it was opened.  Open it again; it was not saved."));
        return false;
    }
    return true;
}

// Checks the entries, gathers the cells into a copy of the record as opened and writes it. A
// failed check or write returns early with the cells still filled; only success clears them and
// shows the student panel again.
void FRMRCEB::save() {
    if (!checkEntriesOf(this))
        return;
    CountSave();
    setCellBackground(txtbk[m_cell], cell_colors::Green);
    PermanentRecord edited = m_read;
    for (int k = 0; k < PR::kFieldCount; ++k)
        edited.setText(k, txtbk[k]->text());
    if (!writeRecord(edited))
        return;
    dropRecord();
}

// The cell left is painted before m_cell moves on, because its number is lost afterwards. When the
// same cell gets the focus again it turns green and then magenta, so it still ends up marked as
// current. Selecting the whole text lets the first typed character replace it.
void FRMRCEB::focusCell(int i) {
    setCellBackground(txtbk[m_cell], cell_colors::Green);
    m_cell = i;
    txtbk[i]->setCursorPosition(0);
    txtbk[i]->selectAll();
    setCellBackground(txtbk[i], cell_colors::Magenta);
    LBLDesc->setText(PermanentRecord::label(i));
}

void FRMRCEB::clickCell(int i) { LeaveCell(this, txtbk, kPaleGreen, i, m_cell, false); }

// The leaving rules run first; setFocus then brings a FocusIn event, through which focusCell marks
// the new cell and shows its description.
void FRMRCEB::moveTo(int i) {
    clickCell(i);
    txtbk[i]->setFocus();
}

// Handles one key press in cell i and returns true when the text box must not see the key. Enter
// and the arrows go round from the last field to the first, and Up goes from the first to the
// last. Enter also enables Save, even when nothing was changed.
bool FRMRCEB::cellKey(int i, QKeyEvent* e) {
    const int last = PR::kFieldCount - 1;
    switch (e->key()) {
    case Qt::Key_Insert:
        InsertMode::instance().toggle();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sscsave->setEnabled(true);
        moveTo(i == last ? PR::Name : i + 1);
        return true;
    case Qt::Key_Down:
        moveTo(i == last ? 0 : i + 1);
        return true;
    case Qt::Key_Up:
        moveTo(i == 0 ? last : i - 1);
        return true;
    default:
        break;
    }
    // Keys without a character code are left to the text box.
    int code = keyPressCode(e);
    if (code == 0)
        return false;
    QLineEdit* cell = txtbk[i];
    // Codes below 32 are control keys such as Backspace, which must still work in a full cell.
    if (code >= 32) {
        // The typed limit: two averages take 5 typed characters in a field of 7.
        const bool overtype = !InsertMode::instance().isOn() && !cell->hasSelectedText() && cell->cursorPosition() < cell->text().size();
        // Selected text doesn't count, as the typed character replaces it. With a limit of 5 and
        // "87.25" in the cell, another character is swallowed in insert mode, but with the whole
        // text selected kept is 0 and it goes through. Overtyping does not lengthen the text and
        // is let past.
        const int kept = int(cell->text().size() - cell->selectedText().size());
        if (!overtype && kept >= m_typedLimits[i]) {
            sscsave->setEnabled(true);
            return true;
        }
    }
    // The call may change code: it was not 0 before, so the test at the end can succeed only if
    // CellKeyPress set it to 0 to mark the key as used up.
    CellKeyPress(this, txtbk, i, code, m_cell);
    // A comma is stored as a backslash. insert() replaces a selection, which is why selected text
    // allows it even at the limit; with no room left the key is dropped.
    if (code == ',') {
        const int limit = m_typedLimits[i];
        if (cell->text().size() - cell->selectedText().size() < limit || cell->hasSelectedText())
            cell->insert(QStringLiteral("\\"));
        return true;
    }
    return code == 0;
}

// Sorts events by the widget they were meant for: the two panel logos, the student number box and
// the record cells. Whatever is not consumed goes on to the base class, except that other mouse
// buttons on the logos are simply let through.
bool FRMRCEB::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Image1 || watched == Image2) && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        // Only these three modifiers are compared, so others, such as the keypad's, don't turn a
        // plain click into something else.
        const auto mods = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier)
            ShowNotesScreen(this);
        else if (watched == Image1 && mods == Qt::ControlModifier)
            ShowControlPanel(this);
        else if (watched == Image1 && mods == Qt::AltModifier)
            PrintFormImage(this);
        return true;
    }
    if (watched == txtstnu) {
        // The release is used because the box already holds the typed digit by then. Enter and Tab
        // are left out, as their release may arrive without the number having been changed.
        if (event->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Tab)
                numberTyped();
        } else if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                openRecord();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            openRecord();
            return true;
        }
        return QepScreen::eventFilter(watched, event);
    }
    auto* cell = qobject_cast<QLineEdit*>(watched);
    // The index is -1 for anything that is not one of the record cells, and such events skip the
    // rules below.
    const int i = cell ? int(txtbk.indexOf(cell)) : -1;
    if (i >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusCell(i);
            break;
        // Qt sends the old cell's FocusOut before the new cell's FocusIn, so the description is
        // emptied here and then filled by focusCell.
        case QEvent::FocusOut:
            LBLDesc->clear();
            break;
        case QEvent::MouseButtonRelease:
            clickCell(i); // after the focus rule, as a click follows the focus it gives
            break;
        case QEvent::KeyPress:
            if (cellKey(i, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

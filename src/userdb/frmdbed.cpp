/*
 * Edits or deletes the item data of one user database, drawn as entry boxes laid over its designed
 * page. Choosing a letter runs openDatabase, which reads the design and structure, lays the boxes,
 * picks the roster that supplies the names and lists the students; each of these steps relies on
 * the ones before it. From there showStudent fills the boxes from one record, save hands the old
 * and new texts to the data store, and quitStudent goes back to the range panel. m_deleteMode,
 * m_fillMode and m_current decide which panels show and whether typing can be saved.
 */
#include "userdb/frmdbed.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "scheduling/data/student_schedule.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/report_card_record.h"
#include "userdb/character_page.h"
#include "userdb/student_range.h"
#include "shell/readable_colours.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QColor kEdBoxBlue(0, 0, 255);
// boxKey gives a box this text colour once something is typed in it; showStudent and quitStudent
// set it back to white, so yellow marks entries typed since the student came up.
const QColor kEdTyped(255, 255, 0);
// The marked boxes' red, as dark as their white and typed yellow texts need.
const QColor kEdBoxMarked = readableOn(QColor(255, 0, 0), kEdTyped);
const QColor kEdPageText(0, 0, 255);
const QColor kEdPageBack(192, 255, 192);

void setBoxColours(QLineEdit* e, const QColor& back, const QColor& text) {
    setCellBackground(e, back);
    setCellTextColor(e, text);
}

// Shown whenever readDesign returns false, so it also follows a damage message or a read that did
// not finish, besides a design that was never saved.
QString designMessage() {
    return QStringLiteral("You must first run the Design Report routine and save a design, then you can run this routine.");
}
} // namespace

// Builds the fixed widgets and their connections once. The entry boxes are not made here, because
// their number, size and place depend on the database; layBoxes makes them each time one is
// opened.
FRMDBED::FRMDBED(QWidget* parent) : UserDatabaseScreen(QStringLiteral("FRMDBED"), parent) {
    canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("canvas"));
    txtbk = new CharacterPage(canvas);
    txtbk->setEditable(false);
    txtbk->setColors(kEdPageText, kEdPageBack);
    const int cw = txtbk->cellWidth(), ch = txtbk->cellHeight();
    txtbk->move(cw, ch);
    // Leaves one character cell free at the left, top and right of the page and two below it. With
    // cells of 8 by 16 pixels the canvas is 16 pixels wider and 48 taller than the page.
    canvas->setFixedSize(txtbk->x() + txtbk->width() + cw, txtbk->y() + txtbk->height() + 2 * ch);
    // The empty entry at index 0 makes a box's index equal its item number, counted from 1.
    // m_structure.items, m_marks and m_shown count from 0, hence the i - 1 wherever they meet
    // txtb.
    txtb << nullptr;

    Lblwho = namedLabel(this, QString(), QStringLiteral("Lblwho"));
    Lblitem = namedLabel(this, QString(), QStringLiteral("Lblitem"));
    for (QLabel* l : {Lblwho, Lblitem}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(cw * 38);
    }
    LblAF = namedLabel(this, QString(), QStringLiteral("LblAF"));
    LblAF->setWordWrap(true);
    LblAF->setStyleSheet(QStringLiteral("color: #c00000;"));
    SSCAFN = namedButton(this, QStringLiteral("SSCAFN"), QStringLiteral("&Next"));
    LblAF->hide();
    SSCAFN->hide();

    picstrend = new StudentRangePanel(this, QStringLiteral("print #"));
    // Copies the panel's widget pointers into this form's own StudentRangeWidgets base, so both
    // name the same widgets and the code below can use them without going through picstrend. It
    // has to come after the panel is made and before the first such use.
    static_cast<StudentRangeWidgets&>(*this) = *picstrend;
    SSCEd = namedButton(picstrend, QStringLiteral("SSCEd"), QStringLiteral("&Edit"), QStringLiteral("Shows the student"));
    sscnn = namedButton(picstrend, QStringLiteral("sscnn"), QStringLiteral("&Add student"),
                        QStringLiteral("Adds the student after the last one the file holds"));
    SSCAF = namedButton(picstrend, QStringLiteral("SSCAF"), QStringLiteral("Auto-fill"),
                        QStringLiteral("Fills chosen items over a range of students"));
    SSCAF2 = namedButton(picstrend, QStringLiteral("SSCAF2"), QStringLiteral("Fill Entries"));
    SSCEx = namedButton(picstrend, QStringLiteral("SSCEx"), QStringLiteral("&Quit"));
    PICType = new QFrame(picstrend);
    PICType->setObjectName(QStringLiteral("PICType"));
    {
        auto* l = new QHBoxLayout(PICType);
        l->setContentsMargins(0, 0, 0, 0);
        auto* g = new QButtonGroup(PICType);
        const char* captions[] = {"Overlay all", "Overlay blanks only"};
        for (int k = 0; k < 2; ++k) {
            OPTPStyp[k] = new QRadioButton(QLatin1String(captions[k]), PICType);
            OPTPStyp[k]->setObjectName(QStringLiteral("OPTPStyp"));
            OPTPStyp[k]->setProperty("index", k);
            g->addButton(OPTPStyp[k]);
            l->addWidget(OPTPStyp[k]);
            // The two buttons do double duty: openDatabase relabels them for the delete mode,
            // where the second one means the complete file. The clicked signal comes from the
            // user's click and not from setChecked, so preselecting a button in openDatabase does
            // not land here.
            connect(OPTPStyp[k], &QRadioButton::clicked, this, [this, k] {
                if (m_deleteMode)
                    completeFileChosen(k == 1);
            });
        }
    }
    PICDD = new QFrame(picstrend);
    PICDD->setObjectName(QStringLiteral("PICDD"));
    {
        auto* l = new QHBoxLayout(PICDD);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(namedLabel(PICDD, QStringLiteral("DELETE")));
        CHKDS = new QCheckBox(QStringLiteral("Structure"), PICDD);
        CHKDS->setObjectName(QStringLiteral("CHKDS"));
        CHKDR = new QCheckBox(QStringLiteral("Report File"), PICDD);
        CHKDR->setObjectName(QStringLiteral("CHKDR"));
        CHKDF = new QCheckBox(QStringLiteral("Data File"), PICDD);
        CHKDF->setObjectName(QStringLiteral("CHKDF"));
        for (QCheckBox* c : {CHKDS, CHKDR, CHKDF})
            l->addWidget(c);
    }
    picstrend->grid->addWidget(PICType, 5, 0, 1, 5);
    picstrend->grid->addWidget(PICDD, 6, 0, 1, 5);
    for (QPushButton* b : {SSCEd, sscnn, SSCBack, SSCNext, SSCAF, SSCAF2, SSCEx})
        picstrend->buttons->addWidget(b);
    leaveUnchecked(SSCEx);

    makeControlPanel(QStringLiteral("Saves the student's items"), QStringLiteral("Back to the students"));

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* labels = new QHBoxLayout;
    labels->addWidget(Lblwho);
    labels->addWidget(Lblitem);
    labels->addStretch();
    left->addLayout(labels);
    left->addWidget(canvas, 0, Qt::AlignLeft);
    auto* af = new QHBoxLayout;
    af->addWidget(LblAF, 1);
    af->addWidget(SSCAFN);
    left->addLayout(af);
    left->addWidget(picstrend, 0, Qt::AlignLeft);
    left->addStretch();
    outer->addLayout(left, 1);
    outer->addWidget(sspcontrol);

    connect(frminpst->SSCsn, &QPushButton::clicked, this, [this] { openDatabase(); });
    connect(frminpst, &DatabaseLetterFrame::letterDoubleClicked, this, [this](QChar) { openDatabase(); });
    connect(frminpst->SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(SSCEx, &QPushButton::clicked, this, [this] {
        stopRuns();
        CloseFormToMenu(this);
    });
    connect(picstrend, &StudentRangePanel::chosen, this, [this] { SSCEd->setEnabled(true); });
    connect(picstrend, &StudentRangePanel::startConfirmed, this, [this] { showStudent(); });
    connect(SSCEd, &QPushButton::clicked, this, [this] { showStudent(); });
    connect(SSCBack, &QPushButton::clicked, this, [this] { step(-1); });
    connect(SSCNext, &QPushButton::clicked, this, [this] { step(1); });
    connect(sscnn, &QPushButton::clicked, this, [this] { addStudent(); });
    connect(sscsave, &QPushButton::clicked, this, [this] { save(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { quitStudent(); });
    connect(SSCAF, &QPushButton::clicked, this, [this] { autoFill(); });
    connect(SSCAFN, &QPushButton::clicked, this, [this] { afterMarking(); });
    connect(SSCAF2, &QPushButton::clicked, this, [this] { runEntries(); });
    setClosePrompt(ClosePrompt::AskSaveExit);
}

FRMDBED::~FRMDBED() = default;

// Puts the screen back to choosing a letter. The running routine settles m_deleteMode here, before
// any database is opened, and the later steps go by it.
void FRMDBED::load() {
    const ProgramState& s = qep();
    m_year = s.ReportCardYearCode.str();
    m_deleteMode = running(u"DBDD");
    if (running(u"DBED"))
        setWindowTitle(QStringLiteral("QEP - Edit Data '") + m_year);
    else if (m_deleteMode)
        setWindowTitle(QStringLiteral("QEP - Delete Data '") + m_year);
    m_selectionMode = m_adding = m_added = false;
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    Lblitem->setVisible(!m_deleteMode);
    sspcontrol->setVisible(!m_deleteMode);
    picstrend->hide();
    showLetters(true);
    for (QRadioButton* b : frminpst->Option1)
        b->setEnabled(false);
    // A null result means no letter of this year has a database, so there is nothing to choose and
    // the form closes.
    if (scanDatabaseLetters(frminpst->Option1, m_year, kLetterDefined, LetterScan::OnlyDefined).isNull())
        CloseFormToMenu(this);
}

void FRMDBED::unload() { stopRuns(); }

// Only raises a flag. Nothing is interrupted at this point, so a run ends when it next looks at
// m_stopping.
void FRMDBED::stopRuns() { m_stopping = true; }

// Returns true only when both files exist, the reads finished and the contents agree, with m_data
// then open on the structure just read. CurrentFileName is changed before each read so that it
// names the file being worked on at that moment.
bool FRMDBED::readDesign() {
    ProgramState& s = qep();
    const QString structureName = UserDatabaseStructure::fileName(s.DataPath, m_letter, m_year);
    const QString pageName = UserDatabaseReport::fileName(s.DataPath, m_letter, m_year);
    s.CurrentFileName = UserDatabaseReport::shownName(m_letter, m_year);
    if (!fileExists(pageName) || !fileExists(structureName))
        return false;
    QString damage;
    bool sound = false;
    const StepOutcome o = runStep(3, [&] {
        m_design = UserDatabaseReport::read(pageName);
        s.CurrentFileName = UserDatabaseStructure::shownName(m_letter, m_year);
        m_structure = UserDatabaseStructure::read(structureName);
        damage = m_structure.damageMessage(s.CurrentFileName);
        // The later code leans on these conditions: offerAutoCreate and showStudent divide by
        // recordLength, so zero must not get through, and a structure without items would give no
        // boxes to fill.
        sound = m_design.size() == UserDatabaseReport::kLines && damage.isEmpty() && !m_structure.items.isEmpty()
                && m_structure.recordLength > 0;
        if (!sound)
            return;
        s.CurrentFileName = UserDatabaseData::shownName(m_letter, m_year);
        m_data.open(s.DataPath, m_letter, m_year, m_structure);
    });
    if (!damage.isEmpty())
        prompts().message(damage, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    return o == StepOutcome::Done && sound;
}

// Also run again by reopenAfterChange, so it resets the marks, the current student and the panels
// instead of counting on a fresh form.
void FRMDBED::openDatabase() {
    m_letter = frminpst->letter();
    showLetters(false);
    if (!readDesign()) {
        prompts().message(designMessage(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        CloseFormToMenu(this);
        return;
    }
    txtbk->setPage(UserDatabaseReport::pageOf(m_design));
    layBoxes();
    if (!chooseRoster()) {
        CloseFormToMenu(this);
        return;
    }
    // Must come before the count is taken: accepting the offer lengthens the data file, and
    // m_count and the student list are to include the added records.
    offerAutoCreate();
    m_count = m_data.studentCount();
    buildStudentList();
    m_current = 0;
    picstrend->current = 0;
    picstrend->steppingOffered = !m_deleteMode && !m_fillMode;
    // Starts with one clear mark per item of this structure. Marks kept from an earlier database
    // would have the wrong length and point at other items.
    m_marks = QVector<bool>(m_structure.items.size(), false);
    Lblwho->clear();
    // Deleting begins with marking: clicks on boxes toggle marks, and the range panel stays hidden
    // until the Next button hands over to afterMarking.
    if (m_deleteMode) {
        LblAF->setText(QStringLiteral("Click items you wish to delete.\nRED items will be deleted."));
        LblAF->show();
        SSCAFN->show();
        m_selectionMode = true;
        SSCAF2->setText(QStringLiteral("DEL Entries"));
        OPTPStyp[0]->setText(QStringLiteral("Individual's Data"));
        OPTPStyp[1]->setText(QStringLiteral("Complete file"));
        picstrend->hide();
    } else {
        showRangePanel(true);
        // Editing takes one student at a time, so the range choices and the controls for filling
        // are put out of sight.
        for (QWidget* w : {static_cast<QWidget*>(optsren[0]), static_cast<QWidget*>(optsren[1]), static_cast<QWidget*>(optsren[2]),
                           static_cast<QWidget*>(SSCAF2), static_cast<QWidget*>(PICType), static_cast<QWidget*>(Gauge1)})
            w->hide();
        txtsren[1]->setEnabled(false);
    }
    PICDD->hide();
    optsren[2]->setChecked(true);
    OPTPStyp[0]->setChecked(true);
    lblsrn->setText(QStringLiteral("print #"));
    sscquit->setEnabled(!m_deleteMode);
    txtbk->setFocus();
}

void FRMDBED::layBoxes() {
    // The old boxes are deleted before the list is cut back, since the list holds the pointers
    // needed to find them. Cutting to 1 keeps the empty entry at index 0.
    for (int i = 1; i < txtb.size(); ++i)
        delete txtb[i];
    txtb.resize(1);
    // The boxes are children of the canvas, not of the page, so the mapping is asked for in canvas
    // coordinates and takes in the page's one-cell offset.
    const CharacterGridMapping map = txtbk->mappingIn(canvas);
    for (int i = 1; i <= m_structure.items.size(); ++i) {
        const UserDatabaseItem& item = m_structure.items[i - 1];
        auto* e = new QLineEdit(canvas);
        e->setObjectName(QStringLiteral("txtb"));
        e->setProperty("index", i);
        // No style sheet: one would paint over the palette, and the blue, the red marks and the
        // typed yellow would not show.
        e->setFrame(false);
        e->setTextMargins(0, 0, 0, 0);
        e->setFont(userDatabasePageFont());
        // An item of size 0 still gets a limit of 1, because a line edit with a maximum length of
        // 0 would accept nothing.
        e->setMaxLength(std::max(1, item.size));
        e->setGeometry(map.boxRect(DesignBox::at(item.row, item.column, item.size)));
        e->setToolTip(item.description);
        setBoxColours(e, kEdBoxBlue, Qt::white);
        e->installEventFilter(this);
        checkEntryOn(e, EntryCheck::text(std::max(1, item.size), item.description.trimmed()));
        selectWholeOnClick(e);
        e->show();
        txtb << e;
    }
    openBoxes(false);
}

void FRMDBED::openBoxes(bool open) {
    for (int i = 1; i < txtb.size(); ++i) {
        // The delete mode's boxes are clicked to mark, never typed into.
        txtb[i]->setReadOnly(!open || m_deleteMode);
        // In the delete mode a box stays read-only yet can take the focus, so that Enter and the
        // arrow keys still move from box to box.
        txtb[i]->setFocusPolicy(open || m_deleteMode ? Qt::StrongFocus : Qt::NoFocus);
    }
}

// Prefers STUDENT, but only if it holds at least one full record; a shorter file counts as listing
// nobody. SCHEDULE is the fallback and needs only to exist. Whichever is chosen is read in records
// of ReportCardRecord::kLength. Returns false if neither will do or the opening fails, and
// openDatabase then closes the form.
bool FRMDBED::chooseRoster() {
    ProgramState& s = qep();
    const QString student = ReportCardRecord::fileName(s.DataPath, m_year);
    const QString schedule = StudentSchedule::fileName(s.DataPath, m_year);
    const QFileInfo studentFile(resolveFileName(student));
    QString chosen;
    if (studentFile.isFile() && studentFile.size() >= ReportCardRecord::kLength) {
        chosen = student;
        m_rosterName = QStringLiteral("STUDENT.L") + m_year;
    } else if (fileExists(schedule)) {
        chosen = schedule;
        m_rosterName = QStringLiteral("SCHEDULE.L") + m_year;
    } else {
        prompts().message(QStringLiteral("Neither STUDENT.L%1 nor SCHEDULE.L%1 lists a student: the students' names come "
                                         "from them.  Enter the roster first.")
                              .arg(m_year),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    s.CurrentFileName = m_rosterName;
    return runStep(8, [&] { m_roster.open(openablePath(chosen), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly); })
           == StepOutcome::Done;
}

void FRMDBED::offerAutoCreate() {
    // Both sizes are counted in records and kept as fractions. With records of 50 bytes, a data
    // file of 1000 bytes gives k = 20; against a roster of 30 students the offer appears, and
    // accepting it lengthens the file to 30 * 50 = 1500 bytes.
    const double k = double(m_data.byteLength()) / m_structure.recordLength;
    const double n = double(m_roster.byteLength()) / ReportCardRecord::kLength;
    if (!(k < n))
        return;
    sscnn->setVisible(!m_deleteMode);
    const QString q = QStringLiteral("SFD") + m_letter + QStringLiteral(" is smaller (") + numberText(k, false)
                      + QStringLiteral(") than STUDENT (") + numberText(n, false)
                      + QStringLiteral("). Do you wish to auto create it? (YN)");
    if (prompts().message(q, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) != MsgYes)
        return;
    // Lengths are 64-bit: a school of 999 students with long records is served.
    const qint64 target = qint64(roundHalfEven(n * m_structure.recordLength));
    qep().CurrentFileName = UserDatabaseData::shownName(m_letter, m_year);
    runStep(8, [&] { m_data.lengthenTo(target); });
}

// Roster records count from 1, and the name is the first 30 bytes of the record. A number below 1
// or a closed roster gives 30 blanks instead of a read.
QString FRMDBED::rosterName(int n) {
    if (n < 1 || !m_roster.isOpen())
        return QString(30, u' ');
    return fromStored(m_roster.read(n).left(30));
}

// The list runs as far as the data file does, not the roster: if auto-create was declined,
// students beyond the last data record are not listed.
void FRMDBED::buildStudentList() {
    QStringList names;
    for (int n = 1; n <= m_count; ++n)
        names << rosterName(n);
    picstrend->setStudents(names);
    picstrend->typedLimit = m_count;
}


// Wraps at both ends. Among 25 students, Back from 1 gives 0 and goes to 25, while Next from 25
// gives 26 and goes to 1.
void FRMDBED::step(int delta) {
    int n = picstrend->current + delta;
    if (n < 1)
        n = m_data.studentCount();
    else if (n > m_count)
        n = 1;
    // Still below 1 only when Back was pressed and the data file holds no student.
    if (n < 1)
        return;
    // showStudent takes no argument and asks the panel for the start number, so the number is put
    // into the panel first.
    txtsren[0]->setText(QString::number(n));
    picstrend->current = n;
    showStudent();
}

// The range panel and the Save/Quit panel take turns. In the delete and fill modes the latter
// stays hidden even when the range panel goes.
void FRMDBED::showRangePanel(bool on) {
    picstrend->setVisible(on);
    sspcontrol->setVisible(!on && !m_deleteMode && !m_fillMode);
}

void FRMDBED::showStudent() {
    if (m_deleteMode || m_fillMode)
        return;
    int n = picstrend->startNumber();
    // A new student takes the number after the last record: 1000 bytes in records of 50 make 20,
    // so the new one is 21.
    if (m_adding)
        n = int(roundHalfEven(double(m_data.byteLength()) / m_structure.recordLength)) + 1;
    // Record 0 lies before the file: nothing is read for it.
    if (n < 1) {
        QApplication::beep();
        return;
    }
    ProgramState& s = qep();
    s.CurrentFileName = UserDatabaseData::shownName(m_letter, m_year);
    QStringList items;
    QString name;
    // Reads into local variables. If the step fails, the boxes, m_shown and m_current still belong
    // together for the student shown before.
    const StepOutcome o = runStep(1, [&] {
        name = rosterName(n);
        if (m_adding) {
            // The new student has no record to read yet, so every item starts as blanks of its
            // full width.
            for (const UserDatabaseItem& it : m_structure.items)
                items << QString(it.size, u' ');
        } else {
            items = m_data.items(n);
        }
    });
    if (o != StepOutcome::Done)
        return;
    m_adding = false;
    showRangePanel(false);
    // Keeps the items as read. save passes them to saveChanged beside the boxes' present texts, so
    // typing must not alter them.
    m_shown = items;
    Lblwho->setText(numberText(n) + QStringLiteral(" - ") + name);
    txtbk->setPage(UserDatabaseReport::pageOf(m_design));
    for (int i = 1; i < txtb.size(); ++i) {
        txtb[i]->setText(items.value(i - 1));
        setBoxColours(txtb[i], m_marks.value(i - 1) ? kEdBoxMarked : kEdBoxBlue, Qt::white);
    }
    m_current = n;
    sscsave->setEnabled(true);
    sscquit->setEnabled(true);
    openBoxes(true);
    if (txtb.size() > 1)
        txtb[1]->setFocus();
}

void FRMDBED::save() {
    if (m_current < 1 || m_deleteMode)
        return;
    ProgramState& s = qep();
    CountSave();
    QStringList after;
    for (int i = 1; i < txtb.size(); ++i)
        after << txtb[i]->text();
    s.CurrentFileName = UserDatabaseData::shownName(m_letter, m_year);
    UserDatabaseRecords::Outcome outcome = UserDatabaseRecords::Outcome::Done;
    // Two results are told apart here: the step may fail, which leaves the boxes and their typing
    // as they are, or it may finish and report through outcome that the structure has changed.
    if (runStep(1, [&] { outcome = m_data.saveChanged(m_current, m_shown, after); }) != StepOutcome::Done)
        return;
    if (outcome == UserDatabaseRecords::Outcome::StructureChanged) {
        reopenAfterChange();
        return;
    }
    if (m_added)
        ++m_count;
    m_added = false;
    runStep(2, [&] {
        s.CurrentFileName = m_rosterName;
        // The path is fetched while the file is still open, so reopening does not depend on what
        // path() gives after close().
        const QString path = m_roster.path();
        m_roster.close();
        m_roster.open(path, ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
    });
    buildStudentList();
    quitStudent();
    sscsave->setEnabled(false);
}

// The boxes on view match a structure that is out of date, so the whole opening is repeated. Both
// files are closed first because openDatabase opens them again, and m_fillMode is cleared first
// because openDatabase reads it when it decides on stepping and panels.
void FRMDBED::reopenAfterChange() {
    prompts().message(QStringLiteral("The structure of database ") + m_letter
                          + QStringLiteral(" was changed on another machine: its items no longer lie where this screen "
                                           "shows them.  Nothing was saved; the database is opened again."),
                      MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    sscsave->setEnabled(false);
    m_data.close();
    m_roster.close();
    m_fillMode = false;
    openDatabase();
}

void FRMDBED::quitStudent() {
    showRangePanel(true);
    SSCEd->setEnabled(picstrend->startNumber() > 0);
    // Nothing of the student stays on view, nor takes a key, until a student is shown again.
    m_current = 0;
    openBoxes(false);
    QList<QWidget*> emptied{Lblwho, Lblitem};
    for (int i = 1; i < txtb.size(); ++i)
        emptied << txtb[i];
    leaveRecord(txtsren[0], emptied, {sscsave, sscquit});
    // Takes typed yellow back to white, while marked items keep their red background.
    for (int i = 1; i < txtb.size(); ++i)
        setBoxColours(txtb[i], m_marks.value(i - 1) ? kEdBoxMarked : kEdBoxBlue, Qt::white);
}

void FRMDBED::addStudent() {
    // Tells showStudent to number past the end of the file and begin with blanks; showStudent
    // clears it once the new student is on view.
    m_adding = true;
    m_added = true;
    showStudent();
}

// Shows the item's description in any case, but flips its mark only for a real click during
// marking; moveToBox passes false to get the description alone.
void FRMDBED::boxClicked(int item, bool toggles) {
    if (toggles && m_selectionMode && item >= 1 && item <= m_marks.size()) {
        m_marks[item - 1] = !m_marks[item - 1];
        // Passes the box's present text colour back in, so marking a box does not turn typed
        // yellow into white.
        setBoxColours(txtb[item], m_marks[item - 1] ? kEdBoxMarked : kEdBoxBlue, txtb[item]->palette().color(QPalette::Text));
    }
    if (item >= 1 && item <= m_structure.items.size())
        Lblitem->setText(m_structure.items[item - 1].description);
}

// Goes round at both ends: with 12 items, Enter in box 12 asks for 13 and lands in 1, and Up in
// box 1 asks for 0 and lands in 12.
void FRMDBED::moveToBox(int item) {
    const int last = int(txtb.size()) - 1;
    if (last < 1)
        return;
    if (item > last)
        item = 1;
    if (item < 1)
        item = last;
    // Only a click marks a box: Enter and the arrows never mark one unseen.
    boxClicked(item, false);
    txtb[item]->setFocus(Qt::OtherFocusReason);
}

// Returns true when the key is used up and must not reach the box. Enter, the arrows and Insert
// are handled ahead of the read-only test, so they also work while marking in the delete mode.
bool FRMDBED::boxKey(int item, QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_deleteMode && !m_fillMode)
            sscsave->setEnabled(m_current > 0);
        moveToBox(item + 1);
        return true;
    case Qt::Key_Down: moveToBox(item + 1); return true;
    case Qt::Key_Up: moveToBox(item - 1); return true;
    case Qt::Key_Insert: InsertMode::instance().toggle(); return true;
    default: break;
    }
    if (txtb[item]->isReadOnly())
        return false;
    int code = keyPressCode(e);
    if (code == 0)
        return false;
    CellKeyPress(this, txtb, item, code, item);
    // What is typed while filling is the fill's values, not the shown student's.
    sscsave->setEnabled(m_current > 0 && !m_fillMode);
    // Codes 9 to 13, such as Tab and Enter, change no text and leave the colour alone; Backspace,
    // 8, does count as typing. A key that CellKeyPress has turned down to 0 does not colour the
    // box either.
    if (code > 13 || code == 8) {
        QPalette p = txtb[item]->palette();
        p.setColor(QPalette::Text, kEdTyped);
        txtb[item]->setPalette(p);
    }
    // The code was not 0 before CellKeyPress, so 0 here means that call dealt with the key, and
    // the box must not get it a second time.
    return code == 0;
}

bool FRMDBED::eventFilter(QObject* watched, QEvent* event) {
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
        const int i = int(txtb.indexOf(e));
        // indexOf gives -1 for a line edit that is not one of the boxes, such as those of the
        // range panel, and their events go on to the base class.
        if (i >= 1) {
            switch (event->type()) {
            case QEvent::FocusIn:
                m_currentBox = i;
                // Padding blanks count against the maximum length. A new student's item of size 10
                // arrives as ten blanks, which would leave no room to type until they are trimmed.
                e->setText(trimBlanks(e->text()));
                e->selectAll();
                break;
            // The click is only noted, not used up, so the box still receives it and takes the
            // focus as usual.
            case QEvent::MouseButtonPress: boxClicked(i); break;
            case QEvent::KeyPress: return boxKey(i, static_cast<QKeyEvent*>(event));
            case QEvent::KeyRelease:
                // Tested on release, because by then the character typed has reached the text and
                // a full box can be recognised.
                if (!e->isReadOnly() && cellFilledUp(e, static_cast<QKeyEvent*>(event))) {
                    moveToBox(i + 1);
                    movedOnByItself();
                }
                break;
            default: break;
            }
        }
    }
    return UserDatabaseScreen::eventFilter(watched, event);
}

} // namespace qm

/*
 * Takes progress marks, or homeroom absences and tardies, for one course at a time in a paged grid
 * of students. Choosing a teacher and a course leads through readClassList to LoadCourse, which
 * fills m_rows from the roster and progress files. ShowPage copies one page of m_rows into the
 * cells and StoreShownPage copies it back, so storing must come before PageOffset moves or a save
 * begins. Course 1 is the homeroom and uses its own range of cells through FirstCellIndex and
 * CellsPerRow; course 0 means none is loaded. beginAttendance is a separate run over files of its
 * own.
 */
#include "records/progress_by_class.h"
#include "base/file_names.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "records/data/progress_report_record.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/lockable_cell.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/quarter_attendance.h"
#include "students/data/report_card_record.h"
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const char* const kClassQuarterHeads[4] = {"1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};
// The six columns of one quarter. fillGridPanel picks them with c % 6, so column 8 is headed "Cl"
// in the second quarter.
const char* const kClassColumnHeads[6] = {"St", "At", "Cl", "Qu", "Ho", "Com"};

QLabel* classGridHead(QWidget* parent, const QString& text, int height) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(height);
    return l;
}
} // namespace

FRMSPER::FRMSPER(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSPER"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    // A null slot means that the cell has not been made yet; makeCells and applyCellStates both
    // test for it.
    txtbk.fill(nullptr, kCellSlots);

    auto* main = new QVBoxLayout(this);
    auto* stack = new QGridLayout;
    main->addLayout(stack, 1);
    QWidget* gridArea = buildGrid(this);
    stack->addWidget(gridArea, 0, 0);
    buildSelection(this);
    // The selection frame stands over the grid while no course is loaded.
    stack->addWidget(frminpst, 0, 0);
    frminpst->raise();
    buildPanel();
    main->addWidget(sspcontrol);

    // eventFilter watches Next so that focus arriving there by Tab can turn the page. The button
    // exists once buildPanel has run, so this has to follow it.
    SSCNEXT->installEventFilter(this);
    resize(900, 560);
}

FRMSPER::~FRMSPER() = default;

QWidget* FRMSPER::buildGrid(QWidget* parent) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(fixed);
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("gridArea"));
    area->setFont(fixed);
    // fillGridPanel works out the same height from the same font and uses the same vertical
    // spacing of 2. The names and the cells sit in separate layouts, so a change to one of these
    // values has to be made in both places or the rows drift apart.
    const int h = fm.height() + 10;
    auto* outer = new QHBoxLayout(area);
    outer->setSpacing(10);

    // Student number and name of each screen row, shared by both grids.
    auto* names = new QGridLayout;
    names->setVerticalSpacing(2);
    names->setContentsMargins(0, 0, 0, 0);
    auto* head = namedLabel(area, QStringLiteral("St #  Student Name"), QStringLiteral("Label10"));
    head->setFixedHeight(h);
    names->addWidget(head, 1, 0, 1, 2);
    // Row 0 stays empty here at the height of the quarter heads, so that the first student stands
    // in row 2 in this layout and in both grids.
    names->setRowMinimumHeight(0, h);
    for (int i = 0; i < kPageSize; ++i) {
        auto* num = namedLabel(area, QString(), QStringLiteral("lblcour_%1").arg(i));
        num->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        num->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000")));
        num->setFixedHeight(h);
        auto* name = namedLabel(area, QString(), QStringLiteral("lblstna_%1").arg(i));
        name->setMinimumWidth(fm.horizontalAdvance(QString(22, u'M')));
        name->setFixedHeight(h);
        names->addWidget(num, 2 + i, 0);
        names->addWidget(name, 2 + i, 1);
        lblcour << num;
        lblstna << name;
    }
    outer->addLayout(names);

    // Each grid's cells are made when its first course is loaded: the selection frame stands
    // over them until then.
    SSPGrade = new QFrame(area);
    SSPGrade->setObjectName(QStringLiteral("SSPGrade"));
    SSPABS = new QFrame(area);
    SSPABS->setObjectName(QStringLiteral("SSPABS"));
    // LoadCourse shows one of the two frames and hides the other, according to the kind of course.
    SSPABS->hide();
    outer->addWidget(SSPGrade, 0, Qt::AlignTop);
    outer->addWidget(SSPABS, 0, Qt::AlignTop);
    outer->addStretch(1);
    // The row after the last student takes up the spare height, which keeps the rows from
    // spreading apart.
    names->setRowStretch(2 + kPageSize, 1);
    return area;
}

// Makes the heads and cells of one grid inside its empty frame. The homeroom grid has two columns
// to a quarter, the progress grid six, and both are placed by the same arithmetic.
void FRMSPER::fillGridPanel(QFrame* panel, bool homeroom) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(fixed);
    const int h = fm.height() + 10;
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(3);
    const int columns = homeroom ? kAttendanceGridColumns : kProgressGridColumns;
    const int perQuarter = columns / 4;
    // Leaves one empty layout column after each quarter. With six columns to a quarter, column 5
    // stays at 5 and column 6 moves to 7, so layout column 6 is the gap.
    auto layoutColumn = [perQuarter](int c) { return c + c / perQuarter; };
    for (int q = 0; q < 4; ++q) {
        g->addWidget(classGridHead(panel, QLatin1String(kClassQuarterHeads[q]), h), 0, layoutColumn(q * perQuarter), 1, perQuarter);
        // The gap is the layout column just after the quarter's last one; the fourth quarter needs
        // none.
        if (q < 3)
            g->setColumnMinimumWidth(layoutColumn(q * perQuarter + perQuarter - 1) + 1, homeroom ? 18 : 10);
    }
    for (int c = 0; c < columns; ++c) {
        const QString text = homeroom ? QString::fromLatin1(c % 2 ? "Tardy" : "Abs") : QLatin1String(kClassColumnHeads[c % 6]);
        g->addWidget(classGridHead(panel, text, h), 1, layoutColumn(c));
    }
    const int first = homeroom ? kAttendanceFirstCell : 0;
    for (int i = 0; i < kPageSize; ++i)
        for (int c = 0; c < columns; ++c) {
            // Cells are numbered row by row from the grid's first slot: row 2, column 3 lies 2 *
            // columns + 3 past it. cellAt and applyCellStates count the same way, so the three
            // must change together.
            const int index = first + columns * i + c;
            auto* cell = new LockableCell(panel);
            cell->setObjectName(QStringLiteral("txtbk_%1").arg(index));
            const int width = classCellWidth(c, homeroom);
            // The same width limits the text in StoreShownPage, so what fits in the cell also fits
            // in the row.
            cell->setMaxLength(width);
            cell->setFixedSize(fm.horizontalAdvance(QString(width, u'W')) + (homeroom ? 22 : 12), h);
            cell->setAlignment(Qt::AlignCenter);
            // Cells start closed; applyCellStates opens those that may be typed in once a course
            // is loaded.
            cell->setEnabled(false);
            setCellBackground(cell, cell_colors::Magenta);
            g->addWidget(cell, 2 + i, layoutColumn(c), Qt::AlignCenter);
            txtbk[index] = cell;
            commasBecomeBackslashes(cell); // as a typed one does
            selectWholeOnClick(cell);
            // Absences and tardies are counts; a count read from the record shows as it is.
            if (homeroom)
                checkEntryOn(cell, EntryCheck::whole(0, width >= 3 ? 999 : 99,
                                                     c % 2 ? QStringLiteral("Tardy") : QStringLiteral("Abs"))
                                       .whenTyped());
        }
    g->setRowStretch(2 + kPageSize, 1);
}

// Makes a grid the first time a course of its kind is loaded, then joins its cells to the event
// filter, the Save button and the Tab order. Later courses of that kind reuse the cells.
void FRMSPER::makeCells(bool homeroom) {
    const int first = homeroom ? kAttendanceFirstCell : 0;
    // The grid is made as a whole, so its first slot tells whether it is there.
    if (txtbk[first])
        return;
    QFrame* panel = homeroom ? SSPABS : SSPGrade;
    fillGridPanel(panel, homeroom);
    for (int i = first; i < kCellSlots; ++i)
        if (QLineEdit* c = txtbk[i]) {
            c->installEventFilter(this);
            lightSaveOnEdit(this, c);
        }
    // The Tab order as when every cell was made with the screen: after Back the progress
    // cells, Next, then the attendance cells.
    QWidget* previous = SSCBACK;
    // Slots of a grid not yet made are skipped, and the chain is laid again when the second grid
    // is made. With the attendance grid alone, Tab goes from Back to Next and on to the attendance
    // cells.
    for (int i = 0; i < kCellSlots; ++i) {
        if (i == kAttendanceFirstCell) {
            setTabOrder(previous, SSCNEXT);
            previous = SSCNEXT;
        }
        if (QLineEdit* c = txtbk[i]) {
            setTabOrder(previous, c);
            previous = c;
        }
    }
    // A panel on view would show them only at the event loop's next turn.
    if (panel->isVisible())
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->show();
}

void FRMSPER::buildPanel() {
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::Panel);
    sspcontrol->setFrameShadow(QFrame::Raised);
    auto* h = new QHBoxLayout(sspcontrol);
    for (int q = 0; q < 4; ++q) {
        auto* box = new QCheckBox(QStringLiteral("Q%1").arg(q + 1), sspcontrol);
        box->setObjectName(QStringLiteral("Check1_%1").arg(q));
        // A checked box means a locked quarter, so a newly opened screen takes no entries until
        // the user clears one.
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, [this] { QuarterLocks(); });
        h->addWidget(box);
        Check1 << box;
    }
    Label3 = namedLabel(sspcontrol, QStringLiteral("locked"), QStringLiteral("Label3"));
    h->addWidget(Label3);
    h->addSpacing(16);
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    SSCBACK = namedButton(sspcontrol, QStringLiteral("SSCBACK"), QStringLiteral("&Back"));
    SSCNEXT = namedButton(sspcontrol, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"));
    leaveUnchecked(sscquit);
    // These stay off until LoadCourse has a course to page, save or quit.
    for (QPushButton* b : {sscquit, sscsave, SSCBACK, SSCNEXT}) {
        b->setEnabled(false);
        h->addWidget(b);
    }
    h->addStretch();
    MhState4 = namedLabel(sspcontrol, InsertMode::label(InsertMode::instance().isOn()), QStringLiteral("MhState4"));
    MhState4->setFrameShape(QFrame::Panel);
    MhState4->setFrameShadow(QFrame::Sunken);
    MhState4->setToolTip(QStringLiteral("The Insert key switches between typing over and inserting."));
    // The label is the connection's context object, so the connection ends with it although
    // InsertMode::instance() is shared beyond this screen.
    connect(&InsertMode::instance(), &InsertMode::changed, MhState4, [this](bool on) { MhState4->setText(InsertMode::label(on)); });
    h->addWidget(MhState4);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    h->addWidget(QEPPIX);

    connect(sscsave, &QPushButton::clicked, this, &FRMSPER::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMSPER::quitCourse);
    connect(SSCBACK, &QPushButton::clicked, this, [this] { pageStep(false); });
    connect(SSCNEXT, &QPushButton::clicked, this, [this] { pageStep(true); });
}

// Builds the frame with the teacher list, the course list and the attendance run side by side. The
// last two start hidden: readClassList shows the courses and the Auto-record button shows the run.
void FRMSPER::buildSelection(QWidget* parent) {
    frminpst = new QGroupBox(parent);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    // The frame lies over the grid in the same layout cell; without a filled background the grid
    // would show through.
    frminpst->setAutoFillBackground(true);
    auto* h = new QHBoxLayout(frminpst);

    auto* left = new QVBoxLayout;
    Label5 = namedLabel(frminpst, QStringLiteral("Select Teacher from list."), QStringLiteral("Label5"));
    flbteas = new QListWidget(frminpst);
    flbteas->setObjectName(QStringLiteral("flbteas"));
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    SSCsn->setEnabled(false);
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    SSCARA = namedButton(frminpst, QStringLiteral("SSCARA"), QStringLiteral("Auto-record Attendance"));
    Image1 = makeLogo(frminpst, QStringLiteral("Image1"));
    installLogo(Image1);
    left->addWidget(Label5);
    left->addWidget(flbteas, 1);
    auto* lb = new QHBoxLayout;
    lb->addWidget(SSCsn);
    lb->addWidget(SSCExit);
    lb->addStretch();
    lb->addWidget(Image1);
    left->addLayout(lb);
    left->addWidget(SSCARA);
    h->addLayout(left, 2);

    Frmcour = new QGroupBox(QStringLiteral("Courses"), frminpst);
    Frmcour->setObjectName(QStringLiteral("Frmcour"));
    auto* cv = new QVBoxLayout(Frmcour);
    Label6 = namedLabel(Frmcour, QStringLiteral("Select a course"), QStringLiteral("Label6"));
    lstcour = new QListWidget(Frmcour);
    lstcour->setObjectName(QStringLiteral("lstcour"));
    sscedits = namedButton(Frmcour, QStringLiteral("sscedits"), QStringLiteral("E&dit"));
    SSCexitc = namedButton(Frmcour, QStringLiteral("SSCexitc"), QStringLiteral("E&xit"));
    Image2 = makeLogo(Frmcour, QStringLiteral("Image2"));
    installLogo(Image2);
    cv->addWidget(Label6);
    cv->addWidget(lstcour, 1);
    auto* cb = new QHBoxLayout;
    cb->addWidget(sscedits);
    cb->addWidget(SSCexitc);
    cb->addStretch();
    cb->addWidget(Image2);
    cv->addLayout(cb);
    Frmcour->hide();
    h->addWidget(Frmcour, 2);

    FrmautoA = new QGroupBox(QStringLiteral("Record Attendance"), frminpst);
    FrmautoA->setObjectName(QStringLiteral("FrmautoA"));
    auto* av = new QVBoxLayout(FrmautoA);
    for (int q = 0; q < 4; ++q) {
        auto* o = new QRadioButton(QLatin1String(kClassQuarterHeads[q]), FrmautoA);
        o->setObjectName(QStringLiteral("OPTqu_%1").arg(q));
        av->addWidget(o);
        OPTqu << o;
    }
    // One quarter is chosen from the start, so beginAttendance has one to read even if the user
    // picks none.
    OPTqu[0]->setChecked(true);
    cmdbegin = namedButton(FrmautoA, QStringLiteral("cmdbegin"), QStringLiteral("&Begin"));
    cmdexit = namedButton(FrmautoA, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));
    Gauge1 = new QProgressBar(FrmautoA);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    auto* ab = new QHBoxLayout;
    ab->addWidget(cmdbegin);
    ab->addWidget(cmdexit);
    av->addLayout(ab);
    av->addWidget(Gauge1);
    av->addStretch();
    FrmautoA->hide();
    h->addWidget(FrmautoA, 1);

    // A click on the row that is already current does not change the row, and the arrow keys
    // change the row without a click, so both signals lead to chooseTeacher. A single click may
    // call it twice, which does no harm because it just sets the same values again.
    connect(flbteas, &QListWidget::itemClicked, this, [this] { chooseTeacher(); });
    // Row -1 arrives when the list is emptied and chooses no teacher.
    connect(flbteas, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            chooseTeacher();
    });
    connect(flbteas, &QListWidget::itemDoubleClicked, this, [this] {
        chooseTeacher();
        readClassList();
    });
    connect(SSCsn, &QPushButton::clicked, this, &FRMSPER::readClassList);
    connect(lstcour, &QListWidget::itemDoubleClicked, this, [this] { LoadCourse(); });
    connect(sscedits, &QPushButton::clicked, this, &FRMSPER::LoadCourse);
    connect(SSCexitc, &QPushButton::clicked, this, &FRMSPER::closeCourseList);
    connect(SSCARA, &QPushButton::clicked, this, [this] { FrmautoA->show(); });
    // queryUnload reads this flag to learn whether Quit was pressed while its question was open,
    // so it is set before the closing starts.
    connect(SSCExit, &QPushButton::clicked, this, [this] {
        m_exitPressed = true;
        CloseFormToMenu(this);
    });
    connect(cmdbegin, &QPushButton::clicked, this, &FRMSPER::beginAttendance);
    connect(cmdexit, &QPushButton::clicked, this, [this] { FrmautoA->hide(); });
}

QString FRMSPER::caption() const { return QStringLiteral("QEP - Progress Entry '") + m_year; }

// Gives an empty text for a number outside the course list, so a class list that names an unknown
// course still shows a row for it.
QString FRMSPER::courseSubject(int course) const {
    return course >= 0 && course < CourseSubjects.size() ? CourseSubjects[course] : QString();
}

void FRMSPER::load() {
    ProgramState& s = qep();
    // The year is taken once at opening and goes into the file names from then on, so the screen
    // stays with one year.
    m_year = s.CurrentYearCode.str();
    AsOfDateAsked = false;
    s.CurrentFileName = QStringLiteral("COURSE.L") + m_year;
    setWindowTitle(caption());
    flbteas->clear();
    flbteas->addItems(classListFiles(s.DataPath, m_year));
    readCourses();
    if (!openFiles()) {
        CloseFormToMenu(this); // without the roster there is nothing to show or save
        return;
    }
    RosterCount = m_roster.count();
    s.CurrentFileName = QStringLiteral("PRREPORT.L") + m_year;
    // Both files must be open here, which is why it follows openFiles.
    runStep(5, [&] { extendProgressFile(m_progress, m_roster); });
    // The roster stays open. LoadCourse calls openFiles again, which closes and reopens both, so
    // the progress file is back before rows are read.
    m_progress.close();
}

void FRMSPER::readCourses() {
    ProgramState& s = qep();
    // Slot 0 is an empty entry, so a course number serves directly as the subscript in both lists.
    CourseSubjects = {QString()};
    CourseTeachers = {QString()};
    // Without the course list the screen goes on, its courses without names.
    runStep(3, [&] {
        const QVector<CourseLine> lines = CourseList::read(s.DataPath + QStringLiteral("course.l") + m_year);
        for (const CourseLine& c : lines) {
            // The size counts the empty slot 0, so the loop stops after exactly kLimit courses:
            // with a limit of 3 it would stop at size 4.
            if (CourseSubjects.size() > CourseList::kLimit)
                break;
            CourseSubjects << c.subject.trimmed();
            CourseTeachers << c.teacher.trimmed();
        }
    }, StepPolicy{false, true});
}

// Closes whatever is open and opens both files afresh. True means that both are open; after a
// failure the caller must not read or save, since one of them may be open without the other.
bool FRMSPER::openFiles() {
    ProgramState& s = qep();
    m_roster.close();
    m_progress.close();
    s.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    if (runStep(4, [&] { m_roster.open(resolveFileName(ReportCardRecord::fileName(s.DataPath, m_year)), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting); })
        != StepOutcome::Done)
        return false;
    s.CurrentFileName = QStringLiteral("PRREPORT.L") + m_year;
    return runStep(4, [&] {
               m_progress.open(resolveFileName(ProgressReportRecord::fileName(s.DataPath, m_year)), ProgressReportRecord::kLength);
           }) == StepOutcome::Done;
}

void FRMSPER::queryUnload(bool& cancel, int reason) {
    // Cleared first, so that a press of Quit during an earlier attempt to close does not decide
    // this one.
    m_exitPressed = false;
    AskSaveOnCloseExit(this, cancel, reason);
    if (m_exitPressed)
        cancel = false; // the answer pressed Quit: the screen leaves
}

void FRMSPER::unload() {
    // beginAttendance lets events through while it runs, so the screen can close in the middle of
    // a run. Its hooks see this flag and end the run; its files are its own and are not among
    // those closed here.
    m_closing = true;
    m_roster.close();
    m_progress.close();
}

void FRMSPER::chooseTeacher() {
    QListWidgetItem* item = flbteas->currentItem();
    if (!item)
        return;
    ChosenTeacher = classListOwner(item->text());
    Label5->setText(QStringLiteral("Your selection: ") + ChosenTeacher);
    qep().CurrentFileName = item->text().toUpper();
    SSCsn->setEnabled(true);
}

// Shows the chosen teacher's courses. chooseTeacher must have run before, because the title uses
// ChosenTeacher.
void FRMSPER::readClassList() {
    QListWidgetItem* item = flbteas->currentItem();
    if (!item)
        return;
    Frmcour->setTitle(ChosenTeacher + QStringLiteral("'s Courses"));
    Frmcour->show();
    // Emptied before the read, so a failed read shows no courses instead of those of the teacher
    // chosen before.
    m_classList = {};
    const QString name = qep().DataPath + item->text();
    runStep(2, [&] { m_classList = readClassListFile(name); });
    lstcour->clear();
    // One row for each block, in the same order: LoadCourse uses the row number as the subscript
    // into blocks, so sorting or filtering this list would open the wrong course.
    for (const ClassListBlock& b : m_classList.blocks)
        lstcour->addItem(courseSubject(b.course));
}

void FRMSPER::closeCourseList() {
    Frmcour->hide();
    setWindowTitle(caption());
    frminpst->show();
}

// Asks until an answer is accepted. A date that is too long gets a message and a new question, and
// one refused by acceptEntry is asked again. An empty answer skips that check and takes what
// asOfDateFromAnswer gives for it.
void FRMSPER::askAsOfDate() {
    const QString today = progressDateText(QDate::currentDate());
    for (;;) {
        const QString answer = prompts().input(QStringLiteral("Attendance taken\nthrough (MM/DD/YY)"), QStringLiteral("QEP"), today);
        bool tooLong = false;
        const QString taken = asOfDateFromAnswer(answer, QDate::currentDate(), &tooLong);
        // The date prints on each student's report: one the calendar lacks is asked again.
        if (!tooLong && !answer.trimmed().isEmpty() &&
            !acceptEntry(answer, EntryCheck::typedDate(QStringLiteral("the attendance date"))))
            continue;
        if (!tooLong) {
            AttendanceAsOfDate = taken;
            return;
        }
        prompts().message(QStringLiteral("The date can not\nexceed 10 characters.\nPlease reenter."), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
    }
}

// Loads the chosen course in a fixed order: the grid is made and its cell range set, the frames
// are switched, the rows are read, and then the page is shown and its locks applied. ShowPage and
// the locks depend on CellsPerRow and FirstCellIndex, so those must be right first.
void FRMSPER::LoadCourse() {
    const int k = lstcour->currentRow();
    if (k < 0 || k >= m_classList.blocks.size())
        return; // no course chosen
    const ClassListBlock& block = m_classList.blocks[k];
    CurrentCourse = block.course;
    PageOffset = 0;
    const bool homeroom = CurrentCourse == 1;
    // The date is asked for at the first homeroom course after the screen opens and kept for later
    // ones; load clears the flag.
    if (homeroom && !AsOfDateAsked) {
        AsOfDateAsked = true;
        askAsOfDate();
    }
    // ShowPage writes through cellAt, which expects the cells to exist.
    makeCells(homeroom);
    CellsPerRow = homeroom ? kAttendanceGridColumns : kProgressGridColumns;
    FirstCellIndex = homeroom ? kAttendanceFirstCell : 0;
    SSPGrade->setVisible(!homeroom);
    SSPABS->setVisible(homeroom);
    m_courseSize = int(block.students.size());
    setWindowTitle(caption() + QStringLiteral(" -- ") + courseSubject(CurrentCourse) + QStringLiteral(" / ") +
                   (CurrentCourse >= 0 && CurrentCourse < CourseTeachers.size() ? CourseTeachers[CurrentCourse] : QString()));
    Frmcour->hide();
    frminpst->hide();

    // The rows are read into a local list, so a failed read leaves m_rows as it was.
    QVector<ProgressClassRow> rows;
    const bool read = openFiles() && runStep(8, [&] { rows = loadClassRows(m_roster, m_progress, block.students, CurrentCourse); })
                                         == StepOutcome::Done;
    if (!read) {
        // Back to the state with no course, so that save and StoreShownPage do nothing, and the
        // selection frame covers the grid again.
        CurrentCourse = 0;
        m_courseSize = 0;
        frminpst->show();
        return;
    }
    m_rows = rows;
    // Padded to the row limit, so that the pages past the end of the class have rows too.
    // m_courseSize keeps the real count and decides what is shown, opened and saved.
    while (m_rows.size() < kRowLimit)
        m_rows << blankClassRow(homeroom);
    // Typed text keeps its mark until its course is saved or dropped.
    for (QLineEdit* cell : txtbk)
        clearTypedMark(cell);
    ShowPage();
    QuarterLocks();
    // Switching the buttons on or off can move the focus; while this is set, eventFilter does not
    // take focus landing on Next as a Tab from a cell.
    m_quietFocus = true;
    SSCNEXT->setEnabled(m_courseSize > kPageSize);
    SSCBACK->setEnabled(false);
    sscquit->setEnabled(true);
    sscsave->setEnabled(true);
    m_quietFocus = false;
}

// The slot is returned without a test, so the grid of the current course must have been made.
QLineEdit* FRMSPER::cellAt(int screenRow, int column) const { return txtbk[FirstCellIndex + CellsPerRow * screenRow + column]; }

// True for a cell that exists and belongs to the loaded course's grid. An index from the other
// grid, an index out of range, or no loaded course gives false, so callers may pass a stale
// CurrentCell.
bool FRMSPER::cellOnShow(int index) const {
    return CurrentCourse != 0 && index >= FirstCellIndex && index < FirstCellIndex + kPageSize * CellsPerRow && txtbk.value(index);
}

void FRMSPER::ShowPage() {
    const int columns = CellsPerRow;
    for (int i = 0; i < kPageSize; ++i) {
        // r counts students from 1: with PageOffset 10, screen row 3 is r = 14 and shows
        // m_rows[13]. StoreShownPage and applyCellStates use the same count.
        const int r = PageOffset + i + 1;
        const bool filled = r <= m_courseSize && r <= m_rows.size();
        const ProgressClassRow* row = filled ? &m_rows[r - 1] : nullptr;
        lblcour[i]->setText(row ? QString::number(row->StudentNo) : QString());
        lblstna[i]->setText(row ? row->Name.trimmed() : QString());
        // Rows past the end of the class are emptied, or the last page would keep the text of the
        // page before.
        for (int c = 0; c < columns; ++c)
            cellAt(i, c)->setText(row ? row->Cells.value(c).trimmed() : QString());
    }
    applyCellStates();
}

// Copies the cells on screen back into m_rows, cut to the column widths. PageOffset must still be
// that of the page on show, otherwise the entries would land on other students. Locked cells are
// copied as well, which puts back the text they were shown with.
void FRMSPER::StoreShownPage() {
    if (CurrentCourse == 0)
        return;
    const bool homeroom = CurrentCourse == 1;
    for (int i = 0; i < kPageSize; ++i) {
        const int r = PageOffset + i + 1;
        if (r > m_rows.size())
            break;
        for (int c = 0; c < CellsPerRow; ++c)
            m_rows[r - 1].Cells[c] = fitClassCell(cellAt(i, c)->text(), classCellWidth(c, homeroom));
    }
}

// Decides for each slot of both grids whether it takes typing. Cells of the grid not in use fail
// cellOnShow and are closed, so one pass is enough after a change of course, page or lock.
void FRMSPER::applyCellStates() {
    const bool homeroom = CurrentCourse == 1;
    for (int index = 0; index < kCellSlots; ++index) {
        QLineEdit* cell = txtbk[index];
        if (!cell)
            continue;
        bool on = false;
        if (cellOnShow(index)) {
            const int i = (index - FirstCellIndex) / CellsPerRow;
            const int c = (index - FirstCellIndex) % CellsPerRow;
            const int r = PageOffset + i + 1;
            // Column 5 of the homeroom grid gives 5 / 2 = 2, the third quarter; column 13 of the
            // progress grid gives 13 / 6 = 2, the same one.
            const int quarter = homeroom ? c / 2 : c / 6;
            // Cells of a student without the course, and of rows past the course, take nothing:
            // nothing typed there could be saved.
            on = r <= m_courseSize && m_rows[r - 1].Editable && !Check1[quarter]->isChecked();
        }
        // A cell losing its enabled state while focused would hand the focus on by itself.
        if (!on && cell->hasFocus())
            cell->clearFocus();
        cell->setEnabled(on);
    }
}

// Applies a change of the lock boxes to the cells and works out the Enter steps anew, so that
// Enter follows the quarters now open. LoadCourse calls it too, because the steps differ between
// the two grids.
void FRMSPER::QuarterLocks() {
    applyCellStates();
    std::array<bool, 4> locked{};
    for (int q = 0; q < 4; ++q)
        locked[q] = Check1[q]->isChecked();
    FirstOpenQuarter = fillEnterSteps(EnterStep, locked, CurrentCourse == 1);
}

// Turns one page: the entries are checked, the page is stored, the offset moves and the new page
// is shown. Storing after the move would write the old page's text over other students.
void FRMSPER::pageStep(bool forward) {
    // A refused count stays on its page: an Alt key leaves the focus in its cell.
    if (!checkEntriesOf(this))
        return;
    StoreShownPage();
    // A step back stops at 0. A step forward has no limit here and relies on Next being off on the
    // last page.
    PageOffset = forward ? PageOffset + kPageSize : std::max(0, PageOffset - kPageSize);
    ShowPage();
    // CurrentCell is a place on the screen, not a student, so the focus stays in the same row and
    // column of the new page if that cell takes typing.
    const bool cellTakesFocus = cellOnShow(CurrentCell) && txtbk[CurrentCell]->isEnabled();
    if (cellTakesFocus)
        txtbk[CurrentCell]->setFocus(Qt::OtherFocusReason);
    // A focused button that goes off hands the focus on by itself: that is no Tab onto Next.
    m_quietFocus = true;
    // The limit here is the padded row count, so once a page has been turned the empty pages past
    // the class can be reached.
    SSCNEXT->setEnabled(PageOffset < kRowLimit - kPageSize);
    SSCBACK->setEnabled(PageOffset > 0);
    m_quietFocus = false;
    if (!cellTakesFocus && !QApplication::focusWidget() && isActiveWindow()) {
        // The focused cell took nothing on the new page: the focus goes to the step's button,
        // and from Next on to the first row when it has a cell to take it.
        CellFocusMark = false;
        // Focus set on Next comes back through eventFilter into nextFocusRule. With CellFocusMark
        // cleared, that goes on to the first row and does not turn a second page.
        QPushButton* b = forward && SSCNEXT->isEnabled() ? SSCNEXT : SSCBACK;
        if (b->isEnabled())
            b->setFocus(Qt::OtherFocusReason);
    }
}

// Runs when focus lands on Next. Coming from a cell by Tab, it turns the page and goes on to the
// first open cell of the top row. With the mouse the mark is cleared, so the page is turned once,
// by the click itself, and not a second time here.
void FRMSPER::nextFocusRule(bool mouse) {
    if (mouse)
        CellFocusMark = false;
    if (CurrentCourse == 0)
        return;
    if (CellFocusMark && SSCNEXT->isEnabled())
        pageStep(true);
    // Just the top row is searched; if it has no open cell, the focus stays where it is.
    for (int c = 0; c < CellsPerRow; ++c) {
        QLineEdit* cell = txtbk.value(FirstCellIndex + c);
        if (cellOnShow(FirstCellIndex + c) && cell->isEnabled()) {
            cell->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Marks the cell as the current one and colours it. The former cell gets its resting colour back
// first, which also works when the old and new cell are the same.
void FRMSPER::cellFocusIn(int index) {
    setCellBackground(txtbk.value(CurrentCell), cell_colors::Magenta);
    CurrentCell = index;
    QLineEdit* cell = txtbk[index];
    cell->selectAll();
    setCellBackground(cell, cell_colors::Cyan);
    // Tells nextFocusRule that the focus was last in a cell, so that focus reaching Next counts as
    // moving on.
    CellFocusMark = true;
}

// Moves to another cell, or does nothing if that cell is missing, closed or hidden.
void FRMSPER::moveTo(int t) {
    QLineEdit* cell = txtbk.value(t);
    if (!cell || !cell->isEnabled() || !cell->isVisible())
        return;
    // LeaveCell is given CurrentCell while it still names the old cell; setFocus leads to
    // cellFocusIn, which changes it, so the two cannot be swapped.
    LeaveCell(this, txtbk, cell_colors::Magenta, t, CurrentCell, false);
    cell->setFocus(Qt::OtherFocusReason);
    CurrentCell = t;
}

// Handles a key pressed in cell c. True means that the key is used up; false lets the line edit
// treat it as usual. Paging and movement keys are tried first, then Enter and Insert, then
// characters.
bool FRMSPER::cellKey(int c, QKeyEvent* ke) {
    const int R = kPageSize;
    const int C = CellsPerRow;
    const int F = FirstCellIndex;
    const PagedCells page{.first = F, .rows = R, .columns = C, .back = SSCBACK, .next = SSCNEXT,
                          .moveTo = [this](int t) { moveTo(t); },
                          .backPage = [this] { pageStep(false); },
                          .nextPage = [this] { pageStep(true); },
                          .firstPage = nullptr, // Home and End stay the cell's own
                          .lastPage = nullptr};
    if (pagedCellKey(page, c, ke->key()))
        return true;
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        sscsave->setEnabled(true);
        // A target that takes nothing (a student without the course) is passed over, and a
        // page is turned for that only while students remain.
        bool passing = false;
        // EnterStep holds the distance to the next cell for each column, as QuarterLocks last
        // worked it out.
        int t = c + EnterStep[c % C];
        for (;;) {
            // The target lies past the page, so the page turns and the target moves up by one page
            // of cells. With 10 rows of 24 columns, F + 245 becomes F + 5, in the top row.
            if (t >= F + R * C) {
                // Without the second test, Enter would run on through the empty pages, as their
                // cells are closed and would be passed one after another.
                if (!SSCNEXT->isEnabled() || (passing && PageOffset + R >= m_courseSize))
                    return true;
                pageStep(true);
                t -= R * C;
            }
            if (txtbk[t]->isEnabled()) {
                moveTo(t);
                return true;
            }
            passing = true;
            t += EnterStep[t % C];
        }
    }
    case Qt::Key_Insert: InsertMode::instance().toggle(); return true;
    default: break;
    }
    int code = keyPressCode(ke);
    // No character comes with this key, so it is left to the line edit.
    if (code == 0)
        return false;
    if (ke->text() == u",") {
        // Readers of these files split on commas: none is ever stored.
        code = '\\';
        CellKeyPress(this, txtbk, c, code, CurrentCell);
        txtbk[c]->insert(QStringLiteral("\\"));
        return true;
    }
    // CellKeyPress may set code to 0 to show that it has dealt with the character; any other value
    // lets the line edit insert it.
    CellKeyPress(this, txtbk, c, code, CurrentCell);
    return code == 0;
}

bool FRMSPER::eventFilter(QObject* watched, QEvent* event) {
    // The selection frame's and the Courses frame's logos act as the panel's does.
    if ((watched == Image1 || watched == Image2)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu))
        return QepScreen::eventFilter(QEPPIX, event);
    if (watched == SSCNEXT) {
        if (event->type() == QEvent::MouseButtonPress)
            CellFocusMark = false;
        else if (event->type() == QEvent::FocusIn && !m_quietFocus)
            nextFocusRule(static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
        // The button still gets its own event, so clicks and focus work as usual.
        return false;
    }
    auto* cell = qobject_cast<QLineEdit*>(watched);
    // A cell's position in txtbk is its index throughout; a widget that is not a cell gives -1 and
    // goes to the base class.
    const int i = cell ? int(txtbk.indexOf(cell)) : -1;
    if (i >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn: cellFocusIn(i); break;
        case QEvent::FocusOut: setCellBackground(cell, cell_colors::Magenta); break;
        case QEvent::MouseButtonPress: LeaveCell(this, txtbk, cell_colors::Magenta, i, CurrentCell, false); break;
        case QEvent::KeyPress:
            if (cellKey(i, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::KeyRelease:
            // Tested at key release because the typed character is in the cell by then. A filled
            // cell moves on through the same path as Enter, so closed cells and page turns are
            // treated alike.
            if (cellFilledUp(cell, static_cast<QKeyEvent*>(event))) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                cellKey(i, &enter);
                movedOnByItself();
                return true;
            }
            break;
        default: break;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

// Ends the course without writing anything: entries not yet saved are dropped. save also finishes
// here after a completed write.
void FRMSPER::quitCourse() {
    // The rows are blanked while CurrentCourse still tells which kind of row the course had.
    for (int p = 0; p < m_courseSize && p < m_rows.size(); ++p)
        m_rows[p] = blankClassRow(CurrentCourse == 1);
    m_courseSize = 0;
    CurrentCourse = 0;
    CellFocusMark = false;
    Frmcour->hide();
    frminpst->show();
    // The focus goes to the teacher list before the cells and buttons are switched off, so it does
    // not wander through them.
    flbteas->setFocus(Qt::OtherFocusReason);
    m_quietFocus = true;
    // CurrentCourse is 0 by now, so this closes the cells of both grids.
    applyCellStates();
    for (QPushButton* b : {sscquit, sscsave, SSCBACK, SSCNEXT})
        b->setEnabled(false);
    m_quietFocus = false;
}

// Writes the loaded course: counts through saveHomeroomCounts for the homeroom, marks through
// saveCourseEntries for other courses. A refused entry stops it before anything is stored.
void FRMSPER::save() {
    if (CurrentCourse == 0 || !checkEntriesOf(this))
        return;
    CountSave();
    StoreShownPage();
    ProgramState& s = qep();
    const bool homeroom = CurrentCourse == 1;
    s.CurrentFileName = (homeroom ? QStringLiteral("STUDENT.L") : QStringLiteral("PRREPORT.L")) + m_year;
    // Just the students of the class are passed on, without the empty rows added as padding.
    QVector<ProgressClassRow> rows = m_rows.mid(0, m_courseSize);
    ProgressSaveHooks hooks;
    hooks.retry = [](const QepError& e) { return showErrorScreen(e) == VerdictRetry; };
    ProgressSaveResult result;
    try {
        result = homeroom ? saveHomeroomCounts(m_roster, m_progress, rows, AttendanceAsOfDate, hooks)
                          : saveCourseEntries(m_roster, m_progress, CurrentCourse, rows, hooks);
    } catch (const QepError& e) {
        showErrorScreen(e);
        result.stopped = true;
    }
    // The rows go back as the save left them, before the test for a stop, so a further Save starts
    // from that state.
    for (int i = 0; i < rows.size(); ++i)
        m_rows[i] = rows[i];
    if (result.stopped)
        return; // the course stays loaded; what was written stays written
    if (!result.noSlot.isEmpty()) {
        QStringList who;
        // noSlot holds positions counted from 1, so position 3 is rows[2].
        for (int p : result.noSlot)
            who << QStringLiteral("#%1 %2").arg(rows[p - 1].StudentNo).arg(rows[p - 1].Name.trimmed());
        prompts().message(QStringLiteral("These students no longer have this course in their records; their entries were not saved: ")
                              + who.join(QStringLiteral(", ")) + u'.',
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    }
    // Reached even if some students had no place for the course; they have been named in the
    // message.
    quitCourse();
}

// Records attendance for one quarter across the roster. The files and quarter ends are made ready
// before m_running is set, so an early return has nothing to undo.
void FRMSPER::beginAttendance() {
    // Events are let through during the run, so this could otherwise be entered a second time.
    if (m_running)
        return;
    ProgramState& s = qep();
    int quarter = 1;
    for (int q = 0; q < OPTqu.size(); ++q)
        if (OPTqu[q]->isChecked())
            quarter = q + 1;
    // The run's own files: the screen may be left while the run lets events through.
    RecordFile roster, progress;
    s.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    if (runStep(1, [&] { roster.open(resolveFileName(ReportCardRecord::fileName(s.DataPath, m_year)), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting); })
        != StepOutcome::Done)
        return;
    QVector<int> ends;
    s.CurrentFileName = QStringLiteral("DAYDATE.L") + m_year;
    if (runStep(2, [&] { ends = readQuarterEnds(s.DataPath, m_year); }) != StepOutcome::Done)
        return; // nothing was counted
    s.CurrentFileName = QStringLiteral("PRREPORT.L") + m_year;
    if (runStep(4, [&] {
            progress.open(resolveFileName(ProgressReportRecord::fileName(s.DataPath, m_year)), ProgressReportRecord::kLength, RecordFile::Mode::ReadWriteExisting);
        }) != StepOutcome::Done)
        return;
    RosterCount = roster.count();
    m_running = true;
    cmdbegin->setEnabled(false);
    Gauge1->setValue(0);

    // The screen may be destroyed while events are handled. The pointer then turns null, which is
    // why it is tested before any member, m_closing included.
    QPointer<FRMSPER> self(this);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    ProgressAttendanceHooks hooks;
    hooks.progress = [&](int done, int total) {
        if (!self || m_closing)
            return false;
        // Whole-number division: 37 of 150 gives 24.
        Gauge1->setValue(total > 0 ? done * 100 / total : 100);
        // Events are let through at intervals of at least 30 milliseconds, which keeps the window
        // alive without stopping for them at each step.
        if (sinceEvents.elapsed() >= 30) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
        // Tested again because the events just handled may have closed the screen.
        return self && !m_closing;
    };
    hooks.retry = [&](const QepError& e) {
        if (!self || m_closing)
            return false;
        return showErrorScreen(e) == VerdictRetry;
    };
    const QString sdf = s.DataPath + QStringLiteral("SDF.L") + m_year;
    ProgressAttendanceResult result;
    try {
        result = recordProgressAttendance(roster, progress, sdf, ends, quarter, progressDateText(QDate::currentDate()), hooks);
    } catch (const QepError& e) {
        if (self && !m_closing)
            showErrorScreen(e);
        result.stopped = true;
    }
    // Past this point the members are used again, so a screen that is gone or closing must leave
    // here.
    if (!self || m_closing)
        return;
    m_running = false;
    cmdbegin->setEnabled(true);
    // After a stopped run the bar stays where it stood.
    if (!result.stopped)
        Gauge1->setValue(100);
}

} // namespace qm

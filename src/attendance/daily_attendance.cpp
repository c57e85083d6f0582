/*
 * Runs the entry screen for one school day's attendance list: the user picks a date, it is matched
 * against the school calendar, and the rows for that day are edited in a paged grid and saved.
 * Control runs from load, which reads the calendar and the roster, through the date panel to
 * Start, which checks for the preceding day's file, and on to BuildAttendanceList, which fills the
 * grid. ChosenDate, DayText and ChosenDay carry the chosen day between these steps, so the date
 * must be looked up before Start runs. Rows pass between grid and file through rows and setRows,
 * with numberAsRead kept beside them, and Save hands them over together with the rows first read
 * so that changes from other machines can be told apart. Captions, headings, the width of the
 * second column and the reason list come from a DayListConfig.
 */
#include "attendance/daily_attendance.h"
#include "base/encoding.h"
#include "attendance/calendar_editor.h"
#include "attendance/data/attendance_day_file.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/serial_dates.h"
#include "platform/prompts.h"
#include "shell/cell_board.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/pick_list.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace qm {

namespace {
// A pointer shared by all instances, so the date that load offers can come from something other
// than the system clock.
QDate (*g_attendanceToday)() = &QDate::currentDate;

const QColor kAttendanceCell(255, 192, 192);
const QColor kAttendanceKeyFocus(255, 255, 192);
// Used in two places that must agree: the grid paints a left cell with it, and applyLocks puts it
// on the current cell before deciding whether that cell is still open for typing.
const QColor kAttendanceLeft(0, 255, 0);
// The code letters the code cells take.
const QString kCodeKeys = QStringLiteral("TEWIORFLNPDSXBUAVGKYZ");

// The number is a school-day number, not a date. Start passes the day before the chosen one, so
// choosing day 41 names day 40 here.
QString attendanceWarningText(int previous) {
    return QStringLiteral("WARNING it does not appear that you took attendance on day ") + QString::number(previous)
        + QStringLiteral(".  If you did not have school on that day, you should delete it from your calendar--NOW. "
                         "Also, as per Section 104.1 of the NYS Regulations of the Commissioner of Education, 'a "
                         "record of each scheduled day of instruction during which the school is closed for all or "
                         "part of the day because of extraordinary circumstances...', must be kept, so you should add "
                         "a note to your calandar explaining the deleted day.");
}

} // namespace

// A null argument puts the system clock back, so g_attendanceToday can be called without a test.
// The setting outlives the screen that is open and holds until it is set again.
void FRMATEA::setToday(QDate (*today)()) { g_attendanceToday = today ? today : &QDate::currentDate; }

FRMATEA::FRMATEA(QWidget* parent) : FRMATEA(DayListConfig(), QStringLiteral("FRMATEA"), parent) {}

// Builds the widgets and connections but reads no data; load does that later. The grid comes first
// because the layout below places the line edits it owns, and the screen ends up with its cells
// locked and its list controls disabled until BuildAttendanceList opens a day.
FRMATEA::FRMATEA(const DayListConfig& config, const QString& formName, QWidget* parent) : QepScreen(parent), m_cfg(config) {
    setObjectName(formName);
    setClosePrompt(ClosePrompt::AskSaveExit);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int charW = QFontMetrics(fixed).horizontalAdvance(u'W');

    m_grid = new PagedGrid(this, {ListCapacity, RowsPerPage, {3, m_cfg.secondWidth, 30}, {4, 1, 30}, kAttendanceCell});
    m_grid->pagePrefix = QStringLiteral("Pg ");
    m_grid->keyboardFocusColor = kAttendanceKeyFocus;
    m_grid->leftCellColor = kAttendanceLeft;
    m_grid->advanceWhenFull = true;
    m_grid->storeField = [this](int field, const QString& text) -> QString {
        // The offset of 1000 keeps stored numbers four digits wide: a typed 12 is stored as
        // "1012", and an empty cell becomes "1000". Code that reads stored rows must take the 1000
        // off again, while the text in a cell is the bare number.
        if (field == 0) // the number typed, as the student number plus 1000
            return QString::number(toInt32(numericValue(text.trimmed().isEmpty() ? QString() : text)) + 1000).left(4);
        if (field == 1)
            return storeSecond(text);
        return text;
    };
    m_grid->showField = [this](int field, const QString& f) -> QString {
        if (field == 0) {
            const int v = toInt32(numericValue(f));
            // Undoes storeField: "1012" gives its last three digits "012", shown as "12". A stored
            // "1000" or a blank field is shown as an empty cell, so an unused row doesn't display
            // a zero.
            return v > 1000 ? QString::number(toInt32(numericValue(f.right(3)))) : QString();
        }
        return field == 1 ? showSecond(f) : f.trimmed();
    };
    // A row counts as used when it holds a student number above zero, that is, a stored value
    // above 1000. A code or an explanation alone does not make it used.
    m_grid->rowInUse = [this](int k) { return toInt32(numericValue(m_grid->row(k)[0])) > 1000; };
    m_grid->filterTyped = [this](int cell, const QString& typed) -> QString {
        // Cells run 0, 1, 2 across the first row and 3, 4, 5 across the second, so the remainder 1
        // picks out the code column. Typing in the number and explanation cells passes through
        // unchanged.
        return cell % CellsPerRow != 1 ? typed : filterSecond(typed);
    };
    // The grid's boxes stand empty beneath the date until a day is chosen, and painting each
    // one's frame anew was most of what opening the screen drew.
    for (QLineEdit* e : m_grid->txtbk)
        e->setStyle(CachedPanelStyle::shared());
    connect(m_grid, &PagedGrid::rowShown, this, &FRMATEA::rowShown);
    connect(m_grid, &PagedGrid::keyReleased, this, &FRMATEA::keyReleasedInCell);
    connect(m_grid, &PagedGrid::cellLeft, this, &FRMATEA::cellLeft);

    auto* outer = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    m_gridArea = new QWidget(this);
    auto* g = new QGridLayout(m_gridArea);
    g->setVerticalSpacing(1);
    // A row is two lines, and so is the heading: the explanation lies under the number.
    g->addWidget(namedLabel(m_gridArea, m_cfg.headings.value(0)), 0, 0, 1, 2);
    g->addWidget(namedLabel(m_gridArea, m_cfg.headings.value(1)), 0, 2, 1, 2);
    g->addWidget(namedLabel(m_gridArea, m_cfg.headings.value(2)), 1, 0, 1, 2);
    Lblnu.resize(RowsPerPage * CellsPerRow);
    LblBK.resize(RowsPerPage * CellsPerRow);
    for (int r = 0; r < RowsPerPage; ++r) {
        // The labels lie beneath the number and explanation cells, to take clicks on them when
        // they are locked.
        auto* under0 = namedLabel(m_gridArea, QString(), QStringLiteral("Lblnu"));
        // This index is a cell number, not a row number: row 2 gives 6 here and 8 for the
        // explanation label. The event filter uses it directly to unlock the cell, whereas the
        // name and meaning labels carry the plain row.
        under0->setProperty("index", 3 * r);
        under0->installEventFilter(this);
        auto* under2 = namedLabel(m_gridArea, QString(), QStringLiteral("LblBK"));
        under2->setProperty("index", 3 * r + 2);
        under2->installEventFilter(this);
        Lblnu[3 * r] = under0;
        LblBK[3 * r + 2] = under2;
        auto* name = namedLabel(m_gridArea, QString(), QStringLiteral("lblstud"));
        name->setProperty("index", r);
        name->setMinimumWidth(charW * 22);
        name->installEventFilter(this);
        auto* meaning = namedLabel(m_gridArea, QString(), QStringLiteral("lbloff"));
        meaning->setProperty("index", r);
        meaning->setMinimumWidth(charW * 14);
        lblstud << name;
        lbloff << meaning;
        QLineEdit* number = m_grid->txtbk[3 * r];
        QLineEdit* code = m_grid->txtbk[3 * r + 1];
        QLineEdit* expl = m_grid->txtbk[3 * r + 2];
        for (QLineEdit* e : {number, code, expl})
            e->setFont(fixed);
        // The entry check borrows the caption of the third lock box as the field's name. Save runs
        // checkEntriesOf before it counts or writes anything.
        checkEntryOn(expl, EntryCheck::text(30, m_cfg.locks.value(2).trimmed()));
        number->setFixedWidth(charW * 4 + 12);
        code->setFixedWidth(charW * (m_cfg.secondWidth + 1) + 12);
        expl->setFixedWidth(charW * 31 + 12);
        g->addWidget(under0, 2 + 2 * r, 0);
        g->addWidget(number, 2 + 2 * r, 0);
        g->addWidget(name, 2 + 2 * r, 1);
        g->addWidget(code, 2 + 2 * r, 2);
        g->addWidget(meaning, 2 + 2 * r, 3);
        g->addWidget(under2, 3 + 2 * r, 0, 1, 4, Qt::AlignLeft);
        g->addWidget(expl, 3 + 2 * r, 0, 1, 4, Qt::AlignLeft);
        // Each label takes the width of the edit it shares a layout cell with, so this has to
        // follow the fixed widths set above. Lowering the label then keeps it behind the edit.
        under0->setFixedWidth(number->width());
        under2->setFixedWidth(expl->width());
        under0->lower();
        under2->lower();
    }
    middle->addWidget(m_gridArea);

    auto* side = new QVBoxLayout;
    side->addWidget(namedLabel(this, QStringLiteral("locked")));
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(m_cfg.locks.value(i), this);
        c->setObjectName(QStringLiteral("Check1"));
        c->setProperty("index", i);
        // The boxes stand in column order, so Check1[cell % CellsPerRow] is the lock for any cell.
        // The number and explanation columns start locked and the code column open, which suits
        // going through an existing list to change codes.
        c->setChecked(i != 1);
        c->setToolTip(QStringLiteral("If this box is checked you will not be able to edit the corresponding data entry "
                                     "box.  You must click here to unlock the data entry box."));
        // The clicked signal comes from the user and not from setChecked, so code that sets a box
        // itself must call applyLocks afterwards, as BuildAttendanceList does.
        connect(c, &QCheckBox::clicked, this, &FRMATEA::applyLocks);
        side->addWidget(c);
        Check1 << c;
    }
    side->addSpacing(10);
    m_pickList = new StudentPickList(this);
    // Two pointers to one widget: m_pickList serves the sorted filling and the position lookup,
    // Cmbs the ordinary combo box calls.
    Cmbs = m_pickList;
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setMinimumContentsLength(24);
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbO = new QComboBox(this);
    cmbO->setObjectName(QStringLiteral("cmbO"));
    cmbO->setPlaceholderText(QStringLiteral("Reasons"));
    cmbO->setMinimumContentsLength(24);
    side->addWidget(Cmbs);
    side->addWidget(cmbO);
    // The reason list is still built and filled when the configuration has no reasons. Hiding it
    // lets the rest of the code use cmbO without testing for null.
    cmbO->setVisible(m_cfg.reasons);
    auto* applyRow = new QHBoxLayout;
    lblsn = namedLabel(this, QString(), QStringLiteral("lblsn"));
    lblsn->setMinimumWidth(charW * 8);
    lblsn->setFrameShape(QFrame::Panel);
    lblsn->setFrameShadow(QFrame::Sunken);
    SSCsn = namedButton(this, QStringLiteral("SSCsn"), QStringLiteral("&Apply"),
                        QStringLiteral("Click here to insert the data to the selected entry."));
    applyRow->addWidget(lblsn);
    applyRow->addWidget(SSCsn);
    side->addLayout(applyRow);
    side->addWidget(m_grid->lblpage);
    side->addStretch();
    middle->addLayout(side);
    outer->addLayout(middle);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sspcontrol"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(panel);
    QEPPIX = makeLogo(panel);
    installLogo(QEPPIX);
    bar->addWidget(QEPPIX);
    SSCNote = namedButton(panel, QStringLiteral("SSCNote"), QStringLiteral("Edit &Notes"));
    SSCSORT = namedButton(panel, QStringLiteral("SSCSORT"), QStringLiteral("S&ort"));
    sscquit = namedButton(panel, QStringLiteral("sscquit"), QStringLiteral("&Quit"),
                          QStringLiteral("Click here to exit this routine abandoning any changes."));
    sscsave = namedButton(panel, QStringLiteral("sscsave"), QStringLiteral("&Save"),
                          QStringLiteral("Click here to exit this routine, recording/saving the data."));
    m_grid->SSCBACK->setToolTip(QStringLiteral("Click here to move to the preceeding page of entries."));
    m_grid->SSCNEXT->setToolTip(QStringLiteral("Click here to move to the next page of entries."));
    m_grid->sscfirst->setToolTip(QStringLiteral("Click here to move to the first entry."));
    m_grid->ssclast->setToolTip(QStringLiteral("Click here to move to the last entry."));
    m_grid->sscdelete->setToolTip(QStringLiteral("Click here to remove the selected entry."));
    m_grid->sscinsert->setToolTip(QStringLiteral("Click here to insert a new entry before the selected entry."));
    for (QPushButton* b : {SSCNote, SSCSORT, m_grid->SSCNEXT, m_grid->SSCBACK, m_grid->ssclast, m_grid->sscfirst,
                           m_grid->sscdelete, m_grid->sscinsert, sscquit, sscsave})
        bar->addWidget(b);
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(panel);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
    outer->addWidget(panel);

    // The date stage and the warning lie over the grid.
    FRMDate = new QGroupBox(this);
    FRMDate->setObjectName(QStringLiteral("FRMDate"));
    FRMDate->setAutoFillBackground(true);
    auto* dl = new QGridLayout(FRMDate);
    auto* dateLogo = makeLogo(FRMDate, QStringLiteral("Image1"));
    dl->addWidget(dateLogo, 0, 0, 2, 1, Qt::AlignTop);
    lbldate = namedLabel(FRMDate, QStringLiteral("Select the Date you wish to use"), QStringLiteral("lbldate"));
    dl->addWidget(lbldate, 0, 1, 1, 3);
    TXTDate = new QLineEdit(FRMDate);
    TXTDate->setObjectName(QStringLiteral("TXTDate"));
    TXTDate->setMaxLength(10);
    TXTDate->setFixedWidth(charW * 10 + 10);
    TXTDate->installEventFilter(this);
    dl->addWidget(TXTDate, 1, 1);
    SPBDate = makeSpinArrows(FRMDate, QStringLiteral("SPBDate"), &SPBDateUp, &SPBDateDown);
    dl->addWidget(SPBDate, 1, 2);
    LBLday = namedLabel(FRMDate, QString(), QStringLiteral("LBLday"));
    LBLday->setMinimumWidth(charW * 26);
    dl->addWidget(LBLday, 2, 1, 1, 3);
    SSCSTART = namedButton(FRMDate, QStringLiteral("SSCSTART"), QStringLiteral("&Start"));
    SSCExit = namedButton(FRMDate, QStringLiteral("SSCExit"), QStringLiteral("E&xit"),
                          QStringLiteral("Clicking here will return you to the Master Menu."));
    dl->addWidget(SSCSTART, 3, 1);
    dl->addWidget(SSCExit, 3, 2, 1, 2);

    FRMWarn = new QGroupBox(QStringLiteral("WARNING"), this);
    FRMWarn->setObjectName(QStringLiteral("FRMWarn"));
    FRMWarn->setAutoFillBackground(true);
    auto* wl = new QGridLayout(FRMWarn);
    wl->addWidget(makeLogo(FRMWarn, QStringLiteral("Image2")), 0, 0, Qt::AlignTop);
    lblwarn = namedLabel(FRMWarn, QString(), QStringLiteral("lblwarn"));
    lblwarn->setWordWrap(true);
    lblwarn->setFixedWidth(charW * 56);
    wl->addWidget(lblwarn, 0, 1, 1, 2);
    SSCEDcal = namedButton(FRMWarn, QStringLiteral("SSCEDcal"), QStringLiteral("Edit &Calendar"));
    SSCignore = namedButton(FRMWarn, QStringLiteral("SSCignore"), QStringLiteral("&Ignore Advise"));
    wl->addWidget(SSCEDcal, 1, 1);
    wl->addWidget(SSCignore, 1, 2);
    FRMWarn->hide();

    // Everything of the grid waits for a day.
    for (QWidget* w : {static_cast<QWidget*>(SSCNote), static_cast<QWidget*>(SSCSORT), static_cast<QWidget*>(sscquit),
                       static_cast<QWidget*>(sscsave), static_cast<QWidget*>(Cmbs), static_cast<QWidget*>(cmbO),
                       static_cast<QWidget*>(SSCsn)})
        w->setEnabled(false);
    for (int i = 0; i < m_grid->cellCount(); ++i)
        m_grid->setCellLocked(i, true);
    // Runs parallel to the grid's rows, with entry k - 1 belonging to row k. setRows and rows
    // index it without a bounds check, so it must keep ListCapacity entries.
    NumberAsRead.resize(ListCapacity);

    // A date typed after a wrong one is looked up by Start itself, so the mouse alone will do.
    connect(TXTDate, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty())
            SSCSTART->setEnabled(true);
    });
    // The typed date is looked up again before starting, because DayText may still belong to an
    // earlier date. The lookup disables the button when no school day matches, so its enabled
    // state serves as the result.
    connect(SSCSTART, &QPushButton::clicked, this, [this] {
        dateLeft();
        if (SSCSTART->isEnabled())
            Start();
    });
    connect(SSCExit, &QPushButton::clicked, this, &FRMATEA::Quit);
    connect(SSCignore, &QPushButton::clicked, this, &FRMATEA::Ignore);
    connect(SSCEDcal, &QPushButton::clicked, this, &FRMATEA::DeleteCalendarDay);
    connect(SPBDateUp, &QToolButton::clicked, this, &FRMATEA::spinUp);
    connect(SPBDateDown, &QToolButton::clicked, this, &FRMATEA::spinDown);
    connect(SSCsn, &QPushButton::clicked, this, &FRMATEA::Apply);
    connect(SSCSORT, &QPushButton::clicked, this, &FRMATEA::Sort);
    connect(sscsave, &QPushButton::clicked, this, &FRMATEA::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMATEA::Quit);
    connect(SSCNote, &QPushButton::clicked, this, [this] { ShowNotesScreen(this); });
    connect(Cmbs, qOverload<int>(&QComboBox::activated), this, [this](int i) { pick(Cmbs, i); });
    connect(cmbO, qOverload<int>(&QComboBox::activated), this, [this](int i) { pick(cmbO, i); });
    // Typing in the grid makes saving possible. Apply and Sort change rows without relying on this
    // signal and enable the button themselves.
    connect(m_grid, &PagedGrid::edited, this, [this] { sscsave->setEnabled(true); });
}

FRMATEA::~FRMATEA() = default;

// The two overlay frames have to be centred again by hand whenever the window changes size.
void FRMATEA::resizeEvent(QResizeEvent* event) {
    QepScreen::resizeEvent(event);
    placeFrames();
}

// Centres both frames across the window and sets them toward the top. In a window 800 by 600, a
// frame of 300 by 200 goes to x = 250 and y = 150 - 50 = 100. The lower bound of 0 keeps the top
// left corner in view when the window is smaller than the frame.
void FRMATEA::placeFrames() {
    for (QWidget* f : {static_cast<QWidget*>(FRMDate), static_cast<QWidget*>(FRMWarn)}) {
        f->adjustSize();
        f->move(qMax(0, (width() - f->width()) / 2), qMax(0, height() / 4 - f->height() / 4));
        f->raise();
    }
}

// Prepares the date stage. YearCode is set first because the calendar and roster names are built
// from it, and the calendar is read before today's date is looked up in it. Any failure in the
// calendar or roster step closes the screen.
void FRMATEA::load() {
    ProgramState& s = qep();
    m_grid->setPageTop(0);
    YearCode = s.CurrentYearCode;
    setWindowTitle(m_cfg.caption + YearCode);
    FRMDate->setTitle(m_cfg.dateCaption + YearCode);
    NewDay = false;
    SpinForward = true;
    // A calendar that is missing or short leaves nothing to record a day against.
    if (!readCalendar())
        return;
    TXTDate->setText(g_attendanceToday().toString(QStringLiteral("MM-dd")));
    // The lookup is silent here: opening the screen on a weekend or holiday should not greet the
    // user with a message box. DayText becomes "0" in that case.
    DayText = QString::number(lookUpSchoolDay(TXTDate->text(), false));

    cmbO->clear();
    cmbO->addItem(QString());
    for (const QString& t : attendanceCodeTexts())
        cmbO->addItem(t);
    cmbO->setCurrentIndex(-1);

    const QString sdf = rosterPath();
    s.CurrentFileName = rosterName();
    if (runStep(5, [&] {
            RecordFile f(resolveFileName(sdf), StudentDataRecord::kLength);
            StudentCount = f.count();
            Cmbs->clear();
            // A blank first entry with student number 0. The other entries carry their record
            // number as item data, and pick reads that number rather than the list position, which
            // sorting changes.
            Cmbs->addItem(QString(), 0);
            QVector<std::pair<QString, int>> entries;
            entries.reserve(StudentCount);
            f.readEach(StudentCount, [&](int n, const QByteArray& raw) {
                // The name read once: the record's free test reads it again.
                const QString name = StudentDataRecord(raw).studentName();
                entries.append({nameIsFree(name) ? freeRecordListText(n) : name.trimmed(), n});
            });
            m_pickList->setSortedEntries(std::move(entries));
            Cmbs->setCurrentIndex(-1);
        }) != StepOutcome::Done) {
        leave();
        return;
    }
    FitComboDropWidth(this, Cmbs);
    FitComboDropWidth(this, cmbO);
    placeFrames();
    TXTDate->setFocus();
}

// Reads the calendar into m_calendar. On failure it has already closed the screen by the time it
// returns false, so a caller must return at once and leave the widgets alone.
bool FRMATEA::readCalendar() {
    ProgramState& s = qep();
    s.CurrentFileName = calendarName();
    const QString name = calendarPath();
    if (runStep(2, [&] {
            m_calendar = DayDateCalendar::read(name);
            // Throwing inside the step sends a calendar that is too short down the same error path
            // as one that cannot be read.
            if (!m_calendar.coversSchoolDays())
                throw QepError(err::InputPastEnd, s.CurrentFileName);
        }) != StepOutcome::Done) {
        leave();
        return false;
    }
    return true;
}

// The way out without saving: edits still in the grid are dropped. Failed steps and Quit both come
// through here.
void FRMATEA::leave() {
    m_grid->clearRows();
    CloseFormToMenu(this);
}

void FRMATEA::unload() { m_grid->clearRows(); }

// Any text that isn't empty enables Start, including a request to enter a date. Callers showing
// such a request must disable the button after this call, not before it.
void FRMATEA::setDayLabel(const QString& text) {
    LBLday->setText(text);
    SSCSTART->setEnabled(!text.isEmpty());
}

// Turns a typed month and day into a full date of the school year, leaves it in ChosenDate and
// returns its school-day number, or 0 when the calendar has no such day. ChosenDate is replaced
// even when there is no match, while DayText is left for the caller to set from the result.
int FRMATEA::lookUpSchoolDay(const QString& typed, bool showMessage) {
    ChosenDate = schoolYearDateText(typed, YearCode);
    const int day = m_calendar.schoolDayOf(ChosenDate);
    if (!day && showMessage)
        prompts().message(QStringLiteral("NO MATCH ") + ChosenDate + QStringLiteral("\nis not listed as a school day.\n")
                              + m_cfg.calendarOption + QStringLiteral(" or reenter today's date (MM-DD)."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    if (!day) {
        setDayLabel(QStringLiteral("PLEASE ENTER DATE."));
        // Must follow setDayLabel, which has just enabled the button because the label has text.
        SSCSTART->setEnabled(false);
        SPBDate->hide();
    } else {
        setDayLabel(ChosenDate + QStringLiteral(" is day ") + QString::number(day));
    }
    return day;
}

// Shows a day by its number. School days count from 1 and the date list from 0, so day 40 is read
// at index 39. The label is built from DayText, so the caller must set that first.
void FRMATEA::showDay(int day) {
    ChosenDate = m_calendar.dates.value(day - 1);
    TXTDate->setText(ChosenDate.left(5));
    setDayLabel(ChosenDate + QStringLiteral(" is day ") + DayText);
}

// Walks from a month and day, one calendar date at a time in the direction of SpinForward, until
// it meets a school day. The starting date itself is tried first, so callers move one date on
// before calling. It gives up with day 0 when the text runs empty or the limit is reached.
int FRMATEA::stepToSchoolDay(const QString& typed) {
    QString text = typed;
    // A year of steps passes every date of the school year.
    for (int step = 0; step <= 366 && !text.isEmpty(); ++step) {
        ChosenDate = schoolYearDateText(text, YearCode);
        const int day = m_calendar.schoolDayOf(ChosenDate);
        if (day) {
            TXTDate->setText(ChosenDate.left(5));
            DayText = QString::number(day);
            setDayLabel(ChosenDate + QStringLiteral(" is day ") + DayText);
            return day;
        }
        text = stepSchoolMonthDay(text, YearCode, SpinForward ? 1 : -1);
    }
    DayText = QStringLiteral("0");
    setDayLabel(QStringLiteral("PLEASE ENTER DATE."));
    SSCSTART->setEnabled(false);
    return 0;
}

// Above day 1 this goes straight to the preceding school day, so day 41 becomes day 40 and the
// dates without school between them are skipped. From day 1, or from 0 when no day is chosen,
// there is no lower number to use, so it steps back by calendar date and searches.
void FRMATEA::spinDown() {
    const int day = DayText.toInt();
    if (day > 1) {
        DayText = QString::number(day - 1);
        showDay(day - 1);
        return;
    }
    SpinForward = false;
    TXTDate->setText(stepSchoolMonthDay(ChosenDate.left(5), YearCode, -1));
    stepToSchoolDay(TXTDate->text());
}

// The counterpart of spinDown: below the last school day the number goes up by one, and with no
// day chosen the step from 0 leads to day 1. At the last school day it searches forward by
// calendar date instead.
void FRMATEA::spinUp() {
    SpinForward = true;
    const int day = DayText.toInt();
    if (day >= DayDateCalendar::kSchoolDays) {
        TXTDate->setText(stepSchoolMonthDay(ChosenDate.left(5), YearCode, 1));
        stepToSchoolDay(TXTDate->text());
        return;
    }
    // DayText has to change before showDay, which puts it in the label.
    DayText = QString::number(day + 1);
    showDay(day + 1);
}

// Looks up the typed date and reports a date that isn't a school day. The lookup may put up a
// message box, and events handled while it is open can lead back here; the flag turns such a
// second call away so the message isn't stacked.
void FRMATEA::dateLeft() {
    if (m_dateLeftRunning)
        return;
    m_dateLeftRunning = true;
    DayText = QString::number(lookUpSchoolDay(TXTDate->text(), true));
    m_dateLeftRunning = false;
}

// Leaves the date stage with the day held in DayText and ChosenDate. If the preceding school day
// has no file that opens, the warning comes up and the list waits for the user's answer there.
void FRMATEA::Start() {
    FRMDate->hide();
    ChosenDay = DayText.toInt();
    setWindowTitle(m_cfg.caption + YearCode + QStringLiteral(" -- ") + ChosenDate + QStringLiteral(" Day ") + DayText);
    const int previous = ChosenDay - 1;
    // Day 1 has no school day before it in this year, so there is nothing to warn about.
    if (previous <= 0) {
        BuildAttendanceList();
        return;
    }
    // Taken that day when its file opens; any failure to open it gets the warning.
    QFile f(resolveFileName(qep().DataPath + dayFileName(previous)));
    if (f.open(QIODevice::ReadOnly)) {
        f.close();
        BuildAttendanceList();
        return;
    }
    lblwarn->setText(warningText(previous));
    // A word-wrapped label's height depends on its width, so it is fixed here for the new text
    // before placeFrames sizes the frame around it.
    lblwarn->setFixedHeight(lblwarn->heightForWidth(lblwarn->width()));
    open_files::closeAll();
    placeFrames();
    FRMWarn->show();
    FRMWarn->raise();
}

void FRMATEA::Ignore() {
    FRMWarn->hide();
    BuildAttendanceList();
}

// Answers the warning by having the calendar editor remove the day before the chosen one. The
// chosen date stays the same but its number drops: with day 41 chosen, day 40 is deleted and the
// date becomes day 40. The list is then opened under the new number.
void FRMATEA::DeleteCalendarDay() {
    ProgramState& s = qep();
    const int previous = ChosenDay - 1;
    // The editor is shown under its own option code, and this screen's code is put back once the
    // deletion has been tried, whether or not it succeeded.
    s.OptionCode = m_cfg.editorCode;
    // Pending events are processed and another screen runs before control returns, and this screen
    // could be destroyed in that time. No member may be touched until the guard has been tested.
    QPointer<FRMATEA> guard(this);
    auto* editor = qobject_cast<FRMATED*>(ScreenRegistry::show(QStringLiteral("FRMATED")));
    QApplication::processEvents();
    const bool deleted = editor && editor->deleteDayAndSave(previous);
    if (!guard)
        return;
    s.OptionCode = m_cfg.code;
    if (!deleted)
        return; // the editor stays open and says why; the warning stays too
    if (QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP")); menu && menu->isVisible())
        menu->hide();
    // The calendar in memory still has the deleted day in it, so it is read again before any day
    // number is used.
    if (!readCalendar())
        return;
    // ChosenDay, DayText and the window title must move together, because the day file's name and
    // the check against the calendar are both taken from DayText.
    ChosenDay -= 1;
    DayText = QString::number(ChosenDay);
    setWindowTitle(m_cfg.caption + YearCode + QStringLiteral(" -- ") + ChosenDate + QStringLiteral(" Day ") + DayText);
    Ignore();
    // Opening the list can fail and close this screen, in which case the success message and the
    // notes don't follow.
    if (!guard || isUnloaded())
        return;
    prompts().message(QStringLiteral("The day has been deleted from your calendar"), MsgButtons::Ok,
                      MsgIcon::Information, QStringLiteral("QEP"));
    dayDeleted();
    raise();
}

// Opens the day in DayText: unlocks the controls, reads the day's rows or starts an empty list,
// and sets the focus. It also fixes m_dayFile, NewDay and m_readRows, which Save depends on later.
void FRMATEA::BuildAttendanceList() {
    ProgramState& s = qep();
    sscquit->setEnabled(true);
    Cmbs->setEnabled(true);
    cmbO->setEnabled(true);
    for (int i = 0; i < m_grid->cellCount(); ++i)
        m_grid->setCellLocked(i, false);
    const int day = DayText.toInt();
    m_dayFile = dayFileName(day);
    s.CurrentFileName = m_dayFile;
    LinesRead = 0;
    m_grid->clearRows();
    NumberAsRead.fill(QString());
    std::optional<QVector<AttendanceRow>> entries;
    // A day file there but unreadable must never become an empty list a save would write.
    bool moved = false;
    if (runStep(3, [&] {
            const QString folder = dayFolder();
            if (!QFileInfo::exists(resolveFileName(folder)))
                QDir().mkpath(resolveFileName(folder));
            // Not while another machine saves this day or moves the calendar's days.
            const QString calendar = calendarPath();
            const auto lock = lockCalendarDay(calendar, day, false);
            // The number was worked out from the calendar read earlier, so it is checked against a
            // fresh copy while the lock is held. If day 40 now falls on another date, reading its
            // file would show that date's rows under the chosen one.
            moved = DayDateCalendar::read(calendar).dates.value(day - 1) != ChosenDate;
            if (!moved)
                entries = readDayRows(s.DataPath + m_dayFile);
        }) != StepOutcome::Done) {
        leave();
        return;
    }
    if (moved) {
        prompts().message(QStringLiteral("The calendar was changed on another machine: ") + ChosenDate
                              + QStringLiteral(" is no longer day ") + DayText + QStringLiteral(".  Please choose the day again."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        leave();
        return;
    }
    // No value means there is no list for this day yet, which differs from a file holding no rows.
    // Save passes the distinction on to the saving code.
    NewDay = !entries.has_value();
    // The rows as first read, kept apart from the grid so that saving can compare them with both
    // the user's edits and what the file holds by then.
    m_readRows = entries.value_or(QVector<AttendanceRow>());
    if (NewDay) {
        // A new list needs its numbers and explanations typed, so those columns are unlocked. For
        // an existing day the boxes stay as they stand.
        Check1[0]->setChecked(false);
        Check1[2]->setChecked(false);
    } else {
        setRows(*entries);
        LinesRead = int(entries->size());
    }
    m_grid->insertDeleteOnFocus = NewDay;
    m_grid->setPageTop(0);
    m_grid->showPage();
    applyLocks();
    m_grid->updatePageLabel();
    if (LinesRead > 0) {
        m_grid->sscfirst->setEnabled(true);
        m_grid->ssclast->setEnabled(true);
    }
    m_grid->SSCNEXT->setEnabled(true);
    SSCSORT->setEnabled(true);
    SSCNote->setEnabled(true);
    // Takes the first open cell of the top row. On a new day that is the number cell; on an
    // existing day with the number column locked it is the code cell.
    for (int i : {0, 1})
        if (!m_grid->isCellLocked(i)) {
            m_grid->focusCell(i);
            break;
        }
}

// Returns ListCapacity entries, unused rows included, with the numbers still in stored form such
// as "1012". The visible page is stored first, since its latest typing may exist only in the line
// edits.
QVector<AttendanceRow> FRMATEA::rows() {
    m_grid->storePage();
    QVector<AttendanceRow> out(ListCapacity);
    for (int k = 1; k <= ListCapacity; ++k) {
        const QStringList& f = m_grid->row(k);
        AttendanceRow& r = out[k - 1];
        r.number = f[0];
        // An empty code becomes a space, so a row has a real character for its code.
        r.code = f[1].isEmpty() ? QChar(u' ') : f[1].at(0);
        r.explanation = f[2];
        r.numberAsRead = NumberAsRead[k - 1];
    }
    return out;
}

// Replaces the grid's contents with the given rows and clears those past the end of the list, so a
// shorter list leaves nothing behind. It does not repaint; the caller shows the page afterwards.
void FRMATEA::setRows(const QVector<AttendanceRow>& rows) {
    for (int k = 1; k <= ListCapacity; ++k) {
        if (k > rows.size()) {
            m_grid->clearRow(k);
            NumberAsRead[k - 1].clear();
            continue;
        }
        const AttendanceRow& r = rows[k - 1];
        m_grid->setField(k, 0, r.number);
        m_grid->setField(k, 1, QString(r.code.isNull() ? QChar(u' ') : r.code));
        m_grid->setField(k, 2, r.explanation);
        // The number as read travels with its row. After a sort, entry k - 1 must describe the row
        // that now stands at k.
        NumberAsRead[k - 1] = r.numberAsRead;
    }
}

// Maps a student number to its place in the name list, which is in sorted order rather than in
// number order.
int FRMATEA::nst(int number) const { return m_pickList->positionOf(number, StudentCount); }

QString FRMATEA::studentNameOf(int number) const { return Cmbs->itemText(nst(number)); }

// Fills the labels beside a row from its stored fields, so the 1000 has to come off: "1012" looks
// up student 12. Values up to 1000 mean no student and give a blank name.
void FRMATEA::rowShown(int screenRow, int row) {
    const QStringList& f = m_grid->row(row);
    const int v = toInt32(numericValue(f[0]));
    lblstud[screenRow]->setText(v > 1000 ? studentNameOf(v - 1000) : QString());
    if (m_cfg.reasons)
        lbloff[screenRow]->setText(attendanceCodeMeaning(f[1].isEmpty() ? QChar(u' ') : f[1].at(0)));
}

// Updates the labels while the user types. Unlike rowShown it reads the line edit, which holds the
// bare number without the 1000.
void FRMATEA::keyReleasedInCell(int cell, QKeyEvent*) {
    const int r = cell / CellsPerRow;
    QLineEdit* e = m_grid->txtbk[cell];
    switch (cell % CellsPerRow) {
    case 0: {
        const int v = toInt32(numericValue(e->text()));
        // The roster's record count is the highest number accepted. With 450 records, typing 451
        // passes 4 and 45 and is wiped at the third digit.
        if (v > StudentCount) {
            e->clear();
            return;
        }
        lblstud[r]->setText(studentNameOf(v));
        break;
    }
    case 1:
        if (m_cfg.reasons)
            lbloff[r]->setText(attendanceCodeMeaning(e->text().isEmpty() ? QChar(u' ') : e->text().at(0)));
        break;
    default: break;
    }
}

// Locks a number or explanation cell again once it is left, if its column's box is checked. This
// ends the unlocking of a single cell that a click on the label beneath it allows. The code column
// is left out and follows its box through applyLocks alone.
void FRMATEA::cellLeft(int cell) {
    const int col = cell % CellsPerRow;
    if (col != 1 && Check1[col]->isChecked())
        m_grid->setCellLocked(cell, true);
}

// Applies the three boxes to every cell on the page, which also ends any single-cell unlocking.
// The current cell first gets the colour of a left cell and regains the focus colour only if it is
// still open.
void FRMATEA::applyLocks() {
    const int current = m_grid->currentCell();
    setCellBackground(m_grid->txtbk[current], kAttendanceLeft);
    for (int i = 0; i < m_grid->cellCount(); ++i)
        m_grid->setCellLocked(i, Check1[i % CellsPerRow]->isChecked());
    if (!m_grid->isCellLocked(current))
        setCellBackground(m_grid->txtbk[current], cell_colors::Focused);
}

// Holds the choice in lblsn until Apply is pressed, as "S 12" for student 12 or "R-T" for the code
// T. Both prefixes are two characters long, and Apply relies on that when it cuts the value out.
void FRMATEA::pick(QComboBox* list, int index) {
    if (index < 0)
        return;
    if (list == Cmbs)
        lblsn->setText(QStringLiteral("S ") + QString::number(Cmbs->itemData(index).toInt()));
    else
        lblsn->setText(QStringLiteral("R-") + cmbO->itemText(index).left(1));
    SSCsn->setEnabled(true);
}

// Puts the choice waiting in lblsn into the current row, then moves on to the next open cell. The
// label's text is the only record of the choice, so its first letter decides which column is
// filled.
void FRMATEA::Apply() {
    const QString pending = lblsn->text();
    const int row = m_grid->currentCell() / CellsPerRow;
    int filled = -1;
    if (pending.startsWith(u'S')) {
        filled = 3 * row;
        m_grid->txtbk[filled]->setText(pending.mid(2));
        lblstud[row]->setText(studentNameOf(toInt32(numericValue(pending.mid(2)))));
        sscsave->setEnabled(true);
    } else if (pending.startsWith(u'R')) {
        filled = 3 * row + 1;
        const QString letter = pending.mid(2, 1);
        m_grid->txtbk[filled]->setText(letter);
        const int k = attendanceCodePosition(letter);
        // The position counts from 1, with 0 for a letter that isn't found, hence the k - 1. The
        // first two characters of the text are dropped and at most 20 of the rest are shown.
        lbloff[row]->setText(k ? attendanceCodeTexts().at(k - 1).mid(2).left(20) : QString());
        sscsave->setEnabled(true);
    }
    // Looks at the three cells after the one just filled. Filling the number of screen row 2 fills
    // cell 6 and tries 7, 8 and 9, so the search can run into the next row. Past the last cell the
    // focus stays where it is.
    const int from = filled < 0 ? 1 : filled + 1;
    for (int i = from; i < from + 3 && i < m_grid->cellCount(); ++i)
        if (!m_grid->isCellLocked(i)) {
            m_grid->focusCell(i);
            break;
        }
}

// Sorts a copy of the rows, so a failed step leaves the grid's order as it was. The roster's
// record count is refreshed on the way, which also moves the limit for typed numbers.
void FRMATEA::Sort() {
    QVector<AttendanceRow> list = rows();
    ProgramState& s = qep();
    s.CurrentFileName = rosterName();
    const QString sdf = rosterPath();
    if (runStep(6, [&] {
            sortRows(list);
            if (QFileInfo::exists(resolveFileName(sdf))) {
                RecordFile f(resolveFileName(sdf), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
                StudentCount = f.count();
            }
        }) != StepOutcome::Done)
        return;
    setRows(list);
    m_grid->showPage();
    sscsave->setEnabled(true);
}

// Checks the entries, collects the rows and hands them to saveRows. The screen closes after a
// successful save, and also when the calendar has changed, since the day number can then no longer
// be relied on. After other failures the rows stay in the grid for another try.
void FRMATEA::Save() {
    if (!checkEntriesOf(this))
        return;
    CountSave();
    ProgramState& s = qep();
    QVector<AttendanceRow> list = rows();
    DaySaveHooks hooks;
    hooks.retry = [](const QepError& e) { return showErrorScreen(e) == VerdictRetry; };
    // Points at the member rather than a copy, so m_readRows must stay unchanged until saveRows
    // returns.
    hooks.asRead = &m_readRows;
    hooks.calendarPath = calendarPath();
    hooks.dayDate = ChosenDate;
    s.CurrentFileName = rosterName();
    const DaySaveResult r = saveRows(list, hooks);
    if (!r.saved) {
        prompts().message(r.failure, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        if (r.calendarChanged) {
            leave();
            return;
        }
        // saveRows receives the list by reference and may change it, so the grid is filled again
        // from the list to keep the two in step.
        setRows(list);
        m_grid->showPage();
        return;
    }
    if (!r.notApplied.isEmpty())
        prompts().message(QStringLiteral("This day was saved on another machine while you worked, and its rows are kept.  "
                                         "These rows of yours changed rows that machine had changed, and were not saved:\n")
                              + r.notApplied.join(u'\n'),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    m_grid->clearRows();
    CloseFormToMenu(this);
}

void FRMATEA::Quit() { leave(); }

// ---- Daily attendance's own files and codes ------------------------------------------

QString FRMATEA::calendarName() const { return QStringLiteral("DAYDATE.L") + YearCode; }
QString FRMATEA::calendarPath() const { return DayDateCalendar::fileName(qep().DataPath, YearCode); }
QString FRMATEA::rosterName() const { return QStringLiteral("SDF.L") + YearCode; }
QString FRMATEA::rosterPath() const { return StudentDataRecord::fileName(qep().DataPath, YearCode); }
QString FRMATEA::dayFileName(int day) const { return AttendanceDayFile::relativeName(YearCode, day); }
QString FRMATEA::dayFolder() const { return DayDateCalendar::attendanceFolder(qep().DataPath, YearCode); }

// Passes a missing value through as it is, so BuildAttendanceList can tell a day with no list from
// a day whose list is empty.
std::optional<QVector<AttendanceRow>> FRMATEA::readDayRows(const QString& path) {
    const auto entries = AttendanceDayFile::read(path);
    if (!entries)
        return std::nullopt;
    return rowsOfDayFile(*entries);
}

void FRMATEA::sortRows(QVector<AttendanceRow>& rows) { SortAttendanceList(rows, rosterPath()); }

// Relies on DayText, NewDay and m_dayFile as BuildAttendanceList left them, so it must not run
// before a day has been opened.
DaySaveResult FRMATEA::saveRows(QVector<AttendanceRow>& rows, const DaySaveHooks& hooks) {
    return SaveDayAttendance(rows, DayText.toInt(), NewDay, rosterPath(), qep().DataPath + m_dayFile, hooks);
}

// A blank code is kept as one space rather than an empty field, and showSecond trims it away again
// for display.
QString FRMATEA::storeSecond(const QString& text) const { return text.isEmpty() ? QStringLiteral(" ") : text.left(1); }
QString FRMATEA::showSecond(const QString& field) const { return field.trimmed(); }

// Accepts a key when its capital is in kCodeKeys and returns that capital; for others, such as M,
// it returns an empty string. The typed text must hold at least one character, since the first is
// read without a test.
QString FRMATEA::filterSecond(const QString& typed) const {
    const QChar up = storedCapital(typed.at(0));
    return kCodeKeys.contains(up) ? QString(up) : QString();
}

QString FRMATEA::warningText(int previous) const { return attendanceWarningText(previous); }

// Opens the notes straight after a deletion, because the warning tells the user to record why the
// day was removed.
void FRMATEA::dayDeleted() { ShowNotesScreen(this); }

// Handles the date field, clicks on the labels under locked cells, and double clicks on a
// student's name to show the picture. The labels are told apart by object name, so renaming one in
// the constructor disconnects it here.
bool FRMATEA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TXTDate) {
        switch (event->type()) {
        // Selects the five characters of the month and day, so typing replaces them.
        case QEvent::FocusIn: TXTDate->setSelection(0, 5); break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k != Qt::Key_Return && k != Qt::Key_Enter)
                break;
            // Enter acts like a double click: look the date up, then start if a school day was
            // found.
            [[fallthrough]];
        }
        case QEvent::MouseButtonDblClick:
            dateLeft();
            if (SSCSTART->isEnabled())
                Start();
            return true;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Leaving the field looks the date up, except when the user merely switches to another
            // window or opens a popup. The visibility test skips the lookup once the date stage
            // has been closed.
            if (FRMDate->isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                dateLeft();
            break;
        }
        default: break;
        }
        return QepScreen::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* l = qobject_cast<QLabel*>(watched)) {
            const int i = l->property("index").toInt();
            if (l->objectName() == u"Lblnu" && m_grid->isCellLocked(i)) {
                // An empty number may be typed; a student's number stays locked.
                if (toInt32(numericValue(m_grid->txtbk[i]->text())) == 0)
                    m_grid->setCellLocked(i, false);
                return true;
            }
            if (l->objectName() == u"LblBK" && m_grid->isCellLocked(i)) {
                m_grid->setCellLocked(i, false);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // An empty name label has no student behind it, so the double click falls through to the
        // base class.
        if (auto* l = qobject_cast<QLabel*>(watched); l && l->objectName() == u"lblstud" && !l->text().isEmpty()) {
            ShowStudentPicture(l->text());
            return true;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

/*
 * Runs the screen that adds detention entries or edits those in DETNEW.L, a choice load makes from
 * the option code. When adding, a date frame comes first, and its Start button opens the grid to
 * typed rows and to students marked tardy on a chosen attendance day. When editing, the rows as
 * read are kept beside the grid, so unchanged ones pass the checks and the save can be given both.
 * SelectedSchoolDay and SelectedDate carry the chosen day from the date handlers to the tardy
 * assignment. SaveDetentionEntries follows the mode again, and a finished save ends in Quit.
 */
#include "detention/detention_entry_screen.h"
#include "base/encoding.h"
#include "attendance/data/attendance_day_file.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "detention/data/tardy_detentions.h"
#include "detention/detention_lists.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Where the screen gets today's date. It is one pointer for the whole program, not one for each
// screen; setToday replaces it, and passing null brings back the system date.
QDate (*g_detentionToday)() = &QDate::currentDate;

int entryValue(const QString& text) { return toInt32(numericValue(text)); }

QToolButton* arrowButton(QWidget* parent, const QString& name, Qt::ArrowType arrow) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    return b;
}

} // namespace

void FRMDETNEW::setToday(QDate (*today)()) { g_detentionToday = today ? today : &QDate::currentDate; }

// The order of the building steps matters: m_grid comes first because the shared helpers work on
// it, the board comes before the cells placed on it, and the pick lists come before the tab order
// that runs through them.
FRMDETNEW::FRMDETNEW(QWidget* parent) : DetentionEntryBase(CellsPerRow, parent) {
    setObjectName(QStringLiteral("FRMDETNEW"));
    setClosePrompt(ClosePrompt::AskSave);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int charW = QFontMetrics(fixed).horizontalAdvance(u'W');

    m_grid = new PagedGrid(this, {ListCapacity, RowsPerPage, {3, 1, 4, 33, 3, 10}, {}, cell_colors::Cyan});
    wireGrid();
    connect(m_grid, &PagedGrid::rowShown, this, &FRMDETNEW::rowShown);
    connect(m_grid, &PagedGrid::cellLeft, this, &FRMDETNEW::cellLeft);

    auto* outer = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    CellBoard* board = makeGridBoard(QStringLiteral("Minutes"), QStringLiteral("Date Committed"), 1);
    // Each width is one character more than the matching number given to the grid above, so a
    // change to one list belongs in the other as well.
    const int widths[6] = {4, 2, 5, 34, 4, 11};
    sizeCellsAndMakeNames(widths, 18);
    for (int r = 0; r < RowsPerPage; ++r) {
        // An entry takes three layout rows below the two heading rows: two with cells and one as a
        // gap. Screen row 2 gives 2 + 3 * 2 = 8, so its cells lie in rows 8 and 9 and its gap is
        // row 10.
        const int row = 2 + 3 * r;
        placeCell(r * 6 + 0, row, 0);
        placeName(lblstud, r, row, 1);
        placeCell(r * 6 + 1, row, 2);
        placeName(lbloff, r, row, 3);
        placeCell(r * 6 + 2, row, 4);
        placeCell(r * 6 + 3, row + 1, 0, 2);
        placeCell(r * 6 + 4, row + 1, 2);
        placeName(lblteach, r, row + 1, 3);
        placeCell(r * 6 + 5, row + 1, 4);
        setGapRow(row + 2, 6);
    }
    arrangeGrid();
    middle->addWidget(board);

    auto* side = new QVBoxLayout;
    addPickLists(side, charW * 8, QStringLiteral("Click here to insert the data to the selected entry."));
    side->addWidget(m_grid->lblpage);
    cmddet = namedButton(this, QStringLiteral("cmddet"), QStringLiteral(" Assign       if    Tardy"),
                         QStringLiteral("Assign detention to every student marked tardy on an attendance day."));
    side->addWidget(cmddet);
    auto* cons = new QHBoxLayout;
    ChkCons = new QCheckBox(QStringLiteral("Consolidate entries"), this);
    ChkCons->setObjectName(QStringLiteral("ChkCons"));
    TxtMax = new QLineEdit(QStringLiteral("99"), this);
    TxtMax->setObjectName(QStringLiteral("TxtMax"));
    TxtMax->setFixedWidth(charW * 3 + 12);
    SPBmaxUp = arrowButton(this, QStringLiteral("SPBmaxUp"), Qt::UpArrow);
    SPBmaxDown = arrowButton(this, QStringLiteral("SPBmaxDown"), Qt::DownArrow);
    cons->addWidget(ChkCons);
    cons->addWidget(TxtMax);
    cons->addWidget(SPBmaxUp);
    cons->addWidget(SPBmaxDown);
    cons->addStretch();
    side->addLayout(cons);
    // These stay hidden until ChkCons is ticked, but TxtMax still holds 99 and the save reads it
    // from there.
    for (QWidget* w : {static_cast<QWidget*>(TxtMax), static_cast<QWidget*>(SPBmaxUp), static_cast<QWidget*>(SPBmaxDown)})
        w->hide();
    side->addStretch();
    middle->addLayout(side);
    outer->addLayout(middle);

    QHBoxLayout* bar = nullptr;
    auto* panel = makeControlBar(false, &bar);
    tabThroughPickLists();
    for (QPushButton* b : {m_grid->sscinsert, m_grid->sscdelete, m_grid->sscfirst, m_grid->ssclast, m_grid->SSCBACK, m_grid->SSCNEXT})
        bar->addWidget(b);
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(panel);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
    outer->addWidget(panel);

    // The detention date comes first when entries are added.
    FRMDate = new QGroupBox(QStringLiteral("Detention - Date"), this);
    FRMDate->setObjectName(QStringLiteral("FRMDate"));
    FRMDate->setAutoFillBackground(true);
    auto* dl = new QGridLayout(FRMDate);
    dl->addWidget(makeLogo(FRMDate, QStringLiteral("Image1")), 0, 0, 2, 1, Qt::AlignTop);
    dl->addWidget(namedLabel(FRMDate, QStringLiteral("Select the Date you wish to use")), 0, 1, 1, 3);
    TXTDate = new QLineEdit(FRMDate);
    TXTDate->setObjectName(QStringLiteral("TXTDate"));
    TXTDate->setFixedWidth(charW * 10 + 12);
    dl->addWidget(TXTDate, 1, 1);
    SPBDateUp = arrowButton(FRMDate, QStringLiteral("SPBDateUp"), Qt::UpArrow);
    SPBDateDown = arrowButton(FRMDate, QStringLiteral("SPBDateDown"), Qt::DownArrow);
    dl->addWidget(SPBDateUp, 1, 2);
    dl->addWidget(SPBDateDown, 1, 3);
    SSCSTART = namedButton(FRMDate, QStringLiteral("SSCSTART"), QStringLiteral("&Start"));
    SSCExit = namedButton(FRMDate, QStringLiteral("SSCExit"), QStringLiteral("E&xit"),
                          QStringLiteral("Clicking here will return you to the Master Menu."));
    dl->addWidget(SSCSTART, 2, 1);
    dl->addWidget(SSCExit, 2, 2, 1, 2);
    FRMDate->hide();

    FrmAttDt = new QGroupBox(QStringLiteral("Attendance - Date"), this);
    FrmAttDt->setObjectName(QStringLiteral("FrmAttDt"));
    FrmAttDt->setAutoFillBackground(true);
    auto* al = new QGridLayout(FrmAttDt);
    auto* image2 = makeLogo(FrmAttDt, QStringLiteral("Image2"));
    installLogo(image2);
    al->addWidget(image2, 0, 0, 2, 1, Qt::AlignTop);
    LblAttDt = namedLabel(FrmAttDt, QStringLiteral("Select the Date you wish to use"), QStringLiteral("LblAttDt"));
    al->addWidget(LblAttDt, 0, 1, 1, 3);
    Text2 = new QLineEdit(FrmAttDt);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFixedWidth(charW * 10 + 12);
    al->addWidget(Text2, 1, 1);
    SPBAttDtUp = arrowButton(FrmAttDt, QStringLiteral("SPBAttDtUp"), Qt::UpArrow);
    SPBAttDtDown = arrowButton(FrmAttDt, QStringLiteral("SPBAttDtDown"), Qt::DownArrow);
    al->addWidget(SPBAttDtUp, 1, 2);
    al->addWidget(SPBAttDtDown, 1, 3);
    LBLday = namedLabel(FrmAttDt, QString(), QStringLiteral("LBLday"));
    LBLday->setMinimumWidth(charW * 24);
    al->addWidget(LBLday, 2, 1, 1, 3);
    SSCAttSt = namedButton(FrmAttDt, QStringLiteral("SSCAttSt"), QStringLiteral("&Start"));
    SSCAttEx = namedButton(FrmAttDt, QStringLiteral("SSCAttEx"), QStringLiteral("E&xit"));
    al->addWidget(SSCAttSt, 3, 1);
    al->addWidget(SSCAttEx, 3, 2, 1, 2);
    FrmAttDt->hide();

    // Each comes on for its own reason: Save with an edit, an applied pick or an assigned tardy
    // student, Apply with a pick from a list, and cmddet once Start accepts the date.
    for (QWidget* w : {static_cast<QWidget*>(sscsave), static_cast<QWidget*>(SSCsn), static_cast<QWidget*>(cmddet)})
        w->setEnabled(false);
    // load shows these two again when entries are being added; editing the file's entries does
    // without them.
    cmddet->hide();
    ChkCons->hide();

    connect(sscsave, &QPushButton::clicked, this, &FRMDETNEW::SaveDetentionEntries);
    connect(sscquit, &QPushButton::clicked, this, &FRMDETNEW::Quit);
    connect(SSCSTART, &QPushButton::clicked, this, &FRMDETNEW::Start);
    connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    // The step is made on a serial day number, so the end of a month or year needs no special
    // case. Text that is not a date gives a negative serial and is replaced by today's date,
    // without a step.
    auto stepDate = [this](int days) {
        const int serial = serialOfDateText(TXTDate->text());
        TXTDate->setText(serial < 0 ? dateText(g_detentionToday()) : fnro(serial + days));
    };
    connect(SPBDateUp, &QToolButton::clicked, this, [stepDate] { stepDate(1); });
    connect(SPBDateDown, &QToolButton::clicked, this, [stepDate] { stepDate(-1); });
    // cmddet stays off while its frame is open; leaving the frame by either of its buttons turns
    // it on again.
    connect(cmddet, &QPushButton::clicked, this, [this] {
        placeFrames();
        FrmAttDt->show();
        FrmAttDt->raise();
        cmddet->setEnabled(false);
    });
    connect(SSCAttEx, &QPushButton::clicked, this, [this] {
        FrmAttDt->hide();
        cmddet->setEnabled(true);
    });
    connect(SSCAttSt, &QPushButton::clicked, this, &FRMDETNEW::startAssignment);
    connect(SPBAttDtUp, &QToolButton::clicked, this, &FRMDETNEW::attendanceDateUp);
    connect(SPBAttDtDown, &QToolButton::clicked, this, &FRMDETNEW::attendanceDateDown);
    // editingFinished also comes when the field merely loses focus. With the frame hidden no
    // attendance day is being chosen, so the text is not looked up and no message appears.
    connect(Text2, &QLineEdit::editingFinished, this, [this] {
        if (!FrmAttDt->isVisible())
            return;
        SelectedSchoolDay = QString::number(fnd(true, Text2->text()));
    });
    connect(ChkCons, &QCheckBox::clicked, this, &FRMDETNEW::consolidateClicked);
    connect(SPBmaxUp, &QToolButton::clicked, this, [this] { maximumStep(1); });
    connect(SPBmaxDown, &QToolButton::clicked, this, [this] { maximumStep(-1); });
}

FRMDETNEW::~FRMDETNEW() = default;

void FRMDETNEW::resizeEvent(QResizeEvent* event) {
    QepScreen::resizeEvent(event);
    placeFrames();
}

// The frames are in no layout, so they are placed by hand, centred across and a fifth of the way
// down. A screen 800 wide and a frame 300 wide give x = 250, and 0 is the least position when the
// frame is the wider one. FrmAttDt is raised last, so a caller raises the frame it shows once
// more.
void FRMDETNEW::placeFrames() {
    for (QGroupBox* f : {FRMDate, FrmAttDt}) {
        f->adjustSize();
        f->move(qMax(0, (width() - f->width()) / 2), qMax(0, height() / 5));
        f->raise();
    }
}

void FRMDETNEW::load() {
    ProgramState& s = qep();
    m_grid->setPageTop(0);
    YearCode = s.CurrentYearCode.str();
    // This flag decides the rest of the screen's work: the date frame, the defaults in cellLeft
    // and which save runs. Any option code other than DTAE means editing.
    m_adding = s.OptionCode.str() == u"DTAE";
    if (m_adding) {
        TXTDate->setText(g_detentionToday().toString(QStringLiteral("MM/dd/yy")));
        s.CurrentFileName = QStringLiteral("TEMP.L");
        cmddet->show();
        ChkCons->show();
        setWindowTitle(QStringLiteral("QEP - Add Entries '") + YearCode);
    } else {
        s.CurrentFileName = QStringLiteral("DETNEW.L");
        setWindowTitle(QStringLiteral("QEP - New Detentions '") + YearCode);
    }
    // A calendar that is missing or unreadable leaves no school day to pick.
    try {
        m_calendar = DayDateCalendar::read(DayDateCalendar::fileName(s.DataPath, YearCode));
    } catch (const QepError&) {
        m_calendar = DayDateCalendar();
        m_calendar.dates.clear();
    }
    Text2->setText(g_detentionToday().toString(QStringLiteral("MM-dd")));
    // Called without the message, so opening the screen on a day without school does not greet the
    // user with a warning; the attendance Start button just stays off.
    SelectedSchoolDay = QString::number(fnd(false, Text2->text()));

    fillOffenseList(cmbO);
    runStep(6, [&] { fillDetentionTeacherList(CMBT, s.DataPath, YearCode); });
    runStep(7, [&] { StudentCount = fillRosterList(Cmbs, s.DataPath, YearCode); });
    // The limits are taken from the student count and the teacher list, so this has to follow the
    // two steps that fill them.
    checkCells(entryChecks());
    checkEntryOn(TXTDate, detentionDateCheck());
    leaveUnchecked(SSCExit);

    if (!m_adding) {
        QVector<QStringList> entrySlots;
        s.CurrentFileName = detentionShownName(YearCode);
        runStep(8, [&] { entrySlots = readEntrySlots(DataFileName(s.DataPath, QStringLiteral("DETNEW.L"), YearCode)); });
        // The rows exactly as the file held them. The acceptance check lets entries that still
        // match them through, and the save passes them on together with the edited ones.
        m_readSlots = entrySlots;
        // Grid rows count from 1 and entrySlots from 0, so slot 0 goes to row 1. Each slot must
        // have at least CellsPerRow fields.
        for (int k = 1; k <= ListCapacity && k <= entrySlots.size(); ++k)
            for (int f = 0; f < CellsPerRow; ++f)
                m_grid->setField(k, f, entrySlots[k - 1][f]);
        // The entries the grid has no room for wait here, and the save puts them back behind the
        // grid's own. With a capacity of 500, a file of 512 entries leaves 12; a shorter file
        // leaves the list empty.
        m_beyond = entrySlots.mid(ListCapacity);
        // The first page shows its offense letters in capitals.
        for (int k = 1; k <= RowsPerPage; ++k)
            m_grid->setField(k, 1, storedCapitals(m_grid->row(k)[1]));
    }
    // Needs both the lists and the rows in place, since the names to measure are looked up from
    // them, and must come before showPage so that the columns do not shift while pages turn.
    reserveNameColumns();
    m_grid->showPage();
    m_grid->updatePageLabel();
    m_grid->sscfirst->setEnabled(true);
    m_grid->ssclast->setEnabled(true);
    m_grid->SSCNEXT->setEnabled(true);
    fitPickLists();
    if (m_adding) {
        placeFrames();
        FRMDate->show();
        FRMDate->raise();
    }
    // m_beyond holds something only when the grid is full, so the capacity plus its size is the
    // number of entries in the file.
    if (!m_beyond.isEmpty())
        prompts().message(QStringLiteral("DETNEW.L") + YearCode + QStringLiteral(" holds ")
                              + QString::number(ListCapacity + m_beyond.size()) + QStringLiteral(" entries.  This screen shows the first ")
                              + QString::number(ListCapacity) + QStringLiteral("; the others are kept as they are when you save."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
}

void FRMDETNEW::unload() { m_grid->clearRows(); }

EntryCheck FRMDETNEW::detentionDateCheck() { return EntryCheck::date().required(); }

void FRMDETNEW::Start() {
    // Every entry added takes this date, and the notices print it.
    if (!acceptEntry(TXTDate->text(), detentionDateCheck())) {
        // A refused date keeps the frame open with its text selected, so the next thing typed
        // replaces it; the grid gets no focus and cmddet stays off until a date is accepted.
        TXTDate->setFocus();
        TXTDate->selectAll();
        return;
    }
    FRMDate->hide();
    cmddet->setEnabled(true);
    m_grid->focusCell(0);
}

void FRMDETNEW::rowShown(int screenRow, int row) { showRowNames(screenRow, m_grid->row(row)); }

// Fills in defaults while entries are added, and only into empty cells, so what the user typed is
// not replaced. Leaving a student number puts the detention date into that row's date cell.
void FRMDETNEW::cellLeft(int cell) {
    if (!m_adding)
        return;
    const int r = cell / CellsPerRow;
    QVector<QLineEdit*>& t = m_grid->txtbk;
    if (cell % CellsPerRow == 0 && !t[cell]->text().isEmpty() && t[r * 6 + 5]->text().isEmpty())
        t[r * 6 + 5]->setText(TXTDate->text());
    // The minutes come from the name shown beside the offense, so that name has to be up to date
    // before the cell is left. A name ending in ">15" gives 15; at most three characters are
    // taken, and a name without ">" gives nothing.
    if (cell % CellsPerRow == 1 && t[r * 6 + 2]->text().isEmpty() && nameText(lbloff, r).contains(u'>'))
        t[r * 6 + 2]->setText(nameText(lbloff, r).section(u'>', 1).left(3));
}

// Looks the typed month and day up in the calendar and returns the school day number, or 0 if it
// is not listed. SelectedDate is set either way, while SelectedSchoolDay, the labels and the Start
// button follow the result, so the frame cannot be started on a date that was not found.
// showMessage decides only whether the user is told.
int FRMDETNEW::fnd(bool showMessage, const QString& text) {
    SelectedDate = schoolYearDateText(text, YearCode);
    const int day = m_calendar.schoolDayOf(SelectedDate);
    if (!day) {
        if (showMessage)
            prompts().message(QStringLiteral("NO MATCH ") + SelectedDate + QStringLiteral("\nis not listed as a school day.\n")
                                  + QStringLiteral("Select ED or reenter today's date (MM-DD)."),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        LblAttDt->setText(QStringLiteral("PLEASE ENTER DATE."));
        LBLday->clear();
        SSCAttSt->setEnabled(false);
        SelectedSchoolDay = QStringLiteral("0");
        return 0;
    }
    SelectedSchoolDay = QString::number(day);
    LblAttDt->setText(QStringLiteral("Select the Date you wish to use"));
    LBLday->setText(SelectedDate + QStringLiteral(" is day ") + QString::number(day));
    SSCAttSt->setEnabled(true);
    return day;
}

// Puts a day already known by its number into the frame, with no lookup by date. Days count from 1
// and the dates from 0, so day 45 reads entry 44; value() gives an empty text for a number past
// the end.
void FRMDETNEW::showFoundDay(int day) {
    SelectedSchoolDay = QString::number(day);
    SelectedDate = m_calendar.dates.value(day - 1);
    // Text2 holds a month and day without the year, so only the first five characters of the date
    // go there.
    Text2->setText(SelectedDate.left(5));
    LBLday->setText(SelectedDate + QStringLiteral(" is day ") + SelectedSchoolDay);
    LblAttDt->setText(QStringLiteral("Select the Date you wish to use"));
    SSCAttSt->setEnabled(!LBLday->text().isEmpty());
}

// Tries the given date itself first and then one day further at a time, so a date that is a school
// day is taken at once. Going back from 11-28, it tries 11-28, 11-27, 11-26 and so on. When
// nothing is found it returns 0 and leaves the frame as fnd does, but without a message.
int FRMDETNEW::steppingSearch(const QString& monthDay) {
    QString text = monthDay;
    // A year of steps passes every date of the school year: a calendar without a school day
    // ends the search instead of holding the screen.
    for (int step = 0; step <= 366 && !text.isEmpty(); ++step) {
        const int day = m_calendar.schoolDayOf(schoolYearDateText(text, YearCode));
        if (day) {
            showFoundDay(day);
            return day;
        }
        // 255 means forward and any other value back, so the callers must set SpinDirection before
        // they start the search. An empty text from the step ends the loop.
        text = stepSchoolMonthDay(text, YearCode, SpinDirection == 255 ? 1 : -1);
    }
    SelectedSchoolDay = QStringLiteral("0");
    LblAttDt->setText(QStringLiteral("PLEASE ENTER DATE."));
    LBLday->clear();
    SSCAttSt->setEnabled(false);
    return 0;
}

// From day 2 on, the day before is taken by its number, which passes over weekends and holidays in
// one step. On day 1, or with no day chosen, the typed date goes back one day and the search runs
// on from there.
void FRMDETNEW::attendanceDateDown() {
    const int day = SelectedSchoolDay.toInt();
    if (day > 1) {
        showFoundDay(day - 1);
        return;
    }
    SpinDirection = 0;
    Text2->setText(stepSchoolMonthDay(Text2->text(), YearCode, -1));
    steppingSearch(Text2->text());
}

// Below the last school day the next day is taken by its number. At kSchoolDays or above there is
// no next number, so the typed date goes forward one day and is searched from.
void FRMDETNEW::attendanceDateUp() {
    SpinDirection = 255;
    const int day = SelectedSchoolDay.toInt();
    if (day >= DayDateCalendar::kSchoolDays) {
        Text2->setText(stepSchoolMonthDay(Text2->text(), YearCode, 1));
        steppingSearch(Text2->text());
        return;
    }
    showFoundDay(day + 1);
}

// One warning serves both for an attendance file that could not be read and for one that gave no
// result, since both come back as false. cmddet comes on again in either case, so another day can
// be tried.
void FRMDETNEW::startAssignment() {
    FrmAttDt->hide();
    if (!AssignTardyDetentions()) {
        prompts().message(QStringLiteral("WARNING it does not appear that you took attendance on day ") + SelectedSchoolDay.trimmed()
                              + u'.',
                          MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
        open_files::closeAll();
    }
    cmddet->setEnabled(true);
}

bool FRMDETNEW::AssignTardyDetentions() {
    ProgramState& s = qep();
    const int day = SelectedSchoolDay.toInt();
    s.CurrentFileName = AttendanceDayFile::relativeName(YearCode, day);
    // No value means there was no attendance to go by, and the caller warns about it. An empty
    // list is a success: nobody was tardy, nothing is added and no warning appears.
    std::optional<QVector<TardyDetention>> tardy;
    try {
        tardy = tardyStudents(AttendanceDayFile::fileName(s.DataPath, YearCode, day));
    } catch (const QepError&) {
        return false;
    }
    if (!tardy)
        return false;
    // Puts the cells on view into the rows first, so entries just typed count in lastUsedRow and
    // are not lost when the page is shown again below.
    m_grid->storePage();
    // The entries carry the attendance day's own date, its year included.
    const QString date = tardyEntryDate(SelectedDate);
    bool full = false;
    for (const TardyDetention& t : *tardy) {
        const int last = m_grid->lastUsedRow();
        // Worked out again for each student, because the row just filled moves the end of the
        // list. With row 7 the last in use, the next entry goes into row 8; if the last row holds
        // neither a student number above 0 nor an entry, it is filled itself.
        const int k = entryValue(m_grid->row(last)[0]) > 0 || slotInUse(m_grid->row(last)) ? last + 1 : last;
        if (k > ListCapacity) {
            // Students already placed stay in the grid, and the message after the loop tells the
            // user that some are left over.
            full = true;
            break;
        }
        // The fields go straight into the row without being typed, so the letter filter and the
        // checks made while typing do not see them; the check before the save does. Offense T, 15
        // minutes and teacher 1 are the same for each student.
        m_grid->setField(k, 0, QString::number(t.student));
        m_grid->setField(k, 1, QStringLiteral("T"));
        m_grid->setField(k, 2, QStringLiteral("15"));
        m_grid->setField(k, 3, t.text);
        m_grid->setField(k, 4, QStringLiteral("1"));
        m_grid->setField(k, 5, date);
        sscsave->setEnabled(true);
    }
    m_grid->showPage();
    m_grid->Last();
    if (full)
        prompts().message(QStringLiteral("The screen holds 500 entries: save these and add the remaining tardy students again."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    return true;
}

// Each click resets the maximum, to 3 when ticked and 99 when not, so a number chosen earlier is
// not kept. The save looks at TxtMax and not at the box, which is why unticking has to write the
// 99.
void FRMDETNEW::consolidateClicked() {
    const bool on = ChkCons->isChecked();
    ChkCons->setText(on ? QStringLiteral("Consolidate to max of") : QStringLiteral("Consolidate entries"));
    TxtMax->setText(on ? QStringLiteral("3") : QStringLiteral("99"));
    for (QWidget* w : {static_cast<QWidget*>(TxtMax), static_cast<QWidget*>(SPBmaxUp), static_cast<QWidget*>(SPBmaxDown)})
        w->setVisible(on);
    TxtMax->raise();
}

// The arrows stop at 3 going down and at 99 going up. A number typed outside that range is not
// pulled into it at once: a typed 1 steps up to 2, and does not step down.
void FRMDETNEW::maximumStep(int by) {
    const int v = entryValue(TxtMax->text());
    if ((by < 0 && v > 3) || (by > 0 && v < 99))
        TxtMax->setText(QString::number(v + by));
}

// Blank rows between entries are included, so position k - 1 of the result is still grid row k.
// The page on view is stored first, or its latest text could be missing.
QVector<QStringList> FRMDETNEW::slotsInUse() {
    m_grid->storePage();
    const int n = m_grid->lastUsedRow();
    QVector<QStringList> out;
    for (int k = 1; k <= n; ++k)
        out << m_grid->row(k);
    return out;
}

void FRMDETNEW::SaveDetentionEntries() {
    ProgramState& s = qep();
    // Every entry added or changed, on every page; what the file held passes as read.
    if (!entriesAcceptable(entryChecks(), m_adding ? QVector<QStringList>() : m_readSlots))
        return;
    CountSave();
    const QVector<QStringList> entrySlots = slotsInUse();
    if (!m_adding) {
        s.CurrentFileName = detentionShownName(YearCode);
        // The grid's rows and the entries it had no room for go to the save as one list, in the
        // file's order. If the step does not end as Done, the screen stays open with its entries.
        LineMerge saved;
        if (runStep(1, [&] { saved = SaveReplacedEntries(s.DataPath, YearCode, m_readSlots, entrySlots + m_beyond); })
            != StepOutcome::Done)
            return;
        tellNotApplied(detentionShownName(YearCode), saved.notApplied);
        Quit();
        return;
    }
    AddEntriesResult result;
    s.CurrentFileName = detentionShownName(YearCode);
    // The consolidation maximum travels with the entries as a number, 99 unless the user chose
    // another. As above, a step that did not finish returns with the grid untouched.
    if (runStep(4, [&] { result = SaveAddedEntries(s.DataPath, YearCode, entrySlots, entryValue(TxtMax->text()), TXTDate->text()); })
        != StepOutcome::Done)
        return;
    if (!result.saved) {
        // Nothing was written: the entries stay on the screen.
        prompts().message(result.refusal, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    }
    // By this point the save has succeeded, so the warning only informs the user and the screen
    // closes after it.
    if (!result.outcome.warnings.isEmpty())
        prompts().message(QStringLiteral("These students owe more than 9999 minutes, which one entry cannot hold; "
                                         "their entries were not consolidated: ")
                              + result.outcome.warnings.join(QStringLiteral(", ")),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    Quit();
}

// Both the Quit button and a finished save end here. It saves nothing itself, so a caller must be
// done with the rows, m_beyond and m_readSlots before calling it; they are emptied before the
// screen closes.
void FRMDETNEW::Quit() {
    m_grid->clearRows();
    m_beyond.clear();
    m_readSlots.clear();
    CloseFormToMenu(this);
}

} // namespace qm

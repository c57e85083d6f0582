// Print screen 10: the after-school entry forms and bills. The files are opened read-only, so a
// missing one is named on the error screen and leaves Start disabled rather than created empty.
#include "reports/frmprn10.h"
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/serial_dates.h"
#include "billing/data/packed_date.h"
#include "output/output_layer.h"
#include "output/spell_check_dialog.h"
#include "platform/prompts.h"
#include "reports/billing/bill_message.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "reports/print_screen_parts.h"
#include "reports/school_day_lookup.h"
#include "reports/student_data/student_data_run.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/widget_helpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// A replaceable source for the current date. setUpBills, setUpEntryForms and stepDueDate get their
// date through today(), which calls this pointer, so swapping it moves the due date and the
// starting day together.
QDate (*g_prn10Today)() = &QDate::currentDate;

// Starts from the shared student range settings and then overrides some of them, so the
// assignments have to follow the studentRangeFrameConfig call.
PrintScreenFrame::Config prn10Config() {
    PrintScreenFrame::Config c = studentRangeFrameConfig(QStringLiteral("Quillmere - PR10"), 1);
    c.printCaption = QStringLiteral("&Start");
    c.deviceCaptions = {QStringLiteral("preview screen"), QStringLiteral("scrollable screen"), QStringLiteral("paper"),
                        QStringLiteral("file"), QStringLiteral("WORD")};
    c.backName = QStringLiteral("SSCBACK");
    c.nextName = QStringLiteral("SSCNEXT");
    c.closeOutputOnAbandon = true;
    return c;
}

// Read afresh at every call, not kept. setUp, readyToPrint and runReport each branch on it: ASPB
// means bills and ASPE means entry forms. With another code runReport prints nothing.
QString prn10Code() { return qep().OptionCode.str(); }
// The suffix that is added to the code, calendar, account and message file names, so one year's
// files stay apart from another's.
QString yearCode() { return qep().ReportCardYearCode.str(); }

// N comes from the array passed in, so the array's size decides how many buttons are made. The
// buttons are children of one new panel, and Qt keeps radio buttons with the same parent
// exclusive, so each call yields an independent choice.
template <std::size_t N>
QFrame* optionGrid(QWidget* parent, const QString& panelName, const QString& heading, std::array<QRadioButton*, N>& options,
                   const QString& name, const QStringList& captions, int perRow) {
    QFrame* panel = namedPanel(parent, panelName);
    auto* layout = new QVBoxLayout(panel);
    if (!heading.isEmpty())
        layout->addWidget(new QLabel(heading, panel));
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < N; ++i) {
        // QStringList::value gives an empty string past the end, so a caption list shorter than
        // the array leaves blank buttons rather than reading out of bounds.
        auto* o = new QRadioButton(captions.value(int(i)), panel);
        // The whole group shares one object name; the index property set next is what tells its
        // buttons apart.
        o->setObjectName(name);
        o->setProperty("index", int(i));
        // Fills row by row: with perRow 8, button 9 lands in row 1, column 1, and button 16 in row
        // 2, column 0.
        grid->addWidget(o, int(i) / perRow, int(i) % perRow);
        options[i] = o;
    }
    layout->addLayout(grid);
    return panel;
}

// "MM/DD" of a typed month and day; no value for anything else.
std::optional<QString> monthDayBoxText(const QString& typed) {
    // Takes one or two digits, a slash or a dash, and one or two digits, with blanks allowed
    // around each number. A year after the day makes the match fail.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\s*[/-]\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = re.match(typed);
    // The year 2000 is a leap year, so 2/29 passes here while 2/30 and 13/1 do not. The typed text
    // carries no year, so February 29 can't be ruled out.
    if (!m.hasMatch() || !QDate::isValid(2000, m.captured(1).toInt(), m.captured(2).toInt()))
        return std::nullopt;
    // Pads both numbers to two digits and settles on the slash: "3-7" becomes "03/07".
    return m.captured(1).rightJustified(2, u'0') + u'/' + m.captured(2).rightJustified(2, u'0');
}
} // namespace

// Passing null puts the real clock back. The parameter is a plain function pointer, so a lambda
// that captures something can't be passed.
void FRMPRN10::setToday(QDate (*today)()) { g_prn10Today = today ? today : &QDate::currentDate; }
QDate FRMPRN10::today() { return g_prn10Today(); }

// The frame's constructor runs first, because the labels and range panel used here belong to it.
// The two build calls add their panels to the same area, so their order is also the order in which
// the panels are added.
FRMPRN10::FRMPRN10(QWidget* parent) : PrintScreenFrame(prn10Config(), parent) {
    setObjectName(QStringLiteral("FRMPRN10"));
    lblsr->setText(QStringLiteral("starting student"));
    lblen->setText(QStringLiteral("ending student"));
    buildPanels();
    buildBillPanels();
}

FRMPRN10::~FRMPRN10() = default;

// Builds the date panel, the inactive students box and the due date row, all of them hidden.
// Set-up shows the ones its option code needs: setUpEntryForms the first two, setUpBills the due
// date row.
void FRMPRN10::buildPanels() {
    PICDates = namedPanel(this, QStringLiteral("PICDates"));
    auto* dates = new QGridLayout(PICDates);
    dates->addWidget(new QLabel(QStringLiteral("Attendance dates"), PICDates), 0, 0, 1, 5);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QLineEdit(PICDates);
        box->setObjectName(QStringLiteral("TXTDate"));
        box->setProperty("index", i);
        box->setFixedWidth(60);
        // A column's date is printed as it stands: a day no month has is refused where typed.
        checkEntryOn(box, EntryCheck::monthDay(QStringLiteral("attendance date %1").arg(i + 1)));
        dates->addWidget(box, 1, i);
        // Rewrites an accepted entry as MM/DD once editing ends, and leaves other text as typed.
        // Setting the text from code does not emit editingFinished, so the handler can't call
        // itself.
        connect(box, &QLineEdit::editingFinished, this, [box] {
            if (const auto t = monthDayBoxText(box->text()))
                box->setText(*t);
        });
        TXTDate[std::size_t(i)] = box;
    }
    auto* start = new QHBoxLayout;
    start->addWidget(new QLabel(QStringLiteral("Starting day "), PICDates));
    lblstday = new QLabel(QStringLiteral("1"), PICDates);
    lblstday->setObjectName(QStringLiteral("lblstday"));
    start->addWidget(lblstday);
    // makeSpinArrows fills in the two button pointers through their addresses, so it has to run
    // before the connects that use them.
    SPBATT = makeSpinArrows(PICDates, QStringLiteral("SPBATT"), &SPBATTUp, &SPBATTDown);
    start->addWidget(SPBATT);
    start->addStretch();
    dates->addLayout(start, 2, 0, 1, 5);
    connect(SPBATTUp, &QToolButton::clicked, this, [this] { stepStartingDay(1); });
    connect(SPBATTDown, &QToolButton::clicked, this, [this] { stepStartingDay(-1); });
    PICDates->hide();
    panelArea()->addWidget(PICDates);

    CHKSKIN = new QCheckBox(QStringLiteral("Skip Inactive students"), rangePanel);
    CHKSKIN->setObjectName(QStringLiteral("CHKSKIN"));
    CHKSKIN->hide();
    rangeExtras()->addWidget(CHKSKIN);

    auto* due = new QHBoxLayout;
    lbldueda = new QLabel(QStringLiteral("Payment due date"), rangePanel);
    lbldueda->setObjectName(QStringLiteral("lbldueda"));
    txtdueda = new QLineEdit(QStringLiteral("MM/DD/YY"), rangePanel);
    txtdueda->setObjectName(QStringLiteral("txtdueda"));
    txtdueda->setFixedWidth(90);
    SPBDate = makeSpinArrows(rangePanel, QStringLiteral("SPBDate"), &SPBDateUp, &SPBDateDown);
    due->addWidget(lbldueda);
    due->addWidget(txtdueda);
    due->addWidget(SPBDate);
    due->addStretch();
    rangeExtras()->addLayout(due);
    // The list in a range-for must have a single element type, hence the casts to QWidget*. The
    // three widgets form one row and are shown together again in setUpBills.
    for (QWidget* w : {static_cast<QWidget*>(lbldueda), static_cast<QWidget*>(txtdueda), SPBDate})
        w->hide();
    connect(SPBDateUp, &QToolButton::clicked, this, [this] { stepDueDate(1); });
    connect(SPBDateDown, &QToolButton::clicked, this, [this] { stepDueDate(-1); });
}

// PICType, PICWHbill and picbllab are not hidden here, and setUpEntryForms hides them for the
// entry forms. PICmess, picbilpe and chkinsib start hidden until setUpBills shows them.
void FRMPRN10::buildBillPanels() {
    PICType = optionGrid(this, QStringLiteral("PICType"), QString(), OPTPStyp, QStringLiteral("OPTPStyp"),
                         {QStringLiteral("Full Bill"), QStringLiteral("Quick Bill")}, 2);
    OPTPStyp[0]->setChecked(true);
    panelArea()->addWidget(PICType);

    QStringList plans;
    // Sixteen letters give buttons 0 to 15, and the "everyone" caption added after the loop
    // becomes button 16. billRun takes a caption's first character as the plan filter, so a
    // caption has to begin with its code.
    for (QChar c : QStringLiteral("AFKLMNQRSTUVWXYZ"))
        plans << QString(c);
    plans << QStringLiteral("E - everyone");
    PICWHbill = optionGrid(this, QStringLiteral("PICWHbill"), QStringLiteral("select the billing code you wish to print"), OPTWHO,
                           QStringLiteral("OPTWHO"), plans, 8);
    // Index 16 is the "E - everyone" button, so the filter is "E" until the user picks a plan.
    // Adding or removing a letter above moves this index.
    OPTWHO[16]->setChecked(true);
    panelArea()->addWidget(PICWHbill);

    PICmess = namedPanel(this, QStringLiteral("PICmess"));
    auto* mess = new QGridLayout(PICmess);
    mess->addWidget(new QLabel(QStringLiteral("The following message will appear on ALL bills: (Edit it as appropriate.)"), PICmess), 0, 0, 1, 4);
    txtrcmess = new QPlainTextEdit(PICmess);
    txtrcmess->setObjectName(QStringLiteral("txtrcmess"));
    // A bill's line in a smaller fixed font: the screen then leaves room for its output window
    // beside it, where the bills' first column shows.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(fixed.pointSizeF() * 0.8);
    txtrcmess->setFont(fixed);
    txtrcmess->setLineWrapMode(QPlainTextEdit::NoWrap);
    // In a fixed font the width of 72 letters M is the width of any 72 characters; the extra 8
    // pixels are added on top. Wrapping is off, so a longer line scrolls sideways instead of
    // breaking.
    txtrcmess->setMinimumSize(txtrcmess->fontMetrics().horizontalAdvance(QString(72, u'M')) + 8, 100);
    txtrcmess->setReadOnly(true);
    mess->addWidget(txtrcmess, 1, 0, 1, 4);
    cmdspck = namedControl(new QPushButton(QStringLiteral("check spelling"), PICmess), QStringLiteral("cmdspck"));
    chklockm = namedControl(new QCheckBox(QStringLiteral("message locked"), PICmess), QStringLiteral("chklockm"));
    chklockm->setChecked(true);
    cmdmess = namedControl(new QPushButton(QStringLiteral("save message"), PICmess), QStringLiteral("cmdmess"));
    cmdmess->setEnabled(false);
    cmddelme = namedControl(new QPushButton(QStringLiteral("delete message"), PICmess), QStringLiteral("cmddelme"));
    cmddelme->setEnabled(false);
    mess->addWidget(cmdspck, 2, 0);
    mess->addWidget(cmddelme, 2, 1);
    mess->addWidget(cmdmess, 2, 2);
    mess->addWidget(chklockm, 2, 3);
    PICmess->hide();
    panelArea()->addWidget(PICmess);

    picbllab = namedPanel(this, QStringLiteral("picbllab"));
    auto* options = new QGridLayout(picbllab);
    Picnl = optionGrid(picbllab, QStringLiteral("Picnl"), QStringLiteral("Labels across page"), OPTNL, QStringLiteral("OPTNL"),
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 3);
    OPTNL[0]->setChecked(true);
    options->addWidget(Picnl, 0, 0);
    QStringList cycles;
    // Button i stands for the character at position i in Cycles. billingPeriodClicked and
    // saveMessage turn the index back into that character, so the order must stay the same in both
    // directions.
    for (QChar c : billing_files::Cycles)
        cycles << QString(c);
    picbilpe = optionGrid(picbllab, QStringLiteral("picbilpe"), QStringLiteral("which billing period"), optblper,
                          QStringLiteral("optblper"), cycles, 8);
    optblper[0]->setChecked(true);
    picbilpe->hide();
    options->addWidget(picbilpe, 0, 1);
    auto* who = new QHBoxLayout;
    optprlab[0] = namedControl(new QRadioButton(QStringLiteral("all billable"), picbllab), QStringLiteral("optprlab"));
    optprlab[1] = namedControl(new QRadioButton(QStringLiteral("owes $'s"), picbllab), QStringLiteral("optprlab"));
    // These two sit directly on picbllab, whereas optionGrid gives its buttons a panel of their
    // own. Choosing a label count or a billing period therefore doesn't clear this pair.
    for (int i = 0; i < 2; ++i) {
        optprlab[std::size_t(i)]->setProperty("index", i);
        who->addWidget(optprlab[std::size_t(i)]);
    }
    optprlab[0]->setChecked(true);
    options->addLayout(who, 1, 0, 1, 2);
    chkincnam = namedControl(new QCheckBox(QStringLiteral("include siblings names"), picbllab), QStringLiteral("chkincnam"));
    chkinsib = namedControl(new QCheckBox(QStringLiteral("Include siblings on bill"), picbllab), QStringLiteral("chkinsib"));
    chkinsib->hide();
    options->addWidget(chkincnam, 2, 0);
    options->addWidget(chkinsib, 2, 1);
    panelArea()->addWidget(picbllab);

    // The index is captured by value, so each button keeps its own number after the loop ends. The
    // clicked signal comes from a user's click and not from setChecked, so billingPeriodClicked
    // can check the button without being called again.
    for (int i = 0; i < 16; ++i)
        connect(optblper[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { billingPeriodClicked(i); });
    connect(chklockm, &QCheckBox::clicked, this, [this] { messageLockClicked(); });
    connect(cmdmess, &QPushButton::clicked, this, [this] { saveMessage(); });
    connect(cmddelme, &QPushButton::clicked, this, [this] { deleteMessage(); });
    connect(cmdspck, &QPushButton::clicked, this, [this] { checkMessageSpelling(); });
    // Unlike clicked, textChanged also fires when code changes the text, so MessageLines follows a
    // clear or a newly shown message as well as typing.
    connect(txtrcmess, &QPlainTextEdit::textChanged, this, [this] { messageChanged(); });
}

// --- Load -------------------------------------------------------------------------------------

void FRMPRN10::setUp() {
    setWindowTitle(prn10Code() == u"ASPB" ? QStringLiteral("QEP - Print After School Bills '") + yearCode()
                                          : QStringLiteral("QEP - Print After School Entry Forms '") + yearCode());
    txtsren[0]->setText(QStringLiteral("1"));
    // The set-up for the option code runs before the child files are opened. A QepError from
    // either one skips what is left of the block, but the lines after the catch still run, so the
    // maximum and the range names are brought up to date after a failure too.
    try {
        if (prn10Code() == u"ASPB")
            setUpBills();
        else if (prn10Code() == u"ASPE")
            setUpEntryForms();
        openChildFiles();
    } catch (const QepError& e) {
        // Without its files the screen has nothing to print: Start stays disabled.
        m_loadFailed = true;
        cmdprint->setEnabled(false);
        showErrorScreen(e);
    }
    // Entry 0 of the list is a heading, so it is not counted: 3 children make 4 entries and
    // "max=3". An empty list would give -1, which is raised to 0.
    lblmax->setText(QStringLiteral("max=") + QString::number(std::max(0, int(Cmbs->count()) - 1)));
    RecordCount = ChildCount;
    refreshRangeNames();
    adjustSize();
}

// Puts the due date at today, shows the bill controls, then loads the message, the billing codes
// and the calendar. A throw from the later reads leaves the earlier controls showing, and setUp's
// catch disables Start.
void FRMPRN10::setUpBills() {
    ProgramState& s = qep();
    setProperty("HelpContextID", 6600);
    txtdueda->setText(today().toString(QStringLiteral("MM/dd/yy")));
    checkEntryOn(txtdueda, EntryCheck::typedDate(QStringLiteral("the payment due date")));
    for (QWidget* w : {static_cast<QWidget*>(lbldueda), static_cast<QWidget*>(txtdueda), SPBDate, static_cast<QWidget*>(PICWHbill),
                       static_cast<QWidget*>(PICmess), static_cast<QWidget*>(picbilpe), static_cast<QWidget*>(chkinsib)})
        w->show();
    txtrcmess->clear();
    loadMessage(u'0');
    // The name is stored just before the read it belongs to, so it is already in the program state
    // if that read throws.
    s.CurrentFileName = billing_files::AfterSchoolCodes + yearCode();
    BillingCodeTable = readBillingCodes(s.BillsPath + s.CurrentFileName);
    chkincnam->hide();
    BillingPeriod = 0;
    // The bills date the hours by the calendar: without it there is nothing to bill by.
    s.CurrentFileName = QStringLiteral("DAYCDATE.L") + yearCode();
    CalendarDates = DayDateCalendar::read(openablePath(DayDateCalendar::afterSchoolFileName(s.DataPath, yearCode()))).dates;
}

// The calendar has to be read first, because both Findday and the five date boxes look things up
// in CalendarDates.
void FRMPRN10::setUpEntryForms() {
    ProgramState& s = qep();
    s.CurrentFileName = QStringLiteral("DAYCDATE.L") + yearCode();
    CalendarDates = DayDateCalendar::read(openablePath(DayDateCalendar::afterSchoolFileName(s.DataPath, yearCode()))).dates;
    showStartingDay(Findday(CalendarDates, today()));
    PICDates->show();
    PICType->hide();
    PICWHbill->hide();
    picbllab->hide();
    CHKSKIN->show();
}

// Fills the list so that an entry's index equals the child's number, with the heading at 0.
// rangeEntryName relies on this when it turns a number into a name.
void FRMPRN10::openChildFiles() {
    ProgramState& s = qep();
    Cmbs->clear();
    Cmbs->addItem(QStringLiteral("students"), 0);
    // Cleared before the accounts are opened, so a throw from the constructor leaves a count of 0
    // and not one from an earlier load.
    ChildCount = 0;
    s.CurrentFileName = QStringLiteral("ASBL.L") + yearCode();
    m_accounts = std::make_unique<AfterSchoolAccounts>(s.BillsPath, s.DataPath, yearCode(), billablePeriodsPerHour());
    ChildCount = m_accounts->count();
    // The range ends at the last child and setUp starts it at 1, so by default it covers all the
    // children.
    txtsren[1]->setText(QString::number(ChildCount));
    for (int n = 1; n <= ChildCount; ++n)
        Cmbs->addItem(AfterSchoolStudent(m_accounts->childRecord(n)).studentName().trimmed(), n);
    Cmbs->setCurrentIndex(0);
    // With no child there is no range to name: Start says so in its own words.
    const EntryCheck number = ChildCount > 0 ? EntryCheck::whole(1, ChildCount, QStringLiteral("Child number"))
                                             : EntryCheck::whole(0, 999);
    checkEntryOn(txtsren[0], number);
    checkEntryOn(txtsren[1], number);
}

// An unfinished read step returns before showRead, leaving the box as it was. After a finished one
// showRead gets the optional as it came, with or without lines.
void FRMPRN10::loadMessage(QChar cycle) {
    ProgramState& s = qep();
    m_message.cycle = cycle;
    s.CurrentFileName = billMessageBaseName(true, cycle) + yearCode();
    std::optional<QStringList> lines;
    if (runStep(5, [&] { lines = readBillMessage(s.BillsPath + s.CurrentFileName); }) != StepOutcome::Done)
        return;
    messagePanel().showRead(lines, m_message);
}

// --- Controls ---------------------------------------------------------------------------------

void FRMPRN10::showStartingDay(int day) {
    // The label is also where the current starting day is kept: stepStartingDay reads the number
    // back from it.
    lblstday->setText(QString::number(day));
    // The columns are consecutive school days: a starting day of 12 fills them with the dates of
    // days 12 to 16.
    for (int i = 0; i < 5; ++i)
        TXTDate[std::size_t(i)]->setText(entryFormDateOf(CalendarDates, day + i));
}

void FRMPRN10::stepStartingDay(int days) {
    // A step back from day 1 gives 0, which is raised to 1 again, and a step past kDaysInFile
    // stays at that last day.
    const int day = std::clamp(lblstday->text().toInt() + days, 1, DayDateCalendar::kDaysInFile);
    showStartingDay(day);
}

// Works on the date as a packed number, so month and year ends need no special handling here. Text
// that can't be read as a date, or a step outside the packed range, puts today's date in the box
// instead.
void FRMPRN10::stepDueDate(int days) {
    bool ok = false;
    const int packed = packedDateOfTyped(txtdueda->text(), &ok);
    if (!ok || packed + days < kFirstPackedDate || packed + days > kLastPackedDate)
        txtdueda->setText(dateText(today()));
    else
        txtdueda->setText(packedFnro(packed + days));
}

// Locks the message again before switching period. setChecked does not emit clicked, so the lock
// handler is called by hand. BillingPeriod changes before loadMessage, so a later save goes to the
// period whose message was asked for.
void FRMPRN10::billingPeriodClicked(int index) {
    optblper[std::size_t(index)]->setChecked(true);
    chklockm->setChecked(true);
    messageLockClicked();
    cmdmess->setEnabled(false);
    BillingPeriod = index;
    loadMessage(billing_files::Cycles.at(index));
}

void FRMPRN10::messageLockClicked() { messagePanel().lockClicked(); }

void FRMPRN10::deleteMessage() { messagePanel().deleteClicked(); }

// Builds the file name exactly as loadMessage does, and the two must stay alike or a saved message
// would not be read back. After a successful save the message is loaded again, so the box shows
// what the file holds.
void FRMPRN10::saveMessage() {
    ProgramState& s = qep();
    const QChar cycle = billing_files::Cycles.at(BillingPeriod);
    s.CurrentFileName = billMessageBaseName(true, cycle) + yearCode();
    if (messagePanel().saveClicked(s.BillsPath + s.CurrentFileName, cycle, m_message))
        loadMessage(cycle);
}

void FRMPRN10::checkMessageSpelling() { spellCheckWholeBox(txtrcmess, this); }

// Text that isBillMessage turns down counts as no lines. billRun tests the count, so such text
// reaches the bills as an empty message.
void FRMPRN10::messageChanged() {
    const QString text = txtrcmess->toPlainText();
    MessageLines = isBillMessage(text) ? billMessageLinesOf(text) : QStringList();
    MessageLineCount = int(MessageLines.size());
}

QString FRMPRN10::rangeEntryName(int index) const {
    // Index 0 gives the heading "students". An index below 0 or past the list gives an empty name.
    if (index < 0 || index >= Cmbs->count())
        return {};
    return Cmbs->itemText(index);
}

// --- Start --------------------------------------------------------------------------------------

bool FRMPRN10::readyToPrint() {
    // Comes first because the later checks rely on a finished load: ChildCount means nothing
    // without the accounts.
    if (m_loadFailed || !m_accounts)
        return false;
    // The due date is checked for bills alone, since entry forms don't show that box. Being
    // required, it can't be left blank.
    if (prn10Code() == u"ASPB" && !acceptEntry(txtdueda->text(), EntryCheck::typedDate(QStringLiteral("the payment due date")).required()))
        return false;
    if (ChildCount < 1) {
        prompts().message(QStringLiteral("There are no children to print."), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
        return false;
    }
    // Built after the test for no children, so the range from 1 to ChildCount holds at least one
    // number.
    const EntryCheck number = EntryCheck::whole(1, ChildCount, QStringLiteral("Child number")).required();
    if (!acceptEntry(txtsren[0]->text(), number))
        return false;
    // With the third range option chosen the ending number is not checked, so whatever stands in
    // that box can't stop the printing.
    return optsren[2]->isChecked() || acceptEntry(txtsren[1]->text(), number);
}

// Gathers the screen's choices into one run. The accounts are lent as a raw pointer while
// m_accounts keeps ownership, so the run must not be used after this screen is gone.
BillingRun FRMPRN10::billRun() const {
    ProgramState& s = qep();
    BillingRun run;
    run.program = BillingProgram::AfterSchool;
    run.accounts = m_accounts.get();
    run.range = range();
    run.who = optprlab[1]->isChecked() ? 1 : 0;
    run.planFilter.clear();
    // Takes the checked button's first character: "E - everyone" gives "E" and "K" gives "K". With
    // no button checked the filter stays empty.
    for (QRadioButton* o : OPTWHO)
        if (o->isChecked())
            run.planFilter = o->text().left(1);
    run.includeSiblings = chkinsib->isChecked();
    run.billingPeriod = BillingPeriod;
    run.dueDate = txtdueda->text();
    run.message = MessageLineCount > 0 ? txtrcmess->toPlainText() : QString();
    run.codes = BillingCodeTable;
    run.quickBill = OPTPStyp[1]->isChecked();
    run.periodsPerHour = billablePeriodsPerHour();
    // The calendar is read again for each run instead of reusing CalendarDates, so this function
    // can throw even after a good load.
    s.CurrentFileName = QStringLiteral("DAYCDATE.L") + yearCode();
    run.dayDates = DayDateCalendar::read(openablePath(DayDateCalendar::afterSchoolFileName(s.DataPath, yearCode()))).dates;
    // The progress callback needs a non-const screen, but this method is const. The cast holds
    // because runReport, which calls it, is itself non-const.
    auto* self = const_cast<FRMPRN10*>(this);
    run.showProgress = [self](int n) { self->showProgress(n); };
    return run;
}

void FRMPRN10::runReport() {
    if (prn10Code() == u"ASPE") {
        EntryFormRun run;
        run.range = range();
        run.skipInactive = CHKSKIN->isChecked();
        for (int i = 0; i < 5; ++i)
            run.dates[std::size_t(i)] = TXTDate[std::size_t(i)]->text();
        AfterSchoolAccounts* accounts = m_accounts.get();
        // The raw pointer is captured by value, so m_accounts must stay in place while ASPE uses
        // the callback. Names are handed on untrimmed here, unlike in the list.
        run.nameOf = [accounts](int n) { return AfterSchoolStudent(accounts->childRecord(n)).studentName(); };
        run.showProgress = [this](int n) { showProgress(n); };
        ASPE(run);
    } else if (prn10Code() == u"ASPB") {
        BillingRun run;
        // billRun reads the calendar file and may throw, so it runs inside a report step. The run
        // is declared outside the lambda so that ASPB can use it afterwards.
        reportStep(1, [&] { run = billRun(); });
        ASPB(run);
    }
}

} // namespace qm

/*
 * Runs a print screen for detention, attendance, tuition and after-school printouts, with set-up
 * and printing both chosen by the option code. setUp shows the code's controls, and finishList
 * then derives the range limits from one combo box that holds students or teachers. At print time
 * runReport gathers the controls into an options object and passes it to runPrintScreenReport with
 * the code, while billing codes go to printBilling. StudentCount and the combo box must change
 * together, because the range checks use the one and the name lookup the other.
 */
#include "reports/frmprn3.h"
#include "platform/prompts.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include "base/text_file.h"
#include "output/output_layer.h"
#include "attendance/data/attendance_print_options.h"
#include "output/print_screen_hooks.h"
#include "reports/billing/billing_accounts.h"
#include "reports/print_screen_parts.h"
#include "students/data/student_data_record.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/student_list.h"
#include "shell/widget_helpers.h"
#include "students/data/report_card_record.h"
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Held as a function and called at each use, so a replaced clock takes effect at once and a screen
// left open past midnight follows the date.
QDate (*g_prn3Today)() = &QDate::currentDate;

// A free function, because the base class needs the finished Config in the constructor's
// initializer list, before the members of this class exist.
PrintScreenFrame::Config prn3Config() {
    PrintScreenFrame::Config c = studentRangeFrameConfig(QStringLiteral("Quillmere - PR3"), 3);
    c.listCaption = QStringLiteral("students");
    c.backName = QStringLiteral("SSCBACK");
    c.nextName = QStringLiteral("SSCNEXT");
    c.closeOutputOnAbandon = true;
    return c;
}

// Caption i labels TxtDtSum[i], and the reports receive the limits by that same index, so the
// order must not change alone. rangeModeClicked replaces all eight texts.
const char* const kMinimumCaptions[8] = {"Minimum # of detentions", "Minimum minutes due", "Minimum minutes served",
                                         "Minimum minutes due or served", "Min. unexcused class ab", "Min unex. class tardy",
                                         "Min. unex. class depart.", "Minimum class composite"};
// The position is the kind number that summaryKindClicked tests and detentionRun passes on: 0 for
// current offenses up to 3 for teacher analysis.
const char* const kSummaryKinds[4] = {"Current Offenses", "Past Offenses", "Letters", "Teacher Analysis"};

// The title says what the screen prints, for each option it serves.
QString prn3Title(const QString& code) {
    // Built once, at the first call. DTPN gives "QEP - Print Detention Notices", and a code
    // without an entry falls through to the bare "QEP - Print".
    static const std::pair<const char16_t*, const char*> titles[] = {
        {u"ATPL", "Attendance Letters and Lists"}, {u"DTPN", "Detention Notices"},
        {u"DTPS", "Detention Summaries"},          {u"BLPM", "Tuition Master List"},
        {u"BLPL", "Tuition Labels"},               {u"BLPB", "Tuition Bills"},
        {u"BLPS", "Tuition Statistics"},           {u"BLPD", "Daily Payments"},
        {u"ASPL", "After School Labels"},          {u"ASPM", "After School Master List"},
        {u"ASPT", "After School Statistics"},      {u"ASPP", "After School Daily Payments"},
    };
    for (const auto& [c, title] : titles)
        if (code == QStringView(c))
            return QStringLiteral("QEP - Print ") + QLatin1String(title);
    return QStringLiteral("QEP - Print");
}
} // namespace

// A null pointer brings back the system clock, so g_prn3Today can be called without a test. The
// setting is shared by every instance of the screen.
void FRMPRN3::setToday(QDate (*today)()) { g_prn3Today = today ? today : &QDate::currentDate; }
QDate FRMPRN3::today() { return g_prn3Today(); }

FRMPRN3::FRMPRN3(QWidget* parent) : PrintScreenFrame(prn3Config(), parent) {
    setObjectName(QStringLiteral("FRMPRN3"));
    lblsr->setText(QStringLiteral("starting student"));
    lblen->setText(QStringLiteral("ending student"));
    buildPanels();
    // The billing panels are made by the billing printouts' set-up, when one is asked for.
}

FRMPRN3::~FRMPRN3() = default;

void FRMPRN3::buildPanels() {
    // The date students should report, under the range boxes.
    auto* due = new QHBoxLayout;
    // The caption is the one for payments; the detention notices replace it in their set-up. The
    // whole row stays hidden until a set-up shows it.
    lbldueda = new QLabel(tr("Payment due date"), rangePanel);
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
    // The casts give the braced list a single element type, which the loop needs because the label
    // and the box have different pointer types.
    for (QWidget* w : {static_cast<QWidget*>(lbldueda), static_cast<QWidget*>(txtdueda), SPBDate})
        w->hide();
    connect(SPBDateUp, &QToolButton::clicked, this, [this] { stepDueDate(1); });
    connect(SPBDateDown, &QToolButton::clicked, this, [this] { stepDueDate(-1); });

    PICDtSum = namedPanel(this, QStringLiteral("PICDtSum"));
    auto* kinds = new QVBoxLayout(PICDtSum);
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QLatin1String(kSummaryKinds[i]), PICDtSum);
        o->setObjectName(QStringLiteral("OptDtSum"));
        o->setProperty("index", i);
        kinds->addWidget(o);
        // clicked leaves out setChecked, so checking the first kind below does not load a list
        // during construction. toggled would also fire for the button that loses its check.
        connect(o, &QRadioButton::clicked, this, [this, i] { summaryKindClicked(i); });
        OptDtSum[std::size_t(i)] = o;
    }
    OptDtSum[0]->setChecked(true);
    PICDtSum->hide();
    panelArea()->addWidget(PICDtSum);

    PicDTMin = namedPanel(this, QStringLiteral("PicDTMin"));
    auto* mins = new QGridLayout(PicDTMin);
    for (int i = 0; i < 8; ++i) {
        auto* box = new QLineEdit(PicDTMin);
        box->setObjectName(QStringLiteral("TxtDtSum"));
        box->setProperty("index", i);
        box->setFixedWidth(60);
        auto* label = new QLabel(QLatin1String(kMinimumCaptions[i]), PicDTMin);
        label->setObjectName(QStringLiteral("LabDTSum"));
        label->setProperty("index", i);
        mins->addWidget(box, i, 0);
        mins->addWidget(label, i, 1);
        TxtDtSum[std::size_t(i)] = box;
        LabDTSum[std::size_t(i)] = label;
        // The last four belong to the attendance letters.
        box->setVisible(i < 4);
        label->setVisible(i < 4);
    }
    PicDTMin->hide();
    panelArea()->addWidget(PicDTMin);
    buildAttendancePanel();
}

// Puts three separate choices into one panel: the day range, the less-or-greater mode, and letter
// or list. Radio buttons under one parent exclude each other, so each set needs its own parent or
// its own group.
void FRMPRN3::buildAttendancePanel() {
    PicATPL = namedPanel(this, QStringLiteral("PicATPL"));
    auto* grid = new QGridLayout(PicATPL);
    const char* const ranges[5] = {"Custom", "1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(QLatin1String(ranges[i]), PicATPL);
        o->setObjectName(QStringLiteral("OptPLSE"));
        o->setProperty("index", i);
        grid->addWidget(o, i, 0);
        connect(o, &QRadioButton::clicked, this, [this, i] { dayRangeClicked(i); });
        OptPLSE[std::size_t(i)] = o;
    }
    PicSE = namedPanel(PicATPL, QStringLiteral("PicSE"));
    auto* se = new QGridLayout(PicSE);
    const char* const days[2] = {"Starting Day", "Ending Day"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(PicSE);
        box->setObjectName(QStringLiteral("TxtSE"));
        box->setProperty("index", i);
        box->setFixedWidth(60);
        se->addWidget(box, i, 0);
        se->addWidget(new QLabel(QLatin1String(days[i]), PicSE), i, 1);
        TxtSE[std::size_t(i)] = box;
    }
    grid->addWidget(PicSE, 0, 1, 2, 1);
    // The mode buttons share the parent PicATPL with the day ranges. Without this group, choosing
    // "Less than" would clear the chosen quarter.
    auto* modes = new QButtonGroup(this);
    const char* const rangeModes[2] = {"Less than", "Greater than"};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QLatin1String(rangeModes[i]), PicATPL);
        o->setObjectName(QStringLiteral("Optrange"));
        o->setProperty("index", i);
        modes->addButton(o);
        // The five day ranges fill rows 0 to 4, so the modes take rows 5 and 6, and PICType spans
        // the same two rows in the next column.
        grid->addWidget(o, 5 + i, 0);
        connect(o, &QRadioButton::clicked, this, [this, i] { rangeModeClicked(i); });
        Optrange[std::size_t(i)] = o;
    }
    PICType = namedPanel(PicATPL, QStringLiteral("PICType"));
    auto* types = new QVBoxLayout(PICType);
    for (int i = 0; i < 2; ++i) {
        // Made without text; setUpAttendanceLetters supplies the captions.
        auto* o = new QRadioButton(PICType);
        o->setObjectName(QStringLiteral("OPTPStyp"));
        o->setProperty("index", i);
        types->addWidget(o);
        OPTPStyp[std::size_t(i)] = o;
    }
    grid->addWidget(PICType, 5, 1, 2, 1);
    chkicd = new QCheckBox(QStringLiteral("include class data"), PicATPL);
    chkicd->setObjectName(QStringLiteral("chkicd"));
    grid->addWidget(chkicd, 7, 0, 1, 2);
    connect(chkicd, &QCheckBox::clicked, this, [this] { classDataClicked(); });
    PicATPL->hide();
    panelArea()->addWidget(PicATPL);
}

// The captions the limits take in each mode (attendance letters and lists).
void FRMPRN3::rangeModeClicked(int index) {
    static const char* const greater[8] = {"minimum absence", "minimum tardy", "minumum truancy", "minimum composite",
                                           "min. unexcused class ab", "min. unex. class tardy", "min. unex. class depart",
                                           "minimum class composite"};
    static const char* const less[8] = {"maximum absence", "maximum tardy", "maximum truancy", "maximum composite",
                                        "max. unexcused class ab", "max. unex. class tardy", "max. unex. class depart",
                                        "maximum class composite"};
    // Set-up calls this method directly, so it checks the button itself. After a real click the
    // button is already checked and the line changes nothing.
    Optrange[std::size_t(index)]->setChecked(true);
    // All eight are renamed, even while the last four are hidden, so the captions are right when
    // classDataClicked shows them.
    for (int i = 0; i < 8; ++i)
        LabDTSum[std::size_t(i)]->setText(QLatin1String(index == 1 ? greater[i] : less[i]));
    // Letter or list is offered in the "Greater than" mode only. Hiding the panel leaves its
    // checked button as it was.
    PICType->setVisible(index == 1);
}

// Only index 0, "Custom", uses typed days. The two day boxes keep their text while hidden.
void FRMPRN3::dayRangeClicked(int index) {
    OptPLSE[std::size_t(index)]->setChecked(true);
    PicSE->setVisible(index == 0);
}

// Reads the box instead of taking a parameter, so set-up can call it after setChecked, which does
// not emit clicked.
void FRMPRN3::classDataClicked() {
    for (int i = 4; i < 8; ++i) {
        TxtDtSum[std::size_t(i)]->setVisible(chkicd->isChecked());
        LabDTSum[std::size_t(i)]->setVisible(chkicd->isChecked());
    }
}

// Chooses the defaults through the click handlers, so that the panels and captions on view agree
// with the buttons, and then lists the students of the letters' own file.
void FRMPRN3::setUpAttendanceLetters() {
    ProgramState& s = qep();
    setProperty("HelpContextID", 4600);
    PicDTMin->show();
    PicATPL->show();
    OPTPStyp[0]->setText(QStringLiteral("Parential Letter"));
    OPTPStyp[1]->setText(QStringLiteral("List"));
    OPTPStyp[0]->setChecked(true);
    // Index 1 is the first quarter, which hides the day boxes. Mode 1 below is "Greater than",
    // which gives the "minimum" captions and shows the letter-or-list choice.
    dayRangeClicked(1);
    rangeModeClicked(1);
    chkicd->setChecked(false);
    classDataClicked();
    // The list and range are of the student data file of ID item 3's year, the file the letters read.
    Cmbs->clear();
    // As wide as its place, not as the longest of a school's names: measuring them all was
    // a large part of the screen's opening. The drop-down fits them at its first press.
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FitComboDropWidth(this, Cmbs);
    // The heading takes index 0, so the student of record n stands at index n.
    Cmbs->addItem(QStringLiteral("students"));
    // Only the first two characters of item 3 end the name: "2425" would give "SDF.L24".
    s.CurrentFileName = QStringLiteral("SDF.L") + s.item(3).left(2);
    const QString path = s.DataPath + s.CurrentFileName;
    // Stays 0 when the year has no file. The list then holds the heading alone, and finishList
    // allows 0 to 999 in the range boxes.
    StudentCount = 0;
    if (fileExists(path)) {
        RecordFile sdf(resolveFileName(path), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        // The limit is the report-card record's, the same one fillStudentList uses, although these
        // are student data records.
        StudentCount = sdf.countAtMost(ReportCardRecord::kMaxRecords);
        QVector<std::pair<QString, int>> names;
        names.reserve(StudentCount);
        sdf.readEach(StudentCount, [&](int n, const QByteArray& raw) { names.append({StudentDataRecord(raw).studentName().trimmed(), n}); });
        appendListEntries(Cmbs, names);
    }
    Cmbs->setCurrentIndex(0);
    // Together with the 1 that setUp puts in the starting box, this makes the default range cover
    // the whole list.
    txtsren[1]->setText(QString::number(StudentCount));
}

// Passes the days and limits on as typed text, without parsing, so an empty box arrives as an
// empty string.
void FRMPRN3::printAttendanceLetters() {
    AttendanceLettersOptions o;
    const PrintRange r = range();
    o.firstStudent = QString::number(r.first());
    // For a single student both ends take the first number: student 12 gives 12 to 12, whatever
    // the ending box holds.
    o.lastStudent = QString::number(r.one ? r.first() : r.last());
    // The button's index is the value passed: 0 for custom days, 1 to 4 for the quarters.
    for (int i = 0; i < 5; ++i)
        if (OptPLSE[std::size_t(i)]->isChecked())
            o.dayRange = i;
    o.firstDay = TxtSE[0]->text();
    o.lastDay = TxtSE[1]->text();
    o.lessThan = Optrange[0]->isChecked();
    o.letters = OPTPStyp[0]->isChecked();
    o.classData = chkicd->isChecked();
    for (int i = 0; i < 8; ++i)
        o.limits[std::size_t(i)] = TxtDtSum[std::size_t(i)]->text();
    o.today = g_prn3Today();
    o.showProgress = [this](int n) { showProgress(n); };
    runPrintScreenReport(QStringLiteral("ATPL"), o);
}

void FRMPRN3::setUp() {
    const QString code = qep().OptionCode.str();
    setWindowTitle(prn3Title(code));
    txtsren[0]->setText(QStringLiteral("1"));
    if (code == u"DTPN")
        setUpDetentionNotices();
    else if (code == u"DTPS")
        setUpDetentionSummaries();
    else if (code == u"ATPL")
        setUpAttendanceLetters();
    else {
        // The constructor leaves these panels out, so they have to be made before setUpBilling
        // fills them.
        makeBillingPanelsFor(code);
        if (isBillingCode()) {
            try {
                setUpBilling(code);
            } catch (const QepError& e) {
                // Without its files the screen has nothing to print.
                m_billingLoadFailed = true;
                cmdprint->setEnabled(false);
                showErrorScreen(e);
            }
        }
    }
    // Comes after the branches because it takes its limits from the list and StudentCount that
    // they set.
    finishList();
    adjustSize();
}

// Passes false to fillStudentList, so a free record appears under its stored name here, unlike in
// the summaries' lists.
void FRMPRN3::setUpDetentionNotices() {
    qep().PrintFontSize = 11.5;
    fillStudentList(false);
    txtsren[1]->setText(QString::number(StudentCount));
    lbldueda->setText(QStringLiteral("Date students should report"));
    // 9 March 2025 becomes "03/09/25"; stepDate has to widen the two-digit year again before it
    // can count days.
    txtdueda->setText(g_prn3Today().toString(QStringLiteral("MM/dd/yy")));
    checkEntryOn(txtdueda, detentionReportDateCheck());
    for (QWidget* w : {static_cast<QWidget*>(lbldueda), static_cast<QWidget*>(txtdueda), SPBDate})
        w->show();
}

EntryCheck FRMPRN3::detentionReportDateCheck() {
    return EntryCheck::date().required();
}

// The first kind takes no range, so the range panel is hidden and no list is read until a kind is
// clicked.
void FRMPRN3::setUpDetentionSummaries() {
    rangePanel->hide();
    PICDtSum->show();
    OptDtSum[0]->setChecked(true);
}

// Rebuilds the list so that entry n is record n, below a heading at index 0. Free records are kept
// in it, since skipping one would shift the numbers after it.
void FRMPRN3::fillStudentList(bool markFree) {
    ProgramState& s = qep();
    Cmbs->clear();
    Cmbs->setPlaceholderText(QStringLiteral("students"));
    Cmbs->addItem(QStringLiteral("students"));
    // Zeroed before the file is opened, so that if opening throws, the count still agrees with a
    // list that holds only the heading.
    StudentCount = 0;
    // The lists are of the current year, like the files the printouts read.
    s.CurrentFileName = QStringLiteral("STUDENT.L") + s.CurrentYearCode.str();
    RecordFile roster(resolveFileName(ReportCardRecord::fileName(s.DataPath, s.CurrentYearCode.str())), ReportCardRecord::kLength);
    StudentCount = roster.countAtMost(ReportCardRecord::kMaxRecords);
    for (int n = 1; n <= StudentCount; ++n) {
        const ReportCardRecord r(roster.read(n));
        // With markFree, a free record's entry begins with "~", shows its number and ends in
        // "blank".
        const QString text = markFree && r.isFree() ? QStringLiteral("~") + numberText(n) + QStringLiteral(" blank") : r.name().trimmed();
        Cmbs->addItem(text, n);
    }
    Cmbs->setCurrentIndex(0);
}

// Counts teachers in StudentCount, so finishList and the range checks work on them unchanged. A
// missing file leaves only the heading.
void FRMPRN3::fillTeacherList() {
    ProgramState& s = qep();
    Cmbs->clear();
    Cmbs->setPlaceholderText(QStringLiteral("Teachers"));
    Cmbs->addItem(QStringLiteral("Teachers"));
    StudentCount = 0;
    s.CurrentFileName = QStringLiteral("TEACHERS.L") + s.CurrentYearCode.str();
    const QString path = DataFileName(s.DataPath, QStringLiteral("TEACHERS.L"), s.CurrentYearCode.str());
    if (fileExists(path)) {
        for (const QString& line : readTextLines(path)) {
            for (const QString& item : splitInputFields(line)) {
                // The break leaves the inner loop only. The count then stays at 200, so each later
                // line stops at its first field and nothing more is added.
                if (StudentCount == 200)
                    break;
                // The count goes up before it is stored, so the first teacher gets number 1, which
                // is also its index after the heading.
                Cmbs->addItem(item.trimmed(), ++StudentCount);
            }
        }
    }
    Cmbs->setCurrentIndex(0);
}

// Has to run after each refill of the list, since the shown maximum, the limits and the wording of
// the checks all depend on it.
void FRMPRN3::finishList() {
    // The heading is not counted: 31 entries show max=30.
    lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
    RecordCount = StudentCount;
    // A number past the list's last is said where it is typed, for every printout of the screen;
    // with nobody listed, Print says so in its own words.
    const bool teachers = qep().OptionCode.str() == u"DTPS" && OptDtSum[3]->isChecked();
    const EntryCheck number = StudentCount > 0 ? EntryCheck::whole(1, StudentCount, teachers ? QStringLiteral("Teacher number")
                                                                                             : QStringLiteral("Student number"))
                                               : EntryCheck::whole(0, 999);
    checkEntryOn(txtsren[0], number);
    checkEntryOn(txtsren[1], number);
    refreshRangeNames();
}

// Fits the screen to the kind: 0 shows no range, 1 and 3 take a single entry, and 2 takes a range
// with the minimum boxes. It then reloads the list, because kind 3 needs teachers and the others
// students.
void FRMPRN3::summaryKindClicked(int kind) {
    OptDtSum[std::size_t(kind)]->setChecked(true);
    rangePanel->setVisible(kind != 0);
    const bool onlyOne = kind == 1 || kind == 3;
    // Selected before the option buttons are hidden, because the user can no longer change the
    // option after that.
    if (onlyOne && !optsren[2]->isChecked())
        selectRangeOption(2);
    for (QRadioButton* o : optsren)
        o->setVisible(!onlyOne);
    PicDTMin->setVisible(kind == 2);
    try {
        if (kind == 3) {
            // The number left from a student list could lie past the last teacher, so the start
            // goes back to 1.
            txtsren[0]->setText(QStringLiteral("1"));
            fillTeacherList();
        } else {
            fillStudentList(true);
        }
    } catch (const QepError& e) {
        showErrorScreen(e);
    }
    // Runs after a failed load too, so that the limits fit whatever the list now holds.
    finishList();
    // The ending number becomes the last entry, or 0 when only the heading is listed.
    txtsren[1]->setText(QString::number(Cmbs->count() - 1));
    adjustSize();
}

void FRMPRN3::stepDueDate(int days) { stepDate(txtdueda, days); }

// Converts the date to a day number, adds the days and converts it back, so month and year ends
// need no special case: 31 December plus 1 gives 1 January. Text that does not parse as a date is
// replaced by today's date, without the step.
void FRMPRN3::stepDate(QLineEdit* box, int days) {
    int m = 0, d = 0, yy = 0;
    if (!typedDateParts(box->text(), m, d, yy)) {
        box->setText(dateText(g_prn3Today()));
        return;
    }
    box->setText(fnro(fndn(yearNumberOfTwoDigits(yy), m, d) + days));
}

// Index 0 gives the heading's text, and an index outside the list gives an empty string.
QString FRMPRN3::rangeEntryName(int index) const {
    if (index < 0 || index >= Cmbs->count())
        return {};
    return Cmbs->itemText(index);
}

// runReport calls this for every code, before it tests the code, so it should do no more than read
// the controls.
DetentionPrintRun FRMPRN3::detentionRun() const {
    const ProgramState& s = qep();
    DetentionPrintRun run;
    run.dataPath = s.DataPath;
    run.yearCode = s.CurrentYearCode.str();
    for (int i = 0; i < 4; ++i)
        if (OptDtSum[std::size_t(i)]->isChecked())
            run.kind = i;
    run.range = range();
    // Only the first four limits belong to a detention run; all eight go with the attendance
    // letters.
    for (int i = 0; i < 4; ++i)
        run.minimums[std::size_t(i)] = TxtDtSum[std::size_t(i)]->text();
    // The heading is copied too, so listEntries[n] is the entry numbered n.
    for (int i = 0; i < Cmbs->count(); ++i)
        run.listEntries << Cmbs->itemText(i);
    run.dueDate = txtdueda->text();
    run.today = g_prn3Today();
    // The method is const, but the callback updates the screen's progress. It keeps a pointer to
    // the screen, so it must not be called once the screen is gone.
    auto* self = const_cast<FRMPRN3*>(this);
    run.showProgress = [self](int n) { self->showProgress(n); };
    // A name the report passes here ends up in the shared CurrentFileName, as it does for files
    // this screen opens itself.
    run.openingFile = [](const QString& name) { qep().CurrentFileName = name; };
    return run;
}

void FRMPRN3::runReport() {
    const QString code = qep().OptionCode.str();
    DetentionPrintRun run = detentionRun();
    // Detention and attendance reports run inside reportStep, while printBilling is called
    // directly. A code that fits no branch prints nothing and gets the message.
    if (code == u"DTPS" || code == u"DTPN")
        reportStep(1, [&] { runPrintScreenReport(code, run); });
    else if (code == u"ATPL")
        reportStep(1, [&] { printAttendanceLetters(); });
    else if (isBillingCode())
        printBilling(code);
    else
        prompts().message(QStringLiteral("This report is not available yet."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
}

} // namespace qm

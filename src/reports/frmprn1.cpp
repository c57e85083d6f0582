/*
 * Runs the print screen that many options share: the option code in the program state picks the
 * panels setUp shows and the report runReport starts. The constructor only builds the panels,
 * hidden; setUp then shows those of the option, reads the files behind them and fills in defaults.
 * The handlers keep what the controls do not hold by themselves, such as the selected quarter, the
 * school day looked up and the open class-year records. runReport gathers controls and kept values
 * into the options of the chosen report. The option code is read afresh each time, so it must stay
 * the same from setUp to the last print.
 */
#include "reports/frmprn1.h"
#include "attendance/data/attendance_print_options.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include "books/data/locker_record.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "output/print_screen_hooks.h"
#include "platform/prompts.h"
#include "reports/lists/alumni_printouts.h"
#include "reports/lists/class_list_printout.h"
#include "reports/lists/code_file_lists.h"
#include "reports/lists/codes_sheet.h"
#include "reports/lists/conflict_matrix_report.h"
#include "reports/lists/course_listings.h"
#include "reports/lists/honours.h"
#include "reports/lists/locker_book_lists.h"
#include "reports/lists/payment_code_lists.h"
#include "reports/lists/transcripts.h"
#include "reports/print_screen_parts.h"
#include "reports/school_day_lookup.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include "students/data/report_card_record.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {
PrintScreenFrame::Config prn1Config() {
    PrintScreenFrame::Config c;
    c.caption = QStringLiteral("Quillmere - PR1");
    c.activePrintForm = 1;
    c.firstFontName = QStringLiteral("Courier New");
    c.disablePrintWhileRunning = true;
    c.rangePanelName = QStringLiteral("PicPrPl");
    c.startCaption = QStringLiteral("start");
    c.oneCaption = QStringLiteral("print");
    c.endCaption = QStringLiteral("To");
    c.listCaption = QStringLiteral("Teachers");
    return c;
}

QFrame* prn1Panel(QWidget* parent, const QString& name) {
    auto* f = namedPanel(parent, name);
    f->hide();
    return f;
}

// Qt makes radio buttons exclusive among those with the same parent, so the parent given here
// decides the group. That is why the sort buttons SSOC need their own frame SSPClass inside
// PicATDate: with PicATDate as parent, choosing a sort would clear the list type. The index
// property repeats the button's place in its array.
QRadioButton* prn1Option(QWidget* parent, const QString& name, const QString& caption, int index) {
    auto* b = namedControl(new QRadioButton(caption, parent), name);
    b->setProperty("index", index);
    return b;
}

QString prn1Code() { return qep().OptionCode.str(); }

// The files of the screen's lists, named before they are opened.
QString prn1File(const QString& base, const QString& year) {
    ProgramState& s = qep();
    s.CurrentFileName = base + year;
    return resolveFileName(s.DataPath + s.CurrentFileName);
}

// Options without a panel of their own: setUp shows nothing for them and only fills in a file name
// for WPPC. The list is tested before the ATPC branch, so a code added here does not reach that
// one.
const QStringList kShortCodes = {QStringLiteral("SCPC"), QStringLiteral("SCPM"), QStringLiteral("SCPS"), QStringLiteral("DTPT"),
                                 QStringLiteral("BLPC"), QStringLiteral("ASPC"), QStringLiteral("SPPC"), QStringLiteral("PRPI"),
                                 QStringLiteral("PRPP"), QStringLiteral("PRPE"), QStringLiteral("PRPC"), QStringLiteral("WPPC"),
                                 QStringLiteral("BKPD"), QStringLiteral("BKPB")};

// Invalid until setToday gives a date, and being static it is one date for every instance of the
// screen.
QDate& prn1Today() {
    static QDate today;
    return today;
}

// The date bar counts days from today, and dateScrolled adds its value to today(): 0 is today, -1
// yesterday, and the ends are 365 days back and 7 ahead.
constexpr int kDateScrollMinimum = -365;
constexpr int kDateScrollMaximum = 7;
} // namespace

void FRMPRN1::setToday(const QDate& today) { prn1Today() = today; }
// Without a set date the clock is asked on each call, so bar value 0 moves to the new day when the
// screen stays open past midnight.
QDate FRMPRN1::today() { return prn1Today().isValid() ? prn1Today() : QDate::currentDate(); }

FRMPRN1::FRMPRN1(QWidget* parent) : PrintScreenFrame(prn1Config(), parent) {
    setObjectName(QStringLiteral("FRMPRN1"));
    lblsrn->setText(QStringLiteral("From"));
    lblsr->setText(QStringLiteral("start"));
    lblen->setText(QStringLiteral("end"));
    txtsren[0]->setText(QStringLiteral(" "));
    txtsren[1]->setText(QStringLiteral(" "));
    rangePanel->hide();
    // Needs rangePanel from the base constructor, as it is the parent of PicRC and of the
    // class-list controls.
    buildPanels();
}

FRMPRN1::~FRMPRN1() = default;

// --- Panels ---------------------------------------------------------------------------------

void FRMPRN1::buildPanels() {
    buildHonoursPanel();
    buildTranscriptPanels();
    buildClassListControls();
    buildAttendancePanels();
    buildListPanels();
}

void FRMPRN1::buildHonoursPanel() {
    PicHF = prn1Panel(this, QStringLiteral("PicHF"));
    auto* l = new QVBoxLayout(PicHF);
    auto* kinds = new QHBoxLayout;
    const char* captions[4] = {"Honors", "Failures", "Tracking", "Regents "};
    for (int i = 0; i < 4; ++i) {
        OptHF[std::size_t(i)] = prn1Option(PicHF, QStringLiteral("OptHF"), QString::fromLatin1(captions[i]), i);
        kinds->addWidget(OptHF[std::size_t(i)]);
        // The clicked signal comes from the user and not from setChecked, so ticking the first
        // button below runs no handler. The controls of the other kinds are therefore hidden one
        // by one as they are made, and chooseSummary takes over from the first click.
        connect(OptHF[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseSummary(i); });
    }
    OptHF[0]->setChecked(true);
    kinds->addStretch();
    l->addLayout(kinds);

    PICHonor = namedControl(new QFrame(PicHF), QStringLiteral("PICHonor"));
    auto* h = new QVBoxLayout(PICHonor);
    h->setContentsMargins(0, 0, 0, 0);
    SSCFilter = namedControl(new QCheckBox(tr("Filter Students"), PICHonor), QStringLiteral("SSCFilter"));
    h->addWidget(SSCFilter);
    PICyes = namedControl(new QFrame(PICHonor), QStringLiteral("PICyes"));
    auto* g = new QGridLayout(PICyes);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(tr("Honor Role Title"), PICyes), 0, 0);
    TXTTitle = namedControl(new QLineEdit(PICyes), QStringLiteral("TXTTitle"));
    g->addWidget(TXTTitle, 0, 1);
    const char* filterCaptions[3] = {"Use Data File", "Target item #", "Target value"};
    for (int i = 0; i < 3; ++i) {
        Label11[std::size_t(i)] = namedControl(new QLabel(QString::fromLatin1(filterCaptions[i]), PICyes), QStringLiteral("Label11"));
        Label11[std::size_t(i)]->setProperty("index", i);
        g->addWidget(Label11[std::size_t(i)], i + 1, 0);
    }
    TxtFData = namedControl(new QLineEdit(QStringLiteral("Base"), PICyes), QStringLiteral("TxtFData"));
    TxtNum = namedControl(new QLineEdit(PICyes), QStringLiteral("TxtNum"));
    TxtFEQ = namedControl(new QLineEdit(PICyes), QStringLiteral("TxtFEQ"));
    g->addWidget(TxtFData, 1, 1);
    g->addWidget(TxtNum, 2, 1);
    g->addWidget(TxtFEQ, 3, 1);
    const QString fileTip = QStringLiteral("Enter the name of the file that contains the item that you want to use to determine which entries to print.");
    const QString itemTip = QStringLiteral("Enter the number of the item that you want to use as the filter.");
    const QString valueTip = QStringLiteral("Enter the value of the item that you want to use to determine which entries to print.");
    attachToolTip(Label11[0], fileTip);
    attachToolTip(TxtFData, fileTip);
    attachToolTip(Label11[1], itemTip);
    attachToolTip(TxtNum, itemTip);
    attachToolTip(Label11[2], valueTip);
    attachToolTip(TxtFEQ, valueTip);
    PICyes->hide();
    h->addWidget(PICyes);
    connect(SSCFilter, &QCheckBox::toggled, PICyes, &QWidget::setVisible);
    l->addWidget(PICHonor);

    ChkAve = namedControl(new QCheckBox(tr("Print averages"), PicHF), QStringLiteral("ChkAve"));
    ChkAve->hide();
    l->addWidget(ChkAve);
    auto* fg = new QHBoxLayout;
    LblFG = namedControl(new QLabel(tr("Highest failing grade"), PicHF), QStringLiteral("LblFG"));
    TxtFG = namedControl(new QLineEdit(QStringLiteral("64"), PicHF), QStringLiteral("TxtFG"));
    TxtFG->setFixedWidth(48);
    LblFG->hide();
    TxtFG->hide();
    fg->addWidget(LblFG);
    fg->addWidget(TxtFG);
    fg->addStretch();
    l->addLayout(fg);
    auto* td = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        LblTD[std::size_t(i)] = namedControl(new QLabel(QStringLiteral("Date #%1").arg(i + 1), PicHF), QStringLiteral("LblTD"));
        TxtTD[std::size_t(i)] = namedControl(new QLineEdit(QStringLiteral("01/01/98"), PicHF), QStringLiteral("TxtTD"));
        LblTD[std::size_t(i)]->setProperty("index", i);
        TxtTD[std::size_t(i)]->setProperty("index", i);
        TxtTD[std::size_t(i)]->setFixedWidth(80);
        LblTD[std::size_t(i)]->hide();
        TxtTD[std::size_t(i)]->hide();
        // Two dates a row, each a label and a field: date #4 has i = 3 and goes to row 1, columns
        // 2 and 3. Six dates fill rows 0 to 2, which leaves row 3 for the student numbers.
        td->addWidget(LblTD[std::size_t(i)], i / 2, 2 * (i % 2));
        td->addWidget(TxtTD[std::size_t(i)], i / 2, 2 * (i % 2) + 1);
    }
    LblSN = namedControl(new QLabel(tr("Start with student ID #"), PicHF), QStringLiteral("LblSN"));
    TxtSN = namedControl(new QLineEdit(QStringLiteral("1"), PicHF), QStringLiteral("TxtSN"));
    lblend = namedControl(new QLabel(tr("End with Student ID #"), PicHF), QStringLiteral("lblend"));
    TxtEn = namedControl(new QLineEdit(PicHF), QStringLiteral("TxtEn"));
    for (QWidget* w : {static_cast<QWidget*>(LblSN), static_cast<QWidget*>(TxtSN), static_cast<QWidget*>(lblend),
                       static_cast<QWidget*>(TxtEn)})
        w->hide();
    td->addWidget(LblSN, 3, 0);
    td->addWidget(TxtSN, 3, 1);
    td->addWidget(lblend, 3, 2);
    td->addWidget(TxtEn, 3, 3);
    l->addLayout(td);
    CHKInd = namedControl(new QCheckBox(tr("Include Individual Results"), PicHF), QStringLiteral("CHKInd"));
    CHKInd->hide();
    l->addWidget(CHKInd);
    panelArea()->addWidget(PicHF);

    picqrs = prn1Panel(this, QStringLiteral("picqrs"));
    auto* q = new QHBoxLayout(picqrs);
    const char* quarters[6] = {"Qr1", "Qr2", "Qr3", "Qr4", "Final", "Pre"};
    for (int i = 0; i < 6; ++i) {
        optQrs[std::size_t(i)] = prn1Option(picqrs, QStringLiteral("optQrs"), QString::fromLatin1(quarters[i]), i);
        q->addWidget(optQrs[std::size_t(i)]);
        connect(optQrs[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseQuarter(i); });
    }
    optQrs[0]->setChecked(true);
    q->addStretch();
    panelArea()->addWidget(picqrs);
}

void FRMPRN1::buildTranscriptPanels() {
    FRMDate = namedControl(new QGroupBox(tr("Transcript printed on"), this), QStringLiteral("FRMDate"));
    auto* d = new QHBoxLayout(FRMDate);
    txtdueda = namedControl(new QLineEdit(FRMDate), QStringLiteral("txtdueda"));
    txtdueda->setFixedWidth(90);
    d->addWidget(txtdueda);
    SPBDate = makeSpinArrows(FRMDate, QStringLiteral("SPBDate"), &SPBDateUp, &SPBDateDown);
    connect(SPBDateUp, &QToolButton::clicked, this, [this] { stepTranscriptDate(1); });
    connect(SPBDateDown, &QToolButton::clicked, this, [this] { stepTranscriptDate(-1); });
    d->addWidget(SPBDate);
    d->addStretch();
    FRMDate->hide();
    panelArea()->addWidget(FRMDate);

    PicYr = prn1Panel(this, QStringLiteral("PicYr"));
    auto* y = new QHBoxLayout(PicYr);
    y->addWidget(new QLabel(tr("Class of"), PicYr));
    VSCYr = namedControl(new QScrollBar(Qt::Vertical, PicYr), QStringLiteral("VSCYr"));
    // The bar holds the year negated, so that the larger year is at the top and the top arrow
    // and the wheel's turn upwards both go to later years.
    VSCYr->setRange(-1980, -1980);
    VSCYr->setFixedHeight(48);
    LblYR = namedControl(new QLabel(PicYr), QStringLiteral("LblYR"));
    CMDYR = namedControl(new QPushButton(tr("Use"), PicYr), QStringLiteral("CMDYR"));
    y->addWidget(LblYR);
    y->addWidget(VSCYr);
    y->addWidget(CMDYR);
    y->addStretch();
    // Connected after setRange, which moves the bar from 0 to -1980 while LblYR does not exist
    // yet. The sign is turned back for the label: -2004 shows 2004.
    connect(VSCYr, &QScrollBar::valueChanged, this, [this](int v) { LblYR->setText(QString::number(-v)); });
    connect(CMDYR, &QPushButton::clicked, this, [this] { useClassYear(); });
    panelArea()->addWidget(PicYr);

    // A child of rangePanel, so the show in setUp has no visible effect until useClassYear shows
    // the range panel with the names of the class.
    PicRC = prn1Panel(rangePanel, QStringLiteral("PicRC"));
    auto* rc = new QVBoxLayout(PicRC);
    const char* contents[3] = {"Complete", "Grades only", "Exclude transcripts sent + notes"};
    for (int i = 0; i < 3; ++i) {
        OptRC[std::size_t(i)] = prn1Option(PicRC, QStringLiteral("OptRC"), QString::fromLatin1(contents[i]), i);
        rc->addWidget(OptRC[std::size_t(i)]);
    }
    OptRC[0]->setChecked(true);
    ChkPause = namedControl(new QCheckBox(tr("Pause for 2nd side"), PicRC), QStringLiteral("ChkPause"));
    rc->addWidget(ChkPause);
    rangeExtras()->addWidget(PicRC);
}

void FRMPRN1::buildClassListControls() {
    auto* blocks = new QHBoxLayout;
    const char* captions[3] = {"Attendance", "Courses", "Both"};
    for (int i = 0; i < 3; ++i) {
        OPTACB[std::size_t(i)] = prn1Option(rangePanel, QStringLiteral("OPTACB"), QString::fromLatin1(captions[i]), i);
        OPTACB[std::size_t(i)]->hide();
        blocks->addWidget(OPTACB[std::size_t(i)]);
    }
    OPTACB[1]->setChecked(true);
    blocks->addStretch();
    rangeExtras()->addLayout(blocks);
    auto* checks = new QHBoxLayout;
    ssconlyct = namedControl(new QCheckBox(tr("only count"), rangePanel), QStringLiteral("ssconlyct"));
    ssccount = namedControl(new QCheckBox(tr("add count"), rangePanel), QStringLiteral("ssccount"));
    SSCParent = namedControl(new QCheckBox(tr("Include Parent"), rangePanel), QStringLiteral("SSCParent"));
    ssconlyct->hide();
    ssccount->hide();
    SSCParent->hide();
    checks->addWidget(ssconlyct);
    checks->addWidget(ssccount);
    checks->addWidget(SSCParent);
    checks->addStretch();
    rangeExtras()->addLayout(checks);
    // Ticking this box also ticks "add count", as runReport passes the two on separately. Clearing
    // it leaves "add count" as it is.
    connect(ssconlyct, &QCheckBox::clicked, this, [this] {
        if (ssconlyct->isChecked())
            ssccount->setChecked(true);
    });
}

void FRMPRN1::buildAttendancePanels() {
    PicATDate = prn1Panel(this, QStringLiteral("PicATDate"));
    auto* a = new QGridLayout(PicATDate);
    lbldate = namedControl(new QLabel(tr("Select the Date"), PicATDate), QStringLiteral("lbldate"));
    txtdate = namedControl(new QLineEdit(PicATDate), QStringLiteral("txtdate"));
    txtdate->setFixedWidth(64);
    txtdate->installEventFilter(this);
    HScDate = namedControl(new QScrollBar(Qt::Horizontal, PicATDate), QStringLiteral("HScDate"));
    HScDate->setRange(kDateScrollMinimum, kDateScrollMaximum);
    HScDate->setSingleStep(1);
    HScDate->setPageStep(7);
    HScDate->setValue(0);
    LBLday = namedControl(new QLabel(PicATDate), QStringLiteral("LBLday"));
    a->addWidget(lbldate, 0, 0);
    a->addWidget(txtdate, 0, 1);
    a->addWidget(HScDate, 1, 0, 1, 3);
    a->addWidget(LBLday, 2, 0, 1, 3);
    // Connected once the range and the value 0 are in place, so building the screen looks up no
    // date and reads no calendar.
    connect(HScDate, &QScrollBar::valueChanged, this, [this](int v) { dateScrolled(v); });
    auto* types = new QVBoxLayout;
    const char* listTypes[5] = {"name only", "with explanation", "call list", "Class", "Both"};
    for (int i = 0; i < 5; ++i) {
        OptLstyp[std::size_t(i)] = prn1Option(PicATDate, QStringLiteral("OptLstyp"), QString::fromLatin1(listTypes[i]), i);
        types->addWidget(OptLstyp[std::size_t(i)]);
        connect(OptLstyp[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseListType(i); });
    }
    OptLstyp[0]->setChecked(true);
    a->addLayout(types, 0, 3, 3, 1);
    SSPClass = namedControl(new QFrame(PicATDate), QStringLiteral("SSPClass"));
    auto* sort = new QHBoxLayout(SSPClass);
    sort->addWidget(new QLabel(tr("Sort by:"), SSPClass));
    const char* sorts[3] = {"Class", "Student", "Code"};
    for (int i = 0; i < 3; ++i) {
        SSOC[std::size_t(i)] = prn1Option(SSPClass, QStringLiteral("SSOC"), QString::fromLatin1(sorts[i]), i);
        sort->addWidget(SSOC[std::size_t(i)]);
        connect(SSOC[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseSortBy(i); });
    }
    SSOC[0]->setChecked(true);
    sscpart = namedControl(new QCheckBox(tr("+Parent"), SSPClass), QStringLiteral("sscpart"));
    sscpart->setEnabled(false);
    sort->addWidget(sscpart);
    SSPClass->hide();
    a->addWidget(SSPClass, 3, 0, 1, 4);
    panelArea()->addWidget(PicATDate);

    CHKCalNt = namedControl(new QCheckBox(tr("Include Calendar Notes"), this), QStringLiteral("CHKCalNt"));
    CHKCalNt->hide();
    panelArea()->addWidget(CHKCalNt);

    PICsum = prn1Panel(this, QStringLiteral("PICsum"));
    auto* s = new QVBoxLayout(PICsum);
    auto* kinds = new QHBoxLayout;
    const char* types2[2] = {"&Months", "&AT-6N"};
    for (int i = 0; i < 2; ++i) {
        OPTTy[std::size_t(i)] = prn1Option(PICsum, QStringLiteral("OPTTy"), QString::fromLatin1(types2[i]), i);
        kinds->addWidget(OPTTy[std::size_t(i)]);
        connect(OPTTy[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseReportType(i); });
    }
    OPTTy[0]->setChecked(true);
    kinds->addStretch();
    s->addLayout(kinds);
    auto* district = new QHBoxLayout;
    LBLTDist = namedControl(new QLabel(tr("Target District"), PICsum), QStringLiteral("LBLTDist"));
    cmbd = namedControl(new QComboBox(PICsum), QStringLiteral("cmbd"));
    cmbd->setPlaceholderText(tr("Districts"));
    cmbd->setMinimumWidth(200);
    district->addWidget(LBLTDist);
    district->addWidget(cmbd, 1);
    s->addLayout(district);
    PICAT6N = namedControl(new QFrame(PICsum), QStringLiteral("PICAT6N"));
    auto* g = new QGridLayout(PICAT6N);
    const char* numberCaptions[2] = {"Start with Student #", "End with Student #"};
    for (int i = 0; i < 2; ++i) {
        g->addWidget(new QLabel(QString::fromLatin1(numberCaptions[i]), PICAT6N), 0, 2 * i);
        TXTSNU[std::size_t(i)] = namedControl(new QLineEdit(PICAT6N), QStringLiteral("TXTSNU"));
        TXTSNU[std::size_t(i)]->setProperty("index", i);
        g->addWidget(TXTSNU[std::size_t(i)], 0, 2 * i + 1);
    }
    const char* columns[3] = {"MM/DD   First Day of School", "Last Day of School", "# of Conference and Exam Days"};
    const char* rows[3] = {"Grades K-6", "Grades 7-8", "Grades 9-12"};
    for (int c = 0; c < 3; ++c)
        g->addWidget(new QLabel(QString::fromLatin1(columns[c]), PICAT6N), 1, c + 1);
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(QString::fromLatin1(rows[r]), PICAT6N), r + 2, 0);
        for (int c = 0; c < 3; ++c) {
            // Cells are numbered by row: the last day of Grades 7-8 is 3 * 1 + 1 = 4.
            // leaveGridCell and the arrow keys in eventFilter count on three columns, and
            // runPluggedReport hands the texts over in this order.
            const int i = 3 * r + c;
            QLineEdit* cell = namedControl(new QLineEdit(PICAT6N), QStringLiteral("txtbk"));
            cell->setProperty("index", i);
            cell->installEventFilter(this);
            txtbk[std::size_t(i)] = cell;
            g->addWidget(cell, r + 2, c + 1);
        }
    }
    PICAT6N->hide();
    s->addWidget(PICAT6N);
    panelArea()->addWidget(PICsum);
    ChkSum = namedControl(new QCheckBox(tr("Summary only"), this), QStringLiteral("ChkSum"));
    ChkSum->hide();
    panelArea()->addWidget(ChkSum);
}

void FRMPRN1::buildListPanels() {
    PICAlum = prn1Panel(this, QStringLiteral("PICAlum"));
    auto* a = new QVBoxLayout(PICAlum);
    // Shared by two options: setUp renames the pair for ALPD, and runReport reads the second
    // button as "by zip code" for LUPA and as "pledges" for ALPD. A change of order here changes
    // both reports.
    OptType[0] = prn1Option(PICAlum, QStringLiteral("OptType"), QStringLiteral("code range"), 0);
    OptType[1] = prn1Option(PICAlum, QStringLiteral("OptType"), QStringLiteral("# of each zip code"), 1);
    OptType[1]->setChecked(true);
    a->addWidget(OptType[0]);
    a->addWidget(OptType[1]);
    panelArea()->addWidget(PICAlum);

    piclock = prn1Panel(this, QStringLiteral("piclock"));
    auto* g = new QGridLayout(piclock);
    const char* modes[3] = {"lockers only", "Students and lockers", "notices"};
    for (int i = 0; i < 3; ++i) {
        optlock[std::size_t(i)] = prn1Option(piclock, QStringLiteral("optlock"), QString::fromLatin1(modes[i]), i);
        g->addWidget(optlock[std::size_t(i)], i, 0, 1, 2);
    }
    optlock[2]->setChecked(true);
    g->addWidget(new QLabel(tr("start with locker #"), piclock), 3, 0);
    txtstlo = namedControl(new QLineEdit(QStringLiteral("1"), piclock), QStringLiteral("txtstlo"));
    g->addWidget(txtstlo, 3, 1);
    g->addWidget(new QLabel(tr("end with locker #"), piclock), 4, 0);
    txtenlo = namedControl(new QLineEdit(QStringLiteral("end"), piclock), QStringLiteral("txtenlo"));
    g->addWidget(txtenlo, 4, 1);
    lockerMax = namedControl(new QLabel(QStringLiteral("maximum=9999"), piclock), QStringLiteral("lblmax"));
    g->addWidget(lockerMax, 5, 0, 1, 2);
    panelArea()->addWidget(piclock);
}

// --- Load -----------------------------------------------------------------------------------

void FRMPRN1::setUp() {
    ProgramState& s = qep();
    const QString c = prn1Code();
    // Outside the chain below, where RCPT gets the rest of its set-up. The date is written in the
    // form stepTranscriptDate parses, MM/dd/yy.
    if (c == u"RCPT") {
        txtdueda->setText(today().toString(QStringLiteral("MM/dd/yy")));
        FRMDate->show();
    }
    if (c == u"PRPH") {
        setProperty("HelpContextID", 11400);
        PicHF->show();
        picqrs->show();
        SelectedQuarter = 1;
        // Only the roster's length is wanted: a missing roster has none.
        const QString path = prn1File(QStringLiteral("STUDENT.L"), s.ReportCardYearCode.str());
        // QFileInfo gives size 0 for a file that does not exist, hence 0 records without an open
        // that could fail. The division is done in doubles, so a part of a record at the end is
        // not cut off here.
        const double records = double(QFileInfo(path).size()) / ReportCardRecord::kLength;
        TxtEn->setText(plainNumberText(records, false));
    } else if (c == u"RCPT") {
        setProperty("HelpContextID", 12900);
        PicRC->show();
        PicYr->show();
        picqrs->hide();
        const int yy = toInt16(numericValue(s.item(3)));
        // Two digits above 80 belong to the 1900s, the others to the 2000s: 98 gives 1998 and a
        // top class year of 2006, 4 gives 2004 and 2012.
        const int first = yy > 80 ? 1900 + yy : 2000 + yy;
        VSCYr->setMinimum(-(first + 8));
        // The first class year that has records, so the office is not shown an empty one.
        const int year = ClassYearKey::firstYearWithRecords(s.DataPath, s.item(2), today().year(), 1980, first + 8);
        LblYR->setText(QString::number(year));
        {
            // A year beyond the top stays shown in the label; the bar stops at its end.
            const QSignalBlocker block(VSCYr);
            setClassYear(year);
        }
        // Nothing is open to print from yet; useClassYear enables the button once a class year's
        // names are read.
        cmdprint->setEnabled(false);
        SelectedQuarter = 1;
    } else if (c == u"PRPA" || c == u"SPPE") {
        setUpClassLists();
    } else if (c == u"ATPA" || c == u"ASPA") {
        setUpAttendanceDate();
    } else if (c == u"LUPA" || c == u"ALPD") {
        PICAlum->show();
        if (c == u"ALPD") {
            OptType[0]->setText(QStringLiteral("Payments"));
            OptType[1]->setText(QStringLiteral("Pledges"));
        }
    } else if (c == u"ATPD" || c == u"ASPD") {
        setProperty("HelpContextID", 4200);
        if (c == u"ATPD")
            CHKCalNt->show();
    } else if (c == u"BKPL") {
        setUpLockers();
    } else if (kShortCodes.contains(c)) {
        if (c == u"WPPC")
            TXTFNAME->setText(s.DataPath + QStringLiteral("DOCS\\CODES.DOC"));
    } else if (c == u"ATPC") {
        setUpCumulative();
    }
    adjustSize();
}

void FRMPRN1::setUpClassLists() {
    ProgramState& s = qep();
    // Entry sheets drop the quarter, parent and count controls from the screen. A hidden box keeps
    // its tick, so runReport itself forces quarter 1 and no parents for the sheets.
    const bool sheets = prn1Code() == u"SPPE";
    rangePanel->show();
    if (sheets) {
        SSCParent->hide();
        setProperty("HelpContextID", 16600);
        picqrs->hide();
    } else {
        SSCParent->show();
        picqrs->show();
    }
    ssccount->setVisible(!sheets);
    ssconlyct->setVisible(!sheets);
    for (QRadioButton* b : OPTACB)
        b->show();
    SelectedQuarter = 1;
    const QString year = s.ReportCardYearCode.str();
    QVector<QStringList> homerooms;
    // Without the homerooms there is no teacher range to choose from, so the method ends here and
    // the course table is not read.
    if (runStep(1, [&] { homerooms = readCommaItems(CodeListFile::readLines(prn1File(QStringLiteral("HOMEROOM.L"), year)), 2); })
        != StepOutcome::Done)
        return;
    Cmbs->clear();
    // The blank entry takes index 0, so that a teacher's index in the box equals the teacher's
    // number, counted from 1. runReport copies the entries with the blank one, which keeps the
    // numbers in step.
    Cmbs->addItem(QString());
    RecordCount = 0;
    for (const QStringList& h : homerooms) {
        ++RecordCount;
        // The number is the entry's place in the list read from HOMEROOM.L and the name its second
        // item; value(1) gives an empty name when an entry is short. The third entry shows as " 3
        // - " and its name.
        Cmbs->addItem(numberText(RecordCount) + QStringLiteral(" - ") + h.value(1).trimmed(), RecordCount);
    }
    Cmbs->setCurrentIndex(1);
    pickFromList(1);
    txtsren[1]->setText(numberText(RecordCount));
    lblmax->setText(QStringLiteral("max=") + numberText(RecordCount));
    // Every course line is read: a long course list is no reason to stop the lists.
    runStep(2, [&] { Courses = readCourseTable(prn1File(QStringLiteral("COURSE.L"), year), 0); });
}

void FRMPRN1::setUpAttendanceDate() {
    if (prn1Code() == u"ASPA") {
        OptLstyp[1]->setText(QStringLiteral("hours + note"));
        OptLstyp[1]->setChecked(true);
    }
    setProperty("HelpContextID", 4400);
    {
        const QSignalBlocker block(txtdate);
        txtdate->setText(today().toString(QStringLiteral("MM-dd")));
    }
    // The 0 keeps the lookup quiet: when today is not a school day the screen opens with the label
    // asking for a date and the print button off, but without the no-match message.
    LookupSchoolDay = QString::number(fnd(0, txtdate->text()));
    PreviousDayOffset = 0;
    PicATDate->show();
}

void FRMPRN1::setUpLockers() {
    piclock->show();
    m_lockers.close();
    runStep(1, [&] {
        const QString path = prn1File(QStringLiteral("LOCKERS.L"), qep().BooksYearCode.str());
        // The list is kept by the books screens; printing it never creates it.
        m_lockers.open(path, LockerRecord::kLength, RecordFile::Mode::ReadOnly);
        // One record of the file is not counted as a locker: 501 records make 500 lockers. The max
        // keeps an empty file at 0 instead of -1.
        LockerCount = std::max(m_lockers.count() - 1, 0);
        txtenlo->setText(numberText(LockerCount));
        lockerMax->setText(QStringLiteral("maximum=") + QString::number(LockerCount));
    });
}

void FRMPRN1::setUpCumulative() {
    ProgramState& s = qep();
    PICsum->show();
    ChkSum->show();
    runStep(1, [&] {
        RecordFile roster(prn1File(QStringLiteral("STUDENT.L"), s.item(3)), ReportCardRecord::kLength);
        TXTSNU[0]->setText(QStringLiteral("1"));
        TXTSNU[1]->setText(QString::number(roster.count()));
    });
    runStep(2, [&] {
        const QStringList districts = CodeListFile::readLines(prn1File(QStringLiteral("DISTRICT.L"), s.item(3)));
        cmbd->clear();
        // A blank entry comes first, so that index k is the k-th line read from DISTRICT.L and
        // index 0 stands for no choice; runPluggedReport passes the index on as the district.
        cmbd->addItem(QString());
        for (int k = 1; k <= districts.size(); ++k)
            cmbd->addItem(districts[k - 1].trimmed().left(25), k);
    });
}

// --- Controls -------------------------------------------------------------------------------

void FRMPRN1::chooseSummary(int i) {
    OptHF[std::size_t(i)]->setChecked(true);
    PICHonor->setVisible(i == 0);
    ChkAve->setVisible(i == 0 && qep().item(26) == u"ZW");
    LblFG->setVisible(i == 1);
    TxtFG->setVisible(i == 1);
    // Dates and student numbers are shown for Tracking alone. Hiding a field does not clear it:
    // runReport passes them all, whatever the kind, and the kind tells the report which was
    // chosen.
    for (int k = 0; k < 6; ++k) {
        LblTD[std::size_t(k)]->setVisible(i == 2);
        TxtTD[std::size_t(k)]->setVisible(i == 2);
    }
    for (QWidget* w : {static_cast<QWidget*>(LblSN), static_cast<QWidget*>(TxtSN), static_cast<QWidget*>(lblend),
                       static_cast<QWidget*>(TxtEn)})
        w->setVisible(i == 2);
    picqrs->setVisible(i != 3);
    CHKInd->setVisible(i == 3);
}

void FRMPRN1::chooseQuarter(int i) {
    optQrs[std::size_t(i)]->setChecked(true);
    // The buttons run Qr1 to Qr4, Final, Pre, while the numbers put Pre first: Qr1 gives 1, Final
    // gives 5 and Pre, the last button, gives 0.
    SelectedQuarter = i == 5 ? 0 : i + 1;
}

int FRMPRN1::classYear() const { return -VSCYr->value(); }
void FRMPRN1::setClassYear(int year) { VSCYr->setValue(-year); }

void FRMPRN1::stepTranscriptDate(int direction) {
    const QDate d = QDate::fromString(txtdueda->text().trimmed(), QStringLiteral("MM/dd/yy"));
    if (!d.isValid()) {
        txtdueda->setText(today().toString(QStringLiteral("MM/dd/yy")));
        return;
    }
    // Two-digit years follow the program's century rule, not the library's 1900s.
    const int year = 1900 + yearNumberOfTwoDigits(d.year() % 100);
    // The century has to be settled before the day is added, as leap years depend on it: the day
    // after 02/28/00 is 02/29/00 in 2000 but 03/01/00 in 1900.
    txtdueda->setText(QDate(year, d.month(), d.day()).addDays(direction).toString(QStringLiteral("MM/dd/yy")));
}

void FRMPRN1::chooseListType(int i) {
    OptLstyp[std::size_t(i)]->setChecked(true);
    // The sort choice goes with Class and Both, the same two types for which runReport starts
    // ATPACL instead of ATPA.
    SSPClass->setVisible(OptLstyp[3]->isChecked() || OptLstyp[4]->isChecked());
}

void FRMPRN1::chooseSortBy(int i) {
    SSOC[std::size_t(i)]->setChecked(true);
    // Parents can be added only when sorting by student. The tick is not cleared on disabling, so
    // runPluggedReport asks for both enabled and ticked.
    sscpart->setEnabled(SSOC[1]->isChecked());
}

void FRMPRN1::chooseReportType(int i) {
    OPTTy[std::size_t(i)]->setChecked(true);
    // The student range and the date grid belong to AT-6N, the district and the summary box to
    // Months. A chosen district or a tick survives the switch; runPluggedReport ignores the tick
    // while its box is hidden, but passes the district along with the at6n flag.
    PICAT6N->setVisible(i == 1);
    LBLTDist->setVisible(i == 0);
    cmbd->setVisible(i == 0);
    ChkSum->setVisible(i == 0);
}

// --- Calendar lookup ------------------------------------------------------------------------

namespace {
// The calendar the lookup reads; a missing or unreadable file reaches the error screen.
std::optional<DayDateCalendar> prn1Calendar() {
    ProgramState& s = qep();
    // Picks the calendar by option: ASPA looks in DAYCDATE.L, the others in DAYDATE.L. The file is
    // read anew for each lookup, with nothing kept between them, so a date is matched against the
    // calendar as it is on disk at that moment.
    const QString base = s.OptionCode == u"ASPA" ? QStringLiteral("DAYCDATE.L") : QStringLiteral("DAYDATE.L");
    std::optional<DayDateCalendar> cal;
    runStep(1, [&] { cal = DayDateCalendar::read(prn1File(base, s.item(3))); });
    return cal;
}
} // namespace

void FRMPRN1::showDayLabel(int day) {
    // Day 0 stands for no school day. SelectedSchoolDay then keeps the number of an earlier date,
    // which is why the print button has to go off: the absentee report would otherwise take the
    // new date with the old day.
    if (day == 0) {
        LBLday->setText(QStringLiteral("PLEASE ENTER DATE."));
    } else {
        LBLday->setText(SelectedDate + QStringLiteral(" is day") + numberText(day));
        SelectedSchoolDay = numberText(day);
    }
    // The button follows the label's text, so this wording and the one set above must stay the
    // same; if they differed, the button would stay on for a date without a school day.
    cmdprint->setEnabled(LBLday->text() != u"PLEASE ENTER DATE.");
}

// Looks up exactly the date typed, without moving on to another day as Fnd2 does. With announce -1
// a message follows when no school day is found, which includes a calendar that could not be read;
// other values leave it to the label.
int FRMPRN1::fnd(int announce, const QString& typed) {
    ProgramState& s = qep();
    SelectedDate = lookupDateOf(typed, s.item(3));
    const std::optional<DayDateCalendar> cal = prn1Calendar();
    const int day = cal ? lookupSchoolDay(*cal, SelectedDate) : 0;
    if (cal)
        QuarterEnds = cal->quarterEnds;
    if (day == 0 && announce == -1)
        prompts().message(QStringLiteral("NO MATCH ") + SelectedDate + QStringLiteral("\nis not listed as a school day.\nSelect ED or reenter today's date (MM-DD)."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    showDayLabel(day);
    return day;
}

// The lookup behind the date bar. On a day without school it moves the bar on, and setValue runs
// dateScrolled and this method again before it returns. Say today is a Friday and the bar goes
// from 0 to 1: Saturday gives 0, the search starts at 2 and finds Monday, a school day, at 3. The
// inner round looks that day up and sets the label and LookupSchoolDay; the outer one then only
// returns the number.
int FRMPRN1::Fnd2(const QString& typed) {
    ProgramState& s = qep();
    SelectedDate = lookupDateOf(typed, s.item(3));
    const std::optional<DayDateCalendar> cal = prn1Calendar();
    if (!cal) {
        showDayLabel(0);
        return 0;
    }
    QuarterEnds = cal->quarterEnds;
    int day = lookupSchoolDay(*cal, SelectedDate);
    // m_skipping stops the inner round from searching on again, so one bar move makes at most one
    // jump.
    if (day == 0 && !m_skipping) {
        // Moves on a day at a time in the direction the bar moved, to the next school day.
        const int value = HScDate->value();
        // The bar's last settled place tells the direction: from 3 back to 2 gives -1 and the
        // search goes on at 1; an unchanged value counts as forwards.
        const int direction = value < PreviousDayOffset ? -1 : 1;
        // The search is given the bar's ends as limits; when it finds nothing, the bar stays put
        // and the label asks for a date.
        const std::optional<int> next =
            skipToSchoolDay(*cal, today(), value + direction, direction, HScDate->minimum(), HScDate->maximum(), s.item(3));
        if (next) {
            m_skipping = true;
            HScDate->setValue(*next);
            m_skipping = false;
            return LookupSchoolDay.toInt();
        }
    }
    showDayLabel(day);
    return day;
}

void FRMPRN1::dateScrolled(int value) {
    {
        const QSignalBlocker block(txtdate);
        txtdate->setText(today().addDays(value).toString(QStringLiteral("MM-dd")));
    }
    const int day = Fnd2(txtdate->text());
    // Moved on to the next school day: that move has done the rest.
    if (HScDate->value() != value)
        return;
    // Both are written after the lookup, because Fnd2 needs the former offset to tell which way
    // the bar went. After a jump the inner call has already stored the new place, and the return
    // above keeps this one from overwriting it with the skipped day.
    LookupSchoolDay = QString::number(day);
    PreviousDayOffset = value;
}

// The -1 asks for the message, as the user typed the date. The bar and PreviousDayOffset stay
// where they are, so the bar's next move counts from its own place and not from the typed date.
void FRMPRN1::dateTyped() { LookupSchoolDay = QString::number(fnd(-1, txtdate->text())); }

// --- AT-6N grid -----------------------------------------------------------------------------

void FRMPRN1::leaveGridCell(int i) {
    QLineEdit* cell = txtbk[std::size_t(i)];
    // The third column holds numbers of days and not dates, so cells 2, 5 and 8 are left as typed.
    if (i % 3 == 2)
        return;
    const QString year = qep().CurrentYearCode.str();
    QString text = cell->text();
    for (;;) {
        // No value means that the text is not accepted as a date; the answer to the prompt is then
        // tried in turn until one is. An empty result counts as accepted too, and the cell then
        // takes the text as entered.
        const std::optional<QString> date = at6nDateOf(text, year);
        if (date) {
            cell->setText(date->isEmpty() ? text : *date);
            return;
        }
        text = prompts().input(QStringLiteral("Error in date format.\nYou entered ") + text + QStringLiteral(".\nPlease enter as MM/DD"),
                               QStringLiteral("QEP"));
    }
}

bool FRMPRN1::eventFilter(QObject* watched, QEvent* event) {
    // The typed date is looked up on leaving the field, on a double click and on Enter, and not
    // with every character, since half a date would bring up the no-match message.
    if (watched == txtdate) {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonDblClick) {
            dateTyped();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                dateTyped();
                // Swallowed, so that Enter only looks up the date and does not travel on to the
                // window.
                return true;
            }
        }
    }
    for (int i = 0; i < 9; ++i) {
        QLineEdit* cell = txtbk[std::size_t(i)];
        if (watched != cell)
            continue;
        switch (event->type()) {
        case QEvent::FocusIn:
            CurrentCell = i;
            cell->selectAll();
            cell->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0FF; }"));
            break;
        case QEvent::FocusOut:
            cell->setStyleSheet(QString());
            leaveGridCell(i);
            break;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            // The -1 means that the key moves nowhere. The moves wrap round the nine cells: Enter
            // goes from 8 to 0, Down from 7 to 1, and Up from 1 to 7, adding 6 instead of taking
            // away 3 so that the remainder is not negative. Up and Down keep their column.
            int next = -1;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                next = (i + 1) % 9;
            else if (k->key() == Qt::Key_Down)
                next = (i + 3) % 9;
            else if (k->key() == Qt::Key_Up)
                next = (i + 6) % 9;
            if (next >= 0) {
                txtbk[std::size_t(next)]->setFocus();
                return true;
            }
            // Typing overwrites the character after the cursor.
            if (!k->text().isEmpty() && k->key() != Qt::Key_Backspace && !cell->hasSelectedText()
                && cell->cursorPosition() < cell->text().size())
                cell->setSelection(cell->cursorPosition(), 1);
            // The key is not swallowed: the edit is still to receive it and replace the character
            // just selected. With the cursor after "09/" in "09/05", typing 1 gives "09/15".
            break;
        }
        default:
            break;
        }
    }
    return PrintScreenFrame::eventFilter(watched, event);
}

// --- Transcripts: the class year --------------------------------------------------------------

void FRMPRN1::useClassYear() {
    ProgramState& s = qep();
    const QString key = ClassYearKey::fromYear(s.item(2), QString::number(classYear()));
    // The class year open until now is closed here, so nothing may print until this one is read.
    cmdprint->setEnabled(false);
    // The panel and the button come back only after the names are read, so each early return below
    // leaves the screen with nothing to print.
    rangePanel->hide();
    m_permanent.close();
    // Looking at a class year creates nothing, and a year without records is said so.
    if (!ClassYearKey::hasRecords(s.DataPath, s.item(2), classYear())) {
        prompts().message(ClassYearKey::noRecordsMessage(QString::number(classYear())), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("QEP"));
        return;
    }
    QStringList names;
    if (runStep(1, [&] { names = openPermanentRecords(m_permanent, s.DataPath, key); }, StepPolicy{.offerSkip = true})
        == StepOutcome::Left)
        return;
    RecordCount = int(names.size());
    if (RecordCount == 0) {
        prompts().message(QStringLiteral("There are no students recorded for this year."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
        return;
    }
    rangePanel->show();
    cmdprint->setEnabled(true);
    Cmbs->clear();
    // Index 0 is blank, so a student's index in the box is the name's place in the list, from 1;
    // the count less one below leaves the blank entry out.
    Cmbs->addItem(QString());
    for (int n = 1; n <= names.size(); ++n)
        Cmbs->addItem(names[n - 1], n);
    Cmbs->setCurrentIndex(1);
    pickFromList(1);
    txtsren[1]->setText(numberText(int(Cmbs->count() - 1)));
    lblmax->setText(QStringLiteral("max=") + numberText(int(Cmbs->count() - 1)));
    adjustSize();
}

QString FRMPRN1::rangeEntryName(int index) const {
    // A transcript entry is cut to its first 8 characters, and an index outside the box gives an
    // empty name; other options use the base class's naming.
    if (prn1Code() == u"RCPT")
        return index >= 0 && index < Cmbs->count() ? Cmbs->itemText(index).left(8) : QString();
    return PrintScreenFrame::rangeEntryName(index);
}

// --- Print ----------------------------------------------------------------------------------

namespace {
int checkedIndexOf(const auto& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->isChecked())
            return int(i);
    return 0;
}
} // namespace

// Starts the reports that are reached by name, and the name decides which type of options goes
// with it: ATPC and ATPD have their own, while ATPA and ATPACL share the last branch. After-school
// options come in under the same names, so the option code is asked again for the afterSchool
// flag; ASPD, for instance, runs as ATPD with the flag set.
void FRMPRN1::runPluggedReport(const QString& name) {
    if (name == u"ATPC") {
        CumulativeAttendanceOptions o;
        o.at6n = OPTTy[1]->isChecked();
        o.district = std::max(cmbd->currentIndex(), 0);
        o.districtName = cmbd->currentText();
        // isHidden tells whether the box itself was hidden, as chooseReportType does for AT-6N,
        // and does not depend on the window being on screen.
        o.summaryOnly = !ChkSum->isHidden() && ChkSum->isChecked();
        for (size_t i = 0; i < o.grid.size(); ++i)
            o.grid[i] = txtbk[i]->text();
        o.firstStudent = TXTSNU[0]->text();
        o.lastStudent = TXTSNU[1]->text();
        o.showProgress = [this](int remaining) { showProgress(remaining); };
        o.quarterEnds = &QuarterEnds;
        runPrintScreenReport(name, o);
    } else if (name == u"ATPD") {
        CalendarPrintoutOptions o;
        o.afterSchool = qep().OptionCode != u"ATPD";
        o.includeNotes = !o.afterSchool && CHKCalNt->isChecked();
        o.quarterEnds = &QuarterEnds;
        runPrintScreenReport(name, o);
    } else {
        AbsenteeReportOptions o;
        o.afterSchool = qep().OptionCode != u"ATPA";
        o.reportDate = SelectedDate;
        // The day is kept as text with a blank before the number, hence the trim; a text without a
        // number gives 0.
        o.reportDay = SelectedSchoolDay.trimmed().toInt();
        o.listType = checkedIndexOf(OptLstyp);
        o.sortBy = checkedIndexOf(SSOC);
        o.withParent = sscpart->isEnabled() && sscpart->isChecked();
        runPrintScreenReport(name, o);
    }
}

void FRMPRN1::runTranscripts() {
    TranscriptOptions o;
    // The file useClassYear opened and left open; the print button is off until it has.
    o.permanentRecords = &m_permanent;
    o.range = range();
    o.content = OptRC[1]->isChecked() ? TranscriptOptions::GradesOnly
              : OptRC[2]->isChecked() ? TranscriptOptions::ExcludeSentAndNotes
                                      : TranscriptOptions::Complete;
    o.pauseForSecondSide = ChkPause->isChecked();
    o.printedOn = txtdueda->text();
    printTranscripts(o);
}

void FRMPRN1::runReport() {
    const QString c = prn1Code();
    const auto progress = [this](int n) { showProgress(n); };
    // A report given up on by the error screen's retry runs again from its start; a skip goes
    // on after it.
    reportStep(1, [&] {
        // The controls are read inside the step, so a retry takes the choices as they then stand.
        if (c == u"PRPH") {
            HonorsOptions o;
            // The numbers follow the order of the OptHF buttons: 0 honors, 1 failures, 2 tracking,
            // 3 Regents; nothing ticked counts as honors.
            o.kind = HonorsOptions::Kind(OptHF[1]->isChecked() ? 1 : OptHF[2]->isChecked() ? 2 : OptHF[3]->isChecked() ? 3 : 0);
            o.quarter = SelectedQuarter;
            o.filter = SSCFilter->isChecked();
            o.title = TXTTitle->text();
            o.dataFile = TxtFData->text();
            o.itemNumber = TxtNum->text();
            o.targetValue = TxtFEQ->text();
            o.printAverages = ChkAve->isChecked();
            o.highestFailing = TxtFG->text();
            o.trackStart = TxtSN->text();
            o.trackEnd = TxtEn->text();
            for (int i = 0; i < 6; ++i)
                o.dates[std::size_t(i)] = TxtTD[std::size_t(i)]->text();
            o.individualResults = CHKInd->isChecked();
            o.showProgress = progress;
            o.showAccepted = [this](const QString& name) { lblprnum->setText(name.trimmed()); };
            PRPH(o);
        } else if (c == u"RCPT") {
            runTranscripts();
        } else if (c == u"PRPA" || c == u"SPPE") {
            ClassListOptions o;
            o.entrySheets = c == u"SPPE";
            o.blocks = ClassListOptions::Blocks(OPTACB[0]->isChecked() ? 0 : OPTACB[2]->isChecked() ? 2 : 1);
            o.quarter = o.entrySheets ? 1 : SelectedQuarter;
            o.addCount = ssccount->isChecked();
            o.onlyCount = ssconlyct->isChecked();
            o.parents = SSCParent->isChecked() && !o.entrySheets;
            o.range = range();
            for (int i = 0; i < Cmbs->count(); ++i)
                o.teacherEntries << Cmbs->itemText(i);
            o.courses = &Courses;
            PRPA(o);
        } else if (c == u"ALPD") {
            AlumniPaymentsOptions o;
            o.pledges = OptType[1]->isChecked();
            o.today = today();
            ALPD(o);
        } else if (c == u"ATPA" || c == u"ASPA") {
            runPluggedReport(OptLstyp[3]->isChecked() || OptLstyp[4]->isChecked() ? QStringLiteral("ATPACL") : QStringLiteral("ATPA"));
        } else if (c == u"LUPA") {
            AlumniAnalysisOptions o;
            o.byZip = OptType[1]->isChecked();
            LUPA(o);
        } else if (c == u"BKPL") {
            LockerListOptions o;
            o.mode = LockerListOptions::Mode(optlock[0]->isChecked() ? 0 : optlock[1]->isChecked() ? 1 : 2);
            o.first = txtstlo->text();
            o.last = txtenlo->text();
            o.lockers = &m_lockers;
            o.showProgress = progress;
            PrintLockerList(o);
        } else if (c == u"BKPB") {
            BKPB();
        } else if (c == u"SCPS") {
            PrintSectionList();
        } else if (c == u"SCPC") {
            PrintSchedulerCourseList(progress);
        } else if (c == u"PRPC") {
            PrintCourseFileList(progress);
        } else if (c == u"SCPM") {
            PrintConflictMatrix();
        } else if (c == u"ASPC") {
            ASPC();
        } else if (c == u"BLPC") {
            BLPC();
        } else if (const auto printout = codeFilePrintoutOf(c)) {
            // Codes without a branch of their own are looked up here; when the lookup finds
            // nothing the chain goes on to the last three tests, and a code that fits none of them
            // prints nothing.
            PrintCodeFile(*printout);
        } else if (c == u"ATPD" || c == u"ASPD") {
            runPluggedReport(QStringLiteral("ATPD"));
        } else if (c == u"WPPC") {
            WPPC();
        } else if (c == u"ATPC") {
            runPluggedReport(QStringLiteral("ATPC"));
        }
    });
}

} // namespace qm

/*
 * Shows one student's billing account as a grid of cells and lets the user edit it or enter a
 * payment to it; load picks the mode from the option code. Account n and roster record n belong to
 * the same student, so one number, kept in lblstn, serves both files. Edit fills the cells and
 * keeps their first state in m_shown; Save and Record pass that state and the present cells on to
 * the account writers. Quit clears the grid and brings back the chooser. In payments mode Begin
 * comes first, as it fixes the date and journal that Record uses.
 */
#include "billing/accounts_screen.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "billing/data/account_cells.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "shell/checked_entry.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "shell/dispatcher.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/student_list.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include "shell/readable_colours.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {

namespace {
const QColor kAccountCellColor = cell_colors::Green;
// The largest amount a cell takes: a single-precision field keeps every cent below it.
constexpr double kLargestAmount = 99999.99;

// Zero is shown as a blank, so unused totals stay empty instead of reading 0.00.
QString shownAmount(Cents c) { return c == 0 ? QStringLiteral(" ") : amountText(c); }

// Within the charges an odd cell is a code and the even cell after it its amount. The first test
// that fits decides, so 3, 17 and 19 must come before the ranges. Cells no test covers get an
// empty text, and buildGrid then attaches no tip.
QString cellTip(const AccountGrid& grid, int c) {
    if (c == AccountGrid::BillTo)
        return QStringLiteral("0=No bill, 1=Primary Parent Billed, 2=Secondary Parent Billed, 3=Both Parents billed for Full Amount.");
    if (c == 3 || c == 17 || c == 19)
        return QStringLiteral("Code and default amount are created using option EC.  [Note:  Codes are case sensitive, i.e. A and a "
                              "represent different codes.");
    if (c >= 5 && c <= 15 && c % 2 == 1)
        return QStringLiteral("Fee or Grant Code - create codes using option EC.");
    if (c >= 6 && c <= 16 && c % 2 == 0)
        return QStringLiteral("Fee or Grant amount ('-' if grant).");
    if (c >= 21 && c < grid.officeComment())
        return QStringLiteral("Dates and Amounts should NOT be changed here.  You should make changes by using option EP.");
    return {};
}

QString todayText() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yy")); }
} // namespace

// The settings that make this form the tuition screen, built once at the first call. The rest of
// the class reads file names, headings and rules from m_cfg, so another kind of account can use
// the same code with another configuration.
const AccountScreenConfig& FRMBLEP::tuitionConfig() {
    static const AccountScreenConfig c = [] {
        AccountScreenConfig t;
        t.accountsCode = QStringLiteral("BLEI");
        t.paymentsCode = QStringLiteral("BLEP");
        t.accountsCaption = QStringLiteral("QEP - Individual Accounts '");
        t.paymentsCaption = QStringLiteral("QEP - Enter Payments '");
        t.accountsBase = QStringLiteral("SBL.L");
        t.rosterBase = QStringLiteral("SDF.L");
        t.codesBase = billing_files::TuitionCodes;
        t.layout = &StudentAccount::layout();
        t.slotCount = StudentAccount::kPayments;
        t.plans = billingPlans();
        t.planLabel = planLabelOf;
        // Accounts of this kind share one shape whatever their bytes.
        t.shapeFor = [](const QByteArray&) { return StudentAccount::shape(); };
        // Tuition is the amount typed in cell 4. The roster record, passed first, plays no part
        // here; a configuration with hourly tuition can use it.
        t.tuitionOf = [](const QByteArray&, const QString& cell4) { return centsOfText(cell4); };
        t.pair17Heading = QStringLiteral("Past Yrs. Code");
        t.pair19Heading = QStringLiteral("Penalty Code");
        t.journalPath = PaymentJournal::fileName;
        t.addStudentForm = QStringLiteral("FRMEEED");
        t.addStudentCode = QStringLiteral("EEED");
        t.addStudentCaption = QStringLiteral("Enter/Edit Student Data");
        return t;
    }();
    return c;
}

FRMBLEP::FRMBLEP(QWidget* parent) : FRMBLEP(tuitionConfig(), QStringLiteral("FRMBLEP"), parent) {}

// The order matters: buildSelection and buildPayments make the frames that the layouts take in,
// and buildGrid fills txtbk, which the cell grid, the event filters and the entry checks below all
// need.
FRMBLEP::FRMBLEP(const AccountScreenConfig& config, const QString& formName, QWidget* parent)
    : QepScreen(parent), m_cfg(config), m_cells{config.slotCount} {
    setObjectName(formName);
    setClosePrompt(ClosePrompt::AskSaveExit);
    auto* main = new QVBoxLayout(this);
    main->setSpacing(6);

    auto* top = new QHBoxLayout;
    buildSelection();
    buildPayments();
    top->addWidget(FRMDATE);
    top->addWidget(frminpst, 1);
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::Panel);
    sspcontrol->setFrameShadow(QFrame::Raised);
    auto* panel = new QHBoxLayout(sspcontrol);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    panel->addWidget(sscsave);
    panel->addWidget(sscquit);
    panel->addWidget(QEPPIX);
    top->addWidget(sspcontrol);
    main->addLayout(top);

    auto* gridArea = new QWidget(this);
    gridArea->setObjectName(QStringLiteral("gridArea"));
    buildGrid(gridArea);
    main->addWidget(gridArea);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frmpay);
    bottom->addStretch();
    main->addLayout(bottom);
    main->addStretch(1);
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    connect(sscsave, &QPushButton::clicked, this, &FRMBLEP::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMBLEP::Quit);

    m_grid = new CellGrid(this, txtbk, kAccountCellColor, this);
    m_grid->setRecordButtonFlag(true); // a click in a cell enables Edit
    // Installed after the grid's own filter, so this screen sees the keys first.
    for (QLineEdit* c : txtbk)
        c->installEventFilter(this);
    // Checked as typed, ahead of the grid and this screen.
    for (int c = 0; c < m_cells.count(); ++c)
        if (m_cells.isAmountCell(c))
            checkEntryOn(txtbk[c], EntryCheck::money(-kLargestAmount, kLargestAmount));
    checkEntryOn(txtbk[AccountGrid::BillTo],
                 EntryCheck::code({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                  QStringLiteral("0 (no bill), 1 or 2 (that parent) or 3 (both parents)"),
                                  QStringLiteral("Bill to")));
    checkEntryOn(TXTAm, EntryCheck::money(-kLargestAmount, kLargestAmount, QStringLiteral("Amount")));
    // The comments take what their fields hold, and a cut is said.
    checkEntryOn(txtbk[AccountGrid::BillComment],
                 EntryCheck::text(m_cells.cellLength(*m_cfg.layout, AccountGrid::BillComment), QStringLiteral("Comment")));
    checkEntryOn(txtbk[m_cells.officeComment()],
                 EntryCheck::text(m_cells.cellLength(*m_cfg.layout, m_cells.officeComment()), QStringLiteral("Office comment")));
    checkEntryOn(TXTComm, EntryCheck::text(TXTComm->maxLength(), QStringLiteral("Comment")));
    // A payment's date: asked for again until it is one, as the cell is left and before a save;
    // a date pasted past the cell's room is not cut into another.
    for (int c = 0; c < m_cells.count(); ++c)
        if (m_cells.isPaymentDateCell(c)) {
            // The date check can open a question box, which takes the focus from the cell. The
            // flag lets a check started meanwhile pass, so the user is not asked twice. Cells of a
            // record that is not open, or that are read-only, pass as well. c is captured by value
            // because the loop is over when the check runs.
            EntryCheck paid = EntryCheck::typedDate(QStringLiteral("Date Paid")).withOwnCheck([this, c](QLineEdit* cell) {
                if (!m_editing || m_inDateCheck || cell->isReadOnly())
                    return true;
                m_inDateCheck = true;
                const bool dated = checkDateCell(c);
                m_inDateCheck = false;
                return dated;
            });
            paid.emptyWhenRefused = true; // the question cancelled empties the cell
            checkEntryOn(txtbk[c], paid);
        }
    // These four leave without keeping the entries, so a half-typed one need not be put right
    // before they work.
    for (QWidget* b : {static_cast<QWidget*>(sscquit), static_cast<QWidget*>(sscpayqu), static_cast<QWidget*>(SSCExit),
                       static_cast<QWidget*>(sscqube)})
        leaveUnchecked(b);
    // Entering a cell enables the button that keeps the entries in this mode: Record for payments,
    // Save for accounts.
    connect(m_grid, &CellGrid::cellFocused, this, [this](int) {
        if (!isAccountsMode())
            sscrecord->setEnabled(true);
        else
            sscsave->setEnabled(true);
    });
    setCellsWritable(false, false);
}

FRMBLEP::~FRMBLEP() = default;

// Builds the chooser. A student can be picked from the list, by number, or by stepping with Next
// and Back; the first two wait for Edit, while stepping opens the account at once.
void FRMBLEP::buildSelection() {
    frminpst = new QGroupBox(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    auto* g = new QGridLayout(frminpst);
    Cmbs = new QComboBox(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Cmbs->setMinimumContentsLength(28);
    // The filter sees the list being shown, which tells pickEntry that the pick came from the
    // opened list.
    Cmbs->view()->installEventFilter(this);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaximumWidth(60);
    txtstnu->installEventFilter(this);
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    SSCNEXT = namedButton(frminpst, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"));
    SSCBACK = namedButton(frminpst, QStringLiteral("SSCBACK"), QStringLiteral("&Back"));
    sscnn = namedButton(frminpst, QStringLiteral("sscnn"), QStringLiteral("&Add new student"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    lblmax = namedLabel(frminpst, QString(), QStringLiteral("lblmax"));
    g->addWidget(Cmbs, 0, 0, 1, 3);
    g->addWidget(namedLabel(frminpst, QStringLiteral("Student #")), 0, 3);
    g->addWidget(txtstnu, 0, 4);
    g->addWidget(lblmax, 0, 5);
    g->addWidget(SSCsn, 1, 0);
    g->addWidget(SSCBACK, 1, 1);
    g->addWidget(SSCNEXT, 1, 2);
    g->addWidget(sscnn, 1, 3, 1, 2);
    g->addWidget(SSCExit, 1, 5);
    SSCsn->setEnabled(false);

    // activated comes from the user's choice and not from setCurrentIndex, so numberTyped has to
    // call pickEntry itself after moving the list.
    connect(Cmbs, qOverload<int>(&QComboBox::activated), this, &FRMBLEP::pickEntry);
    // textEdited is not sent for setText. With textChanged, pickEntry writing the number here
    // would call numberTyped, which calls pickEntry again.
    connect(txtstnu, &QLineEdit::textEdited, this, &FRMBLEP::numberTyped);
    connect(SSCsn, &QPushButton::clicked, this, &FRMBLEP::Edit);
    connect(SSCNEXT, &QPushButton::clicked, this, [this] { StepList(1); });
    connect(SSCBACK, &QPushButton::clicked, this, [this] { StepList(-1); });
    connect(sscnn, &QPushButton::clicked, this, &FRMBLEP::AddNewStudent);
    connect(SSCExit, &QPushButton::clicked, this, &FRMBLEP::exitScreen);
}

// Makes all cells first, by number, and then places them row by row. A cell's number is its place
// in txtbk and in the text lists that setCells takes and cellTexts returns, so moving a cell on
// the screen must not change its number.
void FRMBLEP::buildGrid(QWidget* area) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(fixed);
    auto* g = new QGridLayout(area);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    txtbk.resize(m_cells.count());
    // The cells come in a few widths: each measured once.
    QHash<int, int> digitsWidth;
    const auto widthOfDigits = [&](int n) {
        auto it = digitsWidth.constFind(n);
        if (it == digitsWidth.cend())
            it = digitsWidth.insert(n, fm.horizontalAdvance(QString(n, u'0')));
        return *it;
    };
    for (int c = 0; c < m_cells.count(); ++c) {
        auto* e = new QLineEdit(area);
        e->setObjectName(QStringLiteral("txtbk_%1").arg(c));
        e->setProperty("index", c);
        e->setFont(fixed);
        const int length = m_cells.cellLength(*m_cfg.layout, c);
        e->setMaxLength(length);
        // This sets the width shown, not the length allowed: a comment of 66 characters shows
        // about 40 and scrolls. Fields of one character still get room for two.
        const int chars = m_cells.isAmountCell(c) ? 9 : m_cells.isPaymentDateCell(c) ? 8 : std::min(length, 40);
        e->setMinimumWidth(widthOfDigits(std::max(chars, 2)) + 12);
        if (c == AccountGrid::Plan || c == AccountGrid::BillTo || AccountGrid::isCodeCell(c))
            e->setMaximumWidth(widthOfDigits(2) + 14);
        const QString tip = cellTip(m_cells, c);
        if (!tip.isEmpty())
            attachToolTip(e, tip);
        txtbk[c] = e;
    }
    auto heading = [&](const QString& text, int row, int col, int span = 1) {
        auto* l = namedLabel(area, text);
        l->setFont(fixed);
        g->addWidget(l, row, col, 1, span);
        return l;
    };
    // Student line.
    lblstn = namedLabel(area, QString(), QStringLiteral("lblstn"));
    lblstna = namedLabel(area, QString(), QStringLiteral("lblstna"));
    lblsib = namedLabel(area, QString(), QStringLiteral("lblsib"));
    lblcl = namedLabel(area, QString(), QStringLiteral("lblcl"));
    lblstna->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(lblstn, 0, 0);
    g->addWidget(lblstna, 0, 1, 1, 4);
    g->addWidget(lblsib, 0, 5, 1, 4);
    g->addWidget(lblcl, 0, 9);
    // Plan, bill-to, bill comment.
    heading(QStringLiteral("Billing Plan"), 1, 0);
    heading(QStringLiteral("Bill to"), 1, 1);
    heading(QStringLiteral(" Comment (will print on bill)"), 1, 2, 8);
    g->addWidget(txtbk[AccountGrid::Plan], 2, 0);
    g->addWidget(txtbk[AccountGrid::BillTo], 2, 1);
    g->addWidget(txtbk[AccountGrid::BillComment], 2, 2, 1, 8);
    lblblpl = namedLabel(area, QString(), QStringLiteral("lblblpl"));
    g->addWidget(lblblpl, 3, 0, 1, 4);
    // Charges: tuition, six fees and grants, past years, penalty.
    if (m_cfg.hourlyTuition) {
        heading(QStringLiteral("Tuition Code"), 4, 0);
        heading(QStringLiteral("Tuition Rate"), 4, 1);
    } else {
        heading(QStringLiteral("Tuition"), 4, 0, 2);
    }
    heading(QStringLiteral("FG type/amount    FG type/amount"), 4, 2, 4);
    heading(m_cfg.pair17Heading, 4, 6, 2);
    heading(m_cfg.pair19Heading, 4, 8, 2);
    g->addWidget(txtbk[3], 5, 0);
    g->addWidget(txtbk[4], 5, 1);
    // Six pairs, two to a row: k = 3 puts cells 11 and 12 in row 6, columns 4 and 5.
    for (int k = 0; k < 6; ++k) {
        g->addWidget(txtbk[5 + 2 * k], 5 + k / 2, 2 + 2 * (k % 2));
        g->addWidget(txtbk[6 + 2 * k], 5 + k / 2, 3 + 2 * (k % 2));
    }
    g->addWidget(txtbk[17], 5, 6);
    g->addWidget(txtbk[18], 5, 7);
    g->addWidget(txtbk[19], 5, 8);
    g->addWidget(txtbk[20], 5, 9);
    LBLTuit = namedLabel(area, QString(), QStringLiteral("LBLTuit"));
    if (m_cfg.hourlyTuition) {
        heading(QStringLiteral("Tuition"), 6, 0);
        g->addWidget(LBLTuit, 6, 1);
    } else {
        // Made even where it is not shown, because Quit clears it along with the other labels.
        LBLTuit->hide();
    }
    // Payments: lines of four date-and-amount pairs.
    for (int p = 0; p < 4; ++p) {
        heading(QStringLiteral("Date Paid"), 8, 2 * p);
        heading(QStringLiteral("Amount Paid"), 8, 2 * p + 1);
    }
    // Four payments to a row: k = 5 goes to row 10, columns 2 and 3.
    for (int k = 0; k < m_cells.slotCount; ++k) {
        g->addWidget(txtbk[AccountGrid::paymentDateCell(k)], 9 + k / 4, 2 * (k % 4));
        g->addWidget(txtbk[AccountGrid::paymentAmountCell(k)], 9 + k / 4, 2 * (k % 4) + 1);
    }
    // Rounded up to whole rows, so that a part-filled last row is not written over: ten slots take
    // three rows, 9 to 11, and the comment heading goes to row 12.
    const int belowPayments = 9 + (m_cells.slotCount + 3) / 4;
    heading(QStringLiteral("Comment (will NOT appear on bill)"), belowPayments, 0, 4);
    g->addWidget(txtbk[m_cells.officeComment()], belowPayments + 1, 0, 1, 6);
    // Totals, each under its word of the heading (a fixed-pitch line).
    const QString totalsHeading =
        QStringLiteral("Fees/Grants      Past Years       Penalties            Total                Paid                 Balance");
    heading(totalsHeading, belowPayments + 2, 0, 10);
    lblfg = namedLabel(area, QString(), QStringLiteral("lblfg"));
    lblpy = namedLabel(area, QString(), QStringLiteral("lblpy"));
    lblpen = namedLabel(area, QString(), QStringLiteral("lblpen"));
    lbltot = namedLabel(area, QString(), QStringLiteral("lbltot"));
    lblpd = namedLabel(area, QString(), QStringLiteral("lblpd"));
    lblbal = namedLabel(area, QString(), QStringLiteral("lblbal"));
    auto* totals = new QWidget(area);
    totals->setObjectName(QStringLiteral("totalsRow"));
    auto* th = new QHBoxLayout(totals);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(0);
    // Widths in characters, one for each total in the order of the loop below. They follow the
    // spacing of the heading text, so the two must be changed together.
    const int columns[6] = {17, 17, 21, 21, 21, 12};
    int k = 0;
    for (QLabel* l : {lblfg, lblpy, lblpen, lbltot, lblpd, lblbal}) {
        l->setFont(fixed);
        l->setFixedWidth(fm.horizontalAdvance(QString(columns[k++], u'0')));
        th->addWidget(l);
    }
    lblbal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    th->addStretch();
    g->addWidget(totals, belowPayments + 3, 0, 1, 10);
    // Parent block.
    auto* parentBox = new QFrame(area);
    parentBox->setObjectName(QStringLiteral("parentBlock"));
    parentBox->setFrameShape(QFrame::Box);
    auto* pv = new QGridLayout(parentBox);
    pv->setVerticalSpacing(1);
    // One more than the seven labels, so that each stands at its own number; place 0 is not used
    // and the loops over the labels start at 1.
    lblparent.resize(8);
    for (int i = 1; i <= 7; ++i) {
        lblparent[i] = namedLabel(parentBox, QString(), QStringLiteral("lblparent_%1").arg(i));
        attachToolTip(lblparent[i], QStringLiteral("This block is controlled by the 'Bill To' box."));
    }
    pv->addWidget(lblparent[1], 0, 0, 1, 2);
    pv->addWidget(lblparent[2], 1, 0, 1, 2);
    pv->addWidget(lblparent[3], 2, 0);
    auto* cityLine = new QHBoxLayout;
    cityLine->addWidget(lblparent[4]);
    cityLine->addWidget(lblparent[5]);
    cityLine->addStretch();
    pv->addWidget(lblparent[3], 2, 0);
    pv->addLayout(cityLine, 2, 1);
    pv->addWidget(namedLabel(parentBox, QStringLiteral("Home Ph")), 3, 0);
    pv->addWidget(lblparent[6], 3, 1);
    pv->addWidget(namedLabel(parentBox, QStringLiteral("Work Ph")), 4, 0);
    pv->addWidget(lblparent[7], 4, 1);
    parentBox->setMinimumWidth(260);
    g->addWidget(parentBox, 1, 10, 6, 3);
    // The lists and Apply.
    cmbp = new QComboBox(area);
    cmbp->setObjectName(QStringLiteral("cmbp"));
    cmbp->setPlaceholderText(QStringLiteral("Billing Plans"));
    cmbp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbp->setMinimumContentsLength(24);
    cmbd = new QComboBox(area);
    cmbd->setObjectName(QStringLiteral("cmbd"));
    cmbd->setPlaceholderText(QStringLiteral("Codes"));
    cmbd->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbd->setMinimumContentsLength(12);
    lblcono = namedLabel(area, QString(), QStringLiteral("lblcono"));
    SSCapply = namedButton(area, QStringLiteral("SSCapply"), QStringLiteral("&Apply"));
    SSCapply->setEnabled(false);
    g->addWidget(cmbp, 8, 10, 1, 3);
    g->addWidget(cmbd, 9, 10, 1, 3);
    g->addWidget(lblcono, 10, 10);
    g->addWidget(SSCapply, 10, 11);
    g->setColumnStretch(13, 1);
    connect(cmbd, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const QString t = cmbd->itemText(i);
        // Apply reads this text back: the first letter says which list was used and the character
        // at place 4 is the choice. The list's empty first entry gives a blank there, which clears
        // the code.
        lblcono->setText(QStringLiteral("C - ") + (t.isEmpty() ? QStringLiteral(" ") : t.left(1)));
        SSCapply->setEnabled(true);
    });
    connect(cmbp, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // The same form for a plan, with its letter at place 4.
        lblcono->setText(QStringLiteral("P - ") + cmbp->itemText(i).left(1));
        SSCapply->setEnabled(true);
    });
    connect(SSCapply, &QPushButton::clicked, this, &FRMBLEP::Apply);
    cmbp->setEnabled(false);
    cmbd->setEnabled(false);
}

// Builds the two frames of payments mode: the one that asks for the date, shown first, and the one
// for the payment itself, whose fields stay disabled until showForPayment opens them for an
// account.
void FRMBLEP::buildPayments() {
    FRMDATE = new QGroupBox(QStringLiteral("Please select Payment Date"), this);
    FRMDATE->setObjectName(QStringLiteral("FRMDATE"));
    auto* d = new QHBoxLayout(FRMDATE);
    txtdate = new QLineEdit(FRMDATE);
    txtdate->setObjectName(QStringLiteral("txtdate"));
    txtdate->setMaximumWidth(100);
    SPBDate = makeSpinArrows(FRMDATE, QStringLiteral("SPBDate"), &SPBDateUp, &SPBDateDown);
    for (QToolButton* b : {SPBDateUp, SPBDateDown})
        b->setFixedSize(22, 13);
    sscbegin = namedButton(FRMDATE, QStringLiteral("sscbegin"), QStringLiteral("&Begin"));
    sscqube = namedButton(FRMDATE, QStringLiteral("sscqube"), QStringLiteral("&Quit"));
    auto* logo = makeLogo(FRMDATE, QStringLiteral("QEPPIX1"));
    installLogo(logo);
    d->addWidget(txtdate);
    d->addWidget(SPBDate);
    d->addWidget(sscbegin);
    d->addWidget(sscqube);
    d->addStretch();
    d->addWidget(logo);
    connect(SPBDateUp, &QToolButton::clicked, this, [this] { SpinDate(1); });
    connect(SPBDateDown, &QToolButton::clicked, this, [this] { SpinDate(-1); });
    connect(sscbegin, &QPushButton::clicked, this, &FRMBLEP::Begin);
    connect(txtdate, &QLineEdit::returnPressed, this, &FRMBLEP::Begin);
    connect(sscqube, &QPushButton::clicked, this, &FRMBLEP::exitScreen);
    attachToolTip(FRMDATE, QString());

    frmpay = new QGroupBox(QStringLiteral("Payment"), this);
    frmpay->setObjectName(QStringLiteral("frmpay"));
    auto* p = new QGridLayout(frmpay);
    TXTAm = new QLineEdit(frmpay);
    TXTAm->setObjectName(QStringLiteral("TXTAm"));
    // The largest amount the entry check lets through, 99999.99, just fills the eight places.
    TXTAm->setMaxLength(8);
    TXTComm = new QLineEdit(frmpay);
    TXTComm->setObjectName(QStringLiteral("TXTComm"));
    TXTComm->setMaxLength(66);
    TXTComm->setMinimumWidth(260);
    attachToolTip(TXTComm, QStringLiteral("A good use for this box is to record check number."));
    p->addWidget(namedLabel(frmpay, QStringLiteral("Amount")), 0, 0);
    p->addWidget(TXTAm, 1, 0);
    auto* methods = new QGroupBox(QStringLiteral("Method of Payment"), frmpay);
    auto* mh = new QHBoxLayout(methods);
    auto* group = new QButtonGroup(this);
    // The order must be that of kPaymentMethods: Record uses the place of the checked button as
    // the index into it.
    const char* captions[5] = {"chec&K", "&Cash", "&Master card", "&VISA", "&Other"};
    for (int i = 0; i < 5; ++i) {
        auto* rb = new QRadioButton(QString::fromLatin1(captions[i]), methods);
        rb->setObjectName(QStringLiteral("Option1_%1").arg(i));
        group->addButton(rb, i);
        mh->addWidget(rb);
        Option1 << rb;
    }
    Option1[0]->setChecked(true);
    p->addWidget(methods, 0, 1, 2, 1);
    p->addWidget(namedLabel(frmpay, QStringLiteral("Comment")), 0, 2);
    p->addWidget(TXTComm, 1, 2);
    sscrecord = namedButton(frmpay, QStringLiteral("sscrecord"), QStringLiteral("&Record"));
    // Record keeps the payment as Save keeps the account: the amount being typed is checked first.
    checkEntriesOnPress(sscrecord);
    sscpayqu = namedButton(frmpay, QStringLiteral("sscpayqu"), QStringLiteral("&Quit"));
    sscfuled = namedButton(frmpay, QStringLiteral("sscfuled"), QStringLiteral("&Full edit"));
    attachToolTip(sscfuled, QStringLiteral("Click here to make edits to the student's bill."));
    attachToolTip(frmpay, QString());
    p->addWidget(sscrecord, 0, 3);
    p->addWidget(sscpayqu, 1, 3);
    p->addWidget(sscfuled, 0, 4);
    for (QWidget* w : {static_cast<QWidget*>(TXTAm), static_cast<QWidget*>(TXTComm)})
        w->setEnabled(false);
    for (QPushButton* b : {sscrecord, sscpayqu, sscfuled}) {
        b->setEnabled(false);
        b->setAutoDefault(true); // Enter on the focused button presses it
    }
    sscbegin->setAutoDefault(true);
    TXTAm->installEventFilter(this);
    TXTComm->installEventFilter(this);
    connect(TXTAm, &QLineEdit::textChanged, this, [this] { sscrecord->setEnabled(true); });
    connect(sscrecord, &QPushButton::clicked, this, &FRMBLEP::Record);
    connect(sscpayqu, &QPushButton::clicked, this, &FRMBLEP::PaymentQuit);
    connect(sscfuled, &QPushButton::clicked, this, &FRMBLEP::FullEdit);
}

// ---- Loading ----------------------------------------------------------------------------

void FRMBLEP::load() {
    ProgramState& s = qep();
    // An option code other than the payments one leads to accounts mode.
    m_mode = s.OptionCode.str() == m_cfg.paymentsCode ? m_cfg.paymentsCode : m_cfg.accountsCode;
    m_year = s.CurrentYearCode;
    s.CurrentFileName = m_cfg.accountsBase;
    if (isAccountsMode()) {
        FRMDATE->hide();
        frmpay->hide();
        setWindowTitle(m_cfg.accountsCaption + m_year);
    } else {
        // The chooser stays hidden until Begin has a usable date.
        frminpst->hide();
        setWindowTitle(m_cfg.paymentsCaption + m_year);
        txtdate->setText(todayText());
    }
    // loadFiles has already shown its error by now, so the form just closes.
    if (!loadFiles()) {
        CloseFormToMenu(this);
        return;
    }
    resize(minimumSizeHint() + QSize(24, 0));
    if (!isAccountsMode())
        txtdate->setFocus();
}

// False when the roster, the account file or the student list cannot be had, and the form then
// closes. The billing codes are not needed to go on: without them the list is empty and no default
// amounts are offered.
bool FRMBLEP::loadFiles() {
    ProgramState& s = qep();
    // The billing codes: a missing file is reported and leaves the list empty.
    s.CurrentFileName = m_cfg.codesBase + m_year;
    QStringList lines;
    bool codesRead = false;
    for (;;) {
        try {
            lines = CodeListFile::readLines(s.BillsPath + m_cfg.codesBase + m_year);
            codesRead = true;
        } catch (QepError& e) {
            // Retry reads the file again; another answer falls through to the break with codesRead
            // still false.
            if (showErrorScreen(e.atStep(4)) == VerdictRetry)
                continue;
        }
        break;
    }
    m_codes.clear();
    cmbd->clear();
    if (codesRead) {
        m_codes = codeChoicesOf(lines);
        // The blank entry shifts the list by one against m_codes, so a code is looked up by its
        // letter and not by its row.
        cmbd->addItem(QString());
        for (const CodeChoice& c : m_codes)
            cmbd->addItem(c.text);
    }
    m_codesLoaded = codesRead;
    cmbp->clear();
    cmbp->addItems(m_cfg.plans);
    FitComboDropWidth(this, cmbp);
    FitComboDropWidth(this, cmbd);

    // The roster file is only read here, never made by this screen; the account file only by
    // individual accounts, which add accounts, and only once the students are there.
    s.CurrentFileName = m_cfg.rosterBase + m_year;
    if (runStep(6, [&] {
            m_dataFile.open(openablePath(s.DataPath + m_cfg.rosterBase + m_year), StudentDataRecord::kLength,
                            RecordFile::Mode::ReadOnly);
        }) != StepOutcome::Done)
        return false;
    s.CurrentFileName = m_cfg.accountsBase + m_year;
    if (runStep(6, [&] {
            m_accountsFile.open(openablePath(s.BillsPath + m_cfg.accountsBase + m_year), m_cfg.layout->length(),
                                m_mode == m_cfg.paymentsCode ? RecordFile::Mode::ReadWriteExisting : RecordFile::Mode::ReadWrite);
        }) != StepOutcome::Done)
        return false;
    if (runStep(7, [&] { fillStudentList(); }) != StepOutcome::Done)
        return false;
    // Before the first step, so Next goes to student 1 and Back to the last one.
    m_listPosition = 0;
    return true;
}

// Takes the number of accounts afresh, since other machines add to the file, and fits the number
// box to it. With no accounts the upper limit is still 1, to keep the range in order. With 250
// accounts the box takes three digits.
void FRMBLEP::countAccounts() {
    if (m_accountsFile.isOpen())
        m_accounts = m_accountsFile.count();
    // A typed number becomes a record number: checked where it is typed, against the count shown.
    checkEntryOn(txtstnu, EntryCheck::whole(1, std::max(1, m_accounts), QStringLiteral("Student number")));
    txtstnu->setMaxLength(int(QString::number(std::max(1, m_accounts)).size()));
    lblmax->setText(QStringLiteral("max=") + QString::number(m_accounts));
}

// Lists the students that have an account, which are the first m_accounts records of the roster;
// those after them are still waiting for one. Each name carries its record number, so a pick does
// not depend on the order shown.
void FRMBLEP::fillStudentList() {
    m_students = m_dataFile.count();
    countAccounts();
    QVector<std::pair<QString, int>> entries;
    entries.reserve(m_accounts);
    m_dataFile.readEach(m_accounts, [&](int n, const QByteArray& raw) {
        const StudentDataRecord r(raw);
        entries.append({r.isFree() ? QStringLiteral("~") + numberText(n) + QStringLiteral(" blank") : r.studentName().trimmed(), n});
    });
    qm::fillStudentList(Cmbs, std::move(entries));
    FitComboDropWidth(this, Cmbs);
    // Quit compares this with the file's count to see whether the list must be filled again.
    m_listFilledWith = m_accounts;
}

// ---- Choosing a student -----------------------------------------------------------------

int FRMBLEP::labelNumber() const { return toInt32(numericValue(lblstn->text())); }

void FRMBLEP::rereadRoster(int n) {
    // The balance every write stores follows the hours as they stand now.
    if (m_cfg.hourlyTuition && n >= 1 && n <= m_dataFile.count())
        m_data = StudentDataRecord(m_dataFile.read(n));
}

// Loads roster record n into m_data and shows its heading line. refreshParentBlock and
// refreshTotals work from m_data, so this has to run before them. A failed read raises its error,
// which is why the callers wrap it in runStep.
void FRMBLEP::showStudentInfo(int n) {
    m_data = StudentDataRecord(m_dataFile.read(n));
    lblstna->setText(m_data.studentName().trimmed());
    lblsib->setText(m_data.text(StudentDataRecord::Siblings).trimmed());
    lblcl->setText(m_data.text(StudentDataRecord::Class).trimmed());
}

void FRMBLEP::updateEditEnabled() {
    const int n = toInt32(numericValue(txtstnu->text()));
    SSCsn->setEnabled(n >= 1 && n <= m_accounts);
}

// Runs for a pick in the list and, through numberTyped, for a typed number. An entry without a
// number gives 0: nothing is shown for it and Edit is not enabled here.
void FRMBLEP::pickEntry(int index) {
    const int n = Cmbs->itemData(index).toInt();
    lblstn->setText(numberText(n));
    if (n >= 1 && n <= m_accounts) {
        runStep(8, [&] { showStudentInfo(n); });
        SSCsn->setEnabled(true);
    }
    // The number box is filled after a pick from the opened list. When the number was typed the
    // box is left alone, so the user's typing is not replaced under the cursor.
    if (m_listDropped) {
        m_listDropped = false;
        txtstnu->setText(QString::number(n));
    }
    // Next and Back go on from the student picked.
    m_listPosition = n;
}

// Follows each keystroke in the number box: the label takes the number, the student's heading is
// shown when there is one, and Edit is enabled or disabled to match.
void FRMBLEP::numberTyped(const QString& text) {
    if (refuseNumberPastEnd(txtstnu, m_accounts, QStringLiteral("Student number"))) {
        // Without a number in the label Edit has nothing to open, so the account chosen before
        // cannot come up under a refused number.
        lblstn->clear();
        updateEditEnabled();
        return;
    }
    lblstn->setText(text);
    const int n = toInt32(numericValue(text));
    if (n >= 1 && n < m_listFilledWith) {
        for (int i = 1; i < Cmbs->count(); ++i)
            if (Cmbs->itemData(i).toInt() == n) {
                Cmbs->setCurrentIndex(i);
                pickEntry(i);
                break;
            }
    } else if (n >= 1 && n <= m_accountsFile.count()) {
        // Shown straight from the roster; the list keeps the entry it had.
        runStep(8, [&] { showStudentInfo(n); });
    }
    updateEditEnabled();
}

// Moves around in a ring and opens the account at once: with 250 accounts, Next on 250 gives 1 and
// Back on 1 gives 250.
void FRMBLEP::StepList(int delta) {
    if (m_accounts < 1)
        return;
    m_listPosition += delta;
    if (m_listPosition > m_accounts)
        m_listPosition = 1;
    if (m_listPosition < 1)
        m_listPosition = m_accounts;
    lblstn->setText(numberText(m_listPosition));
    txtstnu->setText(QString::number(m_listPosition));
    runStep(8, [&] { showStudentInfo(m_listPosition); });
    Edit();
}

// ---- Showing and editing an account -----------------------------------------------------

void FRMBLEP::setCells(const QStringList& texts) {
    for (int c = 0; c < m_cells.count(); ++c) {
        // value gives an empty text past the end of a short list. The cursor then goes to the
        // front, so a long comment shows its beginning.
        txtbk[c]->setText(texts.value(c));
        txtbk[c]->setCursorPosition(0);
        setCellBackground(txtbk[c], kAccountCellColor);
    }
    m_grid->resetTextColors();
}

// The two flags give three states: both on for editing, enabled but read-only while a payment is
// entered, so that the cells can be read and focused, and both off when no account is open.
void FRMBLEP::setCellsWritable(bool writable, bool enabled) {
    for (QLineEdit* e : txtbk) {
        e->setEnabled(enabled);
        e->setReadOnly(!writable);
    }
}

QStringList FRMBLEP::cellTexts() const {
    QStringList t;
    for (const QLineEdit* e : txtbk)
        t << e->text();
    return t;
}

// Opens the account whose number is in lblstn, in either mode. The cells are set before m_shown is
// taken from them, and the roster record is read before the parent block and the totals that use
// it.
void FRMBLEP::Edit() {
    const int n = labelNumber();
    if (n < 1 || n > m_accounts)
        return;
    QByteArray account;
    // Both records are read before the screen changes, so after a failure the chooser is still
    // there.
    if (runStep(9, [&] {
            account = m_accountsFile.read(n);
            showStudentInfo(n);
        }) != StepOutcome::Done)
        return;
    frminpst->hide();
    cmbp->setEnabled(true);
    cmbd->setEnabled(true);
    setCells(cellsOfAccount(shape(), account));
    // Built from the cells by the same function that Save and Record use later, and not from the
    // bytes read. Both sides of the comparison are thus made alike, and a text that was merely
    // shown in another form is not taken for an edit.
    m_shown = editedAccount();
    m_adding = false;
    m_editing = true;
    // A new account starts a new payment; what was already done for an earlier one must not count
    // for it.
    m_progress = {};
    refreshPlanLabel();
    refreshParentBlock();
    refreshTotals();
    if (isAccountsMode()) {
        setCellsWritable(true, true);
        sscquit->setEnabled(true);
        // Focus on Quit means that an Enter passed on from the number box would close the account
        // again; eventFilter keeps that key back.
        sscquit->setFocus();
    } else {
        showForPayment();
    }
}

// With colourOnly the label's text stays, except that an empty or blank plan still brings up the
// warning. A plan the configuration has no label for keeps the text shown before.
void FRMBLEP::refreshPlanLabel(bool colourOnly) {
    const QString plan = txtbk[AccountGrid::Plan]->text();
    if (!colourOnly)
        if (const auto label = m_cfg.planLabel(plan))
            lblblpl->setText(*label);
    if (plan.size() > 0 && plan != u" ") {
        lblblpl->setStyleSheet(readableTextStyle(lblblpl, Qt::blue) + QStringLiteral(" font-weight: bold;"));
    } else {
        lblblpl->setStyleSheet(readableTextStyle(lblblpl, Qt::red) + QStringLiteral(" font-weight: bold;"));
        lblblpl->setText(QStringLiteral("NO BILLING PLAN SELECTED"));
    }
}

// When the bill-to entry gives no block, the lines shown stay as they are. The block counts its
// lines from 0 and the labels from 1.
void FRMBLEP::refreshParentBlock() {
    if (const auto block = parentBlockOf(txtbk[AccountGrid::BillTo]->text(), m_data))
        for (int i = 1; i <= 7; ++i)
            lblparent[i]->setText(block->value(i - 1));
}

// Works from the cells as they stand on the screen, so the totals include entries not yet saved.
// Record compares the payment with the balance shown here.
void FRMBLEP::refreshTotals() {
    const AccountTotals t =
        totalsOfCells(m_cells, cellTexts(), [this](const QString& cell4) { return m_cfg.tuitionOf(m_data.raw(), cell4); });
    if (m_cfg.hourlyTuition)
        LBLTuit->setText(shownAmount(m_cfg.tuitionOf(m_data.raw(), txtbk[4]->text())));
    lblfg->setText(shownAmount(t.feesAndGrants));
    lblpy->setText(txtbk[m_cfg.pastYearsCell]->text().trimmed());
    // Past years and penalty are the amount cells 18 and 20, in either order. They add up to 38,
    // so taking one from 38 gives the other: 38 - 18 = 20.
    lblpen->setText(txtbk[38 - m_cfg.pastYearsCell]->text().trimmed());
    lbltot->setText(shownAmount(t.total));
    lblpd->setText(shownAmount(t.paid));
    lblbal->setText(shownAmount(t.balance));
}

// Fills in the usual amount of a code when the amount beside it is zero or blank, so an amount
// already entered is not replaced. A code that is not in the list changes nothing.
void FRMBLEP::defaultAmount(int codeCell) {
    const QString code = txtbk[codeCell]->text();
    if (code.isEmpty())
        return;
    QLineEdit* amount = txtbk[codeCell + 1];
    if (centsOfText(amount->text()) != 0)
        return;
    // The whole seven characters of the code's amount: "1250.00" stays 1250.00.
    if (const auto a = defaultAmountOf(m_codes, code.at(0)))
        amount->setText(*a);
}

// Puts the choice noted in lblcono into the account: a code goes to the pair the grid's current
// cell belongs to, a plan to the plan cell. It changes the cells alone; Save or Record writes
// them.
void FRMBLEP::Apply() {
    const QString chosen = lblcono->text();
    if (chosen.startsWith(u'C')) {
        // Gives both cells of a pair the same number: 5 and 6 both give 3, and 2 * 3 - 1 = 5 is
        // the code cell again, 2 * 3 = 6 the amount. Outside the pairs there is no place for a
        // code.
        const int b = (m_grid->currentIndex() + 1) / 2;
        if (b < AccountGrid::firstPair || b > AccountGrid::lastPair)
            return;
        const QChar code = chosen.size() > 4 ? chosen.at(4) : QChar(u' ');
        txtbk[2 * b - 1]->setText(QString(code));
        if (centsOfText(txtbk[2 * b]->text()) == 0)
            if (const auto a = defaultAmountOf(m_codes, code))
                txtbk[2 * b]->setText(*a);
    } else if (chosen.startsWith(u'P')) {
        // Some configurations head the list with an entry that stands for no plan; it is stored as
        // a blank and not as the first letter of its text.
        const bool none = m_cfg.firstPlanIsNone && cmbp->currentIndex() == 0;
        txtbk[AccountGrid::Plan]->setText(none ? QStringLiteral(" ") : chosen.mid(4, 1));
        refreshPlanLabel();
    }
    refreshTotals();
}

// Asks again until the cell holds a usable date or nothing. A cell that was empty from the start
// is accepted, since a payment slot may be unused; one emptied by cancelling the question returns
// false, so the caller knows the entry was refused.
bool FRMBLEP::checkDateCell(int cell) {
    QLineEdit* e = txtbk[cell];
    for (bool asked = false;; asked = true) {
        const QString t = e->text();
        // A question cancelled leaves no date: not the one the cell held.
        if (t.trimmed().isEmpty())
            return !asked;
        bool ok = false;
        const int packed = packedDateOfTyped(t, &ok);
        // The empty-slot mark cannot be a date: it would read back as an empty slot.
        if (ok && packed != kEmptySlotMark) {
            // Typed dates are brought to one form with dashes, whatever separator was used.
            e->setText(normalizedDateText(t, u'-'));
            return true;
        }
        e->setText(prompts().input(QStringLiteral("Error in date format,\nplease reenter (MM/DD/YY)"), QStringLiteral("QEP")));
    }
}

bool FRMBLEP::runAccountStep(int step, const std::function<void()>& f) {
    return runStep(step, f) == StepOutcome::Done;
}

// Writes the open account, as a new one or as edits to an existing one. When the step fails the
// cells stay as typed and Save is enabled again; after success Quit clears the screen.
void FRMBLEP::Save() {
    if (!m_editing || !checkEntriesOf(this))
        return;
    sscsave->setEnabled(false);
    CountSave();
    setCellBackground(txtbk.value(m_grid->currentIndex()), kAccountCellColor);
    const int n = labelNumber();
    const QByteArray edited = editedAccount();
    qep().CurrentFileName = m_cfg.accountsBase + m_year;
    // The roster is read inside the step, so a retry works with the record as it is then and not
    // as it was at the first try.
    if (m_adding) {
        bool added = false;
        if (!runAccountStep(10, [&] {
                rereadRoster(n);
                added = addNewAccount(m_accountsFile, n, shape(), edited);
            })) {
            sscsave->setEnabled(true);
            return;
        }
        // The number was free when AddNewStudent offered it, but another machine has used it
        // since. The other account is kept and opened here in place of the entries.
        if (!added) {
            prompts().message(QStringLiteral("The account of student %1 was set up on another machine meanwhile.\n"
                                             "Your entries were not saved; the account as it stands now is shown.")
                                  .arg(n),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            // The count must be renewed before Edit, which refuses a number above m_accounts and
            // would not yet know the other machine's account.
            countAccounts();
            lblstn->setText(numberText(n));
            Edit();
            return;
        }
    } else if (!runAccountStep(10, [&] {
                   rereadRoster(n);
                   saveAccountEdits(m_accountsFile, n, shape(), m_shown, edited);
               })) {
        sscsave->setEnabled(true);
        return;
    }
    // Saving a Full edit ends the payment as Record would: the payment frame does not stay
    // open while the next student is chosen.
    Quit();
    if (!isAccountsMode())
        PaymentQuit();
}

// Closes the account without writing and gets the chooser ready for the next one. Save, Record and
// PaymentQuit also end through here, so it must do no harm when it runs twice in a row.
void FRMBLEP::Quit() {
    // In payments mode the chooser comes back once Begin has hidden the date frame; until then a
    // date is still to be chosen.
    frminpst->setVisible(isAccountsMode() || !FRMDATE->isVisible());
    setCellBackground(txtbk.value(m_grid->currentIndex()), kAccountCellColor);
    // The student's number stays: it is the one the chooser shows and Edit opens again.
    QList<QWidget*> labels{lblstna, lblcl, lblbal, lblblpl, lblcono, lblfg, lblpd, lblsib, lbltot, lblpy, lblpen, LBLTuit};
    for (int i = 1; i <= 7; ++i)
        labels << lblparent[i];
    leaveRecord(txtstnu, labels, {sscquit, sscsave, cmbp, cmbd, SSCapply});
    for (QLineEdit* e : txtbk)
        e->setText(QStringLiteral(" "));
    setCellsWritable(false, false);
    m_editing = false;
    m_adding = false;
    // The label still holds the number, and updateEditEnabled at the end reads it from this box,
    // so the same account can be opened again.
    txtstnu->setText(lblstn->text().trimmed());
    txtstnu->setFocus();
    txtstnu->setSelection(0, 3);
    // An account added here or on another machine is listed and opens by its number.
    if (m_accountsFile.isOpen() && m_accountsFile.count() != m_listFilledWith)
        runStep(7, [&] { fillStudentList(); });
    else
        countAccounts();
    updateEditEnabled();
}

// Offers the next free account number. Accounts are added in roster order, so the new account is
// for the student whose record comes right after the last one that has an account.
void FRMBLEP::AddNewStudent() {
    countAccounts();
    m_students = m_dataFile.count();
    // Each roster record already has its account, so the student has to be entered in the roster
    // first.
    if (m_accounts >= m_students) {
        const int answer = prompts().message(QStringLiteral("All of your current students have accounts.\n"
                                                            "You must first add the new student's parential information\n"
                                                            "before you can set up an account."),
                                             MsgButtons::OkCancel, MsgIcon::Information, QStringLiteral("QEP"));
        if (answer != MsgOk)
            return;
        // Over to the student data screen; it returns to the panel or menu when it closes.
        m_handingOver = true;
        // The files are closed before the other screen starts, since it works on the student data
        // that this one holds open.
        open_files::closeAll();
        closeFromCode();
        if (QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP")))
            menu->hide();
        // Set before the screen is shown, because a screen may choose its mode from the option
        // code while it loads, as load does here.
        qep().OptionCode = m_cfg.addStudentCode;
        showOptionScreen(m_cfg.addStudentForm, m_cfg.addStudentCaption);
        return;
    }
    const int n = m_accounts + 1;
    lblstn->setText(numberText(n));
    frminpst->hide();
    sscquit->setEnabled(true);
    cmbp->setEnabled(true);
    cmbd->setEnabled(true);
    setCellsWritable(true, true);
    QStringList blank;
    for (int c = 0; c < m_cells.count(); ++c)
        blank << QStringLiteral(" ");
    // A new account bills the primary parent until the user changes it.
    blank[AccountGrid::BillTo] = QStringLiteral("1");
    setCells(blank);
    // The student's record must be in m_data before the parent block and totals below are worked
    // out.
    runStep(8, [&] { showStudentInfo(n); });
    // The blank account with its preset bill-to is the state the entries start from.
    m_shown = editedAccount();
    m_editing = true;
    // Makes Save add a record instead of changing one. Nothing is in the file until then, so Quit
    // leaves no empty account behind.
    m_adding = true;
    refreshParentBlock();
    refreshPlanLabel();
    refreshTotals();
    sscsave->setEnabled(true);
}

void FRMBLEP::exitScreen() { CloseFormToMenu(this); }

// While AddNewStudent hands over to the other screen, the form closes without the save question,
// for no account is open then.
void FRMBLEP::queryUnload(bool& cancel, int reason) {
    if (m_handingOver)
        return;
    QepScreen::queryUnload(cancel, reason);
}

// ---- Payments ---------------------------------------------------------------------------

void FRMBLEP::SpinDate(int days) {
    bool ok = false;
    int packed = packedDateOfTyped(txtdate->text(), &ok);
    // A text that is no date cannot be stepped, so the arrows bring back today.
    if (!ok) {
        txtdate->setText(todayText());
        return;
    }
    // Steps past either end come in again at the other. The value that marks an empty slot is not
    // skipped here; Begin turns it away.
    packed += days;
    if (packed > kLastPackedDate)
        packed = kFirstPackedDate;
    if (packed < kFirstPackedDate)
        packed = kLastPackedDate;
    txtdate->setText(packedFnro(packed));
}

// Accepts the payment date and opens the chooser. A text that cannot be read is replaced by the
// pattern to type, and the date frame stays.
void FRMBLEP::Begin() {
    bool ok = false;
    const int packed = packedDateOfTyped(txtdate->text(), &ok);
    if (!ok) {
        txtdate->setText(QStringLiteral("MM/DD/YY"));
        return;
    }
    if (packed == kEmptySlotMark) {
        prompts().message(QStringLiteral("%1 cannot be used as a payment date: the accounts would read it as an empty "
                                         "payment box.\nPlease choose another date.")
                              .arg(normalizedDateText(txtdate->text(), u'/')),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    txtdate->setText(normalizedDateText(txtdate->text(), u'/'));
    // The date and the journal belonging to it hold for the payments that follow; the frame where
    // they could be changed is hidden now.
    m_packedDate = packed;
    m_journalPath = m_cfg.journalPath(qep().BillsPath, m_year, packed);
    FRMDATE->hide();
    frminpst->show();
    txtstnu->setFocus();
}

void FRMBLEP::showForPayment() {
    // The account can be looked at but not changed until Full edit is pressed.
    setCellsWritable(false, true);
    TXTAm->setEnabled(true);
    TXTComm->setEnabled(true);
    TXTAm->setReadOnly(false);
    TXTComm->setReadOnly(false);
    sscpayqu->setEnabled(true);
    sscfuled->setEnabled(true);
    // The slot found here serves the frame's title. Full edit is enabled before this test, so that
    // with all slots used the user can still do what the message says.
    m_offeredSlot = shape().firstFreeSlot(editedAccount());
    if (m_offeredSlot < 0) {
        prompts().message(QStringLiteral("No payment box available.\nSelect Full Edit to manually consolidate entries."),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        return;
    }
    // Slots count from 0 and payments from 1: slot 0 is shown as Payment #1.
    frmpay->setTitle(QStringLiteral("Payment #") + numberText(m_offeredSlot + 1) + QStringLiteral(" made on ") + txtdate->text());
    TXTAm->setFocus();
}

// Opens the cells for typing while the payment stays open. Changes made this way go along with
// Record, which passes on the cells as they stand.
void FRMBLEP::FullEdit() {
    sscfuled->setEnabled(false);
    setCellsWritable(true, true);
}

// Enters the payment in the day's journal and in the account. m_progress remembers how far
// recordPayment came, so that Retry, or a second press of Record after a failure, goes on from
// there and does not journal the payment twice.
void FRMBLEP::Record() {
    if (!m_editing || !checkEntriesOf(this))
        return;
    const int n = labelNumber();
    const QString amount = TXTAm->text();
    const Cents a = centsOfText(amount);
    const Cents b = centsOfText(lblbal->text());
    // Asked for a negative amount or one above the balance: 150.00 against a balance of 100.00
    // brings the question. Once the payment is in the journal the amount is settled and is not
    // questioned again.
    if (!m_progress.journaled && (a > b || a < 0)) {
        const int answer = prompts().message(QStringLiteral("You entered ") + (amount.isEmpty() ? QStringLiteral("NOTHING") : amount)
                                                 + QStringLiteral(" are you sure that\nthat is the correct payment"),
                                             MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1);
        if (answer != MsgYes) {
            TXTAm->clear();
            // Must follow clear, whose change of text enables Record again.
            sscrecord->setEnabled(false);
            TXTAm->setFocus();
            return;
        }
    }
    PaymentRequest r;
    r.studentNo = n;
    r.packedDate = int16_t(m_packedDate);
    r.amountText = amount;
    // With no button checked the search ends at 5, and the limit of 4 below turns that into the
    // last method.
    const int method = std::max(0, int(std::find_if(Option1.begin(), Option1.end(), [](QRadioButton* b) { return b->isChecked(); })
                                       - Option1.begin()));
    r.method = kPaymentMethods.at(std::min(method, 4));
    r.comment = TXTComm->text();
    r.journalPath = m_journalPath;
    // Holds the cells as they are now, so changes made under Full edit are recorded together with
    // the payment.
    const QByteArray edited = editedAccount();
    PaymentOutcome outcome = PaymentOutcome::Recorded;
    CountSave();
    // Leaves by break once recordPayment returns, or by return when the user gives up after an
    // error. Each retry reads the roster again but keeps the same request and progress.
    for (;;) {
        try {
            rereadRoster(n);
            outcome = recordPayment(m_accountsFile, shape(), r, m_shown, edited, m_progress);
            break;
        } catch (QepError& e) {
            // Either the journal or the account file may have failed, so the current file name is
            // taken from the error before the error screen comes up.
            qep().CurrentFileName = QFileInfo(nativeSeparators(e.fileName())).fileName();
            if (showErrorScreen(e) == VerdictRetry)
                continue;
            if (m_progress.journaled) {
                // The journal holds the payment, the account not yet: the entry cannot change
                // now, and Record puts it into the account without journaling it again.
                TXTAm->setReadOnly(true);
                TXTComm->setReadOnly(true);
                prompts().message(QStringLiteral("The payment of %1 is in the day's journal (%2), but the account of "
                                                 "student %3 was not updated.\nPress Record again to put it into the "
                                                 "account; it will not be entered in the journal twice.")
                                      .arg(amount.trimmed(), journalFileName(m_packedDate))
                                      .arg(n),
                                  MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            } else {
                prompts().message(QStringLiteral("Nothing was recorded: neither the day's journal nor the account of "
                                                 "student %1 was changed.")
                                      .arg(n),
                                  MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            }
            return;
        }
    }
    // The frame stays open with the amount and comment typed, so the user can free a slot under
    // Full edit and press Record again.
    if (outcome == PaymentOutcome::NoFreeSlot) {
        prompts().message(QStringLiteral("No payment box available.\nSelect Full Edit to manually consolidate entries."),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        return;
    }
    // Cleared after success alone; after an error it must last until the next press of Record.
    m_progress = {};
    sscsave->setEnabled(false);
    Quit();
    PaymentQuit();
}

// Ends the payment, whether recorded or given up, and empties the payment frame. Quit then closes
// the account and shows the chooser; the date chosen in Begin stays for the next student.
void FRMBLEP::PaymentQuit() {
    leaveRecord(txtstnu, {TXTAm, TXTComm}, {sscfuled, sscpayqu, TXTAm, TXTComm, sscrecord});
    // The next payment starts from the first method, as the form did when it was built.
    Option1[0]->setChecked(true);
    frmpay->setTitle(QStringLiteral("Payment"));
    m_offeredSlot = -1;
    m_progress = {};
    Quit();
}

// ---- Events -----------------------------------------------------------------------------

bool FRMBLEP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Cmbs->view()) {
        // Noted here and used up by pickEntry, which then copies the number picked into the number
        // box.
        if (event->type() == QEvent::Show)
            m_listDropped = true;
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == txtstnu) {
        if (event->type() == QEvent::KeyPress) {
            // Swallowed: Edit puts the focus on Quit, which Enter would then press.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (SSCsn->isEnabled())
                    Edit();
                return true;
            }
        }
        // Queued, because the mouse click that brings the focus would set the cursor after this
        // event and undo a selection made at once.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(txtstnu, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (event->type() == QEvent::MouseButtonDblClick && SSCsn->isEnabled())
            Edit();
        return QepScreen::eventFilter(watched, event);
    }
    // Enter leads through the payment: from the amount to the comment, then to Record, or to Quit
    // while Record is disabled. The key is kept here, so it moves the focus without also pressing
    // the button.
    if (watched == TXTAm || watched == TXTComm) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (watched == TXTAm)
                    TXTComm->setFocus();
                else if (sscrecord->isEnabled())
                    sscrecord->setFocus();
                else
                    sscpayqu->setFocus();
                return true;
            }
        }
        return QepScreen::eventFilter(watched, event);
    }
    // From here on the event concerns a grid cell; a widget that is not in txtbk goes on to the
    // base class.
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int index = cell ? int(txtbk.indexOf(cell)) : -1;
    if (index < 0)
        return QepScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // After the last cell the focus goes back to the first.
            txtbk[(index + 1) % m_cells.count()]->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Kept back from the grid's own filter, which runs after this one, and from the cell.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return true;
        break;
    }
    // Handled on release because the cell's text does not yet hold the new character when the key
    // goes down. Read-only cells are left out, so looking through an account during a payment
    // changes nothing.
    case QEvent::KeyRelease:
        if (cell->isReadOnly())
            break;
        if (index == AccountGrid::Plan) {
            // Plan letters are put into capitals before the label is looked up. The fee codes
            // below are left as typed, since A and a are different codes.
            putOwnForm(cell, storedCapitals(cell->text()));
            refreshPlanLabel();
        } else if (index == AccountGrid::BillTo) {
            refreshParentBlock();
        } else if (AccountGrid::isCodeCell(index)) {
            defaultAmount(index);
        }
        break;
    case QEvent::FocusOut: {
        // A question box or the cell's own menu taking the focus is not leaving the cell.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (!m_editing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // Dates take no part in the sums, so leaving a date cell needs no new totals.
        if (!m_cells.isPaymentDateCell(index))
            refreshTotals();
        break;
    }
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

// Print screen 3 for the billing printouts: the panels each billing code shows, its files and
// list, the bill message of the chosen billing period with its lock, save, delete and spell
// check, the label and date controls, and Print handing the report its run.
#include "afterschool/data/after_school_student.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/serial_dates.h"
#include "base/text_file.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"
#include "output/output_layer.h"
#include "output/spell_check_dialog.h"
#include "platform/prompts.h"
#include "reports/billing/bill_message.h"
#include "reports/billing/billing_accounts.h"
#include "reports/frmprn3.h"
#include "reports/print_screen_parts.h"
#include "reports/student_data/student_data_run.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/student_data_record.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Both tests for a billing code, isBillingCode and makeBillingPanelsFor, search this list, so a
// code left out gets no panels and passes readyToPrint unchecked. The prefix matters as well:
// codes starting with "AS" work on the after-school accounts, the others on the tuition accounts.
const QStringList& billingCodes() {
    static const QStringList codes{QStringLiteral("BLPB"), QStringLiteral("BLPS"), QStringLiteral("BLPD"), QStringLiteral("BLPL"),
                                   QStringLiteral("BLPM"), QStringLiteral("ASPP"), QStringLiteral("ASPL"), QStringLiteral("ASPM"),
                                   QStringLiteral("ASPT")};
    return codes;
}

// Read afresh from the shared program state at each call. The click handlers and Print therefore
// follow whatever option code is current, not one remembered from set-up.
QString prn3Code() { return qep().OptionCode.str(); }

// Fills one group of radio buttons. The buttons share an object name and are told apart by their
// "index" property. Qt makes radio buttons with the same parent exclude one another, so each group
// needs a parent of its own.
template <std::size_t N>
void addOptions(std::array<QRadioButton*, N>& options, QWidget* parent, const QString& name, const QStringList& captions,
                QGridLayout* grid, int perRow) {
    // Position comes from the index: with 8 per row, option 9 lands in row 1, column 1. A caption
    // missing from the list gives an empty label, because value() does not fail past the end.
    for (std::size_t i = 0; i < N; ++i) {
        auto* o = new QRadioButton(captions.value(int(i)), parent);
        o->setObjectName(name);
        o->setProperty("index", int(i));
        grid->addWidget(o, int(i) / perRow, int(i) % perRow);
        options[i] = o;
    }
}

// A panel of options under a heading.
template <std::size_t N>
QFrame* optionPanel(QWidget* parent, const QString& panelName, const QString& heading, std::array<QRadioButton*, N>& options,
                    const QString& name, const QStringList& captions, int perRow) {
    QFrame* panel = namedPanel(parent, panelName);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(heading, panel));
    auto* grid = new QGridLayout;
    addOptions(options, panel, name, captions, grid, perRow);
    layout->addLayout(grid);
    // The panel comes back hidden and not yet in an outer layout; the caller places it, and set-up
    // or a click shows it where the code needs it.
    panel->hide();
    return panel;
}

// The items the bills and statements label their columns with get their words when blank.
void defaultBillLabels() {
    // An item counts as blank when it sorts before its run of spaces followed by "A". For item 61
    // that is nine spaces and "A": an empty or all-space item sorts lower and becomes "past
    // years", while text starting with a letter sorts higher and is kept. The words go into the
    // shared program state, not just this screen.
    ProgramState& s = qep();
    const struct {
        int item;
        int blanks;
        const char* word;
    } labels[] = {{61, 9, "past years"}, {62, 8, "penalties"}, {65, 10, "fees/grants"}};
    for (const auto& l : labels)
        if (s.item(l.item) < QString(l.blanks, u' ') + u'A')
            s.setItem(l.item, QLatin1String(l.word));
}
} // namespace

// A screen set up for another printout has no billing controls to print from.
bool FRMPRN3::isBillingCode() const { return picbllab && billingCodes().contains(prn3Code()); }

void FRMPRN3::makeBillingPanelsFor(const QString& code) {
    // picbllab doubles as the "already built" mark. Without this test a second set-up would make a
    // second set of controls and connect the shared OPTPStyp buttons twice.
    if (!picbllab && billingCodes().contains(code))
        buildBillingPanels();
}

void FRMPRN3::buildBillingPanels() {
    // The billing pointers are null until this has run, so setUpBilling and billingRun depend on
    // it. OPTPStyp is not made here but is connected below, so those two buttons must exist
    // beforehand.
    picbllab = namedPanel(this, QStringLiteral("picbllab"));
    auto* who = new QGridLayout(picbllab);
    addOptions(optprlab, picbllab, QStringLiteral("optprlab"),
               {QStringLiteral("all billable"), QStringLiteral("owes $'s"), QStringLiteral("deliquent")}, who, 3);
    optprlab[0]->setChecked(true);
    chkincnam = new QCheckBox(QStringLiteral("include student names"), picbllab);
    chkincnam->setObjectName(QStringLiteral("chkincnam"));
    who->addWidget(chkincnam, 1, 0, 1, 3);
    chkinsib = new QCheckBox(QStringLiteral("Include siblings on bill"), picbllab);
    chkinsib->setObjectName(QStringLiteral("chkinsib"));
    // Hidden from the start; setUpBilling brings it back for the bills, "BLPB".
    chkinsib->hide();
    who->addWidget(chkinsib, 2, 0, 1, 3);
    // Captions are taken from billing_files::Cycles in order, so button i stands for Cycles.at(i).
    // billingPeriodClicked and saveMessage turn a button back into its cycle character by that
    // same position.
    QStringList cycles;
    for (QChar c : billing_files::Cycles)
        cycles << QString(c);
    picbilpe = optionPanel(picbllab, QStringLiteral("picbilpe"), QStringLiteral("which billing period"), optblper,
                           QStringLiteral("optblper"), cycles, 8);
    optblper[0]->setChecked(true);
    who->addWidget(picbilpe, 3, 0, 1, 3);
    Picnl = optionPanel(picbllab, QStringLiteral("Picnl"), QStringLiteral("Labels across page"), OPTNL, QStringLiteral("OPTNL"),
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Single line")}, 4);
    who->addWidget(Picnl, 4, 0, 1, 3);
    picbllab->hide();
    panelArea()->addWidget(picbllab);

    QStringList planCaptions;
    // Sixteen letters plus the "everyone" entry fill the 17 places of OPTWHO. billingRun uses the
    // first character of the chosen caption as the plan filter, so these captions are data too: "E
    // - everyone" is handed on as "E".
    for (QChar c : QStringLiteral("AFKLMNQRSTUVWXYZ"))
        planCaptions << QString(c);
    planCaptions << QStringLiteral("E - everyone");
    PICWHbill = optionPanel(this, QStringLiteral("PICWHbill"), QStringLiteral("select the billing code you wish to print"), OPTWHO,
                            QStringLiteral("OPTWHO"), planCaptions, 8);
    OPTWHO[16]->setChecked(true);
    panelArea()->addWidget(PICWHbill);

    PICmess = namedPanel(this, QStringLiteral("PICmess"));
    auto* mess = new QGridLayout(PICmess);
    Label1 = new QLabel(QStringLiteral("The following message will appear on ALL bills: (Edit it as appropriate.)"), PICmess);
    Label1->setObjectName(QStringLiteral("Label1"));
    mess->addWidget(Label1, 0, 0, 1, 4);
    txtrcmess = new QPlainTextEdit(PICmess);
    txtrcmess->setObjectName(QStringLiteral("txtrcmess"));
    txtrcmess->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtrcmess->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Five lines in view, the rest scrolled: the screen then fits a laptop's work area above a task bar.
    txtrcmess->setMinimumSize(txtrcmess->fontMetrics().horizontalAdvance(QString(72, u'M')), 100);
    // The box starts in its locked state: read-only here, the lock ticked and the save and delete
    // buttons disabled below. These settings belong together and should be changed together.
    txtrcmess->setReadOnly(true);
    mess->addWidget(txtrcmess, 1, 0, 1, 4);
    cmdspck = new QPushButton(QStringLiteral("check spelling"), PICmess);
    cmdspck->setObjectName(QStringLiteral("cmdspck"));
    chklockm = new QCheckBox(QStringLiteral("message locked"), PICmess);
    chklockm->setObjectName(QStringLiteral("chklockm"));
    chklockm->setChecked(true);
    cmdmess = new QPushButton(QStringLiteral("save message"), PICmess);
    cmdmess->setObjectName(QStringLiteral("cmdmess"));
    cmdmess->setEnabled(false);
    cmddelme = new QPushButton(QStringLiteral("delete message"), PICmess);
    cmddelme->setObjectName(QStringLiteral("cmddelme"));
    cmddelme->setEnabled(false);
    mess->addWidget(cmdspck, 2, 0);
    mess->addWidget(chklockm, 2, 1);
    mess->addWidget(cmdmess, 2, 2);
    mess->addWidget(cmddelme, 2, 3);
    PICmess->hide();
    panelArea()->addWidget(PICmess);

    PICPDDat = namedPanel(this, QStringLiteral("PICPDDat"));
    auto* pd = new QGridLayout(PICPDDat);
    auto* lblpddate = new QLabel(QStringLiteral("Payment date"), PICPDDat);
    lblpddate->setObjectName(QStringLiteral("lblpddate"));
    TXTpdDate = new QLineEdit(PICPDDat);
    TXTpdDate->setObjectName(QStringLiteral("TXTpdDate"));
    TXTpdDate->setFixedWidth(90);
    // Locked until a double-click: the spin arrows step it. The box says so, and Print stays
    // on, checking the date when pressed.
    TXTpdDate->setReadOnly(true);
    // The filter lets eventFilter see the double-click that unlocks the box; without it the date
    // could be changed with the arrows but not typed.
    TXTpdDate->installEventFilter(this);
    TXTpdDate->setToolTip(QStringLiteral("Double-click the date to type one; the arrows step it a day at a time."));
    SPBDate2 = makeSpinArrows(PICPDDat, QStringLiteral("SPBDate2"), &SPBDate2Up, &SPBDate2Down);
    auto* pdHint = new QLabel(QStringLiteral("double-click the date to type one"), PICPDDat);
    pdHint->setObjectName(QStringLiteral("lblpdhint"));
    pd->addWidget(lblpddate, 0, 0);
    pd->addWidget(TXTpdDate, 0, 1);
    pd->addWidget(SPBDate2, 0, 2);
    pd->addWidget(pdHint, 1, 1, 1, 2);
    pd->addWidget(new QLabel(QStringLiteral("Select printout format"), PICPDDat), 2, 0, 1, 3);
    auto* types = new QGridLayout;
    addOptions(OPTtype, PICPDDat, QStringLiteral("OPTtype"),
               {QStringLiteral("Full list"), QStringLiteral("Bank tape"), QStringLiteral("Amount summary")}, types, 1);
    OPTtype[0]->setChecked(true);
    pd->addLayout(types, 3, 0, 1, 3);
    PICPDDat->hide();
    panelArea()->addWidget(PICPDDat);

    // These handlers hang on clicked, which Qt emits for a user's click but not for setChecked.
    // Code that ticks a button itself must therefore also call the handler, as setUpBilling does
    // with labelsAcrossClicked(0).
    for (int i = 0; i < 3; ++i)
        connect(optprlab[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { whoClicked(i); });
    for (int i = 0; i < 16; ++i)
        connect(optblper[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { billingPeriodClicked(i); });
    for (int i = 0; i < 4; ++i)
        connect(OPTNL[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { labelsAcrossClicked(i); });
    for (int i = 0; i < 2; ++i)
        connect(OPTPStyp[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { formTypeClicked(i); });
    connect(chklockm, &QCheckBox::clicked, this, [this] { messageLockClicked(); });
    connect(cmdmess, &QPushButton::clicked, this, [this] { saveMessage(); });
    connect(cmddelme, &QPushButton::clicked, this, [this] { deleteMessage(); });
    connect(cmdspck, &QPushButton::clicked, this, [this] { checkMessageSpelling(); });
    // Unlike clicked, textChanged also fires when the program changes the text, so
    // MessageLineCount follows a loaded or cleared message as well as typing. billingRun relies on
    // it to decide whether a message goes along.
    connect(txtrcmess, &QPlainTextEdit::textChanged, this, [this] { MessageLineCount = isBillMessage(txtrcmess->toPlainText()) ? 1 : 0; });
    connect(SPBDate2Up, &QToolButton::clicked, this, [this] { stepPaymentDate(1); });
    connect(SPBDate2Down, &QToolButton::clicked, this, [this] { stepPaymentDate(-1); });
}

// --- Load -------------------------------------------------------------------------------------

void FRMPRN3::setUpBilling(const QString& code) {
    // makeBillingPanelsFor must have run for this code first, since the controls used below are
    // null until then. The period goes back to 0, in step with the button ticked when the panels
    // were built.
    ProgramState& s = qep();
    const bool afterSchool = code.startsWith(u"AS");
    BillingPeriod = 0;
    // Daily payments go by a date, not by a range of accounts. The range panel is hidden, the
    // accounts are opened without filling the name list, and the early return skips the account
    // choices and column labels below.
    if (code == u"BLPD" || code == u"ASPP") {
        setProperty("HelpContextID", 6800);
        TXTpdDate->setText(today().toString(QStringLiteral("MM/dd/yy")));
        PICPDDat->show();
        rangePanel->hide();
        PaymentMethodNames = {QStringLiteral("no method entered"), QStringLiteral("cash"), QStringLiteral("check"),
                              QStringLiteral("MC"), QStringLiteral("VISA"), QStringLiteral("other")};
        checkEntryOn(TXTpdDate, EntryCheck::typedDate(QStringLiteral("the payment date")));
        openBillingFiles(afterSchool, false);
        return;
    }
    setProperty("HelpContextID", 6300);
    if (code == u"BLPM" || code == u"ASPM")
        optprlab[0]->setText(QStringLiteral("All"));
    // The after-school statistics and master list offer no third account choice. formTypeClicked
    // keeps it hidden for "ASPT" when the other choices reappear.
    if (code == u"ASPT" || code == u"ASPM")
        optprlab[2]->hide();
    if (code == u"BLPL" || code == u"ASPL") {
        setProperty("HelpContextID", 6400);
        s.PrintFontSize = 10;
        s.ScreenFontSize = 6;
        Picnl->show();
        OPTNL[0]->setChecked(true);
        // Called directly because setChecked does not emit clicked; it sets one label across, 40
        // wide, to match the ticked button.
        labelsAcrossClicked(0);
    }
    // The statistics borrow controls from other printouts: the two type buttons become budget and
    // balance, and the message box holds the report title. The title is not kept in a message
    // file, so lock, save and delete disappear and the box is open for typing. Budget is the
    // starting form and takes no account choice, hence the hidden optprlab buttons, as in
    // formTypeClicked(0).
    if (code == u"ASPT" || code == u"BLPS") {
        setProperty("HelpContextID", 6700);
        chkincnam->setText(QStringLiteral("Print nonstandard bills"));
        OPTPStyp[0]->setText(QStringLiteral("bUdget"));
        OPTPStyp[1]->setText(QStringLiteral("bAlance"));
        OPTPStyp[0]->setChecked(true);
        rangeExtras()->addWidget(PICType);
        PICType->show();
        PICmess->show();
        Label1->setText(QStringLiteral("Report title"));
        for (QWidget* w : {static_cast<QWidget*>(cmdmess), static_cast<QWidget*>(cmddelme), static_cast<QWidget*>(chklockm)})
            w->hide();
        txtrcmess->setReadOnly(false);
        for (QRadioButton* o : optprlab)
            o->hide();
    }
    if (code == u"BLPB") {
        setProperty("HelpContextID", 6600);
        optprlab[0]->setText(QStringLiteral("Bill All"));
        optprlab[1]->setText(QStringLiteral("owe on Balance"));
        optprlab[2]->setText(QStringLiteral("owe this Cycle"));
        lbldueda->setText(QStringLiteral("Payment due date"));
        txtdueda->setText(today().toString(QStringLiteral("MM/dd/yy")));
        checkEntryOn(txtdueda, EntryCheck::typedDate(QStringLiteral("the payment due date")));
        for (QWidget* w : {static_cast<QWidget*>(lbldueda), static_cast<QWidget*>(txtdueda), SPBDate, static_cast<QWidget*>(PICWHbill),
                           static_cast<QWidget*>(PICmess), static_cast<QWidget*>(picbilpe), static_cast<QWidget*>(chkinsib)})
            w->show();
        // The box is emptied before loading, because loadBillMessage leaves it untouched when its
        // read step does not finish. Cycle "0" matches the period button ticked at the start.
        txtrcmess->clear();
        loadBillMessage(u'0');
        s.CurrentFileName = billing_files::TuitionCodes + s.item(3);
        BillingCodeTable = readBillingCodes(s.BillsPath + s.CurrentFileName);
    }
    // The tick box has no use on these printouts. Hiding it does not change its state, and
    // billingRun still reads it.
    if (code == u"ASPM" || code == u"BLPB" || code == u"BLPM")
        chkincnam->hide();
    if (code != u"ASPL")
        defaultBillLabels();
    openBillingFiles(afterSchool, true);
    picbllab->show();
}

void FRMPRN3::openBillingFiles(bool afterSchool, bool fillList) {
    ProgramState& s = qep();
    const QString yy = s.item(3).left(2);
    // The list, the old accounts and the counts are cleared before anything new is opened. If
    // opening fails by an exception, the screen is left with no accounts and counts of 0, not with
    // those of an earlier set-up.
    Cmbs->clear();
    m_accounts.reset();
    AccountCount = 0;
    StudentCount = 0;
    // The names of the list are read from the student data (or the after-school roster).
    std::function<QString(int)> nameOf;
    if (afterSchool) {
        s.CurrentFileName = QStringLiteral("ASBL.L") + yy;
        auto accounts = std::make_unique<AfterSchoolAccounts>(s.BillsPath, s.DataPath, yy, billablePeriodsPerHour());
        // The lambda keeps a plain pointer to the accounts. Moving the unique_ptr into m_accounts
        // hands over ownership without moving the object, so the pointer stays good while the list
        // is filled. The tuition branch below does the same.
        nameOf = [a = accounts.get()](int n) { return AfterSchoolStudent(a->childRecord(n)).studentName(); };
        m_accounts = std::move(accounts);
    } else {
        s.CurrentFileName = QStringLiteral("SBL.L") + yy;
        auto accounts = std::make_unique<TuitionAccounts>(s.BillsPath, s.DataPath, yy);
        nameOf = [a = accounts.get()](int n) { return StudentDataRecord(a->studentRecord(n)).studentName(); };
        m_accounts = std::move(accounts);
    }
    AccountCount = m_accounts->count();
    StudentCount = AccountCount;
    // The end of the range starts at the last account, so an untouched range reaches to the end.
    txtsren[1]->setText(QString::number(AccountCount));
    if (!fillList)
        return;
    // Row 0 is a heading with data 0. Accounts are numbered from 1, so the row and the stored data
    // both equal the account number.
    Cmbs->addItem(QStringLiteral("students"), 0);
    for (int n = 1; n <= AccountCount; ++n)
        Cmbs->addItem(nameOf(n).trimmed(), n);
    Cmbs->setCurrentIndex(0);
}

void FRMPRN3::loadBillMessage(QChar cycle) {
    ProgramState& s = qep();
    // The cycle is noted before the read, and showRead then receives the lines along with
    // m_message. If runStep reports anything but Done, the method returns and the box keeps its
    // text.
    m_message.cycle = cycle;
    s.CurrentFileName = billMessageBaseName(false, cycle) + s.item(3);
    std::optional<QStringList> lines;
    if (runStep(5, [&] { lines = readBillMessage(s.BillsPath + s.CurrentFileName); }) != StepOutcome::Done)
        return;
    messagePanel().showRead(lines, m_message);
}

// --- Controls -------------------------------------------------------------------------------

void FRMPRN3::billingPeriodClicked(int index) {
    // The button is ticked here too, so the method also works when called from code. The message
    // is locked again before another period's text comes in, and messageLockClicked is called by
    // hand because setChecked does not trigger it.
    optblper[std::size_t(index)]->setChecked(true);
    chklockm->setChecked(true);
    messageLockClicked();
    cmdmess->setEnabled(false);
    BillingPeriod = index;
    // For the tuition statistics the box holds the report title, which loading a bill message
    // would overwrite. Elsewhere index 10, for example, loads the message of the eleventh cycle,
    // "A".
    if (prn3Code() != u"BLPS")
        loadBillMessage(billing_files::Cycles.at(index));
}

void FRMPRN3::whoClicked(int index) {
    optprlab[std::size_t(index)]->setChecked(true);
    const QString code = prn3Code();
    // Bills always offer the billing period. Other printouts show it just for the third choice,
    // index 2, and the after-school master list never does.
    picbilpe->setVisible(code != u"ASPM" && (code == u"BLPB" || index == 2));
}

void FRMPRN3::formTypeClicked(int index) {
    const QString code = prn3Code();
    // The same two buttons choose letter or list for the attendance printouts, so a click under
    // another code must not touch the billing controls.
    if (code != u"BLPS" && code != u"ASPT")
        return;
    OPTPStyp[std::size_t(index)]->setChecked(true);
    // The budget form covers no chosen accounts, so their options go; the balance form brings them
    // back. chkincnam changes its caption with the form, yet billingRun hands it on as
    // includeNames in both cases.
    if (index == 0) {
        chkincnam->setText(QStringLiteral("Print nonstandard bills"));
        for (QRadioButton* o : optprlab)
            o->hide();
    } else {
        optprlab[0]->show();
        optprlab[1]->show();
        optprlab[2]->setVisible(code != u"ASPT");
        chkincnam->setText(QStringLiteral("Print individual data"));
    }
}

void FRMPRN3::labelsAcrossClicked(int index) {
    OPTNL[std::size_t(index)]->setChecked(true);
    // Index 0, 1 or 2 gives 1, 2 or 3 labels across. Three across narrows each label to 32, which
    // makes 96 in a row where 40 would make 120. Index 3 is the single-line list: one across,
    // width 40 and the -1 mark that printBilling tests.
    LabelsAcross = index < 3 ? index + 1 : 1;
    LabelWidth = index == 2 ? 32 : 40;
    SingleLineLabels = index == 3 ? -1 : 0;
}

void FRMPRN3::messageLockClicked() { messagePanel().lockClicked(); }

void FRMPRN3::deleteMessage() { messagePanel().deleteClicked(); }

void FRMPRN3::saveMessage() {
    ProgramState& s = qep();
    // The cycle is taken from the ticked button, with "0" as the fallback, and the file name is
    // built just as loadBillMessage builds it, so a message is saved where it will be looked for.
    QChar cycle = u'0';
    for (int i = 0; i < 16; ++i)
        if (optblper[std::size_t(i)]->isChecked())
            cycle = billing_files::Cycles.at(i);
    s.CurrentFileName = billMessageBaseName(false, cycle) + s.item(3);
    // After a save that reports true, the message is read again, so the box and m_message reflect
    // the file and not merely what was typed.
    if (messagePanel().saveClicked(s.BillsPath + s.CurrentFileName, cycle, m_message))
        loadBillMessage(cycle);
}

void FRMPRN3::checkMessageSpelling() { spellCheckWholeBox(txtrcmess, this); }

void FRMPRN3::stepPaymentDate(int days) { stepDate(TXTpdDate, days); }

// --- Print ------------------------------------------------------------------------------------

bool FRMPRN3::keepOutputOpen() const {
    const QString code = prn3Code();
    // Labels keep their output open after Print, so a further run can carry on with the counts
    // held in labelState. deviceChosen resets those counts when the output changes.
    return code == u"BLPL" || code == u"ASPL";
}

void FRMPRN3::deviceChosen() {
    labelState.LabelsPrinted = 0;
    labelState.ListHeaderPending = true;
    // The last device's document was ended with the change, its sheet with it.
    labelState.LabelRowsOnPage = 0;
}

bool FRMPRN3::readyToPrint() {
    // The checks run from the general to the particular, and the first refusal stops Print. The
    // attendance date of the notices is settled before the billing test, and codes that are
    // neither pass straight through.
    if (prn3Code() == u"DTPN")
        return acceptEntry(txtdueda->text(), detentionReportDateCheck());
    if (!isBillingCode())
        return true;
    if (m_billingLoadFailed)
        return false;
    const QString code = prn3Code();
    if (code == u"BLPD" || code == u"ASPP") {
        // A date shorter than six characters ("1/2/9") names no day: Print says so.
        const QString t = TXTpdDate->text().trimmed();
        // A text of five characters or fewer is swapped for an empty one, which the required()
        // check then has to refuse; "1/2/09", with six, goes on to the date check as typed.
        return acceptEntry(t.size() < 6 ? QString() : t, EntryCheck::typedDate(QStringLiteral("the payment date")).required());
    }
    if (code == u"BLPB" && !acceptEntry(txtdueda->text(), EntryCheck::typedDate(QStringLiteral("the payment due date")).required()))
        return false;
    // The budget form of the statistics does not use the account range, so it may print with no
    // accounts and whatever the range boxes hold.
    const bool rangeUsed = !((code == u"BLPS" || code == u"ASPT") && OPTPStyp[0]->isChecked());
    if (!rangeUsed)
        return true;
    // This must come before the number check below, whose limits run from 1 to AccountCount and
    // would allow no number at all with a count of 0.
    if (AccountCount < 1) {
        prompts().message(QStringLiteral("There are no accounts to print."), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
        return false;
    }
    const EntryCheck number = EntryCheck::whole(1, AccountCount, QStringLiteral("Student number")).required();
    if (!acceptEntry(txtsren[0]->text(), number))
        return false;
    // With the third range option ticked, the second number is not checked; otherwise both must
    // lie between 1 and AccountCount.
    return optsren[2]->isChecked() || acceptEntry(txtsren[1]->text(), number);
}

BillingRun FRMPRN3::billingRun() const {
    // Gathers the controls' present state into one run. The accounts are lent, not given:
    // m_accounts keeps ownership, so the run must not be used after openBillingFiles replaces them
    // or after the screen is gone.
    BillingRun run;
    run.program = prn3Code().startsWith(u"AS") ? BillingProgram::AfterSchool : BillingProgram::Tuition;
    run.accounts = m_accounts.get();
    run.range = range();
    for (int i = 0; i < 3; ++i)
        if (optprlab[std::size_t(i)]->isChecked())
            run.who = i;
    run.planFilter.clear();
    for (QRadioButton* o : OPTWHO)
        if (o->isChecked())
            run.planFilter = o->text().left(1);
    run.includeNames = chkincnam->isChecked();
    run.includeSiblings = chkinsib->isChecked();
    run.billingPeriod = BillingPeriod;
    run.dueDate = txtdueda->text();
    const QString box = txtrcmess->toPlainText();
    // For the statistics the box is a report title and is passed on whatever it holds. For other
    // printouts the text goes along when textChanged last judged it a message; otherwise an empty
    // string is sent.
    run.message = MessageLineCount > 0 || prn3Code() == u"BLPS" || prn3Code() == u"ASPT" ? box : QString();
    run.codes = BillingCodeTable;
    // The method is const but showProgress needs a non-const screen, hence the cast. The callback
    // keeps a pointer to this screen, one more reason the run must not outlive it.
    auto* self = const_cast<FRMPRN3*>(this);
    run.showProgress = [self](int n) { self->showProgress(n); };
    return run;
}

void FRMPRN3::printBilling(const QString& code) {
    ProgramState& s = qep();
    // One run is gathered before branching, so each report works from the same reading of the
    // controls. It relies on readyToPrint having checked the dates and range, as nothing is
    // checked again here.
    const BillingRun run = billingRun();
    const bool afterSchool = run.program == BillingProgram::AfterSchool;
    if (code == u"BLPS" || code == u"ASPT") {
        const QString codes = afterSchool ? billing_files::AfterSchoolCodes : billing_files::TuitionCodes;
        printBillingStatistics(run, OPTPStyp[0]->isChecked(), s.BillsPath + codes + s.item(3));
    } else if (code == u"BLPD" || code == u"ASPP") {
        DailyPaymentsRun d;
        d.program = run.program;
        d.accounts = m_accounts.get();
        d.dateText = TXTpdDate->text();
        // The journal path is worked out from the same date text that is passed to the report, so
        // the file and the printed date agree.
        d.journalPath = dailyJournalPath(run.program, s.BillsPath, s.item(3), d.dateText);
        for (int i = 0; i < 3; ++i)
            if (OPTtype[std::size_t(i)]->isChecked())
                d.format = i;
        printDailyPayments(d);
    } else if (code == u"BLPB") {
        // The first billing period, "0", has a report routine of its own, BLPB2; the other fifteen
        // go to BLPB.
        if (optblper[0]->isChecked())
            BLPB2(run);
        else
            BLPB(run);
    } else if (code == u"BLPM" || code == u"ASPM") {
        printMasterList(run);
    } else if (code == u"BLPL" || code == u"ASPL") {
        BillingLabelsRun l;
        l.base = run;
        l.across = LabelsAcross;
        l.width = LabelWidth;
        l.singleLine = SingleLineLabels == -1;
        l.device = printerflag;
        // The label state is passed by address, not copied, so what the printing changes in it is
        // still there for the next Print on the same open output.
        l.state = &labelState;
        printBillingLabels(l);
    }
}

bool FRMPRN3::eventFilter(QObject* watched, QEvent* event) {
    // A double-click unlocks the date for typing. The event is then handed to the base class and
    // its answer returned, so the filtering done there still takes place.
    if (watched == TXTpdDate && event->type() == QEvent::MouseButtonDblClick)
        TXTpdDate->setReadOnly(false);
    return PrintScreenFrame::eventFilter(watched, event);
}

} // namespace qm

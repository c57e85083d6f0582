/*
 * Gathers the choices for alumni master lists, labels, statistics, pledge cards and bills and
 * turns them into one job. buildPanels creates the controls for all five option codes; setUp shows
 * those the current code needs and counts the alumni file. After that panelRule shows or hides
 * panels as boxes are clicked, and findName looks up people for direct entry. For printing, job
 * copies the controls into an AlumniJob, and runReport adds callbacks and the state object before
 * calling RunAlumniJob. The state object belongs to the screen and lasts from run to run until
 * setUp or deviceChosen resets it.
 */
#include "reports/frmprn5.h"
#include "base/encoding.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/name_search.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/print_screen_parts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// A free function because its result goes to the base class constructor, before the screen's own
// members exist. The option code therefore has to be set before the screen is created, or the page
// width is chosen for the wrong code.
PrintScreenFrame::Config prn5Config() {
    PrintScreenFrame::Config c;
    c.caption = QStringLiteral("Quillmere - PR5");
    c.activePrintForm = 5;
    c.firstFontName = QStringLiteral("Courier New");
    c.disablePrintWhileRunning = true;
    c.hasRangePanel = false;
    // Pledge cards run on stock 15 inches wide.
    c.pageWidth = qep().OptionCode == u"ALPP" ? 15 : 8.5;
    c.pageHeight = 11;
    return c;
}

// Builds one group of radio buttons. They share an object name and are told apart by the index
// property. Each group needs its own parent widget, since Qt makes sibling radio buttons exclude
// each other. A negative selected leaves the group without a choice; otherwise it has to be below
// N.
template <std::size_t N>
void radioRow(QWidget* parent, QBoxLayout* l, std::array<QRadioButton*, N>& buttons, const QString& name,
              const std::array<const char*, N>& captions, int selected) {
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = namedControl(new QRadioButton(QString::fromLatin1(captions[i]), parent), name);
        buttons[i]->setProperty("index", int(i));
        l->addWidget(buttons[i]);
    }
    if (selected >= 0)
        buttons[std::size_t(selected)]->setChecked(true);
}

// Returns the position of the checked button, or -1 if none is checked. job turns that -1 into 0
// for most groups.
template <std::size_t N>
int selectedIndex(const std::array<QRadioButton*, N>& buttons) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return int(i);
    return -1;
}

QLineEdit* lineBox(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* box = namedControl(new QLineEdit(text, parent), name);
    return box;
}

// The title names what the screen prints, for each option it serves.
QString prn5Title(const QString& code) {
    // A code found in the table gives its own title: ALPL becomes "QEP - Print Alumni Labels". An
    // unlisted code falls through to the plain title. setUp adds an apostrophe and the year code.
    static const std::pair<const char16_t*, const char*> titles[] = {
        {u"ALPM", "Master List"}, {u"ALPL", "Labels"}, {u"ALPS", "Statistics"}, {u"ALPP", "Pledge Cards"}, {u"ALPB", "Bills"},
    };
    for (const auto& [c, title] : titles)
        if (code == QStringView(c))
            return QStringLiteral("QEP - Print Alumni ") + QLatin1String(title);
    return QStringLiteral("QEP - Print Alumni");
}

} // namespace

FRMPRN5::FRMPRN5(QWidget* parent) : PrintScreenFrame(prn5Config(), parent) {
    setObjectName(QStringLiteral("FRMPRN5"));
    buildPanels();
}

// m_paperBefore holds a value only if beforeOutput changed the paper, so the printer is left alone
// when no wide cards were set up.
FRMPRN5::~FRMPRN5() {
    // The printer goes back to the paper it had before the wide cards.
    if (m_paperBefore)
        outputPrinter().setPageSize(*m_paperBefore);
}

void FRMPRN5::beforeOutput() {
    // Wide cards on fanfold stock: the printer takes the US standard fanfold, 14 7/8 by 11.
    if (OutputOpen == 0 && code() == u"ALPP" && qep().item(66) == u"W" && selectedDevice() == DevicePaper) {
        QPrinter& p = outputPrinter();
        // Keeps just the first size. On a second run the printer already has fanfold paper, and
        // saving that would make the destructor restore the wide paper instead of the original.
        if (!m_paperBefore)
            m_paperBefore = p.pageLayout().pageSize();
        p.setPageSize(QPageSize(QPageSize::FanFoldUS));
    }
}

QString FRMPRN5::code() const { return qep().OptionCode.str(); }

// Creates all panels once, whichever option code is active, and hides those that only some codes
// use. job can therefore read each control without a null test, and it reads hidden ones too, so
// their starting values matter.
void FRMPRN5::buildPanels() {
    PicInd = namedPanel(this, QStringLiteral("PicInd"));
    {
        auto* g = new QGridLayout(PicInd);
        Label5 = namedControl(new QLabel(QStringLiteral("Ref. #   Last Name First (no comma)"), PicInd), QStringLiteral("Label5"));
        g->addWidget(Label5, 0, 0, 1, 3);
        txtstnu = lineBox(PicInd, QStringLiteral("txtstnu"));
        txtstnu->setMaximumWidth(70);
        checkEntryOn(txtstnu, EntryCheck::whole(0, AlumnusRecord::kMaxRecords, QStringLiteral("Reference number")));
        // The filter handles Enter and double clicks in this box; see eventFilter.
        txtstnu->installEventFilter(this);
        g->addWidget(txtstnu, 1, 0);
        txbalum = lineBox(PicInd, QStringLiteral("txbalum"));
        txbalum->installEventFilter(this);
        g->addWidget(txbalum, 1, 1);
        sscfind = namedControl(new QPushButton(QStringLiteral("&Find"), PicInd), QStringLiteral("sscfind"));
        g->addWidget(sscfind, 1, 2);
        CmbAl = namedControl(new QComboBox(PicInd), QStringLiteral("CmbAl"));
        CmbAl->setPlaceholderText(QStringLiteral("Alumni"));
        // Stays disabled until findName has put at least one name in it.
        CmbAl->setEnabled(false);
        CmbAl->installEventFilter(this);
        g->addWidget(CmbAl, 2, 0, 1, 3);
        connect(sscfind, &QPushButton::clicked, this, &FRMPRN5::findName);
        connect(txbalum, &QLineEdit::returnPressed, this, &FRMPRN5::findName);
        // activated comes from a pick by the user, not from findName adding items, so filling the
        // list leaves the reference number alone. The item data is the alumnus number, which job
        // later passes on as directNumber.
        connect(CmbAl, &QComboBox::activated, this, [this](int i) {
            txtstnu->setText(QString::number(CmbAl->itemData(i).toInt()));
        });
    }
    panelArea()->addWidget(PicInd);

    PicBlPer = namedPanel(this, QStringLiteral("PicBlPer"));
    {
        auto* l = new QHBoxLayout(PicBlPer);
        LBLBLPer = namedControl(new QLabel(QStringLiteral("Billing Period"), PicBlPer), QStringLiteral("LBLBLPer"));
        l->addWidget(LBLBLPer);
        // What the job receives is the position, not the caption: choosing "3" here gives period
        // 1. The fifth button is shown only for labels, where setUp also gives the first four new
        // captions.
        radioRow<5>(PicBlPer, l, optblper, QStringLiteral("optblper"), {"2", "3", "4", "5", "S+"}, 0);
        optblper[4]->hide();
        l->addStretch();
    }
    PicBlPer->hide();
    panelArea()->addWidget(PicBlPer);

    PICmess = namedPanel(this, QStringLiteral("PICmess"));
    {
        auto* l = new QVBoxLayout(PICmess);
        Label3 = namedControl(new QLabel(QStringLiteral("Enter report title here"), PICmess), QStringLiteral("Label3"));
        txtrcmess = lineBox(PICmess, QStringLiteral("txtrcmess"));
        txtrcmess->setFont(QFont(QStringLiteral("Terminal")));
        l->addWidget(Label3);
        l->addWidget(txtrcmess);
    }
    PICmess->hide();
    panelArea()->addWidget(PICmess);

    PicAlum = namedPanel(this, QStringLiteral("PicAlum"));
    {
        auto* v = new QVBoxLayout(PicAlum);
        auto* seq = new QHBoxLayout;
        LBLSN = namedControl(new QLabel(QStringLiteral("Print using a sequence - Start with"), PicAlum), QStringLiteral("LBLSN"));
        seq->addWidget(LBLSN);
        for (std::size_t i = 0; i < 2; ++i) {
            TxtSN[i] = lineBox(PicAlum, QStringLiteral("TxtSN"));
            TxtSN[i]->setProperty("index", int(i));
            TxtSN[i]->setMaximumWidth(70);
            checkEntryOn(TxtSN[i], EntryCheck::whole(0, AlumnusRecord::kMaxRecords, i == 0 ? QStringLiteral("Start with")
                                                                                           : QStringLiteral("End with")));
        }
        seq->addWidget(TxtSN[0]);
        seq->addWidget(new QLabel(QStringLiteral("End with"), PicAlum));
        seq->addWidget(TxtSN[1]);
        seq->addStretch();
        v->addLayout(seq);
        auto* checks = new QGridLayout;
        // The position of a box is its meaning: panelRule, job and setUp all address these by
        // number, so a new box cannot be put in the middle without changing them. Box 4 lands in
        // row 1, column 1.
        const char* captions[6] = {"skip deceased", "use code  ", "owe $'s", "pledge/pd $ range", "by status", "Direct entry only"};
        for (int i = 0; i < 6; ++i) {
            ChkALty[std::size_t(i)] = namedControl(new QCheckBox(QString::fromLatin1(captions[i]), PicAlum), QStringLiteral("ChkALty"));
            ChkALty[std::size_t(i)]->setProperty("index", i);
            // clicked is not emitted by setChecked, so code that ticks a box itself has to call
            // panelRule afterwards, as directEntryDoubleClick does.
            connect(ChkALty[std::size_t(i)], &QCheckBox::clicked, this, &FRMPRN5::panelRule);
            checks->addWidget(ChkALty[std::size_t(i)], i / 3, i % 3);
        }
        v->addLayout(checks);
        auto* codeRow = new QHBoxLayout;
        // Starts as one blank. Leaving the box trims it, so an untouched entry turns from a blank
        // into an empty text once it has had the focus.
        TXTCode = lineBox(PicAlum, QStringLiteral("TXTCode"), QStringLiteral(" "));
        TXTCode->setMaximumWidth(90);
        TXTCode->setMaxLength(8);
        TXTCode->installEventFilter(this);
        TXTCode->hide();
        codeRow->addWidget(TXTCode);
        PicStatus = namedPanel(PicAlum, QStringLiteral("PicStatus"));
        {
            auto* l = new QHBoxLayout(PicStatus);
            radioRow<2>(PicStatus, l, OptStEQ, QStringLiteral("OptStEQ"), {"=", "<>"}, 0);
            TXTStatus = lineBox(PicStatus, QStringLiteral("TXTStatus"), QStringLiteral(" "));
            TXTStatus->setMaxLength(3);
            TXTStatus->setMaximumWidth(50);
            l->addWidget(TXTStatus);
        }
        PicStatus->hide();
        codeRow->addWidget(PicStatus);
        codeRow->addStretch();
        v->addLayout(codeRow);
        PicMM = namedPanel(PicAlum, QStringLiteral("PicMM"));
        {
            auto* g = new QGridLayout(PicMM);
            auto* row = new QHBoxLayout;
            radioRow<2>(PicMM, row, OPTPlPa, QStringLiteral("OPTPlPa"), {"Pledge     ", "Payment  "}, 0);
            g->addLayout(row, 0, 0, 1, 2);
            Label6 = namedControl(new QLabel(QStringLiteral("Min. (>=) use 0 to inc. ?'s             Maximum (<)"), PicMM),
                                  QStringLiteral("Label6"));
            g->addWidget(Label6, 1, 0, 1, 2);
            for (std::size_t i = 0; i < 2; ++i) {
                TXTMM[i] = lineBox(PicMM, QStringLiteral("TXTMM"), QStringLiteral(" "));
                TXTMM[i]->setProperty("index", int(i));
                checkEntryOn(TXTMM[i], EntryCheck::money(0, 999999, i == 0 ? QStringLiteral("Minimum") : QStringLiteral("Maximum")));
                g->addWidget(TXTMM[i], 2, int(i));
            }
        }
        // Shown by panelRule when the range box is ticked, except for pledge cards, where that box
        // has another meaning.
        PicMM->hide();
        v->addWidget(PicMM);
        PICzipph = namedPanel(PicAlum, QStringLiteral("PICzipph"));
        {
            auto* l = new QHBoxLayout(PICzipph);
            radioRow<3>(PICzipph, l, optzipph, QStringLiteral("optzipph"), {"has Zip", "has Phone", "either/both"}, 2);
        }
        PICzipph->hide();
        v->addWidget(PICzipph);
        Pictylst = namedPanel(PicAlum, QStringLiteral("Pictylst"));
        {
            auto* l = new QHBoxLayout(Pictylst);
            radioRow<4>(Pictylst, l, OptHow, QStringLiteral("OptHow"), {"Full entry", "name and Code", "name, code and Gift cat.", "Name only"},
                        2);
            SSCSL = namedControl(new QCheckBox(QStringLiteral("SL"), Pictylst), QStringLiteral("SSCSL"));
            SSCSL->hide();
            l->addWidget(SSCSL);
            // The SL box belongs to the full entry format, so choosing one of the other three
            // hides it. It starts hidden because format 2 is the one selected at first.
            for (std::size_t i = 0; i < 4; ++i)
                connect(OptHow[i], &QRadioButton::clicked, this, [this, i] { SSCSL->setVisible(i == 0); });
        }
        Pictylst->hide();
        v->addWidget(Pictylst);
        PicOrder = namedPanel(PicAlum, QStringLiteral("PicOrder"));
        {
            auto* l = new QHBoxLayout(PicOrder);
            Label7 = namedControl(new QLabel(QStringLiteral("order"), PicOrder), QStringLiteral("Label7"));
            l->addWidget(Label7);
            radioRow<2>(PicOrder, l, Optorder, QStringLiteral("Optorder"), {"Standard", "Alphabetic"}, 0);
            l->addStretch();
        }
        PicOrder->hide();
        v->addWidget(PicOrder);
        PicCrref = namedPanel(PicAlum, QStringLiteral("PicCrref"));
        {
            auto* l = new QVBoxLayout(PicCrref);
            LBLCrref = namedControl(new QLabel(QStringLiteral("For entries with a crossreference do you want to:"), PicCrref),
                                    QStringLiteral("LBLCrref"));
            l->addWidget(LBLCrref);
            auto* row = new QHBoxLayout;
            radioRow<3>(PicCrref, row, OptCrRef, QStringLiteral("OptCrRef"),
                        {"Ignore", "Only print 1st entry", "print Both entries together"}, 0);
            l->addLayout(row);
        }
        PicCrref->hide();
        v->addWidget(PicCrref);
    }
    panelArea()->addWidget(PicAlum);

    PicExtra = namedPanel(this, QStringLiteral("PicExtra"));
    // Only its inner panels show a frame; an option that shows none of them shows nothing here.
    PicExtra->setFrameShape(QFrame::NoFrame);
    {
        auto* v = new QVBoxLayout(PicExtra);
        auto* due = new QHBoxLayout;
        lbldueda = namedControl(new QLabel(QStringLiteral("Payment due date"), PicExtra), QStringLiteral("lbldueda"));
        txtdueda = lineBox(PicExtra, QStringLiteral("txtdueda"), QStringLiteral("MM/DD/YY"));
        txtdueda->setMaximumWidth(90);
        // The design text stays until a date is typed over it.
        checkEntryOn(txtdueda, EntryCheck::date(QStringLiteral("Payment due date")).whenTyped());
        lbldueda->hide();
        txtdueda->hide();
        due->addWidget(lbldueda);
        due->addWidget(txtdueda);
        due->addStretch();
        v->addLayout(due);
        PicZip = namedPanel(PicExtra, QStringLiteral("PicZip"));
        {
            auto* l = new QHBoxLayout(PicZip);
            LbLzip = namedControl(new QLabel(QStringLiteral("Zip order"), PicZip), QStringLiteral("LbLzip"));
            l->addWidget(LbLzip);
            radioRow<2>(PicZip, l, OptZip, QStringLiteral("OptZip"), {"Yes", "No"}, 1);
            LblZipSE = namedControl(new QLabel(QStringLiteral("Starting zip ... Ending zip"), PicZip), QStringLiteral("LblZipSE"));
            l->addWidget(LblZipSE);
            for (std::size_t i = 0; i < 2; ++i) {
                TxTzip[i] = lineBox(PicZip, QStringLiteral("TxTzip"), i == 0 ? QStringLiteral("00000") : QStringLiteral("99999"));
                TxTzip[i]->setProperty("index", int(i));
                TxTzip[i]->setMaximumWidth(70);
                checkEntryOn(TxTzip[i], EntryCheck::whole(0, 99999, i == 0 ? QStringLiteral("Starting zip") : QStringLiteral("Ending zip")));
                l->addWidget(TxTzip[i]);
            }
            // One helper sets both the starting state and the two click states, so the label and
            // the two boxes cannot get out of step.
            const auto zipBoxes = [this](bool on) {
                LblZipSE->setVisible(on);
                TxTzip[0]->setVisible(on);
                TxTzip[1]->setVisible(on);
            };
            zipBoxes(false);
            // The handlers hold their own copy of zipBoxes. Capturing the local by reference would
            // leave them pointing at a variable that is gone once buildPanels returns.
            connect(OptZip[0], &QRadioButton::clicked, this, [zipBoxes] { zipBoxes(true); });
            connect(OptZip[1], &QRadioButton::clicked, this, [zipBoxes] { zipBoxes(false); });
        }
        PicZip->hide();
        v->addWidget(PicZip);
        PicCNC = namedPanel(PicExtra, QStringLiteral("PicCNC"));
        {
            auto* l = new QHBoxLayout(PicCNC);
            radioRow<3>(PicCNC, l, OptCnc, QStringLiteral("OptCnc"), {"Couples", "Non-C's", "All"}, 2);
            for (std::size_t i = 0; i < 3; ++i) {
                // Only pledge cards tie the cross reference to this choice. For a master list the
                // handler leaves the panel as it is.
                connect(OptCnc[i], &QRadioButton::clicked, this, [this, i] {
                    if (code() != u"ALPP")
                        return;
                    // Resets the choice to Ignore before the panel is hidden, because job reads
                    // OptCrRef even when it cannot be seen. Going back to Couples or All shows the
                    // panel again with Ignore selected.
                    if (i == 1)
                        OptCrRef[0]->setChecked(true);
                    PicCrref->setVisible(i != 1);
                });
            }
        }
        PicCNC->hide();
        v->addWidget(PicCNC);
    }
    panelArea()->addWidget(PicExtra);

    PicPS = namedPanel(this, QStringLiteral("PicPS"));
    {
        auto* g = new QGridLayout(PicPS);
        LblPSTR = namedControl(new QLabel(QStringLiteral("Do you want tracking data?"), PicPS), QStringLiteral("LblPSTR"));
        g->addWidget(LblPSTR, 0, 0);
        auto* row = new QHBoxLayout;
        radioRow<2>(PicPS, row, OptPS, QStringLiteral("OptPS"), {"Yes", "No"}, 1);
        g->addLayout(row, 0, 1);
        Label1 = namedControl(new QLabel(QStringLiteral("Enter target code, if one."), PicPS), QStringLiteral("Label1"));
        g->addWidget(Label1, 1, 0);
        TxTPSTC = lineBox(PicPS, QStringLiteral("TxTPSTC"));
        TxTPSTC->setMaxLength(3);
        TxTPSTC->setMaximumWidth(60);
        g->addWidget(TxTPSTC, 1, 1);
    }
    PicPS->hide();
    panelArea()->addWidget(PicPS);
}

// --- Load -----------------------------------------------------------------------------------

void FRMPRN5::setUp() {
    // Prepares the screen for the current option code: fresh run state, title, record count and
    // range, then the panels. It relies on the starting visibility set in buildPanels and mostly
    // just shows what is needed.
    ProgramState& s = qep();
    // Starts the label count and the export header afresh for this load, so nothing carries over
    // from earlier use of the screen.
    state = AlumniReportState();
    // The name/code message shows once while the program runs, whichever screen meets it.
    AlphaMessageGate::oncePerRun().setShow([](const QString& text) {
        prompts().message(text, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
    });
    TXTFNAME->setText(defaultOutputFileName());
    const QString year = s.AlumniYearCode.str();
    setWindowTitle(prn5Title(code()) + QStringLiteral(" '") + year);
    s.CurrentFileName = QStringLiteral("ALUMNI.L") + year;
    // The alumni files are only read here.
    m_alumni.open(AlumnusRecord::fileName(s.AlumniPath, year), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    AlumniCount = m_alumni.count();
    m_alumni.close();
    TxtSN[0]->setText(QStringLiteral("1"));
    TxtSN[1]->setText(QString::number(AlumniCount));
    // Read once per load and reused by job, except for statistics, which build a new table for
    // each run.
    PayRangeTable = PayRange();
    const QString c = code();
    if (c == u"ALPS") {
        PicPS->show();
        PICmess->show();
        PicAlum->hide();
        PicExtra->hide();
        PicInd->hide();
    } else if (c == u"ALPL") {
        // Labels borrow the billing period buttons to ask for the number across. Only captions
        // change, not positions, so "3" across reaches the job as period 2 and the fifth button
        // keeps "S+".
        PicBlPer->show();
        optblper[4]->show();
        PicZip->show();
        PicCrref->show();
        // Hiding a button keeps the numbering of the others. Labels do without choice 2 and bills
        // without choice 1, and the values that remain mean the same in the job for both.
        OptCrRef[2]->hide();
        s.PrintFontName = QStringLiteral("Courier New");
        s.PrintFontSize = 10;
        s.ScreenFontSize = 6;
        LBLBLPer->setText(QStringLiteral("Labels across"));
        const char* across[4] = {"1", "2", "3", "S"};
        for (std::size_t i = 0; i < 4; ++i)
            optblper[i]->setText(QString::fromLatin1(across[i]));
    } else if (c == u"ALPM") {
        Pictylst->show();
        PicOrder->show();
        PICmess->show();
        PicCrref->show();
    } else if (c == u"ALPB") {
        PicBlPer->show();
        lbldueda->show();
        txtdueda->show();
        PicCrref->show();
        OptCrRef[1]->hide();
    } else if (c == u"ALPP") {
        PicCrref->show();
        PicCNC->show();
        PicMM->hide();
        // Pledge cards give boxes 2 and 3 a new meaning, and panelRule follows it: box 2 opens the
        // zip and phone choice, and box 3 no longer opens the amount range.
        ChkALty[2]->setText(QStringLiteral("has way to contact"));
        ChkALty[3]->setText(QStringLiteral("gave before"));
        LBLCrref->setText(QStringLiteral("For entries with a crossreference do you want to print those:"));
        OptCrRef[0]->setChecked(true);
        // Loaded for pledge cards alone; for the other codes job passes AlumniCodeNames as it
        // stands.
        AlumniCodeNames = alumniCodeNames(s.AlumniPath, year);
    }
    if (c == u"ALPS")
        resize(width(), 220);
}

// Works out visibility from the current ticks instead of switching it back and forth, so it can be
// called at any time and repeated without harm.
void FRMPRN5::panelRule() {
    const QString c = code();
    const auto on = [this](int i) { return ChkALty[std::size_t(i)]->isChecked(); };
    TXTCode->setVisible(on(1));
    PicStatus->setVisible(on(4));
    PicMM->setVisible(on(3) && c != u"ALPP");
    // A master list offers the couples choice only while the amount range is ticked; pledge cards
    // offer it regardless.
    PicCNC->setVisible((c == u"ALPM" && on(3)) || c == u"ALPP");
    PICzipph->setVisible(c == u"ALPP" && on(2));
    // This has to follow the lines above: direct entry hides panels they may just have shown. When
    // it is unticked again, those same lines have already brought back the panels whose boxes are
    // still ticked.
    if (on(5)) {
        for (QWidget* w : std::initializer_list<QWidget*>{PICmess, PicCNC, Pictylst, PicOrder, PicCrref, TXTCode, PicStatus, PicMM, LBLSN,
                                                          TxtSN[0], TxtSN[1]})
            w->hide();
        // Stops before box 5, so Direct entry itself stays in view and can be unticked. The hidden
        // boxes keep their ticks, and job still copies them.
        for (int i = 0; i < 5; ++i)
            ChkALty[std::size_t(i)]->hide();
    } else {
        if (c == u"ALPM") {
            Pictylst->show();
            PICmess->show();
            PicOrder->show();
        }
        PicCrref->show();
        for (int i = 0; i < 5; ++i)
            ChkALty[std::size_t(i)]->show();
        LBLSN->show();
        TxtSN[0]->show();
        TxtSN[1]->show();
    }
}

// Used by runReport to block a name search while a job is running; findName also tests printing()
// for calls that come another way, such as its double click.
void FRMPRN5::setSearchEnabled(bool on) {
    sscfind->setEnabled(on);
    txbalum->setEnabled(on);
}

void FRMPRN5::findName() {
    if (printing())
        return;
    ProgramState& s = qep();
    // Drops the names of the last search first, so a search without a match does not leave old
    // people to pick from.
    CmbAl->clear();
    const QString key = findText(txbalum->text());
    try {
        const QString year = s.AlumniYearCode.str();
        // The shared file name is set before each open, so if the open throws, it already names
        // the file concerned when the error screen comes up.
        s.CurrentFileName = QStringLiteral("ALUMNI.L") + year;
        RecordFile alumni(AlumnusRecord::fileName(s.AlumniPath, year), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        s.CurrentFileName = QStringLiteral("ALPHA.L") + year;
        RecordFile alphaList(AlphaList::fileName(s.AlumniPath, year), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
        const AlphaFind found = findInAlphaList(
            &alphaList, &alumni, key, AlphaMessageGate::oncePerRun(), StaleEntries::ListAndGoOn,
            [](int) { prompts().message(name_search::kStaleList, MsgButtons::Ok, MsgIcon::Critical); }, false);
        // Stores the number with each name, which is what the pick handler in buildPanels reads
        // back.
        for (const AlumnusMatch& m : found.matches)
            CmbAl->addItem(m.name, m.number);
        // One match in the alphabetical list is enough to end here. The slower search through the
        // whole file is offered only when that list gave nothing, and it runs only after a Yes.
        if (CmbAl->count() > 0) {
            CmbAl->setEnabled(true);
            return;
        }
        if (prompts().message(name_search::kTotalSearchQuestion, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) != MsgYes)
            return;
        // Each hit is put to the user as a question. An answer other than Yes or No, such as
        // closing the message, counts as Cancel.
        const WholeFileSearch whole = searchWholeFile(&alumni, wholeFileSearchText(key), [](const QString& question, int) {
            const int a = prompts().message(question, MsgButtons::YesNoCancel, MsgIcon::Question);
            return a == MsgYes ? HitAnswer::Yes : a == MsgNo ? HitAnswer::No : HitAnswer::Cancel;
        });
        if (whole.noMatch())
            prompts().message(name_search::kNoMatch, MsgButtons::Ok);
    } catch (const QepError& e) {
        showErrorScreen(e);
    }
}

// Shortcut for printing one person: ticks Direct entry, lets panelRule adjust the panels, since
// setChecked does not trigger it, and then starts the print.
void FRMPRN5::directEntryDoubleClick() {
    ChkALty[5]->setChecked(true);
    panelRule();
    print();
}

bool FRMPRN5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtstnu) {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Swallows Enter so that it does not travel on from the number box to the window,
            // where it could press a default button.
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            directEntryDoubleClick();
            return true;
        }
    } else if (watched == txbalum && event->type() == QEvent::MouseButtonDblClick) {
        findName();
        return true;
    } else if (watched == CmbAl && event->type() == QEvent::FocusIn) {
        // Coming to the list empties the number box, so an old number cannot stand beside a new
        // name. Picking an entry fills it again.
        txtstnu->clear();
    } else if (watched == TXTCode && event->type() == QEvent::FocusOut) {
        // Tidies the code once the user leaves the box, not while typing. The event is not
        // consumed and goes on to the base class, so normal focus handling still happens.
        TXTCode->setText(storedCapitals(TXTCode->text().trimmed()));
    }
    return PrintScreenFrame::eventFilter(watched, event);
}

// --- Print ----------------------------------------------------------------------------------

AlumniJob FRMPRN5::job() const {
    // Takes a snapshot of the controls: later changes on the screen do not reach a job already
    // made. Numbers, dates and codes go over as the text typed, for the job to interpret.
    ProgramState& s = qep();
    AlumniJob j;
    j.optionCode = code();
    j.alumniPath = s.AlumniPath;
    j.yearCode = s.AlumniYearCode.str();
    for (std::size_t i = 0; i < 6; ++i)
        j.sel.checks[i] = ChkALty[i]->isChecked();
    j.sel.codeText = TXTCode->text();
    j.sel.statusEquals = OptStEQ[0]->isChecked();
    j.sel.statusText = TXTStatus->text();
    j.sel.onPayment = OPTPlPa[1]->isChecked();
    j.sel.minText = TXTMM[0]->text();
    j.sel.maxText = TXTMM[1]->text();
    // Passed as found, without the lower limit of 0 that the groups below get. buildPanels selects
    // the first button, so there is normally a choice to read.
    j.sel.crossRef = selectedIndex(OptCrRef);
    j.sel.couples = std::max(0, selectedIndex(OptCnc));
    j.sel.zipPhone = std::max(0, selectedIndex(optzipph));
    j.sequenceStart = TxtSN[0]->text();
    j.sequenceEnd = TxtSN[1]->text();
    j.directNumber = txtstnu->text();
    j.title = txtrcmess->text();
    j.alphabetic = Optorder[1]->isChecked();
    j.format = std::max(0, selectedIndex(OptHow));
    j.exportLine = SSCSL->isChecked();
    j.period = std::max(0, selectedIndex(optblper));
    j.dueDate = txtdueda->text();
    j.zipOrder = OptZip[0]->isChecked();
    j.startZip = TxTzip[0]->text();
    j.endZip = TxTzip[1]->text();
    j.tracking = OptPS[0]->isChecked();
    j.targetCode = TxTPSTC->text();
    j.device = selectedDevice();
    // The statistics read the bands from the ID items at each run.
    j.payRange = j.optionCode == u"ALPS" ? PayRange() : PayRangeTable;
    j.codeNames = AlumniCodeNames;
    return j;
}

// Tests the limits that buildPanels attached with checkEntryOn, such as 0 to 99999 for a zip, and
// reports whether they hold.
bool FRMPRN5::readyToPrint() { return checkEntriesOf(this); }

void FRMPRN5::runReport() {
    AlumniJob j = job();
    // A pointer to the screen's own member, so what one run records there is still present for the
    // next. Labels depend on this to continue on a sheet that is partly used.
    j.state = &state;
    j.gate = &AlphaMessageGate::oncePerRun();
    j.showProgress = [this](int n) { showProgress(n); };
    j.buildZipList = [] {
        // The builder comes back here when it is left: its Exit shows this screen again.
        ScreenRegistry::showModal(QStringLiteral("FRMLUCZ"));
        // The list builder is another screen and may leave its own number here, so the value from
        // prn5Config is put back.
        qep().ActivePrintForm = 5;
    };
    setSearchEnabled(false);
    // The destructor switches the search back on however the function is left, including by an
    // exception from the job. Without it a failed run would leave the Find button dead.
    struct Restore {
        FRMPRN5* w;
        ~Restore() { w->setSearchEnabled(true); }
    } restore{this};
    // The job has already been taken from the controls, so this changes the screen and what the
    // next job will read. SSCSL is shown by hand because setChecked does not emit the clicked
    // signal that normally does it.
    if (j.optionCode == u"ALPM" && j.sel.checked(AlumniSelection::DirectEntry)) {
        OptHow[0]->setChecked(true);
        SSCSL->setVisible(true);
    }
    RunAlumniJob(j);
    // Direct entry selects "Ignore" on the screen, for later jobs too.
    if (j.sel.crossRef == 0 && !OptCrRef[0]->isChecked())
        OptCrRef[0]->setChecked(true);
}

// True only for labels sent to a device that is neither a text file nor a word processor; a master
// list on paper, for example, gives false and is finished after its run.
bool FRMPRN5::keepOutputOpen() const {
    // Labels of several runs go on on one sheet; a text file or document is saved at each end.
    const int d = selectedDevice();
    return code() == u"ALPL" && d != DeviceTextFile && d != DeviceWordProcessor;
}

// A new device means new output, so label counting starts again at 0 and the export header is due
// once more. Without this, the next run would carry on from a position on the previous device.
void FRMPRN5::deviceChosen() {
    state.LabelsPrinted = 0;
    state.ExportHeaderPending = true;
}

} // namespace qm

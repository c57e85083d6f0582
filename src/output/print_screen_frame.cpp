#include "output/print_screen_frame.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "output/screen_window.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/readable_colours.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}
} // namespace

PrintScreenFrame::PrintScreenFrame(const Config& config, QWidget* parent) : QepScreen(parent), m_config(config) {
    setRestoresPositionOnLoad(false);
    setWindowTitle(config.caption);
    buildFrame();
    installEventFilter(this);
}

PrintScreenFrame::~PrintScreenFrame() = default;

void PrintScreenFrame::buildFrame() {
    auto* root = new QVBoxLayout(this);
    if (m_config.hasMenus) {
        menuBar = named(new QMenuBar(this), QStringLiteral("menuBar"));
        QMenu* file = menuBar->addMenu(tr("&File"));
        file->setObjectName(QStringLiteral("mnufile"));
        mnuprint = file->addAction(tr("&Printer Setup"));
        mnuprint->setObjectName(QStringLiteral("mnuprint"));
        mnuend = file->addAction(tr("E&xit"));
        mnuend->setObjectName(QStringLiteral("mnuend"));
        mnufonts = m_config.fontsInFileMenu ? file->addAction(tr("Printer F&onts")) : menuBar->addAction(tr("Printer F&onts"));
        mnufonts->setObjectName(QStringLiteral("mnufonts"));
        root->setMenuBar(menuBar);
        connect(mnuprint, &QAction::triggered, this, [this] { PrinterSetupForForm(this); });
        connect(mnuend, &QAction::triggered, this, [this] { exitScreen(); });
        connect(mnufonts, &QAction::triggered, this, [this] { ChooseOutputFont(this); });
    }
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    // Left: the logo, the device choice (the cancel button lies under it), the buttons.
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    QEPPIX = named(new QLabel(QStringLiteral("Q"), this), QStringLiteral("QEPPIX"));
    QEPPIX->setAlignment(Qt::AlignCenter);
    QEPPIX->setFixedSize(56, 56);
    QEPPIX->setStyleSheet(QStringLiteral("QLabel { background: #1d4f91; color: white; font: bold 28pt; border-radius: 6px; }"));
    QEPPIX->setToolTip(logoTip());
    installLogo(QEPPIX);
    left->addWidget(QEPPIX, 0, Qt::AlignHCenter);

    auto* deviceArea = new QWidget(this);
    auto* deviceGrid = new QGridLayout(deviceArea);
    deviceGrid->setContentsMargins(0, 0, 0, 0);
    Frame2 = named(new QFrame(deviceArea), QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* f2 = new QVBoxLayout(Frame2);
    CMDCANPR = named(new QPushButton(tr("Cancel Printing"), Frame2), QStringLiteral("CMDCANPR"));
    lblprnum = named(new QLabel(m_config.progressWord, Frame2), QStringLiteral("lblprnum"));
    lblprnum->setAlignment(Qt::AlignCenter);
    lblprnum->setStyleSheet(readableTextStyle(lblprnum, Qt::red));
    f2->addWidget(CMDCANPR);
    f2->addWidget(lblprnum);
    f2->addStretch();
    Frame1 = named(new QGroupBox(tr("Print to:"), deviceArea), QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(Frame1);
    for (int i = 0; i < 5; ++i) {
        optprint[std::size_t(i)] = named(new QRadioButton(m_config.deviceCaptions[std::size_t(i)], Frame1), QStringLiteral("optprint"));
        optprint[std::size_t(i)]->setProperty("index", i);
        f1->addWidget(optprint[std::size_t(i)]);
        connect(optprint[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { deviceClicked(i); });
    }
    optprint[1]->setChecked(true);
    // The cancel button and the counter lie under the device choice and show while it is hidden.
    deviceGrid->addWidget(Frame2, 0, 0);
    deviceGrid->addWidget(Frame1, 0, 0);
    Frame2->hide();
    left->addWidget(deviceArea);

    FrmFName = named(new QGroupBox(this), QStringLiteral("FrmFName"));
    auto* fn = new QVBoxLayout(FrmFName);
    fn->addWidget(new QLabel(tr("Enter File Name:"), FrmFName));
    TXTFNAME = named(new QLineEdit(FrmFName), QStringLiteral("TXTFNAME"));
    fn->addWidget(TXTFNAME);
    FrmFName->hide();

    cmdprint = named(new QPushButton(m_config.printCaption, this), QStringLiteral("cmdprint"));
    cmdexit = named(new QPushButton(tr("&Exit"), this), QStringLiteral("cmdexit"));
    // Leaving prints nothing: a wrong date or number in a box does not hold the screen.
    leaveUnchecked(cmdexit);
    left->addWidget(cmdprint);
    left->addWidget(cmdexit);
    left->addStretch();
    connect(cmdprint, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdexit, &QPushButton::clicked, this, [this] { exitScreen(); });
    connect(CMDCANPR, &QPushButton::clicked, this, [this] { cancelPrinting(); });

    // Right: the range panel, then the screen's own panels.
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    rangePanel = named(new QFrame(this), m_config.rangePanelName);
    rangePanel->setFrameShape(QFrame::StyledPanel);
    auto* rg = new QGridLayout(rangePanel);
    auto* opts = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        optsren[std::size_t(i)] = named(new QRadioButton(m_config.rangeOptionCaptions[std::size_t(i)], rangePanel), QStringLiteral("optsren"));
        optsren[std::size_t(i)]->setProperty("index", i);
        opts->addWidget(optsren[std::size_t(i)]);
        connect(optsren[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { selectRangeOption(i); });
    }
    optsren[0]->setChecked(true);
    opts->addStretch();
    rg->addLayout(opts, 0, 0, 1, 4);
    lblsrn = named(new QLabel(m_config.startCaption, rangePanel), QStringLiteral("lblsrn"));
    lblenn = named(new QLabel(m_config.endCaption, rangePanel), QStringLiteral("lblenn"));
    for (int i = 0; i < 2; ++i) {
        txtsren[std::size_t(i)] = named(new QLineEdit(rangePanel), QStringLiteral("txtsren"));
        txtsren[std::size_t(i)]->setProperty("index", i);
        // Three characters typed, as the boxes are drawn; a count the screen puts in (" 108", a
        // blank and the number) stays whole, which a maximum length would cut.
        txtsren[std::size_t(i)]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,3}")), txtsren[std::size_t(i)]));
        txtsren[std::size_t(i)]->setFixedWidth(48);
        txtsren[std::size_t(i)]->installEventFilter(this);
        connect(txtsren[std::size_t(i)], &QLineEdit::textChanged, this, [this] { refreshRangeNames(); });
        // Record numbers: typed letters read as 0 and printed other students than asked.
        checkEntryOn(txtsren[std::size_t(i)],
                     EntryCheck::whole(0, 999, (i == 0 ? m_config.startCaption : m_config.endCaption).trimmed()).whenTyped());
    }
    lblsr = named(new QLabel(rangePanel), QStringLiteral("lblsr"));
    lblen = named(new QLabel(rangePanel), m_config.endLabelName);
    lblsr->setMinimumWidth(180);
    rg->addWidget(lblsrn, 1, 0);
    rg->addWidget(txtsren[0], 1, 1);
    rg->addWidget(lblsr, 1, 2, 1, 2);
    rg->addWidget(lblenn, 2, 0);
    rg->addWidget(txtsren[1], 2, 1);
    rg->addWidget(lblen, 2, 2, 1, 2);
    Cmbs = named(new QComboBox(rangePanel), QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(m_config.listCaption);
    Cmbs->setMinimumWidth(220);
    connect(Cmbs, &QComboBox::activated, this, [this](int i) { pickFromList(i); });
    rg->addWidget(Cmbs, 3, 0, 1, 3);
    SSCBack = named(new QPushButton(tr("&Back"), rangePanel), m_config.backName);
    SSCNext = named(new QPushButton(tr("&Next"), rangePanel), m_config.nextName);
    SSCBack->hide();
    SSCNext->hide();
    auto* steps = new QHBoxLayout;
    steps->addWidget(SSCBack);
    steps->addWidget(SSCNext);
    rg->addLayout(steps, 3, 3);
    rg->setColumnStretch(2, 1);
    connect(SSCBack, &QPushButton::clicked, this, [this] {
        const int n = toInt16(numericValue(txtsren[0]->text()));
        if (n > 1)
            txtsren[0]->setText(QString::number(n - 1));
    });
    connect(SSCNext, &QPushButton::clicked, this, [this] {
        const int n = toInt16(numericValue(txtsren[0]->text()));
        if (n < RecordCount)
            txtsren[0]->setText(QString::number(n + 1));
    });
    lblmax = named(new QLabel(QStringLiteral("max=999"), rangePanel), m_config.maxLabelName);
    rg->addWidget(lblmax, 4, 0, 1, 2);
    m_rangeExtras = new QVBoxLayout;
    rg->addLayout(m_rangeExtras, 5, 0, 1, 4);
    rangePanel->setVisible(m_config.hasRangePanel);
    right->addWidget(rangePanel);
    m_panels = new QVBoxLayout;
    right->addLayout(m_panels);
    right->addWidget(FrmFName);
    right->addStretch();
}

void PrintScreenFrame::renewPaperCaption() {
    // A computer without a printer keeps the caption; printing to paper then writes a PDF.
    try {
        const QString name = PrinterDeviceName();
        if (!name.isEmpty())
            optprint[2]->setText(name.left(15));
    } catch (const QepError&) {
    }
}

void PrintScreenFrame::load() {
    ProgramState& s = qep();
    // The output windows its load shows serve this screen, not the window active now.
    const ServedPrintScreen served(this);
    if (m_config.placeWindowFirst)
        RestoreFormPosition(this);
    // No failure of the load ends the program: the error screen explains, the screen stays open.
    runStep(1, [&] {
        s.ActivePrintForm = toInt16(m_config.activePrintForm);
        s.PrintFontName = QStringLiteral("MS LineDraw");
        s.PrintFontSize = 12;
        s.ScreenFontName = s.LineDrawFont;
        s.ScreenFontSize = 9;
        SetScreenTextBold(false);
        renewPaperCaption();
        TXTFNAME->setText(defaultOutputFileName());
        ShowScreenWindow();
        if (m_config.clearWindowsOnLoad) {
            ClearScreenWindow();
            ClearPageView();
        }
        HidePageView();
    });
    FRMSCR* window = screenWindow(false);
    const QString captionBefore = window ? window->windowTitle() : QString();
    try {
        setUp();
    } catch (const QepError& e) {
        showErrorScreen(e);
    }
    // The window serves this screen now: a title an earlier screen's report left there goes,
    // unless this screen's own set-up gave it one.
    window = screenWindow(false);
    if (window && !isUnloaded() && window->windowTitle() == captionBefore)
        SetScreenWindowCaption(windowTitle());
    if (!m_config.placeWindowFirst && !isUnloaded())
        RestoreFormPosition(this);
}

void PrintScreenFrame::showEvent(QShowEvent* event) {
    QepScreen::showEvent(event);
    // Its size and place are final now, and it is not on the screen yet: the output windows
    // its load offered take their places before it shows over them.
    keepOutputWindowsClearOf(this);
}

void PrintScreenFrame::resizeEvent(QResizeEvent* event) {
    QepScreen::resizeEvent(event);
    // Once the layout has settled: a panel shown grows the screen over the window beside it.
    if (event->size().width() > event->oldSize().width() || event->size().height() > event->oldSize().height())
        QTimer::singleShot(0, this, [this] { keepOutputWindowsClearOf(this); });
}

void PrintScreenFrame::moveEvent(QMoveEvent* event) {
    QepScreen::moveEvent(event);
    // The window manager places a shown screen later, and may put it over the window beside it.
    QTimer::singleShot(0, this, [this] { keepOutputWindowsClearOf(this); });
}

PrintRange PrintScreenFrame::range() const {
    PrintRange r;
    r.startText = txtsren[0]->text();
    r.endText = txtsren[1]->text();
    r.one = optsren[2]->isChecked();
    return r;
}

int PrintScreenFrame::selectedDevice() const {
    for (int i = 0; i < 5; ++i)
        if (optprint[std::size_t(i)]->isChecked())
            return i;
    return printerflag;
}

void PrintScreenFrame::showProgress(int n) {
    lblprnum->setText(m_config.progressWord + u'\n' + numberText(n));
}

void PrintScreenFrame::print() {
    // One job at a time: the output layer runs one report.
    // Every checked box holds what it may before anything runs.
    if (m_printing || !checkEntriesOf(this) || !readyToPrint())
        return;
    m_printing = true;
    // The output windows this run shows stand by this screen, whichever window is active.
    const ServedPrintScreen served(this);
    ProgramState& s = qep();
    // A cancel of the last report does not stop this one, even on a document kept open.
    s.PrintAborted = 0;
    try {
        PreparePageViewForRun();
        Frame1->hide();
        Frame2->show();
        FrmFName->hide();
        if (m_config.disablePrintWhileRunning)
            cmdprint->setEnabled(false);
        printerflag = selectedDevice();
        beforeOutput();
        // A document kept open by the last Print goes on; anything else opens afresh.
        if (OutputOpen == 0 || !outputRunActive()) {
            OpenOutput(TXTFNAME->text(), printerflag, m_config.pageWidth, m_config.pageHeight);
            OutputOpen = outputRunActive() ? 1 : 0;
        } else if (printerflag == DevicePageView || printerflag == DeviceScreen) {
            // The document kept open goes on: its window comes up as a new run's would.
            showRunWindow(printerflag == DevicePageView ? static_cast<QWidget*>(pageViewWindow(true)) : screenWindow(true));
        }
        if (outputRunActive()) {
            SetOutputFontName(m_config.firstFontName);
            SetOutputFontName(s.PrintFontName);
            SetOutputFontSize(m_config.fontSize > 0 ? m_config.fontSize : s.PrintFontSize);
            SetScreenWindowFont(s.ScreenFontName, s.ScreenFontSize);
            EnableScreenPrinterMenu();
            runReport();
        }
        if (!keepOutputOpen() || !outputRunActive()) {
            CloseOutput();
            OutputOpen = 0;
        }
    } catch (const ReportAbandoned&) {
        // Given up on an error: the job ends where it stands; the screen is ready for the next.
        endAbandonedOutput();
    } catch (const QepError& e) {
        showErrorScreen(e);
        endAbandonedOutput();
    }
    m_printing = false;
    Frame2->hide();
    Frame1->show();
    cmdprint->setEnabled(m_config.printAgainAfterRun);
}

void PrintScreenFrame::endAbandonedOutput() {
    if (!m_config.closeOutputOnAbandon || keepOutputOpen())
        return;
    if (outputRunActive())
        CloseOutput();
    OutputOpen = 0;
}

void PrintScreenFrame::deviceClicked(int index) {
    // A document kept open is finished before the new device starts a fresh one.
    if (OutputOpen != 0 && outputRunActive() && !m_printing)
        CloseOutput();
    SelectOutputDevice(this, index);
    OutputOpen = 0;
    deviceChosen();
}

void PrintScreenFrame::cancelPrinting() {
    qep().PrintAborted = -1;
    prompts().message(QStringLiteral("Printout terminated."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
}

void PrintScreenFrame::exitScreen() {
    if (m_closing)
        return;
    m_closing = true;
    ClosePrintForm(this);
    // A report still running closes the screen once it has returned.
    if (!isUnloaded())
        m_closing = false;
}

void PrintScreenFrame::queryUnload(bool& cancel, int reason) {
    if (reason == ReasonUser && !m_closing) {
        cancel = true;
        exitScreen();
    }
}

QString PrintScreenFrame::rangeEntryName(int index) const {
    if (index < 0 || index >= Cmbs->count())
        return {};
    const QString entry = Cmbs->itemText(index);
    const qsizetype dash = entry.indexOf(u'-');
    return entry.mid(dash + 2, 8);
}

void PrintScreenFrame::refreshRangeNames() {
    lblsr->setText(rangeEntryName(toInt16(numericValue(txtsren[0]->text()))));
    lblen->setText(rangeEntryName(toInt16(numericValue(txtsren[1]->text()))));
}

void PrintScreenFrame::selectRangeOption(int i) {
    optsren[std::size_t(i)]->setChecked(true);
    const bool one = i == 2;
    txtsren[1]->setVisible(!one);
    lblen->setVisible(!one);
    lblenn->setVisible(!one);
    SSCBack->setVisible(one);
    SSCNext->setVisible(one);
    lblsrn->setText(one ? m_config.oneCaption : m_config.startCaption);
    if (one)
        txtsren[1]->setText(txtsren[0]->text());
    rangeBoxFocus(i);
    refreshRangeNames();
}

void PrintScreenFrame::rangeBoxFocus(int i) {
    if (optsren[2]->isChecked()) {
        txtsren[1]->setText(txtsren[0]->text());
        txtsren[1]->setEnabled(false);
    } else {
        txtsren[1]->setEnabled(true);
        if (i >= 0 && i < 2)
            optsren[std::size_t(i)]->setChecked(true);
    }
}

void PrintScreenFrame::pickFromList(int listIndex) {
    if (listIndex < 0)
        return;
    const QVariant data = Cmbs->itemData(listIndex);
    if (!data.isValid())
        return;
    const QString n = QString::number(data.toInt());
    if (optsren[0]->isChecked()) {
        txtsren[0]->setText(n);
    } else if (optsren[1]->isChecked()) {
        txtsren[1]->setText(n);
    } else {
        txtsren[0]->setText(n);
        txtsren[1]->setText(txtsren[0]->text());
    }
}

bool PrintScreenFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this) {
        // The window manager puts the screen on top as it first activates it: an output window
        // it would cover goes back above it.
        if (event->type() == QEvent::Show)
            m_activatedSinceShown = false;
        else if (event->type() == QEvent::WindowActivate && !m_activatedSinceShown) {
            m_activatedSinceShown = true;
            QTimer::singleShot(0, this, [this] { keepOutputWindowsClearOf(this); });
        }
        return QepScreen::eventFilter(watched, event);
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == txtsren[std::size_t(i)] && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            rangeBoxFocus(i);
    }
    return QepScreen::eventFilter(watched, event);
}

PrintScreenFrame::Config studentRangeFrameConfig(const QString& caption, int activePrintForm) {
    PrintScreenFrame::Config c;
    c.caption = caption;
    c.activePrintForm = activePrintForm;
    c.placeWindowFirst = false;
    c.rangePanelName = QStringLiteral("picstrend");
    c.rangeOptionCaptions = {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("One")};
    c.startCaption = QStringLiteral("starting #");
    c.oneCaption = QStringLiteral("print #");
    c.endCaption = QStringLiteral("ending #");
    c.listCaption = QStringLiteral("Students");
    c.backName = QStringLiteral("SSCBack");
    c.nextName = QStringLiteral("SSCNext");
    c.endLabelName = QStringLiteral("lblen");
    c.maxLabelName = QStringLiteral("lblmax");
    return c;
}

} // namespace qm

/*
 * Builds a tabbed menu window where clicking an option explains it in a tip instead of running it,
 * and small buttons beside the options play videos. The constructor calls makePage for each tab or
 * sub-tab, which picks its options out of demoMenuOptions and keeps their button groups in
 * m_groups. A click goes from the group through demoExplanation to explain, while videoButton
 * makes the video buttons and records those with a topic. The constructor leaves the tabs hidden
 * until load has placed the window and chosen the pages. Leaving by Terminate or by the close box
 * shows FrmDemo.
 */
#include "launcher/demo_menu.h"
#include "base/runtime_numbers.h"
#include "shell/demo_tool_tip.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/videos.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

const char kLogoTip[] = "Click for notes, hold CTRL and click for Controls or hold ALT and click to print this form.";

// Qt style sheets write the namespace separator as two hyphens, hence qm--FRMDEMOM. The demoPage
// and qmSmall selectors depend on the object name and the property set in makePage, the
// constructor and videoButton.
const char kStyle[] = R"(
qm--FRMDEMOM { background: rgb(192,0,0); }
QTabWidget::pane { border: 2px solid #ffffff; background: rgb(192,0,0); }
QTabWidget > QWidget, QTabWidget QWidget#demoPage { background: rgb(192,0,0); }
QRadioButton, QCheckBox, QGroupBox { color: white; font-weight: bold; }
QGroupBox { border: 1px solid white; margin-top: 1.2em; padding: 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 6px; }
QPushButton[qmSmall="true"] { min-width: 16px; max-width: 16px; min-height: 14px; max-height: 14px; background: rgb(192,192,192); }
)";

struct TabInfo {
    const char* caption;
    // Empty for a tab that is a single page; otherwise one page is made for each caption, numbered
    // from 0.
    std::initializer_list<const char*> subTabs;
};

// The position in this table is the tab number used by DemoOption, the help buttons, the Year
// frames and the tests for tabs 0, 6, 8 and 9. Inserting or moving a row means renumbering all of
// those.
const TabInfo kTabs[] = {
    {"a&Lumni", {"Alumni", "Utilities"}},
    {"&Attendance", {}},
    {"&Books", {}},
    {"&Detention", {}},
    {"&Finance", {}},
    {"p&Ermanent record", {}},
    {"&Quick view", {}},
    {"&Progress reports", {}},
    {"&Report cards", {"Data", "Edit", "Print"}},
    {"&Schedules", {"Schedule", "Load", "Tools"}},
    {"&Utilities", {}},
    {"&Word processing", {}},
};

// The help buttons of a tab: name, caption, video topic (nullptr: no action).
struct HelpButton {
    int tab;
    const char* name;
    const char* caption;
    const char* topic;
};

// Within a tab the buttons stand from top to bottom in this order. makePage adds them to pages
// without sub-tabs, so a row for tab 0, 8 or 9 would not appear. An empty caption gives the small
// button style.
const HelpButton kHelpButtons[] = {
    {1, "SSCATOV", "Overview", "ATOV"},
    {1, "SSCATSM", "Show Me", nullptr},
    {1, "SSCATHB", "How to Begin", "ATHB"},
    {2, "SSCBKOV", "", "BKOV"},
    {2, "SSCBKBeg", "H B", "BKBeg"},
    {4, "SSCommand2", "Show Me", nullptr},
    {5, "SSCRCHB", "How to Begin", nullptr},
    {5, "SSCRCSM", "Show Me", nullptr},
    {5, "SSCRCOV", "Overview", nullptr},
    {6, "SSCommand3", "", "QEPQV"},
    {7, "SSCSPOV", "Overview", "SPOV"},
    {7, "SSCSPHB", "How to Begin", "SPHB"},
    {7, "SSCSPSM", "Show Me", nullptr},
    {10, "Command1", "After School Program", nullptr},
    {10, "SSCASP", "", "ASP"},
    {10, "SSCUTOV", "O'view", "UTOV"},
    {11, "SSCWPOV", "Overview", "WPOV"},
    {11, "SSCWPSM", "Show Me", nullptr},
    {11, "SSCWPHB", "How to Begin", "WPHB"},
    {11, "SSCLabels", "Labels", "WPLABELS"},
};

// The Year frames: tab, first button, second button.
struct YearFrame {
    int tab;
    const char* first;
    const char* second;
};
// Tabs 2 and 11 get their frame inside the page from makePage; tabs 8 and 9 have sub-tabs and get
// it beside them from the constructor.
const YearFrame kYearFrames[] = {
    {2, "OPTBKYR1", "OPTBKYR2"}, {8, "optrcyr1", "optrcyr2"}, {9, "optscyr1", "Optscyr2"}, {11, "OPTWPYR1", "OPTWPYR2"}};

// The tab's Year frame ("This" chosen), or null when the tab has none. Choosing only changes
// the buttons themselves.
QGroupBox* yearFrame(QWidget* parent, int tab) {
    for (const YearFrame& y : kYearFrames) {
        if (y.tab != tab)
            continue;
        auto* frame = new QGroupBox(QStringLiteral("Year"), parent);
        auto* fl = new QVBoxLayout(frame);
        // Both buttons have the frame as parent, so they exclude each other without disturbing the
        // option buttons on the page.
        auto* b1 = new QRadioButton(QStringLiteral("This"), frame);
        auto* b2 = new QRadioButton(QStringLiteral("Next"), frame);
        b1->setObjectName(QLatin1String(y.first));
        b2->setObjectName(QLatin1String(y.second));
        b1->setChecked(true);
        fl->addWidget(b1);
        fl->addWidget(b2);
        return frame;
    }
    return nullptr;
}

QPushButton* mainButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(110);
    return b;
}

} // namespace

// Array and index must both match, since the indexes start again at 0 in each array. The unseen
// options are not in demoMenuOptions, so they yield an empty text.
QString demoExplanation(const QString& array, int index) {
    for (const DemoOption& o : demoMenuOptions())
        if (o.index == index && o.array == array)
            return o.explanation;
    return {};
}

// Puts the window together from top to bottom: menu bar, logo row, tabs and main buttons. No tab
// is chosen here; that is left to load.
FRMDEMOM::FRMDEMOM(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMDEMOM"));
    setWindowTitle(QStringLiteral("Quillmere Demonistrations"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kStyle));
    // Without tracking, Qt sends moves only while a mouse button is held, and mouseMoveEvent could
    // not clear the tip as the pointer passes. The logo needs the same for its own tip.
    setMouseTracking(true);
    // The load places the window once the option code is its own.
    setRestoresPositionOnLoad(false);
    resize(1060, 600);

    auto* outer = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    for (const char* m : {"&File", "F&onts", "&Help"})
        menuBar->addMenu(QString::fromLatin1(m));
    outer->setMenuBar(menuBar);

    auto* top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logoPixmap(64));
    Image1->setFixedSize(66, 66);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setMouseTracking(true);
    // Moves over the logo go to the label and not to this window, so eventFilter picks them up
    // there.
    Image1->installEventFilter(this);
    installLogo(Image1);
    top->addWidget(Image1, 0, Qt::AlignTop);
    SSCMM = videoButton(this, QStringLiteral("SSCMM"), QString(), QStringLiteral("QEPMM"));
    SSCCtrl = videoButton(this, QStringLiteral("SSCCtrl"), QString(), QStringLiteral("QEPCTRL"));
    // The empty topic leaves this button without an action and out of m_videoButtons.
    SSCommand1 = videoButton(this, QStringLiteral("SSCommand1"), QStringLiteral("Overview"), QString());
    top->addWidget(SSCMM, 0, Qt::AlignTop);
    top->addWidget(SSCCtrl, 0, Qt::AlignTop);
    top->addWidget(SSCommand1, 0, Qt::AlignTop);
    top->addStretch(1);
    outer->addLayout(top);

    SSTQEP = new QTabWidget(this);
    SSTQEP->setObjectName(QStringLiteral("SSTQEP"));
    SSTab1 = SSTab2 = SSTab3 = nullptr;
    for (int tab = 0; tab < int(std::size(kTabs)); ++tab) {
        const TabInfo& t = kTabs[tab];
        QWidget* page = nullptr;
        if (t.subTabs.size() == 0) {
            page = makePage(tab, -1);
        } else {
            auto* host = new QWidget;
            host->setObjectName(QStringLiteral("demoPage"));
            auto* hl = new QHBoxLayout(host);
            auto* inner = new QTabWidget(host);
            int sub = 0;
            for (const char* caption : t.subTabs)
                inner->addTab(makePage(tab, sub++), QString::fromLatin1(caption));
            hl->addWidget(inner, 1);
            (tab == 0 ? SSTab3 : tab == 8 ? SSTab1 : SSTab2) = inner;
            // Tab 8 becomes SSTab1, tab 0 SSTab3 and tab 9 SSTab2. load uses SSTab1 without a null
            // test, so tab 8 has to keep its sub-tabs.
            inner->setObjectName(tab == 0 ? QStringLiteral("SSTab3") : tab == 8 ? QStringLiteral("SSTab1") : QStringLiteral("SSTab2"));
            // Blank alumni options kept out of view inside the schedules' and the alumni's sub-tabs:
            // no click reaches them and they have no video.
            if (tab == 0 || tab == 9) {
                auto* unseen = new QButtonGroup(inner);
                unseen->setObjectName(QStringLiteral("OPTQEPAL"));
                // The visible alumni options already use the name OPTQEPAL with indexes 0 to 9.
                // Numbering these from 150 and from 120 keeps every index unique across the three
                // groups, which option relies on.
                int index = tab == 0 ? 150 : 120;
                for (QRadioButton* b : makeUnseenOptions(inner, unseen->objectName(), index, tab == 0 ? 179 : 139))
                    unseen->addButton(b, index++);
                m_groups.push_back(unseen);
            }
            // The Year frame of a tab with sub-tabs stands beside them.
            if (QGroupBox* frame = yearFrame(host, tab))
                hl->addWidget(frame, 0, Qt::AlignTop);
            page = host;
        }
        SSTQEP->addTab(page, QString::fromLatin1(t.caption));
    }
    // Every one of the twelve tabs in view, none behind scroll arrows: the window is as wide
    // as the tab row needs.
    SSTQEP->setUsesScrollButtons(false);
    // Shown by the load, once it has chosen the tabs.
    SSTQEP->hide();
    outer->addWidget(SSTQEP, 1);

    auto* buttons = new QHBoxLayout;
    // Start, Backup and Help/Demo run nothing here: they pass a fixed text to explain. Terminate
    // is the one of the four that acts.
    cmdmmst = mainButton(this, "cmdmmst", "&Start");
    CMDMMTER = mainButton(this, "CMDMMTER", "&Terminate");
    CMDBackup = mainButton(this, "CMDBackup", "&Backup");
    CMDHELP = mainButton(this, "CMDHELP", "&Help/Demo");
    for (QPushButton* b : {cmdmmst, CMDMMTER, CMDBackup, CMDHELP})
        buttons->addWidget(b);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    connect(cmdmmst, &QPushButton::clicked, this, [this] {
        explain(QStringLiteral("Select option above then either double click it or click here to run the selected routine."));
    });
    connect(CMDBackup, &QPushButton::clicked, this, [this] {
        explain(QStringLiteral("Click here to make a copy of your QEP files. It is very important that you make one or more copies "
                               "in case you have a problem with your computer."));
    });
    connect(CMDHELP, &QPushButton::clicked, this, [this] { explain(QStringLiteral("Click here for assistance with Quillmere.")); });
    connect(CMDMMTER, &QPushButton::clicked, this, &FRMDEMOM::terminate);
}

// An empty caption marks the button qmSmall for the style sheet; the property is set before the
// button is first shown, since Qt does not restyle a widget when a property changes later. An
// empty topic gives a button that does nothing and is not recorded. The parent owns the button,
// and m_videoButtons merely points to it.
QPushButton* FRMDEMOM::videoButton(QWidget* parent, const QString& name, const QString& caption, const QString& topic) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setProperty("qmSmall", caption.isEmpty());
    if (!topic.isEmpty()) {
        connect(b, &QPushButton::clicked, this, [topic] { VidVew(topic); });
        m_videoButtons.emplace_back(b, topic);
    }
    return b;
}

// Makes one page: options on the left in a grid, then a side column with the Year frame and help
// buttons. The page has no parent until the caller hands it to addTab, which takes ownership.
QWidget* FRMDEMOM::makePage(int tab, int subTab) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("demoPage"));
    auto* layout = new QHBoxLayout(page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    QButtonGroup* group = nullptr;
    QString groupArray;
    int row = 0;
    for (const DemoOption& o : demoMenuOptions()) {
        if (o.tab != tab || o.subTab != subTab)
            continue;
        const QString& array = o.array;
        // A new group starts whenever the array name changes, so the options of one array must
        // stand together in demoMenuOptions; otherwise the array would be split into groups that
        // do not exclude each other.
        if (!group || array != groupArray) {
            group = new QButtonGroup(page);
            group->setObjectName(array);
            groupArray = array;
            m_groups.push_back(group);
            // The lambda holds its own copy of the array name, so it does not depend on the loop's
            // reference. Checking a button from code does not emit idClicked and so shows no
            // explanation.
            connect(group, &QButtonGroup::idClicked, this, [this, array](int index) { explain(demoExplanation(array, index)); });
        }
        // Long arrays take two columns, numbered down the first.
        auto* b = new QRadioButton(o.caption, page);
        b->setObjectName(QStringLiteral("%1_%2").arg(array).arg(o.index));
        group->addButton(b, o.index);
        QPushButton* video = videoButton(page, o.videoButton, QString(), o.videoTopic);
        // Each option takes two grid columns, the video button and then the choice. The option at
        // row 7 is the last in columns 0 and 1; row 8 goes to grid row 0, columns 2 and 3. There
        // is room for 16 options, as a 17th would land on row 0 again.
        const int column = row >= 8 ? 2 : 0;
        grid->addWidget(video, row % 8, column, Qt::AlignVCenter);
        grid->addWidget(b, row % 8, column + 1);
        ++row;
    }
    // The empty row 8 takes up the spare height, which keeps the options close together at the
    // top.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid, 1);

    auto* side = new QVBoxLayout;
    // Tab 6 has no options in the demo table, so its grid stays empty and these check boxes stand
    // in front of it.
    if (tab == 6) {
        auto* frame = new QGroupBox(QStringLiteral("Include checked reports"), page);
        auto* fl = new QVBoxLayout(frame);
        int i = 0;
        for (const char* c : {"Report Card", "Schedule", "Data", "Progress Report", "Billing", "Detention"}) {
            auto* box = new QCheckBox(QString::fromLatin1(c), frame);
            box->setObjectName(QStringLiteral("SSCincl_%1").arg(i++));
            SSCincl.push_back(box);
            fl->addWidget(box);
        }
        layout->insertWidget(0, frame);
    }
    // On a sub-tab page this is skipped, otherwise the Year frame would be repeated on each
    // sub-tab as well as beside them.
    if (subTab < 0) {
        if (QGroupBox* frame = yearFrame(page, tab))
            side->addWidget(frame);
        for (const HelpButton& h : kHelpButtons)
            if (h.tab == tab)
                side->addWidget(videoButton(page, QLatin1String(h.name), QString::fromLatin1(h.caption), QLatin1String(h.topic)));
    }
    side->addStretch(1);
    layout->addLayout(side);
    return page;
}

// Several groups can bear the same name, so a miss in one does not end the search. For OPTQEPAL,
// index 5 is found in the first alumni page's group and index 120 in the schedules' unseen group.
QRadioButton* FRMDEMOM::option(const QString& array, int index) const {
    for (QButtonGroup* g : m_groups)
        if (g->objectName() == array)
            if (auto* b = qobject_cast<QRadioButton*>(g->button(index)))
                return b;
    return nullptr;
}

// An empty text is dropped, so clicking an option without an explanation leaves the current tip as
// it is; clearing the tip is done in mouseMoveEvent.
void FRMDEMOM::explain(const QString& text) {
    if (!text.isEmpty())
        setDemoTipLabel(text);
}

// FrmDemo is asked for before this window closes. By default Qt ends the program when the last
// visible window closes, so the order matters.
void FRMDEMOM::terminate() {
    ScreenRegistry::show(QStringLiteral("FrmDemo"));
    closeFromCode();
}

// The close box is Terminate: the program goes on at the launcher.
void FRMDEMOM::queryUnload(bool&, int reason) {
    // The cancel argument is not touched, so this window never refuses to close. Other reasons are
    // passed over, since terminate shows FrmDemo itself.
    if (reason == ReasonUser)
        ScreenRegistry::show(QStringLiteral("FrmDemo"));
}

void FRMDEMOM::load() {
    // Has to come before RestoreFormPosition, which is why the constructor turns off the restoring
    // done on load.
    qep().OptionCode = QStringLiteral("dvid");
    // Item 74: 2 maximised; anything else a normal window.
    const double state = roundHalfEven(numericValue(qep().IdItems[74]));
    if (state == 2)
        setWindowState(Qt::WindowMaximized);
    RestoreFormPosition(this);
    // Opens on Attendance, the second tab, with Edit chosen among the report cards' sub-tabs. The
    // tabs are shown after this, so the first page does not appear for a moment.
    SSTab1->setCurrentIndex(1);
    SSTQEP->setCurrentIndex(1);
    SSTQEP->show();
}

// A label passes on moves it does not handle, so a move over the logo can arrive here after
// eventFilter has set the logo's tip. Without the childAt test that same move would clear the tip
// again.
void FRMDEMOM::mouseMoveEvent(QMouseEvent* event) {
    // Moves that controls pass on to the window are not over the bare window.
    if (!childAt(event->position().toPoint()))
        setDemoTipLabel(QString());
    QepScreen::mouseMoveEvent(event);
}

// Sets the tip without consuming the event: the result comes from the base class, so the logo's
// other handling still gets the move.
bool FRMDEMOM::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseMove)
        setDemoTipLabel(QLatin1String(kLogoTip));
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm

/*
 * Builds and runs the main menu window and derives the program's shared folders, year codes and
 * picture type from the ID items. The constructor makes the frame, twelve empty pages and the
 * lower buttons; a page's controls are made from the option table when it is first needed. Until
 * then its member pointers are null, so choices made early are kept in members that the build
 * reads. load() corrects the items, settles interrupted saves, fills the shared state and then
 * shows the window. Start, Enter and double clicks all lead to runOptionDispatcher, which gets the
 * menu itself.
 */
#include "shell/main_menu.h"
#include "shell/program_end.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "platform/help.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/dispatcher.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/menu_style.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/tool_tips.h"
#include "shell/videos.h"
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace qm {

// ---------------------------------------------------------------------------------------
// Program-wide helpers of the menu

QString moduleYearCode(bool first) { return yearCodeOf(qep().IdItems[first ? 3 : 4]); }

// Works purely from the items as they stand, so it must run again whenever they change: after the
// base years question, which can replace item 3, and after the ID file has been read again. The
// paths it sets are what checkFoldersAtStart() tests and watches.
void setFoldersFromItems() {
    ProgramState& s = qep();
    s.CurrentYearCode = yearCodeOf(s.IdItems[3]);
    s.DataPath = folderFromItem(s.IdItems[38]);
    s.ProgramPath = folderFromItem(s.IdItems[37]);
    s.BillsPath = folderFromItem(s.IdItems[55]);
    s.AlumniYearCode = yearCodeOf(s.IdItems[9]);
    s.AlumniPath = folderFromItem(s.IdItems[53]);
}

// Needs the paths of setFoldersFromItems(). It goes in stages: warn of missing folders and gather
// the others, watch them all, settle the saves of each, read the ID file again if it was among the
// files finished, and only then tell the user, with one message for the finished files and one for
// the notes.
void checkFoldersAtStart() {
    ProgramState& s = qep();
    // The check runs again each time the items are reloaded, when the folders may be different
    // ones, so the list starts afresh.
    clearWatchedSaveFolders();
    struct Folder {
        int item;
        QString path;
        QString what;
    };
    QStringList opened;
    // The paths are copied into the list, so a later change of the shared state does not disturb
    // the loop. An empty path draws no warning: it passes the test below and is watched and
    // settled like a folder that exists.
    for (const Folder& f : {Folder{38, s.DataPath, QStringLiteral("data")}, Folder{55, s.BillsPath, QStringLiteral("bills")},
                            Folder{53, s.AlumniPath, QStringLiteral("alumni")}}) {
        // A screen would otherwise make its files wherever a mistyped item points.
        if (!f.path.isEmpty() && !QFileInfo(resolveFileName(f.path)).isDir()) {
            prompts().message(QStringLiteral("The %1 folder %2 (item %3 of the ID file) does not exist.  Please correct the "
                                             "item with the ID file editor (Utilities, EI) before using the options that keep their files there.")
                                  .arg(f.what, f.path)
                                  .arg(f.item),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Warning"));
            // A missing folder is neither watched nor settled; the program still starts, so that
            // the user can reach the ID file editor and correct the item.
            continue;
        }
        watchSaveFolder(f.path);
        opened << f.path;
    }
    // The ID file's own folder (the start folder, where a school keeps QEP.DAT): the alumni
    // year's move rewrites the ID file in one save with the files of the alumni folder.
    const QString idName = idFileInUse();
    // The canonical path is empty when the file does not exist. That is why the comparison further
    // down first asks that idPath is not empty: otherwise a finished file that is gone again would
    // also give an empty path and pass for the ID file.
    const QString idPath = QFileInfo(resolveFileName(idName)).canonicalFilePath();
    const QString idFolder = QFileInfo(resolveFileName(idName)).absolutePath();
    // Canonical paths make a relative name, a trailing separator or a link compare equal to the
    // same folder written another way. The test before its use makes sure that idFolder exists, so
    // its side of the comparison is not empty.
    const auto sameFolder = [&idFolder](const QString& f) {
        return QFileInfo(resolveFileName(f)).canonicalFilePath() == QFileInfo(idFolder).canonicalFilePath();
    };
    if (QFileInfo(idFolder).isDir() && std::none_of(opened.cbegin(), opened.cend(), sameFolder)) {
        watchSaveFolder(idFolder);
        opened << idFolder;
    }
    // All watched first: a save over two folders is recorded in one and names files of the other.
    QStringList finished, notFinished;
    // Once set it stays set: the ID file may be finished while any one of the folders is settled,
    // and the items are read again just once, after the loop.
    bool idFileFinished = false;
    bool locksSaid = false;
    for (const QString& folder : std::as_const(opened)) {
        QStringList notes;
        // Said for the first folder that shows it: the others lie on the same share, mostly.
        if (const QString note = locksNotPassedNote(resolveFileName(folder)); !note.isEmpty() && !locksSaid) {
            notes << note;
            locksSaid = true;
        }
        // Each folder has its own try, so an error in one does not keep the saves of the others
        // from being settled, and the set-aside notes of the failed folder are still collected.
        try {
            const SettleReport r = settleInterruptedSaves(folder);
            for (const QString& file : r.finished) {
                // The list holds bare file names for the message, so a name finished in two
                // folders is given once.
                if (const QString name = QFileInfo(file).fileName(); !finished.contains(name))
                    finished << name;
                idFileFinished = idFileFinished || (!idPath.isEmpty() && QFileInfo(file).canonicalFilePath() == idPath);
            }
            notes << r.notHere;
        } catch (const QepError&) {
            // Left for the first screen that opens one of its files.
        }
        // Sets not finished, here or by another machine's reader: each said once.
        notes << takeSetAsideNotes(folder);
        // The same note can come from more than one folder, so it is compared with those gathered
        // from the earlier ones before it is added.
        for (const QString& note : std::as_const(notes))
            if (!notFinished.contains(note))
                notFinished << note;
    }
    // The items were read before the save was finished: the program runs on what it wrote (the
    // new alumni year), never writes the old items back over it.
    if (idFileFinished) {
        try {
            // The file is read and its labels normalised in a local copy, and IdItems is replaced
            // in one assignment afterwards. An error on the way therefore leaves the old items
            // whole, not half replaced. The folders follow at once, because they were derived from
            // the items just discarded.
            IdFileContents c = readIdFile(idName);
            normaliseExamLabels(c.items);
            s.IdItems = c.items;
            setFoldersFromItems();
        } catch (const QepError&) {
            // An ID file that cannot be read now leaves the items read at the start.
        }
    }
    if (!finished.isEmpty())
        prompts().message(QStringLiteral("A save that was cut short (the program or the machine stopped during it) has been "
                                         "finished now.  These files were completed: ")
                              + finished.join(QStringLiteral(", ")),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
    if (!notFinished.isEmpty())
        prompts().message(notFinished.join(QStringLiteral("\n\n")), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Warning"));
}

namespace {
// The cast passes a null on, so the result is null while no menu is loaded. The callers then leave
// the window alone or, for the year codes, use fixed defaults.
FRMQEP* loadedMenu() { return qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP"))); }

// A static inside the function is made at the first call, so a handler can be set from any place
// in the start-up without depending on the order in which globals are made.
std::function<void()>& endHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

// With a menu loaded the choice of each pair comes from its Year buttons, or from the stored
// choice if that page is not built yet. Without a menu, books, report cards and documents take the
// year of item 3, while scheduling takes the year of item 4.
void setModuleYearCodesFromMenu() {
    ProgramState& s = qep();
    const FRMQEP* m = loadedMenu();
    s.BooksYearCode = moduleYearCode(m ? m->yearFirstSelected(YearPair::Books) : true);
    s.ReportCardYearCode = moduleYearCode(m ? m->yearFirstSelected(YearPair::ReportCards) : true);
    s.SchedulingYearCode = moduleYearCode(m ? m->yearFirstSelected(YearPair::Schedules) : false);
    s.DocumentsYearCode = moduleYearCode(m ? m->yearFirstSelected(YearPair::Documents) : true);
}

// Changes what is displayed and nothing else. The year codes and folders in the shared state stay
// as they are; use reloadMainMenuFromIdItems() when those must follow the items too.
void refreshMainMenuCaptions() {
    if (FRMQEP* m = loadedMenu()) {
        m->setWindowTitle(QStringLiteral("Quillmere - ") + qep().IdItems[1]);
        m->captionYearButtons();
    }
}

void reloadMainMenuFromIdItems() {
    if (FRMQEP* m = loadedMenu())
        m->reloadFromIdItems();
}

// A handler replaces the normal quit altogether, so it must end the program itself if that is
// wanted. An empty function brings the normal quit back.
void setProgramEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void endProgram() {
    if (endHandler())
        endHandler()();
    else
        quitProgram(0);
}

// One shared set of hooks, handed out by reference for other code to fill. The menu looks at a
// hook when its action is chosen, so one set after the window was built still works; an empty one
// makes the action say that it is not available yet.
MainMenuHooks& mainMenuHooks() {
    static MainMenuHooks h;
    return h;
}

// ---------------------------------------------------------------------------------------
// Look

namespace {

const QColor kMenuBlue(0, 0, 255);

// Every access key of the window is its own: Alt+F is the File menu, Alt+S Start.
const char* const kTabCaptions[kMenuTabCount] = {
    "a&Lumni", "&Attendance", " &Books", "&Detention", "Fi&nance", "p&Ermanent record",
    "&Quick view", "&Progress reports", "&Report cards", "S&chedules", "&Utilities", "&Word processing",
};

// The order is fixed by applyQuickView(), whose letters RSDPBT stand at the same positions: R is
// box 0, Report Card, and T is box 5, Detention. Change both together.
const char* const kQuickViewCaptions[] = {"Report Card", "Schedule", "Data", "Progress Report", "Billing", "Detention"};

// The rules choose widgets by the qm properties that the building functions set. A style sheet
// reads such properties when the widget is first polished, so a new control must get its property
// as it is made; a later change would not restyle it by itself.
const char kStyle[] = R"(
QPushButton[qmTabHeader="true"] {
    background: #c8d2f6; color: #00187a; border: 1px solid #000c60; border-radius: 4px;
    padding: 4px 8px; font-weight: bold; }
QPushButton[qmTabHeader="true"]:hover { background: #e2e8fd; }
QPushButton[qmTabHeader="true"]:checked { background: #ffffff; color: #0000c8; border: 2px solid #ffd24a; }
QTabWidget#SSTQEP::pane { border: 2px solid #ffffff; border-radius: 6px; background: rgb(0,0,255); }
QGroupBox[qmFrame="true"] {
    background: #eef1fb; border: 1px solid #000c60; border-radius: 6px; padding: 6px; margin-top: 0px; }
QGroupBox[qmTitled="true"] {
    background: #eef1fb; border: 1px solid #000c60; border-radius: 6px; margin-top: 1.3em; padding: 6px;
    padding-top: 4px; }
QGroupBox[qmTitled="true"]::title {
    subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 3px; color: #ffffff;
    font-weight: bold; }
QTabWidget[qmInner="true"]::pane {
    background: #eef1fb; border: 1px solid #000c60; border-radius: 4px; top: -1px; }
QTabWidget[qmInner="true"] > QTabBar::tab {
    background: #c8d2f6; color: #00187a; border: 1px solid #000c60; border-bottom: none;
    border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 4px 16px; margin-right: 2px; }
QTabWidget[qmInner="true"] > QTabBar::tab:selected { background: #eef1fb; font-weight: bold; }
QGroupBox QRadioButton, QGroupBox QCheckBox, QTabWidget QRadioButton { color: #000000; spacing: 6px; }
QRadioButton { padding: 3px 0px; }
QFrame[qmPanel="true"] { background: #d9e1fb; border: 1px solid #7f92d8; border-radius: 6px; }
QPushButton[qmCommand="true"] {
    background: #f4f6fd; color: #00187a; border: 1px solid #000c60; border-radius: 4px;
    padding: 6px 14px; font-weight: bold; min-width: 96px; }
QPushButton[qmCommand="true"]:hover { background: #ffffff; }
QPushButton[qmCommand="true"]:pressed { background: #c8d2f6; }
QPushButton[qmHelp="true"] {
    background: #fff5cc; color: #4a3300; border: 1px solid #a07c14; border-radius: 4px; padding: 4px 8px; }
QPushButton[qmHelp="true"]:hover { background: #fffbe6; }
QPushButton[qmCorner="true"] {
    background: #fff5cc; border: 1px solid #a07c14; border-radius: 3px; padding: 0px; min-width: 0px; }
QLabel#menuTitle { color: #ffffff; font-size: 20px; font-weight: bold; }
)";


// Installed means installed or mapped to an installed font (the old line-drawing fonts are
// mapped to a fixed-pitch font that has the box-drawing characters).
bool fontAvailable(const QStringList& families, const QString& name) {
    // The installed name must match in exact case, while a substitute is accepted in any letter
    // case.
    if (families.contains(name))
        return true;
    for (const QString& sub : QFont::substitutes(name))
        if (families.contains(sub, Qt::CaseInsensitive))
            return true;
    return false;
}

// The property is valid as soon as it has been set, even to false. wireDispatch() stores in its
// value whether Enter starts the option, so its presence marks an option button and its value
// answers the separate question about Enter.
bool isOptionButton(QObject* o) { return o->property("qmOption").isValid(); }

// The pages' own tab bar is never shown (the header buttons choose the page), so it does not
// measure its captions: each page added would otherwise lay out every tab again.
class UnshownTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int) const override { return {}; }
    QSize minimumTabSizeHint(int) const override { return {}; }
};

class MenuPages : public QTabWidget {
public:
    // setTabBar is protected in QTabWidget, which is why a class of its own is needed. Qt wants
    // the bar replaced before the first page is added, so it is done here in the constructor.
    explicit MenuPages(QWidget* parent) : QTabWidget(parent) {
        setTabBar(new UnshownTabBar(this));
        tabBar()->hide();
    }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Building the window

FRMQEP::FRMQEP(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMQEP"));
    setWindowTitle(QStringLiteral("Quillmere"));
    // load() restores the position itself, after it has set the window state from item 74 and
    // shown the window.
    setRestoresPositionOnLoad(false);
    // The menu's position is the menu's, whatever option ran last (the control panel's Save).
    setPositionKey(QStringLiteral("Menu"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kMenuBlue);
    setPalette(pal);
    // Before the style sheet, which draws over it, and before the menu bar, whose overflow
    // button asks for its icon as it is made.
    setStyle(menuStyle());
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 6, 10, 10);
    root->setSpacing(8);
    buildMenuBar();
    root->setMenuBar(menuBar);

    // Logo and the tab headers.
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logoPixmap(64));
    Image1->setFixedSize(66, 66);
    Image1->setCursor(Qt::PointingHandCursor);
    installLogo(Image1);
    Image1->setToolTip(QString()); // its tip comes through the tool-tip window
    top->addWidget(Image1, 0, Qt::AlignTop | Qt::AlignLeft);

    tabHeader = new QWidget(this);
    tabHeader->setObjectName(QStringLiteral("tabHeader"));
    auto* headerGrid = new QGridLayout(tabHeader);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    headerGrid->setSpacing(4);
    m_tabButtonGroup = new QButtonGroup(this);
    m_tabButtonGroup->setExclusive(true);
    // The headers fill a grid of three columns row by row: header 7 goes to row 7 / 3 = 2 and
    // column 7 % 3 = 1. The button's id in the group is its page number, which the click handler
    // passes to selectTab().
    for (int t = 0; t < kMenuTabCount; ++t) {
        auto* b = new QPushButton(QString::fromLatin1(kTabCaptions[t]), tabHeader);
        b->setObjectName(QStringLiteral("SSTQEP_tab%1").arg(t));
        b->setProperty("qmTabHeader", true);
        b->setCheckable(true);
        // The Tab key reaches a header, but a click on one does not take the focus.
        b->setFocusPolicy(Qt::TabFocus);
        // The filter lets a double click on a header start the option ticked on its page.
        b->installEventFilter(this);
        m_tabButtonGroup->addButton(b, t);
        headerGrid->addWidget(b, t / 3, t % 3);
        tabButtons.push_back(b);
    }
    top->addWidget(tabHeader, 1);
    root->addLayout(top);

    SSTQEP = new MenuPages(this);
    SSTQEP->setObjectName(QStringLiteral("SSTQEP"));
    SSTQEP->setAutoFillBackground(true);
    SSTQEP->setPalette(pal);
    buildTabs();
    root->addWidget(SSTQEP, 1);
    // A page is built before it comes on view (an Alt key on a tab not built yet works at once).
    connect(m_tabButtonGroup, &QButtonGroup::idClicked, this, [this](int t) { selectTab(t); });
    // Keeps the headers in step when the page is changed by anything other than a header click.
    // Ticking a button from code does not emit a click, so this handler and the one above cannot
    // set each other off in a loop.
    connect(SSTQEP, &QTabWidget::currentChanged, this, [this](int t) {
        ensurePageBuilt(t);
        if (QAbstractButton* b = m_tabButtonGroup->button(t))
            b->setChecked(true);
    });
    // The first page became current inside buildTabs(), before the handler above was connected, so
    // its header is ticked by hand. Its controls are not made yet; that waits for
    // ensurePageBuilt().
    tabButtons[0]->setChecked(true);

    // The buttons must come before the tips, since attachTips() finds its controls by name among
    // the children that exist by then.
    buildButtons();
    attachTips();

    // The tab control stays hidden until the load has set it up.
    tabHeader->hide();
    SSTQEP->hide();
    resize(840, 540);
    // The window watches itself for its first paint, which sets off the building of the remaining
    // pages; the filter is taken off again there.
    installEventFilter(this);
}

void FRMQEP::buildMenuBar() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuprintersetup = mnuFile->addAction(QStringLiteral("&Printer Setup"));
    mnuprintersetup->setObjectName(QStringLiteral("mnuprintersetup"));
    mnuexit = mnuFile->addAction(QStringLiteral("e&Xit"));
    mnuexit->setObjectName(QStringLiteral("mnuexit"));
    mnufonts = menuBar->addAction(QStringLiteral("F&onts"));
    mnufonts->setObjectName(QStringLiteral("mnufonts"));
    mnuhelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuhelp->setObjectName(QStringLiteral("mnuhelp"));
    mnucontents = mnuhelp->addAction(QStringLiteral("&Contents"));
    mnucontents->setObjectName(QStringLiteral("mnucontents"));
    mnuindex = mnuhelp->addAction(QStringLiteral("&Index ..."));
    mnuindex->setObjectName(QStringLiteral("mnuindex"));
    mnuhelp->addSeparator()->setObjectName(QStringLiteral("separator"));
    mnuhow = mnuhelp->addAction(QStringLiteral("&How to use Help ..."));
    mnuhow->setObjectName(QStringLiteral("mnuhow"));
    mnuhelp->addSeparator()->setObjectName(QStringLiteral("blank"));
    mnuabout = mnuhelp->addAction(QStringLiteral("&About QEP"));
    mnuabout->setObjectName(QStringLiteral("mnuabout"));

    // The handlers below copy this name, because they run long after the function has returned.
    const QString helpFile = QStringLiteral("QEPHelp.hlp");
    connect(mnuprintersetup, &QAction::triggered, this, [this] {
        if (mainMenuHooks().printerSetup)
            mainMenuHooks().printerSetup(this);
        else
            sayNotAvailableYet(QStringLiteral("Printer Setup"));
    });
    connect(mnuexit, &QAction::triggered, this, [] { endProgram(); });
    connect(mnufonts, &QAction::triggered, this, [this] {
        if (mainMenuHooks().chooseOutputFont)
            mainMenuHooks().chooseOutputFont(this);
        else
            sayNotAvailableYet(QStringLiteral("Fonts"));
    });
    connect(mnucontents, &QAction::triggered, this, [this, helpFile] { showHelp(this, helpFile, HelpCommand::Contents); });
    connect(mnuindex, &QAction::triggered, this, [this, helpFile] { showHelp(this, helpFile, HelpCommand::Index); });
    connect(mnuhow, &QAction::triggered, this, [this, helpFile] { showHelp(this, helpFile, HelpCommand::HowToUse); });
    connect(mnuabout, &QAction::triggered, this, [this] { about(); });
}

// An array may lie on more than one page: OPTQEPWP has options on pages 0 and 11. Every page the
// table gives for the name is built first, so the caller gets the array complete. The building
// code itself uses arrayMember(), which builds nothing.
std::vector<QRadioButton*>& FRMQEP::optionArray(const QString& name) {
    for (const MenuOption& o : menuOptions())
        if (name == QLatin1String(o.array))
            ensurePageBuilt(o.tab);
    return arrayMember(name);
}

// Finds the member vector by its name through a table of member pointers. Names must match in
// exact case, and the table mixes cases, as in OPTQEPAt and OPTQEPAL. An unknown name gets an
// empty spare vector, cleared each time so that nothing an earlier caller put there is seen. A new
// array needs an entry here.
std::vector<QRadioButton*>& FRMQEP::arrayMember(const QString& name) {
    static const struct {
        const char* name;
        std::vector<QRadioButton*> FRMQEP::*member;
    } arrays[] = {
        {"OPTQEPAL", &FRMQEP::OPTQEPAL}, {"OPTQEPLU", &FRMQEP::OPTQEPLU}, {"OPTQEPAt", &FRMQEP::OPTQEPAt},
        {"OPTQEPbk", &FRMQEP::OPTQEPbk}, {"OPTQEPdt", &FRMQEP::OPTQEPdt}, {"OPTQEPBL", &FRMQEP::OPTQEPBL},
        {"optqeprc", &FRMQEP::optqeprc}, {"OPTQEPSP", &FRMQEP::OPTQEPSP}, {"OPTQEPPR", &FRMQEP::OPTQEPPR},
        {"OPTQEPER", &FRMQEP::OPTQEPER}, {"OPTQEPDB", &FRMQEP::OPTQEPDB}, {"OPTQEPSC", &FRMQEP::OPTQEPSC},
        {"OPTQEPSL", &FRMQEP::OPTQEPSL}, {"OPTQEPST", &FRMQEP::OPTQEPST}, {"OPTQEPUT", &FRMQEP::OPTQEPUT},
        {"OPTQEPWP", &FRMQEP::OPTQEPWP},
    };
    for (const auto& a : arrays)
        if (name == QLatin1String(a.name))
            return this->*(a.member);
    m_empty.clear();
    return m_empty;
}

// Gives null for an index outside the array and also for a gap inside it, so callers must test the
// result. The negative case is tested first, because it would turn into a huge number when
// converted to size_t.
QRadioButton* FRMQEP::option(const QString& array, int index) {
    std::vector<QRadioButton*>& v = optionArray(array);
    return index >= 0 && size_t(index) < v.size() ? v[size_t(index)] : nullptr;
}

// Sends the button's events through eventFilter(). The value of enter decides there whether the
// Return and Enter keys start the option; a double click starts it in either case.
void FRMQEP::wireDispatch(QWidget* w, bool enter) {
    w->setProperty("qmOption", enter);
    w->installEventFilter(this);
}

// Puts the options of one array (on one tab and sub-tab) into a grid: one column for a short
// array, two for a long one, numbered down the first column and on down the second.
QWidget* FRMQEP::makeOptionFrame(QWidget* container, int tab, int subTab, const char* array) {
    std::vector<const MenuOption*> rows;
    for (const MenuOption& o : optionsOfTab(tab))
        if (o.subTab == subTab && qstrcmp(o.array, array) == 0)
            rows.push_back(&o);
    // A container that already has a grid keeps it; otherwise one is made here. Callers rely on
    // this: they set margins on the layout, or add a button under the options, after the call.
    auto* grid = qobject_cast<QGridLayout*>(container->layout());
    if (!grid) {
        grid = new QGridLayout(container);
        grid->setHorizontalSpacing(18);
        grid->setVerticalSpacing(4);
    }
    // Up to six options stay in one column. With seven, columns is 2 and perColumn is (7 + 2 - 1)
    // / 2 = 4, so options 0 to 3 go down the first column and 4 to 6 down the second. The division
    // rounds up, which makes the first column the longer one for an odd number.
    const int n = int(rows.size());
    const int columns = n > 6 ? 2 : 1;
    const int perColumn = (n + columns - 1) / columns;
    std::vector<QRadioButton*>& vec = arrayMember(QLatin1String(array));
    // One group serves the whole page, across its arrays and inner tabs, so ticking an option on
    // one inner tab clears the option ticked on another. tickedOption() relies on this when it
    // returns the first ticked option it meets.
    QButtonGroup* group = m_groups[size_t(tab)];
    const bool enter = arrayStartsOnEnter(QLatin1String(array));
    for (int i = 0; i < n; ++i) {
        const MenuOption& o = *rows[size_t(i)];
        auto* rb = new QRadioButton(QString::fromLatin1(o.caption), container);
        rb->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(o.array)).arg(o.index));
        // The vector is addressed by the option's own index, not by its place on the page. Indexes
        // may have gaps or come out of order, so it grows as needed and the gaps hold null.
        if (vec.size() <= size_t(o.index))
            vec.resize(size_t(o.index) + 1, nullptr);
        vec[size_t(o.index)] = rb;
        group->addButton(rb);
        // Ticked after it has joined the group, so that the group clears any option ticked before
        // it.
        rb->setChecked(o.tickedInLayout);
        wireDispatch(rb, enter);
        grid->addWidget(rb, i % perColumn, i / perColumn);
    }
    // The empty row below the last option takes the spare height, which keeps the options together
    // at the top.
    grid->setRowStretch(perColumn, 1);
    return container;
}

// Fills the two member pointers passed by reference, so from here on yearFirstSelected() reads the
// buttons and no longer the stored choice. The buttons are left without captions; the page build
// adds them. The shared year code is set on a user's click, not when code ticks a button, so code
// that changes the choice must call setYearCodeOf() itself.
QGroupBox* FRMQEP::makeYearFrame(QWidget* parent, const char* frameName, const char* first, const char* second,
                                 QRadioButton*& b1, QRadioButton*& b2, YearPair pair, bool secondSelected) {
    auto* box = new QGroupBox(QStringLiteral("Year"), parent);
    box->setObjectName(QLatin1String(frameName));
    box->setProperty("qmTitled", true);
    auto* lay = new QVBoxLayout(box);
    b1 = new QRadioButton(box);
    b1->setObjectName(QLatin1String(first));
    b2 = new QRadioButton(box);
    b2->setObjectName(QLatin1String(second));
    lay->addWidget(b1);
    lay->addWidget(b2);
    (secondSelected ? b2 : b1)->setChecked(true);
    for (QRadioButton* b : {b1, b2})
        connect(b, &QRadioButton::clicked, this, [this, pair] { setYearCodeOf(pair); });
    return box;
}

// The panel comes with its layout, which is what makes makeHelpButton() add its buttons to it
// without further steps. ApplyHelpButtons() then shows or hides the panel as a whole.
QFrame* FRMQEP::makePanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setProperty("qmPanel", true);
    auto* lay = new QVBoxLayout(f);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(4);
    return f;
}

QPushButton* FRMQEP::makeHelpButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("qmHelp", true);
    // A parent without a layout is allowed; placing the button is then left to the caller.
    if (parent->layout())
        parent->layout()->addWidget(b);
    return b;
}

// A small button without caption on the top right corner of another button.
QPushButton* FRMQEP::makeCornerButton(QPushButton* host, const char* name) {
    auto* b = new QPushButton(host);
    b->setObjectName(QLatin1String(name));
    b->setProperty("qmCorner", true);
    b->setFixedSize(16, 16);
    b->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    b->setIconSize(QSize(10, 10));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(QStringLiteral("Video"));
    // No layout places the small button. The host's resize events reach eventFilter(), which moves
    // it into the corner; that code names its two corner buttons, so a further one must be added
    // there as well.
    host->installEventFilter(this);
    return b;
}

// All pages and option groups exist from the start, though empty, so that page numbers are final
// and makeOptionFrame() finds the group of its tab. The captions are for the hidden tab bar, whose
// access keys still belong to the pages.
void FRMQEP::buildTabs() {
    for (int t = 0; t < kMenuTabCount; ++t) {
        auto* g = new QButtonGroup(this);
        g->setExclusive(true);
        m_groups.push_back(g);
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("SSTQEP_page%1").arg(t));
        SSTQEP->addTab(p, QString::fromLatin1(kTabCaptions[t]));
    }
}

bool FRMQEP::isPageBuilt(int tab) const { return tab >= 0 && tab < kMenuTabCount && m_built[size_t(tab)]; }

// Every way to a page's controls must pass here first. A number out of range or a page already
// built returns at once, so callers need not check.
void FRMQEP::ensurePageBuilt(int tab) {
    if (tab < 0 || tab >= kMenuTabCount || m_built[size_t(tab)])
        return;
    // Set before the build, not after it, so that a call that comes back here while the page is
    // being made returns instead of making the controls twice.
    m_built[size_t(tab)] = true;
    QWidget* p = SSTQEP->widget(tab);
    // Controls made under a page on view would only show at the next turn of the event loop.
    const bool onView = p->isVisible();
    if (onView)
        p->hide();
    buildPage(tab);
    wirePage(tab);
    if (onView)
        p->show();
}

void FRMQEP::ensureAllPagesBuilt() {
    for (int t = 0; t < kMenuTabCount; ++t)
        ensurePageBuilt(t);
}

// The controls of one page, its layout set at once.
void FRMQEP::buildPage(int tab) {
    // Controls are made in their starting state from the members m_yearFirst, m_yearCaptions,
    // m_quickView, m_reportCardsOnEdit and m_picturesShown. load() or a reload may have run before
    // the page existed, and the build must show what they decided.
    QWidget* p = SSTQEP->widget(tab);
    // A page: the options on the left, a column of year frame and help controls on the right.
    auto split = [p](QWidget* main) {
        auto* lay = new QHBoxLayout(p);
        lay->setContentsMargins(10, 10, 10, 10);
        lay->setSpacing(12);
        lay->addWidget(main, 1);
        auto* side = new QWidget(p);
        side->setObjectName(p->objectName() + QStringLiteral("_side"));
        side->setFixedWidth(168);
        auto* col = new QVBoxLayout(side);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        lay->addWidget(side);
        // The caller gets the side column's layout and reaches the side widget, the parent for its
        // own controls, through parentWidget().
        return col;
    };
    auto frame = [p](const char* name) {
        auto* f = new QGroupBox(p);
        f->setObjectName(QLatin1String(name));
        f->setProperty("qmFrame", true);
        return f;
    };
    auto innerTabs = [this, p](const char* name, std::initializer_list<const char*> captions) {
        auto* tw = new QTabWidget(p);
        tw->setObjectName(QLatin1String(name));
        tw->setProperty("qmInner", true);
        int i = 0;
        for (const char* c : captions) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("%1_page%2").arg(QLatin1String(name)).arg(i++));
            tw->addTab(page, QLatin1String(c));
        }
        // A double click on an inner tab starts the ticked option, as one on a page header does.
        // Which inner tab was clicked does not matter, since the page has a single ticked option.
        connect(tw, &QTabWidget::tabBarDoubleClicked, this, [this](int) { runOptionDispatcher(*this); });
        return tw;
    };
    auto yearFrame = [this](QWidget* side, const char* frameName, const char* first, const char* second, QRadioButton*& b1,
                            QRadioButton*& b2, YearPair pair) {
        // makeYearFrame() asks whether the second year is selected, while m_yearFirst holds the
        // opposite, hence the negation. The captions come from the copy that captionYearButtons()
        // keeps for pages built after it ran.
        QGroupBox* box = makeYearFrame(side, frameName, first, second, b1, b2, pair, !m_yearFirst[size_t(pair)]);
        b1->setText(m_yearCaptions[0]);
        b2->setText(m_yearCaptions[1]);
        return box;
    };

    switch (tab) {
    case 0: { // alumni
        auto* lay = new QVBoxLayout(p);
        lay->setContentsMargins(10, 10, 10, 10);
        SSTab3 = innerTabs("SSTab3", {"Alumni", "Utilities"});
        lay->addWidget(SSTab3);
        QWidget* alumni = SSTab3->widget(0);
        auto* row = new QHBoxLayout(alumni);
        row->setContentsMargins(8, 8, 8, 8);
        auto* al = new QWidget(alumni);
        al->setObjectName(QStringLiteral("SSTab3_alumniOptions"));
        makeOptionFrame(al, 0, 0, "OPTQEPAL");
        row->addWidget(al, 2);
        alumniDocuments = new QWidget(alumni);
        alumniDocuments->setObjectName(QStringLiteral("SSTab3_documents"));
        makeOptionFrame(alumniDocuments, 0, 0, "OPTQEPWP");
        row->addWidget(alumniDocuments, 1);
        // Stays hidden in normal use; applyRestrictedMode() shows it when the alumni page is the
        // only one that can be reached.
        alumniDocuments->hide();
        QWidget* utilities = SSTab3->widget(1);
        makeOptionFrame(utilities, 0, 1, "OPTQEPLU");
        // Set after makeOptionFrame(), which is what gives this widget its layout.
        utilities->layout()->setContentsMargins(8, 8, 8, 8);
        // Blank alumni options that the layout keeps out of view; the dispatcher never tests them.
        makeUnseenOptions(SSTab3, QStringLiteral("OPTQEPAL"), 150, 179);
        break;
    }
    case 1: { // attendance
        Frame1 = frame("Frame1");
        // The sub-tab -1 marks a page without inner tabs. It must equal the value in the option
        // table, since options with another one are left out of the frame.
        makeOptionFrame(Frame1, 1, -1, "OPTQEPAt");
        auto* col = split(Frame1);
        QWidget* side = col->parentWidget();
        SSCATSM = new QPushButton(QStringLiteral("Show Me"), side);
        SSCATSM->setObjectName(QStringLiteral("SSCATSM"));
        SSCATSM->setProperty("qmHelp", true);
        SSCATOV = new QPushButton(QStringLiteral("Overview"), side);
        SSCATOV->setObjectName(QStringLiteral("SSCATOV"));
        SSCATOV->setProperty("qmHelp", true);
        SSCATHB = new QPushButton(QStringLiteral("How to Begin"), side);
        SSCATHB->setObjectName(QStringLiteral("SSCATHB"));
        SSCATHB->setProperty("qmHelp", true);
        col->addWidget(SSCATSM);
        col->addWidget(SSCATOV);
        col->addWidget(SSCATHB);
        col->addStretch();
        break;
    }
    case 2: { // books
        Frame11 = frame("Frame11");
        makeOptionFrame(Frame11, 2, -1, "OPTQEPbk");
        auto* col = split(Frame11);
        QWidget* side = col->parentWidget();
        FRMBKyr = yearFrame(side, "FRMBKyr", "OPTBKYR1", "OPTBKYR2", OPTBKYR1, OPTBKYR2, YearPair::Books);
        col->addWidget(FRMBKyr);
        SSPBK3 = makePanel(side, "SSPBK3");
        SSCBKSM = makeHelpButton(SSPBK3, "SSCBKSM", QStringLiteral("Show ME"));
        SSCBKOV = makeHelpButton(SSPBK3, "SSCBKOV", QStringLiteral("Over View"));
        SSCBKHB = makeHelpButton(SSPBK3, "SSCBKHB", QStringLiteral("How to Begin"));
        col->addWidget(SSPBK3);
        col->addStretch();
        break;
    }
    case 3: { // detention
        Frame2 = frame("Frame2");
        makeOptionFrame(Frame2, 3, -1, "OPTQEPdt");
        // The grid was made by makeOptionFrame(). The button goes into a new row at its end, under
        // all the options.
        auto* grid = qobject_cast<QGridLayout*>(Frame2->layout());
        cmdqv = new QPushButton(QStringLiteral("Quick View"), Frame2);
        cmdqv->setObjectName(QStringLiteral("cmdqv"));
        cmdqv->setProperty("qmCommand", true);
        grid->addWidget(cmdqv, grid->rowCount(), 0, 1, 1, Qt::AlignLeft);
        auto* lay = new QHBoxLayout(p);
        lay->setContentsMargins(10, 10, 10, 10);
        lay->addWidget(Frame2);
        break;
    }
    case 4: { // finance
        Frame3 = frame("Frame3");
        makeOptionFrame(Frame3, 4, -1, "OPTQEPBL");
        auto* col = split(Frame3);
        QWidget* side = col->parentWidget();
        SSPBL3 = makePanel(side, "SSPBL3");
        SSCommand2 = makeHelpButton(SSPBL3, "SSCommand2", QStringLiteral("Show Me"));
        col->addWidget(SSPBL3);
        col->addStretch();
        break;
    }
    case 5: { // permanent record
        Frame4 = frame("Frame4");
        makeOptionFrame(Frame4, 5, -1, "optqeprc");
        auto* col = split(Frame4);
        QWidget* side = col->parentWidget();
        SSPRC3 = makePanel(side, "SSPRC3");
        SSCRCOV = makeHelpButton(SSPRC3, "SSCRCOV", QStringLiteral("Overview"));
        SSCRCHB = makeHelpButton(SSPRC3, "SSCRCHB", QStringLiteral("How to Begin"));
        SSCRCOV->hide();
        SSCRCHB->hide();
        col->addWidget(SSPRC3);
        col->addStretch();
        break;
    }
    case 6: { // quick view
        Frame5 = new QGroupBox(QStringLiteral("Include checked reports"), p);
        Frame5->setObjectName(QStringLiteral("Frame5"));
        Frame5->setProperty("qmTitled", true);
        auto* lay = new QVBoxLayout(Frame5);
        // The boxes are added in the order of their numbers, so the place in SSCincl is the box
        // number that applyQuickView() uses. Their state comes from m_quickView, because the item
        // may have been applied before the page was built.
        for (int i = 0; i < 6; ++i) {
            auto* c = new QCheckBox(QLatin1String(kQuickViewCaptions[i]), Frame5);
            c->setObjectName(QStringLiteral("SSCincl_%1").arg(i));
            c->setEnabled(m_quickView[size_t(i)].enabled);
            c->setChecked(m_quickView[size_t(i)].checked);
            lay->addWidget(c);
            SSCincl.push_back(c);
        }
        lay->addStretch();
        auto* col = split(Frame5);
        QWidget* side = col->parentWidget();
        SSPQV1 = makePanel(side, "SSPQV1");
        SSCommand3 = new QPushButton(SSPQV1);
        SSCommand3->setObjectName(QStringLiteral("SSCommand3"));
        SSCommand3->setProperty("qmCorner", true);
        SSCommand3->setFixedSize(22, 22);
        SSCommand3->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
        SSCommand3->setAccessibleName(QStringLiteral("Video"));
        SSPQV1->layout()->addWidget(SSCommand3);
        SSPQV1->layout()->setAlignment(SSCommand3, Qt::AlignCenter);
        col->addWidget(SSPQV1);
        col->addStretch();
        break;
    }
    case 7: { // progress reports
        Frame7 = frame("Frame7");
        makeOptionFrame(Frame7, 7, -1, "OPTQEPSP");
        auto* col = split(Frame7);
        QWidget* side = col->parentWidget();
        SSPSP3 = makePanel(side, "SSPSP3");
        SSCSPSM = makeHelpButton(SSPSP3, "SSCSPSM", QStringLiteral("Show Me"));
        SSCSPOV = makeHelpButton(SSPSP3, "SSCSPOV", QStringLiteral("Overview"));
        SSCSPHB = makeHelpButton(SSPSP3, "SSCSPHB", QStringLiteral("How to Begin"));
        col->addWidget(SSPSP3);
        col->addStretch();
        break;
    }
    case 8: { // report cards
        SSTab1 = innerTabs("SSTab1", {"Data", "Edit", "Print"});
        makeOptionFrame(SSTab1->widget(0), 8, 0, "OPTQEPDB");
        makeOptionFrame(SSTab1->widget(1), 8, 1, "OPTQEPER");
        makeOptionFrame(SSTab1->widget(2), 8, 2, "OPTQEPPR");
        for (int i = 0; i < 3; ++i)
            SSTab1->widget(i)->layout()->setContentsMargins(8, 8, 8, 8);
        // load() asks for the Edit tab; if it ran before this page was built, the wish is carried
        // out here.
        if (m_reportCardsOnEdit)
            SSTab1->setCurrentIndex(1);
        auto* col = split(SSTab1);
        QWidget* side = col->parentWidget();
        FRMRCYR = yearFrame(side, "FRMRCYR", "optrcyr1", "optrcyr2", optrcyr1, optrcyr2, YearPair::ReportCards);
        col->addWidget(FRMRCYR);
        col->addStretch();
        break;
    }
    case 9: { // schedules
        SSTab2 = innerTabs("SSTab2", {"Schedule", "Load", "Tools"});
        makeOptionFrame(SSTab2->widget(0), 9, 0, "OPTQEPSC");
        makeOptionFrame(SSTab2->widget(1), 9, 1, "OPTQEPSL");
        makeOptionFrame(SSTab2->widget(2), 9, 2, "OPTQEPST");
        for (int i = 0; i < 3; ++i)
            SSTab2->widget(i)->layout()->setContentsMargins(8, 8, 8, 8);
        makeUnseenOptions(SSTab2, QStringLiteral("OPTQEPAL"), 120, 139);
        auto* col = split(SSTab2);
        QWidget* side = col->parentWidget();
        Frame12 = yearFrame(side, "Frame12", "optscyr1", "Optscyr2", optscyr1, Optscyr2, YearPair::Schedules);
        col->addWidget(Frame12);
        col->addStretch();
        break;
    }
    case 10: { // utilities
        Frame8 = frame("Frame8");
        makeOptionFrame(Frame8, 10, -1, "OPTQEPUT");
        auto* grid = qobject_cast<QGridLayout*>(Frame8->layout());
        Command1 = new QPushButton(QStringLiteral("After School Program"), Frame8);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->setProperty("qmCommand", true);
        grid->addWidget(Command1, grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
        auto* col = split(Frame8);
        QWidget* side = col->parentWidget();
        SSPUT2 = makePanel(side, "SSPUT2");
        SSCASP = new QPushButton(SSPUT2);
        SSCASP->setObjectName(QStringLiteral("SSCASP"));
        SSCASP->setProperty("qmCorner", true);
        SSCASP->setFixedSize(22, 22);
        SSCASP->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
        SSCASP->setAccessibleName(QStringLiteral("Video"));
        SSPUT2->layout()->addWidget(SSCASP);
        SSPUT2->layout()->setAlignment(SSCASP, Qt::AlignCenter);
        SSCUTOV = new QPushButton(QStringLiteral("O'view"), side);
        SSCUTOV->setObjectName(QStringLiteral("SSCUTOV"));
        SSCUTOV->setProperty("qmHelp", true);
        col->addWidget(SSPUT2);
        col->addWidget(SSCUTOV);
        col->addStretch();
        // The pictures option is made visible by the load.
        OPTQEPUT[8]->setVisible(m_picturesShown);
        break;
    }
    case 11: { // word processing
        Frame6 = frame("Frame6");
        makeOptionFrame(Frame6, 11, -1, "OPTQEPWP");
        auto* col = split(Frame6);
        QWidget* side = col->parentWidget();
        FRMWPYR = yearFrame(side, "FRMWPYR", "OPTWPYR1", "OPTWPYR2", OPTWPYR1, OPTWPYR2, YearPair::Documents);
        col->addWidget(FRMWPYR);
        SSPWP3 = makePanel(side, "SSPWP3");
        SSCWPOV = makeHelpButton(SSPWP3, "SSCWPOV", QStringLiteral("Overview"));
        SSCWPLR = makeHelpButton(SSPWP3, "SSCWPLR", QStringLiteral("Letters"));
        ssclabs = makeHelpButton(SSPWP3, "ssclabs", QStringLiteral("Labels"));
        col->addWidget(SSPWP3);
        col->addStretch();
        break;
    }
    default: break;
    }
}

// A new page's buttons, tips and help controls, as the rest of the window has them.
void FRMQEP::wirePage(int tab) {
    QWidget* p = SSTQEP->widget(tab);
    // The number is the one openPanel() stores as ReturnMenu and uses to find the form, so it must
    // agree with the table of names there: 1 attendance, 2 billing, 3 after school program, 4
    // books, 6 progress reports.
    auto panel = [this](QPushButton* b, int returnMenu) {
        if (b)
            connect(b, &QPushButton::clicked, this, [this, returnMenu] { openPanel(returnMenu); });
    };
    switch (tab) {
    case 1: panel(SSCATSM, 1); break;
    case 2: panel(SSCBKSM, 4); break;
    case 3: connect(cmdqv, &QPushButton::clicked, this, [this] { quickView(); }); break;
    case 4: panel(SSCommand2, 2); break;
    case 7: panel(SSCSPSM, 6); break;
    case 10: panel(Command1, 3); break;
    default: break;
    }
    // The search is limited to this page. Buttons outside the pages are connected by
    // buildButtons(), so each video button is connected once and one click does not open its video
    // twice.
    for (const VideoButton& v : videoTopicButtons())
        if (auto* b = p->findChild<QPushButton*>(QLatin1String(v.control))) {
            const QString topic = QLatin1String(v.topic);
            connect(b, &QPushButton::clicked, this, [topic] { VidVew(topic); });
        }

    for (const MenuOption& o : optionsOfTab(tab)) {
        if (!o.tip)
            continue;
        // arrayMember() is enough here, because the options of this page have just been made;
        // nothing needs building.
        const std::vector<QRadioButton*>& v = arrayMember(QLatin1String(o.array));
        if (size_t(o.index) < v.size())
            attachToolTip(v[size_t(o.index)], QString::fromLatin1(o.tip));
    }
    for (const ControlTip& t : menuControlTips())
        if (auto* w = p->findChild<QWidget*>(QLatin1String(t.control)))
            attachToolTip(w, QString::fromLatin1(t.tip));
    // What the user sees as the inner tab controls' background and tab strips clears the tip too.
    for (QTabWidget* tw : p->findChildren<QTabWidget*>()) {
        attachToolTip(tw->tabBar(), QString());
        for (int i = 0; i < tw->count(); ++i)
            attachToolTip(tw->widget(i), QString());
    }
    for (QWidget* w : p->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n.endsWith(QLatin1String("_side")) || n == u"SSTab3_alumniOptions" || n == u"SSTab3_documents")
            attachToolTip(w, QString());
    }
    // New help controls would be visible whatever the Show Help box says, so the box is applied
    // again. It must exist by now: the constructor builds no page before buildButtons() has made
    // it.
    ApplyHelpButtons();
}

FRMQEP::~FRMQEP() = default;
void FRMQEP::buildButtons() {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto command = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setProperty("qmCommand", true);
        return b;
    };
    CHKHelp = new QCheckBox(QStringLiteral("Show Help"), this);
    CHKHelp->setObjectName(QStringLiteral("CHKHelp"));
    // White words on the blue window; the box itself keeps its dark tick.
    QPalette onBlue = CHKHelp->palette();
    onBlue.setColor(QPalette::WindowText, Qt::white);
    CHKHelp->setPalette(onBlue);
    QFont bold = CHKHelp->font();
    bold.setBold(true);
    CHKHelp->setFont(bold);
    cmdmmst = command("cmdmmst", QStringLiteral("&Start"));
    cmdVVid = command("cmdVVid", QStringLiteral("&View video"));
    CMDBackup = command("CMDBackup", QStringLiteral("Bac&kup"));
    CMDHELP = command("CMDHELP", QStringLiteral("Help/De&mo"));
    CMDMMTER = command("CMDMMTER", QStringLiteral("&Terminate"));
    SSCCtrl = makeCornerButton(CMDBackup, "SSCCtrl");
    SSCMM = makeCornerButton(CMDHELP, "SSCMM");
    row->addWidget(CHKHelp);
    row->addStretch();
    for (QPushButton* b : {cmdmmst, cmdVVid, CMDBackup, CMDHELP, CMDMMTER})
        row->addWidget(b);
    // Relies on the constructor having given the window its vertical layout. The row lands below
    // the pages because they were added earlier.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    connect(cmdmmst, &QPushButton::clicked, this, [this] { runOptionDispatcher(*this); });
    connect(CMDMMTER, &QPushButton::clicked, this, [this] { terminate(); });
    connect(CMDBackup, &QPushButton::clicked, this, [this] { backup(); });
    connect(CMDHELP, &QPushButton::clicked, this, [this] { helpDemo(); });
    connect(cmdVVid, &QPushButton::clicked, this, [this] { viewVideo(); });
    // A click is connected, not every change of state, so code that ticks the box, as load() does,
    // has to call ApplyHelpButtons() itself.
    connect(CHKHelp, &QCheckBox::clicked, this, [this] { ApplyHelpButtons(); });
    // The pages' buttons are wired as each page is built.
    for (const VideoButton& v : videoTopicButtons()) {
        auto* b = findChild<QPushButton*>(QLatin1String(v.control));
        const QString topic = QLatin1String(v.topic);
        // The search covers the whole window, so a button inside a page is left out here;
        // wirePage() connects it when its page is built.
        if (b && !SSTQEP->isAncestorOf(b))
            connect(b, &QPushButton::clicked, this, [topic] { VidVew(topic); });
    }
}

// The tips of what stands outside the pages; each page's come as it is built.
void FRMQEP::attachTips() {
    for (const ControlTip& t : menuControlTips()) {
        // findChild looks at children and cannot find the window itself, so the window's own name
        // is handled apart. A control on a page not built yet is not found either, and wirePage()
        // attaches its tip later.
        QWidget* w = qstrcmp(t.control, "FRMQEP") == 0 ? this : findChild<QWidget*>(QLatin1String(t.control));
        attachToolTip(w, QString::fromLatin1(t.tip));
    }
    // What the user sees as the tab control's background and tab strip clears the tip too.
    attachToolTip(SSTQEP->tabBar(), QString());
    for (int i = 0; i < SSTQEP->count(); ++i)
        attachToolTip(SSTQEP->widget(i), QString());
    attachToolTip(tabHeader, QString());
    for (QPushButton* b : tabButtons)
        attachToolTip(b, QString());
}

// ---------------------------------------------------------------------------------------
// State of the window

int FRMQEP::currentSubTab(int tab) const {
    // A tab not built yet shows its first sub-tab (the report cards' "Edit" once loaded).
    switch (tab) {
    case 0: return SSTab3 ? SSTab3->currentIndex() : 0;
    case 8: return SSTab1 ? SSTab1->currentIndex() : (m_reportCardsOnEdit ? 1 : 0);
    case 9: return SSTab2 ? SSTab2->currentIndex() : 0;
    // Pages without inner tabs answer -1, the same value their options carry in the table.
    default: return -1;
    }
}

const MenuOption* FRMQEP::tickedOption(int tab) const {
    // Asking for an option can build its page, which a const method may not do directly. The cast
    // is limited to that: no choice the user has made changes by it.
    auto* self = const_cast<FRMQEP*>(this);
    for (const MenuOption& o : optionsOfTab(tab)) {
        QRadioButton* rb = self->option(QLatin1String(o.array), o.index);
        if (rb && rb->isChecked())
            return &o;
    }
    return nullptr;
}

// The page is built here and not left to the page-change handler, because choosing the page that
// is already current emits no change. It also guarantees that the inner tab controls used below
// exist. A negative subTab keeps the inner tab as it is, and pages other than 0, 8 and 9 ignore
// the value.
void FRMQEP::selectTab(int tab, int subTab) {
    ensurePageBuilt(tab);
    SSTQEP->setCurrentIndex(tab);
    if (subTab < 0)
        return;
    if (tab == 0)
        SSTab3->setCurrentIndex(subTab);
    else if (tab == 8)
        SSTab1->setCurrentIndex(subTab);
    else if (tab == 9)
        SSTab2->setCurrentIndex(subTab);
}

// Null until the page that holds the pair is built, so callers must test the result or use
// yearFirstSelected(), which has an answer at any time.
QRadioButton* FRMQEP::firstYearButton(YearPair pair) const {
    switch (pair) {
    case YearPair::Books: return OPTBKYR1;
    case YearPair::ReportCards: return optrcyr1;
    case YearPair::Schedules: return optscyr1;
    case YearPair::Documents: return OPTWPYR1;
    }
    return nullptr;
}

QRadioButton* FRMQEP::secondYearButton(YearPair pair) const {
    switch (pair) {
    case YearPair::Books: return OPTBKYR2;
    case YearPair::ReportCards: return optrcyr2;
    case YearPair::Schedules: return Optscyr2;
    case YearPair::Documents: return OPTWPYR2;
    }
    return nullptr;
}

// Before the page exists the stored choice answers. The build ticks the buttons from the same
// value, so the answer does not change when the page appears.
bool FRMQEP::yearFirstSelected(YearPair pair) const {
    const QRadioButton* b = firstYearButton(pair);
    return b ? b->isChecked() : m_yearFirst[size_t(pair)];
}

// Brings one pair's choice into the shared state. If the second button of the schedules pair is
// ticked, for example, SchedulingYearCode becomes the code of item 4. It must run after any change
// of items 3 and 4, since the code is a copy and does not follow them.
void FRMQEP::setYearCodeOf(YearPair pair) {
    ProgramState& s = qep();
    const QString code = moduleYearCode(yearFirstSelected(pair));
    switch (pair) {
    case YearPair::Books: s.BooksYearCode = code; break;
    case YearPair::ReportCards: s.ReportCardYearCode = code; break;
    case YearPair::Schedules: s.SchedulingYearCode = code; break;
    case YearPair::Documents: s.DocumentsYearCode = code; break;
    }
}

// The captions are kept in m_yearCaptions as well as put on the buttons, so that a page built
// later shows the current years and not those of an earlier ID file.
void FRMQEP::captionYearButtons() {
    const auto& it = qep().IdItems;
    m_yearCaptions[0] = yearCaption(it[3]);
    m_yearCaptions[1] = yearCaption(it[4]);
    for (YearPair p : {YearPair::Books, YearPair::ReportCards, YearPair::Schedules, YearPair::Documents}) {
        if (QRadioButton* b = firstYearButton(p))
            b->setText(m_yearCaptions[0]);
        if (QRadioButton* b = secondYearButton(p))
            b->setText(m_yearCaptions[1]);
    }
}

// ---------------------------------------------------------------------------------------
// Load, close and unload

void FRMQEP::reloadFromIdItems() {
    // Repeats the part of load() that depends on the items, without the base years question, the
    // font search, the window state and the position. The title, captions and year codes come
    // after checkFoldersAtStart(), because that may replace all the items with those of an ID file
    // it has just finished saving.
    ProgramState& s = qep();
    auto& it = s.IdItems;
    if (numericValue(it[59]) <= 0)
        it[59] = QStringLiteral("4");
    s.PictureFileType = QStringLiteral("JPG");
    // An item that is empty or has up to three blanks does not sort above three blanks, so JPG
    // stays. A type such as "BMP" does, since letters sort after the blank, and is taken as it
    // stands.
    if (QString::compare(it[81], QStringLiteral("   "), Qt::CaseSensitive) > 0)
        s.PictureFileType = it[81];
    setFoldersFromItems();
    checkFoldersAtStart();
    setWindowTitle(QStringLiteral("Quillmere - ") + it[1]);
    captionYearButtons();
    for (YearPair p : {YearPair::Books, YearPair::ReportCards, YearPair::Schedules, YearPair::Documents})
        setYearCodeOf(p);
    applyQuickView();
    applyRestrictedMode();
}

void FRMQEP::askBaseYears() {
    // Items 46 and 47 are the base years, 3 and 4 the years in use. Both pairs must agree for the
    // question to be skipped. Any answer but Yes leaves the years in use alone and writes nothing.
    auto& it = qep().IdItems;
    if (it[46] == it[3] && it[47] == it[4])
        return;
    const QString text = QStringLiteral("Your base years are '") + it[46] + QStringLiteral(" - '") + it[47] + u'\n'
                         + QStringLiteral("You are currently set to '") + it[3] + QStringLiteral(" - '") + it[4] + u'\n'
                         + QStringLiteral("Would you like to return to your base years?");
    if (prompts().message(text, MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("QEP - Initialization"), 1) != MsgYes)
        return;
    it[3] = it[46];
    it[4] = it[47];
    // The years change for this run even when the file cannot be written; the failure is shown.
    // The file the program runs on: the sample's own on the sample, never the school's.
    const QString name = idFileInUse(QStringLiteral("qep.dat"));
    // Repeats the write until it succeeds or the user answers the error screen with something
    // other than Retry. The file name is set again in each round, before the write.
    for (;;) {
        try {
            qep().CurrentFileName = name;
            writeProgramIdFile(name);
            return;
        } catch (QepError& e) {
            if (showErrorScreen(e) != VerdictRetry)
                return;
        }
    }
}

// Each capital letter of item 76 offers its box ticked and each small one offers it unticked.
// "RSd" ticks Report Card and Schedule and enables Data without a tick. The small letters are
// taken second, so they win if an item has both. An empty or blank item offers box 2, Data, alone.
// Boxes that are not named keep the state they had.
void FRMQEP::applyQuickView() {
    const QString v = qep().IdItems[76];
    auto offer = [this](int box, bool ticked) {
        // Recorded first, so that a page built later gets the same state. SSCincl is empty until
        // then, and the size test skips the boxes.
        m_quickView[size_t(box)] = {true, ticked};
        if (size_t(box) < SSCincl.size()) {
            SSCincl[size_t(box)]->setEnabled(true);
            SSCincl[size_t(box)]->setChecked(ticked);
        }
    };
    if (QString::compare(v, QStringLiteral(" "), Qt::CaseSensitive) <= 0) {
        offer(2, true);
        return;
    }
    const QString letters = QStringLiteral("RSDPBT");
    for (int i = 0; i < letters.size(); ++i)
        if (v.contains(letters[i], Qt::CaseSensitive))
            offer(i, true);
    for (int i = 0; i < letters.size(); ++i)
        if (v.contains(letters[i].toLower(), Qt::CaseSensitive))
            offer(i, false);
}

// A D in item 80 limits the program to page 3, detention, and an A to page 0, alumni; with both, D
// wins. The letters must be capitals. Without either the menu opens on page 1, attendance, with
// all pages free.
void FRMQEP::applyRestrictedMode() {
    const QString mode = qep().IdItems[80];
    int only = -1;
    if (mode.contains(u'D', Qt::CaseSensitive))
        only = 3;
    else if (mode.contains(u'A', Qt::CaseSensitive))
        only = 0;
    if (only < 0) {
        selectTab(1);
        return;
    }
    // Only the one module can be reached: its frame covers the tab headers.
    selectTab(only);
    // The one page was selected before the others are disabled, because QTabBar moves away by
    // itself from a current tab that gets disabled. Disabled tabs cannot be reached by their
    // access keys either.
    for (int t = 0; t < kMenuTabCount; ++t)
        SSTQEP->setTabEnabled(t, t == only);
    for (QPushButton* b : tabButtons)
        b->setEnabled(false);
    tabHeader->setVisible(false);
    // load() shows the tab headers after this method has run; the mark tells it to leave them
    // hidden.
    tabHeader->setProperty("qmRestricted", true);
    if (only == 0 && alumniDocuments)
        alumniDocuments->show();
    CHKHelp->hide();
}

void FRMQEP::load() {
    ProgramState& s = qep();
    auto& it = s.IdItems;
    s.HelpFileName = QStringLiteral("QEPHELP.HLP");
    s.ReturnMenu = 0;
    // Kept for a utilities page that is built later. If the page is there already, its button is
    // shown at once.
    m_picturesShown = true;
    if (isPageBuilt(10))
        OPTQEPUT[8]->show();

    // Terminal is preferred to MS LineDraw, and a font that is merely mapped to an installed one
    // counts as present. With neither, the name stays empty and the user is warned, but the load
    // goes on.
    const QStringList families = QFontDatabase::families();
    if (fontAvailable(families, QStringLiteral("Terminal")))
        s.LineDrawFont = QStringLiteral("Terminal");
    else if (fontAvailable(families, QStringLiteral("MS LineDraw")))
        s.LineDrawFont = QStringLiteral("MS LineDraw");
    else {
        s.LineDrawFont.clear();
        ErrorScreenRequest warn;
        warn.text = QStringLiteral("The font MS LineDraw is not installed on your system.  Please install it. "
                                   "It can be found in your QEP folder. ");
        warn.boxTitle = QStringLiteral("QEP - Error");
        prompts().errorScreen(warn);
    }

    if (numericValue(it[59]) <= 0)
        it[59] = QStringLiteral("4");
    // A first setting from the items as read. It is done again further down, because both the base
    // years question and the folder check can change items 3 and 4.
    for (YearPair p : {YearPair::Books, YearPair::ReportCards, YearPair::Schedules, YearPair::Documents})
        setYearCodeOf(p);
    s.ErrorVerdict = 0;
    s.PictureFileType = QStringLiteral("JPG");
    if (QString::compare(it[81], QStringLiteral("   "), Qt::CaseSensitive) > 0)
        s.PictureFileType = it[81];
    // The code that stands while no option is running. backup() and quickView() put their own in
    // its place and bring this one back when their screen does not open.
    s.OptionCode = QStringLiteral("Menu");

    // Asked before the folders and year codes are derived, so that a return to the base years
    // already counts in all of them.
    askBaseYears();

    setFoldersFromItems();
    checkFoldersAtStart();
    setWindowTitle(QStringLiteral("Quillmere - ") + it[1]);
    for (YearPair p : {YearPair::Books, YearPair::ReportCards, YearPair::Schedules, YearPair::Documents})
        setYearCodeOf(p);
    captionYearButtons();

    // Item 74: 1 minimised, 2 maximised; anything else a normal window.
    const double state = roundHalfEven(numericValue(it[74]));
    // Rounding sends a half to the even number: 0.5 becomes 0, a normal window, while 1.5 and 2.5
    // both become 2. The value is a whole number afterwards, so the exact comparisons hold.
    if (state == 1)
        setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        setWindowState(Qt::WindowMaximized);

    applyQuickView();

    // The tab headers and pages are still hidden at this point. They are shown at the end, when
    // the right page has been chosen, so the user does not see the choice being made.
    show();
    RestoreFormPosition(this);

    bool ok = false;
    const bool helpOn = parseTruth(GetSetting(QStringLiteral("Controls"), QStringLiteral("Show_Help"), QString()), &ok);
    // Help is shown unless the stored setting clearly says no: a missing or unreadable value
    // leaves ok false and ticks the box.
    CHKHelp->setChecked(!ok || helpOn);
    ApplyHelpButtons();
    // Remembered for a report cards page that is not built yet; buildPage() and currentSubTab()
    // both read it.
    m_reportCardsOnEdit = true;
    if (SSTab1)
        SSTab1->setCurrentIndex(1);
    applyRestrictedMode();
    if (!tabHeader->property("qmRestricted").toBool())
        tabHeader->show();
    SSTQEP->show();
    ScreenRegistry::unload(QStringLiteral("qepopen"));
}

void FRMQEP::queryUnload(bool&, int reason) {
    // Closing the menu is Terminate; the close is never cancelled. Only a menu on view can have
    // been closed by the user: the platform also closes hidden windows as the program ends.
    if (reason == ReasonUser && isVisible())
        terminate();
}

void FRMQEP::unload() { qep().OptionCode = QStringLiteral("Menu"); }

// Serves several kinds of watched object: the window until its first paint, the page headers, the
// option buttons and the two buttons with a small video button on them. Returning true keeps the
// event from the widget; resize events are passed on after the small button has been moved.
bool FRMQEP::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && watched == this) {
        // The other pages are built once the first paint is on the screen.
        removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { ensureAllPagesBuilt(); });
        return QepScreen::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonDblClick) {
        // The first click of the pair has already ticked the option or chosen the page, so the
        // dispatcher finds the selection made.
        if (isOptionButton(watched) || watched->property("qmTabHeader").isValid()) {
            runOptionDispatcher(*this);
            return true;
        }
    } else if (type == QEvent::KeyPress && isOptionButton(watched)) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Enter starts an option only in arrays that arrayStartsOnEnter() allows; in the others
        // the key goes on to the normal handling. Key_Return is the main key and Key_Enter the one
        // on the number pad.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && watched->property("qmOption").toBool()) {
            runOptionDispatcher(*this);
            return true;
        }
    } else if (type == QEvent::Resize) {
        // Keep the small video buttons on the top right corner of their buttons.
        if (auto* host = qobject_cast<QPushButton*>(watched)) {
            // Both pointers are tested because a host can be resized before its small button is
            // assigned. With a host 120 wide and a button 16 wide, x is 120 - 16 - 1 = 103, which
            // leaves one pixel of the host's border free.
            for (QPushButton* corner : {SSCCtrl, SSCMM})
                if (corner && corner->parentWidget() == host)
                    corner->move(host->width() - corner->width() - 1, 1);
        }
    }
    return QepScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Buttons

void FRMQEP::ApplyHelpButtons() {
    // Called after each page build, at load and on a click of the box. The list is spelled out as
    // QWidget pointers because it mixes buttons and panels. A new help control must be added to
    // it, or the box has no effect on it.
    const bool on = CHKHelp->checkState() == Qt::Checked;
    for (QWidget* w : std::initializer_list<QWidget*>{SSCMM, SSCATSM, SSCATOV, SSCATHB, SSPBL3, SSPBK3, SSPSP3, SSPUT2,
                                                      SSPWP3, SSCCtrl, SSPQV1, SSCUTOV})
        if (w) // null on a page not built yet; its build applies this
            w->setVisible(on);
    // The permanent record's panel stays hidden whether or not the box is ticked.
    if (SSPRC3)
        SSPRC3->setVisible(false);
}

// Ends the program, unless many saves have gone by without a backup: then it opens the backup
// screen and returns with the program still running. The date is a parameter, so the reminders
// that depend on the day can be tried with any day.
void FRMQEP::terminate(const QDate& today) {
    ProgramState& s = qep();
    int count = 0;
    {
        // A stored count that is missing, unreadable or too large for 16 bits is taken as 0, so it
        // does not hold the user back. Only a count above 25 does, so 26 is the first.
        bool ok = false;
        const double v = storedSaveCount().trimmed().toDouble(&ok);
        if (ok && fitsInt16(roundHalfEven(v)))
            count = toInt16(v);
    }
    if (today.day() == 15)
        prompts().message(QStringLiteral("Please check whether a newer update of Quillmere is available."),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));

    // A BackupDone of -1 means that the backup has been made and lets the program end. The
    // registry is asked first, because pressing the button is pointless without a backup screen.
    if (count > 25 && s.BackupDone != -1 && ScreenRegistry::has(QStringLiteral("FRMUTBK"))) {
        // Pressing the button takes the same way as the user's click, through backup(), which
        // hides the menu if the screen opens. Whether it did is then read from the screen itself.
        pressButton(CMDBackup);
        const QWidget* backupScreen = ScreenRegistry::find(QStringLiteral("FRMUTBK"));
        if (backupScreen && backupScreen->isVisible()) {
            const QFileInfo exe(QCoreApplication::applicationFilePath());
            const QDate built = exe.exists() ? exe.lastModified().date() : QDate();
            if (built.isValid()) {
                // Counts calendar months and ignores the days. For a program built in November and
                // ended in February of the next year it is 12 + 2 - 11 = 3, which is above 2 and
                // brings the message, even if little more than two months have passed.
                const int months = (today.year() - built.year()) * 12 + today.month() - built.month();
                if (months > 2)
                    prompts().message(QStringLiteral("This version of Quillmere was created on %1.  "
                                                     "A newer version may be available.")
                                          .arg(built.toString(QStringLiteral("MM/dd/yy"))),
                                      MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
            }
            return;
        }
        // The backup screen could not be opened: end as without the count rather than strand the user.
    }
    // The order matters: the files are closed while the program is still whole, then the window,
    // and the end of the program comes last because nothing after it can be counted on to run.
    open_files::closeAll();
    closeFromCode();
    endProgram();
}

// The option code is set before the screen is shown, so that the screen can already read it. If
// the screen does not come into view, the menu's code is put back, but only while the menu itself
// is still visible.
void FRMQEP::backup() {
    ProgramState& s = qep();
    s.OptionCode = QStringLiteral("UTBK");
    QWidget* w = showOptionScreen(QStringLiteral("FRMUTBK"), QStringLiteral("Backup"));
    if (w && w->isVisible()) {
        hide();
        clearToolTipLabel();
    } else if (isVisible()) {
        s.OptionCode = QStringLiteral("Menu");
    }
}

// Leaves the option code alone, unlike backup() and quickView(), and hides the menu only when the
// screen really is on view.
void FRMQEP::helpDemo() {
    QWidget* w = showOptionScreen(QStringLiteral("FrmDemo"), QStringLiteral("Help/Demo"));
    if (w && w->isVisible())
        hide();
}

// The menu stays visible behind this screen. Its code comes back here only if no screen was made
// at all; a screen that exists keeps the VIEW code.
void FRMQEP::quickView() {
    ProgramState& s = qep();
    s.OptionCode = QStringLiteral("VIEW");
    QWidget* w = showOptionScreen(QStringLiteral("FRMprn9"), QStringLiteral("Quick View"));
    if (!w && isVisible())
        s.OptionCode = QStringLiteral("Menu");
}

// ReturnMenu is set before the panel opens and tells which panel to come back to. It returns to 0
// if the panel does not open. A number missing from the table still opens its form, but with an
// empty name for the messages.
void FRMQEP::openPanel(int returnMenu) {
    static const struct {
        int number;
        const char* name;
    } names[] = {{1, "Attendance"}, {2, "Billing"}, {3, "After School Program"}, {4, "Books"}, {6, "Progress reports"}};
    QString name;
    for (const auto& n : names)
        if (n.number == returnMenu)
            name = QLatin1String(n.name);
    ProgramState& s = qep();
    s.ReturnMenu = int16_t(returnMenu);
    if (!showOptionScreen(QLatin1String(returnMenuForm(returnMenu)), name))
        s.ReturnMenu = 0; // no panel to come back to
}

void FRMQEP::viewVideo() {
    // The quick view page has check boxes in place of options, so there is nothing ticked to look
    // up and its topic is fixed.
    const int tab = SSTQEP->currentIndex();
    if (tab == kQuickViewTab) {
        VidVew(QStringLiteral("VIEW"));
        return;
    }
    // Takes the ticked option if the table gives it a video topic. Since a page has one option
    // group, at most one option can match, and the order of the table does not matter.
    for (const MenuOption& o : optionsOfTab(tab)) {
        if (!o.videoTopic)
            continue;
        QRadioButton* rb = option(QLatin1String(o.array), o.index);
        if (rb && rb->isChecked()) {
            VidVew(QLatin1String(o.videoTopic));
            return;
        }
    }
    // An option without a video of its own (the alumni tab's document options) looks for one
    // under its code, so the button always answers: the video, or that it is missing.
    if (const MenuOption* ticked = tickedOption(tab))
        VidVew(QLatin1String(ticked->code));
}

QString FRMQEP::aboutText(const QString& executablePath) {
    // The program file's date, whole and with its century, in the office's own date order.
    QString version = QCoreApplication::applicationVersion();
    // If the file does not exist, the application's version text set above is shown in place of a
    // date.
    const QFileInfo fi(executablePath);
    if (fi.exists()) {
        QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
        // The test comes first because replacing "yy" inside "yyyy" would double it to eight
        // letters. A short format such as "M/d/yy" becomes "M/d/yyyy", and one that already has
        // four is left as it is.
        if (!format.contains(QLatin1String("yyyy")))
            format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        version = QLocale::system().toString(fi.lastModified().date(), format);
    }
    return QStringList{QStringLiteral("Quillmere (QEP)"), QString(),
                       QStringLiteral("School office administration, written for the office staff of one school."),
                       QStringLiteral("Questions and suggestions: ask the person who installed Quillmere for you."),
                       QStringLiteral("this version is"), QStringLiteral("Version ") + version}
        .join(u'\n');
}

void FRMQEP::about() {
    prompts().message(aboutText(QCoreApplication::applicationFilePath()), MsgButtons::Ok, MsgIcon::None,
                      QStringLiteral("Quillmere"));
}

} // namespace qm

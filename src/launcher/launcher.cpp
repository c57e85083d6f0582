/*
 * Builds the window of coloured panels and carries out what their clicks ask for. A panel keeps
 * its colours, tip and tag as Qt dynamic properties: the event filter reads the tip, and a current
 * colour that differs from the panel's own colour is the pressed state. The two ways into the
 * program, own data and sample data, load an ID file into the state behind qep(), set the folders
 * from it, then show the main menu and close the launcher. Installing and uninstalling work on
 * folders found from the start folder, and the sample panel is enabled or disabled again
 * afterwards. The tag of the last click is static, so it outlives a single launcher window.
 */
#include "launcher/launcher.h"
#include "launcher/demo_menu.h"
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "platform/help.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "sample/sample.h"
#include "shell/demo_tool_tip.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/program_end.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/start_up.h"
#include "shell/videos.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

namespace {
const QColor kMagenta(255, 0, 255), kGreen(0, 255, 0), kRed(255, 0, 0), kOrange(255, 128, 0), kYellow(255, 255, 0);
// These are the names of Qt dynamic properties. kOwnColour keeps the resting colour that panel()
// stores, while kColour is the colour shown now; no separate pressed flag exists, so code that
// changes kColour also has to call paintPanel().
const char* const kOwnColour = "qmOwnColour";
const char* const kColour = "qmColour";
const char* const kTag = "qmTag";
const char* const kTip = "qmDemoTip";
const QString kNotInThisVersion = QStringLiteral("The DOS version is not part of this version of Quillmere.");

// Keeping the function in a local static gives one opener for the whole program, created on first
// use. It returns a reference so that setLauncherOpener() can assign to it.
std::function<bool(const QString&)>& opener() {
    static std::function<bool(const QString&)> open = [](const QString& path) {
        // The path is made absolute first because a file URL built from a relative path would not
        // say which folder it starts from.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    };
    return open;
}

// An empty StartFolder falls back to the process's current directory, so callers can join names to
// the result without testing for empty.
QString startFolder() {
    const QString s = qep().StartFolder;
    return s.isEmpty() ? QDir::currentPath() : s;
}

void paintPanel(QPushButton* b) {
    const QColor c = b->property(kColour).value<QColor>();
    // The border is derived from the same comparison as FrmDemo::pressed(), so yellow and red both
    // draw a magenta panel sunken, and its own magenta draws it raised.
    const bool inset = c != b->property(kOwnColour).value<QColor>();
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 3px %2 #808080; font-weight: bold; }")
                         .arg(c.name(), inset ? QStringLiteral("inset") : QStringLiteral("outset")));
}

// The picture behind the panels: drawn here, nothing to install.
QPixmap launcherBackground(const QSize& size) {
    // A new pixmap has undefined contents; the gradient fill below covers its whole area before
    // the logo and the name are drawn on it.
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(20, 40, 110));
    g.setColorAt(1, QColor(90, 150, 210));
    p.fillRect(pm.rect(), g);
    p.drawPixmap(size.width() / 2 - 60, size.height() / 2 - 100, logoPixmap(120));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    // The text row hangs on half the height, like the logo: for 490 pixels it starts at 245 + 25 =
    // 270. A shortened window therefore needs a newly drawn picture, which the constructor makes.
    p.drawText(QRect(0, size.height() / 2 + 25, size.width(), 30), Qt::AlignCenter, QStringLiteral("Quillmere"));
    return pm;
}

void removeTree(const QString& folder) {
    // An empty path must never reach QDir, which takes it to mean the current directory. A folder
    // that does not exist is passed over quietly.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
}
} // namespace

void setLauncherOpener(std::function<bool(const QString&)> open) {
    // Passing an empty function puts the desktop's opener back, so opener() never holds a function
    // that cannot be called.
    opener() = open ? std::move(open) : [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    };
}

// One string serves all launcher windows. It is empty at first and is cleared when the launcher
// gives way to the main menu or the program is left.
QString& FrmDemo::LastPanelTag() {
    static QString tag;
    return tag;
}

bool FrmDemo::pressed(const QPushButton* panel) {
    return panel->property(kColour).value<QColor>() != panel->property(kOwnColour).value<QColor>();
}

QPushButton* FrmDemo::panel(const char* name, const char* caption, int left, int top, const QColor& colour, const char* tip,
                            const char* tag) {
    auto* b = new QPushButton(QLatin1String(caption), this);
    b->setObjectName(QLatin1String(name));
    // Positions are the design's twips, a tenth each.
    b->setGeometry(left / 10, top / 10, 90, 75);
    b->setProperty(kOwnColour, colour);
    // Both colours start equal, which is what makes a new panel count as not pressed.
    b->setProperty(kColour, colour);
    b->setProperty(kTag, QLatin1String(tag));
    b->setProperty(kTip, QLatin1String(tip));
    // Without mouse tracking Qt reports movement only while a button is held down, and the tip in
    // eventFilter() would not appear on mere hovering.
    b->setMouseTracking(true);
    b->installEventFilter(this);
    QString text = QLatin1String(caption);
    // A button does not wrap its text, so every space becomes a line break: "Install Sample Data"
    // stands on three lines.
    b->setText(text.replace(u' ', u'\n'));
    paintPanel(b);
    return b;
}

FrmDemo::FrmDemo(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FrmDemo"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setFixedSize(501, 490);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 501, 490);
    Image1->setPixmap(launcherBackground(Image1->size()));
    Image1->setProperty(kTip, QStringLiteral("If you want to experience QEP, first click on the Install Sample Data button.  Once the "
                                             "sample school data is installed, click the Use Sample Data button and try QEP's various "
                                             "options."));
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    installLogo(Image1);

    SSPDOS = panel("SSPDOS", "Install DOS Version", 30, 120, kMagenta, "Click here to install QEP's DOS version to your harddrive.");
    SSPVideo = panel("SSPVideo", "Install Videos", 960, 120, kMagenta, "Click here to install QEP's videos on your harddrive.");
    SSPCDOS = panel("SSPCDOS", "Copy DOS Version to Disk", 4065, 120, kGreen,
                    "Click this button to create a series of diskettes with the DOS version of QEP.");
    SSPSampD = panel("SSPSampD", "Install Sample Data", 30, 885, kMagenta, "Click here to copy the sample school demo data to your harddrive.");
    SSPUnins = panel("SSPUnins", "Uninstall", 4065, 885, kGreen, "Click here to uninstall QEP.");
    SSPViewM = panel("SSPViewM", "View Manual", 30, 3285, kRed,
                     "Click here to see QEP's user manual.  If you wish to see the Acrobat version and do not have a reader, the one "
                     "you need is located on the CD in folder \\Manual\\PDF.",
                     "M");
    SSPUseSD = panel("SSPUseSD", "Use Sample Data", 4065, 3285, kOrange, "Click here to run QEP using the DEMO school's data.");
    SSPViewV = panel("SSPViewV", "View Videos", 30, 4065, kRed,
                     "Click here access a library of videos that are intended to tutor you on QEP's use.  Note: To view these videos "
                     "you need a fast cdrom and a sound card.",
                     "V");
    SSPViewH = panel("SSPViewH", "View Help", 960, 4065, kRed, "Click here to view QEP's Help files.", "H");
    SSPUseOD = panel("SSPUseOD", "Use own data", 3135, 4065, kOrange, "Click here to run QEP using your own school's data.");
    SSPExit = panel("SSPExit", "E&xit", 4065, 4065, kOrange,
                    "Click here to exit QEP.  If you wish to run QEP, click the 'Use Master Menu' button.");
    SSPExit->setText(QStringLiteral("E&xit"));
    SSCommand1 = namedButton(this, QStringLiteral("SSCommand1"), QStringLiteral("Welcome"));
    SSCommand1->setGeometry(196, 410, 105, 73);
    SSCommand1->setProperty(kTip, QStringLiteral("Click here to activate a video that introduces you to QEP.  Note: To view this video you "
                                                 "need a sound card with speakers and Microsoft's Windows Media Player installed."));
    SSCommand1->setMouseTracking(true);
    SSCommand1->installEventFilter(this);

    SSPManual = new QFrame(this);
    SSPManual->setObjectName(QStringLiteral("SSPManual"));
    SSPManual->setGeometry(105, 130, 291, 226);
    SSPManual->setFrameShape(QFrame::Panel);
    SSPManual->setAutoFillBackground(true);
    auto* ml = new QVBoxLayout(SSPManual);
    Label1 = namedLabel(SSPManual, QStringLiteral("Please select the version you desire."), QStringLiteral("Label1"));
    ml->addWidget(Label1);
    const char* const formats[] = {"Acrobat (PDF)", "Word  (DOC)", "Rich Text Format (RTF)"};
    // The position in OPTManual is the meaning of the choice: manualContinue() takes 0 for PDF and
    // 2 for RTF, and treats what remains as Word. Reordering the captions means changing the file
    // choice there too.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QLatin1String(formats[i]), SSPManual);
        r->setObjectName(QStringLiteral("OPTManual_%1").arg(i));
        OPTManual.push_back(r);
        ml->addWidget(r);
    }
    // One format is chosen from the start, so Continue always has a selection to work with.
    OPTManual[0]->setChecked(true);
    auto* mb = new QHBoxLayout;
    Command1 = namedButton(SSPManual, QStringLiteral("Command1"), QStringLiteral("&Continue"));
    Command2 = namedButton(SSPManual, QStringLiteral("Command2"), QStringLiteral("E&xit"));
    mb->addWidget(Command1);
    mb->addWidget(Command2);
    ml->addLayout(mb);
    // Hidden explicitly, since showing the launcher would otherwise show this child along with it.
    SSPManual->hide();

    SSFUnins = new QGroupBox(QStringLiteral("Uninstall"), this);
    SSFUnins->setObjectName(QStringLiteral("SSFUnins"));
    SSFUnins->setGeometry(96, 84, 308, 326);
    SSFUnins->setAutoFillBackground(true);
    auto* ul = new QVBoxLayout(SSFUnins);
    Label2 = namedLabel(SSFUnins,
                        QStringLiteral("Select the components that you wish to uninstall and click Begin.  If you do not wish to continue, "
                                       "click Quit.  If you uninstall a component, you may reinstall it from the CD at any time."),
                        QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    ul->addWidget(Label2);
    // uninstallBegin() reads the boxes by index in this order: sample data, DOS version, videos,
    // QEP. A box put in between would shift what the later ones remove.
    const char* const parts[] = {"Uninstall Sample Data", "Uninstall DOS Version", "Uninstall Videos", "Uninstall QEP"};
    for (int i = 0; i < 4; ++i) {
        auto* c = new QCheckBox(QLatin1String(parts[i]), SSFUnins);
        c->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1.push_back(c);
        ul->addWidget(c);
    }
    Image2 = makeLogo(SSFUnins, QStringLiteral("Image2"));
    Image2->setMouseTracking(true);
    // An empty string is still a valid property value, so moving over this logo passes the event
    // filter's test and sets an empty tip, replacing the one left by the panel behind.
    Image2->setProperty(kTip, QString());
    Image2->installEventFilter(this);
    auto* ub = new QHBoxLayout;
    SSCQunin = namedButton(SSFUnins, QStringLiteral("SSCQunin"), QStringLiteral("&Quit"));
    SSCUnins = namedButton(SSFUnins, QStringLiteral("SSCUnins"), QStringLiteral("&Begin"));
    ub->addWidget(SSCUnins);
    ub->addWidget(SSCQunin);
    ub->addStretch();
    ub->addWidget(Image2);
    ul->addLayout(ub);
    SSFUnins->hide();

    connect(SSPUseOD, &QPushButton::clicked, this, [this] { useOwnData(); });
    connect(SSPUseSD, &QPushButton::clicked, this, [this] { useSampleData(); });
    connect(SSPExit, &QPushButton::clicked, this, [this] { exitProgram(); });
    connect(SSPViewM, &QPushButton::clicked, this, &FrmDemo::viewManual);
    connect(Command1, &QPushButton::clicked, this, &FrmDemo::manualContinue);
    connect(Command2, &QPushButton::clicked, this, &FrmDemo::manualExit);
    connect(SSPViewH, &QPushButton::clicked, this, &FrmDemo::viewHelp);
    connect(SSPViewV, &QPushButton::clicked, this, &FrmDemo::viewVideos);
    connect(SSCommand1, &QPushButton::clicked, this, &FrmDemo::welcome);
    connect(SSPSampD, &QPushButton::clicked, this, &FrmDemo::installSampleData);
    connect(SSPVideo, &QPushButton::clicked, this, &FrmDemo::installVideos);
    // Both DOS panels share one handler, so the lambda hands over which of them was clicked.
    connect(SSPDOS, &QPushButton::clicked, this, [this] { dosVersion(SSPDOS); });
    connect(SSPCDOS, &QPushButton::clicked, this, [this] { dosVersion(SSPCDOS); });
    connect(SSPUnins, &QPushButton::clicked, this, &FrmDemo::toggleUninstall);
    connect(SSCQunin, &QPushButton::clicked, this, &FrmDemo::uninstallQuit);
    connect(SSCUnins, &QPushButton::clicked, this, &FrmDemo::uninstallBegin);
    // load() places the window itself, before showing it.
    setRestoresPositionOnLoad(false);

    // A work area lower than the design (a laptop's, scaled up, above a task bar): the rows of
    // panels close up, so each stands whole in view rather than behind a scroll bar.
    if (const int room = roomOnScreen(this).height(); room < height()) {
        // The factor is taken before the window's own height changes. With 392 pixels of room it
        // is 392 / 490 = 0.8: a panel at 406 with height 75 moves to 325 with height 60 and ends
        // at 385, in view.
        const double f = double(room) / height();
        // Direct children only: the widgets inside the manual and uninstall frames are placed by
        // those frames' layouts and must not be scaled on their own. Left edges and widths stay as
        // designed.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = w->geometry();
            w->setGeometry(g.x(), int(std::lround(g.y() * f)), g.width(), int(std::lround(g.height() * f)));
        }
        setFixedSize(width(), room);
        // Image1 was resized in the loop with the other children, so its size is already the
        // reduced one here.
        Image1->setPixmap(launcherBackground(Image1->size()));
    }
}

void FrmDemo::load() {
    qep().OptionCode = QStringLiteral("Demo");
    // Placed before it shows: a window shown first and moved after stands a moment where the
    // desktop's task bar may be.
    RestoreFormPosition(this);
    show();
    ScreenRegistry::unload(QStringLiteral("qepopen"));
    versionReminder();
    sampleCheck();
}

void FrmDemo::versionReminder() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // The file's last modification stands for its date. If the program file cannot be found, the
    // date falls back to 1899, which is old enough to bring up the reminder.
    const QDate made = exe.exists() ? exe.lastModified().date() : QDate(1899, 12, 30);
    const QDate today = QDate::currentDate();
    // Counts calendar months and ignores the day. A file of 31 January brings the message on 1
    // April (difference 3), but one of 1 January does not on 31 March (difference 2). Multiplying
    // the years by 12 keeps this right across a new year: November to February is 3.
    if ((today.year() * 12 + today.month()) - (made.year() * 12 + made.month()) > 2)
        prompts().message(QStringLiteral("This file was created on ") + made.toString(QStringLiteral("MM/dd/yy"))
                              + QStringLiteral(".  A newer version may be available."),
                          MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
}

bool FrmDemo::sampleSchoolInstalled() { return QFileInfo(sampleIdFilePath(startFolder())).isFile(); }

// Has to run again after anything that may add or remove the sample's ID file; loading, installing
// and uninstalling each call it.
void FrmDemo::sampleCheck() { SSPUseSD->setEnabled(sampleSchoolInstalled()); }

bool FrmDemo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const QVariant tip = watched->property(kTip);
        // Only widgets given a tip property take part; for others the property is invalid and the
        // current tip stays.
        if (tip.isValid()) {
            const QString tag = watched->property(kTag).toString();
            // A view panel's own tip stays away after its click until another panel is clicked.
            if (tag.isEmpty() || tag != LastPanelTag())
                setDemoTipLabel(tip.toString());
        }
    }
    return QepScreen::eventFilter(watched, event);
}

void FrmDemo::press(QPushButton* panel) {
    // A panel without a tag stores an empty string here, which lets the tips of the view panels
    // appear again.
    LastPanelTag() = panel->property(kTag).toString();
    setDemoTipLabel(QString());
}

// Goes from the own colour to yellow, and from any other colour, red included, back to the own
// colour. Handlers that show a passing pressed look must therefore call it in pairs, on their
// early returns as well.
void FrmDemo::toggleLook(QPushButton* b) {
    const QColor own = b->property(kOwnColour).value<QColor>();
    b->setProperty(kColour, b->property(kColour).value<QColor>() == own ? kYellow : own);
    paintPanel(b);
}

QString sampleIdFilePath(const QString& startFolder) {
    const QString inFolder = QStringLiteral("demodata/QEPDEMO.DAT");
    // With an empty start folder the result is relative and so resolves against the current
    // directory, the same place that startFolder() falls back to. The check for an installed
    // sample and the reading of it thus agree on the file.
    return QDir::toNativeSeparators(startFolder.isEmpty() ? inFolder : QDir(startFolder).filePath(inFolder));
}

QString launcherMediaFolder() {
    const QString cd = GetSetting(QStringLiteral("Where"), QStringLiteral("CD"), QString()).trimmed();
    // A relative path or a folder that is not there, such as an unmounted drive, is ignored. The
    // fallback below is returned without checking that it exists, so callers test for the file
    // they want.
    if (!cd.isEmpty() && QDir::isAbsolutePath(cd) && QFileInfo(cd).isDir())
        return cd;
    return QDir(startFolder()).filePath(QStringLiteral("media"));
}

QString FrmDemo::waitForMedia(const QString& relative) {
    for (;;) {
        // The folder is looked up again on each round, so a changed setting or newly placed files
        // count as soon as the user presses OK.
        const QString media = launcherMediaFolder();
        const QString path = resolveFileName(QDir(media).filePath(relative));
        if (QFileInfo::exists(path))
            return path;
        const int answer = prompts().message(QStringLiteral("%1 is missing from the program's media folder %2.  Place it there and "
                                                            "press OK to continue.")
                                                 .arg(relative, QDir::toNativeSeparators(media)),
                                             MsgButtons::OkCancel, MsgIcon::Exclamation, QStringLiteral("QEP"));
        // Any answer other than OK ends the wait; the empty result tells the caller to give up
        // without a message of its own.
        if (answer != MsgOk) {
            prompts().message(QStringLiteral("Routine Aborted"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
            return {};
        }
    }
}

void FrmDemo::showMainMenuAndClose() {
    // Must be asked before show(), which would itself make the menu present. The caller must
    // already have filled IdItems, since both the reload and the window title use them.
    const bool loaded = ScreenRegistry::find(QStringLiteral("FRMQEP")) != nullptr;
    if (loaded)
        reloadMainMenuFromIdItems(); // a menu already loaded does not run its load again
    if (QWidget* menu = ScreenRegistry::show(QStringLiteral("FRMQEP")))
        menu->setWindowTitle(QStringLiteral("Quillmere - ") + qep().IdItems[1]);
    LastPanelTag().clear();
    closeFromCode();
}

// IdItems and IdFileName change only after the school's file has been read successfully, so a
// refusal or an error on the way leaves the loaded school in place. Errors from the inner steps,
// the rethrown one included, end in the outer catch with the error screen.
bool FrmDemo::useOwnData() {
    ProgramState& s = qep();
    try {
        s.CurrentFileName = QStringLiteral("QEP.DAT");
        IdFileContents c;
        try {
            c = readIdFile(s.CurrentFileName);
        } catch (const QepError& e) {
            // Only a missing file is started afresh: a school's file that cannot be read now is
            // never written over.
            if (e.number() != err::FileNotFound)
                throw;
            // No file of the school's own: start one from the sample school's items.
            s.CurrentFileName = QStringLiteral("QEPDEMO.DAT");
            c = readSampleIdFileForStart();
            const QString answer = prompts().input(QStringLiteral("If you have any grade below 6 enter E, otherwise type H"),
                                                   QStringLiteral("Quillmere"));
            // Only the first letter counts, in either case: "high" becomes "H". An empty answer
            // gives an empty level and stops here, before the folder is worked out or a file
            // written.
            const QString level = answer.left(1).toUpper();
            if (level != u"E" && level != u"H")
                return false; // nothing is written
            // The stored program folder is the last school's this user saved: a school's
            // folders are its own unless the office names others inside them.
            const NewSchoolFolder folder =
                newSchoolFolder(GetSetting(QStringLiteral("Where"), QStringLiteral("HD"), QString()), startFolder());
            if (!folder.refused.isEmpty())
                prompts().message(folder.refused, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Quillmere"));
            makeNewSchoolItems(c.items, level, folder.item);
            s.CurrentFileName = QStringLiteral("QEP.DAT");
            writeIdFile(s.CurrentFileName, c.items);
        }
        s.CurrentFileName = QStringLiteral("QEP.DAT");
        // A file just created is read back like an existing one, so both cases go on with what is
        // really on disk. The exam labels are normalised in memory only; this function does not
        // write them back.
        c = readIdFile(s.CurrentFileName);
        normaliseExamLabels(c.items);
        s.IdItems = c.items;
        s.IdFileName = s.CurrentFileName;
    } catch (QepError& e) {
        showErrorScreen(e);
        return false;
    }
    // The colour is set outright rather than toggled, so choosing the panel again cannot turn it
    // back to its resting look.
    SSPUseOD->setProperty(kColour, kRed);
    paintPanel(SSPUseOD);
    setDemoTipLabel(QString());
    // The school's folders and years, also when the menu ran on the sample before.
    setFoldersFromItems();
    s.ProgramPath = withTrailingSeparator(QDir::toNativeSeparators(s.StartFolder));
    // The start folder is the default; item 37 replaces it only when it yields a folder. IdItems
    // must hold the new school by now.
    if (const QString p = folderFromItem(s.IdItems[37]); !p.isEmpty())
        s.ProgramPath = p;
    const QString programPath = s.ProgramPath;
    showMainMenuAndClose();
    // The value was kept in a local while the menu opened and is put back here, so a ProgramPath
    // set during the menu's loading does not last. After the launcher has closed, only this local
    // and the program-wide state are used.
    s.ProgramPath = programPath;
    return true;
}

// Unlike useOwnData(), this creates nothing: a missing or unreadable sample file leads to the
// error screen and false, with IdItems, IdFileName and the panel's colour unchanged.
bool FrmDemo::useSampleData() {
    ProgramState& s = qep();
    try {
        // The sample school's folder is found from the start folder: once the program runs on
        // the sample, DataPath already is that folder.
        s.CurrentFileName = sampleIdFilePath(s.StartFolder);
        IdFileContents c = readIdFile(s.CurrentFileName);
        normaliseExamLabels(c.items);
        s.IdItems = c.items;
        s.IdFileName = s.CurrentFileName;
    } catch (QepError& e) {
        showErrorScreen(e);
        return false;
    }
    SSPUseSD->setProperty(kColour, kRed);
    paintPanel(SSPUseSD);
    setDemoTipLabel(QString());
    setFoldersFromItems();
    showMainMenuAndClose();
    return true;
}

void FrmDemo::exitProgram() {
    setDemoTipLabel(QString());
    LastPanelTag().clear();
    // Data files are closed before the window and the program end, as nothing after quitProgram()
    // can be relied on to do it.
    open_files::closeAll();
    closeFromCode();
    // exit() rather than quit(): quit() would first close every window, running their close questions.
    quitProgram(0);
}

void FrmDemo::viewManual() {
    press(SSPViewM);
    toggleLook(SSPViewM);
    // The frame follows the panel's look: the first click turns red to yellow and shows it, a
    // second turns yellow back to red and hides it.
    SSPManual->setVisible(pressed(SSPViewM));
    SSPManual->raise();
}

void FrmDemo::manualExit() {
    // Counts on the panel being pressed, which holds while the manual frame is in view; toggling
    // at another time would press it instead.
    toggleLook(SSPViewM);
    SSPManual->hide();
}

void FrmDemo::manualContinue() {
    toggleLook(SSPViewM);
    SSPManual->hide();
    const char* file = OPTManual[0]->isChecked() ? "manual/pdf/qep_man.pdf"
                       : OPTManual[2]->isChecked() ? "manual/rtf/qepmantc.rtf"
                                                   : "manual/word/qepmantc.doc";
    // No manual comes with this version: one is opened only where the office has put it.
    for (const QString& folder : {startFolder(), launcherMediaFolder()}) {
        // The start folder is searched before the media folder, so a manual placed there wins, and
        // the search ends at the first file found.
        const QString path = resolveFileName(QDir(folder).filePath(QLatin1String(file)));
        if (QFileInfo(path).isFile()) {
            opener()(path);
            return;
        }
    }
    prompts().message(QStringLiteral("The manual is not part of this version of Quillmere."), MsgButtons::Ok, MsgIcon::Information,
                      QStringLiteral("QEP"));
}

void FrmDemo::viewHelp() {
    // Only the tag and the tip change; this panel gets no pressed look, so there is nothing to
    // undo after the help call.
    press(SSPViewH);
    showHelp(this, QStringLiteral("QEPHELP.HLP"), HelpCommand::Contents);
}

void FrmDemo::viewVideos() {
    press(SSPViewV);
    toggleLook(SSPViewV);
    // Lets the pressed look be painted before the menu is built, which would otherwise hold up the
    // drawing.
    QApplication::processEvents();
    QWidget* menu = ScreenRegistry::has(QStringLiteral("FRMDEMOM")) ? ScreenRegistry::show(QStringLiteral("FRMDEMOM")) : nullptr;
    // Undone before the result is tested, so the panel is at rest again both when the launcher
    // stays open and when it closes.
    toggleLook(SSPViewV);
    if (!menu) {
        prompts().message(QStringLiteral("The demonstrations menu is not part of this version."), MsgButtons::Ok, MsgIcon::Information,
                          QStringLiteral("QEP"));
        return;
    }
    QApplication::processEvents();
    closeFromCode();
}

void FrmDemo::welcome() {
    setDemoTipLabel(QString());
    // The welcome video plays in the desktop's player, as the tutorial videos do.
    QString file;
    for (const QString& folder : {startFolder(), launcherMediaFolder()}) {
        for (const QString& type : videoFileTypes()) {
            const QFileInfo fi(resolveFileName(QDir(folder).filePath(QStringLiteral("welcome.") + type)));
            if (fi.isFile()) {
                file = fi.absoluteFilePath();
                // Leaves only the loop over file types; the test after that loop ends the one over
                // folders. The start folder therefore wins over the media folder, and within a
                // folder the order of videoFileTypes() decides.
                break;
            }
        }
        if (!file.isEmpty())
            break;
    }
    // One message covers both a video that is not there and an opener that reports failure; the
    // empty test comes first, so the opener is never called without a file.
    if (file.isEmpty() || !opener()(file))
        prompts().message(QStringLiteral("The Video is not available."), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
    QApplication::processEvents();
}

void FrmDemo::installSampleData() {
    press(SSPSampD);
    toggleLook(SSPSampD);
    const QString start = startFolder();
    const QString installed = QDir(start).filePath(sample::kDataFolderName);
    // A sample the user has practised on is replaced whole: asked once more, No the default.
    // The ID file alone, as the program is installed, is no school yet.
    QStringList held = QDir(installed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    held.removeIf([](const QString& n) { return n.compare(QStringLiteral("QEPDEMO.DAT"), Qt::CaseInsensitive) == 0; });
    if (!held.isEmpty()
        && prompts().message(QStringLiteral("The sample school in %1 will be written afresh: every change made to it is "
                                            "lost.  Install it again?")
                                 .arg(QDir::toNativeSeparators(installed)),
                             MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("QEP"), 1)
               != MsgYes) {
        toggleLook(SSPSampD);
        sampleCheck();
        return;
    }
    // Written afresh beside the old one, then swapped in whole: a failed or stopped install
    // leaves the sample school as it was.
    QTemporaryDir work(QDir(start).filePath(QStringLiteral(".demodata-install-XXXXXX")));
    // Set to true only after the swap, so a work folder that could not be made or an incomplete
    // sample ends in the failure message without a branch of its own.
    bool done = false;
    if (work.isValid()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sample::generateSampleSchool(work.path());
        QApplication::restoreOverrideCursor();
        const QString fresh = QDir(work.path()).filePath(sample::kDataFolderName);
        const QString target = QDir(start).filePath(sample::kDataFolderName);
        const QString old = QDir(work.path()).filePath(QStringLiteral("previous"));
        // The new sample must contain its ID file before the installed one is touched.
        if (QFileInfo(QDir(fresh).filePath(QStringLiteral("QEPDEMO.DAT"))).isFile()) {
            const bool hadOld = QFileInfo(target).isDir();
            // The old folder has to move away first because QDir::rename() does not replace an
            // existing target. It goes into the work folder and is deleted with it after a
            // successful swap.
            if (!hadOld || QDir().rename(target, old)) {
                if (QDir().rename(fresh, target)) {
                    done = true;
                    try {
                        // The ID file is kept in two places: inside the sample folder, moved with
                        // it above, and directly in the start folder, written here.
                        copyThroughTemporary(QDir(work.path()).filePath(QStringLiteral("QEPDEMO.DAT")),
                                             QDir(start).filePath(QStringLiteral("QEPDEMO.DAT")));
                    } catch (const QepError&) {
                        done = false;
                    }
                } else if (hadOld) {
                    QDir().rename(old, target);
                }
            }
        }
    }
    if (done)
        prompts().message(QStringLiteral("Installation successful"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
    else
        prompts().message(QStringLiteral("The sample school could not be installed in %1.").arg(QDir::toNativeSeparators(start)),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
    toggleLook(SSPSampD);
    sampleCheck();
}

void FrmDemo::installVideos() {
    press(SSPVideo);
    toggleLook(SSPVideo);
    // What is awaited is the folder "video" in the media folder. After Cancel the path is empty,
    // and only the panel's look is put back.
    const QString from = waitForMedia(QStringLiteral("video"));
    if (!from.isEmpty()) {
        const QString to = resolveFileName(videoFolder());
        QDir().mkpath(to);
        bool ok = true;
        // Only media files: nothing that could run is installed.
        const QStringList types = videoFileTypes();
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files, QDir::Name)) {
            // The suffix is the part after the last dot, in lower case, so "Intro.Part1.AVI" is
            // compared as "avi"; the list is expected to hold lower-case entries.
            if (!types.contains(f.suffix().toLower()))
                continue;
            try {
                copyThroughTemporary(f.absoluteFilePath(), QDir(to).filePath(f.fileName()));
            } catch (const QepError&) {
                // A file that fails does not stop the others; the failure is remembered for the
                // single message after the loop.
                ok = false;
            }
        }
        prompts().message(ok ? QStringLiteral("Installation successful")
                             : QStringLiteral("Some videos could not be copied to %1.").arg(QDir::toNativeSeparators(to)),
                          MsgButtons::Ok, ok ? MsgIcon::None : MsgIcon::Critical, QStringLiteral("Quillmere"));
    }
    toggleLook(SSPVideo);
}

void FrmDemo::dosVersion(QPushButton* panelPressed) {
    press(panelPressed);
    prompts().message(kNotInThisVersion, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
}

void FrmDemo::toggleUninstall() {
    press(SSPUnins);
    toggleLook(SSPUnins);
    // The frame's own visibility decides here, not the panel's look. The two stay in step because
    // uninstallQuit() also changes both together.
    SSFUnins->setVisible(!SSFUnins->isVisible());
    SSFUnins->raise();
}

void FrmDemo::uninstallQuit() {
    SSFUnins->hide();
    toggleLook(SSPUnins);
}

// The boxes are handled independently and in order, each with its own message, so several parts
// can be chosen at once.
void FrmDemo::uninstallBegin() {
    const QString title = QStringLiteral("Quillmere");
    if (Check1[0]->isChecked()) {
        // Removes the sample folder only; the ID file that the install places directly in the
        // start folder stays.
        removeTree(resolveFileName(QDir(startFolder()).filePath(sample::kDataFolderName)));
        prompts().message(QStringLiteral("Sample Data Uninstalled"), MsgButtons::Ok, MsgIcon::None, title);
        // With its ID file gone, the sample panel must be disabled at once.
        sampleCheck();
    }
    if (Check1[1]->isChecked())
        prompts().message(kNotInThisVersion, MsgButtons::Ok, MsgIcon::None, title);
    if (Check1[2]->isChecked()) {
        const QString folder = resolveFileName(videoFolder());
        removeTree(folder);
        prompts().message(QStringLiteral("Videos Uninstalled"), MsgButtons::Ok, MsgIcon::None, title);
    }
    // The program does not remove itself; it only tells the user how. The executable's file name
    // stands in for the package name, and the one argument fills both places marked %1.
    if (Check1[3]->isChecked())
        prompts().message(QStringLiteral("To uninstall QEP:\r\n1. terminate this program.\r\n2. Remove the package %1 with the "
                                         "package manager that installed it, for example: apt remove %1\r\n3. Your school's data "
                                         "folders are left in place; delete them yourself once you have a copy.")
                              .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                          MsgButtons::Ok, MsgIcon::None, title);
    // Reached with no box ticked as well, so Begin always hides the frame and returns the
    // Uninstall panel to its resting look.
    uninstallQuit();
}

void FrmDemo::queryUnload(bool&, int reason) {
    // When the user closes the window, the whole program ends, with the data files closed first.
    // For any other reason nothing happens here, and cancel is never set, so this function refuses
    // no close.
    if (reason == ReasonUser) {
        setDemoTipLabel(QString());
        LastPanelTag().clear();
        open_files::closeAll();
        quitProgram(0, true);
    }
}

// Has to run before these names are asked for. viewVideos() looks up "FRMDEMOM" by exactly this
// name and reports the menu as not included when it is not registered.
void registerLauncherScreens() {
    ScreenRegistry::add(QStringLiteral("FrmDemo"), [] { return new FrmDemo; });
    ScreenRegistry::add(QStringLiteral("FRMDEMOM"), [] { return new FRMDEMOM; });
}

} // namespace qm

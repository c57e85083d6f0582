#include "launcher/launcher.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

FrmDemo::FrmDemo(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FrmDemo"));
    setWindowTitle(QStringLiteral("Quillmere - Help and Demonstrations"));
    auto* lay = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("Welcome to Quillmere.\n\nThis machine has no school file of its own yet.  "
                                "Start with your own data, or look around the sample school first."),
                             this);
    intro->setWordWrap(true);
    lay->addWidget(intro);
    SSPUseOD = new QPushButton(QStringLiteral("Use own data"), this);
    SSPUseOD->setObjectName(QStringLiteral("SSPUseOD"));
    SSPUseSD = new QPushButton(QStringLiteral("Use Sample Data"), this);
    SSPUseSD->setObjectName(QStringLiteral("SSPUseSD"));
    SSPExit = new QPushButton(QStringLiteral("E&xit"), this);
    SSPExit->setObjectName(QStringLiteral("SSPExit"));
    for (QPushButton* b : {SSPUseOD, SSPUseSD, SSPExit})
        lay->addWidget(b);
    connect(SSPUseOD, &QPushButton::clicked, this, [this] { useOwnData(); });
    connect(SSPUseSD, &QPushButton::clicked, this, [this] { useSampleData(); });
    connect(SSPExit, &QPushButton::clicked, this, [this] { exitProgram(); });
    resize(420, 260);
    setRestoresPositionOnLoad(false);
}

void FrmDemo::load() {
    qep().OptionCode = QStringLiteral("Demo");
    show();
    RestoreFormPosition(this);
    ScreenRegistry::unload(QStringLiteral("qepopen"));
}

QString sampleIdFilePath(const QString& startFolder) {
    const QString inFolder = QStringLiteral("demodata/QEPDEMO.DAT");
    return QDir::toNativeSeparators(startFolder.isEmpty() ? inFolder : QDir(startFolder).filePath(inFolder));
}

static void showMainMenuAndClose(FrmDemo* launcher) {
    const bool loaded = ScreenRegistry::find(QStringLiteral("FRMQEP")) != nullptr;
    if (QWidget* menu = ScreenRegistry::show(QStringLiteral("FRMQEP"))) {
        menu->setWindowTitle(QStringLiteral("Quillmere - ") + qep().IdItems[1]);
        if (loaded)
            refreshMainMenuCaptions(); // a menu already loaded does not run its load again
    }
    launcher->closeFromCode();
}

bool FrmDemo::useOwnData() {
    ProgramState& s = qep();
    try {
        s.CurrentFileName = QStringLiteral("QEP.DAT");
        IdFileContents c;
        try {
            c = readIdFile(s.CurrentFileName);
        } catch (const QepError&) {
            // No file of the school's own: start one from the sample school's items.
            s.CurrentFileName = QStringLiteral("QEPDEMO.DAT");
            c = readIdFile(s.CurrentFileName);
            const QString answer = prompts().input(QStringLiteral("If you have any grade below 6 enter E, otherwise type H"),
                                                   QStringLiteral("Quillmere"));
            const QString level = answer.left(1).toUpper();
            if (level != u"E" && level != u"H")
                return false; // nothing is written
            c.items[41] = level;
            c.items[1] = QStringLiteral("My School");
            const QString hd = GetSetting(QStringLiteral("Where"), QStringLiteral("HD"), QString());
            for (int n : {37, 38, 53, 55})
                c.items[n] = hd;
            s.CurrentFileName = QStringLiteral("QEP.DAT");
            writeIdFile(s.CurrentFileName, c.items);
        }
        s.CurrentFileName = QStringLiteral("QEP.DAT");
        c = readIdFile(s.CurrentFileName);
        normaliseExamLabels(c.items);
        s.IdItems = c.items;
        s.IdFileName = s.CurrentFileName;
    } catch (QepError& e) {
        showErrorScreen(e);
        return false;
    }
    s.ProgramPath = withTrailingSeparator(QDir::toNativeSeparators(s.StartFolder));
    if (const QString p = folderFromItem(s.IdItems[37]); !p.isEmpty())
        s.ProgramPath = p;
    showMainMenuAndClose(this);
    return true;
}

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
    setFoldersFromItems();
    showMainMenuAndClose(this);
    return true;
}

void FrmDemo::exitProgram() {
    open_files::closeAll();
    closeFromCode();
    // exit() rather than quit(): quit() would first close every window, running their close questions.
    QCoreApplication::exit(0);
}

void FrmDemo::queryUnload(bool&, int reason) {
    if (reason == ReasonUser) {
        open_files::closeAll();
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
}

void registerLauncherScreens() {
    ScreenRegistry::add(QStringLiteral("FrmDemo"), [] { return new FrmDemo; });
}

} // namespace qm

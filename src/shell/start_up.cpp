/*
 * Brings the program from launch to its first window. start() builds the splash if there is a
 * delay, reads the ID file into the shared program state, derives the program folder from it, and
 * then opens the main menu or the demo screen. Reading falls back from the school's file to the
 * sample in the start folder and then to the installed sample, and the result code tells start()
 * which one was used. Read errors go to the error screen, where the user may retry or give up.
 */
#include "shell/start_up.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QThread>
#include <QVBoxLayout>

namespace qm {

qepopen::qepopen(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("qepopen"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // start() restores the position itself, once buildSplash() has set the size.
    setRestoresPositionOnLoad(false);
}

// The splash is made only when it is to be seen: without a delay the menu comes at once.
void qepopen::buildSplash() {
    // Label1 doubles as the mark that the splash is built; a second pass would try to add another
    // layout to the same widget.
    if (Label1)
        return;
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 24, 24, 16);
    auto* title = new QLabel(QStringLiteral("Quillmere"), this);
    QFont f = title->font();
    f.setPointSize(28);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto* sub = new QLabel(tr("School office administration"), this);
    sub->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(QStringLiteral(" Win32 Version 03/09/05"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight);
    lay->addWidget(title);
    lay->addWidget(sub);
    lay->addStretch();
    lay->addWidget(Label1);
    setStyleSheet(QStringLiteral("qm--qepopen { background: #0000ff; } QLabel { color: white; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(pal);
    resize(440, 260);
}

// While the flag is 1 the wait loop in start() goes on; another double-click sets it back to 0 and
// lets the loop end.
void qepopen::mouseDoubleClickEvent(QMouseEvent*) { HoldFlag = HoldFlag == 0 ? 1 : 0; }

int qepopen::splashMilliseconds() {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue("QM_SPLASH_MS", &ok);
    // A variable that is unset or not a whole number gives 700, and a negative one is raised to 0,
    // which means no splash at all: "-5" gives 0, "abc" gives 700.
    return ok ? std::max(0, v) : 700;
}

QString versionLabelText(const QString& executablePath) {
    const QFileInfo fi(executablePath);
    // Without a file there is no date to read, so the label keeps the same fixed text
    // buildSplash() gives it.
    if (!fi.exists())
        return QStringLiteral(" Win32 Version 03/09/05");
    const QString date = QLocale::system().toString(fi.lastModified().date(), QLocale::ShortFormat);
    return QStringLiteral(" Win32 Version ") + date.section(u' ', 0, 0);
}

QString startUpProgramPath(const QString& startFolder, const QString& item37) {
    QString p = withTrailingSeparator(QDir::toNativeSeparators(startFolder));
    // Item 37 replaces the start folder outright; the two are not joined.
    const QString fromItem = folderFromItem(item37);
    if (!fromItem.isEmpty())
        p = fromItem;
    return p;
}

namespace {
QString& installedDataFolderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString installedDataFolder() {
    const QString& set = installedDataFolderOverride();
    if (!set.isEmpty())
        return set;
    // The path is relative to the folder of the executable, so the application object must exist
    // before this is called. cleanPath() resolves any ".." steps, which keeps the folder readable
    // in the error text below.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QM_SHARE_FROM_PROGRAM)));
}

void setInstalledDataFolder(const QString& folder) { installedDataFolderOverride() = folder; }

IdFileContents readSampleIdFileForStart(bool* installed) {
    const QString name = QStringLiteral("QEPDEMO.DAT");
    // Cleared before the first read, so the caller has a defined value on every way out,
    // exceptions included.
    if (installed)
        *installed = false;
    try {
        return readIdFile(name);
    } catch (const QepError& e) {
        // Only a missing file leads on to the installed copy. Any other error is passed up, so a
        // sample file that is present but unreadable is reported and not silently replaced by
        // another.
        if (e.number() != err::FileNotFound)
            throw;
    }
    const QString copy = QDir(installedDataFolder()).filePath(name);
    try {
        IdFileContents c = readIdFile(copy);
        if (installed)
            *installed = true;
        return c;
    } catch (const QepError& e) {
        // A program never installed has no such folder either.
        if (e.number() != err::FileNotFound && e.number() != err::PathNotFound)
            throw;
    }
    const QString start = QDir::toNativeSeparators(QDir::currentPath());
    // Reached only when both copies are missing. The error carries the bare file name, while the
    // text names both folders that were searched.
    throw QepError(err::FileNotFound, name,
                   QStringLiteral("The start folder %1 holds neither the school's ID file QEP.DAT nor the sample school's "
                                  "QEPDEMO.DAT, and the QEPDEMO.DAT installed with the program is not in %2 either.  Start the "
                                  "program in the school's folder (the folder that holds QEP.DAT), or install the program again.")
                       .arg(start, QDir::toNativeSeparators(installedDataFolder())));
}

int readStartUpIdFile() {
    ProgramState& s = qep();
    bool demo = false;
    // Each retry starts again with QEP.DAT, so a file put in place while the error screen was up
    // is picked up. The loop ends with a successful read or with a verdict other than retry.
    for (;;) {
        try {
            IdFileContents c;
            bool installed = false;
            s.CurrentFileName = QStringLiteral("QEP.DAT");
            try {
                c = readIdFile(s.CurrentFileName);
            } catch (const QepError& e) {
                if (e.number() != err::FileNotFound)
                    throw;
                // Both are set before the sample is read, so that a failure there is reported as
                // step 5 and later messages name the sample file.
                demo = true;
                s.CurrentFileName = QStringLiteral("QEPDEMO.DAT");
                c = readSampleIdFileForStart(&installed);
            }
            if (c.linesRead < kIdItemCount) {
                // A short ID file is read as far as it goes; the rest of the items are empty.
                prompts().message(QStringLiteral("The file %1 has only %2 lines of the 150 it should have.  "
                                                 "The missing items are taken as empty.")
                                      .arg(s.CurrentFileName)
                                      .arg(c.linesRead),
                                  MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Warning"));
            }
            normaliseExamLabels(c.items);
            // The shared items change only after a read has succeeded; a failed pass leaves the
            // previous IdItems and IdFileName as they were.
            s.IdItems = c.items;
            s.IdFileName = s.CurrentFileName;
            return demo ? (installed ? -2 : -1) : 0;
        } catch (QepError& e) {
            // Step 4 stands for reading QEP.DAT, step 5 for the sample.
            e.atStep(demo ? 5 : 4);
            if (showErrorScreen(e) != VerdictRetry)
                return 1;
        }
    }
}

int warnAboutIdItems() {
    const ProgramState& s = qep();
    const QStringList problems = idItemProblems(s.IdItems, s.CurrentFileName, s.StartFolder);
    // All problems share one box, one to a line; with none, no box appears and the result is 0.
    if (!problems.isEmpty())
        prompts().message(problems.join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\nFiles of the school cannot be found until this is corrected with "
                                             "\"EI - Enter/Edit ID file\"."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Warning"));
    return int(problems.size());
}

bool qepopen::start() {
    ProgramState& s = qep();
    // The task bar and the window switcher show the program's logo on every window.
    QApplication::setWindowIcon(logoIcon());
    s.OptionCode = QStringLiteral("open");
    const int delay = splashMilliseconds();
    if (delay > 0) {
        buildSplash();
        // Comes after buildSplash(), whose resize() would otherwise override a restored size.
        RestoreFormPosition(this);
    }
    HoldFlag = 0;
    const int read = readStartUpIdFile();
    // The user has already seen the error screen, so the start ends without another message.
    if (read == 1)
        return false;
    const bool demo = read < 0;
    // The installed copy of the sample's ID file names folders of the sample, which a new
    // school's start folder does not hold: it is only what "Use own data" starts from.
    if (read != -2)
        warnAboutIdItems();
    // Has to wait for the ID file, because item 37 comes from it.
    s.ProgramPath = startUpProgramPath(s.StartFolder, s.IdItems[37]);
    if (delay > 0) {
        // Label1 exists only when buildSplash() ran, so this must stay under the same delay test.
        Label1->setText(versionLabelText(QCoreApplication::applicationFilePath()));
        show();
        // Lets the splash paint before the sleep below blocks the interface thread; without it the
        // window could stay blank for the whole delay.
        QApplication::processEvents();
        // The splash stays up a moment with the interface held, so the start does not flicker past.
        QThread::msleep(static_cast<unsigned long>(delay));
        while (HoldFlag == 1)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    QApplication::processEvents();
    // Both sample results, -1 and -2, open the demo screen; 0 opens the main menu.
    const QString next = demo ? QStringLiteral("FrmDemo") : QStringLiteral("FRMQEP");
    if (!ScreenRegistry::show(next)) {
        showErrorScreen(QepError(err::FileNotFound, next, QStringLiteral("The window %1 could not be opened").arg(next)));
        return false;
    }
    return true;
}

} // namespace qm

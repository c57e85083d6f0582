#include "app/register_all.h"
#include "launcher/demo_menu.h"
#include "launcher/launcher.h"
#include "sample/sample.h"
#include "shell/demo_tool_tip.h"
#include "shell/id_file.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "shell/main_menu.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace qm;

// Records the files the desktop is asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    QStringList files;
public slots:
    void open(const QUrl& url) { files << QFileInfo(url.toLocalFile()).fileName(); }
};

class TestLauncher : public QObject {
    Q_OBJECT
    static FrmDemo* openLauncher() {
        return qobject_cast<FrmDemo*>(ScreenRegistry::show(QStringLiteral("FrmDemo")));
    }
private slots:
    void initTestCase() { registerAllScreens(); }

    void ownDataAnsweredHCreatesTheIdFile() {
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        QVERIFY(readStartUpIdFile() == -1);
        FrmDemo* demo = openLauncher();
        QVERIFY(demo);
        sb.prompts.answer(QStringLiteral("high"));
        QVERIFY(demo->useOwnData());
        const IdFileContents c = readIdFile(QStringLiteral("QEP.DAT"));
        QCOMPARE(c.linesRead, 150);
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")).count("\r\n"), 150);
        QCOMPARE(c.items[1], QStringLiteral("My School"));
        QCOMPARE(c.items[41], QStringLiteral("H"));
        QCOMPARE(c.items[38], QString()); // no "Where"/"HD" setting yet
        QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
        QVERIFY(menu);
        QCOMPARE(menu->windowTitle(), QStringLiteral("Quillmere - My School"));
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();
    }

    void ownDataWithOtherAnswerWritesNothing() {
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        FrmDemo* demo = openLauncher();
        sb.prompts.answer(QStringLiteral("x"));
        QVERIFY(!demo->useOwnData());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("QEP.DAT"))));
        demo->closeFromCode();
        QApplication::processEvents();
    }

    // The stored program folder is taken where it lies in the start folder; another school's is
    // said and left.
    void ownDataTakesTheProgramFolderSettingOnlyInItsOwnFolder_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("said");
        QTest::newRow("a folder inside the start folder") << "<start>/office\\" << "<start>/office\\" << false;
        QTest::newRow("another school's folder") << "/srv/qep\\" << "" << true;
    }
    void ownDataTakesTheProgramFolderSettingOnlyInItsOwnFolder() {
        QFETCH(QString, stored);
        QFETCH(QString, item);
        QFETCH(bool, said);
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        QVERIFY(QDir().mkpath(sb.path(QStringLiteral("office"))));
        stored.replace(QStringLiteral("<start>"), sb.path());
        item.replace(QStringLiteral("<start>"), sb.path());
        SaveSetting(QStringLiteral("Where"), QStringLiteral("HD"), stored);
        FrmDemo* demo = openLauncher();
        sb.prompts.answer(QStringLiteral("E"));
        QVERIFY(demo->useOwnData());
        const IdFileContents c = readIdFile(QStringLiteral("QEP.DAT"));
        for (int n : {37, 38, 53, 55})
            QCOMPARE(c.items[n], item);
        QCOMPARE(c.items[41], QStringLiteral("E"));
        const QStringList texts = sb.prompts.texts();
        QCOMPARE(texts.size(), said ? 2 : 1); // the school's level, and the folder not taken
        if (said)
            QVERIFY2(texts[1].contains(QStringLiteral("/srv/qep\\")) && texts[1].contains(sb.path()), qPrintable(texts[1]));
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();
    }

    void sampleDataOpensTheMenuOnTheSampleSchool() {
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        FrmDemo* demo = openLauncher();
        QVERIFY(demo->useSampleData());
        QCOMPARE(qep().DataPath, QStringLiteral("demodata\\"));
        QCOMPARE(qep().CurrentYearCode.str(), QStringLiteral("26"));
        QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
        QVERIFY(menu);
        QVERIFY(menu->windowTitle().startsWith(QStringLiteral("Quillmere - Harrowgate")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("QEP.DAT"))));
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();
    }

    // On the sample school the data folder already is the sample's folder: Help/Demo, then
    // "Use Sample Data", finds the sample's ID file from the start folder and opens the menu.
    void sampleDataFromHelpDemoOnTheSampleSchool() {
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        QCOMPARE(readStartUpIdFile(), -1);
        auto* menu = qobject_cast<FRMQEP*>(ScreenRegistry::show(QStringLiteral("FRMQEP")));
        QVERIFY(menu);
        QCOMPARE(qep().DataPath, QStringLiteral("demodata\\"));
        menu->CMDHELP->click();
        auto* demo = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(demo);
        QVERIFY(!menu->isVisible());
        demo->SSPUseSD->click();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts(), QStringList());
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(menu->isVisible());
        QVERIFY(menu->windowTitle().startsWith(QStringLiteral("Quillmere - Harrowgate")));
        QCOMPARE(qep().DataPath, QStringLiteral("demodata\\"));
        // The ID-file editor then offers the file in use.
        QVERIFY(QFileInfo(qep().IdFileName).isFile());
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();
    }

    // A new user's first run through the real screens: started without the school's ID file,
    // the program opens the launcher; Install Sample Data, Use Sample Data, Help/Demo back to
    // the launcher, the demonstrations menu's tip and a video, Terminate, Use own data; started
    // again, the program goes straight to the school's menu.
    void newUserFirstRun() {
        test::Sandbox sb;
        qputenv("QM_SPLASH_MS", "0");
        // Installed: the program and the sample's ID files, none of the sample school's data yet.
        sample::writeIdFiles(sb.path());
        auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        QVERIFY(open && open->start());
        auto* demo = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(demo && demo->isVisible());
        test::keepScreenShot(demo, QStringLiteral("new_user_1_launcher"));

        demo->SSPSampD->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Installation successful"));
        QVERIFY(QFileInfo(sb.path(QStringLiteral("demodata/STUDENT.L26"))).isFile());
        QVERIFY(demo->SSPUseSD->isEnabled());
        demo->SSPUseSD->click();
        QApplication::processEvents();
        auto* menu = qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP")));
        QVERIFY(menu && menu->isVisible());
        QVERIFY(menu->windowTitle().startsWith(QStringLiteral("Quillmere - Harrowgate")));
        test::keepScreenShot(menu, QStringLiteral("new_user_2_sample_menu"));

        menu->CMDHELP->click();
        demo = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(demo && demo->isVisible());
        QVERIFY(!menu->isVisible());
        demo->SSPViewV->click();
        QApplication::processEvents();
        auto* videos = qobject_cast<FRMDEMOM*>(ScreenRegistry::find(QStringLiteral("FRMDEMOM")));
        QVERIFY(videos && videos->isVisible());
        videos->option(QStringLiteral("OPTQEPAL"), 0)->click();
        QCOMPARE(demoToolTip().label(), wrapDemoTip(QStringLiteral("Create or edit an individual alum's record.")));
        // The sample's program folder is its data folder: its videos sit in "demodata/video".
        sb.writeBytes(QStringLiteral("demodata/video/ALEA.mp4"), "video");
        OpenedFiles opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        videos->findChild<QPushButton*>(QStringLiteral("SSCALEA"))->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opened.files, QStringList{QStringLiteral("ALEA.mp4")});
        test::keepScreenShot(videos, QStringLiteral("new_user_3_demonstrations"));
        videos->CMDMMTER->click();
        QApplication::processEvents();
        demo = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(demo && demo->isVisible());

        sb.prompts.answer(QStringLiteral("high"));
        demo->SSPUseOD->click();
        QApplication::processEvents();
        QVERIFY(QFileInfo(sb.path(QStringLiteral("QEP.DAT"))).isFile());
        menu = qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP")));
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->windowTitle(), QStringLiteral("Quillmere - My School"));
        test::keepScreenShot(menu, QStringLiteral("new_user_4_own_menu"));
        QCOMPARE(sb.prompts.texts().size(), 2);

        // Started again: the school's own ID file, straight to its menu.
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();
        resetProgramState();
        qep().StartFolder = sb.path();
        open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        QVERIFY(open && open->start());
        QCOMPARE(qep().IdFileName, QStringLiteral("QEP.DAT"));
        menu = qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP")));
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->windowTitle(), QStringLiteral("Quillmere - My School"));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FrmDemo")) || !ScreenRegistry::find(QStringLiteral("FrmDemo"))->isVisible());
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();
        qunsetenv("QM_SPLASH_MS");
    }

    // The program as installed, started in an empty folder: the start reads the sample's ID
    // file installed with the program and opens the launcher without a word about the sample's
    // folders; "Use own data" writes the school's own QEP.DAT, which names none of the sample's
    // people or folders, and opens the school's menu.
    void newSchoolInAnEmptyFolder() {
        test::Sandbox sb;
        QTemporaryDir installed;
        sample::writeSampleIdFile(installed.filePath(QStringLiteral("QEPDEMO.DAT")));
        const IdItemArray sample = readIdFile(installed.filePath(QStringLiteral("QEPDEMO.DAT"))).items;
        setInstalledDataFolder(installed.path());
        qputenv("QM_SPLASH_MS", "0");
        auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        const bool started = open && open->start();
        qunsetenv("QM_SPLASH_MS");
        QVERIFY2(started, qPrintable(sb.prompts.texts().join(u'|')));
        auto* demo = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(demo && demo->isVisible());
        QCOMPARE(sb.prompts.texts(), QStringList());
        QVERIFY(!demo->SSPUseSD->isEnabled()); // no sample school here

        sb.prompts.answer(QStringLiteral("H"));
        demo->SSPUseOD->click();
        QApplication::processEvents();
        setInstalledDataFolder({});
        auto* menu = qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP")));
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->windowTitle(), QStringLiteral("Quillmere - My School"));
        QCOMPARE(sb.prompts.texts().size(), 1); // the school's level, and no warning
        const IdFileContents own = readIdFile(QStringLiteral("QEP.DAT"));
        QCOMPARE(own.linesRead, 150);
        for (int n = 1; n <= kIdItemCount; ++n) {
            const QString& item = own.items[size_t(n)];
            QVERIFY2(!item.contains(sample::kDataFolderName, Qt::CaseInsensitive), qPrintable(item));
            // The sample's staff, titles and numbers.
            for (int p : {7, 8, 16, 17, 18, 19, 42, 43, 60, 63})
                QVERIFY2(!item.contains(sample[size_t(p)]), qPrintable(QStringLiteral("item %1: %2").arg(n).arg(item)));
        }
        QVERIFY(own.items[64].trimmed().isEmpty()); // the record card prints the school's heading
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("QEPDEMO.DAT"))));
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();
    }

    void sampleIdFileFromTheStartFolder_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("path");
        QTest::newRow("a folder") << "/srv/school" << "/srv/school/demodata/QEPDEMO.DAT";
        QTest::newRow("ending in a separator") << "/srv/school/" << "/srv/school/demodata/QEPDEMO.DAT";
        QTest::newRow("none known") << "" << "demodata/QEPDEMO.DAT";
    }
    void sampleIdFileFromTheStartFolder() {
        QFETCH(QString, start);
        QFETCH(QString, path);
        QCOMPARE(sampleIdFilePath(start), path);
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"

#include "app/register_all.h"
#include "launcher/launcher.h"
#include "sample/sample.h"
#include "shell/id_file.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "shell/main_menu.h"
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>

using namespace qm;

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

    void ownDataUsesTheProgramFolderSetting() {
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        SaveSetting(QStringLiteral("Where"), QStringLiteral("HD"), QStringLiteral("/srv/qep\\"));
        FrmDemo* demo = openLauncher();
        sb.prompts.answer(QStringLiteral("E"));
        QVERIFY(demo->useOwnData());
        const IdFileContents c = readIdFile(QStringLiteral("QEP.DAT"));
        for (int n : {37, 38, 53, 55})
            QCOMPARE(c.items[n], QStringLiteral("/srv/qep\\"));
        QCOMPARE(c.items[41], QStringLiteral("E"));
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

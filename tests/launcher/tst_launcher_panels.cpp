// The launcher's whole window: the switches in every order with each global they set, the
// sample-school check, the installs and removals, the manual, the pressed look and the tips;
// and the demonstration tip's wrap and states.
#include "app/register_all.h"
#include "launcher/launcher.h"
#include "sample/sample.h"
#include "shell/demo_tool_tip.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "shell/videos.h"
#include "test_support.h"
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace qm;

namespace {
// The cast gives null if the registry returns no FrmDemo. Screens are found by name, so
// initTestCase must have registered them first.
FrmDemo* openLauncher() { return qobject_cast<FrmDemo*>(ScreenRegistry::show(QStringLiteral("FrmDemo"))); }

// The school's own ID file, with years, folders and picture type unlike the sample's.
void writeOwnIdFile(const test::Sandbox& sb) {
    // Starts from the sample's file in the start folder, so sample::writeIdFiles must have run
    // before. Items not set below keep the sample's values.
    IdFileContents c = readIdFile(sb.path(QStringLiteral("QEPDEMO.DAT")));
    c.items[1] = QStringLiteral("Own School");
    c.items[3] = c.items[46] = QStringLiteral("24");
    c.items[4] = c.items[47] = QStringLiteral("25");
    // A different year from the 24 above, so that an alumni year taken from the current year's
    // items shows up: switchesInEveryOrder expects AlumniYearCode 20 beside CurrentYearCode 24.
    c.items[9] = QStringLiteral("20");
    // The folder names are stored without a separator, and the program is expected to add it:
    // "school" here must come out as DataPath "school\".
    c.items[38] = QStringLiteral("school");
    c.items[53] = QStringLiteral("alum");
    c.items[55] = QStringLiteral("bills");
    // With this item blank, switchesInEveryOrder still expects a ProgramPath that begins with the
    // start folder.
    c.items[37] = QString();
    c.items[81] = QStringLiteral("PNG");
    for (const char* f : {"school", "alum", "bills"})
        QDir().mkpath(sb.path(QLatin1String(f)));
    // With QEP.DAT in place, useOwnData has a file to read and needs no answer about the school's
    // level.
    writeIdFile(sb.path(QStringLiteral("QEP.DAT")), c.items);
}

// Hands the widget a hover move directly, without moving the real pointer. sendEvent delivers
// before it returns and takes no ownership, so the event can live on the stack. With no button
// down, Qt passes such a move to the widget itself only if it has mouse tracking on.
void moveOver(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}
} // namespace

// Tests the launcher through its real widgets. Each test builds its own Sandbox, queues the
// answers to coming prompts before the click that raises them, and then checks files, global state
// and prompt texts. Screens, opener and tip outlive a test, so cleanup resets them.
class TestLauncherPanels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    // QTest runs this after each test function and each data row, also when a QVERIFY has returned
    // early. That is why the tests don't unload their screens themselves. The test's Sandbox is
    // already destroyed by then.
    void cleanup() {
        for (const char* f : {"FrmDemo", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        // The opener set by manualPanelAndOpener captures that test's locals by reference, so it
        // must not stay for a later test to call.
        setLauncherOpener({});
        // The tip is one object shared by all tests. An empty label puts it back to Idle, as
        // tipStates checks.
        setDemoTipLabel(QString());
        // processEvents alone does not deliver deferred deletes, so objects waiting on deleteLater
        // are destroyed here, before the next test looks up or loads a screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Each switch leaves every global the menu derives from the ID file as that file says,
    // whatever ran before; the menu is loaded by the first and kept by the others.
    void switchesInEveryOrder_data() {
        QTest::addColumn<QString>("order"); // S sample, O own data
        // Repeats ("SS", "OO") check a switch to the data already in use; returns ("SOS", "OSO")
        // catch a value of the other school that a switch failed to overwrite.
        for (const char* o : {"S", "O", "SO", "OS", "SOS", "OSO", "SS", "OO"})
            QTest::newRow(o) << QString::fromLatin1(o);
    }
    void switchesInEveryOrder() {
        QFETCH(QString, order);
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        writeOwnIdFile(sb);
        for (QChar step : order) {
            FrmDemo* demo = openLauncher();
            QVERIFY(demo);
            QVERIFY(step == u'S' ? demo->useSampleData() : demo->useOwnData());
            QApplication::processEvents();
            // A reference to the live state, so the checks below read what this step's switch has
            // just set.
            const ProgramState& s = qep();
            auto* menu = qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP")));
            QVERIFY(menu && menu->isVisible());
            menu->ensureAllPagesBuilt(); // the tabs not on view are made after the first paint
            if (step == u'S') {
                // Canonical paths compare the file itself, however the program spells its path;
                // own data, below, must be the bare name QEP.DAT.
                QCOMPARE(QFileInfo(s.IdFileName).canonicalFilePath(), QFileInfo(sb.path(QStringLiteral("demodata/QEPDEMO.DAT"))).canonicalFilePath());
                QCOMPARE(s.CurrentYearCode.str(), QStringLiteral("26"));
                QCOMPARE(s.BooksYearCode.str(), QStringLiteral("26"));
                QCOMPARE(s.ReportCardYearCode.str(), QStringLiteral("26"));
                QCOMPARE(s.AlumniYearCode.str(), QStringLiteral("26"));
                QCOMPARE(s.DataPath, QStringLiteral("demodata\\"));
                QCOMPARE(s.PictureFileType, QStringLiteral("JPG"));
                QVERIFY(menu->windowTitle().startsWith(QStringLiteral("Quillmere - Harrowgate")));
                QCOMPARE(menu->OPTBKYR1->text(), QStringLiteral("2026"));
            } else {
                QCOMPARE(s.IdFileName, QStringLiteral("QEP.DAT"));
                QCOMPARE(s.CurrentYearCode.str(), QStringLiteral("24"));
                QCOMPARE(s.BooksYearCode.str(), QStringLiteral("24"));
                QCOMPARE(s.ReportCardYearCode.str(), QStringLiteral("24"));
                QCOMPARE(s.AlumniYearCode.str(), QStringLiteral("20"));
                QCOMPARE(s.DataPath, QStringLiteral("school\\"));
                QCOMPARE(s.AlumniPath, QStringLiteral("alum\\"));
                QCOMPARE(s.BillsPath, QStringLiteral("bills\\"));
                QCOMPARE(s.PictureFileType, QStringLiteral("PNG"));
                QCOMPARE(menu->windowTitle(), QStringLiteral("Quillmere - Own School"));
                // The books-year button shows the two-digit code as a full year: 24 becomes 2024,
                // as 26 becomes 2026 on the sample.
                QCOMPARE(menu->OPTBKYR1->text(), QStringLiteral("2024"));
                QVERIFY(s.ProgramPath.startsWith(sb.path()));
            }
            menu->hide(); // as Help/Demo does before the launcher shows
        }
        // Both ID files and their folders exist, so no switch in the whole sequence may ask or
        // warn.
        QVERIFY(sb.prompts.texts().isEmpty());
    }

    // On the sample, the base-year answer rewrites the sample's own ID file, never QEP.DAT.
    void baseYearsOnTheSampleWriteTheSamplesFile() {
        test::Sandbox sb;
        sample::writeIdFiles(sb.path());
        const QString sampleFile = sb.path(QStringLiteral("demodata/QEPDEMO.DAT"));
        IdFileContents c = readIdFile(sampleFile);
        // Moves the sample's years on from 26 and 27-style values to 27 and 28, so the base-year
        // question has something to correct. After Yes, item 3 must read 26 again.
        c.items[3] = QStringLiteral("27");
        c.items[4] = QStringLiteral("28");
        writeIdFile(sampleFile, c.items);
        sb.prompts.answer(MsgYes);
        QVERIFY(openLauncher()->useSampleData());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("QEP.DAT"))));
        // On a case-sensitive file system this is a different file from QEP.DAT, so both spellings
        // are checked.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("qep.dat"))));
        QCOMPARE(readIdFile(sampleFile).items[3], QStringLiteral("26"));
    }

    void sampleCheckLooksWhereTheSwitchReads_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("sample's ID file") << "demodata/QEPDEMO.DAT" << true;
        QTest::newRow("only the start folder's copy") << "QEPDEMO.DAT" << false;
        QTest::newRow("another file in demodata") << "demodata/STUDENT.L26" << false;
    }
    void sampleCheckLooksWhereTheSwitchReads() {
        QFETCH(QString, file);
        QFETCH(bool, enabled);
        test::Sandbox sb;
        // One byte is enough, since the button depends on which file exists and not on what it
        // holds. The file must be there before the launcher opens.
        sb.writeBytes(file, "x");
        FrmDemo* demo = openLauncher();
        QCOMPARE(demo->SSPUseSD->isEnabled(), enabled);
    }

    // Install Sample Data writes the school afresh and swaps it in whole; Uninstall removes it
    // with its subfolders.
    void installAndUninstallSampleData() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("demodata/stale.txt"), "old");
        // A file in a subfolder checks that the old school goes as a whole tree, not just its
        // top-level files.
        sb.writeBytes(QStringLiteral("demodata/S99/old.S99"), "old");
        FrmDemo* demo = openLauncher();
        // The demodata folder exists but has no ID file, which is not enough to offer the sample
        // school.
        QVERIFY(!demo->SSPUseSD->isEnabled());
        sb.prompts.answer(MsgYes);
        demo->SSPSampD->click();
        QVERIFY(sb.prompts.texts().value(0).contains(QStringLiteral("will be written afresh")));
        QCOMPARE(sb.prompts.texts().value(1), QStringLiteral("Installation successful"));
        QVERIFY(demo->SSPUseSD->isEnabled());
        QVERIFY(!FrmDemo::pressed(demo->SSPSampD));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("demodata/QEPDEMO.DAT"))));
        // The install also puts a copy of the ID file in the start folder, beside the one in
        // demodata that enables the button.
        QVERIFY(QFile::exists(sb.path(QStringLiteral("QEPDEMO.DAT"))));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("demodata/STUDENT.L26"))));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("demodata/stale.txt"))));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("demodata/S99"))));
        // No work folder is left behind.
        QCOMPARE(QDir(sb.path()).entryList({QStringLiteral(".demodata*")}, QDir::AllEntries | QDir::Hidden).size(), 0);

        demo->SSPUnins->click();
        QVERIFY(demo->SSFUnins->isVisible());
        // Index 0 selects the sample school; installVideos uses index 2 for the videos.
        demo->Check1[0]->setChecked(true);
        demo->SSCUnins->click();
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("demodata"))));
        QVERIFY(!demo->SSFUnins->isVisible());
        QVERIFY(!FrmDemo::pressed(demo->SSPUnins));
        QVERIFY(!demo->SSPUseSD->isEnabled());
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Sample Data Uninstalled")));
    }

    // A sample school already there (practised on) is kept unless the user says Yes: the
    // question's default is No.
    void reinstallSampleAsksFirst() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("demodata/STUDENT.L26"), "practised on");
        FrmDemo* demo = openLauncher();
        // No answer is queued, so the question takes its default.
        demo->SSPSampD->click();
        QCOMPARE(sb.prompts.texts().size(), 1);
        QVERIFY(sb.prompts.texts().constFirst().contains(QStringLiteral("every change made to it is lost")));
        QCOMPARE(sb.readBytes(QStringLiteral("demodata/STUDENT.L26")), QByteArray("practised on"));
        // The ID file's absence shows that nothing was written before the question was settled.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("QEPDEMO.DAT"))));
        QVERIFY(!FrmDemo::pressed(demo->SSPSampD));
    }

    // Only the media folder's videos are installed; a missing folder is asked for until Cancel.
    void installVideos_data() {
        QTest::addColumn<bool>("mediaThere");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("lastMessage");
        // Four files lie in the media folder, but just the .mp4 and .webm may arrive; setup.sh and
        // x.exe must be left behind.
        QTest::newRow("installed") << true << "ATOV.mp4 welcome.webm" << "Installation successful";
        QTest::newRow("no media folder") << false << "" << "Routine Aborted";
    }
    void installVideos() {
        QFETCH(bool, mediaThere);
        QFETCH(QString, installed);
        QFETCH(QString, lastMessage);
        test::Sandbox sb;
        // No switch to a school runs in this test, so the program folder is set by hand, with its
        // closing separator.
        qep().ProgramPath = sb.path() + u'/';
        if (mediaThere)
            for (const char* f : {"media/video/ATOV.mp4", "media/video/welcome.webm", "media/video/setup.sh", "media/video/x.exe"})
                sb.writeBytes(QLatin1String(f), "v");
        FrmDemo* demo = openLauncher();
        // Answers are used in the order queued: where the folder is missing, OK makes the program
        // look again and Cancel ends the second request.
        sb.prompts.answer(MsgOk);
        sb.prompts.answer(MsgCancel);
        demo->SSPVideo->click();
        QCOMPARE(QDir(sb.path(QStringLiteral("video"))).entryList(QDir::Files).join(u' '), installed);
        QCOMPARE(sb.prompts.texts().last(), lastMessage);
        if (!mediaThere)
            QCOMPARE(sb.prompts.texts().size(), 3); // asked twice, then aborted
        QVERIFY(!FrmDemo::pressed(demo->SSPVideo));
        if (mediaThere) {
            demo->SSPUnins->click();
            demo->Check1[2]->setChecked(true);
            demo->SSCUnins->click();
            QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("video"))));
        }
    }

    void manualPanelAndOpener_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("opened");
        QTest::newRow("PDF") << 0 << "manual/pdf/qep_man.pdf";
        QTest::newRow("DOC") << 1 << "manual/word/qepmantc.doc";
        QTest::newRow("RTF") << 2 << "media/manual/rtf/qepmantc.rtf"; // only on the media
        QTest::newRow("none put there") << 0 << ""; // as installed: no manual comes with it
    }
    void manualPanelAndOpener() {
        QFETCH(int, format);
        QFETCH(QString, opened);
        test::Sandbox sb;
        // Where a manual is expected, all three files exist, so the chosen format alone decides
        // which one opens.
        if (!opened.isEmpty())
            for (const char* f : {"manual/pdf/qep_man.pdf", "manual/word/qepmantc.doc", "media/manual/rtf/qepmantc.rtf"})
                sb.writeBytes(QLatin1String(f), "m");
        QStringList opens;
        // Records the path instead of starting a viewer, relative to the sandbox so that it can be
        // compared with the row's fixed text.
        setLauncherOpener([&](const QString& p) {
            opens << QDir(sb.path()).relativeFilePath(p);
            return true;
        });
        FrmDemo* demo = openLauncher();
        demo->SSPViewM->click();
        QVERIFY(demo->SSPManual->isVisible());
        QVERIFY(FrmDemo::pressed(demo->SSPViewM));
        QCOMPARE(FrmDemo::LastPanelTag(), QStringLiteral("M"));
        demo->SSPViewM->click(); // a second click closes it
        QVERIFY(!demo->SSPManual->isVisible());
        QVERIFY(!FrmDemo::pressed(demo->SSPViewM));
        demo->SSPViewM->click();
        demo->OPTManual[size_t(format)]->setChecked(true);
        demo->Command1->click();
        // The panel closes and its button is released in the last row too, where no manual is
        // found.
        QVERIFY(!demo->SSPManual->isVisible());
        QVERIFY(!FrmDemo::pressed(demo->SSPViewM));
        if (opened.isEmpty()) {
            QVERIFY(opens.isEmpty());
            QCOMPARE(sb.prompts.texts(), QStringList{"The manual is not part of this version of Quillmere."});
        } else {
            QCOMPARE(opens, QStringList{opened});
            QVERIFY(sb.prompts.texts().isEmpty());
        }
    }

    // A view panel's own tip stays away after its click until another panel is clicked.
    void tipsAfterAClick() {
        test::Sandbox sb;
        FrmDemo* demo = openLauncher();
        FRMDeTOOLTIP& tip = demoToolTip();
        moveOver(demo->SSPViewH);
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Pending);
        QVERIFY(tip.label().contains(QStringLiteral("Help files")));
        demo->SSPViewH->click();
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Idle);
        // The second hover over the clicked panel must not start the wait again, while the next
        // lines show that another panel's tip still comes.
        moveOver(demo->SSPViewH);
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Idle);
        moveOver(demo->SSPViewM);
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Pending);
        QVERIFY(tip.label().contains(QStringLiteral("user manual")));
        // Moving onto the picture drops the tip that was still pending.
        moveOver(demo->Image2);
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Idle);
    }

    void dosPanelsAreNotPartOfThisVersion() {
        test::Sandbox sb;
        FrmDemo* demo = openLauncher();
        demo->SSPDOS->click();
        demo->SSPCDOS->click();
        QCOMPARE(sb.prompts.texts().size(), 2);
        QVERIFY(sb.prompts.texts().first().contains(QStringLiteral("not part of this version")));
    }

    // ---- The demonstration tip ----------------------------------------------------------------
    void wrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        // 59 letters and a final b make exactly 60 characters, the longest text these rows expect
        // on one line. Each line gets one blank before it and two after.
        const QString sixty = QString(59, u'a') + u'b';
        QTest::newRow("60 stays whole") << sixty << u' ' + sixty + QStringLiteral("  ");
        // "Select ... or" is 50 characters long, so the blank after it is the 51st. The earlier
        // blank at 48 is passed over; in the next row the blank at 50 is taken.
        QTest::newRow("90, breaks at 51")
            << "Select option above then either double click it or click here to run the selected routine."
            << " Select option above then either double click it or  \r\n click here to run the selected routine.  ";
        QTest::newRow("breaks at 50")
            << "Click for notes, hold CTRL and click for Controls or hold ALT and click to print this form."
            << " Click for notes, hold CTRL and click for Controls  \r\n or hold ALT and click to print this form.  ";
        // A word is not cut: the 70 letters stay together and the break waits for the blank at 71.
        QTest::newRow("no blank till 61") << QString(70, u'x') + QStringLiteral(" end")
                                          << u' ' + QString(70, u'x') + QStringLiteral("  \r\n end  ");
    }
    void wrap() {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(wrapDemoTip(text), wrapped);
    }

    // The states by ticks at chosen pointer places.
    void tipStates() {
        // The test calls tick itself with made-up pointer positions and does not run the event
        // loop, so neither the timer nor the real pointer affects the result.
        FRMDeTOOLTIP& tip = demoToolTip();
        tip.setLabel(QStringLiteral("Hello"));
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Pending);
        QCOMPARE(tip.TMRTOOLTIP->interval(), 700);
        tip.tick(QPoint(100, 100));
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Shown);
        // The tip sits 7 to the right of the pointer and 13 below it: (100, 100) gives (107, 113).
        QCOMPARE(tip.pos(), QPoint(107, 113));
        tip.tick(QPoint(100, 160)); // straight down: follows
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Shown);
        QCOMPARE(tip.pos(), QPoint(107, 173));
        // Here x changes as well, from 100 to 140. A move in y alone, as in the step before, keeps
        // the tip up.
        tip.tick(QPoint(140, 200)); // diagonal: hides, keeps watching
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Watching);
        // Only the column has to match: x is 100 again, though y is 210 and not the 160 of the
        // last showing.
        tip.tick(QPoint(100, 210)); // back on the column of the last showing
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Shown);
        tip.setLabel(QStringLiteral("Other"));
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Pending);
        QVERIFY(tip.isVisible()); // the old tip stays until the next tick
        // An empty label acts at once: the tip still on view is hidden without waiting for a tick.
        tip.setLabel(QString());
        QCOMPARE(tip.state(), FRMDeTOOLTIP::State::Idle);
        QVERIFY(!tip.isVisible());
    }
};

// The moc file is included after the class because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestLauncherPanels)
#include "tst_launcher_panels.moc"

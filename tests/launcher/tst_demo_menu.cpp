// The demonstrations menu: opened from the launcher's View Videos, its options explain
// themselves in the demonstration tip and never run a module, every video button asks for
// its own topic, and Terminate goes back to the launcher.
#include "app/register_all.h"
#include "launcher/demo_menu.h"
#include "launcher/launcher.h"
#include "shell/demo_tool_tip.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace qm;

// Drives the demonstrations menu the way a user reaches it: a test makes a sandbox, shows the
// launcher, clicks its video button and picks the menu out of the screen registry by name. From
// there the tests click widgets and read the outcome from shared state: the demonstration tip's
// label, the global option code, the registered screens and the prompts the sandbox collected. The
// tip and the registry outlive a single test, so the option tests first put a known word in the
// tip, and both screens are unloaded after each test. All screens must be registered once before
// the first test.
class TestDemoMenu : public QObject {
    Q_OBJECT

    static FRMDEMOM* openFromLauncher() {
        auto* launcher = qobject_cast<FrmDemo*>(ScreenRegistry::show(QStringLiteral("FrmDemo")));
        // QVERIFY leaves a function with a plain return, which a function returning a pointer
        // can't use. Failure is passed on as null instead, and the callers verify the pointer
        // before they touch the menu.
        if (!launcher)
            return nullptr;
        launcher->SSPViewV->click();
        // Lets anything the click has queued run before the menu is looked up.
        QApplication::processEvents();
        return qobject_cast<FRMDEMOM*>(ScreenRegistry::find(QStringLiteral("FRMDEMOM")));
    }
    static void closeAll() {
        // The menu goes first, so that a launcher brought back by the menu's closing is unloaded
        // by the next line as well.
        ScreenRegistry::unload(QStringLiteral("FRMDEMOM"));
        ScreenRegistry::unload(QStringLiteral("FrmDemo"));
        QApplication::processEvents();
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    // Qt Test calls this after each test and each data row, even when a check has ended the test
    // early, so a failure leaves no open screen for the next one.
    void cleanup() { closeAll(); }

    void viewVideosOpensItInPlaceOfTheLauncher() {
        test::Sandbox sb;
        FRMDEMOM* menu = openFromLauncher();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->windowTitle(), QStringLiteral("Quillmere Demonistrations"));
        QCOMPARE(QString(qep().OptionCode), QStringLiteral("dvid"));
        QVERIFY(menu->SSTQEP->isVisible());
        QCOMPARE(menu->SSTQEP->count(), 12);
        // Indexes count from 0, so the menu opens on the second of its twelve tabs, and tab 5
        // below is the sixth.
        QCOMPARE(menu->SSTQEP->currentIndex(), 1);
        QCOMPARE(menu->SSTab1->currentIndex(), 1);
        // The ampersand marks the shortcut letter and is part of the stored text, so it has to be
        // in the expected string.
        QCOMPARE(menu->SSTQEP->tabText(5), QStringLiteral("p&Ermanent record"));
        // All twelve tabs fit in the row, whole.
        const QTabBar* bar = menu->SSTQEP->tabBar();
        // right() is the last pixel inside the rectangle: in a bar 600 wide a tab that just fits
        // ends at 599, hence the strict comparison. A row scrolled sideways would give its first
        // tabs a negative left edge.
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(bar->tabRect(i).right() < bar->width() && bar->tabRect(i).left() >= 0, qPrintable(bar->tabText(i)));
        // The loop measures only against the bar itself. A bar wider than the tab widget would
        // pass it and still be cut off, so the last tab is held against the widget's width too.
        QVERIFY(bar->tabRect(bar->count() - 1).right() < menu->SSTQEP->width());
        test::keepScreenShot(menu, QStringLiteral("demo_menu_tabs"));
        QWidget* launcher = ScreenRegistry::find(QStringLiteral("FrmDemo"));
        // The launcher may be gone from the registry or merely hidden; both count as replaced.
        QVERIFY(!launcher || !launcher->isVisible());
        QVERIFY(sb.prompts.texts().isEmpty());
    }

    void optionClickExplains_data() {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("tip"); // empty: the click leaves the tip as it was
        QTest::newRow("alumni EA") << "OPTQEPAL" << 0 << "Create or edit an individual alum's record.";
        QTest::newRow("detention PT") << "OPTQEPdt" << 1 << "Prints a list of those who are authorized to assign detection.";
        QTest::newRow("print PL") << "OPTQEPPR" << 3
                                  << "This routine prints a compressed version of the 4th report card for use on your permanent "
                                     "record cards.  (This is for use if you are NOT using the electronic permanent record cards "
                                     "created by QEP.)";
        QTest::newRow("word processing VF") << "OPTQEPWP" << 3
                                            << "In addition to showing you the codes that define your data, this routine will "
                                               "display your documents as entered, i.e. with codes.";
        QTest::newRow("append file has none") << "OPTQEPLU" << 10 << "";
        QTest::newRow("schedules take no click") << "OPTQEPSC" << 0 << "";
        QTest::newRow("progress takes no click") << "OPTQEPSP" << 3 << "";
    }
    void optionClickExplains() {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, tip);
        test::Sandbox sb;
        FRMDEMOM* menu = openFromLauncher();
        QVERIFY(menu);
        QRadioButton* option = menu->option(array, index);
        QVERIFY(option);
        // A marker the click must overwrite. Where the row's tip is empty, the marker itself is
        // the expected label, which tells "did nothing" from "showed an empty tip".
        setDemoTipLabel(QStringLiteral("before"));
        // Read after the menu has opened, because opening it sets the code to "dvid".
        const QString code = QString(qep().OptionCode);
        option->click();
        QCOMPARE(demoToolTip().label(), wrapDemoTip(tip.isEmpty() ? QStringLiteral("before") : tip));
        // Nothing runs: no screen opened, the option code kept.
        QCOMPARE(QString(qep().OptionCode), code);
        QCOMPARE(ScreenRegistry::find(QStringLiteral("FRMQEP")), nullptr);
        QVERIFY(sb.prompts.texts().isEmpty());
    }

    // Every option shows the caption, the explanation and the video it showed when this menu
    // kept a table of its own (the fixture), now that most of them come from the main menu's.
    void optionsAsTheyWere() {
        test::Sandbox sb;
        FRMDEMOM* menu = openFromLauncher();
        QVERIFY(menu);
        QFile f(test::fixturePath(QStringLiteral("launcher/fixtures/demo_options.tsv")));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QString> topics;
        // Keyed by object name, since the fixture names its video buttons that way.
        for (const auto& [button, topic] : menu->videoButtons())
            topics.insert(button->objectName(), topic);
        const auto options = demoMenuOptions();
        // Counts options, not lines: comment lines are skipped without advancing it, so each data
        // line meets the option at the same position.
        size_t row = 0;
        while (!f.atEnd()) {
            // Cuts the line feed; text mode has already turned a CR LF pair into one character.
            // The fixture's last line must end in a line feed too, or its tip would lose a letter.
            const QString line = QString::fromUtf8(f.readLine()).chopped(1);
            if (line.startsWith(u'#'))
                continue;
            const QStringList c = line.split(u'\t');
            // The columns are tab, sub-tab, array, index, caption, topic, video button and tip.
            // split keeps empty parts, so a line with an empty tip still gives eight as long as
            // its last tab character is there.
            QCOMPARE(c.size(), 8);
            const QString array = c[2], what = array + u' ' + c[3];
            const int tab = c[0].toInt(), subTab = c[1].toInt(), index = c[3].toInt();
            // In the same order, on the same tab and sub-tab.
            QVERIFY2(row < options.size(), qPrintable(what));
            const DemoOption& o = options[row++];
            QCOMPARE(o.array, array);
            QCOMPARE(o.index, index);
            QCOMPARE(o.tab, tab);
            QCOMPARE(o.subTab, subTab);
            QRadioButton* option = menu->option(array, index);
            QVERIFY2(option, qPrintable(what));
            QCOMPARE(option->text(), c[4]);
            QWidget* page = menu->SSTQEP->widget(tab);
            // A negative sub-tab means the option sits directly on the main tab's page; otherwise
            // the page is taken from the tab widget inside it.
            if (subTab >= 0)
                page = page->findChild<QTabWidget*>()->widget(subTab);
            QVERIFY2(page->isAncestorOf(option), qPrintable(what));
            auto* video = menu->findChild<QPushButton*>(c[6]);
            QVERIFY2(video && page->isAncestorOf(video), qPrintable(what + u' ' + c[6]));
            // A button that is not among the menu's video buttons yields an empty topic here, so
            // it matches only a line whose topic column is empty.
            QCOMPARE(topics.value(c[6]), c[5]);
            // Set again for each option, or the previous option's explanation would still be in
            // the tip.
            setDemoTipLabel(QStringLiteral("before"));
            option->click();
            QCOMPARE(demoToolTip().label(), wrapDemoTip(c[7].isEmpty() ? QStringLiteral("before") : c[7]));
        }
        // Catches options left over after the fixture's last line; the fixed count below catches
        // the table and the fixture shrinking together.
        QCOMPARE(row, options.size());
        QCOMPARE(row, size_t(138));
        QVERIFY(sb.prompts.texts().isEmpty());
    }

    // Blank alumni options lie out of view inside the schedules' and the alumni's sub-tabs; a
    // click on one shows nothing and they have no video.
    void blankAlumniOptions_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("inside");
        QTest::newRow("120, schedules") << 120 << "SSTab2";
        QTest::newRow("139, schedules") << 139 << "SSTab2";
        QTest::newRow("150, alumni") << 150 << "SSTab3";
        QTest::newRow("179, alumni") << 179 << "SSTab3";
    }
    void blankAlumniOptions() {
        QFETCH(int, index);
        QFETCH(QString, inside);
        test::Sandbox sb;
        FRMDEMOM* menu = openFromLauncher();
        QVERIFY(menu);
        QRadioButton* option = menu->option(QStringLiteral("OPTQEPAL"), index);
        QVERIFY(option);
        QCOMPARE(option->text(), QStringLiteral(" "));
        QCOMPARE(option->parentWidget()->objectName(), inside);
        QVERIFY(!option->isVisible());
        auto* tabs = qobject_cast<QTabWidget*>(option->parentWidget());
        QVERIFY(tabs);
        // The option's parent is the tab widget itself, not one of its pages, so no choice of
        // sub-tab brings it up.
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY(!tabs->widget(i)->isAncestorOf(option));
        setDemoTipLabel(QStringLiteral("before"));
        option->click();
        QCOMPARE(demoToolTip().label(), wrapDemoTip(QStringLiteral("before")));
        for (const auto& [button, topic] : menu->videoButtons())
            QVERIFY(!button->objectName().endsWith(QString::number(index)));
        // Neither end of a range has a neighbour outside it.
        QCOMPARE(menu->option(QStringLiteral("OPTQEPAL"), 119), nullptr);
        QCOMPARE(menu->option(QStringLiteral("OPTQEPAL"), 140), nullptr);
        QCOMPARE(menu->option(QStringLiteral("OPTQEPAL"), 180), nullptr);
        // The low indexes end as sharply: 9 exists and 10 does not.
        QVERIFY(menu->option(QStringLiteral("OPTQEPAL"), 9));
        QCOMPARE(menu->option(QStringLiteral("OPTQEPAL"), 10), nullptr);
    }

    void everyVideoButtonAsksForItsTopic() {
        test::Sandbox sb;
        FRMDEMOM* menu = openFromLauncher();
        QVERIFY(menu);
        const auto buttons = menu->videoButtons();
        QSet<QString> names;
        for (const auto& [button, topic] : buttons) {
            const int before = sb.prompts.texts().size();
            button->click();
            // No video is installed in the sandbox: the message names the topic asked for.
            QCOMPARE(sb.prompts.texts().size(), before + 1);
            // Exactly one new prompt was required above, so the last text belongs to this click.
            // The space after the topic makes it match to its end: a topic "ATP" would not be
            // found in "video ATPD ".
            QVERIFY2(sb.prompts.texts().last().contains(QStringLiteral("video %1 ").arg(topic)), qPrintable(topic));
            names.insert(button->objectName());
        }
        // The loop above sees only the buttons the menu lists, so one dropped from that list would
        // go unnoticed without these names.
        for (const char* name : {"CCSLUCZ", "SSPPRPR", "SSCBKPD", "SSCBKPB", "SSCATOV", "SSCBKBeg", "SSCLabels", "SSCMM", "SSCCtrl",
                                 "SSCommand3", "SSCASP"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        QCOMPARE(menu->findChild<QPushButton*>(QStringLiteral("SSCBKPD"))->property("qmSmall").toBool(), true);
        // The books' PD and PB both play the attendance districts video; VF's button plays none.
        for (const auto& [button, topic] : buttons)
            if (button->objectName() == QLatin1String("SSCBKPB"))
                QCOMPARE(topic, QStringLiteral("ATPD"));
        auto* vf = menu->findChild<QPushButton*>(QStringLiteral("SSPWPVF"));
        QVERIFY(vf);
        // Taken once for five clicks, VF's and the four below; a prompt from any one of them
        // breaks the final comparison.
        const int before = sb.prompts.texts().size();
        vf->click();
        for (const char* name : {"SSCATSM", "SSCRCOV", "SSCommand1", "Command1"})
            menu->findChild<QPushButton*>(QLatin1String(name))->click();
        QCOMPARE(sb.prompts.texts().size(), before);
    }

    void mainButtonsExplainAndTerminateGoesBack() {
        test::Sandbox sb;
        FRMDEMOM* menu = openFromLauncher();
        QVERIFY(menu);
        menu->cmdmmst->click();
        QCOMPARE(demoToolTip().label(),
                 wrapDemoTip(QStringLiteral("Select option above then either double click it or click here to run the selected routine.")));
        menu->CMDHELP->click();
        QCOMPARE(demoToolTip().label(), wrapDemoTip(QStringLiteral("Click here for assistance with Quillmere.")));
        menu->CMDBackup->click();
        QVERIFY(demoToolTip().label().startsWith(QStringLiteral(" Click here to make a copy of your QEP files.")));
        QCOMPARE(ScreenRegistry::find(QStringLiteral("FRMUTBK")), nullptr);

        // The pointer over the logo explains it; over the bare window it clears the tip.
        QMouseEvent overLogo(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the tip can be read at once and no
        // real pointer has to move.
        QApplication::sendEvent(menu->Image1, &overLogo);
        QVERIFY(demoToolTip().label().startsWith(QStringLiteral(" Click for notes")));
        QCOMPARE(demoToolTip().state(), FRMDeTOOLTIP::State::Pending);
        const QPointF bare(menu->width() - 5, menu->Image1->geometry().center().y());
        // Proves the point lies on no child widget; otherwise sending the move to the window would
        // not stand for a pointer over bare window.
        QCOMPARE(menu->childAt(bare.toPoint()), nullptr);
        QMouseEvent overWindow(QEvent::MouseMove, bare, bare, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &overWindow);
        QCOMPARE(demoToolTip().state(), FRMDeTOOLTIP::State::Idle);

        // The guard turns null if the menu is deleted, so the check below accepts either a deleted
        // menu or one still in memory but unloaded, without touching a dead pointer.
        QPointer<FRMDEMOM> guard(menu);
        menu->CMDMMTER->click();
        QApplication::processEvents();
        QVERIFY(!guard || guard->isUnloaded());
        // Looked up afresh, as the launcher that opened the menu may have been replaced since.
        QWidget* launcher = ScreenRegistry::find(QStringLiteral("FrmDemo"));
        QVERIFY(launcher && launcher->isVisible());
    }

    void closeBoxGoesBackToTheLauncher() {
        test::Sandbox sb;
        FRMDEMOM* menu = openFromLauncher();
        QVERIFY(menu);
        QPointer<FRMDEMOM> guard(menu);
        // Goes through the window's close event instead of Terminate's click, and must end in the
        // same state.
        menu->close();
        QApplication::processEvents();
        QVERIFY(!guard || guard->isUnloaded());
        QWidget* launcher = ScreenRegistry::find(QStringLiteral("FrmDemo"));
        QVERIFY(launcher && launcher->isVisible());
    }
};

// The tests show real widgets, so they need the QApplication this macro creates.
QTEST_MAIN(TestDemoMenu)
#include "tst_demo_menu.moc"

// The main menu before the other subsystems' screens exist: every option and button whose
// screen is missing says so and leaves the menu as it was; Terminate still ends.
#include "menu_fixture.h"
#include "platform/settings_store.h"
#include "shell/option_table.h"
#include <QAction>
#include <QPushButton>

using namespace qm;
using namespace qm::test;

// Every test builds a Sandbox, loads the menu, presses something and then reads the prompts the
// sandbox recorded. A single handler, installed once for the whole run, counts program ends in
// m_ends.
class TestMenuUnavailable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        mapLineDrawFonts();
        registerShellScreens();
        setProgramEndHandler([this] { ++m_ends; });
    }
    // Qt Test calls this before every data row as well as every plain test, so a count never
    // carries over.
    void init() { m_ends = 0; }
    // Runs even when a check has failed and returned early, so a menu left open by one row does
    // not reach the next.
    void cleanup() { closeAllScreens(); }

    // The first row selects tab 8, sub-tab 1, clicks OPTQEPER number 6 and expects the "EG -
    // Grades" message. An empty array name means no option is clicked, and the quick view row
    // pairs it with sub-tab -1.
    void optionWithoutScreen_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("subTab");
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("grades") << 8 << 1 << "OPTQEPER" << 6 << "\"EG - Grades\" is not available yet.";
        // In a Qt caption "&&" stands for one literal ampersand, and the message must show just
        // the one.
        QTest::newRow("an && in the caption") << 8 << 1 << "OPTQEPER" << 3 << "\"EE - Effort & Conduct\" is not available yet.";
        QTest::newRow("quick view tab") << 6 << -1 << "" << 0 << "\"Quick View\" is not available yet.";
        // This row and the next expect different wording: "not part of this version" instead of
        // "not available yet".
        QTest::newRow("class attendance: no screen in this version")
            << 1 << -1 << "OPTQEPAt" << 8 << "\"EC - Class Att.\" is not part of this version of Quillmere.";
        QTest::newRow("fix notes: no screen in this version")
            << 0 << 1 << "OPTQEPLU" << 11 << "\"FN - Fix Notes\" is not part of this version of Quillmere.";
    }
    void optionWithoutScreen() {
        QFETCH(int, tab);
        QFETCH(int, subTab);
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, message);
        Sandbox sb;
        setSchoolItems();
        FRMQEP* m = loadMenu();
        m->selectTab(tab, subTab);
        if (!array.isEmpty())
            m->option(array, index)->click();
        m->cmdmmst->click();
        // The whole list is compared, so clicking the option must not prompt by itself; exactly
        // one message may come from the two clicks.
        QCOMPARE(sb.prompts.texts(), QStringList{message});
        QVERIFY(m->isVisible());
        QVERIFY(!m->isMinimized());
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("Menu"));
        QCOMPARE(m->SSTQEP->currentIndex(), tab);
    }

    // The first column is the button's object name, by which findChild looks it up, and the second
    // is the tab selected before the click.
    void buttonsWithoutScreen_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tab");
        QTest::newRow("Backup") << "CMDBackup" << 1;
        QTest::newRow("Help/Demo") << "CMDHELP" << 1;
        QTest::newRow("Quick View") << "cmdqv" << 3;
        QTest::newRow("attendance panel") << "SSCATSM" << 1;
        QTest::newRow("billing panel") << "SSCommand2" << 4;
        QTest::newRow("after-school panel") << "Command1" << 10;
        QTest::newRow("books panel") << "SSCBKSM" << 2;
        QTest::newRow("progress-report panel") << "SSCSPSM" << 7;
    }
    void buttonsWithoutScreen() {
        QFETCH(QString, button);
        QFETCH(int, tab);
        Sandbox sb;
        setSchoolItems();
        FRMQEP* m = loadMenu();
        m->selectTab(tab);
        m->findChild<QPushButton*>(button)->click();
        // The count comes first because a failed QCOMPARE returns, which keeps first() from being
        // called on an empty log.
        QCOMPARE(sb.prompts.log.size(), 1);
        // Only the ending is checked, since the rows do not carry the caption that opens each
        // message.
        QVERIFY(sb.prompts.log.first().text.endsWith(QStringLiteral("is not available yet.")));
        QVERIFY(m->isVisible());
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("Menu"));
        QCOMPARE(qep().ReturnMenu, int16_t(0)); // no panel to return to
    }

    void menuActionsWithoutOutputLayer() {
        Sandbox sb;
        setSchoolItems();
        FRMQEP* m = loadMenu();
        m->mnufonts->trigger();
        m->mnuprintersetup->trigger();
        QCOMPARE(sb.prompts.texts(), (QStringList{QStringLiteral("\"Fonts\" is not available yet."),
                                                  QStringLiteral("\"Printer Setup\" is not available yet.")}));
        // Once the output layer serves them, the menu hands them over.
        QWidget* handed = nullptr;
        mainMenuHooks().chooseOutputFont = [&handed](QWidget* w) { handed = w; };
        m->mnufonts->trigger();
        // The hook outlives this test but captures a local variable by reference, so it must be
        // cleared before the function returns.
        mainMenuHooks().chooseOutputFont = nullptr;
        // The cast gives both arguments the same type, as QCOMPARE needs, and the hook must have
        // received the menu itself.
        QCOMPARE(handed, static_cast<QWidget*>(m));
    }

    // With no backup screen to send the user to, a high save count must not trap them.
    void terminateEndsWithoutBackupScreen() {
        Sandbox sb;
        setSchoolItems();
        // The count is stored before the menu is loaded, so it is in place whenever the menu reads
        // it.
        SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("30"));
        FRMQEP* m = loadMenu();
        // A fixed date keeps the outcome independent of the day the test runs. The program must
        // end exactly once, with no prompt.
        m->terminate(QDate(2026, 3, 10));
        QCOMPARE(m_ends, 1);
        QVERIFY(sb.prompts.log.isEmpty());
    }

private:
    int m_ends = 0;
};

QTEST_MAIN(TestMenuUnavailable)
#include "tst_menu_unavailable.moc"

// The program ends only when it is asked to: a window closed with nothing else on view brings
// the menu (or, before the menu, the launcher) back, and an end nobody asked for leaves a line
// on the error output saying why.
#include "app/register_all.h"
#include "menu_fixture.h"
#include "sample_menu_start.h"
#include "shell/option_table.h"
#include "shell/program_end.h"
#include "shell/start_up.h"
#include "test_support.h"
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace qm;
using namespace qm::test;

namespace {

// Runs the program's event loop until the step and its aftermath are done: 77 when it was not
// asked to end on the way.
int runEventLoop(QObject* context, const std::function<void()>& step) {
    QTimer::singleShot(0, context, [context, step] {
        step();
        QTimer::singleShot(400, context, [] { QCoreApplication::exit(77); });
    });
    return QApplication::exec();
}

// The signals the process has a handler for, from the kernel's own record of it.
quint64 caughtSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

} // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        installWindowWatch();
    }
    void init() { m_rows.releaseUnlessIn(QTest::currentTestFunction()); }
    void cleanup() {
        if (!m_rows.sharedIn(QTest::currentTestFunction()))
            closeAllScreens();
    }
    void cleanupTestCase() { m_rows.release(); }

    void lastWindowClosedBringsTheMenuBack_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("window closed") << QStringLiteral("close");
        QTest::newRow("window hidden") << QStringLiteral("hide");
        QTest::newRow("message box answered") << QStringLiteral("message");
    }
    void lastWindowClosedBringsTheMenuBack() {
        QFETCH(QString, how);
        Sandbox sb;
        setSchoolItems();
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        m->hide(); // as when a screen is opened over it
        std::unique_ptr<QWidget> window;
        if (how == u"message")
            window = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("QEP"), QStringLiteral("Done."));
        else
            window = std::make_unique<QWidget>();
        window->show();
        const int status = runEventLoop(this, [&] {
            if (how == u"close")
                window->close();
            else if (how == u"hide")
                window->hide();
            else
                static_cast<QMessageBox*>(window.get())->accept();
        });
        QCOMPARE(status, 77);
        QVERIFY(m->isVisible());
        QVERIFY(!programEnding());
        QVERIFY(windowWatchRescues() > 0);
    }

    void beforeTheMenuTheLauncherComesBack() {
        Sandbox sb;
        setSchoolItems();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMQEP")));
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        const int status = runEventLoop(this, [window] { window->close(); });
        QCOMPARE(status, 77);
        QWidget* launcher = ScreenRegistry::find(QStringLiteral("FrmDemo"));
        QVERIFY(launcher && launcher->isVisible());
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMQEP")));
    }

    // Every option of the menu started on a school with none of its files, the questions
    // taking their defaults: a screen that says what is missing and closes itself, or one that
    // opens and is closed with its close box, leaves the menu on view and the program running.
    void everyOptionOnASchoolWithoutFilesLeavesTheMenu_data() {
        QTest::addColumn<QString>("code");
        QStringList codes;
        for (const MenuOption& o : menuOptions()) {
            const QString code = QLatin1String(o.code);
            if (o.form && !codes.contains(code))
                codes << code;
        }
        for (const QString& code : codes)
            QTest::newRow(qPrintable(code)) << code;
    }
    void everyOptionOnASchoolWithoutFilesLeavesTheMenu() {
        QFETCH(QString, code);
        FRMQEP* m = m_rows.get(QTest::currentTestFunction());
        QVERIFY(m);
        const MenuOption* row = shownMenuRow(code);
        QVERIFY(row);
        const int rescuedBefore = windowWatchRescues();
        const int status = runEventLoop(this, [&] {
            if (QWidget* screen = startMenuOption(*m, *row))
                screen->close();
        });
        // A screen that stays (its close asked and was answered No) is closed by the test.
        QStringList onView;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != m)
                onView << w->objectName();
        const bool menuShown = m->isVisible();
        closeScreensKeepMenu();
        qep().ReturnMenu = 0;
        QCOMPARE(status, 77);
        QVERIFY2(menuShown || !onView.isEmpty(), "no window on view");
        QCOMPARE(windowWatchRescues(), rescuedBefore); // the screen itself went back to the menu
    }

    // While the start-up runs, its warnings (an ID file that names a missing folder) can be the
    // only windows beside its splash: answering one is no window closed, and neither the menu
    // nor the launcher is shown before the start-up shows it.
    void aWarningDuringTheStartClosesNoWindow() {
        Sandbox sb;
        setSchoolItems();
        auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        QVERIFY(open);
        open->show();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("QEP - Warning"), QStringLiteral("The data folder gone\\ does not exist."));
        box.show();
        const int rescuedBefore = windowWatchRescues();
        const int status = runEventLoop(this, [&box] { box.accept(); });
        const bool launcherShown = ScreenRegistry::find(QStringLiteral("FrmDemo")) != nullptr;
        ScreenRegistry::unload(QStringLiteral("qepopen"));
        QCOMPARE(status, 77);
        QCOMPARE(windowWatchRescues(), rescuedBefore);
        QVERIFY(!launcherShown);
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMQEP")));
    }

    // The real program, waiting at its error screen (a start folder with no school file), is
    // sent a signal that ends it: it says so in one line.
    void anEndByASignalIsSaid_data() {
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("said");
        QTest::newRow("asked to end") << int(SIGTERM) << QStringLiteral("Quillmere: ended by signal SIGTERM, asked to end");
        QTest::newRow("session closed") << int(SIGHUP) << QStringLiteral("Quillmere: ended by signal SIGHUP, its terminal or session closed");
        QTest::newRow("quit key") << int(SIGQUIT) << QStringLiteral("Quillmere: ended by signal SIGQUIT, asked to quit at once (Ctrl+\\ in its terminal)");
        QTest::newRow("input or output") << int(SIGIO)
                                         << QStringLiteral("Quillmere: ended by signal SIGIO, input or output became possible on a file it had not asked to be told of");
        QTest::newRow("pipe") << int(SIGPIPE)
                              << QStringLiteral("Quillmere: ended by signal SIGPIPE, it wrote to a pipe or connection that nobody reads any more");
        QTest::newRow("another program's") << int(SIGUSR1) << QStringLiteral("Quillmere: ended by signal SIGUSR1, sent by another program");
        QTest::newRow("timer") << int(SIGALRM) << QStringLiteral("Quillmere: ended by signal SIGALRM, a timer ran out");
        QTest::newRow("file size") << int(SIGXFSZ) << QStringLiteral("Quillmere: ended by signal SIGXFSZ, a file grew past the size it is allowed");
        QTest::newRow("real-time") << SIGRTMIN + 2
                                   << QStringLiteral("Quillmere: ended by signal %1, sent by another program").arg(SIGRTMIN + 2);
    }
    void anEndByASignalIsSaid() {
        QFETCH(int, sig);
        QFETCH(QString, said);
        Sandbox sb;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), sb.path(QStringLiteral("config")));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(sb.path());
        program.start(qEnvironmentVariable("QM_TEST_BINARY_DIR") + QStringLiteral("/src/app/quillmere"), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        const quint64 bit = quint64(1) << (sig - 1);
        QTRY_VERIFY_WITH_TIMEOUT(caughtSignals(program.processId()) & bit, 120000);
        ::kill(pid_t(program.processId()), sig);
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n');
        QCOMPARE(lines.filter(QStringLiteral("Quillmere: ")), QStringList{said});
    }

    // The program's X server ends under it: the platform ends the program itself, and the
    // program says why in one line.
    void aLostDisplayIsSaid() {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            QSKIP("Xvfb is not installed");
        int display = 150;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            ++display;
        QProcess xvfb;
        xvfb.start(server, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY2(xvfb.waitForStarted(), qPrintable(xvfb.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)), 30000);

        Sandbox sb;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), sb.path(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(sb.path());
        program.start(qEnvironmentVariable("QM_TEST_BINARY_DIR") + QStringLiteral("/src/app/quillmere"), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // Its end guard stands once it is connected to the display: then the display goes.
        QTRY_VERIFY_WITH_TIMEOUT(caughtSignals(program.processId()) & (quint64(1) << (SIGTERM - 1)), 120000);
        xvfb.terminate();
        QVERIFY(xvfb.waitForFinished(30000));
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(program.exitCode() != 0);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n');
        QCOMPARE(lines.filter(QStringLiteral("Quillmere: ")),
                 QStringList{QStringLiteral("Quillmere: the connection to its display was lost (the X server ended or cannot be "
                                            "reached); the program ends.")});
    }

private:
    RowMenu m_rows;
};

QTEST_MAIN(TestProgramEnd)
#include "tst_program_end.moc"

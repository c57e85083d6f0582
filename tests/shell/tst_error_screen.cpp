/*
 * Checks how a program error becomes a message, a box title and a numeric verdict, and how a step
 * acts on that verdict. The table test hands decideError all its inputs directly, while the other
 * tests go through showErrorScreen and runStep, which work with the shared state behind qep(). A
 * verdict of 70 leads to another try and 99 to giving up; showErrorScreen returns the verdict and
 * also leaves it in ErrorVerdict. Tests that use the shared state first make a Sandbox, whose
 * prompts stand in for the user, and one test swaps those prompts for the shell's own to open the
 * real window.
 */
#include "shell/error_screen.h"
#include "shell/shell_prompts.h"
#include "test_support.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace qm;

class TestErrorScreen : public QObject {
    Q_OBJECT
private slots:
    // The whole decision table: error number and option code to text, title and verdict.
    void decisionTable_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("screenWindow");
        // The count includes the failure being decided: the row called first passes 1 and the rows
        // called fourth pass 4.
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("verdict");
        const QString needed = QStringLiteral("The file X.L does not exist and is needed.  Please create it and reselect this routine.");
        const QString filled = QStringLiteral("Print screen filled.  Select Next Block to continue printing.");
        // Both rows for 7 expect the same text, title and verdict; the window flag changes only
        // the extra action, which the test body compares separately.
        QTest::newRow("7 window") << 7 << "PRPR" << "X.L" << true << 0 << filled << "" << 70;
        QTest::newRow("7 no window") << 7 << "PRPR" << "X.L" << false << 0 << filled << "" << 70;
        // 88 is a verdict of its own, apart from 99: runStep can turn a 52 into a skip, but only
        // where the caller offers one.
        QTest::newRow("52") << 52 << "EEEG" << "X.L" << false << 0 << needed << "QEP - Error" << 88;
        QTest::newRow("53 WPPD") << 53 << "WPPD" << "X.L" << false << 0
                                 << "The file X.L does not exist. You must first create it using WPED." << "QEP - Warning" << 99;
        // The name is matched by its exact case: codes.doc gets the warning and 80, while
        // CODES.DOC in the next row gets the general error and 99. The message shows capitals
        // either way.
        QTest::newRow("53 WPED codes.doc") << 53 << "WPED" << "codes.doc" << false << 0
                                           << "The file CODES.DOC does not exist and is used by this routine. Please create it by running option PC printing to a file."
                                           << "QEP - Warning" << 80;
        QTest::newRow("53 WPED CODES.DOC") << 53 << "WPED" << "CODES.DOC" << false << 0
                                           << "The file CODES.DOC does not exist and is needed.  Please create it and reselect this routine."
                                           << "QEP - Error" << 99;
        QTest::newRow("53 BLEI") << 53 << "BLEI" << "X.L" << false << 0
                                 << "You must create your Billing codes file.  Run Finance option EC." << "QEP - Warning" << 80;
        QTest::newRow("53 EEER") << 53 << "EEER" << "X.L" << false << 0
                                 << "The file X.L does not exist and is used by this routine.  Please remember to create it."
                                 << "QEP - Warning" << 80;
        QTest::newRow("53 ATES") << 53 << "ATES" << "X.L" << false << 0
                                 << "The file X.L does not exist and is used by this routine.  Please remember to create it."
                                 << "QEP - Warning" << 80;
        QTest::newRow("53 other") << 53 << "PRPR" << "X.L" << false << 0 << needed << "QEP - Error" << 99;
        QTest::newRow("70") << 70 << "EEEG" << "X.L" << false << 0 << "Someone else is using the file X.L.  Please stand by." << ""
                            << 70;
        // The text starts with two line breaks and leaves out the file name, though one is passed.
        QTest::newRow("76 RCPT") << 76 << "RCPT" << "X.L" << false << 0 << "\r\n\r\nThe 1998 data has not been recorded."
                                 << "QEP - Error" << 99;
        // The font named in the text comes from the context's printFontName, not from the error.
        QTest::newRow("380 first") << 380 << "PRPR" << "X.L" << false << 1
                                   << "The font MS LineDraw is not installed on your system.  Please install it." << "QEP - Error" << 70;
        QTest::newRow("380 fourth") << 380 << "PRPR" << "X.L" << false << 4
                                    << "The font MS LineDraw is not installed on your system.  Please install it." << "QEP - Error" << 99;
        // The third failure still gives 70; only the fourth gives 99. The 4 at the end of the text
        // is the step set with atStep, and the double spaces are part of the expected text.
        QTest::newRow("438 third") << 438 << "PRPR" << "X.L" << false << 3 << "QUILLMERE routine PRPR\r\nError -  438\r\nObject doesn't support this property or method\r\nin line  4"
                                   << "QEP - Error" << 70;
        QTest::newRow("484 fourth") << 484 << "PRPR" << "X.L" << false << 4 << "QUILLMERE routine PRPR\r\nError -  484\r\nProblem getting printer information from the system\r\nin line  4"
                                    << "QEP - Error" << 99;
        QTest::newRow("62 full report") << 62 << "open" << "QEP.DAT" << false << 0
                                        << "Input past end of file\r\nQUILLMERE\r\nRoutine open\r\nError -  62\r\nin line  4" << "QEP - Error" << 99;
        // An error without a number or a file still gets the full report, and the empty file name
        // leaves no gap in it.
        QTest::newRow("0 full report") << 0 << "Menu" << "" << false << 0
                                       << "Application-defined or object-defined error\r\nQUILLMERE\r\nRoutine Menu\r\nError -  0\r\nin line  4"
                                       << "QEP - Error" << 99;
    }
    void decisionTable() {
        QFETCH(int, number);
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(bool, screenWindow);
        QFETCH(int, retries);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, verdict);
        ErrorContext ctx;
        ctx.optionCode = code;
        ctx.fileName = file;
        ctx.printFontName = QStringLiteral("MS LineDraw");
        ctx.retryCount = retries;
        ctx.screenWindowEnabled = screenWindow;
        // The file name goes into both the error and the context, so this table does not show
        // which of the two the text is taken from.
        QepError e(number, file);
        e.atStep(4);
        const ErrorDecision d = decideError(e, ctx);
        QCOMPARE(d.text, text);
        QCOMPARE(d.boxTitle, title);
        QCOMPARE(d.verdict, verdict);
        if (number == 7)
            QCOMPARE(d.extra == ErrorDecision::Extra::NextBlockWait, screenWindow);
    }

    void fourthFontOrPrinterFailureGivesUp() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("PRPR");
        // The order matters: the three error numbers share one count, kept between calls. 380, 438
        // and 484 use up three tries, so the second 380 is the fourth failure and gives 99.
        QCOMPARE(showErrorScreen(QepError(380)), 70);
        QCOMPARE(showErrorScreen(QepError(438)), 70);
        QCOMPARE(showErrorScreen(QepError(484)), 70);
        QCOMPARE(showErrorScreen(QepError(380)), 99);
        QCOMPARE(int(qep().ErrorVerdict), 99);
    }

    void runStepRetriesSkipsAndLeaves() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("EEEG");
        // The step throws on tries 1 and 2 and returns on try 3, so runStep has to call the same
        // step again after each 70.
        int tries = 0;
        // In use twice, then free: retried until done.
        QCOMPARE(runStep(3, [&] { if (++tries < 3) throw QepError(70, QStringLiteral("STUDENT.L26")); }), StepOutcome::Done);
        QCOMPARE(tries, 3);
        // The user gives up waiting: left.
        sb.prompts.answer(false);
        // This step never succeeds, so only the refusal queued just above ends the retries.
        QCOMPARE(runStep(3, [&] { throw QepError(70, QStringLiteral("STUDENT.L26")); }), StepOutcome::Left);
        QCOMPARE(int(qep().ErrorVerdict), 99);
        // 52 is skipped only where skipping is offered.
        QCOMPARE(runStep(5, [] { throw QepError(52); }, {.offerSkip = true}), StepOutcome::Skipped);
        QCOMPARE(runStep(5, [] { throw QepError(52); }), StepOutcome::Left);
        // A missing file on a roster screen is a warning where the load accepts one.
        QCOMPARE(runStep(2, [] { throw QepError(53); }, {.acceptWarning = true}), StepOutcome::Warned);
    }

    // The program's own error window: the whole message readable in one window with one OK,
    // nothing laid over the text (no second box, no icon or button on it), every line shown.
    void wholeMessageInOneWindow_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString path = QStringLiteral("/srv/school/office/data/long-folder-name/STUDENT.L26");
        QTest::newRow("a long path") << "PRPR" << path << "QEP - Error"
                                     << QStringLiteral("The file ") + path
                                            + QStringLiteral(" does not exist and is needed.  Please create it and reselect this routine.");
        QTest::newRow("the documents editor's codes sheet")
            << "WPED" << "codes.doc" << "QEP - Warning"
            << "The file CODES.DOC does not exist and is used by this routine. Please create it by running option PC printing to a file.";
    }
    void wholeMessageInOneWindow() {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, text);
        test::Sandbox sb;
        static ShellPrompts shell;
        setPrompts(&shell);
        qep().OptionCode = code;
        qep().CurrentFileName = file;
        struct Seen {
            QStringList windows;
            QString title, text;
            // The starting values are the failing ones: if the timer never finds the error window,
            // the checks below fail instead of passing unseen.
            bool overlap = true, wholeHeight = false;
            int okButtons = 0;
        } seen;
        // Set before showErrorScreen is called, because that call does not return while the window
        // is open; the timer fires inside the window's own event loop.
        QTimer::singleShot(50, [&seen] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    seen.windows << w->metaObject()->className();
            auto* e = qobject_cast<FRMTERR*>(QApplication::activeModalWidget());
            if (!e)
                return;
            seen.title = e->windowTitle();
            seen.text = e->Lbl1->text();
            const QRect label = e->Lbl1->geometry();
            seen.overlap = label.intersects(e->imgIcon->geometry()) || label.intersects(e->cmdOK->geometry());
            seen.wholeHeight = label.height() >= e->Lbl1->heightForWidth(label.width()) && e->rect().contains(label);
            // Made as small as it lets itself be (as a window manager or a drag may), it
            // still shows every line.
            e->resize(e->minimumSize());
            // Lets the layout take up the new size before the label is measured again.
            QApplication::processEvents();
            const QRect smallest = e->Lbl1->geometry();
            seen.wholeHeight = seen.wholeHeight && smallest.height() >= e->Lbl1->heightForWidth(smallest.width())
                               && e->rect().contains(smallest);
            if (const QString dir = qEnvironmentVariable("QM_SCREENSHOTS"); !dir.isEmpty())
                e->grab().save(QDir(dir).filePath(QStringLiteral("error_screen_%1.png").arg(QString(QTest::currentDataTag()).replace(u' ', u'_'))));
            // Any visible button other than OK adds 100, so a total of 1 means exactly one OK and
            // nothing else; an OK beside a Cancel would give 101.
            for (QPushButton* b : e->findChildren<QPushButton*>())
                if (b->isVisible())
                    seen.okButtons += b->text() == u"OK" ? 1 : 100;
            // Closes the window, which lets showErrorScreen return to the test.
            e->cmdOK->click();
        });
        QepError e(53, file);
        e.atStep(4);
        showErrorScreen(e);
        setPrompts(&sb.prompts);
        // An error window left over from this row would otherwise still exist when the next row
        // lists the top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FRMTERR*>(w))
                delete w;
        QCOMPARE(seen.windows, QStringList{QStringLiteral("qm::FRMTERR")});
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, text);
        QVERIFY(!seen.overlap);
        QVERIFY(seen.wholeHeight);
        QCOMPARE(seen.okButtons, 1);
    }

    void permissionIsNotInUse() {
        test::Sandbox sb;
        // The two must stay apart: 70 means in use and is retried, which would be pointless for a
        // refused permission.
        QCOMPARE(QepError::fromErrno(EACCES, QStringLiteral("x")).number(), 75);
        QCOMPARE(QepError::fromErrno(EAGAIN, QStringLiteral("x")).number(), 70);
        // No retry can cure a permission: the error screen gives up at once.
        QCOMPARE(showErrorScreen(QepError(75, QStringLiteral("x"))), 99);
    }
};

QTEST_MAIN(TestErrorScreen)
#include "tst_error_screen.moc"

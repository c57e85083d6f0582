// The placement screens opened through the registry: a pass's range, log and labels, a missing
// schedule file, Exit and Cancel during a run, the resets' screens, and the auto load's chain
// with its pauses, its grade box and its end in manual entry; a cancel stops the chain.
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "placement_fixture.h"
#include "scheduler_fixture.h"
#include "scheduling/auto_load_screen.h"
#include "scheduling/manual_entry_screen.h"
#include "scheduling/placement_pass_screens.h"
#include "scheduling/register_scheduling.h"
#include "scheduling/schedule_reset_screens.h"
#include "shell/register_screens.h"
#include "test_support.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {

// Answers as the scripted prompts do and notes which screens were showing at each pause.
class PausePrompts : public ScriptedPrompts {
public:
    // Holds one entry per pause, with the visible screens joined by commas in the order of the
    // list in message(). Two screens showing at once would give "FRMSLRM,FRMSLSP", so a test that
    // expects single names also proves that one screen was gone before the next one paused.
    QStringList shownAtPause;
    int message(const QString& text, MsgButtons b, MsgIcon i, const QString& title, int d) override {
        // Only this exact text counts as a pause. The snapshot is taken before the base class
        // answers, while the chain is still waiting on the message.
        if (text == u"Click OK to continue.") {
            QStringList shown;
            for (const char* f : {"FRMSLRM", "FRMSLSP", "FRMSLMP", "FRMSLFP"})
                if (QWidget* w = ScreenRegistry::find(QLatin1String(f)); w && w->isVisible())
                    shown << QLatin1String(f);
            shownAtPause << shown.join(u',');
        }
        // The base class still gives the answer, so noting a pause does not change how the run
        // goes on.
        return ScriptedPrompts::message(text, b, i, title, d);
    }
};

// ATT comes first and has one section, so the two ENG1 sections are numbers 2 and 3 in the section
// file. That is why the tests below look for "  2e" and "  3e".
QList<PlacementCourse> screenCourses() {
    return {{QStringLiteral("ATT"), {{{}, QStringLiteral("999"), QStringLiteral("999"), 0}}},
            {QStringLiteral("ENG1"), {{{2}, QStringLiteral("30"), QStringLiteral("25"), 0}, {{3}, QStringLiteral("30"), QStringLiteral("25"), 0}}}};
}
// Builds n students who each request course 2, ENG1. Only student 2 has grade "A", the others have
// "9", so a run limited to grade 10 has exactly one student to place. The tests depend on that
// position, so keep it when changing the list.
QList<PlacementStudent> screenStudents(int n) {
    QList<PlacementStudent> out;
    for (int i = 1; i <= n; ++i)
        out << PlacementStudent{QStringLiteral("Reader %1, Lou").arg(i, 3, 10, QLatin1Char('0')), i == 2 ? QStringLiteral("A") : QStringLiteral("9"),
                                {2}, {}, QString()};
    return out;
}
// Opens the schedule file anew on each call, so a check sees what a run wrote to disk and not what
// a screen holds in memory. Record numbers start at 1, like the student numbers.
StudentSchedule screenStudent(const Sandbox& sb, int n) {
    RecordFile f(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
    return StudentSchedule(f.read(n));
}

} // namespace

// Each test makes its own ScreenSandbox and writes its own year into it, so no test relies on
// files left by another. The screens, however, live in one registry for the whole process, which
// is why cleanup() has to empty it between tests.
class TestPassScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. The tests open screens by their registered names, so the
    // registration has to be done before the first openScreen().
    void initTestCase() {
        registerShellScreens();
        registerOutputScreens();
        registerSchedulingScreens();
        installLineDrawFontSubstitutions();
    }
    // QtTest calls this after each test, also after a failed one. The deferred deletions are sent
    // last and by hand, because closing and discarding may only have queued them; otherwise old
    // widgets could still be there when the next test looks up a screen by name.
    void cleanup() {
        closeScreens();
        discardScreenWindow();
        discardPageView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // print() returns only when the pass is over, so the checks after it need no waiting.
    void finalPassFromTheMenu() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(3));
        auto* w = openScreen<FRMSLFP>(QStringLiteral("FRMSLFP"), QStringLiteral("SLFP"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Final Pass '98"));
        QCOMPARE(w->Label3->text(), QStringLiteral("There are 3 Students.  Start with number: "));
        QCOMPARE(w->txtendnu->text(), QStringLiteral("3"));
        QVERIFY(w->LBLDO->isHidden());
        // The log goes to a file inside the sandbox, so its text can be read back below.
        w->optprint[3]->click();
        w->TXTFNAME->setText(sb.path(QStringLiteral("final.txt")));
        w->print();
        QVERIFY(w->runCompleted());
        QCOMPARE(w->lbldone->text(), QStringLiteral("Final Pass Completed."));
        QVERIFY(!w->lbldone->isHidden());
        QVERIFY(w->LBLDO->isHidden());
        QVERIFY(w->txtstart->isHidden());
        QVERIFY(!w->cmdprint->isEnabled());
        QVERIFY(w->cmdexit->isEnabled());
        const QString log = QString::fromUtf8(sb.readBytes(QStringLiteral("final.txt")));
        QVERIFY(log.contains(QStringLiteral("FINAL PASS  ")));
        // An assignment is the section number right-aligned in three characters and then the mark.
        // Here students 1 and 2 get different ENG1 sections, 2 and 3.
        QCOMPARE(screenStudent(sb, 1).assignment(1), QStringLiteral("  2e"));
        QCOMPARE(screenStudent(sb, 2).assignment(1), QStringLiteral("  3e"));
        w->cmdexit->click();
        // The registry may have dropped the screen or may keep it hidden. Either counts as closed.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSLFP")) || ScreenRegistry::find(QStringLiteral("FRMSLFP"))->isHidden());
    }

    // The range is checked where it is typed: letters never go in, and a number past the
    // schedule file is named before anything runs.
    void rangeCheckedWhereTyped_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        // The upper limit of 3 in the messages is the number of students the test writes, so
        // changing screenStudents(3) below means changing these texts too.
        QTest::newRow("start 0") << QStringLiteral("0") << QStringLiteral("3")
                                 << QStringLiteral("Start with: enter a whole number from 1 to 3.");
        QTest::newRow("end past the file") << QStringLiteral("1") << QStringLiteral("450")
                                           << QStringLiteral("End with: enter a whole number from 1 to 3.");
        QTest::newRow("end left empty") << QStringLiteral("1") << QString()
                                        << QStringLiteral("End with: enter a whole number from 1 to 3.");
    }
    void rangeCheckedWhereTyped() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(3));
        auto* w = openScreen<FRMSLSP>(QStringLiteral("FRMSLSP"), QStringLiteral("SLSP"));
        QVERIFY(w);
        // The box is emptied first, so an empty text after typing "abc" shows that none of the
        // letters went in.
        w->txtstart->clear();
        QTest::keyClicks(w->txtstart, QStringLiteral("abc"));
        QCOMPARE(w->txtstart->text(), QString());
        // setText() enters the values without key presses, so they reach the check that print()
        // makes even if typing would have been refused.
        w->txtstart->setText(start);
        w->txtendnu->setText(end);
        w->print();
        QVERIFY(!w->runCompleted());
        // value(0) gives an empty string when nothing was asked, so a missing message fails the
        // comparison instead of reading past the list.
        QCOMPARE(sb.prompts.texts().value(0), message);
        // The start box is hidden once a pass has run, as the final pass test shows. Still seeing
        // it means the user can correct the range.
        QVERIFY(!w->txtstart->isHidden());
    }

    void aMissingScheduleFileAtOpening() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(3));
        // writePlacementYear() has just made this file, so it can only be removed afterwards. The
        // rest of the year stays in place, which leaves the schedule file as the one thing
        // missing.
        QFile::remove(sb.path(QStringLiteral("SCHEDULE.L98")));
        // The screen says the file is needed and closes; nothing is made.
        QVERIFY(!openScreen<FRMSLSP>(QStringLiteral("FRMSLSP"), QStringLiteral("SLSP")));
        QVERIFY(sb.prompts.texts().join(u'|').contains(QStringLiteral("SCHEDULE.L98")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("SCHEDULE.L98"))));
    }

    // Exit and the close box do nothing mid-run; Cancel stops the pass after the student in hand.
    void exitWaitsAndCancelStopsBetweenStudents() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(40));
        auto* w = openScreen<FRMSLFP>(QStringLiteral("FRMSLFP"), QStringLiteral("SLFP"));
        // Starts as true so that the test fails if the timer's code never gets to run during the
        // pass.
        bool exitWasEnabled = true;
        // The timer is a child of the screen and the screen is also the context of the connection,
        // so neither can outlive it.
        QTimer* poll = new QTimer(w);
        connect(poll, &QTimer::timeout, w, [w, poll, &exitWasEnabled] {
            // Waits until the gauge reaches 50, so that some students are done and others are
            // still to come when the run is cancelled.
            if (w->Gauge1->value() < 50)
                return;
            // Stopped before anything else, because a timer with interval 0 would fire again as
            // soon as events are processed and repeat the steps below.
            poll->stop();
            exitWasEnabled = w->cmdexit->isEnabled();
            w->exitScreen();
            w->close();
            w->cancelPrinting();
        });
        poll->start(0);
        // The timer fires inside this call, since the pass lets events through while it runs. When
        // print() returns, the cancelled run has already ended.
        w->print();
        QVERIFY(!exitWasEnabled);
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMSLFP")) == w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->runCompleted());
        QCOMPARE(w->lbldone->text(), QStringLiteral("Final Pass cancelled."));
        const int last = w->lastResult().lastStudent;
        // The upper bound also keeps the read of student last + 1 below within the 40 records.
        QVERIFY(last >= 1 && last < 40);
        // The last student counted is fully placed and the next one still has four blanks, so the
        // cancel fell between two students and not in the middle of one.
        QVERIFY(screenStudent(sb, last).assignedSection(1) > 0);
        QCOMPARE(screenStudent(sb, last + 1).assignment(1), QStringLiteral("    "));
        QVERIFY(w->cmdexit->isEnabled());
    }

    void resetScreens_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("assignment"); // request 1 of student 1 afterwards
        QTest::newRow("RA") << "FRMSLRA" << "SLRA" << "QEP - Reset ALL Class Sections '98" << "    ";
        // RM keeps the placement with mark m and clears the one with mark e, while RA clears both.
        // Student 2 therefore ends up blank in either row and only student 1 tells the two resets
        // apart.
        QTest::newRow("RM") << "FRMSLRM" << "SLRM" << "QEP - Reset Sections '98" << "  2m";
    }
    void resetScreens() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, assignment);
        ScreenSandbox sb;
        setSchedulingYear();
        QList<PlacementStudent> students = screenStudents(2);
        // Index 1 stands for request 1, matching assignment(1) in the checks. The marks have to be
        // set before the year is written, since the screen works on the file.
        students[0].assignments[1] = QStringLiteral("  2m");
        students[1].assignments[1] = QStringLiteral("  3e");
        writePlacementYear(sb.path(), screenCourses(), students);
        auto* w = openScreen<ScheduleResetScreen>(form, code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(!w->LBLBEGIN->isHidden());
        w->cmdmmst->click();
        QVERIFY(!w->cmdmmst->isEnabled());
        QVERIFY(!w->lbldone->isHidden());
        QCOMPARE(w->Gauge1->value(), 100);
        QCOMPARE(screenStudent(sb, 1).assignment(1), assignment);
        QCOMPARE(screenStudent(sb, 2).assignment(1), QStringLiteral("    "));
        // The reset starts straight from the button, with no question before it and no message
        // after it.
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // The year box is a grade number: letters are refused as typed, and a run does not start on
    // a year that is none (its numeric value 0 would have scheduled every grade).
    void yearBoxTakesANumber_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("auto load") << "FRMSLAL" << "SLAL";
        QTest::newRow("singleton pass") << "FRMSLSP" << "SLSP";
    }
    void yearBoxTakesANumber() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(3));
        // The whole file is kept for comparison, so a change to any student would be noticed, not
        // just one to the first request.
        const QByteArray before = sb.readBytes(QStringLiteral("SCHEDULE.L98"));
        // The two screens are different classes, so the test uses their common base and finds the
        // year box by its object name.
        auto* w = openScreen<PrintScreenFrame>(form, code);
        QVERIFY(w);
        auto* year = w->findChild<QLineEdit*>(QStringLiteral("txtyr"));
        QVERIFY(year);
        year->setFocus();
        QTest::keyClicks(year, QStringLiteral("ab9"));
        QCOMPARE(year->text(), QStringLiteral("9"));
        year->setText(QStringLiteral("9th"));
        // setText() clears the modified flag, so it has to be set again after the text to look
        // like input from the user.
        year->setModified(true); // as a paste leaves it
        w->print();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Year: enter a whole number from 0 to 99."));
        // For the auto load this also shows that the chain did not go on to manual entry.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSTMA")));
        QCOMPARE(sb.readBytes(QStringLiteral("SCHEDULE.L98")), before);
    }

    void autoLoadDrivesTheChain() {
        ScreenSandbox sb;
        PausePrompts pauses;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(3));
        auto* al = openScreen<FRMSLAL>(QStringLiteral("FRMSLAL"), QStringLiteral("SLAL"));
        QVERIFY(al);
        QCOMPARE(al->windowTitle(), QStringLiteral("QEP - Auto Load '98"));
        al->CHKPause->setChecked(true);
        // Grade 10 is stored as "A" in the student's record, so this selects student 2 and leaves
        // out the two with grade "9".
        al->txtyr->setText(QStringLiteral("10"));
        // The chain may delete its own first screen. From print() on, the raw pointer may dangle,
        // so only this guarded one is used.
        const QPointer<FRMSLAL> alive(al);
        al->print();
        // Manual entry may open only after print() has returned, so the check is repeated while
        // events are processed.
        QTRY_VERIFY(ScreenRegistry::find(QStringLiteral("FRMSTMA")));
        QVERIFY(!alive || !alive->isVisible());
        QCOMPARE(pauses.shownAtPause, (QStringList{QStringLiteral("FRMSLRM"), QStringLiteral("FRMSLSP"), QStringLiteral("FRMSLMP"),
                                                   QStringLiteral("FRMSLFP")}));
        // The grade box reached every pass: only the student of grade "A" (10) was placed.
        QCOMPARE(screenStudent(sb, 1).assignment(1), QStringLiteral("    "));
        QCOMPARE(screenStudent(sb, 2).assignment(1), QStringLiteral("  2e"));
        // Manual entry is open under SLME; the chain's screens are gone.
        auto* me = qobject_cast<FRMSTMA*>(ScreenRegistry::find(QStringLiteral("FRMSTMA")));
        QVERIFY(me && me->manualEntry());
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("SLME"));
        for (const char* f : {"FRMSLAL", "FRMSLRM", "FRMSLSP", "FRMSLMP", "FRMSLFP"}) {
            QWidget* w = ScreenRegistry::find(QLatin1String(f));
            QVERIFY2(!w || !w->isVisible(), f);
        }
    }

    // Printed to a text file, the auto load's passes print into the file named on its screen,
    // one after the other: the question about a file that is there is asked once, for the
    // file as it was before the run, and the run says once, at its end, that it printed to it.
    void autoLoadPrintsIntoTheNamedFile_data() {
        QTest::addColumn<bool>("there");
        QTest::addColumn<int>("answer"); // add to it, or destroy it and start over
        // The answer is -1 where no question is expected; it is then not handed to the prompts.
        QTest::newRow("a new file") << false << -1;
        QTest::newRow("a file there, added to") << true << 0;
        QTest::newRow("a file there, started over") << true << 1;
    }
    void autoLoadPrintsIntoTheNamedFile() {
        QFETCH(bool, there);
        QFETCH(int, answer);
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(3));
        const QByteArray before("an earlier report\r\n");
        if (there)
            sb.writeBytes(QStringLiteral("AUTOLOAD.TXT"), before);
        auto* al = openScreen<FRMSLAL>(QStringLiteral("FRMSLAL"), QStringLiteral("SLAL"));
        QVERIFY(al);
        al->optprint[DeviceTextFile]->click();
        al->TXTFNAME->setText(QStringLiteral("AUTOLOAD.TXT"));
        if (there)
            sb.prompts.answer(answer);
        al->print();
        QTRY_VERIFY(ScreenRegistry::find(QStringLiteral("FRMSTMA")));
        // Counts the file question by its kind and the closing message by the start of its text,
        // since the log also holds whatever else was asked.
        int asked = 0, printed = 0;
        for (const ScriptedPrompts::Asked& a : sb.prompts.log) {
            asked += a.kind == u"FRMQEPFP" ? 1 : 0;
            if (a.text.startsWith(QStringLiteral("Document printed to file"))) {
                ++printed;
                QCOMPARE(a.text, QStringLiteral("Document printed to file ")
                                     + QDir::toNativeSeparators(QFileInfo(QStringLiteral("AUTOLOAD.TXT")).absoluteFilePath()) + u'.');
            }
        }
        QCOMPARE(asked, there ? 1 : 0);
        // The three passes went into one file: it is named once, at the end.
        QCOMPARE(printed, 1);
        const QString log = QString::fromUtf8(sb.readBytes(QStringLiteral("AUTOLOAD.TXT")));
        // The old report may be at the start only when the file was there and was added to. A run
        // that started over must have removed it.
        QCOMPARE(log.startsWith(QString::fromUtf8(before)), there && answer == 0);
        const qsizetype single = log.indexOf(QStringLiteral("SINGLETON PASS")), multi = log.indexOf(QStringLiteral("MULTI-SECTIONS PASS")),
                        final = log.indexOf(QStringLiteral("FINAL PASS"));
        // indexOf() gives -1 for a missing title. Requiring the first to be 0 or more and each
        // next one to be larger therefore proves that all three are there, in order.
        QVERIFY2(single >= 0 && single < multi && multi < final, qPrintable(log));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("DOCS/QEPOUT.DOC"))));
    }

    void aCancelStopsTheChain() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), screenCourses(), screenStudents(30));
        auto* al = openScreen<FRMSLAL>(QStringLiteral("FRMSLAL"), QStringLiteral("SLAL"));
        // Cancel as soon as the multi-section pass runs.
        QTimer* poll = new QTimer(al);
        connect(poll, &QTimer::timeout, al, [poll] {
            // The lookup may give null before the screen exists, and qobject_cast passes null on.
            // The screen may also be open but not yet running, so printing() is checked too.
            if (auto* mp = qobject_cast<PlacementPassScreen*>(ScreenRegistry::find(QStringLiteral("FRMSLMP"))); mp && mp->printing()) {
                // Sets the shared abort flag directly, without using the pass screen's own Cancel.
                qep().PrintAborted = -1;
                poll->stop();
            }
        });
        poll->start(0);
        al->print();
        // Lets any step that was still queued run now, so the checks below would notice a chain
        // that went on after the cancel.
        QCoreApplication::processEvents();
        // The cancelled step is listed because it had started; the final pass is not, because the
        // chain ended before it.
        QCOMPARE(al->stepsRun(), (QStringList{QStringLiteral("FRMSLRM"), QStringLiteral("FRMSLSP"), QStringLiteral("FRMSLMP")}));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSTMA")));
        QCOMPARE(al->lblstate->text(), QStringLiteral("Auto Load cancelled."));
        QVERIFY(al->isVisible());
        QVERIFY(al->cmdexit->isEnabled());
        // Nothing was placed: the final pass never ran.
        for (int n = 1; n <= 30; ++n)
            QCOMPARE(screenStudent(sb, n).assignment(1), QStringLiteral("    "));
    }
};

// This form of main creates a full QApplication, which the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPassScreens)
#include "tst_pass_screens.moc"

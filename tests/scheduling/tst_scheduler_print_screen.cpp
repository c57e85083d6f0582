// The frame the scheduler's print screens share, driven through a small tool and a small pass
// of the tests' own: opening on the on-screen window with the year in the caption, one run per
// opening, the done label, a tool's run stopped by Cancel or by an error, and a driven pass
// leaving without bringing a menu back.
#include "base/qep_error.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "scheduling/scheduler_print_screen.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
// A tool printing one line per day; it fails at the day `failAt` or cancels itself at `cancelAt`.
class SampleTool : public SchedulerPrintScreen {
public:
    SampleTool()
        : SchedulerPrintScreen({QStringLiteral("FRMSTTEST"), QStringLiteral("STXX"),
                                QStringLiteral("QEP - Scheduling Tools - Sample '"), Kind::Tool}) {}
    int failAt = 0, cancelAt = 0;
    QList<int> gauges;

protected:
    void run() override {
        for (int d = 1; d <= scheduleDays(); ++d) {
            if (!beginLoopPass(d))
                return;
            if (d == failAt)
                throw QepError(err::FileNotFound, QStringLiteral("MATRIX.L27"));
            PrintLine(QStringLiteral("Day %1 of %2 periods").arg(d).arg(periodsPerDay()));
            showGauge(100.0 * d / scheduleDays() + (d == 2 ? 500 : 0));
            gauges << Gauge1->value();
            if (d == cancelAt)
                qep().PrintAborted = -1;
        }
    }
};

class SamplePass : public SchedulerPrintScreen {
public:
    SamplePass()
        : SchedulerPrintScreen({QStringLiteral("FRMSLTEST"), QStringLiteral("SLXX"), QStringLiteral("QEP - Sample Pass '"),
                                Kind::Pass, false, true, true}) {}

protected:
    void run() override { PrintLine(QStringLiteral("pass log")); }
};

QString screenText() {
    auto* text = screenWindow(false) ? screenWindow(false)->findChild<QPlainTextEdit*>(QStringLiteral("scrtext")) : nullptr;
    return text ? text->toPlainText() : QString();
}
} // namespace

class TestSchedulerPrintScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        ScreenRegistry::add(QStringLiteral("FRMSTTEST"), [] { return new SampleTool; });
        ScreenRegistry::add(QStringLiteral("FRMSLTEST"), [] { return new SamplePass; });
        installLineDrawFontSubstitutions();
    }
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMSTTEST"));
        ScreenRegistry::unload(QStringLiteral("FRMSLTEST"));
        discardScreenWindow();
        discardPageView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void opensOnTheScreenWindowAndRunsOnce() {
        Sandbox sb;
        qep().SchedulingYearCode = QStringLiteral("27");
        qep().setItem(22, QStringLiteral("5"));
        qep().setItem(23, QStringLiteral("8"));
        qep().OptionCode = QStringLiteral("STXX");
        auto* w = static_cast<SampleTool*>(ScreenRegistry::load(QStringLiteral("FRMSTTEST")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Scheduling Tools - Sample '27"));
        QCOMPARE(w->yearCode(), QStringLiteral("27"));
        QVERIFY(w->optprint[1]->isChecked());
        QCOMPARE(w->optprint[1]->text(), QStringLiteral("scrollable screen"));
        QCOMPARE(w->cmdprint->text(), QStringLiteral("&Start"));
        QVERIFY(w->lbldone->isHidden());
        // The year the screen opened on stays, whatever the menu's buttons do afterwards.
        qep().SchedulingYearCode = QStringLiteral("26");
        w->print();
        QCOMPARE(w->printerflag, 1);
        QVERIFY(screenText().contains(QStringLiteral("Day 5 of 8 periods")));
        QVERIFY(w->runCompleted());
        QVERIFY(!w->lbldone->isHidden());
        QCOMPARE(w->gauges, (QList<int>{20, 100, 60, 80, 100}));
        QVERIFY(!w->cmdprint->isEnabled());
        QVERIFY(!w->Frame1->isHidden());
        QCOMPARE(w->yearCode(), QStringLiteral("27"));
        QVERIFY(sb.prompts.log.isEmpty());
    }

    void toolEndings_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<bool>("errorShown");
        // An error drops the run's output with it: no half report is left under the name.
        QTest::newRow("error on day 3") << 3 << 0 << "" << true;
        QTest::newRow("cancelled on day 2") << 0 << 2 << "Day 2 of 8 periods" << false;
    }
    void toolEndings() {
        QFETCH(int, failAt);
        QFETCH(int, cancelAt);
        QFETCH(QString, lastLine);
        QFETCH(bool, errorShown);
        Sandbox sb;
        sb.prompts.answer(1);
        qep().SchedulingYearCode = QStringLiteral("27");
        qep().setItem(22, QStringLiteral("5"));
        qep().setItem(23, QStringLiteral("8"));
        qep().OptionCode = QStringLiteral("STXX");
        auto* w = static_cast<SampleTool*>(ScreenRegistry::load(QStringLiteral("FRMSTTEST")));
        w->failAt = failAt;
        w->cancelAt = cancelAt;
        w->optprint[3]->click();
        w->TXTFNAME->setText(sb.path(QStringLiteral("tool.txt")));
        w->print();
        QVERIFY(!w->runCompleted());
        QVERIFY(w->lbldone->isHidden());
        QVERIFY(!w->Frame1->isHidden());
        const QString written = QString::fromUtf8(sb.readBytes(QStringLiteral("tool.txt")));
        if (lastLine.isEmpty())
            QVERIFY(written.isEmpty());
        else
            QVERIFY(written.trimmed().endsWith(lastLine));
        const QStringList asked = sb.prompts.texts();
        QCOMPARE(asked.join(u'|').contains(QStringLiteral("MATRIX.L27")), errorShown);
        // A cancelled run still closes its output normally; a failed one claims nothing was printed.
        QCOMPARE(asked.join(u'|').contains(QStringLiteral("Document printed to file")), !errorShown);
    }

    void drivenPassLeavesWithoutTheMenu() {
        Sandbox sb;
        qep().SchedulingYearCode = QStringLiteral("27");
        qep().OptionCode = QStringLiteral("SLAL");
        auto* w = static_cast<SamplePass*>(ScreenRegistry::load(QStringLiteral("FRMSLTEST")));
        QVERIFY(w->drivenByAutoLoad());
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Sample Pass '27"));
        QCOMPARE(w->optprint[1]->text(), QStringLiteral("screen"));
        w->exitScreen();
        QVERIFY(w->isUnloaded());
    }
};

QTEST_MAIN(TestSchedulerPrintScreen)
#include "tst_scheduler_print_screen.moc"

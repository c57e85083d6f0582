// The progress panel of long runs: it keeps the last lines that fit, however many are printed,
// and paints once when events run rather than once per line.
#include "shell/progress_panel.h"
#include <QTest>

using namespace qm;

namespace {
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QStringList numbered(int from, int to) {
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("line %1").arg(i);
    return l;
}
} // namespace

class TestProgressPanel : public QObject {
    Q_OBJECT
private slots:
    void keepsTheLastLinesThatFit_data() {
        QTest::addColumn<int>("designLines");
        QTest::addColumn<int>("tallerBy");  // lines of height beyond the design
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("kept");
        QTest::newRow("fewer than fit") << 21 << 0 << 5 << 5;
        QTest::newRow("exactly what fits") << 21 << 0 << 21 << 21;
        QTest::newRow("a whole run") << 21 << 0 << 9487 << 21;
        QTest::newRow("a taller panel keeps more") << 5 << 10 << 100 << 15;
    }
    void keepsTheLastLinesThatFit() {
        QFETCH(int, designLines);
        QFETCH(int, tallerBy);
        QFETCH(int, printed);
        QFETCH(int, kept);
        ProgressPanel panel(designLines);
        panel.resize(panel.sizeHint() + QSize(0, tallerBy * panel.fontMetrics().lineSpacing()));
        for (const QString& l : numbered(1, printed))
            panel.appendLine(l);
        QCOMPARE(panel.capacity(), designLines + tallerBy);
        QCOMPARE(panel.lines(), numbered(printed - kept + 1, printed));
        panel.clear();
        QVERIFY(panel.lines().isEmpty());
        panel.appendLine(QStringLiteral("after the clear"));
        QCOMPARE(panel.lines(), QStringList{QStringLiteral("after the clear")});
    }

    // Lines printed between two event runs cost one paint, whatever their number.
    void paintsWhenEventsRun() {
        ProgressPanel panel(21);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCoreApplication::processEvents();
        PaintCounter counter;
        panel.installEventFilter(&counter);
        for (const QString& l : numbered(1, 5000))
            panel.appendLine(l);
        QCOMPARE(counter.paints, 0);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        // What it paints is the last lines: the newest is drawn, an old one is not kept.
        QCOMPARE(panel.lines().last(), QStringLiteral("line 5000"));
        QVERIFY(!panel.lines().contains(QStringLiteral("line 4979")));
    }
};

QTEST_MAIN(TestProgressPanel)
#include "tst_progress_panel.moc"

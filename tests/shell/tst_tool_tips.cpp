// The program's two tip windows, driven tick by tick at chosen pointer places: where each
// shows beside the pointer and near the screen's edges, and the menu tip's own life (shown at
// the first tick while tips are on, gone twelve ticks later, not restarted by the same text).
#include "shell/demo_tool_tip.h"
#include "shell/globals.h"
#include "shell/tool_tips.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace qm;

namespace {

enum class Kind { Menu, Demo };

TipWindow& tipOf(Kind kind) {
    if (kind == Kind::Menu)
        return toolTipWindow();
    return demoToolTip();
}

QRect screenArea() { return QGuiApplication::primaryScreen()->geometry(); }

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestToolTips : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        toolTipWindow().setLabel(QString());
        demoToolTip().setLabel(QString());
    }

    // Both take their text through the property `label` and are one window each for the run.
    void oneWindowEachTakingItsLabel() {
        test::Sandbox sb;
        QCOMPARE(&toolTipWindow(), &toolTipWindow());
        QCOMPARE(&demoToolTip(), &demoToolTip());
        QVERIFY(static_cast<QWidget*>(&toolTipWindow()) != static_cast<QWidget*>(&demoToolTip()));
        toolTipWindow().setProperty("label", QStringLiteral("Grade entry routine"));
        QCOMPARE(toolTipWindow().label(), QStringLiteral("Grade entry routine"));
        demoToolTip().setProperty("label", QStringLiteral("Enter/edit parishes"));
        QCOMPARE(demoToolTip().label(), QStringLiteral(" Enter/edit parishes  "));
        for (Kind k : {Kind::Menu, Kind::Demo}) {
            TipWindow& tip = tipOf(k);
            QCOMPARE(tip.TMRTOOLTIP->interval(), 700);
            QVERIFY(tip.TMRTOOLTIP->isActive());
            QVERIFY(tip.testAttribute(Qt::WA_ShowWithoutActivating));
            QVERIFY(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    }

    // Where the first showing stands, in logical pixels; dx and dy are measured from the pointer,
    // or from the screen's edge where the column says so.
    void placement_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("where"); // "open", "right" edge, "bottom" edge
        QTest::newRow("menu, open screen") << Kind::Menu << "open";
        QTest::newRow("demo, open screen") << Kind::Demo << "open";
        QTest::newRow("menu, right edge") << Kind::Menu << "right";
        QTest::newRow("demo, right edge") << Kind::Demo << "right";
        QTest::newRow("menu, bottom edge") << Kind::Menu << "bottom";
        QTest::newRow("demo, bottom edge") << Kind::Demo << "bottom";
    }
    void placement() {
        QFETCH(Kind, kind);
        QFETCH(QString, where);
        test::Sandbox sb;
        qep().ToolTipsOn = true;
        const QRect area = screenArea();
        TipWindow& tip = tipOf(kind);
        tip.setLabel(QStringLiteral("Select option above then either double click it or click here to run the selected routine."));
        const QPoint pointer = where == u"right"    ? QPoint(area.right() - 4, 100)
                               : where == u"bottom" ? QPoint(100, area.bottom() - 4)
                                                    : QPoint(100, 100);
        tip.tick(pointer);
        QVERIFY(tip.isVisible());
        const QPoint offset = kind == Kind::Menu ? QPoint(14, 20) : QPoint(7, 13);
        if (where == u"right") {
            // Moved left to stay as far inside the edge as it stands right of the pointer.
            QCOMPARE(tip.x() + tip.width(), area.right() - offset.x());
            QCOMPARE(tip.y(), pointer.y() + offset.y());
        } else if (where == u"bottom" && kind == Kind::Menu) {
            // The menu's tip goes above the pointer rather than past the work area.
            QCOMPARE(tip.pos(), QPoint(pointer.x() + offset.x(), pointer.y() - tip.height() - 6));
        } else {
            // The demonstration tip may reach past the bottom of the screen.
            QCOMPARE(tip.pos(), pointer + offset);
        }
    }

    // The menu tip: shown at the first tick while tips are on, taken down after twelve more; the
    // same text again keeps its count; the empty text or a new one takes it down at once.
    void menuTipLife() {
        test::Sandbox sb;
        FRMToolTip& tip = toolTipWindow();
        qep().ToolTipsOn = true;
        tip.setLabel(QStringLiteral("Grade entry routine"));
        QVERIFY(!tip.isVisible());
        tip.tick(QPoint(100, 100));
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.PICToolTip->text(), QStringLiteral("Grade entry routine"));
        for (int i = 1; i < FRMToolTip::kTicksShown; ++i) {
            tip.tick(QPoint(300, 300)); // stays where it showed, wherever the pointer goes
            tip.setLabel(QStringLiteral("Grade entry routine"));
        }
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.pos(), QPoint(114, 120));
        tip.tick(QPoint(100, 100));
        QVERIFY(!tip.isVisible());
        QVERIFY(!tip.TMRTOOLTIP->isActive());

        tip.setLabel(QStringLiteral("Enter/edit parishes"));
        tip.tick(QPoint(100, 100));
        QVERIFY(tip.isVisible());
        tip.setLabel(QStringLiteral("Enter/edit public school districts."));
        QVERIFY(!tip.isVisible());
        QVERIFY(tip.TMRTOOLTIP->isActive());
        tip.setLabel(QString());
        QVERIFY(!tip.TMRTOOLTIP->isActive());

        // With tips turned off the first tick stops the wait and nothing shows.
        qep().ToolTipsOn = false;
        tip.setLabel(QStringLiteral("Enter/edit parishes"));
        tip.tick(QPoint(100, 100));
        QVERIFY(!tip.isVisible());
        QVERIFY(!tip.TMRTOOLTIP->isActive());
    }
};

QTEST_MAIN(TestToolTips)
#include "tst_tool_tips.moc"

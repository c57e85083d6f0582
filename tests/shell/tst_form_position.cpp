// Window placement: the stored position values, the store at close and the placement at load.
#include "platform/settings_store.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include "test_support.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace qm;

namespace {
QString setting(const QString& section, const QString& key) { return GetSetting(section, key, QStringLiteral("<none>")); }
void setControls(const QString& where, bool saveSettings) {
    SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), where);
    SaveSetting(QStringLiteral("Controls"), QStringLiteral("Save_Settings"), truthText(saveSettings));
}
QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
} // namespace

class TestFormPosition : public QObject {
    Q_OBJECT
private slots:
    void values_data() {
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << QRect(120, 0, 4800, 3600) << "00120000000480003600";
        QTest::newRow("largest in five digits") << QRect(99999, 1, 2, 3) << "99999000010000200003";
        // A desktop wider than 99999 twips widens all four numbers alike.
        QTest::newRow("wide desktop") << QRect(150000, 15, 30000, 22500) << "150000000015030000022500";
        QTest::newRow("beyond 16 bits") << QRect(40000, 33000, 38400, 32768) << "40000330003840032768";
    }
    void values() {
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        QCOMPARE(positionValue(twips), text);
        QCOMPARE(parsePositionValue(text), std::optional<QRect>(twips));
    }

    void unreadableValues_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("maximized") << "Maximized";
        QTest::newRow("short") << "0012000000048000360";
        QTest::newRow("letters") << "0012000000048000360x";
        QTest::newRow("uneven length") << "001200000004800036000";
    }
    void unreadableValues() {
        QFETCH(QString, text);
        QVERIFY(!parsePositionValue(text));
    }

    // Minus signs are dropped on reading, as the stored values of old always were.
    void minusSignsDropped() {
        QCOMPARE(parsePositionValue(QStringLiteral("-00120000000480003600")), std::optional<QRect>(QRect(120, 0, 4800, 3600)));
    }

    // Stored at close, the position comes back at the next load.
    void roundTrip() {
        test::Sandbox sb;
        setControls(QStringLiteral("2"), true);
        qep().OptionCode = QStringLiteral("EEEG");
        {
            QWidget w;
            w.resize(300, 200);
            RestoreFormPosition(&w);
            w.move(90, 60);
            w.resize(330, 240);
            SaveFormPosition(&w);
        }
        QCOMPARE(setting("QFUsrPos", "EEEG"), positionValue(QRect(90 * 15, 60 * 15, 330 * 15, 240 * 15)));
        QWidget again;
        again.resize(300, 200);
        RestoreFormPosition(&again);
        QCOMPARE(framePosition(&again), QPoint(90, 60));
        QCOMPARE(again.size(), QSize(330, 240));
        // Its own position as it loaded is kept for the reset.
        QCOMPARE(setting("QFOriPos", "EEEG"), positionValue(QRect(0, 0, 300 * 15, 200 * 15)));
        ResetFormPosition(&again);
        QCOMPARE(framePosition(&again), QPoint(0, 0));
        QCOMPARE(again.size(), QSize(300, 200));
    }

    // A screen closed by the user reopens where it was left, at the size it was given.
    void screenReopensWhereLeft() {
        test::Sandbox sb;
        setControls(QStringLiteral("2"), true);
        qep().OptionCode = QStringLiteral("BKEB");
        struct Screen : QepScreen {
            Screen() {
                auto* lay = new QVBoxLayout(this);
                lay->addWidget(new QPushButton(QStringLiteral("&Quit"), this));
            }
        };
        ScreenRegistry::add(QStringLiteral("FRMBKEB"), [] { return new Screen; });
        QPointer<QWidget> w = ScreenRegistry::show(QStringLiteral("FRMBKEB"));
        QVERIFY(w);
        const QSize own = w->size();
        QCOMPARE(setting("QFOriPos", "BKEB"), positionValue(QRect(0, 0, own.width() * 15, own.height() * 15)));
        w->move(120, 90);
        w->resize(own + QSize(40, 30));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        w = ScreenRegistry::show(QStringLiteral("FRMBKEB"));
        QCOMPARE(w->pos(), QPoint(120, 90));
        QCOMPARE(w->size(), own + QSize(40, 30));
        delete w;
    }

    // A position stored on a wider desktop is brought onto the screens present.
    void wideDesktopClamped() {
        test::Sandbox sb;
        setControls(QStringLiteral("2"), false);
        qep().OptionCode = QStringLiteral("ALEA");
        SaveSetting(QStringLiteral("QFUsrPos"), QStringLiteral("ALEA"), positionValue(QRect(6000 * 15, 40 * 15, 400 * 15, 300 * 15)));
        QWidget w;
        w.resize(200, 100);
        RestoreFormPosition(&w);
        const QRect area = screenArea();
        QVERIFY(area.contains(QRect(framePosition(&w), w.size())));
        QCOMPARE(w.size(), QSize(400, 300));
        // Its frame, the one the program's windows have, ends at the screen's edge.
        const QMargins frame = windowFrameMargins(&w);
        QCOMPARE(framePosition(&w), QPoint(area.right() - 400 - frame.left() - frame.right() + 1, 40));

        SaveSetting(QStringLiteral("QFUsrPos"), QStringLiteral("ALEA"), positionValue(QRect(0, 0, 90000 * 15, 90000 * 15)));
        RestoreFormPosition(&w);
        QCOMPARE(w.size(), area.size().shrunkBy(frame));
    }

    // A window and its frame (a title bar of 30, borders of 4) stay wholly on the screen: the
    // title bar is never above its top edge, the bottom border never below its bottom.
    void frameKeptOnScreen_data() {
        QTest::addColumn<QRect>("asked"); // relative to the area's top-left; -1 size: the area's
        QTest::addColumn<QRect>("placed");
        const QRect a = screenArea();
        const int w = a.width(), h = a.height();
        QTest::newRow("fits") << QRect(10, 20, 400, 300) << QRect(10, 20, 400, 300);
        QTest::newRow("taller than the screen") << QRect(0, 0, 400, h) << QRect(0, 0, 400, h - 34);
        QTest::newRow("at the bottom") << QRect(0, h - 300, 400, 300) << QRect(0, h - 334, 400, 300);
        QTest::newRow("at the right") << QRect(w - 400, 0, 400, 300) << QRect(w - 408, 0, 400, 300);
        QTest::newRow("above the top") << QRect(5, -40, 400, 300) << QRect(5, 0, 400, 300);
    }
    void frameKeptOnScreen() {
        QFETCH(QRect, asked);
        QFETCH(QRect, placed);
        const QRect area = screenArea();
        const QMargins frame(4, 30, 4, 4);
        const QRect r = clampToScreens(asked.translated(area.topLeft()), frame);
        QCOMPARE(r, placed.translated(area.topLeft()));
        QVERIFY(area.contains(QRect(r.topLeft(), r.size().grownBy(frame))));
        // Without a frame the old rule stands.
        QCOMPARE(clampToScreens(asked.translated(area.topLeft())), clampToScreens(asked.translated(area.topLeft()), QMargins()));
    }

    // No settings at all: the top-left corner at the screen's own size, nothing stored at close.
    void noSettings() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("EEER");
        QWidget w;
        w.move(50, 70);
        w.resize(210, 110);
        RestoreFormPosition(&w);
        QCOMPARE(framePosition(&w), QPoint(0, 0));
        QCOMPARE(w.size(), QSize(210, 110));
        SaveFormPosition(&w);
        QCOMPARE(setting("QFUsrPos", "EEER"), QStringLiteral("<none>"));
    }

    void placementChoice_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        QTest::newRow("upper left") << "0" << QPoint(0, 0) << QSize(260, 180);
        QTest::newRow("neither") << "2" << QPoint(30, 45) << QSize(260, 180);
        QTest::newRow("unknown value counts as neither") << "7" << QPoint(30, 45) << QSize(260, 180);
        QTest::newRow("not a number counts as neither") << "x" << QPoint(30, 45) << QSize(260, 180);
        QTest::newRow("centred") << "1" << QPoint(-1, -1) << QSize(260, 180);
    }
    void placementChoice() {
        QFETCH(QString, where);
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        test::Sandbox sb;
        setControls(where, false);
        qep().OptionCode = QStringLiteral("BKEB");
        SaveSetting(QStringLiteral("QFUsrPos"), QStringLiteral("BKEB"), positionValue(QRect(30 * 15, 45 * 15, 260 * 15, 180 * 15)));
        QWidget w;
        w.resize(200, 100);
        RestoreFormPosition(&w);
        if (pos == QPoint(-1, -1)) {
            // Centred by the size it loaded with, then given the stored size: off centre by
            // half the difference.
            const QRect area = screenArea();
            pos = QPoint(area.x() + (area.width() - 200) / 2, area.y() + (area.height() - 100) / 2);
        }
        QCOMPARE(framePosition(&w), pos);
        QCOMPARE(w.size(), size);
    }

    void maximized() {
        test::Sandbox sb;
        setControls(QStringLiteral("0"), true);
        qep().ToolTipsOn = true;
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("tips"), QStringLiteral("False"));
        qep().OptionCode = QStringLiteral("ATEA");
        SaveSetting(QStringLiteral("QFUsrPos"), QStringLiteral("ATEA"), QStringLiteral("Maximized"));
        QWidget w;
        RestoreFormPosition(&w);
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(qep().ToolTipsOn); // the tips setting is not read in this case
        w.show();
        SaveFormPosition(&w);
        QCOMPARE(setting("QFUsrPos", "ATEA"), QStringLiteral("Maximized"));
    }

    void tipsFollowSetting() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("ATEA");
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Tips"), QStringLiteral("True"));
        QWidget w;
        RestoreFormPosition(&w);
        QVERIFY(qep().ToolTipsOn);
    }

    // Codes that sort before "A" are never stored or restored.
    void codesBeforeA() {
        test::Sandbox sb;
        setControls(QStringLiteral("2"), true);
        qep().OptionCode = QStringLiteral("    ");
        QWidget w;
        w.move(20, 20);
        RestoreFormPosition(&w);
        SaveFormPosition(&w);
        QCOMPARE(framePosition(&w), QPoint(20, 20));
        QCOMPARE(setting("QFOriPos", "    "), QStringLiteral("<none>"));
        QCOMPARE(setting("QFUsrPos", "    "), QStringLiteral("<none>"));
    }

    // A service screen with a key of its own leaves the position of the screen beneath alone.
    void ownKey() {
        test::Sandbox sb;
        setControls(QStringLiteral("2"), true);
        qep().OptionCode = QStringLiteral("EEEG");
        SaveSetting(QStringLiteral("QFUsrPos"), QStringLiteral("EEEG"), QStringLiteral("00150001500300003000"));
        QWidget notes;
        notes.setProperty("qmPositionKey", QStringLiteral("FRMCOMMENTS"));
        notes.move(200, 100);
        SaveFormPosition(&notes);
        QCOMPARE(setting("QFUsrPos", "EEEG"), QStringLiteral("00150001500300003000"));
        QCOMPARE(setting("QFUsrPos", "FRMCOMMENTS").left(10), QStringLiteral("0300001500"));
    }

    // A window that serves a screen goes beside it where there is room, and covers as little
    // of it as it can where there is none.
    void besideItsScreen_data() {
        QTest::addColumn<QRect>("owner");  // relative to the available area's top left
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("side"); // right, left, below, or "least" when none has room
        QTest::newRow("room on the right") << QRect(0, 0, 300, 200) << QSize(200, 150) << "right";
        QTest::newRow("room on the left only") << QRect(500, 0, 290, 200) << QSize(200, 150) << "left";
        QTest::newRow("room below only") << QRect(100, 0, 600, 250) << QSize(300, 200) << "below";
        QTest::newRow("no room anywhere") << QRect(0, 0, 700, 500) << QSize(300, 300) << "least";
    }
    void besideItsScreen() {
        QFETCH(QRect, owner);
        QFETCH(QSize, window);
        QFETCH(QString, side);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.width() >= 790 && area.height() >= 550);
        QWidget screen;
        screen.setGeometry(owner.translated(area.topLeft()));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QWidget w;
        w.resize(window);
        const bool clear = placeBeside(&w, &screen);
        // Placed by the frame it will have once shown.
        const QRect placed(framePosition(&w), window.grownBy(windowFrameMargins(&w)));
        const QRect o = screen.frameGeometry();
        QCOMPARE(clear, side != u"least");
        QVERIFY(area.contains(placed));
        if (side == u"right")
            QCOMPARE(placed.left(), o.right() + 1);
        else if (side == u"left")
            QCOMPARE(placed.right(), o.left() - 1);
        else if (side == u"below")
            QCOMPARE(placed.top(), o.bottom() + 1);
        else
            QVERIFY(placed.intersected(o).width() * placed.intersected(o).height() < window.width() * window.height());
    }
};

QTEST_MAIN(TestFormPosition)
#include "tst_form_position.moc"

// The main menu's standard icons: a menu made and painted loads no image plugin (a start reads
// no picture file), and each icon it draws is the application style's, pixel for pixel.
#include "shell/main_menu.h"
#include "shell/menu_style.h"
#include "test_support.h"
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Both sides are brought to one format because QImage equality also takes the format into account,
// so equal pixels held in different formats could otherwise compare as different.
QImage premultiplied(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }
} // namespace

// Qt Test runs the slots in declaration order within one process, and the first slot depends on
// that. It needs a process in which no picture has been decoded yet, while the later slots ask the
// application style for its icons.
class TestMenuIcons : public QObject {
    Q_OBJECT
private slots:
    // First of all: the other tests read the style's pictures.
    void menuLoadsNoImagePlugin() {
        // A baseline check, so that a failure at the end of this test can be blamed on the menu
        // and not on application startup.
        QVERIFY2(!imagePluginLoaded(), "an image plugin was loaded before the menu was made");
        Sandbox box;
        {
            // The inner block destroys the menu before the last check, so its teardown is covered
            // as well as its making and painting.
            FRMQEP menu;
            menu.ensureAllPagesBuilt();
            menu.tabHeader->show();
            menu.SSTQEP->show();
            for (int tab : {1, 6, 10}) { // the pages with play buttons, and the one on view at start
                menu.SSTQEP->setCurrentIndex(tab);
                // grab() renders the widget into a pixmap straight away, so the page is really
                // painted without waiting for the event loop.
                QVERIFY(!menu.grab().isNull());
            }
        }
        QVERIFY2(!imagePluginLoaded(), "making or painting the menu read a picture file");
    }

    // Each row gives a standard icon, the side of a square and an icon mode, with enums carried as
    // int. The "between the sizes" row, for instance, asks for SP_MediaPlay at 22 by 22 in Active
    // mode.
    void iconsAreTheStyles_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("mode");
        const int play = QStyle::SP_MediaPlay, ext = QStyle::SP_ToolBarHorizontalExtensionButton;
        QTest::newRow("play, as a corner button draws it") << play << 10 << int(QIcon::Normal);
        QTest::newRow("play, small") << play << 16 << int(QIcon::Normal);
        QTest::newRow("play, between the sizes") << play << 22 << int(QIcon::Active);
        QTest::newRow("play, large, disabled") << play << 32 << int(QIcon::Disabled);
        QTest::newRow("play, past the largest") << play << 48 << int(QIcon::Selected);
        QTest::newRow("overflow, small") << ext << 8 << int(QIcon::Normal);
        QTest::newRow("overflow, as the menu bar draws it") << ext << 16 << int(QIcon::Normal);
        QTest::newRow("overflow, disabled") << ext << 32 << int(QIcon::Disabled);
        QTest::newRow("overflow, vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16 << int(QIcon::Normal);
    }
    void iconsAreTheStyles() {
        QFETCH(int, which);
        QFETCH(int, side);
        QFETCH(int, mode);
        const auto sp = QStyle::StandardPixmap(which);
        const QIcon mine = menuStyle()->standardIcon(sp);
        const QIcon theirs = QApplication::style()->standardIcon(sp);
        QVERIFY(!mine.isNull());
        const auto m = QIcon::Mode(mode);
        // The size lists and the chosen size are compared before any pixels, so a wrong size is
        // reported as such and not as a picture mismatch.
        QCOMPARE(mine.availableSizes(m), theirs.availableSizes(m));
        QCOMPARE(mine.actualSize(QSize(side, side), m), theirs.actualSize(QSize(side, side), m));
        // The ratio of 1.0 keeps the result independent of the screen's scaling.
        const QImage expected = premultiplied(theirs.pixmap(QSize(side, side), 1.0, m));
        // Two null images compare equal, so without this the next comparison could pass with
        // nothing drawn.
        QVERIFY(!expected.isNull());
        QCOMPARE(premultiplied(mine.pixmap(QSize(side, side), 1.0, m)), expected);
        // Drawn into a picture as a button draws it.
        QImage drawnMine(side, side, QImage::Format_ARGB32_Premultiplied), drawnTheirs = drawnMine;
        // A new QImage holds uninitialised memory. Both images must be cleared, or leftover bytes
        // around the icon would enter the comparison.
        drawnMine.fill(Qt::transparent);
        drawnTheirs.fill(Qt::transparent);
        {
            // The block ends the painter before its image is compared.
            QPainter p(&drawnMine);
            mine.paint(&p, QRect(0, 0, side, side), Qt::AlignCenter, m);
        }
        {
            QPainter p(&drawnTheirs);
            theirs.paint(&p, QRect(0, 0, side, side), Qt::AlignCenter, m);
        }
        QCOMPARE(drawnMine, drawnTheirs);
    }

    // A copy of the icon made before it is first drawn draws alike.
    void deferredIconCopies() {
        const QIcon original = menuStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QIcon copy = original;
        // The copy shares its data with the original, which is still alive, so detach() has to
        // clone the icon engine. The pixmap below therefore comes from the clone, made before
        // either icon has drawn anything.
        copy.detach();
        QCOMPARE(premultiplied(copy.pixmap(QSize(16, 10), 1.0)),
                 premultiplied(QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(QSize(16, 10), 1.0)));
    }
};

QTEST_MAIN(TestMenuIcons)
#include "tst_menu_icons.moc"

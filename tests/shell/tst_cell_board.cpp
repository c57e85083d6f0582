// The board of drawn boxes: a box looks the same drawn as made; what the screen set before a box
// was made is the made box's; Tab, Backtab and the mouse reach boxes that were never made.
#include "shell/cell_board.h"
#include "test_support.h"
#include <QApplication>
#include <QFrame>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qm;

namespace {
// The largest difference of any colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                             std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

// The screen of this many device pixels to a pixel (125% is 1.25), when the test runs with one
// (tests/shell/scaled_screens.json gives one of each scale tested).
QScreen* screenOfScale(qreal scale) {
    for (QScreen* s : QGuiApplication::screens())
        if (qFuzzyCompare(s->devicePixelRatio(), scale))
            return s;
    return nullptr;
}

// The window as the screen shows it: on a screen of that scale, each widget painting itself as
// its style does there; without one, at least each widget at its place at that scale.
QImage shot(QWidget* window, qreal scale) {
    if (qFuzzyCompare(window->devicePixelRatio(), scale))
        return window->grab().toImage();
    QImage image((QSizeF(window->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    window->render(&image);
    return image;
}

struct Screen {
    QWidget window;
    QLineEdit* before;
    CellBoard* board;
    QPushButton* after;
    Screen() {
        auto* lay = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        board = new CellBoard(&window);
        after = new QPushButton(QStringLiteral("&Save"), &window);
        lay->addWidget(before);
        lay->addWidget(board);
        lay->addWidget(after);
    }
    void show() {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};
} // namespace

class TestCellBoard : public QObject {
    Q_OBJECT
private slots:
    void looksAsMade_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("filled");
        const int box = int(CellBoard::Kind::Box), label = int(CellBoard::Kind::Label);
        const int none = 0, right = int(Qt::AlignRight), centre = int(Qt::AlignHCenter);
        // Each case at 100%, 125%, 150% and 200%: a box that lies across device pixels is drawn
        // where its widget paints, wherever it stands and whatever its size (both are taken in
        // every quarter of a pixel).
        for (const int percent : {100, 125, 150, 200}) {
            const auto row = [&](const char* tag) -> QTestData& {
                return QTest::addRow("%s @%d%%", tag, percent) << percent / 100.0;
            };
            row("a date") << box << "09-01" << 60 << QColor() << true << false << none << 0 << false;
            row("empty") << box << "" << 60 << QColor() << true << false << none << 0 << false;
            row("longer than the box") << box << "1\\2\\3 a long note of the day" << 60 << QColor() << true << false << none << 0 << false;
            row("longer, right") << box << "1\\2\\3 a long note of the day" << 60 << QColor() << true << false << right << 0 << false;
            row("coloured") << box << "12-24" << 60 << QColor(255, 0, 255) << true << false << none << 0 << false;
            row("disabled") << box << "12-24" << 60 << QColor(0, 255, 255) << false << false << none << 0 << false;
            row("bold") << box << "Wg" << 40 << QColor() << true << true << none << 0 << false;
            row("right") << box << "42" << 60 << QColor() << true << false << right << 0 << false;
            row("centred") << box << "42" << 61 << QColor() << true << false << centre << 0 << false;
            row("label") << label << "180" << 30 << QColor() << true << false << none << 0 << false;
            row("bold label") << label << "7" << 30 << QColor() << true << true << none << 0 << false;
            row("label, right") << label << "7" << 30 << QColor() << true << false << right << 0 << false;
            row("two lines, centred") << label << "1st Q\nGrs E/C" << 60 << QColor() << true << false << centre << 0 << false;
            const int panel = QFrame::Panel | QFrame::Sunken;
            row("framed label") << label << "English 9   " << 110 << QColor() << true << false << none << panel << false;
            row("framed label, empty") << label << "" << 110 << QColor() << true << false << none << panel << false;
            row("framed label, right") << label << "42" << 40 << QColor() << true << false << right << panel << false;
            row("framed label, raised box") << label << "42" << 40 << QColor() << false << false << none << int(QFrame::Box | QFrame::Raised) << false;
            row("filled label") << label << "ENG1" << 48 << QColor(255, 0, 0) << true << false << none << 0 << true;
            row("filled label, disabled") << label << "ENG1" << 48 << QColor(0, 255, 255) << false << false << none << 0 << true;
        }
    }
    void looksAsMade() {
        QFETCH(qreal, scale);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QColor, base);
        QFETCH(bool, enabled);
        QFETCH(bool, bold);
        QFETCH(int, alignment);
        QFETCH(int, frame);
        QFETCH(bool, filled);
        Screen s;
        const auto k = CellBoard::Kind(kind);
        const int height = k == CellBoard::Kind::Box ? s.board->boxSizeHint(s.board->font()).height() : frame ? 22 : text.contains(u'\n') ? 34 : 16;
        // Sixteen cells: cell (i, j) stands i pixels past a multiple of four across and j down,
        // and is j pixels wider and i taller than the case's, so that at 125% every fraction of a
        // device pixel a cell's place can have meets every fraction its size can have.
        const auto step = [](int size) { return (size + 7) / 4 * 4; };
        QList<QRect> rects;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                rects << QRect(3 + i * step(width + 3) + i, 2 + j * step(height + 3) + j, width + j, height + i);
        for (const QRect& r : rects) {
            const int c = s.board->addCell(k, r);
            s.board->setText(c, text);
            if (base.isValid()) {
                QPalette p = s.board->palette();
                p.setColor(k == CellBoard::Kind::Box ? QPalette::Base : QPalette::Window, base);
                s.board->setCellPalette(c, p);
            }
            s.board->setCellFilled(c, filled);
            if (bold) {
                QFont f = s.board->font();
                f.setBold(true);
                s.board->setCellFont(c, f);
            }
            s.board->setCellEnabled(c, enabled);
            if (alignment)
                s.board->setCellAlignment(c, Qt::Alignment(alignment));
            if (frame)
                s.board->setCellFrameStyle(c, frame);
        }
        if (QScreen* screen = screenOfScale(scale)) {
            s.window.setScreen(screen);
            s.window.move(screen->geometry().topLeft() + QPoint(40, 40));
        }
        s.show();
        const QImage drawn = shot(&s.window, scale);
        for (int c = 0; c < rects.size(); ++c) {
            QVERIFY(!s.board->madeWidget(c));
            QWidget* made = s.board->widget(c);
            QVERIFY(made && made->isVisible());
            QCOMPARE(made->geometry(), rects[c]);
            QCOMPARE(made->isEnabled(), enabled);
            if (frame)
                QCOMPARE(qobject_cast<QLabel*>(made)->frameStyle(), frame);
        }
        const QImage real = shot(&s.window, scale);
        QVERIFY2(largestDifference(drawn, real) <= 2, qPrintable(QString::number(largestDifference(drawn, real))));
    }

    // Whatever the screen gave a cell before it was made is the made widget's, and after it was
    // made the board's setters and getters are the widget's.
    void stateCarriesOver() {
        Screen s;
        const int box = s.board->addCell(CellBoard::Kind::Box, QRect(0, 0, 50, 24), QStringLiteral("txtbk"));
        const int hidden = s.board->addCell(CellBoard::Kind::Box, QRect(60, 0, 50, 24));
        const int label = s.board->addCell(CellBoard::Kind::Label, QRect(0, 30, 50, 16), QStringLiteral("lblbk"));
        QList<int> madeBy;
        s.board->setMaker([&](int k, QWidget* w) {
            madeBy << k;
            QVERIFY(!w->isVisible()); // set up before it shows
        });
        s.board->setCellMaxLength(box, 5);
        s.board->setText(box, QStringLiteral("0123456789"));
        QCOMPARE(s.board->text(box), QStringLiteral("01234"));
        QPalette p = s.board->palette();
        p.setColor(QPalette::Base, Qt::cyan);
        s.board->setCellPalette(box, p);
        s.board->setCellEnabled(box, false);
        s.board->setCellShown(hidden, false);
        s.board->setText(label, QStringLiteral("12"));
        s.show();

        auto* e = qobject_cast<QLineEdit*>(s.board->widget(box));
        QVERIFY(e);
        QCOMPARE(e->objectName(), QStringLiteral("txtbk"));
        QCOMPARE(s.board->cellName(label), QStringLiteral("lblbk"));
        QCOMPARE(e->text(), QStringLiteral("01234"));
        QCOMPARE(e->maxLength(), 5);
        QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::cyan));
        QVERIFY(!e->isEnabled());
        QCOMPARE(s.board->indexOf(e), box);
        QCOMPARE(s.board->indexOf(s.before), -1);
        QVERIFY(!s.board->widget(hidden)->isVisible());
        auto* l = qobject_cast<QLabel*>(s.board->widget(label));
        QVERIFY(l);
        QCOMPARE(l->text(), QStringLiteral("12"));
        QCOMPARE(madeBy, (QList<int>{box, hidden, label}));
        QCOMPARE(s.board->widget(box), e); // made once

        s.board->setText(box, QStringLiteral("abc"));
        QCOMPARE(e->text(), QStringLiteral("abc"));
        e->setText(QStringLiteral("xyz"));
        QCOMPARE(s.board->text(box), QStringLiteral("xyz"));
        s.board->setCellEnabled(box, true);
        QVERIFY(e->isEnabled());
        s.board->setCellShown(hidden, true);
        QVERIFY(s.board->widget(hidden)->isVisible());
        QVERIFY(s.board->isCellShown(hidden));

        // Moved cells take their widgets along, and the board's size follows them.
        s.board->setCellRect(label, QRect(0, 30, 50, 40));
        QCOMPARE(l->geometry(), QRect(0, 30, 50, 40));
        QCOMPARE(s.board->sizeHint(), QSize(110, 70));
        const int late = s.board->addCell(CellBoard::Kind::Box, QRect());
        s.board->setCellRect(late, QRect(120, 0, 40, 24));
        QCOMPARE(s.board->sizeHint(), QSize(160, 70));
        QCOMPARE(s.board->widget(late)->geometry(), QRect(120, 0, 40, 24));
    }

    // A screen's array may hold widgets of its own beside the board's cells: each element is
    // found by its index and by its widget, and only the cells asked for are made.
    void arrayHoldsOwnWidgets() {
        Screen s;
        s.board->addCell(CellBoard::Kind::Box, QRect(0, 0, 50, 24));
        s.board->addCell(CellBoard::Kind::Box, QRect(60, 0, 50, 24));
        BoardCells<QLineEdit> cells;
        cells.append(s.before);
        cells.append(s.board, 1);
        cells.append(s.board, 0);
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells[0], s.before);
        QCOMPARE(cells.boardIndex(0), -1);
        QCOMPARE(cells.indexOf(s.before), 0);
        QVERIFY(!s.board->madeWidget(0));
        QVERIFY(!s.board->madeWidget(1));
        QLineEdit* e = cells[2];
        QCOMPARE(e, s.board->madeWidget(0));
        QCOMPARE(cells.indexOf(e), 2);
        QVERIFY(!s.board->madeWidget(1));
        QCOMPARE(cells.indexOf(&s.window), -1);
    }

    // Tab and Backtab run through the shown, enabled boxes in the board's order, made or not, and
    // leave the board at its ends for the widgets on either side.
    void tabRunsThroughTheBoxes() {
        Screen s;
        for (int k = 0; k < 6; ++k)
            s.board->addCell(k == 4 ? CellBoard::Kind::Label : CellBoard::Kind::Box, QRect(k * 50, 0, 45, 24));
        s.board->setCellShown(2, false);
        s.board->setCellEnabled(3, false);
        s.board->widget(1); // one made early, out of order
        s.show();
        s.after->setFocus();
        QTest::keyClick(s.after, Qt::Key_Backtab); // to the last box, never made, not the one made
        QCOMPARE(QApplication::focusWidget(), s.board->madeWidget(5));
        s.before->setFocus();
        QCOMPARE(QApplication::focusWidget(), s.before);
        QTest::keyClick(s.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.board->madeWidget(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.board->madeWidget(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.board->madeWidget(5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.after);
        QTest::keyClick(s.after, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s.board->madeWidget(5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), s.board->madeWidget(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s.board->madeWidget(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s.before);
        QVERIFY(!s.board->madeWidget(2));
        QVERIFY(!s.board->madeWidget(3));
        QVERIFY(!s.board->madeWidget(4));
    }

    // A click on a box never made makes it, focuses it and places its cursor where it fell; a
    // click on a label or between boxes makes nothing.
    void clickMakesTheBox() {
        Screen s;
        s.board->addCell(CellBoard::Kind::Label, QRect(0, 0, 60, 16));
        s.board->addCell(CellBoard::Kind::Box, QRect(0, 20, 120, 24));
        s.board->setText(1, QStringLiteral("abcdefgh"));
        s.show();
        QTest::mouseClick(s.board, Qt::LeftButton, {}, QPoint(30, 8));
        QTest::mouseClick(s.board, Qt::LeftButton, {}, QPoint(100, 46));
        QVERIFY(!s.board->madeWidget(0));
        QVERIFY(!s.board->madeWidget(1));
        QTest::mouseClick(s.board, Qt::LeftButton, {}, QPoint(5, 32));
        auto* e = qobject_cast<QLineEdit*>(s.board->madeWidget(1));
        QVERIFY(e);
        QCOMPARE(QApplication::focusWidget(), e);
        QCOMPARE(e->cursorPosition(), 0);
        QTest::keyClicks(e, QStringLiteral("X"));
        QCOMPARE(s.board->text(1), QStringLiteral("Xabcdefgh"));
    }

    // A right-click on a box never made makes it as a click does, and the box shows its own
    // menu (Cut, Copy, Paste); a right-click on a label shows none.
    void rightClickShowsTheBoxMenu() {
        Screen s;
        s.board->addCell(CellBoard::Kind::Label, QRect(0, 0, 60, 16));
        s.board->addCell(CellBoard::Kind::Box, QRect(0, 20, 120, 24));
        s.board->setText(1, QStringLiteral("04-27"));
        s.show();
        QStringList shown;
        const auto rightClick = [&](const QPoint& at) {
            shown.clear();
            // The menu runs its own loop: read and closed from within it.
            QTimer::singleShot(0, &s.window, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (const QAction* a : menu->actions())
                        if (!a->isSeparator())
                            shown << a->text().remove(u'&').section(u'\t', 0, 0);
                    menu->close();
                }
            });
            // Through the window, as the window system delivers it: the press, then the menu's event.
            const QPoint inWindow = s.board->mapTo(&s.window, at);
            QTest::mousePress(s.window.windowHandle(), Qt::RightButton, {}, inWindow);
            QTest::mouseRelease(s.window.windowHandle(), Qt::RightButton, {}, inWindow);
            QApplication::processEvents();
        };
        rightClick(QPoint(20, 8));
        QVERIFY(shown.isEmpty());
        QVERIFY(!s.board->madeWidget(0));
        rightClick(QPoint(20, 32));
        auto* e = qobject_cast<QLineEdit*>(s.board->madeWidget(1));
        QVERIFY(e);
        QCOMPARE(s.window.focusWidget(), e); // the window may be left inactive by the closed menu
        for (const char* item : {"Cut", "Copy", "Paste"})
            QVERIFY2(shown.contains(QLatin1String(item)), qPrintable(shown.join(u',')));
        QCOMPARE(e->text(), QStringLiteral("04-27"));
        // Once made, the box takes the right-click itself, and the menu is the same.
        rightClick(QPoint(20, 32));
        QVERIFY2(shown.contains(QStringLiteral("Paste")), qPrintable(shown.join(u',')));
    }

    // A click on a box that raises a modal message loses its release to the message; a drag
    // begun afterwards on a label (a day's number) reaches no box.
    void releaseLostToAModalMessage() {
        Screen s;
        s.board->addCell(CellBoard::Kind::Box, QRect(0, 0, 120, 24));
        s.board->addCell(CellBoard::Kind::Label, QRect(0, 30, 60, 16));
        s.show();
        struct Counter : QObject {
            int presses = 0, moves = 0, releases = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::MouseButtonPress && ++presses == 1) {
                    QDialog message;
                    QTimer::singleShot(0, &message, [&message] {
                        QTest::mouseRelease(&message, Qt::LeftButton, {}, QPoint(5, 5));
                        message.accept();
                    });
                    message.exec();
                } else if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
                    ++moves;
                } else if (e->type() == QEvent::MouseButtonRelease) {
                    ++releases;
                }
                return false;
            }
        } counter;
        s.board->setMaker([&](int, QWidget* w) { w->installEventFilter(&counter); });
        QTest::mousePress(s.board, Qt::LeftButton, {}, QPoint(10, 12));
        QCOMPARE(counter.presses, 1);
        QVERIFY(s.board->madeWidget(0));
        QTest::mousePress(s.board, Qt::LeftButton, {}, QPoint(10, 38));
        QTest::mouseMove(s.board, QPoint(40, 38));
        QTest::mouseRelease(s.board, Qt::LeftButton, {}, QPoint(40, 38));
        QCOMPARE(counter.moves, 0);
        QCOMPARE(counter.releases, 0);
        QVERIFY(!s.board->madeWidget(1));
    }

    // A line edit whose panel comes from the shared cache looks as one the style draws itself,
    // the focused and disabled looks included, whatever panel was cached before it.
    void cachedPanelLooksAsDrawn_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::newRow("plain") << QColor() << true << false;
        QTest::newRow("coloured") << QColor(0, 255, 255) << true << false;
        QTest::newRow("focused") << QColor(0, 255, 255) << true << true;
        QTest::newRow("disabled") << QColor(0, 255, 255) << false << false;
    }
    void cachedPanelLooksAsDrawn() {
        QFETCH(QColor, base);
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QApplication::setCursorFlashTime(0); // the cursor shows steadily in both
        QWidget window;
        auto* lay = new QVBoxLayout(&window);
        QLineEdit* drawn = new QLineEdit(QStringLiteral("12-24"), &window);
        QLineEdit* cached = new QLineEdit(QStringLiteral("12-24"), &window);
        QLineEdit* first = new QLineEdit(QStringLiteral("12-24"), &window); // caches the enabled, unfocused panel
        cached->setStyle(CachedPanelStyle::shared());
        first->setStyle(CachedPanelStyle::shared());
        for (QLineEdit* e : {drawn, cached, first}) {
            e->setFixedSize(70, 24);
            if (base.isValid()) {
                QPalette p = e->palette();
                p.setColor(QPalette::Base, base);
                e->setPalette(p);
            }
            lay->addWidget(e);
        }
        auto* away = new QPushButton(QStringLiteral("OK"), &window);
        lay->addWidget(away);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        away->setFocus();
        (void)first->grab();
        drawn->setEnabled(enabled);
        cached->setEnabled(enabled);
        if (focused)
            drawn->setFocus();
        const QImage byStyle = drawn->grab().toImage();
        if (focused)
            cached->setFocus();
        const QImage fromCache = cached->grab().toImage();
        QVERIFY2(largestDifference(byStyle, fromCache) <= 2, qPrintable(QString::number(largestDifference(byStyle, fromCache))));
    }
};

QTEST_MAIN(TestCellBoard)
#include "tst_cell_board.moc"

// The paged entry grid: pages stored and shown, the paging buttons, the keys that turn the
// page at its edges, Insert and Delete (never losing the last row's entry), the Next button
// reached by Tab, typed commas, clicks on locked cells reaching the label beneath, and the
// cells' look from page to page.
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "test_support.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qm;

namespace {
// A small table: 20 rows, 5 to a page, three cells a row (3, 1 and 10 characters).
struct Host {
    QWidget screen;
    PagedGrid* grid;
    QPushButton* sscsave;
    QLabel* beneath; // lies under cell 0
    int labelClicks = 0;

    Host() {
        grid = new PagedGrid(&screen, {20, 5, {3, 1, 10}, {}, cell_colors::LightRed});
        auto* lay = new QGridLayout(&screen);
        beneath = new QLabel(QStringLiteral("under"), &screen);
        beneath->setObjectName(QStringLiteral("Lblnu"));
        lay->addWidget(beneath, 0, 0);
        for (int i = 0; i < grid->cellCount(); ++i)
            lay->addWidget(grid->txtbk[i], i / 3, i % 3);
        beneath->lower(); // the cell covers it
        int col = 0;
        for (QPushButton* b : {grid->sscfirst, grid->SSCBACK, grid->SSCNEXT, grid->ssclast, grid->sscinsert, grid->sscdelete})
            lay->addWidget(b, 6, col++);
        sscsave = new QPushButton(QStringLiteral("&Save"), &screen);
        sscsave->setObjectName(QStringLiteral("sscsave"));
        sscsave->setEnabled(false);
        lay->addWidget(sscsave, 7, 0);
        lay->addWidget(grid->lblpage, 7, 1);
        beneath->installEventFilter(&filter);
        filter.onPress = [this] { ++labelClicks; };
        screen.show();
        QApplication::setActiveWindow(&screen);
        (void)QTest::qWaitForWindowActive(&screen);
    }
    void fill(int rows) {
        for (int k = 1; k <= rows; ++k) {
            grid->setField(k, 0, QString::number(100 + k));
            grid->setField(k, 1, QStringLiteral("A"));
            grid->setField(k, 2, QStringLiteral("row %1").arg(k));
        }
        grid->showPage();
        grid->updatePageLabel();
        grid->First();
    }
    QString cell(int i) const { return grid->txtbk[i]->text(); }
    QString field(int k, int f) const { return grid->row(k)[f].trimmed(); }

    struct PressFilter : QObject {
        std::function<void()> onPress;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress && onPress)
                onPress();
            return false;
        }
    } filter;
};
} // namespace

class TestPagedGrid : public QObject {
    Q_OBJECT
private slots:
    void init() { InsertMode::instance().set(false); }

    void pagingFamily() {
        Host h;
        h.fill(12);
        QCOMPARE(h.grid->pageTop(), 0);
        QCOMPARE(h.grid->lblpage->text(), QStringLiteral(" 1"));
        QVERIFY(!h.grid->SSCBACK->isEnabled());
        QVERIFY(h.grid->SSCNEXT->isEnabled());
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[0]);

        h.grid->Last(); // row 12 is on page 3, in its second row
        QCOMPARE(h.grid->pageTop(), 10);
        QCOMPARE(h.grid->lblpage->text(), QStringLiteral(" 3"));
        QCOMPARE(h.cell(3), QStringLiteral("112"));
        QCOMPARE(h.cell(6), QString());
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[3]);
        QCOMPARE(h.grid->currentRow(), 12);
        QVERIFY(h.grid->SSCBACK->isEnabled());

        // A typed change survives leaving the page and coming back.
        h.grid->txtbk[5]->setText(QStringLiteral("changed"));
        h.grid->Back();
        QCOMPARE(h.grid->pageTop(), 5);
        QCOMPARE(h.field(12, 2), QStringLiteral("changed"));
        h.grid->Next();
        h.grid->Next();
        h.grid->Next(); // the last page: 16 to 20
        QCOMPARE(h.grid->pageTop(), 15);
        QVERIFY(!h.grid->SSCNEXT->isEnabled());
        h.grid->Next(); // Next never passes the last page
        QCOMPARE(h.grid->pageTop(), 15);
    }

    void emptyTableLastShowsPageOne() {
        Host h;
        h.fill(0);
        h.grid->Last();
        QCOMPARE(h.grid->pageTop(), 0);
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[0]);
    }

    void keysTurnThePageAtItsEdges() {
        Host h;
        h.fill(7);
        h.grid->focusCell(14); // last cell of page 1
        QTest::keyClick(h.grid->txtbk[14], Qt::Key_Return);
        QCOMPARE(h.grid->pageTop(), 5);
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[0]);
        QCOMPARE(h.cell(0), QStringLiteral("106"));
        QVERIFY(h.sscsave->isEnabled()); // every key press counts as a change

        QTest::keyClick(h.grid->txtbk[0], Qt::Key_Up); // above the first row: back a page, last row
        QCOMPARE(h.grid->pageTop(), 0);
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[12]);
        QTest::keyClick(h.grid->txtbk[12], Qt::Key_Down); // below the last row: next page, first row
        QCOMPARE(h.grid->pageTop(), 5);
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[0]);
        QTest::keyClick(h.grid->txtbk[0], Qt::Key_PageUp);
        QCOMPARE(h.grid->pageTop(), 0);
        h.grid->focusCell(1);
        QTest::keyClick(h.grid->txtbk[1], Qt::Key_Up); // page 1: nothing above
        QCOMPARE(h.grid->pageTop(), 0);
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[1]);

        // On the last page Enter in the last cell does nothing.
        for (int i = 0; i < 3; ++i)
            h.grid->Next();
        h.grid->focusCell(14);
        QTest::keyClick(h.grid->txtbk[14], Qt::Key_Return);
        QCOMPARE(h.grid->pageTop(), 15);
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[14]);
    }

    // Locked cells are skipped by the keys.
    void keysSkipLockedCells() {
        Host h;
        h.fill(3);
        for (int r = 0; r < 5; ++r)
            h.grid->setCellLocked(r * 3, true);
        h.grid->focusCell(2);
        QTest::keyClick(h.grid->txtbk[2], Qt::Key_Return); // cell 3 is locked: on to 4
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[4]);
        h.grid->focusCell(0); // a locked cell: the next one takes the focus
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[1]);
    }

    void insertAndDelete() {
        Host h;
        h.fill(5);
        h.grid->focusCell(6); // row 3
        QVERIFY(h.grid->sscinsert->isEnabled());
        QVERIFY(h.grid->sscdelete->isEnabled());
        h.grid->Insert();
        QCOMPARE(h.field(3, 0), QString());
        QCOMPARE(h.field(4, 0), QStringLiteral("103"));
        QCOMPARE(h.field(6, 0), QStringLiteral("105"));
        QCOMPARE(h.cell(6), QString());
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[6]);
        h.grid->Delete();
        QCOMPARE(h.field(3, 0), QStringLiteral("103"));
        QCOMPARE(h.field(5, 0), QStringLiteral("105"));
        QCOMPARE(h.field(6, 0), QString());
    }

    // An insert would push row 20's entry off the end: refused, and the button is off.
    void insertNeverDropsTheLastRow() {
        Host h;
        h.fill(20);
        h.grid->focusCell(0);
        QVERIFY(!h.grid->sscinsert->isEnabled());
        h.grid->Insert();
        QCOMPARE(h.field(1, 0), QStringLiteral("101"));
        QCOMPARE(h.field(20, 0), QStringLiteral("120"));
        h.grid->Delete(); // row 1 goes; row 20 is free again
        h.grid->focusCell(1);
        QVERIFY(h.grid->sscinsert->isEnabled());
        // Typed on the last page but not yet stored, row 20 counts too.
        for (int i = 0; i < 3; ++i)
            h.grid->Next();
        h.grid->txtbk[12]->setText(QStringLiteral("999"));
        h.grid->focusCell(0);
        QVERIFY(!h.grid->sscinsert->isEnabled());
    }

    void tabOntoNextTurnsThePage() {
        Host h;
        h.fill(7);
        h.grid->focusCell(14);
        QTest::keyClick(h.grid->txtbk[14], Qt::Key_Tab);
        QCOMPARE(h.grid->pageTop(), 5);
        QCOMPARE(QApplication::focusWidget(), h.grid->txtbk[0]);
        // A click on Next turns one page only.
        QTest::mouseClick(h.grid->SSCNEXT, Qt::LeftButton);
        QCOMPARE(h.grid->pageTop(), 10);
    }

    void typedCommaAndRefusedKeys() {
        Host h;
        h.grid->filterTyped = [](int cell, const QString& t) { return cell % 3 == 1 ? (t.toUpper() == u"A" ? t.toUpper() : QString()) : t; };
        h.fill(1);
        h.grid->focusCell(2);
        QTest::keyClicks(h.grid->txtbk[2], QStringLiteral("a,b"));
        QCOMPARE(h.cell(2), QStringLiteral("a\\b"));
        h.grid->focusCell(1);
        QTest::keyClick(h.grid->txtbk[1], Qt::Key_Q);
        QCOMPARE(h.cell(1), QStringLiteral("A")); // refused: the cell keeps its text
        QTest::keyClick(h.grid->txtbk[1], Qt::Key_A);
        QCOMPARE(h.cell(1), QStringLiteral("A"));
    }

    // A click where a locked cell lies goes to the label beneath it, found as the window
    // finds the widget under the mouse.
    void clickOnLockedCellReachesTheLabel() {
        Host h;
        h.fill(1);
        QLineEdit* c = h.grid->txtbk[0];
        const QPoint at = c->mapTo(&h.screen, c->rect().center());
        QVERIFY(h.beneath->geometry().contains(at));
        QCOMPARE(h.screen.childAt(at), c);
        h.grid->setCellLocked(0, true);
        QCOMPARE(h.screen.childAt(at), h.beneath);
        QTest::mouseClick(h.screen.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(h.labelClicks, 1);
        h.grid->setCellLocked(0, false);
        QCOMPARE(h.screen.childAt(at), c);
    }

    // A page shown undoes the typed-into look of the page before, and a locked cell's text is
    // as dark as an open one's on every page, not the style's grey of a disabled box.
    void pageLooks() {
        Host h;
        h.fill(12);
        QLineEdit* open = h.grid->txtbk[2];
        QLineEdit* locked = h.grid->txtbk[0];
        h.grid->setCellLocked(0, true);
        open->setFocus();
        QTest::keyClicks(open, QStringLiteral("x"));
        QVERIFY(isTypedCell(open));
        for (int turn = 0; turn < 3; ++turn) {
            h.grid->Next();
            QVERIFY(!isTypedCell(open));
            QVERIFY(!open->font().bold());
            QVERIFY(!locked->isEnabled());
            QCOMPARE(locked->palette().color(QPalette::Disabled, QPalette::Text),
                     open->palette().color(QPalette::Active, QPalette::Text));
        }
    }
};

QTEST_MAIN(TestPagedGrid)
#include "tst_paged_grid.moc"

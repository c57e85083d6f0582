// Screens whose fit hangs on the font, opened on the sample school on a laptop's screen
// (1366x768), in the tests' own fonts and once more in another set: the day-date calendar
// stands whole on the screen, its last row of days included, and the old detention entries
// show each text from its start, however much longer than its box it is.
#include "app/register_all.h"
#include "detention/detention_entry_base.h"
#include "sample_menu_start.h"
#include "shell/cell_board.h"
#include "shell/paged_grid.h"
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace qm;
using namespace qm::test;

namespace {
QString fontsInUse(const QWidget* w) {
    return QFontInfo(w->font()).family() + QStringLiteral(", fixed ")
           + QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
}
} // namespace

class TestFontsFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void init() { m_sandbox = std::make_unique<Sandbox>(); }
    void cleanup() {
        closeAllScreens();
        m_sandbox.reset();
    }

    void calendarStandsOnTheScreen_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("attendance") << "ATED";
        QTest::newRow("after school") << "ASEC";
    }
    void calendarStandsOnTheScreen() {
        QFETCH(QString, code);
        copySampleSchool(m_sandbox->path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        QWidget* s = nullptr;
        if (const MenuOption* row = shownMenuRow(code)) {
            s = startMenuOption(*m, *row);
        } else { // the after-school panel's, opened over the menu as the panel opens it
            qep().OptionCode = code;
            s = ScreenRegistry::show(QStringLiteral("FRMATED"));
        }
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QCoreApplication::processEvents();
        const QRect area = s->screen()->availableGeometry();
        QCOMPARE(area.height(), 768); // the laptop's screen
        const QString seen = QStringLiteral("%1: window %2 high, %3 with its frame, on a screen %4 high (%5)")
                                 .arg(code)
                                 .arg(s->height())
                                 .arg(s->frameGeometry().height())
                                 .arg(area.height())
                                 .arg(fontsInUse(s));
        QVERIFY2(area.contains(s->frameGeometry()), qPrintable(seen));
        // The last day's box lies inside the window.
        auto* board = s->findChild<CellBoard*>();
        QVERIFY(board);
        const int last = board->count() - 1;
        QCOMPARE(board->cellKind(last), CellBoard::Kind::Box);
        const QRect box(board->mapTo(s, board->cellRect(last).topLeft()), board->cellRect(last).size());
        QVERIFY2(s->rect().contains(box), qPrintable(seen));
    }

    // Every text on the pages shown stands whole in its box, a consolidated entry's long text
    // too, after the load and after paging: its tail is not hidden past the box's edge.
    void oldEntriesShowTheirTextWhole() {
        auto* s = qobject_cast<DetentionEntryBase*>(startFromSampleMenu(m_sandbox->path(), QStringLiteral("DTEO")));
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
        PagedGrid* grid = s->grid();
        QVERIFY(grid);
        int longTexts = 0;
        for (int page = 0; page < 12; ++page) {
            for (QLineEdit* box : grid->txtbk) {
                const QString text = box->text();
                longTexts += text.size() > 33 ? 1 : 0;
                const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 4;
                QVERIFY2(box->fontMetrics().horizontalAdvance(text) <= room,
                         qPrintable(QStringLiteral("page %1: \"%2\" (%3 characters) in a box %4 wide (%5)")
                                        .arg(page + 1)
                                        .arg(text)
                                        .arg(text.size())
                                        .arg(room)
                                        .arg(fontsInUse(s))));
            }
            pressButton(grid->SSCNEXT);
        }
        QVERIFY2(longTexts > 0, "the sample's old entries hold consolidated texts, longer than a new entry's");
        // The screen still stands on the laptop's screen.
        QVERIFY2(s->screen()->availableGeometry().width() >= s->frameGeometry().width(), qPrintable(QString::number(s->frameGeometry().width())));
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
};

QTEST_MAIN(TestFontsFit)
#include "tst_fonts_fit.moc"

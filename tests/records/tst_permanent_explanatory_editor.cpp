// The explanatory text editor ET from the menu: the class-year chooser, pages of ten lines, the
// file written at 70 characters a line (leading blanks and a trailing line of any text kept),
// insert and delete, Last, the Tab onto Next, duplication to further years, and the close question.
#include "app/register_all.h"
#include "permanent_fixture.h"
#include "records/data/permanent_explanatory_text.h"
#include "records/permanent_explanatory_editor.h"
#include "records/record_card_year_chooser.h"
#include "shell/grid_cells.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace qm;
using namespace qm::test;

namespace {
// Each line passes through the editor's own fitLine before its CR LF, so expected files follow
// that width by construction. Only the empty-text check in saveWritesWholeLinesToTheLastWithText
// spells out the 70 blanks by hand.
QByteArray textFile(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += ExplanatoryTextFile::fitLine(l).toLatin1() + "\r\n";
    return out;
}

// The year code must be in the program state before the screen opens, because the title, the
// chooser's range and the folder the text is saved in follow from it. Callers create their Sandbox
// first.
FRMRCET* openEditor(const char* yearCode = "97") {
    ProgramState& st = qep();
    st.DataPath.clear();
    st.CurrentYearCode = QString::fromLatin1(yearCode);
    st.setItem(2, QStringLiteral("SM"));
    return openScreen<FRMRCET>("FRMRCET", "RCET");
}

// Replaces a cell's text with real key events, so the screen handles it as a user's typing. An
// empty text sends no keys and would leave the old contents, which is why tests that empty a cell
// call clear() instead.
void type(QLineEdit* cell, const QString& text) {
    cell->setFocus();
    QApplication::processEvents();
    cell->selectAll();
    InsertMode::instance().set(true);
    QTest::keyClicks(cell, text);
    // InsertMode is one shared instance, so it is switched off again before the next step or test
    // runs.
    InsertMode::instance().set(false);
}
} // namespace

// Qt Test runs initTestCase once and cleanup after every test function and data row, even when a
// check fails. Each test makes its own Sandbox and opens its own screen, so none relies on files
// or a form left by another.
class TestPermanentExplanatoryEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMRCET"));
        QApplication::processEvents();
    }

    // The rows 80 and 81 stand on either side of the century change: 81 means 1981 but 80 means
    // 2080. The upper limit is the class year plus 8, so 97 gives 1997 + 8 = 2005.
    void chooserYears_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("upper");
        QTest::newRow("97") << "97" << 1997 << 2005;
        QTest::newRow("80") << "80" << 2080 << 2088;
        QTest::newRow("81") << "81" << 1981 << 1989;
    }
    void chooserYears() {
        QFETCH(QString, code);
        QFETCH(int, year);
        QFETCH(int, upper);
        Sandbox sb;
        FRMRCET* w = openEditor(qPrintable(code));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Permanent Record Cards Explanatory Text '") + code);
        QCOMPARE(w->chooser->lblyear->text(), QString::number(year));
        QCOMPARE(w->chooser->lblbegyr->text(), QStringLiteral("1980"));
        QCOMPARE(w->chooser->lblendyr->text(), QString::number(upper));
        // 1985 lies inside the range of all three rows, the narrowest being 1980 to 1989, so the
        // scroll bar does not clamp it.
        w->chooser->HSCYEAR->setValue(1985);
        QCOMPARE(w->chooser->lblyear->text(), QStringLiteral("1985"));
        // No text has been loaded before Edit is clicked, so there is nothing yet to page through,
        // save or quit.
        for (QPushButton* b : {w->sscfirst, w->sscnext, w->sscsave, w->sscquit})
            QVERIFY(!b->isEnabled());
    }

    void pagesShowTheTextWithItsLeadingBlanks() {
        Sandbox sb;
        QStringList lines;
        for (int i = 1; i <= 23; ++i)
            lines << QStringLiteral("   line %1").arg(i);
        sb.writeBytes(QStringLiteral("S97/PERMRECT.S97"), textFile(lines));
        FRMRCET* w = openEditor();
        w->CMDedit->click();
        QVERIFY(!w->FRMopen->isVisible());
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  1"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("   line 1"));
        QVERIFY(w->sscfirst->isEnabled() && w->ssclast->isEnabled() && w->sscnext->isEnabled());
        w->sscnext->click();
        w->sscnext->click();
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  3"));
        QVERIFY(!w->sscnext->isEnabled());
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("   line 23"));
        QVERIFY(w->txtbk[4]->isVisible());
        QVERIFY(!w->txtbk[5]->isVisible());
        // Saving with no change writes the lines as they were, leading blanks and all.
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMRECT.S97")), textFile(lines));
    }

    void saveWritesWholeLinesToTheLastWithText() {
        Sandbox sb;
        FRMRCET* w = openEditor();
        w->CMDedit->click(); // no folder yet: it is made, the text is empty
        QVERIFY(QFileInfo(sb.path(QStringLiteral("S97"))).isDir());
        type(w->txtbk[0], QStringLiteral("Marks are percentages."));
        type(w->txtbk[2], QStringLiteral("  Indented"));
        w->sscnext->click();
        type(w->txtbk[3], QString(55, u' ') + QStringLiteral("signed"));
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QStringList want(14, QString());
        want[0] = QStringLiteral("Marks are percentages.");
        want[2] = QStringLiteral("  Indented");
        want[13] = QString(55, u' ') + QStringLiteral("signed");
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMRECT.S97")), textFile(want));
        // After a save the year choice comes back with cmdsave in place of CMDedit: picking a year
        // now copies the text instead of loading one.
        QVERIFY(w->FRMopen->isVisible());
        QVERIFY(w->cmdsave->isVisible());
        QVERIFY(!w->CMDedit->isVisible());
        // The doubled blank after the full stop is part of the expected message.
        QCOMPARE(w->lblsave->text(), QStringLiteral("You have saved this text for 97.  Select another year if you wish to duplicate this text."));
        // An empty text is one line of 70 blanks.
        for (int i = 0; i < 10; ++i)
            w->txtbk[i]->clear();
        w->sscfirst->click();
        for (int i = 0; i < 10; ++i)
            w->txtbk[i]->clear();
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMRECT.S97")), QByteArray(70, ' ') + "\r\n");
    }

    void duplicationWritesThePageOnShow() {
        Sandbox sb;
        FRMRCET* w = openEditor();
        w->CMDedit->click();
        type(w->txtbk[0], QStringLiteral("First line."));
        w->sscsave->click();
        // This line is typed but never saved to 97. It must still reach the 99 file, which shows
        // that duplication takes up the cells on show and not just the text last saved.
        type(w->txtbk[1], QStringLiteral("Typed after the save."));
        // The colour is read before duplicating because the label must change colour as well as
        // text.
        const QColor before = w->lblsave->palette().color(QPalette::WindowText);
        w->chooser->HSCYEAR->setValue(1999);
        w->cmdsave->click();
        const QByteArray want = textFile({QStringLiteral("First line."), QStringLiteral("Typed after the save.")});
        QCOMPARE(sb.readBytes(QStringLiteral("S99/PERMRECT.S99")), want);
        QCOMPARE(w->lblsave->text(), QStringLiteral("You have saved this text for 99.  Select another year if you wish to duplicate this text."));
        QVERIFY(w->lblsave->palette().color(QPalette::WindowText) != before);
        QCOMPARE(w->classYearKey(), QStringLiteral("S99"));
        // The duplicated year is the screen's year now: a Save writes there.
        type(w->txtbk[2], QStringLiteral("Third."));
        w->sscsave->click();
        QVERIFY(sb.readBytes(QStringLiteral("S99/PERMRECT.S99")).contains("Third."));
        QVERIFY(!sb.readBytes(QStringLiteral("S97/PERMRECT.S97")).contains("Third."));
    }

    void insertAndDelete() {
        Sandbox sb;
        QStringList lines;
        for (int i = 1; i <= 4; ++i)
            lines << QStringLiteral("line %1").arg(i);
        sb.writeBytes(QStringLiteral("S97/PERMRECT.S97"), textFile(lines));
        FRMRCET* w = openEditor();
        w->CMDedit->click();
        // Insert and Delete act on the current cell, which follows the focus, so the focus change
        // must be processed before the button is clicked.
        w->txtbk[2]->setFocus();
        QApplication::processEvents();
        QCOMPARE(w->currentCell(), 2);
        w->sscinsert->click();
        QCOMPARE(w->txtbk[2]->text(), QString());
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("line 3"));
        w->txtbk[0]->setFocus();
        QApplication::processEvents();
        w->sscdelete->click();
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMRECT.S97")),
                 textFile({QStringLiteral("line 2"), QString(), QStringLiteral("line 3"), QStringLiteral("line 4")}));
    }

    void insertKeepsTheLastLinesText() {
        Sandbox sb;
        QStringList lines(25, QString());
        lines[0] = QStringLiteral("top");
        lines[24] = QStringLiteral("bottom line");
        sb.writeBytes(QStringLiteral("S97/PERMRECT.S97"), textFile(lines));
        FRMRCET* w = openEditor();
        w->CMDedit->click();
        w->txtbk[2]->setFocus();
        QApplication::processEvents();
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("CAUTION - you cannot insert since\r\n your file is filled.")});
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMRECT.S97")), textFile(lines));
        // Insert is off on line 25 itself.
        w->ssclast->click();
        QCOMPARE(w->pageOffset(), 20);
        QCOMPARE(w->currentCell(), 4);
        QVERIFY(!w->sscinsert->isEnabled());
    }

    void lastAndTheTabOntoNext() {
        Sandbox sb;
        QStringList lines(14, QString());
        lines[13] = QStringLiteral("line 14");
        sb.writeBytes(QStringLiteral("S97/PERMRECT.S97"), textFile(lines));
        FRMRCET* w = openEditor();
        w->CMDedit->click();
        w->ssclast->click();
        QCOMPARE(w->pageOffset(), 10);
        QCOMPARE(w->currentCell(), 3);
        QVERIFY(w->txtbk[3]->hasFocus());
        QVERIFY(w->sscback->isEnabled() && w->sscfirst->isEnabled());
        w->sscfirst->click();
        // Tab from the last cell onto Next turns the page; a mouse click turns exactly one.
        w->txtbk[9]->setFocus();
        QApplication::processEvents();
        // Tab moves the focus to Next, which turns the page by itself and hands the focus to the
        // new page's first cell.
        QTest::keyClick(w->txtbk[9], Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(w->pageOffset(), 10);
        QVERIFY(w->txtbk[0]->hasFocus());
        w->sscback->click();
        // A mouse click can also give Next the focus. If both the focus and the click turned a
        // page, the offset would be 20 here instead of 10.
        QTest::mouseClick(w->sscnext, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(w->pageOffset(), 10);
        QTest::mouseClick(w->sscnext, Qt::LeftButton);
        QCOMPARE(w->pageOffset(), 20);
        // Down from the fifth cell of the last page goes to its first.
        w->txtbk[4]->setFocus();
        QApplication::processEvents();
        // Cells 5 to 9 are hidden on this page, so Down wraps within the five visible ones and
        // does not turn the page.
        QTest::keyClick(w->txtbk[4], Qt::Key_Down);
        QVERIFY(w->txtbk[0]->hasFocus());
        QCOMPARE(w->pageOffset(), 20);
    }

    // Yes writes the file but keeps the screen open, No closes without writing, and Cancel does
    // neither.
    void closingWithChangesAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("open");
        QTest::newRow("yes") << int(MsgYes) << true << true;
        QTest::newRow("no") << int(MsgNo) << false << false;
        QTest::newRow("cancel") << int(MsgCancel) << false << true;
    }
    void closingWithChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(bool, open);
        Sandbox sb;
        // Closing may delete the form; QPointer then turns null, where a plain pointer would
        // dangle in the checks below.
        QPointer<FRMRCET> w = openEditor();
        w->CMDedit->click();
        type(w->txtbk[0], QStringLiteral("Unsaved."));
        // The answer is set before close(), since the question is asked while the close is being
        // handled.
        sb.prompts.answer(answer);
        w->close();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Do you wish to save your work?")});
        QCOMPARE(QFileInfo::exists(sb.path(QStringLiteral("S97/PERMRECT.S97"))), saved);
        // The null test comes first so that isUnloaded() is not called on a deleted form.
        QCOMPARE(!w.isNull() && !w->isUnloaded(), open);
        if (saved)
            QVERIFY(w->FRMopen->isVisible());
    }
};

QTEST_MAIN(TestPermanentExplanatoryEditor)
#include "tst_permanent_explanatory_editor.moc"

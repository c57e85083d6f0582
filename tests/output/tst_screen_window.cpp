// The on-screen text window: its columns and page breaks (each command and its round trip),
// its menus, printing its text, and the spelling check.
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "output/spell_check_dialog.h"
#include "print_screen_fixture.h"
#include "test_support.h"
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

using namespace qm;
using qm::test::Sandbox;

namespace {
// Both markers stand on a line of their own in these texts, so a marker plus '\n' is one whole
// line that a command adds or takes out.
const QString PB = QString::fromUtf16(kPageBreakMarker);
const QString CB = QString::fromUtf16(kColumnBreakMarker);

// Ends every item with a newline, the last one too: lines({"a", "b"}) is "a\nb\n". A text box
// therefore holds one more, empty, block after the last line, which matters wherever blocks are
// counted.
QString lines(std::initializer_list<const char*> l) {
    QString t;
    for (const char* s : l)
        t += QString::fromUtf8(s) + u'\n';
    return t;
}

// Gives each test a new window, so column count, lock and caret do not carry over from an earlier
// one. The caller does not delete the result; cleanup() discards it.
FRMSCR* freshWindow(const QString& text) {
    discardScreenWindow();
    // A deferred delete normally waits for the event loop. Sending it now, for all objects, makes
    // sure any widget given up this way is gone before the next window is created.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FRMSCR* w = screenWindow(true);
    w->show();
    w->scrtext->setPlainText(text);
    return w;
}

// Lines count from 0 here, as text blocks do, and the caret lands at the start of the line.
void caretToLine(QPlainTextEdit* box, int line) {
    QTextCursor c(box->document()->findBlockByNumber(line));
    box->setTextCursor(c);
}

// Reads a PDF back as text through the pdftotext program: one list per page, holding its non-blank
// lines, trimmed. If the program cannot be started the output is empty and no pages come back, so
// a caller's page count check fails.
QList<QStringList> pdfPages(const QString& pdf) {
    QProcess p;
    // The option -layout keeps cells that were printed side by side on one text line, and "-"
    // sends the result to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // pdftotext closes each page with a form feed, so splitting leaves an empty piece after the
    // last one. Only that piece is dropped; a blank page between others still counts.
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    QList<QStringList> pages;
    for (const QString& part : parts) {
        QStringList ls;
        // Blank lines vanish, so an index into a page counts printed rows only, and the left
        // indent is lost as well.
        for (const QString& l : part.split(u'\n'))
            if (!l.trimmed().isEmpty())
                ls << l.trimmed();
        pages << ls;
    }
    return pages;
}

// Changes the printer object that outputPrinter() hands out by reference, so the settings outlast
// the call. Each printing test must call this before its Print command, or the output would go to
// wherever the printer was last pointed.
void printToPdf(const QString& path) {
    QPrinter& p = outputPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(path);
    p.setPageSize(QPageSize(QPageSize::Letter));
    p.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
}

// Presses dialog buttons from inside the modal spelling dialog, one press per word.
void driveSpelling(QList<std::function<void(SpellCheckDialog*)>> steps, int tries = 200) {
    // Must be queued before the command that opens the dialog, because that command does not
    // return until the dialog closes. The timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [steps, tries]() mutable {
        auto* dlg = qobject_cast<SpellCheckDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            // The dialog may not be up yet, so the attempt is repeated with one try fewer. When no
            // dialog ever appears the chain simply runs out, which the personal list test relies
            // on.
            if (tries > 0)
                driveSpelling(steps, tries - 1);
            return;
        }
        // More words were asked about than there are steps. Closing the dialog lets the blocked
        // command return instead of hanging the test.
        if (steps.isEmpty()) {
            dlg->cmdClose->click();
            return;
        }
        auto step = steps.takeFirst();
        step(dlg);
        // A step may have finished the check and closed the dialog; any steps left are then
        // dropped. Otherwise the next step is queued with a full count of tries.
        if (dlg->isVisible())
            driveSpelling(steps);
    });
}
} // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first to supply its
// rows. The window, the printer and the qep() settings are reached through global functions, so a
// test sets up the values it depends on itself.
class TestScreenWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        qm::test::useLineDrawFonts();
    }
    // Runs after each test and each data row, also after a failed one, since a failing QCOMPARE or
    // QVERIFY returns from the test function early.
    void cleanup() {
        discardScreenWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void continueDealsPiecesRoundTheBoxes_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("boxes");
        // Three breaks make four pieces: "a b", "c", "d" and "e". Piece i goes to box i modulo the
        // column count, so with two columns box 0 gets pieces 0 and 2, and with three columns it
        // gets pieces 0 and 3.
        const QString four = lines({"a", "b"}) + CB + u'\n' + lines({"c"}) + CB + u'\n' + lines({"d"}) + CB + u'\n' + lines({"e"});
        QTest::newRow("two columns, three breaks") << 2 << four << QStringList{lines({"a", "b", "d"}), lines({"c", "e"})};
        QTest::newRow("three columns wrap") << 3 << four << QStringList{lines({"a", "b", "e"}), lines({"c"}), lines({"d"})};
        // The second box stays empty but must still be shown, as the loop over all columns checks.
        QTest::newRow("no break: all in box 0") << 2 << lines({"x", "y"}) << QStringList{lines({"x", "y"}), QString()};
    }
    void continueDealsPiecesRoundTheBoxes() {
        QFETCH(int, columns);
        QFETCH(QString, text);
        QFETCH(QStringList, boxes);
        Sandbox sb;
        FRMSCR* w = freshWindow(text);
        // The window starts with one column, so reaching n columns takes n - 1 presses.
        for (int i = 1; i < columns; ++i)
            w->MNUNoCol->trigger(); // the first asks, and OK is the default
        QCOMPARE(w->columnCount(), columns);
        QVERIFY(w->MNUContinue->isEnabled());
        w->MNUContinue->trigger();
        for (int k = 0; k < columns; ++k) {
            QCOMPARE(w->TXTS[size_t(k)]->toPlainText(), boxes[k]);
            QVERIFY(w->TXTS[size_t(k)]->isVisibleTo(w));
        }
        // The index columns names the first box beyond those in use, which must stay hidden.
        QVERIFY(!w->TXTS[size_t(columns)]->isVisibleTo(w));
        QVERIFY(!w->scrtext->isVisibleTo(w));
        QCOMPARE(w->scrtext->toPlainText(), text); // the whole text is kept
        // Once the text is dealt out, Continue and the Columns menu go off and the Page menu comes
        // on: page breaks now belong in the boxes.
        QVERIFY(!w->MNUContinue->isEnabled());
        QVERIFY(w->mnuPage->menuAction()->isEnabled());
        QVERIFY(!w->mnucolumns->menuAction()->isEnabled());
        // The boxes sit side by side, each as wide as the others.
        QCOMPARE(w->designRect(w->TXTS[0]).x(), 400);
        // The first box starts at 400, so its right edge is its width plus 400, and the second
        // begins exactly there with no gap.
        QCOMPARE(w->designRect(w->TXTS[1]).x(), w->designRect(w->TXTS[0]).width() + 400);
    }

    // A column break before the lines n, 2n, 3n ... of the text as it was; deleting them all
    // gives the text back exactly.
    void multipleColumnsAndDeleteRoundTrip() {
        Sandbox sb;
        // There is no newline at the end, on purpose: deleting the breaks must not add one. With
        // the answer 2 the breaks go before l2, l4 and l6, and the last stretch is a single line.
        const QString seven = QStringLiteral("l0\nl1\nl2\nl3\nl4\nl5\nl6");
        FRMSCR* w = freshWindow(seven);
        // Answers are queued ahead, because the prompt comes up and is answered inside trigger().
        sb.prompts.answer(QStringLiteral("2"));
        w->Mnumulcol->trigger();
        QCOMPARE(w->scrtext->toPlainText(),
                 QStringLiteral("l0\nl1\n") + CB + QStringLiteral("\nl2\nl3\n") + CB + QStringLiteral("\nl4\nl5\n") + CB + QStringLiteral("\nl6"));
        QCOMPARE(sb.prompts.log.first().text, QStringLiteral("After how many lines should I insert a Column Break?"));
        w->mnudelallcol->trigger();
        QCOMPARE(w->scrtext->toPlainText(), seven);
    }

    void insertColumnBreakAtTheCaret() {
        Sandbox sb;
        FRMSCR* w = freshWindow(lines({"one", "two", "three"}));
        caretToLine(w->scrtext, 1);
        // With the caret at the end of "two", the break must still go before the whole line and
        // not split the text at the caret.
        w->scrtext->moveCursor(QTextCursor::EndOfBlock);
        // trigger() does nothing on a disabled action, so the entry is switched on by hand first.
        w->MNUnewCol->setEnabled(true);
        w->MNUnewCol->trigger();
        QCOMPARE(w->scrtext->toPlainText(), lines({"one"}) + CB + u'\n' + lines({"two", "three"}));
        // "one" and its newline take four characters, so position 4 is the start of the new marker
        // line.
        QCOMPARE(w->scrtext->textCursor().position(), 4);
    }

    // Cancel, 0, a negative or no number ends the command and leaves the text alone.
    void badLineCountsEndTheCommand_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("pages");
        // 99 is a proper number but lies beyond the three lines of the text, so no break has a
        // place to go.
        for (const char* a : {"", "0", "-3", "abc", "99"}) {
            QTest::addRow("columns '%s'", a) << QString::fromLatin1(a) << false;
            QTest::addRow("pages '%s'", a) << QString::fromLatin1(a) << true;
        }
    }
    void badLineCountsEndTheCommand() {
        QFETCH(QString, answer);
        QFETCH(bool, pages);
        Sandbox sb;
        const QString text = lines({"a", "b", "c"});
        FRMSCR* w = freshWindow(text);
        sb.prompts.answer(answer);
        (pages ? w->mnumulipg : w->Mnumulcol)->trigger();
        QCOMPARE(w->scrtext->toPlainText(), text);
    }

    // Page breaks of the report and of Multiple Page Breaks come out again, leaving no empty
    // line; a mark that opens the text goes too.
    void removePageBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // Each marker leaves together with its own line end, so "p1b" and "p2a" become neighbours
        // with no blank line between them.
        QTest::newRow("report marks") << lines({"p1a", "p1b"}) + PB + u'\n' + lines({"p2a"}) + PB + u'\n' << lines({"p1a", "p1b", "p2a"});
        QTest::newRow("mark at the very start") << PB + u'\n' + lines({"x", "y"}) << lines({"x", "y"});
        QTest::newRow("only a mark") << PB + u'\n' << QString();
        QTest::newRow("no marks") << lines({"x"}) << lines({"x"});
    }
    void removePageBreaks() {
        QFETCH(QString, text);
        QFETCH(QString, after);
        Sandbox sb;
        FRMSCR* w = freshWindow(text);
        w->mnudelallpg->trigger();
        QCOMPARE(w->scrtext->toPlainText(), after);
    }

    void multiplePageBreaksRoundTrip() {
        Sandbox sb;
        const QString text = lines({"1", "2", "3", "4", "5", "6", "7"});
        FRMSCR* w = freshWindow(text);
        sb.prompts.answer(QStringLiteral("3"));
        w->mnumulipg->trigger();
        // Counting by 3 puts marks after "3" and after "6"; the last page keeps the one line left
        // over.
        QCOMPARE(w->scrtext->toPlainText(), lines({"1", "2", "3"}) + PB + u'\n' + lines({"4", "5", "6"}) + PB + u'\n' + lines({"7"}));
        w->mnudelallpg->trigger();
        QCOMPARE(w->scrtext->toPlainText(), text);
    }

    // In the column view a page break goes into every shown box at the caret's line.
    void addPageBreakInTheColumnView() {
        Sandbox sb;
        FRMSCR* w = freshWindow(lines({"a1", "a2", "a3"}) + CB + u'\n' + lines({"b1", "b2", "b3"}));
        w->MNUNoCol->trigger();
        w->MNUContinue->trigger();
        w->ActiveColumnBox = 1;
        caretToLine(w->TXTS[1], 2);
        w->MnuNewPg->trigger();
        QCOMPARE(w->TXTS[0]->toPlainText(), lines({"a1", "a2"}) + PB + u'\n' + lines({"a3"}));
        QCOMPARE(w->TXTS[1]->toPlainText(), lines({"b1", "b2"}) + PB + u'\n' + lines({"b3"}));
        // The caret ends up on the marker's line, not on the "b3" that was pushed down.
        QCOMPARE(w->TXTS[1]->textCursor().blockNumber(), 2);
        // Multiple Page Breaks after every line, only where a box has that line.
        sb.prompts.answer(QStringLiteral("1"));
        w->mnumulipg->trigger();
        QVERIFY(w->TXTS[0]->toPlainText().count(PB) > 1);
        // Remove all takes them out of the boxes.
        w->mnudelallpg->trigger();
        QCOMPARE(w->TXTS[0]->toPlainText(), lines({"a1", "a2", "a3"}));
    }

    void columnMenuStates() {
        Sandbox sb;
        // The page break is here so that going to two columns has something to ask about and to
        // remove.
        FRMSCR* w = freshWindow(lines({"x"}) + PB + u'\n' + lines({"y"}));
        // More to 2, cancelled: back to 1, the Columns menu off, the text narrower.
        sb.prompts.answer(MsgCancel);
        w->MNUNoCol->trigger();
        QCOMPARE(w->MNUNoCol->text(), QStringLiteral("1 &>"));
        QVERIFY(!w->mnucolumns->menuAction()->isEnabled());
        QVERIFY(w->MNULessCol->isEnabled());
        // Only the left edge moves: 400 + 9605 = 10005, the same right edge as at full width.
        QCOMPARE(w->designRect(w->scrtext), QRect(400, 0, 9605, 4335));
        QVERIFY(w->scrtext->toPlainText().contains(PB));
        // More to 2 with OK removes the page breaks; up to 4 and one more keeps 4 and stops.
        w->MNUNoCol->trigger();
        QVERIFY(!w->scrtext->toPlainText().contains(PB));
        QVERIFY(w->MNUContinue->isEnabled());
        // Between choosing columns and Continue the Page menu is off.
        QVERIFY(!w->mnuPage->menuAction()->isEnabled());
        w->MNUNoCol->trigger();
        w->MNUNoCol->trigger();
        QCOMPARE(w->columnCount(), 4);
        // Reaching 4 does not yet disable the entry; the next press does, and leaves the count at
        // 4.
        QVERIFY(w->MNUNoCol->isEnabled());
        w->MNUNoCol->trigger();
        QCOMPARE(w->columnCount(), 4);
        QVERIFY(!w->MNUNoCol->isEnabled());
        // Fewer to 1: the single text again, full width.
        for (int i = 0; i < 3; ++i)
            w->MNULessCol->trigger();
        QCOMPARE(w->columnCount(), 1);
        QVERIFY(!w->MNULessCol->isEnabled());
        QVERIFY(!w->MNUContinue->isEnabled());
        QVERIFY(w->mnuPage->menuAction()->isEnabled());
        QVERIFY(w->scrtext->isVisibleTo(w));
        QCOMPARE(w->designRect(w->scrtext), QRect(0, 0, 10005, 4335));
    }

    void lockAndEditMenu() {
        Sandbox sb;
        FRMSCR* w = freshWindow(lines({"some text"}));
        QVERIFY(w->scrtext->isReadOnly());
        w->MNULock->trigger();
        QCOMPARE(w->MNULock->text(), QStringLiteral("Un&Locked"));
        QVERIFY(!w->scrtext->isReadOnly());
        // The lock covers the column boxes too, even while they are hidden.
        QVERIFY(!w->TXTS[3]->isReadOnly());
        // The menu is never really opened here, so its signal is emitted by hand. The entries are
        // brought up to date at that moment, which is why it is repeated before each look at them.
        w->mnuedit->aboutToShow();
        QVERIFY(!w->mnucut->isEnabled());
        QVERIFY(!w->mnudelete->isEnabled());
        // Paste is only required to agree with Undo, whichever state that is at this point.
        QCOMPARE(w->mnupaste->isEnabled(), w->mnuundo->isEnabled());
        QVERIFY(w->mnuselall->isEnabled());
        QVERIFY(w->mnuspell->isEnabled());
        w->mnuselall->trigger();
        w->mnuedit->aboutToShow();
        QVERIFY(w->mnucut->isEnabled());
        w->mnudelete->trigger();
        QCOMPARE(w->scrtext->toPlainText(), QString());
        w->mnuedit->aboutToShow();
        QVERIFY(w->mnuundo->isEnabled());
        w->mnuundo->trigger();
        QCOMPARE(w->scrtext->toPlainText(), lines({"some text"}));
        w->MNULock->trigger();
        QCOMPARE(w->MNULock->text(), QStringLiteral("&Locked"));
        QVERIFY(w->scrtext->isReadOnly());
    }

    void fontMenus() {
        Sandbox sb;
        FRMSCR* w = freshWindow(QString());
        SetScreenWindowFont(QStringLiteral("MS LineDraw"), 9);
        // The caption shows just the first 10 characters of the font name, so the final "w" is cut
        // off.
        QCOMPARE(w->MNUFontName->text(), QStringLiteral("MS LineDra - 9"));
        w->MNUbigger->trigger();
        // The size of the step is left open. What must hold is that the text, the stored setting
        // and the hidden column boxes all end up at the same size.
        QVERIFY(w->scrtext->font().pointSizeF() > 9);
        QCOMPARE(qep().ScreenFontSize, w->scrtext->font().pointSizeF());
        QCOMPARE(w->TXTS[2]->font().pointSizeF(), w->scrtext->font().pointSizeF());
        // At the largest size Bigger stops there.
        SetScreenWindowFont(QStringLiteral("MS LineDraw"), 72);
        w->MNUbigger->trigger();
        QCOMPARE(w->scrtext->font().pointSizeF(), 72.0);
        // Smaller never goes below 4 by itself.
        SetScreenWindowFont(QStringLiteral("MS LineDraw"), 4);
        w->MNUsmaller->trigger();
        QCOMPARE(w->scrtext->font().pointSizeF(), 4.0);
        QCOMPARE(qep().ScreenFontSize, 4.0);
        SetScreenWindowFont(QStringLiteral("MS LineDraw"), 6);
        w->MNUsmaller->trigger();
        QCOMPARE(w->scrtext->font().pointSizeF(), 5.0);
    }

    void pauseQuitAndNextBlock() {
        Sandbox sb;
        FRMSCR* w = freshWindow(lines({"x"}));
        // The timer has to be armed before the pause starts, since the first click on Pause does
        // not return until a second one releases it.
        QTimer::singleShot(20, w, [w] {
            QCOMPARE(w->MNUPause->text(), QStringLiteral("&Continue"));
            w->MnuQuit->trigger(); // Quit while paused does not release the pause
            // These flags hold -1 for on and 0 for off.
            QCOMPARE(qep().OutputPaused, int16_t(-1));
            w->MNUPause->trigger();
        });
        w->MNUPause->trigger(); // returns when the second click released it
        QCOMPARE(qep().OutputPaused, int16_t(0));
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        QCOMPARE(w->MNUPause->text(), QStringLiteral("P&ause"));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Printout terminated.")));
        w->showNextBlock();
        // Sets the paused state directly, without the waiting that the Pause entry brings. Next
        // Block must then clear the text, end the pause and switch itself off.
        qep().OutputPaused = -1;
        w->MnuNextBl->trigger();
        QCOMPARE(w->scrtext->toPlainText(), QString());
        QCOMPARE(qep().OutputPaused, int16_t(0));
        QVERIFY(!w->MnuNextBl->isEnabled());
    }

    // Printing the single text: one page per page mark.
    void printSingleText() {
        Sandbox sb;
        const QString pdf = sb.path(QStringLiteral("screen.pdf"));
        printToPdf(pdf);
        // Three marks separate four pages. The exact comparisons below also show that no mark is
        // printed as text.
        FRMSCR* w = freshWindow(lines({"page one"}) + PB + u'\n' + lines({"page two"}) + PB + u'\n' + lines({"three"}) + PB + u'\n' + lines({"four"}));
        qep().ScreenFontSize = 9;
        w->mnuPrint->trigger();
        const QList<QStringList> pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 4);
        QCOMPARE(pages[1], QStringList{QStringLiteral("page two")});
        QCOMPARE(pages[3], QStringList{QStringLiteral("four")});
        // The paper size differs from the screen size: 9 points on the screen print at 12.
        QCOMPARE(systemPrinter().fontSize(), 12.0);
    }

    // The column view prints the boxes side by side, cells cut to the column width; a row of
    // page marks and blank cells is not printed but ends the page.
    void printColumns() {
        Sandbox sb;
        const QString pdf = sb.path(QStringLiteral("columns.pdf"));
        printToPdf(pdf);
        qep().ScreenFontSize = 9; // printed at 12 points: 39 characters a column
        // The cell is 51 characters long and a column holds 39, so "L" and 38 of the 50 x's should
        // be left.
        const QString longCell = QStringLiteral("L") + QString(50, u'x');
        FRMSCR* w = freshWindow(lines({"left 1", "left 2", "left 3"}) + CB + u'\n' +
                                lines({"right 1", "right 2"}) + longCell + u'\n' + lines({"right 3"}));
        w->MNUNoCol->trigger();
        w->MNUContinue->trigger();
        // A page break after the second row, in both boxes.
        w->ActiveColumnBox = 0;
        caretToLine(w->TXTS[0], 2);
        w->MnuNewPg->trigger();
        // Focus on the scroll bar pads the boxes with blank lines. The page count of 2 shows that
        // this padding adds no pages, and processEvents() lets the focus change take effect before
        // printing.
        w->VSc1->setFocus();
        QApplication::processEvents();
        w->mnuPrint->trigger();
        const QList<QStringList> pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].size(), 2);
        QVERIFY(QRegularExpression(QStringLiteral("^left 1 +right 1$")).match(pages[0][0]).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^left 2 +right 2$")).match(pages[0][1]).hasMatch());
        QCOMPARE(pages[1].size(), 2);
        QVERIFY(pages[1][0].startsWith(QStringLiteral("left 3")));
        QVERIFY(pages[1][0].endsWith(QStringLiteral("L") + QString(38, u'x')));
        // The left box has no fourth line of text, so after trimming only the right cell remains.
        QCOMPARE(pages[1][1], QStringLiteral("right 3"));
    }

    // A row where one box holds the page mark and another holds text is printed, then the page ends.
    void printColumnsMarkBesideText() {
        Sandbox sb;
        const QString pdf = sb.path(QStringLiteral("marks.pdf"));
        printToPdf(pdf);
        qep().ScreenFontSize = 9;
        FRMSCR* w = freshWindow(lines({"a1", "a3"}) + CB + u'\n' + lines({"b1", "b2", "b3"}));
        w->MNUNoCol->trigger();
        w->MNUContinue->trigger();
        // The page command would mark every shown box, so the text is set directly to get a mark
        // in one box only. It lands beside "b2", and "a3" moves down level with "b3".
        w->TXTS[0]->setPlainText(lines({"a1"}) + PB + u'\n' + lines({"a3"}));
        w->mnuPrint->trigger();
        const QList<QStringList> pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].size(), 2);
        // The row holds "b2" alone: the mark beside it ends the page but leaves no trace in print.
        QVERIFY(QRegularExpression(QStringLiteral("^ *b2$")).match(pages[0][1]).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^a3 +b3$")).match(pages[1][0]).hasMatch());
    }

    // The spelling check corrects the text in place, also while the window is locked, and keeps
    // what surrounds the stretch checked.
    void spellingCorrectsTheLockedText() {
        Sandbox sb;
        // The leading blanks and the final newline lie outside the words checked and must survive
        // the corrections.
        FRMSCR* w = freshWindow(QStringLiteral("   The stuednt was absant today.\n"));
        QVERIFY(w->scrtext->isReadOnly());
        QStringList seen;
        // The steps hold seen by reference, which works because they run while trigger() below is
        // still waiting on the dialog. Each one reads the word before pressing Change, as the
        // press moves the check on.
        driveSpelling({[&seen](SpellCheckDialog* d) {
                           seen << d->currentWord();
                           d->txtChangeTo->setText(QStringLiteral("student"));
                           d->cmdChange->click();
                       },
                       [&seen](SpellCheckDialog* d) {
                           seen << d->currentWord();
                           QVERIFY(d->lstSuggestions->count() > 0);
                           d->txtChangeTo->setText(QStringLiteral("absent"));
                           d->cmdChange->click();
                       }});
        w->mnuspell->trigger();
        // Each wrong word is asked about once, in the order of the text.
        QCOMPARE(seen, (QStringList{QStringLiteral("stuednt"), QStringLiteral("absant")}));
        QCOMPARE(w->scrtext->toPlainText(), QStringLiteral("   The student was absent today.\n"));
        QCOMPARE(sb.prompts.texts().count(QStringLiteral("Spell Check Completed")), 1);
    }

    void spellingAddsToThePersonalList() {
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        // The unknown word stands twice but only one step is supplied: adding it must also settle
        // the second occurrence, and the file must hold it once.
        FRMSCR* w = freshWindow(QStringLiteral("Quillmere Quillmere today\n"));
        driveSpelling({[](SpellCheckDialog* d) { d->cmdAdd->click(); }});
        w->mnuspell->trigger();
        QCOMPARE(sb.readBytes(QStringLiteral("data/PERSONAL.DIC")), QByteArray("Quillmere\r\n"));
        // Next time the word is known: nothing to ask.
        QString asked;
        driveSpelling({[&asked](SpellCheckDialog* d) { asked = d->currentWord(); }});
        w->mnuspell->trigger();
        QCOMPARE(asked, QString());
        // With no dialog to find, the driver is still retrying and its step refers to the local
        // variable asked. The wait gives those retries time to run out before the test returns.
        QTest::qWait(50);
        QCOMPARE(sb.prompts.texts().count(QStringLiteral("Spell Check Completed")), 2);
    }

    void spellingWithoutDictionarySaysSo() {
        Sandbox sb;
        qputenv("QM_HUNSPELL_DIR", sb.path(QStringLiteral("nothing")).toLocal8Bit());
        FRMSCR* w = freshWindow(QStringLiteral("speling\n"));
        // No driver is queued, so a dialog opening here would leave the test waiting.
        w->mnuspell->trigger();
        // Done before the checks, because a failing check returns at once and would leave the
        // variable set for later tests.
        qunsetenv("QM_HUNSPELL_DIR");
        QVERIFY(!sb.prompts.texts().contains(QStringLiteral("Spell Check Completed")));
        QCOMPARE(w->scrtext->toPlainText(), QStringLiteral("speling\n"));
    }

    // What the check looks at: words of two letters or more without digits.
    void misspeltWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain words") << QStringLiteral("The stuednt was here") << QStringList{QStringLiteral("stuednt")};
        // A digit anywhere rules out the whole word, so "x12q" is not checked as "x" and "q"
        // either.
        QTest::newRow("codes and numbers skipped") << QStringLiteral("Room 7A, mark 93.5, id x12q") << QStringList{};
        // The box-drawing bar ends a word just as a blank does, so "Englsh" is found without it.
        QTest::newRow("box lines skipped") << QStringLiteral("│Englsh    │   60 │") << QStringList{QStringLiteral("Englsh")};
        QTest::newRow("apostrophe words") << QStringLiteral("the school's teachr") << QStringList{QStringLiteral("teachr")};
    }
    void misspeltWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        SpellChecker checker;
        QVERIFY(checker.isLoaded());
        QStringList found;
        // A length of 0 means nothing more was found. Otherwise the search resumes right behind
        // the word: "stuednt" starts at 4 and has 7 letters, so the next search starts at 11. As
        // the length is above 0, the loop always moves forward.
        for (SpellChecker::Word w = checker.nextMisspelling(text, 0); w.length > 0; w = checker.nextMisspelling(text, w.start + w.length))
            found << w.text;
        QCOMPARE(found, words);
    }

    // The scroll bar's focus pads every shown column box beyond its maximum; the labels follow
    // its value.
    void scrollBarPadsAndNumbers() {
        Sandbox sb;
        FRMSCR* w = freshWindow(lines({"a", "b", "c"}) + CB + u'\n' + lines({"d"}));
        w->MNUNoCol->trigger();
        w->MNUContinue->trigger();
        const int max = w->VSc1->maximum();
        // The longer box has three lines and the empty block after them, four in all.
        QVERIFY(max >= 4);
        w->VSc1->setFocus();
        QApplication::processEvents();
        // Having more blocks than the maximum means that every scroll value, counted from 0, has a
        // line in both boxes.
        QVERIFY(w->TXTS[0]->document()->blockCount() > max);
        QVERIFY(w->TXTS[1]->document()->blockCount() > max);
        w->VSc1->setValue(2);
        // With the value 2 the first label shows 2 + 1 = 3 and the ninth shows 2 + 40 = 42.
        QCOMPARE(w->LBLSLine[0]->text(), QStringLiteral("3"));
        QCOMPARE(w->LBLSLine[8]->text(), QStringLiteral("42"));
    }
};

QTEST_MAIN(TestScreenWindow)
#include "tst_screen_window.moc"

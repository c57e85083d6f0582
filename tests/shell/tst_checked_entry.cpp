// Typed values: what each kind of box accepts, the message that says what is expected, letters
// refused as typed, and the focus kept on a refused box when it is left.
#include "shell/checked_entry.h"
#include "shell/grid_cells.h"
#include "shell/screen_base.h"
#include "test_support.h"
#include "paste_ways.h"
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace qm;

Q_DECLARE_METATYPE(qm::EntryCheck)

class TestCheckedEntry : public QObject {
    Q_OBJECT
private slots:
    void problems_data() {
        QTest::addColumn<EntryCheck>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const EntryCheck start = EntryCheck::whole(1, 453);
        QTest::newRow("whole in range") << start << " 12 " << "";
        QTest::newRow("whole letters") << start << "abc" << "Enter a whole number from 1 to 453.";
        QTest::newRow("whole above") << start << "454" << "Enter a whole number from 1 to 453.";
        QTest::newRow("whole decimal") << start << "4.5" << "Enter a whole number from 1 to 453.";
        QTest::newRow("whole blank allowed") << start << "  " << "";
        QTest::newRow("whole blank required") << EntryCheck(start).required() << "" << "Enter a whole number from 1 to 453.";
        QTest::newRow("field named") << EntryCheck::whole(0, 9, QStringLiteral("Credits")) << "x"
                                     << "Credits: enter a whole number from 0 to 9.";
        const EntryCheck amount = EntryCheck::money(-9999.99, 99999.99);
        QTest::newRow("amount") << amount << "1250.5" << "";
        QTest::newRow("amount negative") << amount << "-12.25" << "";
        QTest::newRow("amount three places") << amount << "1.255" << "Enter an amount from -9999.99 to 99999.99.";
        QTest::newRow("amount text") << amount << "abc" << "Enter an amount from -9999.99 to 99999.99.";
        QTest::newRow("amount too large") << amount << "100000" << "Enter an amount from -9999.99 to 99999.99.";
        QTest::newRow("lone point") << amount << "." << "Enter an amount from -9999.99 to 99999.99.";
        QTest::newRow("hours") << EntryCheck::decimal(0, 24, 1) << "7.5" << "";
        QTest::newRow("hours two places") << EntryCheck::decimal(0, 24, 1) << "7.25"
                                          << "Enter a number from 0.0 to 24.0 with at most 1 decimals.";
        QTest::newRow("date") << EntryCheck::date() << "02/28/26" << "";
        QTest::newRow("date six digits") << EntryCheck::date() << "022826" << "";
        QTest::newRow("date no such day") << EntryCheck::date() << "02/30/26"
                                          << "CAUTION: The date you enter must be in the form MM/DD/YY.";
        QTest::newRow("date garbled") << EntryCheck::date() << "10/202/3"
                                      << "CAUTION: The date you enter must be in the form MM/DD/YY.";
        QTest::newRow("date named") << EntryCheck::date(QStringLiteral("Start date")) << "13/45/26"
                                    << "CAUTION: The date you enter for Start date must be in the form MM/DD/YY.";
        const EntryCheck yn = EntryCheck::code({QStringLiteral("Y"), QStringLiteral("N")}, QStringLiteral("Y or N"),
                                               QStringLiteral("Gradeable"));
        QTest::newRow("code") << yn << "y" << "";
        QTest::newRow("code outside") << yn << "Q" << "Gradeable: Q is not Y or N.";
        QTest::newRow("text fits") << EntryCheck::text(5) << "abcde" << "";
        QTest::newRow("text long") << EntryCheck::text(5) << "abcdef" << "This box holds at most 5 characters.";
        QTest::newRow("text required") << EntryCheck::text(5).required() << " " << "This box may not be left empty.";
        QTest::newRow("decimal not money") << EntryCheck::decimal(-99.99, 99.99, 2, QStringLiteral("Credits")) << "1.255"
                                           << "Credits: enter a number from -99.99 to 99.99.";
        QTest::newRow("mark number") << EntryCheck::mark() << "88" << "";
        QTest::newRow("mark letters") << EntryCheck::mark() << "B+" << "";
        QTest::newRow("mark both") << EntryCheck::mark() << "88A"
                                   << "88A is not a mark: type a number (88) or a letter mark (B+), not both.";
        const EntryCheck pledge = EntryCheck::money(-99, 999).orCodes({QStringLiteral("?"), QStringLiteral("U"), QStringLiteral("R")},
                                                                     QStringLiteral("? or U (undisclosed), R (refused)"));
        QTest::newRow("or a code") << pledge << " u " << "";
        QTest::newRow("or a code, the amount") << pledge << "150.5" << "";
        QTest::newRow("or a code, neither") << pledge << "UR"
                                            << "Enter an amount from -99.00 to 999.00, or ? or U (undisclosed), R (refused).";
        const QString oneLine = QStringLiteral("this box takes one line: a line end, a tab or another control character "
                                               "cannot be kept in it.");
        QTest::newRow("line end, named") << EntryCheck::text(20, QStringLiteral("City")) << "Mill\r\nBrook"
                                         << QStringLiteral("City: ") + oneLine;
        QTest::newRow("tab in a number") << EntryCheck::whole(0, 99, QStringLiteral("Grade")) << "1\t2"
                                         << QStringLiteral("Grade: ") + oneLine;
        QTest::newRow("one character") << EntryCheck::text(1, QStringLiteral("Sex")) << "MF"
                                       << "Sex: this box holds at most 1 character.";
        QTest::newRow("outside the files' characters")
            << EntryCheck::text(30, QStringLiteral("Title")) << QStringLiteral("Rhetoric 日本 Ω")
            << QStringLiteral("Title: \"日\", \"本\" and \"Ω\" cannot be stored: the school's files hold Western European letters "
                              "and signs only.");
        QTest::newRow("a decomposed letter") << EntryCheck::text(4, QStringLiteral("Title")) << QStringLiteral("Cafe\u0301") << "";
        QTest::newRow("a character the box refuses")
            << EntryCheck::text(10).refusing(QStringLiteral("-"), QStringLiteral("SORRY, you cannot enter -'s")) << "555-1234"
            << "SORRY, you cannot enter -'s";
    }
    void problems() {
        QFETCH(EntryCheck, check);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(entryProblem(text, check), message);
    }

    void numbersRefuseLetters() {
        QVERIFY(!entryAcceptsChar(EntryCheck::whole(1, 9), u'a'));
        QVERIFY(!entryAcceptsChar(EntryCheck::whole(1, 9), u'-'));
        QVERIFY(entryAcceptsChar(EntryCheck::whole(-9, 9), u'-'));
        QVERIFY(!entryAcceptsChar(EntryCheck::whole(0, 9), u'.'));
        QVERIFY(entryAcceptsChar(EntryCheck::money(0, 9), u'.'));
        QVERIFY(entryAcceptsChar(EntryCheck::date(), u'/'));
        QVERIFY(!entryAcceptsChar(EntryCheck::date(), u'x'));
        const EntryCheck pledge = EntryCheck::money(0, 9).orCodes({QStringLiteral("?"), QStringLiteral("R")}, QStringLiteral("? or R"));
        QVERIFY(entryAcceptsChar(pledge, u'r'));
        QVERIFY(entryAcceptsChar(pledge, u'?'));
        QVERIFY(!entryAcceptsChar(pledge, u'x'));
    }

    void cutIsAnnounced() {
        test::Sandbox sandbox;
        sandbox.prompts.answer(1);
        QCOMPARE(announceCut(QStringLiteral("abcdefgh"), EntryCheck::text(5, QStringLiteral("Explanation"))),
                 QStringLiteral("abcde"));
        QCOMPARE(sandbox.prompts.texts(),
                 QStringList{QStringLiteral("Explanation: this box holds at most 5 characters; \"abcde\" is kept.")});
        QCOMPARE(announceCut(QStringLiteral("abc"), EntryCheck::text(5)), QStringLiteral("abc"));
        QCOMPARE(sandbox.prompts.log.size(), 1);
    }

    // The rows of a table before a save: the first refused field, with its row and message.
    void firstRefusedFieldOfRows() {
        const QVector<EntryCheck> checks{EntryCheck::whole(1, 5, QStringLiteral("Student #")).required(), EntryCheck::text(3),
                                         EntryCheck::date().required()};
        const QVector<QStringList> good{{"1", "abc", "10/21/26"}, {"5", "", "02/28/26"}};
        QCOMPARE(firstRefusedField(good, checks).row, 0);
        QVector<QStringList> bad = good;
        bad << QStringList{"2", "ab", "02/30/26"};
        const RefusedField r = firstRefusedField(bad, checks);
        QCOMPARE(r.row, 3);
        QCOMPARE(r.field, 2);
        QCOMPARE(r.message, QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY."));
    }

    // A paste longer than a text box's room is cut with a word, the part that fits kept.
    void pasteIsCutWithAWord() {
        test::Sandbox sandbox;
        QWidget screen;
        auto* lay = new QVBoxLayout(&screen);
        auto* box = new QLineEdit(&screen);
        lay->addWidget(box);
        checkEntryOn(box, EntryCheck::text(8, QStringLiteral("Note")));
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("ab"));
        QApplication::clipboard()->setText(QStringLiteral("cdefghijkl"));
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text(), QStringLiteral("abcdefgh"));
        QVERIFY(box->isModified());
        QCOMPARE(sandbox.prompts.texts(), QStringList{"Note: this box holds at most 8 characters; \"abcdefgh\" is kept."});
        // One that fits goes in as it is, without a word.
        box->clear();
        QApplication::clipboard()->setText(QStringLiteral("short"));
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text(), QStringLiteral("short"));
        QCOMPARE(sandbox.prompts.log.size(), 1);
    }

    // Whatever way text reaches a box of a screen (the paste keys, the menu's Paste, an insert,
    // a box made after the screen was shown), it goes in as one line: line ends and tabs become
    // blanks, the caret stays after what was put in, the box counts as typed into, and no signal
    // ever carries a control character to the screen.
    void pasteTakenAsOneLine_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        const QString mill = QStringLiteral("Mill\r\nBrook");
        QTest::newRow("paste keys") << "keys" << "plain" << mill << "Mill Brook" << 10;
        QTest::newRow("menu's Paste") << "paste()" << "plain" << mill << "Mill Brook" << 10;
        QTest::newRow("insert, as a paste does") << "insert()" << "plain" << mill << "Mill Brook" << 10;
        QTest::newRow("box made after showing") << "insert()" << "made later" << mill << "Mill Brook" << 10;
        QTest::newRow("into the middle") << "insert()" << "holds AB|CD" << QStringLiteral("x\r\ny") << "ABx yCD" << 5;
        QTest::newRow("tabs and lone line ends") << "paste()" << "plain" << QStringLiteral("A\tB\rC\nD\x0c") << "A B C D " << 8;
        QTest::newRow("checked text box") << "keys" << "City, 20" << mill << "Mill Brook" << 10;
        QTest::newRow("checked text box, longer than its room") << "keys" << "City, 8" << mill << "Mill Bro" << 8;
        QTest::newRow("number box") << "paste()" << "whole number" << QStringLiteral("50\r\n") << "50 " << 3;
        QTest::newRow("box with its own validator") << "insert()" << "three characters" << QStringLiteral("1\t2") << "1 2" << 3;
    }
    void pasteTakenAsOneLine() {
        QFETCH(QString, how);
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        test::Sandbox sandbox;
        QScopedPointer<QepScreen> screen(new QepScreen);
        auto* lay = new QVBoxLayout(screen.data());
        auto* other = new QLineEdit(screen.data());
        lay->addWidget(other);
        QLineEdit* e = nullptr;
        if (box != u"made later") {
            e = new QLineEdit(screen.data());
            lay->addWidget(e);
        }
        if (box == u"City, 20" || box == u"City, 8")
            checkEntryOn(e, EntryCheck::text(box == u"City, 20" ? 20 : 8, QStringLiteral("City")));
        else if (box == u"whole number")
            checkEntryOn(e, EntryCheck::whole(0, 99));
        else if (box == u"three characters")
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,3}")), e));
        screen->show();
        QApplication::setActiveWindow(screen.data());
        QVERIFY(QTest::qWaitForWindowActive(screen.data()));
        if (!e) {
            e = new QLineEdit(screen.data());
            lay->addWidget(e);
            e->show();
        }
        QStringList signalled;
        connect(e, &QLineEdit::textChanged, e, [&](const QString& t) { signalled << t; });
        connect(e, &QLineEdit::textEdited, e, [&](const QString& t) { signalled << t; });
        e->setFocus();
        if (box == u"holds AB|CD") {
            e->setText(QStringLiteral("ABCD"));
            e->setCursorPosition(2);
        }
        QApplication::clipboard()->setText(pasted);
        if (how == u"keys")
            QTest::keySequence(e, QKeySequence::Paste);
        else if (how == u"paste()")
            e->paste();
        else
            e->insert(pasted);
        QCOMPARE(e->text(), shown);
        QCOMPARE(e->cursorPosition(), caret);
        QVERIFY(e->isModified());
        for (const QString& t : std::as_const(signalled))
            QVERIFY2(asOneLine(t) == t, qPrintable(t.toUtf8().toPercentEncoding()));
        other->setFocus();
        const QStringList said = sandbox.prompts.texts();
        if (box == u"City, 8")
            QCOMPARE(said, QStringList{"City: this box holds at most 8 characters; \"Mill Bro\" is kept."});
        else
            QCOMPARE(said, QStringList());
    }

    // A text the screen puts in whole stays as it was read, control byte and all: a list entry
    // whose first character is one is a free entry, and a damaged field is named by the check
    // rather than mended unseen by a save. An edit of the box is made one line.
    void textPutInByTheScreenKeptAsRead() {
        test::Sandbox sandbox;
        QScopedPointer<QepScreen> screen(new QepScreen);
        auto* lay = new QVBoxLayout(screen.data());
        auto* box = new QLineEdit(screen.data());
        lay->addWidget(box);
        screen->show();
        const QString read = QStringLiteral("\x01Not a book");
        box->setText(read);
        QCOMPARE(box->text(), read);
        QVERIFY(!box->isModified());
        box->setCursorPosition(int(read.size()));
        box->insert(QStringLiteral("\r\n"));
        QCOMPARE(box->text(), QStringLiteral(" Not a book "));
        QVERIFY(box->isModified());
    }

    // Typing on in a full text box is refused key by key and the cut said once, when the box
    // is left, where the box alone drops the rest silently. Not at the keystroke: a message
    // then takes the keys still being typed.
    void typingPastTheRoomIsSaid() {
        test::Sandbox sandbox;
        QWidget screen;
        auto* lay = new QVBoxLayout(&screen);
        auto* box = new QLineEdit(&screen);
        auto* other = new QLineEdit(&screen);
        lay->addWidget(box);
        lay->addWidget(other);
        checkEntryOn(box, EntryCheck::text(8, QStringLiteral("Note")));
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abcdefghijkl"));
        QCOMPARE(box->text(), QStringLiteral("abcdefgh"));
        QVERIFY(sandbox.prompts.log.isEmpty());
        other->setFocus();
        const QStringList once{"Note: this box holds at most 8 characters; \"abcdefgh\" is kept."};
        QCOMPARE(sandbox.prompts.texts(), once);
        // A selection typed over is an edit within the room, and leaving says nothing.
        box->setFocus();
        box->setSelection(7, 1);
        QTest::keyClicks(box, QStringLiteral("z"));
        other->setFocus();
        QCOMPARE(box->text(), QStringLiteral("abcdefgz"));
        QCOMPARE(sandbox.prompts.texts(), once);
        // Checked before a save without leaving: said then.
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("q"));
        QVERIFY(checkEntriesOf(&screen));
        QCOMPARE(sandbox.prompts.log.size(), 2);
        QCOMPARE(box->text(), QStringLiteral("abcdefgz"));
    }

    void boxRefusesAndKeepsFocus() {
        test::Sandbox sandbox;
        QWidget screen;
        auto* lay = new QVBoxLayout(&screen);
        auto* number = new QLineEdit(&screen);
        auto* other = new QLineEdit(&screen);
        auto* quit = new QPushButton(QStringLiteral("&Quit"), &screen);
        lay->addWidget(number);
        lay->addWidget(other);
        lay->addWidget(quit);
        checkEntryOn(number, EntryCheck::whole(1, 453));
        leaveUnchecked(quit);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));

        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("4a5"));
        QCOMPARE(number->text(), QStringLiteral("45"));
        // An Alt key that no button takes reaches the box as its letter: refused as well.
        QTest::keyClick(number, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(number->text(), QStringLiteral("45"));

        number->setText(QStringLiteral("999"));
        sandbox.prompts.answer(1);
        other->setFocus();
        QCOMPARE(sandbox.prompts.texts(), QStringList{QStringLiteral("Enter a whole number from 1 to 453.")});
        QTRY_COMPARE(QApplication::focusWidget(), number);
        QCOMPARE(number->selectedText(), QStringLiteral("999"));

        // Leaving for Quit asks nothing; a save checks every box of the screen.
        quit->setFocus();
        QCOMPARE(sandbox.prompts.log.size(), 1);
        sandbox.prompts.answer(1);
        QVERIFY(!checkEntriesOf(&screen));
        QCOMPARE(sandbox.prompts.log.size(), 2);
        number->setText(QStringLiteral("453"));
        QVERIFY(checkEntriesOf(&screen));

        // Leaving the box for a button that saves: one message, not a second from the save.
        number->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), number);
        number->setText(QStringLiteral("0"));
        sandbox.prompts.log.clear();
        other->setFocus();
        QVERIFY(!checkEntriesOf(&screen));
        QCOMPARE(sandbox.prompts.log.size(), 1);
    }
    // A minus typed where no negative number is taken goes into the box with what follows it,
    // and the value it begins is refused, naming the box, each time the box is left and at
    // every save until it is typed again: a refusal is never forgotten into a 5 that a later
    // Save would write. Where a sign is taken the minus stays; a plus changes no value and is
    // refused as typed.
    void minusWhereNoNegativeIsTaken_data() {
        QTest::addColumn<EntryCheck>("check");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leaving"); // or checked before a save without leaving
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("said");
        const EntryCheck price = EntryCheck::money(0, 999.99, QStringLiteral("Price")).whenTyped();
        const QString priceSaid = QStringLiteral("Price: this box takes no negative amount. Enter an amount from 0.00 to 999.99.");
        QTest::newRow("amount, leaving") << price << "-5" << true << false << "-5" << priceSaid;
        QTest::newRow("amount, saved") << price << "-5" << false << false << "-5" << priceSaid;
        QTest::newRow("amount, the minus alone") << price << "-" << true << false << "-" << priceSaid;
        QTest::newRow("whole number") << EntryCheck::whole(0, 99, QStringLiteral("Lock number")) << "-12" << true << false << "-12"
                                      << "Lock number: this box takes no negative number. Enter a whole number from 0 to 99.";
        QTest::newRow("signed amount") << EntryCheck::money(-99, 99, QStringLiteral("Adjustment")) << "-5" << true << false << "-5" << "";
        QTest::newRow("plus") << price << "+5" << true << false << "5" << "";
        QTest::newRow("a box that takes no typing") << price << "-" << true << true << "" << "";
    }
    void minusWhereNoNegativeIsTaken() {
        QFETCH(EntryCheck, check);
        QFETCH(QString, typed);
        QFETCH(bool, leaving);
        QFETCH(bool, readOnly);
        QFETCH(QString, kept);
        QFETCH(QString, said);
        test::Sandbox sandbox;
        QWidget screen;
        auto* lay = new QVBoxLayout(&screen);
        auto* box = new QLineEdit(&screen);
        auto* other = new QLineEdit(&screen);
        lay->addWidget(box);
        lay->addWidget(other);
        checkEntryOn(box, check);
        box->setReadOnly(readOnly);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        box->setFocus();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), kept);
        QVERIFY(sandbox.prompts.log.isEmpty());
        if (leaving)
            other->setFocus();
        else
            QCOMPARE(checkEntriesOf(&screen), said.isEmpty());
        QCOMPARE(sandbox.prompts.texts(), said.isEmpty() ? QStringList() : QStringList{said});
        if (said.isEmpty())
            return;
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTRY_COMPARE(box->selectedText(), kept);
        // Left again, and saved: refused each time, the box keeping what was typed.
        other->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QVERIFY(!checkEntriesOf(&screen));
        QCOMPARE(box->text(), kept);
        QCOMPARE(sandbox.prompts.texts(), QStringList(3, said));
    }

    // A value the screen put in from a file passes; the same value typed is refused, and stays
    // refused after a grid cell's focus trims it.
    void onlyTypedValuesChecked() {
        test::Sandbox sandbox;
        QWidget screen;
        auto* lay = new QVBoxLayout(&screen);
        auto* cell = new QLineEdit(&screen);
        lay->addWidget(cell);
        checkEntryOn(cell, EntryCheck::whole(0, 20).whenTyped());
        screen.show();
        cell->setText(QStringLiteral("45"));
        QVERIFY(checkEntriesOf(&screen));
        QVERIFY(sandbox.prompts.log.isEmpty());
        cell->clear();
        QTest::keyClicks(cell, QStringLiteral("45 "));
        int current = 0;
        bool focused = false;
        MoveCellFocus(&screen, {cell}, 0, current, focused, QColor(Qt::green));
        QCOMPARE(cell->text(), QStringLiteral("45"));
        sandbox.prompts.answer(1);
        QVERIFY(!checkEntriesOf(&screen));
        QCOMPARE(sandbox.prompts.texts(), QStringList{QStringLiteral("Enter a whole number from 0 to 20.")});
    }

    // Every way of pasting into a box of a screen, by the keys or the mouse, puts in what fits
    // and says the cut, as the paste keys do; a number, date or code that does not fit is not
    // put in at all, for cut it would be another value. What fits goes in as one line, DEL and
    // all control characters blanks, without a word. Each is an edit the screen sees.
    void everyWayOfPastingChecked_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("said");
        const QString cut = QStringLiteral("City: this box holds at most 8 characters; \"Mill Bro\" is kept.");
        const QString unnamedCut = QStringLiteral("This box holds at most 3 characters; \"Mil\" is kept.");
        for (const char* how : {"keys", "menu", "middle", "drop", "insert by the screen"}) {
            const QString h = QLatin1String(how);
            QTest::addRow("%s, past a text box's room", how) << h << "City, 8" << "Mill Brook" << "Mill Bro" << cut;
            QTest::addRow("%s, past a grid cell's room", how) << h << "3 wide" << "Mill Brook" << "Mil" << unnamedCut;
            QTest::addRow("%s, DEL and a tab", how) << h << "3 wide" << "A\x7f\tB" << "A  " << unnamedCut.left(0)
                                                    + QStringLiteral("This box holds at most 3 characters; \"A  \" is kept.");
            QTest::addRow("%s, a date past its box", how)
                << h << "date, 8" << "01/05/2026" << ""
                << "Date: this box holds at most 8 characters; \"01/05/2026\" does not fit and \"01/05/2026\" was not put in.";
            QTest::addRow("%s, characters the files cannot hold", how)
                << h << "City, 8" << QStringLiteral("Ωmega 日e\u0301") << QStringLiteral("mega é")
                << QStringLiteral("City: \"Ω\" and \"日\" cannot be stored: the school's files hold Western European letters and signs "
                                  "only; \"mega é\" is kept.");
            QTest::addRow("%s, a comma where commas part fields", how) << h << "comma list" << "Smith, Ann" << "Smith\\ Ann" << "";
            QTest::addRow("%s, a minus", how) << h << "price" << "-5" << "-5" << "";
            QTest::addRow("%s, DEL into a number", how) << h << "price" << "1\x7f" "2" << "1 2" << "";
        }
    }
    void everyWayOfPastingChecked() {
        QFETCH(QString, how);
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, said);
        if (how == u"middle" && !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("this desktop has no selection for the middle button to paste");
        test::Sandbox sandbox;
        QScopedPointer<QepScreen> screen(new QepScreen);
        auto* lay = new QVBoxLayout(screen.data());
        auto* e = new QLineEdit(screen.data());
        lay->addWidget(e);
        if (box == u"City, 8")
            checkEntryOn(e, EntryCheck::text(8, QStringLiteral("City")));
        else if (box == u"3 wide")
            e->setMaxLength(3);
        else if (box == u"date, 8") {
            checkEntryOn(e, EntryCheck::date(QStringLiteral("Date")));
            e->setMaxLength(8);
        } else if (box == u"comma list")
            commasBecomeBackslashes(e);
        else
            checkEntryOn(e, EntryCheck::money(0, 999.99, QStringLiteral("Price")));
        screen->show();
        QApplication::setActiveWindow(screen.data());
        QVERIFY(QTest::qWaitForWindowActive(screen.data()));
        int edits = 0;
        connect(e, &QLineEdit::textEdited, e, [&] { ++edits; });
        e->setFocus();
        const QPoint at(2, e->height() / 2);
        if (how == u"keys") {
            QApplication::clipboard()->setText(pasted);
            QTest::keySequence(e, QKeySequence::Paste);
        } else if (how == u"menu") {
            QApplication::clipboard()->setText(pasted);
            QVERIFY(test::pasteByMenu(e));
        } else if (how == u"middle") {
            QApplication::clipboard()->setText(pasted, QClipboard::Selection);
            QTest::mouseClick(e, Qt::MiddleButton, {}, at);
        } else if (how == u"drop") {
            QVERIFY(test::dropText(e, pasted));
        } else {
            pasteInto(e, pasted);
        }
        QCOMPARE(e->text(), shown);
        QCOMPARE(edits > 0, !shown.isEmpty());
        QCOMPARE(sandbox.prompts.texts().join(u'|'), said);
    }

    // A screen's own check of a box is the box's rule wherever the box is checked: left, it runs;
    // a drop into the box without the focus runs it at the save; a value it puts right stops the
    // save it ran for, and the next press saves what it put there. Quit runs nothing.
    void ownCheckIsTheBoxsRule() {
        test::Sandbox sandbox;
        QScopedPointer<QepScreen> screen(new QepScreen);
        auto* lay = new QVBoxLayout(screen.data());
        auto* box = new QLineEdit(screen.data());
        auto* other = new QLineEdit(screen.data());
        auto* save = new QPushButton(QStringLiteral("&Save"), screen.data());
        auto* quit = new QPushButton(QStringLiteral("&Quit"), screen.data());
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(other), static_cast<QWidget*>(save), static_cast<QWidget*>(quit)})
            lay->addWidget(w);
        int runs = 0, saves = 0;
        // Puts a number past 185 right, as a quarter's end is.
        checkEntryOn(box, EntryCheck::text(0, QStringLiteral("Quarter end")).withOwnCheck([&](QLineEdit* b) {
            ++runs;
            if (b->text().toInt() <= 185)
                return true;
            b->setText(QStringLiteral("185"));
            prompts().message(QStringLiteral("Check quarters"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
            return false;
        }));
        checkEntriesOnPress(save);
        leaveUnchecked(quit);
        connect(save, &QPushButton::clicked, save, [&] { ++saves; });
        screen->show();
        QApplication::setActiveWindow(screen.data());
        QVERIFY(QTest::qWaitForWindowActive(screen.data()));
        other->setFocus();
        QVERIFY(test::dropText(box, QStringLiteral("4577")));
        QCOMPARE(box->text(), QStringLiteral("4577"));
        QTest::keyClick(other, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(150);
        QCOMPARE(saves, 0);
        QCOMPARE(box->text(), QStringLiteral("185"));
        QCOMPARE(sandbox.prompts.texts(), QStringList{QStringLiteral("Check quarters")});
        QTest::qWait(10);
        save->click();
        QCOMPARE(saves, 1);
        // Typed and left for Quit: nothing runs.
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("999"));
        runs = 0;
        QTest::mouseClick(quit, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(runs, 0);
        // Left for another box: it runs.
        box->setFocus();
        other->setFocus();
        QCOMPARE(runs, 1);
    }

    // A Save that checks its page itself and leaves the boxes unchecked as it is pressed: a
    // press its guard refuses ends there, and the box is checked as it is left once more.
    void refusedPressEndsLeavingUnchecked() {
        test::Sandbox sandbox;
        QWidget screen;
        auto* lay = new QVBoxLayout(&screen);
        auto* number = new QLineEdit(&screen);
        auto* other = new QLineEdit(&screen);
        auto* save = new QPushButton(QStringLiteral("&Save"), &screen);
        for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(other), static_cast<QWidget*>(save)})
            lay->addWidget(w);
        checkEntryOn(number, EntryCheck::whole(1, 453));
        checkEntriesOnPress(save);
        leaveUnchecked(save);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("999"));
        sandbox.prompts.answer(1);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(sandbox.prompts.log.size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), number);
        QTest::qWait(10);
        sandbox.prompts.answer(1);
        other->setFocus();
        QCOMPARE(sandbox.prompts.texts(), QStringList(2, QStringLiteral("Enter a whole number from 1 to 453.")));
    }
};

QTEST_MAIN(TestCheckedEntry)
#include "tst_checked_entry.moc"

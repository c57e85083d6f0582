// The billing codes and bill message editors: their file layouts, paging with the rows past
// the list's end hidden, Insert on a full list, the whole-line in-use test, commas, the cycle
// prompt, and the after-school variants.
#include "app/register_all.h"
#include "billing/billing_editors.h"
#include "codelists/data/code_list_engine.h"
#include "shell/grid_cells.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qm;

namespace {
void writeBillingLines(const QString& name, const QStringList& lines) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QString& l : lines)
        f.write(l.toLatin1() + "\r\n");
}
QStringList readBillingLines(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (out.last().isEmpty())
        out.removeLast();
    return out;
}
QString codeLine(const QString& code, const QString& amount, const QString& description) {
    return code.leftJustified(1) + amount.leftJustified(7) + description.leftJustified(70);
}
} // namespace

class TestBillingEditors : public QObject {
    Q_OBJECT
    CodeListScreen* open(const QString& form, const QString& code) {
        qep().BillsPath.clear();
        qep().CurrentYearCode = QStringLiteral("98");
        qep().OptionCode = code;
        auto* w = qobject_cast<CodeListScreen*>(ScreenRegistry::show(form));
        if (w) {
            QApplication::setActiveWindow(w);
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
        }
        m_form = form;
        return w;
    }
    static void typeInto(QLineEdit* cell, const QString& text) {
        cell->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(cell, text);
    }
    static void focusCell(QLineEdit* cell) {
        cell->setFocus();
        QApplication::processEvents();
    }
    QString m_form;

private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        if (!m_form.isEmpty())
            ScreenRegistry::unload(m_form);
    }

    // ---- The lists held in memory ---------------------------------------------------------
    // Pages of ten; the sixth shows entries 51 and 52 only; Next stops below 42.
    void codesPaging() {
        CodeListEngine e(billingCodesConfig(QStringLiteral("BLEC")));
        QCOMPARE(e.pageLabel(), QStringLiteral("Page  1"));
        for (int page = 1; page < 6; ++page) {
            QVERIFY(e.nextEnabled());
            e.next();
        }
        QCOMPARE(e.s, 50);
        QVERIFY(!e.nextEnabled());
        QCOMPARE(e.pageLabel(), QStringLiteral("Page  6"));
        QVERIFY(e.rowShown(1));
        QVERIFY(!e.rowShown(2));
        // Enter and Down never land on a hidden box; Down from the last row stays.
        QCOMPARE(e.landing(e.enterMove(5).target), -1);
        QCOMPARE(e.landing(e.downMove(4).target), -1);
        QCOMPARE(e.landing(e.enterMove(4).target), 5);
        e.back();
        QCOMPARE(e.s, 40);
        QVERIFY(e.rowShown(9));
    }

    // An entry written only at its right still counts: Save keeps it, Last finds it, and an
    // entry 52 written so keeps Insert from pushing it off the end.
    void inUseReadsTheWholeLine_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("width");
        QTest::newRow("codes") << "codes" << 78;
        QTest::newRow("messages") << "messages" << 70;
    }
    void inUseReadsTheWholeLine() {
        QFETCH(QString, form);
        QFETCH(int, width);
        const CodeListConfig cfg = form == u"codes" ? billingCodesConfig(QStringLiteral("BLEC"))
                                                    : billMessageConfig(QStringLiteral("BLEM"), QStringLiteral("1"), u'1');
        CodeListEngine e(cfg);
        const QString onlyRight = QString(60, u' ') + QStringLiteral("note");
        e.loadLines({QStringLiteral("A line in use"), QString(), onlyRight});
        QCOMPARE(e.findLastUsedItem(), 3);
        const QStringList saved = e.saveLines();
        QCOMPARE(saved.size(), 3);
        for (const QString& l : saved)
            QCOMPARE(l.size(), width);
        QCOMPARE(saved[1], QString(width, u' '));
        QCOMPARE(saved[2].trimmed(), QStringLiteral("note"));
        // Filled to the last entry by one written at its right only: Insert is refused.
        QStringList full;
        for (int k = 1; k < cfg.numberItems; ++k)
            full << QStringLiteral("line %1").arg(k);
        full << onlyRight;
        e.loadLines(full);
        QVERIFY(!e.canInsert());
    }

    // A file longer than the list, or with lines longer than an entry, is cut on reading.
    void readingCutsToTheList() {
        CodeListEngine codes(billingCodesConfig(QStringLiteral("BLEC")));
        QStringList many;
        for (int k = 1; k <= 60; ++k)
            many << codeLine(QStringLiteral("C"), QString::number(k), QStringLiteral("entry %1").arg(k));
        many[0] = QStringLiteral("T4850.00") + QString(75, u'd') + QStringLiteral("xyz"); // 86 characters
        QCOMPARE(codes.loadLines(many), 52);
        QCOMPARE(codes.item(1), (QStringList{"T", "4850.00", QString(70, u'd')}));
        QCOMPARE(codes.item(52)[2].trimmed(), QStringLiteral("entry 52"));
        QCOMPARE(codes.saveLines().size(), 52);
        CodeListEngine messages(billMessageConfig(QStringLiteral("BLEM"), QStringLiteral("1"), u'1'));
        QStringList thirty;
        for (int k = 1; k <= 30; ++k)
            thirty << QStringLiteral("line %1").arg(k);
        QCOMPARE(messages.loadLines(thirty), 25);
        QCOMPARE(messages.saveLines().size(), 25);
        // Nothing in use: one blank line.
        messages.loadLines({});
        QCOMPARE(messages.saveLines(), QStringList{QString(70, u' ')});
    }

    // ---- The codes editor -----------------------------------------------------------------
    void codesEditorRoundTrip_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::newRow("tuition") << "BLEC" << "BILLCOMM.L98" << "QEP - Edit Billing Codes '98";
        QTest::newRow("after school") << "ASEO" << "ASBILCOM.L98" << "QEP - Edit After School Billing Codes '98";
        QTest::newRow("any other code") << "XXXX" << "ASBILCOM.L98" << "QEP - Edit After School Billing Codes '98";
    }
    void codesEditorRoundTrip() {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        test::Sandbox sb;
        writeBillingLines(file, {codeLine("T", "4850.00", "Tuition"), QString(78, u' '), codeLine("a", "12", "lab")});
        CodeListScreen* w = open(QStringLiteral("FRMBLEC"), code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  1"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("T"));
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("4850.00"));
        QCOMPARE(w->txtbk[6]->text(), QStringLiteral("a")); // a small letter stays small
        QVERIFY(w->sscfirst->isEnabled() && w->ssclast->isEnabled() && w->SSCNEXT->isEnabled());
        QVERIFY(!w->sscsave->isEnabled() && !w->sscinsert->isEnabled() && !w->SSCBACK->isEnabled());
        // Enter from a full box moves one box on: the key's release, in the next box (full and
        // wholly selected), does not move again.
        focusCell(w->txtbk[0]);
        QTest::keyPress(w->txtbk[0], Qt::Key_Return);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->txtbk[1]->hasFocus());
        // Typing: commas become backslashes, the text takes the typed look of every grid (bold
        // dark blue, where red on the green cells did not read); a full box moves on.
        typeInto(w->txtbk[5], QStringLiteral("Books, paper"));
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("Books\\ paper"));
        QVERIFY(isTypedCell(w->txtbk[5]) && w->txtbk[5]->font().bold());
        typeInto(w->txtbk[3], QStringLiteral("A"));
        QVERIFY(w->txtbk[4]->hasFocus()); // the one-character code box is full
        w->sscsave->click();
        QCOMPARE(readBillingLines(file), (QStringList{codeLine("T", "4850.00", "Tuition"), codeLine("A", "", "Books\\ paper"),
                                                       codeLine("a", "12", "lab")}));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLEC")));
    }

    // A typist used to boxes that stop at their end: "T", Tab, the amount, Tab, the text. The
    // full code box moves on by itself and the Tab after it is taken as done, so each value
    // lands in its own box; the amount box takes no letter.
    void codeAmountAndDescriptionAsTyped() {
        test::Sandbox sb;
        CodeListScreen* w = open(QStringLiteral("FRMBLEC"), QStringLiteral("BLEC"));
        QVERIFY(w);
        focusCell(w->txtbk[3]);
        const auto typed = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
        const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
        typed(QStringLiteral("T"));
        tab();
        QVERIFY(w->txtbk[4]->hasFocus());
        typed(QStringLiteral("45x00.00"));
        tab();
        QVERIFY(w->txtbk[5]->hasFocus());
        typed(QStringLiteral("Tuition"));
        tab(); // a box that did not fill moves on with the Tab
        QVERIFY(w->txtbk[6]->hasFocus());
        QCOMPARE(sb.prompts.texts(), QStringList());
        test::keepScreenShot(w, QStringLiteral("billing_codes_as_typed"));
        w->sscsave->click();
        QCOMPARE(readBillingLines(QStringLiteral("BILLCOMM.L98")),
                 (QStringList{QString(78, u' '), codeLine("T", "4500.00", "Tuition")}));
    }

    // A missing file opens empty with First and Last off; Save makes it.
    void missingCodesFile() {
        test::Sandbox sb;
        CodeListScreen* w = open(QStringLiteral("FRMBLEC"), QStringLiteral("BLEC"));
        QVERIFY(!w->sscfirst->isEnabled() && !w->ssclast->isEnabled());
        QVERIFY(w->SSCNEXT->isEnabled());
        typeInto(w->txtbk[0], QStringLiteral("T"));
        w->sscsave->click();
        QCOMPARE(readBillingLines(QStringLiteral("BILLCOMM.L98")), QStringList{codeLine("T", "", "")});
    }

    // Last with entry 52 in use: page 6, two rows, the focus on entry 52's code; Enter in its
    // description does nothing; Insert is refused; Delete keeps the rows after 52 hidden.
    void lastPageAndFullList() {
        test::Sandbox sb;
        QStringList lines;
        for (int k = 1; k <= 52; ++k)
            lines << codeLine(QString(QChar(u'A' + (k - 1) % 26)), QString::number(k), QStringLiteral("entry %1").arg(k));
        writeBillingLines(QStringLiteral("BILLCOMM.L98"), lines);
        CodeListScreen* w = open(QStringLiteral("FRMBLEC"), QStringLiteral("BLEC"));
        w->ssclast->click();
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  6"));
        QVERIFY(w->txtbk[3]->hasFocus());
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("entry 52"));
        for (int cell = 6; cell < 30; ++cell)
            QVERIFY(!w->txtbk[cell]->isVisible());
        QVERIFY(!w->sscinsert->isEnabled()); // entry 52 has the focus
        focusCell(w->txtbk[5]);
        QTest::keyClick(w->txtbk[5], Qt::Key_Return);
        QVERIFY(w->txtbk[5]->hasFocus());
        focusCell(w->txtbk[0]);
        QVERIFY(w->sscinsert->isEnabled());
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"CAUTION - you cannot insert since\n your file is filled."});
        QCOMPARE(sb.prompts.log.value(0).title, QStringLiteral("QEP - Edit"));
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("entry 51"));
        w->sscdelete->click();
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("entry 52"));
        QVERIFY(!w->txtbk[6]->isVisible());
        w->SSCBACK->click();
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  5"));
        for (int cell = 0; cell < 30; ++cell)
            QVERIFY(w->txtbk[cell]->isVisible());
        w->sscsave->click();
        const QStringList saved = readBillingLines(QStringLiteral("BILLCOMM.L98"));
        QCOMPARE(saved.size(), 51);
        QCOMPARE(saved.last(), lines.last());
    }

    // Insert with entry 52 empty moves the entries from the focused one down and blanks it.
    void insertMovesDown() {
        test::Sandbox sb;
        writeBillingLines(QStringLiteral("BILLCOMM.L98"), {codeLine("T", "1", "one"), codeLine("U", "2", "two")});
        CodeListScreen* w = open(QStringLiteral("FRMBLEC"), QStringLiteral("BLEC"));
        focusCell(w->txtbk[3]);
        w->sscinsert->click();
        QVERIFY(sb.prompts.log.isEmpty()); // no question before Insert
        QCOMPARE(w->txtbk[3]->text(), QString());
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("two"));
        w->sscsave->click();
        QCOMPARE(readBillingLines(QStringLiteral("BILLCOMM.L98")),
                 (QStringList{codeLine("T", "1", "one"), QString(78, u' '), codeLine("U", "2", "two")}));
    }

    // ---- The messages editor --------------------------------------------------------------
    void cyclePrompt_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("refusals");
        QTest::newRow("cycle 3") << "BLEM" << QStringList{"3"} << "BILLMES3.L98" << "QEP - Billing Message #3 - '98" << 0;
        QTest::newRow("12 is cycle 1") << "BLEM" << QStringList{"12"} << "BILLMES1.L98" << "QEP - Billing Message #12 - '98" << 0;
        QTest::newRow("small letter") << "BLEM" << QStringList{"c"} << "BILLMESC.L98" << "QEP - Billing Message #c - '98" << 0;
        QTest::newRow("refused, then a cycle") << "BLEM" << QStringList{"..\\x", "1", "Z", "1", "F"} << "BILLMESF.L98"
                                               << "QEP - Billing Message #F - '98" << 2;
        QTest::newRow("after school") << "ASEM" << QStringList{"2"} << "ASBILME2.L98"
                                      << "QEP - After School Billing Message #2 - '98" << 0;
    }
    void cyclePrompt() {
        QFETCH(QString, code);
        QFETCH(QStringList, answers);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(int, refusals);
        test::Sandbox sb;
        for (const QString& a : answers)
            sb.prompts.answer(a);
        CodeListScreen* w = open(QStringLiteral("FRMBLEM"), code);
        QVERIFY(w);
        QCOMPARE(sb.prompts.log.value(0).text, QStringLiteral("Enter billing cycle number (0123456789ABCDEF)"));
        int refused = 0;
        for (const auto& a : sb.prompts.log)
            refused += a.kind == u"message" ? 1 : 0;
        QCOMPARE(refused, refusals);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(qep().CurrentFileName, file);
        QVERIFY(w->sscfirst->isEnabled());
        QVERIFY(!w->ssclast->isEnabled()); // nothing read
        typeInto(w->txtbk[0], QStringLiteral("Pay by the 10th, please."));
        w->sscsave->click();
        QCOMPARE(readBillingLines(file), QStringList{QStringLiteral("Pay by the 10th, please.").leftJustified(70)});
    }

    // An empty answer leaves no editor and nothing written.
    void emptyCycleOpensNothing() {
        test::Sandbox sb;
        sb.prompts.answer(QString());
        QVERIFY(!open(QStringLiteral("FRMBLEM"), QStringLiteral("BLEM")));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLEM")));
        QVERIFY(qep().CurrentFileName.isEmpty());
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files), QStringList());
    }

    // Three pages, the third with five boxes; commas stay; typed text keeps its colour;
    // lines 1 and 3 in use save as three lines.
    void messagePagesAndCommas() {
        test::Sandbox sb;
        QStringList lines;
        for (int k = 1; k <= 25; ++k)
            lines << QStringLiteral("line %1").arg(k);
        writeBillingLines(QStringLiteral("BILLMES4.L98"), lines);
        sb.prompts.answer(QStringLiteral("4"));
        CodeListScreen* w = open(QStringLiteral("FRMBLEM"), QStringLiteral("BLEM"));
        QVERIFY(w->ssclast->isEnabled());
        w->ssclast->click();
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  3"));
        QVERIFY(w->txtbk[4]->hasFocus());
        for (int b = 5; b < 10; ++b)
            QVERIFY(!w->txtbk[b]->isVisible());
        QTest::keyClick(w->txtbk[4], Qt::Key_Down);
        QVERIFY(w->txtbk[4]->hasFocus());
        QVERIFY(!w->sscinsert->isEnabled()); // the box of line 25
        focusCell(w->txtbk[0]);
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("CAUTION - you cannot insert since\n your file is filled."));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("line 21"));
        w->sscfirst->click();
        const QColor before = w->txtbk[1]->palette().color(QPalette::Text);
        typeInto(w->txtbk[1], QStringLiteral("Dear parents, hello"));
        QCOMPARE(w->txtbk[1]->palette().color(QPalette::Text), before);
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("Dear parents, hello"));
        for (int b = 2; b < 10; ++b) {
            w->txtbk[b]->clear();
        }
        w->SSCNEXT->click();
        for (int b = 0; b < 10; ++b)
            w->txtbk[b]->clear();
        w->SSCNEXT->click();
        for (int b = 0; b < 5; ++b)
            w->txtbk[b]->clear();
        w->sscfirst->click();
        w->txtbk[2]->setText(QStringLiteral("line three"));
        w->sscsave->click();
        QCOMPARE(readBillingLines(QStringLiteral("BILLMES4.L98")),
                 (QStringList{QStringLiteral("line 1").leftJustified(70), QStringLiteral("Dear parents, hello").leftJustified(70),
                              QStringLiteral("line three").leftJustified(70)}));
    }

    // The close box with unsaved work asks; No leaves without saving.
    void closeBoxAsks() {
        test::Sandbox sb;
        sb.prompts.answer(QStringLiteral("5"));
        CodeListScreen* w = open(QStringLiteral("FRMBLEM"), QStringLiteral("BLEM"));
        typeInto(w->txtbk[0], QStringLiteral("unsaved"));
        sb.prompts.answer(MsgNo);
        w->close();
        QApplication::processEvents();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLEM")));
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Do you wish to save your work?"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("BILLMES5.L98")));
    }
};

QTEST_MAIN(TestBillingEditors)
#include "tst_billing_editors.moc"

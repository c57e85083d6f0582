// The book list and locker editors and the books panel, opened through the registry with their
// option codes: the grids' keys and paging, Insert and Delete, Apply and its move-on, the column
// locks, the active set, Save (byte for byte), Quit and the close box; the panel's file test and
// its buttons, each screen coming back to the panel.
#include "app/register_all.h"
#include "books/book_list_editor.h"
#include "books/books_panel.h"
#include "books/data/locker_record.h"
#include "books/locker_editor.h"
#include "students/data/report_card_record.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "platform/settings_store.h"
#include "output/print_screen_frame.h"
#include "shell/menu_fixture.h"
#include "shell/grid_cells.h"
#include "shell/panel_probe.h"
#include "shell/screen_services.h"
#include "shell/id_file.h"
#include "sample_school_copy.h"
#include "paste_ways.h"
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace qm;
using namespace qm::test;

namespace {

QByteArray fixtureBytes(const QString& name) {
    QFile f(fixturePath(QStringLiteral("books/fixtures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void copyFixture(const Sandbox& sb, const QString& name) { sb.writeBytes(name, fixtureBytes(name)); }

// The school's items with the books on the first year, 26.
void booksYear() {
    setSchoolItems();
    ProgramState& s = qep();
    s.CurrentYearCode = QStringLiteral("26");
    s.BooksYearCode = QStringLiteral("26");
    s.SchedulingYearCode = QStringLiteral("27");
}

template <class Screen>
Screen* open(const char* form, const char* code) {
    qep().OptionCode = QLatin1String(code);
    auto* w = qobject_cast<Screen*>(ScreenRegistry::show(QLatin1String(form)));
    if (w) {
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
    }
    return w;
}

FRMBKEB* openBooks() { return open<FRMBKEB>("FRMBKEB", "BKEB"); }
FRMBKEL* openLockers() { return open<FRMBKEL>("FRMBKEL", "BKEL"); }

bool isOpen(const char* form) {
    QWidget* w = ScreenRegistry::find(QLatin1String(form));
    return w && w->isVisible();
}

int focusedCell(const ListEditorScreen* w) { return int(w->txtbk.indexOf(qobject_cast<QLineEdit*>(QApplication::focusWidget()))); }

void pageTo(ListEditorScreen* w, int offset) {
    while (w->pageOffset() < offset)
        w->Next();
}

// A locker file of n lockers, each with a lock; students[k - 1] on locker k where given.
QByteArray lockerFile(int n, const QStringList& students = {}, const QByteArray& header = "1") {
    QByteArray out = header.leftJustified(48, ' ');
    for (int k = 1; k <= n; ++k)
        out += students.value(k - 1).toLatin1().leftJustified(4, ' ') + QByteArray::number(4000 + k).leftJustified(44, ' ');
    return out;
}

// A roster of n students named "Student n".
QByteArray rosterFile(int n) {
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += QStringLiteral("Student %1").arg(i).toLatin1().leftJustified(512, ' ');
    return out;
}

// "k:student" for each locker that names one.
QString lockerHolders(const QByteArray& file) {
    QStringList out;
    for (int k = 1; (k + 1) * 48 <= file.size(); ++k)
        if (const QByteArray s = file.mid(k * 48, 4).trimmed(); !s.isEmpty())
            out << QStringLiteral("%1:%2").arg(k).arg(QString::fromLatin1(s));
    return out.join(u' ');
}

// "n:locker" for each roster record that holds a locker number.
QString rosterLockers(const QByteArray& roster) {
    QStringList out;
    for (int n = 1; n * 512 <= roster.size(); ++n)
        if (const QByteArray l = roster.mid((n - 1) * 512 + 41, 4).trimmed(); !l.isEmpty())
            out << QStringLiteral("%1:%2").arg(n).arg(QString::fromLatin1(l));
    return out.join(u' ');
}

// The student data file, its sex field set for the students given ("1F").
QByteArray studentDataFile(int n, const QStringList& sexes) {
    QByteArray out;
    for (int i = 1; i <= n; ++i) {
        QByteArray r = QStringLiteral("Student %1").arg(i).toLatin1().leftJustified(512, ' ');
        for (const QString& s : sexes)
            if (s.chopped(1).toInt() == i)
                r[296] = s.back().toLatin1();
        out += r;
    }
    return out;
}

// Picks a student in the list and applies them to the current cell.
void applyStudent(FRMBKEL* w, int student) {
    const int entry = w->Cmbs->findData(student);
    w->Cmbs->setCurrentIndex(entry);
    emit w->Cmbs->activated(entry);
    w->SSCsn->click();
}

// The sample school as the program opens it.
void useSampleSchool(const Sandbox& sb) {
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
}

} // namespace

class TestBookScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        registerAllScreens();
        InsertMode::instance().set(false);
    }
    void cleanup() {
        qep().ReturnMenu = 0;
        closeAllScreens();
    }

    // ---- The book list ----

    void bookListOpens() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        FRMBKEB* w = openBooks();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - BOOK LIST '26"));
        QCOMPARE(w->txtbk.size(), 35);
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Mathematics"));
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("Meridian Learnin")); // cut to the field
        QCOMPARE(w->txtbk[15]->text(), QStringLiteral("Atlas of the World"));
        QCOMPARE(w->txtbk[1]->maxLength(), 33);
        QCOMPARE(w->lblbk[4]->text(), QStringLiteral("5"));
        for (QPushButton* b : {w->sscquit, w->sscfirst, w->SSCNEXT, w->ssclast})
            QVERIFY(b->isEnabled());
        for (QPushButton* b : {w->sscsave, w->sscinsert, w->sscdelete, w->SSCBACK})
            QVERIFY(!b->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->sscquit);
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // A missing list opens empty and creates nothing; Last stays off.
    void bookListMissing() {
        Sandbox sb;
        booksYear();
        FRMBKEB* w = openBooks();
        QVERIFY(w);
        QVERIFY(!w->ssclast->isEnabled());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("BOOK.L26"))));
        w->sscquit->click();
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("BOOK.L26"))));
        // Saving with nothing typed writes one blank book.
        w = openBooks();
        w->txtbk[0]->setFocus();
        QTest::keyClick(w->txtbk[0], Qt::Key_Return);
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")), QByteArray(128, ' '));
    }

    // The keys of both grids at the pages' edges; each row starts on a page and a cell.
    void gridKeys_data() {
        QTest::addColumn<bool>("lockers");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("pageAfter");
        QTest::addColumn<int>("cellAfter");
        QTest::newRow("books: Enter to the next field") << false << 0 << 3 << int(Qt::Key_Return) << 0 << 4;
        QTest::newRow("books: Enter on to the next book") << false << 0 << 6 << int(Qt::Key_Return) << 0 << 7;
        QTest::newRow("books: Enter in the last cell") << false << 0 << 34 << int(Qt::Key_Return) << 5 << 0;
        QTest::newRow("books: Enter in the last cell of the last page") << false << 295 << 34 << int(Qt::Key_Return) << 295 << 34;
        QTest::newRow("books: Down in the last row") << false << 0 << 30 << int(Qt::Key_Down) << 5 << 2;
        QTest::newRow("books: Down on the last page") << false << 295 << 30 << int(Qt::Key_Down) << 295 << 30;
        QTest::newRow("books: Up in the first row of page 1") << false << 0 << 2 << int(Qt::Key_Up) << 0 << 2;
        QTest::newRow("books: Up in the first row of page 2") << false << 5 << 2 << int(Qt::Key_Up) << 0 << 30;
        QTest::newRow("books: Page Down") << false << 0 << 9 << int(Qt::Key_PageDown) << 5 << 9;
        QTest::newRow("books: Page Up") << false << 10 << 9 << int(Qt::Key_PageUp) << 5 << 9;
        QTest::newRow("books: Home") << false << 10 << 12 << int(Qt::Key_Home) << 0 << 0;
        QTest::newRow("books: End, book 3 the last in use") << false << 10 << 12 << int(Qt::Key_End) << 0 << 14;
        QTest::newRow("lockers: Enter skips the locked columns") << true << 0 << 0 << int(Qt::Key_Return) << 0 << 7;
        QTest::newRow("lockers: Enter in the last row") << true << 0 << 63 << int(Qt::Key_Return) << 10 << 0;
        QTest::newRow("lockers: Enter on page 150") << true << 1490 << 63 << int(Qt::Key_Return) << 1490 << 63;
        QTest::newRow("lockers: Down in the last row") << true << 0 << 63 << int(Qt::Key_Down) << 10 << 0;
        QTest::newRow("lockers: Down on page 150") << true << 1490 << 63 << int(Qt::Key_Down) << 1490 << 63;
        QTest::newRow("lockers: Up on page 1") << true << 0 << 0 << int(Qt::Key_Up) << 0 << 0;
        QTest::newRow("lockers: Up on page 2") << true << 10 << 0 << int(Qt::Key_Up) << 0 << 63;
        QTest::newRow("lockers: End, locker 5 the last used") << true << 20 << 7 << int(Qt::Key_End) << 0 << 28;
        QTest::newRow("lockers: Home") << true << 20 << 7 << int(Qt::Key_Home) << 0 << 0;
    }
    void gridKeys() {
        QFETCH(bool, lockers);
        QFETCH(int, page);
        QFETCH(int, cell);
        QFETCH(int, key);
        QFETCH(int, pageAfter);
        QFETCH(int, cellAfter);
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        ListEditorScreen* w = lockers ? static_cast<ListEditorScreen*>(openLockers()) : openBooks();
        QVERIFY(w);
        pageTo(w, page);
        w->txtbk[cell]->setFocus();
        QCOMPARE(focusedCell(w), cell);
        QTest::keyClick(w->txtbk[cell], Qt::Key(key));
        QCOMPARE(w->pageOffset(), pageAfter);
        QCOMPARE(focusedCell(w), cellAfter);
        QCOMPARE(w->currentCell(), cellAfter);
        QCOMPARE(cellBackground(w->txtbk[cellAfter]), QColor(255, 255, 255));
        // Enter counts as typing: Save is on.
        QCOMPARE(w->sscsave->isEnabled(), key == Qt::Key_Return);
    }

    // Tab from the last cell onto Next turns the page and lands in the first cell; a click on
    // Next turns exactly one page; the focus coming back to the window turns none.
    void nextButtonFocus() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        FRMBKEB* w = openBooks();
        w->txtbk[34]->setFocus();
        QTest::keyClick(w->txtbk[34], Qt::Key_Tab);
        QCOMPARE(w->pageOffset(), 5);
        QCOMPARE(focusedCell(w), 0);
        QCOMPARE(w->lblbk[0]->text(), QStringLiteral("6"));
        w->txtbk[3]->setFocus();
        QTest::mouseClick(w->SSCNEXT, Qt::LeftButton);
        QCOMPARE(w->pageOffset(), 10);
        QVERIFY(QApplication::focusWidget() != w->SSCNEXT);
        // Shift+Tab from Back reaches Next without turning a page.
        w->SSCBACK->setFocus();
        QTest::keyClick(w->SSCBACK, Qt::Key_Backtab);
        QCOMPARE(w->pageOffset(), 10);
        QCOMPARE(focusedCell(w), 0);
    }

    // Typing: overtype unless Insert is on, a comma becomes a backslash, no more than the
    // field's width and the cut said; Delete alone is a change too.
    void bookTyping() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        FRMBKEB* w = openBooks();
        QLineEdit* subject = w->txtbk[0];
        subject->setFocus();
        subject->setCursorPosition(0);
        QTest::keyClicks(subject, QStringLiteral("Ar,t"));
        QCOMPARE(subject->text(), QStringLiteral("Ar\\tematics"));
        InsertMode::instance().set(true);
        subject->setCursorPosition(0);
        QTest::keyClicks(subject, QStringLiteral("XY"));
        InsertMode::instance().set(false);
        QCOMPARE(subject->text(), QStringLiteral("XYAr\\tematics"));
        QTest::keyClicks(subject, QStringLiteral("more than eighteen characters"));
        QCOMPARE(subject->text().size(), 18);
        w->close();
        // The cut is said, not made silently.
        const QStringList said = sb.prompts.texts();
        QCOMPARE(said.size(), 2);
        QVERIFY(said.contains(QStringLiteral("Do you wish to save your work?")));
        QVERIFY(said.join(u'|').contains(QStringLiteral("Subject: this box holds at most 18 characters")));
    }

    void deleteKeyIsAChange() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        FRMBKEB* w = openBooks();
        w->txtbk[0]->setFocus();
        w->txtbk[0]->setCursorPosition(0);
        QTest::keyClick(w->txtbk[0], Qt::Key_Delete);
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("athematics"));
        QVERIFY(w->sscsave->isEnabled());
    }

    // Insert and Delete on the book list: asked first, refused on a full list.
    void bookInsertDelete_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("titles"); // books 1 to 4 afterwards
        QTest::addColumn<QStringList>("asked");
        const QString caution = QStringLiteral("CAUTION - continuing will change\r\n your codes.");
        QTest::newRow("insert before book 3") << "sscinsert" << 15 << int(MsgOk) << false
                                              << QStringList{"Shape and Proof", "", "", "Atlas of the World"} << QStringList{caution};
        QTest::newRow("insert cancelled") << "sscinsert" << 15 << int(MsgCancel) << false
                                          << QStringList{"Shape and Proof", "", "Atlas of the World", ""} << QStringList{caution};
        QTest::newRow("insert on a full list") << "sscinsert" << 0 << int(MsgOk) << true
                                               << QStringList{"Shape and Proof", "", "Atlas of the World", ""}
                                               << QStringList{"CAUTION - you cannot insert since\r\n your file is filled."};
        QTest::newRow("delete book 1") << "sscdelete" << 2 << int(MsgOk) << false
                                       << QStringList{"", "Atlas of the World", "", "a control character first"}
                                       << QStringList{caution};
        QTest::newRow("delete cancelled") << "sscdelete" << 2 << int(MsgCancel) << false
                                          << QStringList{"Shape and Proof", "", "Atlas of the World", ""} << QStringList{caution};
    }
    void bookInsertDelete() {
        QFETCH(QString, button);
        QFETCH(int, cell);
        QFETCH(int, answer);
        QFETCH(bool, full);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, asked);
        Sandbox sb;
        booksYear();
        QByteArray file = fixtureBytes(QStringLiteral("BOOK.L26"));
        if (full)
            file = file.leftJustified(299 * 128, ' ') + QByteArray("Last").leftJustified(128, ' ');
        sb.writeBytes(QStringLiteral("BOOK.L26"), file);
        FRMBKEB* w = openBooks();
        w->txtbk[cell]->setFocus();
        QVERIFY(w->sscinsert->isEnabled() && w->sscdelete->isEnabled());
        sb.prompts.answer(answer);
        w->findChild<QPushButton*>(button)->click();
        QCOMPARE(sb.prompts.texts(), asked);
        QCOMPARE(sb.prompts.log.value(0).title, QStringLiteral("QEP - Edit"));
        w->storePage();
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(w->books().book(n).title().trimmed(), titles[n - 1]);
        const bool changed = answer == MsgOk && !full;
        QCOMPARE(w->sscsave->isEnabled(), changed);
        QCOMPARE(focusedCell(w), cell);
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")), file); // nothing reaches the file before Save
    }

    // Insert is off on the row of book 300.
    void noInsertOnTheLastBook() {
        Sandbox sb;
        booksYear();
        FRMBKEB* w = openBooks();
        pageTo(w, 295);
        w->txtbk[27]->setFocus(); // book 299
        QVERIFY(w->sscinsert->isEnabled());
        w->txtbk[28]->setFocus(); // book 300
        QVERIFY(!w->sscinsert->isEnabled());
        QVERIFY(w->sscdelete->isEnabled());
    }

    // Save writes the list as the fixture holds it and leaves; the save is counted.
    void bookSave() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        FRMBKEB* w = openBooks();
        w->txtbk[8]->setFocus();
        QTest::keyClicks(w->txtbk[8], QStringLiteral("Rhetoric, Argument"));
        pageTo(w, 10); // the page typed into is stored before the page changes
        QPointer<FRMBKEB> guard(w);
        w->sscsave->click();
        QApplication::processEvents();
        QVERIFY(!guard || !guard->isVisible());
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")), fixtureBytes(QStringLiteral("BOOK.L26.saved")));
        QCOMPARE(storedSaveCount(), QStringLiteral("1"));
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // "-5" typed as a price is refused naming the box, leaving the cell or pressing Save, and
    // neither the price nor anything else reaches the file. The refusal is not forgotten: the
    // cell keeps "-5", and Save clicked once the focus is back refuses it again.
    void negativePriceRefused_data() {
        QTest::addColumn<bool>("leaving");
        QTest::addColumn<bool>("again");
        QTest::newRow("leaving the cell") << true << false;
        QTest::newRow("save") << false << false;
        QTest::newRow("save clicked after the refusal") << true << true;
    }
    void negativePriceRefused() {
        QFETCH(bool, leaving);
        QFETCH(bool, again);
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        FRMBKEB* w = openBooks();
        QLineEdit* price = w->txtbk[7 + BookRecord::Price]; // book 2
        price->setFocus();
        QTest::keyClicks(price, QStringLiteral("-5"));
        if (leaving)
            w->txtbk[7 + BookRecord::CatalogReference]->setFocus();
        QPointer<FRMBKEB> guard(w);
        if (again) {
            QTRY_COMPARE(QApplication::focusWidget(), price);
            QTest::mouseClick(w->sscsave, Qt::LeftButton);
        } else {
            w->sscsave->click();
        }
        QApplication::processEvents();
        const QStringList said = sb.prompts.texts();
        QVERIFY2(said.size() == (again ? 2 : 1) && said.last().startsWith(QStringLiteral("Price: this box takes no negative amount")),
                 qPrintable(said.join(u'|')));
        QVERIFY(guard && guard->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), price);
        QCOMPARE(price->text(), QStringLiteral("-5"));
        QCOMPARE(price->selectedText(), QStringLiteral("-5"));
        keepScreenShot(w, QStringLiteral("BKEB-price-refused"));
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")), fixtureBytes(QStringLiteral("BOOK.L26")));
    }

    // Quit leaves without asking or writing; the close box asks only with Save on.
    void bookLeaving_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("written");
        QTest::newRow("quit after typing") << true << "quit" << 0 << false << false << false;
        QTest::newRow("close box, nothing typed") << false << "close" << 0 << false << false << false;
        QTest::newRow("close box, yes") << true << "close" << int(MsgYes) << true << false << true;
        QTest::newRow("close box, no") << true << "close" << int(MsgNo) << true << false << false;
        QTest::newRow("close box, cancel") << true << "close" << int(MsgCancel) << true << true << false;
    }
    void bookLeaving() {
        QFETCH(bool, typed);
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, stays);
        QFETCH(bool, written);
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        loadMenu()->hide();
        FRMBKEB* w = openBooks();
        if (typed) {
            w->txtbk[8]->setFocus();
            QTest::keyClicks(w->txtbk[8], QStringLiteral("Rhetoric, Argument"));
        }
        if (answer)
            sb.prompts.answer(answer);
        QPointer<FRMBKEB> guard(w);
        if (how == u"quit")
            w->sscquit->click();
        else
            w->close();
        QApplication::processEvents();
        QCOMPARE(!sb.prompts.log.isEmpty(), asked);
        QCOMPARE(guard && guard->isVisible(), stays);
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")) == fixtureBytes(QStringLiteral("BOOK.L26.saved")), written);
        QCOMPARE(menu()->isVisible(), !stays);
    }

    // A list longer than 300 books says so at the start, and Save keeps the books beyond.
    void bookListBeyondItsTable() {
        Sandbox sb;
        booksYear();
        QByteArray file = fixtureBytes(QStringLiteral("BOOK.L26")).leftJustified(301 * 128, ' ') +
                          QByteArray("Book 302").leftJustified(128, ' ');
        sb.writeBytes(QStringLiteral("BOOK.L26"), file);
        FRMBKEB* w = openBooks();
        QCOMPARE(sb.prompts.texts(), QStringList{"BOOK.L26 holds 302 books; this list shows the first 300.  Books 301 to 302 stay "
                                                 "in the file as they are and cannot be edited here."});
        w->txtbk[0]->setFocus();
        QTest::keyClicks(w->txtbk[0], QStringLiteral("Algebra"));
        w->sscsave->click();
        file.replace(0, 18, QByteArray("Algebra").leftJustified(18, ' '));
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")), file);
    }

    // A save that cannot take the file's lock shows the error screen; the screen and its
    // typing stay and the old file stands.
    void bookSaveFails() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("BOOK.L26"));
        FRMBKEB* w = openBooks();
        w->txtbk[8]->setFocus();
        QTest::keyClicks(w->txtbk[8], QStringLiteral("Rhetoric"));
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("BOOK.L26")), QStringLiteral("128"), QStringLiteral("1")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        sb.prompts.answer(false); // the wait for the file given up
        w->sscsave->click();
        holder.write("\n");
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
        QCOMPARE(sb.prompts.log.value(0).kind, QStringLiteral("error"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("Rhetoric"));
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")), fixtureBytes(QStringLiteral("BOOK.L26")));
        w->sscsave->click(); // the lock is free now
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L26")).mid(128 + 18, 8), QByteArray("Rhetoric"));
    }

    // ---- The locker list ----

    void lockerListOpens() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        FRMBKEL* w = openLockers();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Lockers '26"));
        QCOMPARE(w->Label3->text(), QStringLiteral("3"));
        QCOMPARE(w->lblpage->text(), QStringLiteral("Pg 1"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("2"));
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("10-22-04"));
        QCOMPARE(w->lblstud[0]->text(), QStringLiteral("Brandt, Otto"));
        QCOMPARE(w->lblstud[1]->text(), QString());
        QCOMPARE(w->lbllocker[9]->text(), QStringLiteral("10"));
        QCOMPARE(w->txtbk[0]->maxLength(), 3);
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(w->Check1[c]->isChecked(), c > 0);
            QCOMPARE(w->txtbk[7 + c]->isEnabled(), c == 0);
        }
        // The student list: the blank entry first, then the names in order.
        QCOMPARE(w->Cmbs->count(), 4);
        QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("Abbott, Ines"));
        QCOMPARE(w->Cmbs->itemData(3).toInt(), 3);
        for (QPushButton* b : {w->sscsave, w->sscinsert, w->sscdelete, w->SSCBACK})
            QVERIFY(!b->isEnabled());
        for (QPushButton* b : {w->sscquit, w->sscfirst, w->ssclast, w->SSCNEXT, w->SSCsn, w->SSCCLSN})
            QVERIFY(b->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->sscquit);
    }

    // A typed-into cell's look goes with its page: the next page's cell shows plainly.
    void typedLookLeavesWithThePage() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        FRMBKEL* w = openLockers();
        w->Check1[1]->click(); // "Lo #" unlocked
        QLineEdit* cell = w->txtbk[8];
        cell->setFocus();
        QTest::keyClicks(cell, QStringLiteral("12"));
        QVERIFY(isTypedCell(cell));
        QVERIFY(cell->font().bold());
        w->Next();
        QCOMPARE(w->pageOffset(), 10);
        QVERIFY(!isTypedCell(cell));
        QVERIFY(!cell->font().bold());
    }

    // The locked columns read as well as the open one, black on their green, whatever page is
    // shown: a combination is read without unlocking its column. Steps: N next page, B back,
    // L last, U unlock "Lo #", T type into it, K lock it again.
    void lockedColumnsReadable_data() {
        QTest::addColumn<QString>("steps");
        QTest::newRow("as opened") << "";
        QTest::newRow("next page") << "N";
        QTest::newRow("next page and back") << "NB";
        QTest::newRow("last page") << "L";
        QTest::newRow("typed into, locked, next page") << "UTKN";
        QTest::newRow("typed into, locked, there and back") << "UTKNB";
    }
    void lockedColumnsReadable() {
        QFETCH(QString, steps);
        Sandbox sb;
        booksYear();
        // 25 lockers, each with its lock and five combinations.
        QByteArray lockers = QByteArray("3").leftJustified(48, ' ');
        for (int k = 1; k <= 25; ++k) {
            QByteArray r = QByteArray("    ") + QByteArray::number(4000 + k);
            for (int c = 1; c <= 5; ++c)
                r += QStringLiteral("%1-%2-0%3").arg(k, 2, 10, QLatin1Char('0')).arg(c, 2, 10, QLatin1Char('0')).arg(c).toLatin1();
            lockers += r;
        }
        sb.writeBytes(QStringLiteral("LOCKERS.L26"), lockers);
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        FRMBKEL* w = openLockers();
        QVERIFY(w);
        for (QChar step : steps) {
            switch (step.unicode()) {
            case 'N': w->Next(); break;
            case 'B': w->Back(); break;
            case 'L': w->Last(); break;
            case 'U':
            case 'K': w->Check1[1]->click(); break;
            case 'T':
                QTest::mouseClick(w->txtbk[1], Qt::LeftButton);
                QTest::keyClicks(w->txtbk[1], QStringLiteral("12"));
                QVERIFY(isTypedCell(w->txtbk[1]));
                break;
            }
        }
        w->sscquit->setFocus();
        QCoreApplication::processEvents();
        int shown = 0;
        for (int r = 0; r < w->rowsPerPage(); ++r)
            for (int c = 1; c < w->cellsPerRow(); ++c) {
                QLineEdit* cell = w->txtbk[r * w->cellsPerRow() + c];
                if (cell->text().isEmpty())
                    continue;
                QVERIFY(!cell->isEnabled());
                ++shown;
                const QImage image = cell->grab().toImage();
                QCOMPARE(image.pixelColor(image.width() - 3, image.height() / 2), cell_colors::Green);
                int ink = 0;
                for (int x = 3; x < image.width() - 3; ++x)
                    for (int y = 3; y < image.height() - 3; ++y)
                        ink += contrastRatio(image.pixelColor(x, y), cell_colors::Green) >= 4.5 ? 1 : 0;
                QVERIFY2(ink > 10, qPrintable(QStringLiteral("%1 on page %2 does not stand out from its green")
                                                  .arg(cell->text())
                                                  .arg(w->pageOffset() / w->rowsPerPage() + 1)));
            }
        QVERIFY(shown >= 30);
        keepScreenShot(w, QStringLiteral("locked_columns_") + steps);
    }

    // A new year: no locker file and no roster; nothing is created until Save, which writes the
    // header and one empty locker.
    void lockersOfANewYear() {
        Sandbox sb;
        booksYear();
        FRMBKEL* w = openLockers();
        QVERIFY(w);
        QCOMPARE(w->Label3->text(), QStringLiteral("1"));
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(w->Cmbs->count(), 1);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("LOCKERS.L26"))));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("STUDENT.L26"))));
        w->ssclast->click();
        QCOMPARE(w->pageOffset(), 0);
        QCOMPARE(focusedCell(w), 0);
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("LOCKERS.L26")), QByteArray("1").leftJustified(96, ' '));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("STUDENT.L26"))));
    }

    void enterStep_data() {
        QTest::addColumn<QString>("unlocked"); // the columns unlocked, as digits
        QTest::addColumn<QList<int>>("steps"); // from columns 0 to 6
        QTest::newRow("St # only") << "0" << QList<int>{7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("all seven") << "0123456" << QList<int>{1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("St # and Lo #") << "01" << QList<int>{1, 6, 5, 4, 3, 2, 1};
        QTest::newRow("Co 5 and St #") << "06" << QList<int>{6, 5, 4, 3, 2, 1, 1};
        QTest::newRow("Lo # only") << "1" << QList<int>{1, 7, 6, 5, 4, 3, 2};
        QTest::newRow("none") << "" << QList<int>{7, 7, 7, 7, 7, 7, 7};
    }
    void enterStep() {
        QFETCH(QString, unlocked);
        QFETCH(QList<int>, steps);
        QVector<bool> open(7, false);
        for (QChar c : unlocked)
            open[c.digitValue()] = true;
        for (int c = 0; c < 7; ++c)
            QCOMPARE(lockerEnterStep(open, c), steps[c]);
    }

    // Enter across locked columns on the screen, turning the page after the last row.
    void enterAcrossLockedColumns() {
        Sandbox sb;
        booksYear();
        FRMBKEL* w = openLockers();
        w->Check1[1]->click(); // "Lo #" unlocked too
        QVERIFY(w->txtbk[64]->isEnabled() && !w->txtbk[65]->isEnabled());
        w->txtbk[64]->setFocus();
        QTest::keyClick(w->txtbk[64], Qt::Key_Return);
        QCOMPARE(w->pageOffset(), 10);
        QCOMPARE(focusedCell(w), 0);
        QTest::keyClick(w->txtbk[0], Qt::Key_Return);
        QCOMPARE(focusedCell(w), 1);
    }

    // Apply puts the chosen student into the current student cell and moves on, row by row, to
    // the next locker without a student, turning the page when needed; never off the grid.
    void applyMovesOn_data() {
        QTest::addColumn<int>("lockers");       // lockers in the file
        QTest::addColumn<QString>("students");  // holders of lockers 1.., comma-separated
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("pageAfter");
        QTest::addColumn<int>("currentAfter");
        // Student 2, applied, holds no locker of these.
        QTest::newRow("to the next free locker") << 5 << "1,,3,,3" << 0 << 0 << 0 << 7;
        QTest::newRow("over held lockers") << 5 << "1,3,3,,1" << 0 << 0 << 0 << 21;
        QTest::newRow("onto the next page") << 12 << "1,1,1,1,1,1,1,1,1,1,3" << 0 << 56 << 10 << 7;
        QTest::newRow("from the last row") << 12 << "" << 0 << 63 << 10 << 0;
        QTest::newRow("page 150: no move") << 0 << "" << 1490 << 14 << 1490 << 14;
        QTest::newRow("page 149 into 150") << 1500 << QString("3,").repeated(1499) << 1480 << 63 << 1490 << 0;
    }
    void applyMovesOn() {
        QFETCH(int, lockers);
        QFETCH(QString, students);
        QFETCH(int, page);
        QFETCH(int, cell);
        QFETCH(int, pageAfter);
        QFETCH(int, currentAfter);
        Sandbox sb;
        booksYear();
        sb.writeBytes(QStringLiteral("STUDENT.L26"), rosterFile(3));
        sb.writeBytes(QStringLiteral("LOCKERS.L26"), lockerFile(lockers, students.split(u',')));
        FRMBKEL* w = openLockers();
        pageTo(w, page);
        w->txtbk[cell]->setFocus();
        w->Cmbs->setCurrentIndex(2);
        emit w->Cmbs->activated(2);
        QCOMPARE(w->lblsn->text(), QStringLiteral("2"));
        QTest::mouseClick(w->SSCsn, Qt::LeftButton);
        // The student went into the cell Apply started from.
        const int locker = page + cell / 7 + 1;
        w->storePage();
        QCOMPARE(w->lockers().locker(locker).studentNo().trimmed(), QStringLiteral("2"));
        QCOMPARE(w->pageOffset(), pageAfter);
        QCOMPARE(w->currentCell(), currentAfter);
        QCOMPARE(QApplication::focusWidget(), w->SSCsn);
        QVERIFY(w->sscsave->isEnabled());
    }

    // Apply does nothing from a lock or combination cell; the blank entry applies 0.
    void applyFromOtherCells() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        FRMBKEL* w = openLockers();
        w->Check1[1]->click();
        w->txtbk[8]->setFocus();
        emit w->Cmbs->activated(1);
        w->SSCsn->click();
        QCOMPARE(w->txtbk[7]->text(), QString());
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("4102"));
        QVERIFY(!w->sscsave->isEnabled());
        w->txtbk[0]->setFocus();
        emit w->Cmbs->activated(0);
        w->SSCsn->click();
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("0"));
        QCOMPARE(w->lblstud[0]->text(), QString());
    }

    // The name follows the number while it is typed; a number beyond the roster is refused.
    void typedStudentNumbers() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        FRMBKEL* w = openLockers();
        QLineEdit* cell = w->txtbk[7];
        cell->setFocus();
        QTest::keyClicks(cell, QStringLiteral("3"));
        QCOMPARE(w->lblstud[1]->text(), QStringLiteral("Castillo, Rosa"));
        QTest::keyClick(cell, Qt::Key_Backspace);
        QTest::keyClicks(cell, QStringLiteral("x9"));
        QCOMPARE(cell->text(), QStringLiteral("9"));
        QCOMPARE(w->lblstud[1]->text(), QString());
        sb.prompts.answer(MsgOk);
        w->SSCNEXT->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Student number: enter a whole number from 0 to 3.")});
        QCOMPARE(w->pageOffset(), 0);
        // A later press, not the same moment's: the refusal is announced again.
        QCoreApplication::processEvents();
        sb.prompts.answer(MsgOk);
        w->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 2);
        QVERIFY(w->isVisible());
        QCOMPARE(sb.readBytes(QStringLiteral("LOCKERS.L26")), fixtureBytes(QStringLiteral("LOCKERS.L26")));
    }

    // Save: the locker file as the fixture holds it, then each holder's locker number into the
    // roster (only that field), a former holder blanked; the screen leaves. Student 2, whom the
    // file names in lockers 1 and 5, is asked about and keeps 5.
    void lockerSave() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        loadMenu()->hide();
        FRMBKEL* w = openLockers();
        w->txtbk[14]->setFocus(); // locker 3: student 1 gives it up
        QTest::keyClick(w->txtbk[14], Qt::Key_Delete);
        QCOMPARE(w->lblstud[2]->text(), QString());
        w->txtbk[21]->setFocus(); // locker 4
        const int castillo = w->Cmbs->findText(QStringLiteral("Castillo, Rosa"));
        w->Cmbs->setCurrentIndex(castillo);
        emit w->Cmbs->activated(castillo);
        w->SSCsn->click();
        QCOMPARE(w->lblstud[3]->text(), QStringLiteral("Castillo, Rosa"));
        QCOMPARE(w->currentCell(), 35); // past locker 5, which student 2 holds
        QPointer<FRMBKEL> guard(w);
        sb.prompts.answer(MsgYes);
        w->sscsave->click();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Brandt, Otto already has locker 1: move them to 5?")});
        QVERIFY(!guard || !guard->isVisible());
        QVERIFY(menu()->isVisible());
        QCOMPARE(sb.readBytes(QStringLiteral("LOCKERS.L26")), fixtureBytes(QStringLiteral("LOCKERS.L26.saved")));
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L26")), fixtureBytes(QStringLiteral("STUDENT.L26.saved")));
    }

    // A control character pasted into a locker's cell, DEL as well as a tab, however it is
    // pasted, goes in as a blank: the saved list holds none and opens again, where a DEL once
    // saved had every later open refuse the list as damaged.
    void controlCharacterNeverReachesTheLockerList_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"paste keys", "context menu", "drop"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void controlCharacterNeverReachesTheLockerList() {
        QFETCH(QString, how);
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        loadMenu()->hide();
        FRMBKEL* w = openLockers();
        QVERIFY(w);
        w->Check1[2]->click(); // the first combinations open
        QLineEdit* cell = w->txtbk[2];
        QVERIFY(cell->isEnabled());
        cell->setFocus();
        cell->selectAll();
        const QString pasted = QStringLiteral("12\x7f" "34\t5");
        QApplication::clipboard()->setText(pasted);
        if (how == u"paste keys") {
            QTest::keySequence(cell, QKeySequence::Paste);
        } else if (how == u"context menu") {
            QVERIFY(pasteByMenu(cell));
        } else {
            cell->clear();
            QVERIFY(dropText(cell, pasted));
        }
        QCOMPARE(cell->text(), QStringLiteral("12 34 5"));
        keepScreenShot(w, QStringLiteral("BKEL-control-pasted"));
        QVERIFY(w->sscsave->isEnabled());
        QPointer<FRMBKEL> guard(w);
        w->sscsave->click();
        QApplication::processEvents();
        QVERIFY(!guard || !guard->isVisible());
        const QByteArray saved = sb.readBytes(QStringLiteral("LOCKERS.L26"));
        QVERIFY(!saved.contains('\x7f') && !saved.contains('\t'));
        QCOMPARE(lockerFileDamage(saved), QString());
        QVERIFY(saved.contains("12 34 5"));
    }

    // Two machines: this one gives student 3 locker 6 while another gives a locker to a
    // student and saves first. This one is asked; Yes saves its change into the file (the other
    // machine's locker stays, a student left in two lockers is asked about), No saves nothing.
    // Whatever the answers, the roster's locker numbers follow the locker file.
    void lockerSaveAfterAnotherMachine_data() {
        QTest::addColumn<int>("otherStudent"); // given locker 5 by the other machine
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("lockers");
        QTest::addColumn<QString>("roster");
        QTest::addColumn<QString>("questions");
        const QString changed = QStringLiteral("LOCKERS.L26 was changed on another machine since this list was opened.  Save "
                                               "your changes into it?  The lockers you did not change keep what the other "
                                               "machine saved.");
        QTest::newRow("Yes") << 4 << QList<int>{MsgYes} << "1:1 2:2 5:4 6:3" << "1:1 2:2 3:6 4:5" << changed;
        QTest::newRow("No") << 4 << QList<int>{MsgNo} << "1:1 2:2 5:4" << "1:1 2:2 4:5" << changed;
        const QString move = QStringLiteral("|Student 3 already has locker 5: move her to 6?");
        QTest::newRow("the same student, moved") << 3 << QList<int>{MsgYes, MsgYes} << "1:1 2:2 6:3" << "1:1 2:2 3:6"
                                                 << changed + move;
        QTest::newRow("the same student, kept") << 3 << QList<int>{MsgYes, MsgNo} << "1:1 2:2 5:3" << "1:1 2:2 3:5"
                                                << changed + move;
    }
    void lockerSaveAfterAnotherMachine() {
        QFETCH(int, otherStudent);
        QFETCH(QList<int>, answers);
        QFETCH(QString, lockers);
        QFETCH(QString, roster);
        QFETCH(QString, questions);
        Sandbox sb;
        booksYear();
        sb.writeBytes(QStringLiteral("STUDENT.L26"), rosterFile(6));
        sb.writeBytes(QStringLiteral("SDF.L26"), studentDataFile(6, {QStringLiteral("3F")}));
        sb.writeBytes(QStringLiteral("LOCKERS.L26"), lockerFile(8, {QStringLiteral("1"), QStringLiteral("2")}));
        loadMenu()->hide();
        QPointer<FRMBKEL> w = openLockers();
        w->txtbk[35]->setFocus(); // locker 6
        applyStudent(w, 3);
        QProcess other;
        other.start(QStringLiteral(LOCKER_SAVE_HELPER), {QStringLiteral("assign"), sb.path(QStringLiteral("LOCKERS.L26")),
                                                         sb.path(QStringLiteral("STUDENT.L26")), QStringLiteral("5"),
                                                         QString::number(otherStudent)});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.readAll().trimmed(), QByteArray("saved"));
        for (int a : answers)
            sb.prompts.answer(a);
        w->sscsave->click();
        QApplication::processEvents();
        QCOMPARE(lockerHolders(sb.readBytes(QStringLiteral("LOCKERS.L26"))), lockers);
        QCOMPARE(rosterLockers(sb.readBytes(QStringLiteral("STUDENT.L26"))), roster);
        QCOMPARE(sb.prompts.texts().join(u'|'), questions);
        // Not saved: the screen stays with its change.
        QCOMPARE(w && w->isVisible(), answers.first() == MsgNo);
    }

    // A student who holds a locker, applied or typed into another: asked about first; Yes moves
    // them (the old locker is freed), No leaves everything as it was.
    void studentWhoHoldsALocker_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("roster"); // after Save (nothing to save after No to Apply)
        QTest::newRow("applied, Yes") << false << int(MsgYes) << "|||1" << "1:4";
        QTest::newRow("applied, No") << false << int(MsgNo) << "1|||" << "";
        QTest::newRow("typed, Yes") << true << int(MsgYes) << "|||1" << "1:4";
        QTest::newRow("typed, No") << true << int(MsgNo) << "1|||" << "1:1";
    }
    void studentWhoHoldsALocker() {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(QString, page);
        QFETCH(QString, roster);
        Sandbox sb;
        booksYear();
        sb.writeBytes(QStringLiteral("STUDENT.L26"), rosterFile(3));
        sb.writeBytes(QStringLiteral("SDF.L26"), studentDataFile(3, {QStringLiteral("1M")}));
        sb.writeBytes(QStringLiteral("LOCKERS.L26"), lockerFile(8, {QStringLiteral("1")}));
        FRMBKEL* w = openLockers();
        w->txtbk[21]->setFocus(); // locker 4
        sb.prompts.answer(answer);
        if (typed) {
            QTest::keyClicks(w->txtbk[21], QStringLiteral("1"));
            w->txtbk[28]->setFocus();
        } else {
            applyStudent(w, 1);
        }
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Student 1 already has locker 1: move him to 4?")});
        QStringList cells;
        for (int r = 0; r < 4; ++r)
            cells << w->txtbk[r * 7]->text();
        QCOMPARE(cells.join(u'|'), page);
        QCOMPARE(w->lblstud[0]->text(), answer == MsgYes ? QString() : QStringLiteral("Student 1"));
        QCOMPARE(w->lblstud[3]->text(), answer == MsgYes ? QStringLiteral("Student 1") : QString());
        if (typed && answer == MsgYes)
            keepScreenShot(w, QStringLiteral("lockers_moved"));
        w->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QCOMPARE(lockerHolders(sb.readBytes(QStringLiteral("LOCKERS.L26"))), answer == MsgYes ? "4:1" : "1:1");
        QCOMPARE(rosterLockers(sb.readBytes(QStringLiteral("STUDENT.L26"))), roster);
    }

    // The active set cycles by a click on it and is saved in the header, its other bytes kept.
    void activeSetClicks() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        FRMBKEL* w = openLockers();
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(w->Label3, Qt::LeftButton);
            seen << w->Label3->text();
        }
        QCOMPARE(seen, (QStringList{"4", "5", "1", "2"}));
        QVERIFY(w->sscsave->isEnabled());
        sb.prompts.answer(MsgYes); // student 2, in lockers 1 and 5, moves to 5
        w->sscsave->click();
        QByteArray expected = fixtureBytes(QStringLiteral("LOCKERS.L26")).left(6 * 48);
        expected[0] = '2';
        expected[48] = ' ';
        QCOMPARE(sb.readBytes(QStringLiteral("LOCKERS.L26")), expected);
    }

    // "Clear St. #'s": asked first; Yes frees every locker, shows page 1 and, saved, blanks the
    // locker numbers the roster still holds.
    void clearStudents_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(MsgNo);
        QTest::newRow("yes") << int(MsgYes);
    }
    void clearStudents() {
        QFETCH(int, answer);
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        FRMBKEL* w = openLockers();
        w->Next();
        sb.prompts.answer(answer);
        w->SSCCLSN->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Are you sure you want\nto delete all students?")});
        QCOMPARE(sb.prompts.log.value(0).title, QStringLiteral("QEP - Lockers"));
        if (answer == MsgNo) {
            QCOMPARE(w->pageOffset(), 10);
            QVERIFY(!w->sscsave->isEnabled());
            return;
        }
        QCOMPARE(w->pageOffset(), 0);
        QCOMPARE(w->txtbk[0]->text(), QString());
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("4101"));
        QVERIFY(w->sscsave->isEnabled() && !w->SSCBACK->isEnabled());
        w->sscsave->click();
        const QByteArray lockers = sb.readBytes(QStringLiteral("LOCKERS.L26"));
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(lockers.mid(k * 48, 4), QByteArray("    "));
        const QByteArray roster = sb.readBytes(QStringLiteral("STUDENT.L26"));
        QCOMPARE(roster.mid(41, 4), QByteArray("    "));       // held locker 3
        QCOMPARE(roster.mid(512 + 41, 4), QByteArray("    ")); // held locker 5
        QCOMPARE(roster.mid(1024 + 41, 4), QByteArray("7   ")); // held none: left alone
    }

    // Insert and Delete on the lockers: no question; Insert refused while locker 1500 is held.
    void lockerInsertDelete() {
        Sandbox sb;
        booksYear();
        copyFixture(sb, QStringLiteral("LOCKERS.L26"));
        copyFixture(sb, QStringLiteral("STUDENT.L26"));
        FRMBKEL* w = openLockers();
        w->txtbk[7]->setFocus();
        w->sscinsert->click();
        QVERIFY(sb.prompts.log.isEmpty());
        QCOMPARE(w->txtbk[7]->text(), QString());
        QCOMPARE(w->txtbk[15]->text(), QStringLiteral("4102"));
        QCOMPARE(focusedCell(w), 7);
        w->sscdelete->click();
        w->sscdelete->click();
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("4103"));
        QCOMPARE(w->lblstud[1]->text(), QStringLiteral("Abbott, Ines"));
        QVERIFY(w->sscsave->isEnabled());

        sb.writeBytes(QStringLiteral("LOCKERS.L26"), lockerFile(1500));
        w->sscquit->click();
        w = openLockers();
        w->txtbk[0]->setFocus();
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("CAUTION - you cannot insert since\r\n locker 1500 is in use.")});
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("4001"));
        pageTo(w, 1490);
        w->txtbk[63]->setFocus();
        QVERIFY(!w->sscinsert->isEnabled());
    }

    // ---- The books panel ----

    void panelFileTest_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("areas");   // Shape1..Shape12: G green, R red
        QTest::addColumn<QString>("enabled"); // BKPL BKPB BKPD BKPN PS BKPTPT
        QTest::newRow("a new school") << QStringList{} << "RRRRRRRRRRRR" << "000000";
        QTest::newRow("book list and student data") << QStringList{"BOOK.L26", "SDF.L26"} << "RGRRRRGRRGRR" << "010010";
        QTest::newRow("and the districts") << QStringList{"BOOK.L26", "SDF.L26", "district.l26"} << "RGGRRRGRRGGG" << "011011";
        QTest::newRow("no lockers, the rest there")
            << QStringList{"BOOK.L26", "DISTRICT.L26", "QEPCL.L27", "SCHEDULE.L27", "SDF.L26", "STUDENT.L26", "COURSE.L26"}
            << "RGGGGGGGGGGG" << "011111";
        QTest::newRow("student data of the scheduling year") << QStringList{"SDF.L27", "BOOK.L26"} << "RGRRRRGRRGRR" << "010010";
        QTest::newRow("the books year's files do not count")
            << QStringList{"LOCKERS.L27", "BOOK.L27", "DISTRICT.L27", "STUDENT.L27"} << "RRRRRRRRRRRR" << "000000";
        QTest::newRow("lockers only") << QStringList{"LOCKERS.L26"} << "GRRRRRRRRRRR" << "100000";
        QTest::newRow("roster only") << QStringList{"STUDENT.L26"} << "RRRRRGRRGRRR" << "000010";
        QTest::newRow("schedules only") << QStringList{"SCHEDULE.L27"} << "RRRRGRRRGRRR" << "000100";
    }
    void panelFileTest() {
        QFETCH(QStringList, files);
        QFETCH(QString, areas);
        QFETCH(QString, enabled);
        Sandbox sb;
        setSchoolItems();
        for (const QString& f : files)
            sb.writeBytes(f, "x");
        FRMQEP* m = loadMenu();
        m->OPTBKYR2->setChecked(true); // the books on the second year: the test keeps to the current one
        m->SSCBKSM->click();
        auto* p = qobject_cast<FRMBOOK*>(ScreenRegistry::find(QStringLiteral("FRMBOOK")));
        QVERIFY(p && p->isVisible());
        QVERIFY(!m->isVisible());
        QCOMPARE(qep().ReturnMenu, int16_t(4));
        QCOMPARE(qep().BooksYearCode.str(), QStringLiteral("27"));
        QCOMPARE(p->windowTitle(), QStringLiteral("Quillmere - BOOKS"));
        QString got;
        for (int n = 1; n <= 12; ++n)
            got += areaColour(p->Shape[n]) == panel_colours::Green ? u'G' : areaColour(p->Shape[n]) == panel_colours::Red ? u'R' : u'?';
        QCOMPARE(got, areas);
        QString on;
        for (QPushButton* b : {p->CMDBKPL, p->CMDBKPB, p->CMDBKPD, p->CMDBKPN, p->CMDPS, p->CMDBKPTPT})
            on += b->isEnabled() ? u'1' : u'0';
        QCOMPARE(on, enabled);
        for (QPushButton* b : {p->CMDBKEL, p->CMDBKEB, p->CMDBKED, p->CMDSCEC, p->CMDEEEC, p->CMDSCAR, p->CMDEEED, p->CMDEEER, p->CMDRet})
            QVERIFY(b->isEnabled());
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // Every button opens its screen with its code and the screen, leaving, brings the panel back.
    void panelButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("lockers") << "CMDBKEL" << "FRMBKEL" << "BKEL";
        QTest::newRow("book list") << "CMDBKEB" << "FRMBKEB" << "BKEB";
        QTest::newRow("districts") << "CMDBKED" << "FRMQEPPA" << "EEED";
        QTest::newRow("schedule courses") << "CMDSCEC" << "FRMSCCOU" << "SCEC";
        QTest::newRow("requests") << "CMDSCAR" << "FRMSCAR" << "SCAR";
        QTest::newRow("report card courses") << "CMDEEEC" << "FRMEEEC" << "EEEC";
        QTest::newRow("student data") << "CMDEEED" << "FRMEEED" << "EEED";
        QTest::newRow("roster") << "CMDEEER" << "FRMEEER" << "EEER";
        QTest::newRow("print lockers") << "CMDBKPL" << "FRMPRN1" << "BKPL";
        QTest::newRow("print book list") << "CMDBKPB" << "FRMPRN1" << "BKPB";
        QTest::newRow("print districts") << "CMDBKPD" << "FRMPRN1" << "BKPD";
        QTest::newRow("print names") << "CMDBKPN" << "FRMPRN2" << "BKPN";
        QTest::newRow("print schedules") << "CMDPS" << "FRMPRN4" << "BKPS";
        QTest::newRow("print district summaries") << "CMDBKPTPT" << "FRMPRN4" << "BKPT";
    }
    void panelButtons() {
        QFETCH(QString, button);
        QFETCH(QString, form);
        QFETCH(QString, code);
        Sandbox sb;
        setSchoolItems();
        for (const char* f : {"LOCKERS.L26", "BOOK.L26", "STUDENT.L26"})
            copyFixture(sb, QLatin1String(f));
        for (const char* f : {"DISTRICT.L26", "SCHEDULE.L27", "SDF.L26"})
            sb.writeBytes(QLatin1String(f), "");
        loadMenu()->SSCBKSM->click();
        auto* p = qobject_cast<FRMBOOK*>(ScreenRegistry::find(QStringLiteral("FRMBOOK")));
        QVERIFY(p);
        p->findChild<QPushButton*>(button)->click();
        QApplication::processEvents();
        QVERIFY2(isOpen(form.toLatin1().constData()), qPrintable(form));
        QCOMPARE(qep().OptionCode.str(), code);
        QCOMPARE(qep().ReturnMenu, int16_t(4));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBOOK")));
        QWidget* screen = ScreenRegistry::find(form);
        if (auto* print = qobject_cast<PrintScreenFrame*>(screen))
            print->exitScreen(); // ClosePrintForm
        else
            CloseFormToMenu(screen); // every other screen here leaves through it
        QApplication::processEvents();
        QVERIFY(isOpen("FRMBOOK"));
        QVERIFY(!menu()->isVisible());
    }

    // The close box and "Return to Master Menu" both go back to the menu, ReturnMenu 0; the
    // panel keeps its position under a key of its own.
    void panelBackToTheMenu_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("close box") << true;
        QTest::newRow("Return to Master Menu") << false;
    }
    void panelBackToTheMenu() {
        QFETCH(bool, closeBox);
        Sandbox sb;
        setSchoolItems();
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Save_Settings"), QStringLiteral("True"));
        loadMenu()->SSCBKSM->click();
        auto* p = qobject_cast<FRMBOOK*>(ScreenRegistry::find(QStringLiteral("FRMBOOK")));
        QVERIFY(p);
        if (closeBox)
            p->close();
        else
            p->CMDRet->click();
        QApplication::processEvents();
        QCOMPARE(qep().ReturnMenu, int16_t(0));
        QVERIFY(menu()->isVisible());
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBOOK")));
        QVERIFY(!GetSetting(QStringLiteral("QFUsrPos"), QStringLiteral("FRMBOOK")).isEmpty());
    }
    // ---- The sample school ----

    // Its lockers follow the roster: locker k names the student whose record holds k; the
    // numbers the roster skips are free lockers; some students hold none; set 2 is active and
    // every locker has all five combinations. The panel and the locker editor open on it.
    void sampleSchool() {
        Sandbox sb;
        useSampleSchool(sb);
        const QString year = qep().item(3).trimmed();
        LockerTable lockers;
        lockers.load(LockerRecord::fileName(qep().DataPath, year));
        QCOMPARE(lockers.headerRecord().activeSet(), 2);
        RecordFile roster(resolveFileName(ReportCardRecord::fileName(qep().DataPath, year)), ReportCardRecord::kLength,
                          RecordFile::Mode::ReadOnly);
        QMap<int, int> holderOf;
        int withoutLocker = 0;
        for (int n = 1; n <= roster.count(); ++n) {
            const ReportCardRecord r(roster.read(n));
            if (nameIsFree(r.name()))
                continue;
            const int k = r.lockerNo().trimmed().toInt();
            if (k > 0)
                holderOf[k] = n;
            else
                ++withoutLocker;
        }
        QVERIFY(withoutLocker > 0);
        QCOMPARE(lockers.holders().size(), holderOf.size());
        int freeBetween = 0;
        for (int k = 1; k <= lockers.lastUsed(); ++k) {
            const LockerRecord l = lockers.locker(k);
            QCOMPARE(l.student(), holderOf.value(k));
            freeBetween += k < holderOf.lastKey() && l.student() == 0;
            for (int c = 1; c <= LockerRecord::kCombinations; ++c)
                QVERIFY(!l.combination(c).trimmed().isEmpty());
        }
        QVERIFY(freeBetween > 0);

        // The panel and the locker editor on it.
        FRMQEP* m = loadMenu();
        m->SSCBKSM->click();
        QPointer<FRMBOOK> p = qobject_cast<FRMBOOK*>(ScreenRegistry::find(QStringLiteral("FRMBOOK")));
        QVERIFY(p);
        for (int n : {1, 2, 3, 6, 7, 8, 10, 11, 12})
            QVERIFY2(areaColour(p->Shape[n]) == panel_colours::Green, qPrintable(QString::number(n)));
        p->CMDBKEL->click();
        auto* w = qobject_cast<FRMBKEL*>(ScreenRegistry::find(QStringLiteral("FRMBKEL")));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->Label3->text(), QStringLiteral("2"));
        QVERIFY(!w->lblstud[0]->text().isEmpty());
        QCOMPARE(w->txtbk[8 * 7]->text(), QString()); // locker 9 is free
        QVERIFY(!w->txtbk[8 * 7 + 1]->text().isEmpty());
        QVERIFY(sb.prompts.log.isEmpty());

        // A student without a locker takes locker 9; saved, the roster in the data folder holds it.
        const int student = withoutLocker > 0 ? [&] {
            for (int n = 1; n <= roster.count(); ++n)
                if (const ReportCardRecord r(roster.read(n)); !nameIsFree(r.name()) && r.lockerNo().trimmed().isEmpty())
                    return n;
            return 0;
        }() : 0;
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtbk[8 * 7]->setFocus();
        QCOMPARE(w->currentCell(), 8 * 7);
        const int entry = w->Cmbs->findData(student);
        emit w->Cmbs->activated(entry);
        w->SSCsn->click();
        w->sscsave->click(); // leaving closes every open file, the test's too
        roster.open(resolveFileName(ReportCardRecord::fileName(qep().DataPath, year)), ReportCardRecord::kLength,
                    RecordFile::Mode::ReadOnly);
        QCOMPARE(ReportCardRecord(roster.read(student)).lockerNo(), QStringLiteral("9   "));
        QVERIFY(p.isNull() || !p->isVisible());
        QVERIFY(isOpen("FRMBOOK"));
    }
};

QTEST_MAIN(TestBookScreens)
#include "tst_book_screens.moc"

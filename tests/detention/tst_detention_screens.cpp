// The detention screens opened as the menu opens them, over a small school: adding typed,
// picked and tardy-day entries; editing and saving all entries (an overlong file kept whole);
// the old-entries editor; recording attendance with its report.
#include "app/register_all.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "base/serial_dates.h"
#include "base/text_file.h"
#include "detention/data/detention_print_run.h"
#include "detention/data/detention_entry.h"
#include "detention/detention_attendance_screen.h"
#include "detention/detention_entry_screen.h"
#include "detention/old_entries_screen.h"
#include "output/print_screen_hooks.h"
#include "shell/grid_cells.h"
#include "shell/menu_fixture.h"
#include "shell/paged_grid.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QPointer>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {
// Drives the detention screens through their own widgets and judges them by the prompts they
// raise, the state of their cells and the text files they leave. A typical test makes a Sandbox,
// writes a school of five students and three teachers, adds its own DETNEW or DETOLD lines, and
// opens a form by its registry name and option code. It then types, presses buttons and reads the
// files back. The files come before the form, so that opening it finds them. New entries and
// attendance take their today from this function, so expected dates hold on whatever day the tests
// run.
QDate fixedDetentionToday() { return QDate(2026, 10, 21); }

// Writes the files the tests share, under names relative to the current directory, so a Sandbox
// has to exist first. Limits quoted in expected messages come from here: five roster records give
// "from 1 to 5", three teacher lines give "from 1 to 3". A change to either list changes those
// texts.
void writeDetentionSchool() {
    ProgramState& s = qep();
    setSchoolItems();
    s.IdItems[3] = QStringLiteral("26");
    // The year code matches the L26 ending of the files and the '26 in the window titles expected
    // further down.
    s.CurrentYearCode = QStringLiteral("26");
    s.DataPath.clear();
    RecordFile roster(QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength);
    const char* names[] = {"Ashdown, Mira", "Bellweather, Otto", "Castellan, Rhea", "Dunmore, Felix", "Everly, Sage"};
    const char* rooms[] = {"7A", "7A", "8B", "8B", "6C"};
    for (int n = 1; n <= 5; ++n) {
        ReportCardRecord r;
        r.setName(QString::fromLatin1(names[n - 1]));
        r.setHomeroom(QString::fromLatin1(rooms[n - 1]));
        // Record numbers start at 1 and serve as student numbers, while the two arrays start at 0.
        roster.write(n, r.raw());
    }
    writeTextLines(QStringLiteral("TEACHERS.L26"), {"Office", "Mr. Penrose", "Ms. Quill"});
    // School days from Tuesday 09-08-2026, weekdays only.
    DayDateCalendar cal;
    // The year is passed as years since 1900, so 126 stands for 2026.
    int serial = fndn(126, 9, 8);
    for (int d = 1; d <= DayDateCalendar::kDaysInFile; ++d) {
        // Turns a slashed date with a two-digit year into the calendar's dashed form: 09/08/26
        // becomes 09-08-26, its first six characters "09-08-" are kept, and "20" and "26" follow,
        // giving 09-08-2026.
        cal.dates << fnro(serial).replace(u'/', u'-').left(6) + QStringLiteral("20") + fnro(serial).right(2);
        serial = nextWeekday(serial);
    }
    cal.write(QStringLiteral("DAYDATE.L26"));
    QDir().mkpath(QStringLiteral("ABS26"));
    // The file's ending is the school day number. Day 3 is Thursday 09-10, with two students coded
    // T and one coded A, so a test can tell tardy from absent.
    AttendanceDayFile::write(QStringLiteral("ABS26/ABSTARDY.3"), {AttendanceEntry::of(2, u'T', QStringLiteral("missed the bus")),
                                                                  AttendanceEntry::of(3, u'A'), AttendanceEntry::of(5, u'T')});
    // Day 4, 09-11, has a file without entries, while day 5, 09-14, gets no file at all.
    // tardyDayWithoutAttendance depends on that difference.
    AttendanceDayFile::write(QStringLiteral("ABS26/ABSTARDY.4"), {});
}

// Opens a form and returns it as S, or null when the registry gives nothing or a form of another
// class. S may also be a shared base such as DetentionEntryBase, when one test body serves two
// forms.
template <class S>
S* openDetentionScreen(const char* form, const char* code) {
    // The option code is set before the form is shown, because the same form serves several menu
    // choices: FRMDETNEW adds entries under DTAE and edits all of them under DTEN.
    qep().OptionCode = QString::fromLatin1(code);
    auto* w = qobject_cast<S*>(ScreenRegistry::show(QString::fromLatin1(form)));
    if (w) {
        // Keyboard focus goes to the active window, and many tests depend on focus moving between
        // cells, so the form is activated before it is handed back.
        QApplication::setActiveWindow(w);
        // The result is dropped on purpose: a window that does not become active in time fails no
        // test here, but may fail a later focus check.
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

// The other machine's save (the detention helper, students 1 and 2): the file it leaves.
QStringList runOtherMachine(const Sandbox& sb, const char* mode) {
    // A separate process makes the change, so the open form learns of it through the files and not
    // through memory they share.
    QProcess other;
    other.start(QStringLiteral(DETENTION_SAVE_HELPER), {sb.path(), QString::fromLatin1(mode), QStringLiteral("2")});
    // A helper that fails or takes over 60 seconds is only warned about here. Callers catch it
    // themselves by checking that the file gained the lines they expect.
    if (!other.waitForFinished(60000) || other.exitCode() != 0)
        qWarning("the other machine's save failed: %s", other.readAll().constData());
    // Returns the lines of the file the mode changes: new entries for "add", the history for other
    // modes.
    return readTextLines(QString::fromLatin1(mode) == u"add" ? QStringLiteral("DETNEW.L26") : QStringLiteral("DETOLD.L26"));
}

// Each line's fields without their blanks.
QList<QStringList> fieldsOf(const QStringList& lines) {
    // Lets lines be compared when one writer pads its numbers and another does not: "1,L, 60
    // ,late" and "1,L,60,late" give the same fields. Empty fields stay in the list, so positions
    // hold.
    QList<QStringList> out;
    for (const QString& l : lines) {
        QStringList f = l.split(u',');
        for (QString& x : f)
            x = x.trimmed();
        out << f;
    }
    return out;
}

// Replaces the cell's contents by real key presses, so the cell's filters and handlers run as they
// would for a user. An empty text sends no keys and leaves the old contents standing, selected.
void typeInto(QLineEdit* cell, const QString& text) {
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, text);
}
} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. init and cleanup run around each of those runs, so rows do not share an
// open form.
class TestDetentionScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of all tests: the forms are opened by name, so they must be registered by
    // then. The retry wait is set to zero so that a retried file operation costs the tests no
    // time.
    void initTestCase() {
        registerAllScreens();
        setRetryWaitMilliseconds(0);
        FRMDETNEW::setToday(&fixedDetentionToday);
        FRMDTRA::setToday(&fixedDetentionToday);
    }
    // The insert mode is one object shared by the whole program, so it is reset before each test
    // and not left as an earlier test had it.
    void init() { InsertMode::instance().set(false); }
    // Runs even when a check has ended its test early, so a form left open by a failure does not
    // reach the next test.
    void cleanup() { closeAllScreens(); }

    // The program's registry plugs the detention printouts into print screen 3.
    void printoutsPluggedIntoPrintScreen() {
        QVERIFY(printScreenReport<DetentionPrintRun>(QStringLiteral("DTPS")));
        QVERIFY(printScreenReport<DetentionPrintRun>(QStringLiteral("DTPN")));
    }

    // Fills four slots in three ways, then saves them over a file that already holds one entry. A
    // row has six cells: student, offense, minutes, explanation, assigned by, date. Cell 6 is
    // therefore the student cell of the second row.
    void addEntriesTypedPickedAndTardy() {
        Sandbox sb;
        writeDetentionSchool();
        // The entry already on file must still be there after the save. It belongs to student 4,
        // who also gets a new one, so the merge order shows.
        writeTextLines(QStringLiteral("DETNEW.L26"), {"4,L,60,late,1,09/20/26", "end,,,,,"});
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTAE");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Add Entries '26"));
        QVERIFY(w->FRMDate->isVisibleTo(w));
        QCOMPARE(w->TXTDate->text(), QStringLiteral("10/21/26"));
        // The entry date is accepted at Start, and the grid is used after that.
        pressButton(w->SSCSTART);
        PagedGrid* g = w->grid();
        // Typed: student 1, offense w gives W and its 300 minutes, the detention date.
        typeInto(g->txtbk[0], QStringLiteral("1"));
        typeInto(g->txtbk[1], QStringLiteral("w"));
        // Moving on takes the focus out of the offense cell, as a user would, before its capital
        // letter and its minutes are checked.
        g->txtbk[2]->setFocus();
        typeInto(g->txtbk[4], QStringLiteral("2"));
        QCOMPARE(g->txtbk[1]->text(), QStringLiteral("W"));
        QCOMPARE(g->txtbk[2]->text(), QStringLiteral("300"));
        QCOMPARE(g->txtbk[5]->text(), QStringLiteral("10/21/26"));
        QCOMPARE(w->lblstud[0]->text(), QStringLiteral("Ashdown, Mira"));
        // Picked: the second row takes student 4 and "B-by office >60" from the lists.
        g->focusCell(6);
        // The signal is emitted by hand with the position of the name in the sorted list. That
        // position is not the student number; the label must still show number 4.
        w->Cmbs->activated(w->Cmbs->findText(QStringLiteral("Dunmore, Felix")));
        QCOMPARE(w->lblsn->text(), QStringLiteral("S 4"));
        // Apply puts the picked value into the row. The picks follow one another without the test
        // moving the focus, first student, then offense, then teacher.
        pressButton(w->SSCsn);
        w->cmbO->setCurrentIndex(12);
        // Selecting an item from code does not emit activated, so the test emits it as well. Item
        // 12 fills two cells, offense B and 60 minutes.
        w->cmbO->activated(12);
        pressButton(w->SSCsn);
        w->CMBT->activated(3);
        pressButton(w->SSCsn);
        QCOMPARE(g->txtbk[6]->text(), QStringLiteral("4"));
        QCOMPARE(g->txtbk[7]->text(), QStringLiteral("B"));
        QCOMPARE(g->txtbk[8]->text(), QStringLiteral("60"));
        // Tardy: day 3 has two students coded T; the entries carry that day's date.
        pressButton(w->cmddet);
        w->Text2->setText(QStringLiteral("09-10"));
        // The search returns the school day number: 09-08 is day 1, so 09-10 is day 3, the ending
        // of the attendance file read next.
        QCOMPARE(w->fnd(false, w->Text2->text()), 3);
        pressButton(w->SSCAttSt);
        const QVector<QStringList> entries = w->slotsInUse();
        // One typed, one picked and two tardy entries make four. Student 3, coded A on the same
        // day, gets none.
        QCOMPARE(entries.size(), 4);
        // The reason noted in the attendance file becomes the explanation, and the date is the day
        // of the tardiness, not the 10/21/26 used for the typed entry.
        QCOMPARE(trimmedLine(entries[2]), QStringLiteral("2,T,15,missed the bus,1,09/10/26"));
        QCOMPARE(trimmedLine(entries[3]), QStringLiteral("5,T,15,,1,09/10/26"));
        pressButton(w->sscsave);
        QVERIFY(w->isUnloaded());
        QStringList brief;
        for (const QString& l : readTextLines(QStringLiteral("DETNEW.L26")))
            brief << l.section(u',', 0, 0).trimmed() + u'/' + l.section(u',', 1, 1);
        // The expected order follows the homerooms: student 5 in 6C, students 1 and 2 in 7A,
        // student 4 in 8B. For student 4 the new B stands before the L already on file. The list
        // also shows that this save leaves no "end" line behind.
        QCOMPARE(brief, (QStringList{"5/T", "1/W", "2/T", "4/B", "4/L"}));
    }

    // Added entries are checked before anything is written: the entry date at Start, then each
    // entry's fields at Save (an entry on a page not in view too), and a pasted explanation too
    // long for its field is cut with a word.
    void addedEntriesAreChecked_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("message");
        const QString caution = QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY.");
        const QStringList good{"1", "W", "300", "", "2", "10/21/26"};
        // In these first two rows Start must refuse the date, so their entry and row number are
        // never used.
        QTest::newRow("entry date 02/30/26") << "02/30/26" << good << 1 << caution;
        QTest::newRow("entry date 13/45/26") << "13/45/26" << good << 1 << caution;
        QTest::newRow("no assigned by") << "10/21/26" << QStringList{"1", "W", "300", "", "", "10/21/26"} << 1
                                        << "Entry 1: Assigned By: enter a whole number from 1 to 3.";
        // With five rows to a page, entry 7 is the second row of page 2, so the check has to reach
        // past the page on view. Teacher 4 is one more than the file lists.
        QTest::newRow("teacher past the list") << "10/21/26" << QStringList{"1", "W", "300", "", "4", "10/21/26"} << 7
                                               << "Entry 7: Assigned By: enter a whole number from 1 to 3.";
        QTest::newRow("student past the roster") << "10/21/26" << QStringList{"6", "W", "300", "", "1", "10/21/26"} << 1
                                                 << "Entry 1: Student #: enter a whole number from 1 to 5.";
        QTest::newRow("date committed") << "10/21/26" << QStringList{"1", "W", "300", "", "1", "02/30/26"} << 1
                                        << "Entry 1: " + caution;
    }
    void addedEntriesAreChecked() {
        QFETCH(QString, date);
        QFETCH(QStringList, entry);
        QFETCH(int, row);
        QFETCH(QString, message);
        Sandbox sb;
        writeDetentionSchool();
        writeTextLines(QStringLiteral("DETNEW.L26"), {"4,L,60,late,1,09/20/26", "end,,,,,"});
        // The raw bytes are kept, so that even a rewrite with changed padding or line ends would
        // show as a difference.
        const QByteArray before = sb.readBytes(QStringLiteral("DETNEW.L26"));
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTAE");
        QVERIFY(w);
        w->TXTDate->setText(date);
        pressButton(w->SSCSTART);
        PagedGrid* g = w->grid();
        // A refused entry date ends the case here: one message, and the date frame still shown for
        // another try.
        if (date != QStringLiteral("10/21/26")) {
            QCOMPARE(sb.prompts.texts(), QStringList{message});
            QVERIFY(w->FRMDate->isVisibleTo(w));
            return;
        }
        QVERIFY(!w->FRMDate->isVisibleTo(w));
        // A good entry first, then the one of the row the case names.
        const QStringList good{"3", "L", "30", "", "1", "10/21/26"};
        // Rows before the one under test are filled with a valid entry, so the save meets the bad
        // one at exactly that number. For row 1 the loop does nothing.
        for (int k = 1; k < row; ++k)
            for (int f = 0; f < 6; ++f)
                g->setField(k, f, good[f]);
        for (int f = 0; f < 6; ++f)
            g->setField(row, f, entry[f]);
        // The fields were set by entry number and not through the cells, so the page is drawn
        // again before Save.
        g->showPage();
        pressButton(w->sscsave);
        QCOMPARE(sb.prompts.texts(), QStringList{message});
        QVERIFY(!w->isUnloaded());
        // The refusal also moves the grid to the entry at fault, so for entry 7 the page changes.
        QCOMPARE(g->currentRow(), row);
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), before);
    }

    void pastedExplanationIsCutWithAWord() {
        Sandbox sb;
        writeDetentionSchool();
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTAE");
        pressButton(w->SSCSTART);
        PagedGrid* g = w->grid();
        const QString text = QStringLiteral("Left the building during the second lunch period without a pass from the office");
        QApplication::clipboard()->setText(text);
        g->focusCell(3);
        QTest::keySequence(g->txtbk[3], QKeySequence::Paste);
        // The cut is made by count and not at a word's end: the first 33 characters are "Left the
        // building during the seco".
        QCOMPARE(g->txtbk[3]->text(), text.left(33));
        QCOMPARE(sb.prompts.texts(),
                 QStringList{"Explanatory Text: this box holds at most 33 characters; \"" + text.left(33) + "\" is kept."});
        // Letters never go into a number cell.
        typeInto(g->txtbk[0], QStringLiteral("a1b"));
        // The letters are dropped one by one and the digit between them is kept.
        QCOMPARE(g->txtbk[0]->text(), QStringLiteral("1"));
    }

    void typedExplanationIsCutWithAWord() {
        Sandbox sb;
        writeDetentionSchool();
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTAE");
        pressButton(w->SSCSTART);
        PagedGrid* g = w->grid();
        const QString text = QStringLiteral("Left the building during the second lunch period without a pass from the office");
        g->focusCell(3);
        typeInto(g->txtbk[3], text);
        QCOMPARE(g->txtbk[3]->text(), text.left(33));
        // Typing past the limit stays silent, unlike a paste, which speaks at once. The message
        // waits until the cell is left, so it does not interrupt the typist at each further key.
        QVERIFY(sb.prompts.log.isEmpty());
        g->focusCell(4);
        QCOMPARE(sb.prompts.texts(),
                 QStringList{"Explanatory Text: this box holds at most 33 characters; \"" + text.left(33) + "\" is kept."});
    }

    // Tab leaves the page's last cell for the lists and Apply, then Next turns the page; on
    // both entry editors.
    void tabReachesTheListsAndApply_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("add entries") << "FRMDETNEW" << "DTAE";
        QTest::newRow("old entries") << "FRMDTEO" << "DTEO";
    }
    void tabReachesTheListsAndApply() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        Sandbox sb;
        writeDetentionSchool();
        // Only the old-entries row needs this file; for the other form it does no harm.
        writeTextLines(QStringLiteral("DETOLD.L26"), {"4,L,60,late,1,09/20/26,60,09/21/26"});
        // Both forms are cast to their common base, because the two branches of a conditional need
        // one type.
        DetentionEntryBase* w = form == u"FRMDTEO" ? static_cast<DetentionEntryBase*>(openDetentionScreen<FRMDTEO>("FRMDTEO", "DTEO"))
                                                   : static_cast<DetentionEntryBase*>(openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTAE"));
        QVERIFY(w);
        // Adding entries begins at the date frame, so Start has to be pressed before the cells can
        // be used. The old-entries form has no such step.
        if (auto* add = qobject_cast<FRMDETNEW*>(w))
            pressButton(add->SSCSTART);
        PagedGrid* g = w->grid();
        QLineEdit* last = g->txtbk.last();
        last->setFocus();
        // Focus may arrive only after the window system has answered, so the check retries before
        // any Tab is sent.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(last));
        QList<QWidget*> reached;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QCOMPARE(reached, (QList<QWidget*>{w->Cmbs, w->CMBT, w->cmbO}));
        // An offense picked from the keyboard, then Tab to Apply.
        QTest::keyClick(w->cmbO, Qt::Key_Down);
        w->cmbO->activated(w->cmbO->currentIndex());
        // Tab passes over a disabled button, so Apply must have been enabled by the pick for the
        // next step to reach it.
        QVERIFY(w->SSCsn->isEnabled());
        QTest::keyClick(w->cmbO, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->SSCsn));
    }

    // Each screen's student list, over a roster out of order: the empty entry, then the names
    // sorted without regard to case, equal names in roster order, each carrying its number; a
    // typed number shows its roster name before anyone looks at the list.
    void studentListSortedWithNumbers_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("new entries") << "FRMDETNEW" << "DTEN";
        QTest::newRow("old entries") << "FRMDTEO" << "DTEO";
        QTest::newRow("attendance") << "FRMDTRA" << "DTRA";
    }
    void studentListSortedWithNumbers() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        Sandbox sb;
        writeDetentionSchool();
        // Writes over the five records of the shared school with names that are out of order,
        // differ in case, and include an empty one.
        RecordFile roster(QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength);
        const QStringList names{"bell, Ann", "Abbot, Zed", "", "Bell, Ann", "abbot, amy"};
        for (int n = 1; n <= names.size(); ++n) {
            ReportCardRecord r;
            r.setName(names[n - 1]);
            roster.write(n, r.raw());
        }
        writeTextLines(QStringLiteral("DETNEW.L26"), {"end,,,,,"});
        qep().OptionCode = code;
        // The three forms are handled as plain widgets and their parts found by object name, so
        // that one test body serves them all.
        QWidget* w = ScreenRegistry::show(form);
        QVERIFY(w);
        PagedGrid* g = w->findChild<PagedGrid*>();
        QVERIFY(g);
        typeInto(g->txtbk[0], QStringLiteral("2"));
        QLabel* shown = nullptr;
        // The name labels of all rows carry the same object name, and their index property tells
        // them apart. Index 0 belongs to the first row.
        for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("lblstud")))
            if (l->property("index").toInt() == 0)
                shown = l;
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("Abbot, Zed"));
        typeInto(g->txtbk[0], QStringLiteral("9"));
        // Number 9 lies past the five records, so the name is blanked and the earlier student's
        // name does not linger.
        QCOMPARE(shown->text(), QString());
        // Object names are matched with regard to case, and the attendance form spells this one in
        // small letters.
        auto* list = w->findChild<QComboBox*>(form == u"FRMDTRA" ? QStringLiteral("cmbs") : QStringLiteral("Cmbs"));
        QVERIFY(list);
        QCOMPARE(list->currentIndex(), -1);
        QStringList texts;
        QList<int> numbers;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->itemText(i);
            numbers << list->itemData(i).toInt();
        }
        // The two empty texts differ: the first is the entry for no student, number 0, and the
        // second is record 3, whose name is empty. "bell, Ann" comes before "Bell, Ann" because
        // they are equal without case and records 1 and 4 keep their order.
        QCOMPARE(texts, (QStringList{"", "", "abbot, amy", "Abbot, Zed", "bell, Ann", "Bell, Ann"}));
        QCOMPARE(numbers, (QList<int>{0, 3, 5, 2, 1, 4}));
        // findText matches case by default, so it passes over "bell, Ann" at position 4. Equal
        // names in different case can still be told apart.
        QCOMPARE(list->findText(QStringLiteral("Bell, Ann")), 5);
    }

    void tardyDayWithoutAttendance_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no day file") << "09-14" << true;
        QTest::newRow("an empty day file: taken, nobody tardy") << "09-11" << false;
    }
    void tardyDayWithoutAttendance() {
        QFETCH(QString, date);
        QFETCH(bool, warned);
        Sandbox sb;
        writeDetentionSchool();
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTAE");
        pressButton(w->SSCSTART);
        pressButton(w->cmddet);
        w->Text2->setText(date);
        w->fnd(false, date);
        pressButton(w->SSCAttSt);
        // The messages are joined so that one search covers them all. The comparison works both
        // ways: the warning must appear for a missing file and must not for an empty one.
        QCOMPARE(sb.prompts.texts().join(u'|').contains(QStringLiteral("WARNING it does not appear")), warned);
        // With no slots in use, value(0) gives an empty list where plain indexing would be out of
        // range.
        QVERIFY(!slotInUse(w->slotsInUse().value(0)));
        // The tardy button must be usable again, so that another day can be tried.
        QVERIFY(w->cmddet->isEnabled());
    }

    void steppingDates() {
        Sandbox sb;
        writeDetentionSchool();
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTAE");
        // Today (10-21) is day 32; a weekend gives the message and no day.
        QCOMPARE(w->selectedSchoolDay(), QStringLiteral("32"));
        // 09-12 is a Saturday, left out of the weekday calendar, so the search answers 0, which is
        // no day number.
        QCOMPARE(w->fnd(true, QStringLiteral("09-12")), 0);
        QVERIFY(!w->SSCAttSt->isEnabled());
        // The message shows the year although the date was given without one.
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("NO MATCH 09-12-2026\nis not listed as a school day.\nSelect ED or reenter today's date (MM-DD)."));
        // Down from day 1 wraps to the last of days 1 to 185; an empty calendar ends the search.
        w->Text2->setText(QStringLiteral("09-08"));
        w->fnd(false, QStringLiteral("09-08"));
        w->SPBAttDtDown->click();
        QVERIFY2(w->LBLday->text().endsWith(QStringLiteral(" is day 185")), qPrintable(w->LBLday->text()));
        // Stepping up from day 185 wraps the other way, back to day 1.
        w->SPBAttDtUp->click();
        QVERIFY2(w->LBLday->text().endsWith(QStringLiteral(" is day 1")), qPrintable(w->LBLday->text()));
    }

    void editAllEntriesKeepsWhatTheScreenCannotShow() {
        Sandbox sb;
        writeDetentionSchool();
        QStringList lines;
        // Entry i belongs to student 1 + i % 5: entry 1 to student 2, entry 6 to student 2 again,
        // entry 503 to student 4. The offense is in small letters so that the lines the form has
        // touched can be told from the rest.
        for (int i = 1; i <= 503; ++i)
            lines << QStringLiteral("%1,t,60,entry %2,1,09/15/26").arg(1 + i % 5).arg(i);
        lines << QStringLiteral("end,,,,,");
        writeTextLines(QStringLiteral("DETNEW.L26"), lines);
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTEN");
        QVERIFY(w);
        // The form holds 500 entries, so three are beyond it and the user is told the full number.
        QVERIFY(sb.prompts.texts().join(u'|').contains(QStringLiteral("holds 503 entries")));
        QCOMPARE(w->grid()->txtbk[1]->text(), QStringLiteral("T"));
        QVERIFY(!w->FRMDate->isVisibleTo(w));
        typeInto(w->grid()->txtbk[3], QStringLiteral("changed"));
        QVERIFY(w->sscsave->isEnabled());
        pressButton(w->sscsave);
        const QStringList saved = readTextLines(QStringLiteral("DETNEW.L26"));
        // All 503 entries and the end line are still there, including the three the form could not
        // hold.
        QCOMPARE(saved.size(), 504);
        QCOMPARE(saved[0], QStringLiteral("2,T,60,changed,1,09/15/26"));
        QCOMPARE(saved[1], QStringLiteral("3,T,60,entry 2,1,09/15/26"));
        // Entry 6 lies on page 2, which was never shown, and keeps its small t. Entries 1 and 2,
        // on the page that was shown, are saved with a capital T.
        QCOMPARE(saved[5], QStringLiteral("2,t,60,entry 6,1,09/15/26"));
        QCOMPARE(saved[502], QStringLiteral("4,t,60,entry 503,1,09/15/26"));
        QCOMPARE(saved.last(), QStringLiteral("end,,,,,"));
    }

    // Entries edited are checked however Save is reached: a value left in its cell (Save's access
    // key, the close box's Yes) or carried to a page not on view. The message names the field,
    // the cell keeps what was typed, and nothing is written.
    void editedEntriesAreChecked_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        const QString teacher = QStringLiteral("Assigned By: enter a whole number from 1 to 3.");
        const QString date = QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY.");
        QTest::newRow("assigned by, access key") << 4 << "99" << "access key" << teacher;
        QTest::newRow("date committed, access key") << 5 << "13/45/26" << "access key" << date;
        QTest::newRow("assigned by, close box") << 4 << "99" << "close box" << teacher;
        QTest::newRow("date committed, close box") << 5 << "13/45/26" << "close box" << date;
        // This message names the entry because the cell at fault is no longer on view. In the
        // other rows the cell is in front of the user, and the field's message is enough.
        QTest::newRow("assigned by, on a page not in view") << 4 << "99" << "next page" << "Entry 1: " + teacher;
    }
    void editedEntriesAreChecked() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, message);
        Sandbox sb;
        writeDetentionSchool();
        QStringList lines;
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("%1,L,60,entry %2,1,09/15/26").arg(1 + i % 5).arg(i);
        lines << QStringLiteral("end,,,,,");
        writeTextLines(QStringLiteral("DETNEW.L26"), lines);
        const QByteArray before = sb.readBytes(QStringLiteral("DETNEW.L26"));
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTEN");
        QVERIFY(w);
        QLineEdit* cell = w->grid()->txtbk[field];
        typeInto(cell, typed);
        QVERIFY(w->sscsave->isEnabled());
        // The pointer turns null if the form is deleted, so a form that closed against expectation
        // fails a check and is not read after its end.
        QPointer<FRMDETNEW> guard(w);
        if (how == u"access key") {
            // Alt and S reach Save while the focus stays in the cell, so the typed value has not
            // been checked by leaving the cell.
            QTest::keyClick(cell, Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(!sb.prompts.log.isEmpty());
        } else if (how == u"close box") {
            // The answer is queued first, because the question is asked inside close and is
            // answered before that call returns.
            sb.prompts.answer(MsgYes);
            w->close();
        } else {
            sb.prompts.answer(MsgOk);
            pressButton(w->grid()->SSCNEXT);
            QApplication::processEvents();
            // The log is emptied after the page turn, so the wait that follows ends on Save's own
            // message and not on one raised earlier.
            sb.prompts.log.clear();
            // The page turn may have moved the focus, so the key goes to whatever widget has it
            // now.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(!sb.prompts.log.isEmpty());
        }
        QApplication::processEvents();
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(sb.prompts.texts().last(), message);
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), before);
        if (how != u"next page") {
            QTRY_COMPARE(QApplication::focusWidget(), cell);
            QCOMPARE(cell->text(), typed);
            // The refused text is selected, so the next key typed replaces it.
            QCOMPARE(cell->selectedText(), typed);
            keepScreenShot(w, QStringLiteral("DTEN-refused"));
        }
    }

    void insertRefusedWhileLastSlotUsed() {
        Sandbox sb;
        writeDetentionSchool();
        QStringList lines;
        // Exactly 500 lines fill every slot. An insert moves later entries down, and the last one
        // would have no slot to go to.
        for (int i = 1; i <= 500; ++i)
            lines << QStringLiteral("1,L,60,e%1,1,09/15/26").arg(i);
        writeTextLines(QStringLiteral("DETNEW.L26"), lines);
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTEN");
        w->grid()->focusCell(0);
        QVERIFY(!w->grid()->sscinsert->isEnabled());
    }

    void oldEntriesEditor() {
        Sandbox sb;
        writeDetentionSchool();
        writeTextLines(QStringLiteral("DETOLD.L26"),
                       {consolidatedOldLine({"1", "L", "60", "late", "1", "09/10/26"}, "10/02/26"), "2,f,60,fight,2,09/11/26,60,09/14/26",
                        "0,,,,,,,"});
        auto* w = openDetentionScreen<FRMDTEO>("FRMDTEO", "DTEO");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Old Detentions '26"));
        QCOMPARE(w->lblcount->text(), QStringLiteral("3"));
        // The table has room for 100 entries more than the three lines read, and the blank third
        // line counts as one of them.
        QCOMPARE(w->ListCapacity, 103);
        // An old entry has eight cells to a row, so cell 9 is the offense of the second row, shown
        // as F for the f on file.
        QCOMPARE(w->grid()->txtbk[9]->text(), QStringLiteral("F"));
        QCOMPARE(w->grid()->lblpage->text(), QStringLiteral("pg.  1"));
        // Rows past the table take no typing.
        pressButton(w->grid()->ssclast);
        // Next is pressed many times to try to go beyond the end of the table, not just to its
        // last page.
        for (int i = 0; i < 20; ++i)
            pressButton(w->grid()->SSCNEXT);
        const int top = w->grid()->pageTop();
        // Cell r * 8 is the student cell of row r. If the page begins after entry 100, rows 0 to 2
        // are entries 101 to 103 and take typing, while rows 3 and 4 are locked.
        for (int r = 0; r < 5; ++r)
            QCOMPARE(w->grid()->isCellLocked(r * 8), top + r + 1 > 103);
        pressButton(w->grid()->sscfirst);
        // Cell 16 begins the third row, the blank entry, which then gets a student number and
        // nothing else.
        typeInto(w->grid()->txtbk[16], QStringLiteral("4"));
        pressButton(w->sscsave);
        QVERIFY(w->isUnloaded());
        // The word Consolidated follows the explanation after it has been padded to 33 characters,
        // here 4 letters and 29 blanks. The padding has to survive a trip through the editor.
        QCOMPARE(readTextLines(QStringLiteral("DETOLD.L26")),
                 (QStringList{"1,L,60,late" + QString(29, u' ') + " Consolidated,1,09/10/26,0,10/02/26", "2,F,60,fight,2,09/11/26,60,09/14/26",
                              "4,,,,,,,"}));
    }

    // Another machine records who served while the editor is open: the history it appended
    // stays, and the editor's change goes on top of it.
    void oldEntriesEditorKeepsAnotherMachinesHistory() {
        Sandbox sb;
        writeDetentionSchool();
        writeTextLines(QStringLiteral("DETNEW.L26"), {"1,L,60,late,1,09/10/26", "2,T,15,bus,1,09/11/26", "end,,,,,"});
        writeTextLines(QStringLiteral("DETOLD.L26"), {"2,F,60,fight,2,09/11/26,60,09/14/26", "3,L,30,talking,1,09/12/26,30,09/15/26"});
        auto* w = openDetentionScreen<FRMDTEO>("FRMDTEO", "DTEO");
        QVERIFY(w);
        typeInto(w->grid()->txtbk[3], QStringLiteral("a fight"));
        // The helper runs after the form has read its files and before it saves, so the form's
        // picture of the history is out of date by the time Save is pressed.
        const QStringList served = runOtherMachine(sb, "attend");
        pressButton(w->sscsave);
        QVERIFY(w->isUnloaded());
        const QStringList old = readTextLines(QStringLiteral("DETOLD.L26"));
        QCOMPARE(old.mid(0, 2), (QStringList{"2,F,60,a fight,2,09/11/26,60,09/14/26", "3,L,30,talking,1,09/12/26,30,09/15/26"}));
        // The lines added by the helper are compared field by field, because the two writers may
        // pad numbers differently.
        QCOMPARE(fieldsOf(old.mid(2)), fieldsOf(served.mid(2)));
        // Guards the comparison above: had the helper added nothing, both sides would be empty and
        // would match.
        QVERIFY(served.size() > 2);
    }

    // Another machine adds entries while all entries are being edited: its entries stay, the
    // edit goes on top.
    void editAllEntriesKeepsAnotherMachinesEntries() {
        Sandbox sb;
        writeDetentionSchool();
        writeTextLines(QStringLiteral("DETNEW.L26"), {"1,L,60,late,1,09/10/26", "3,T,15,bus,1,09/11/26", "end,,,,,"});
        auto* w = openDetentionScreen<FRMDETNEW>("FRMDETNEW", "DTEN");
        QVERIFY(w);
        // Six cells to a row, so this is the explanation of the second entry.
        typeInto(w->grid()->txtbk[6 + 3], QStringLiteral("missed the bus"));
        const QStringList added = runOtherMachine(sb, "add");
        pressButton(w->sscsave);
        QVERIFY(w->isUnloaded());
        const QStringList now = readTextLines(QStringLiteral("DETNEW.L26"));
        // Two entries from the start, two from the helper and the end line. A save from the form's
        // own copy alone would leave three lines.
        QCOMPARE(now.size(), 5);
        QCOMPARE(now.last(), QStringLiteral("end,,,,,"));
        QVERIFY(now.contains(QStringLiteral("1,L,60,late,1,09/10/26")));
        QVERIFY(now.contains(QStringLiteral("3,T,15,missed the bus,1,09/11/26")));
        // The other machine's two new entries, one for each of students 1 and 2.
        int theirs = 0;
        // value(3) gives an empty text for a line with too few fields, so a short line is passed
        // over and not read out of range.
        for (const QStringList& f : fieldsOf(now))
            theirs += f.value(3) == u"late bus" ? 1 : 0;
        QCOMPARE(theirs, 2);
        QVERIFY(sb.prompts.texts().filter(QStringLiteral("not saved")).isEmpty());
    }

    // Follows one save from the typed minutes to both files and the report. The attendance list
    // has two cells to a row, student and minutes, and a student may be listed more than once.
    void recordAttendance() {
        Sandbox sb;
        writeDetentionSchool();
        writeTextLines(QStringLiteral("DETNEW.L26"), {"1,L,60,late,1,09/20/26", "1,F,60,fight,2,09/21/26", "3,L,60,x,1,09/20/26",
                                                      "4,L,30,y,1,09/20/26", "end,,,,,"});
        auto* w = openDetentionScreen<FRMDTRA>("FRMDTRA", "DTRA");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Record Attendance '26"));
        QCOMPARE(w->TXTDate->text(), QStringLiteral("10/21/26"));
        QVERIFY(!w->TXTnogo->isVisible());
        PagedGrid* g = w->grid();
        // Student 1 over two rows (70 and 60), student 4 partly, student 3 absent with a penalty.
        typeInto(g->txtbk[0], QStringLiteral("1"));
        typeInto(g->txtbk[1], QStringLiteral("70"));
        typeInto(g->txtbk[2], QStringLiteral("4"));
        typeInto(g->txtbk[3], QStringLiteral("10"));
        typeInto(g->txtbk[4], QStringLiteral("1"));
        typeInto(g->txtbk[5], QStringLiteral("60"));
        w->CHKSkipP->setChecked(true);
        // Queued before Save, which asks for the penalty minutes while it runs. The 45 comes back
        // as the minutes of student 3's new A entry.
        sb.prompts.answer(QStringLiteral("45"));
        pressButton(w->sscsave);
        // What is still owed stays here. Student 4 owed 30 and served 10, so 20 remain; student 1
        // has paid in full and is gone; student 3 keeps the old entry and gains the penalty.
        QCOMPARE(readTextLines(QStringLiteral("DETNEW.L26")),
                 (QStringList{"3,L,60,x,1,09/20/26", "3,A, 45,,2,10/21/26", "4,L, 20 ,y, 1 ,09/20/26", "end,,,,,"}));
        // Each charge gets its own line with the minutes owed before it and the minutes served.
        // Student 1's 70 pay the 60 of L and 10 of F. The next 60 meet the 50 left of F, which
        // leaves the 10 minutes over that the report mentions.
        QCOMPARE(readTextLines(QStringLiteral("DETOLD.L26")),
                 (QStringList{"1,L, 60 ,late, 1 ,09/20/26,60 ,10/21/26", "1,F, 60 ,fight, 2 ,09/21/26,10 ,10/21/26",
                              "1,F, 50 ,fight, 2 ,09/21/26,60 ,10/21/26", "4,L, 30 ,y, 1 ,09/20/26,10 ,10/21/26"}));
        const QString report = w->TXTnogo->toPlainText();
        QVERIFY(report.startsWith(QStringLiteral("Non attendance penalty imposed for:\n\n 3 - Castellan, Rhea - 45")));
        QVERIFY(report.contains(QStringLiteral("went to  10 minutes over what was due.")));
        QVERIFY(report.endsWith(QStringLiteral("Operation Completed.\nCLICK QUIT to EXIT!")));
        // A second save in this visit would charge the same minutes again: the list is closed.
        QVERIFY(!g->txtbk[6]->isEnabled());
        QVERIFY(!w->sscsave->isEnabled());
        // The form stays open after the save, because the report is shown on it and has to be read
        // before Quit.
        QVERIFY(!w->isUnloaded());
        pressButton(w->sscquit);
        QVERIFY(w->isUnloaded());
    }

    // What the office types on the attendance list is checked before the minutes are charged:
    // a date the calendar lacks went into the history lines, letters into the minutes.
    void attendanceInputsAreChecked_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("student");
        QTest::addColumn<QString>("message");
        QTest::newRow("date not in the calendar") << "02/30/26" << "1" << "CAUTION: The date you enter must be in the form MM/DD/YY.";
        QTest::newRow("date empty") << "" << "1" << "CAUTION: The date you enter must be in the form MM/DD/YY.";
        QTest::newRow("student past the roster") << "10/21/26" << "9" << "St #: enter a whole number from 1 to 5.";
    }
    void attendanceInputsAreChecked() {
        QFETCH(QString, date);
        QFETCH(QString, student);
        QFETCH(QString, message);
        Sandbox sb;
        writeDetentionSchool();
        writeTextLines(QStringLiteral("DETNEW.L26"), {"1,L,60,late,1,09/20/26", "end,,,,,"});
        const QByteArray before = sb.readBytes(QStringLiteral("DETNEW.L26"));
        auto* w = openDetentionScreen<FRMDTRA>("FRMDTRA", "DTRA");
        PagedGrid* g = w->grid();
        typeInto(w->TXTDate, date);
        // typeInto sends no keys for an empty text, so the date the form opened with has to be
        // removed here.
        if (date.isEmpty())
            w->TXTDate->clear();
        typeInto(g->txtbk[1], QStringLiteral("6x0"));
        // The x is dropped as it is typed, leaving 60, so letters never get as far as the check at
        // Save.
        QCOMPARE(g->txtbk[1]->text(), QStringLiteral("60"));
        g->txtbk[0]->setFocus();
        g->txtbk[0]->selectAll();
        // The student number is typed last and the focus stays in its cell, so Save has to check a
        // value the user has not yet moved away from.
        QTest::keyClicks(g->txtbk[0], student);
        pressButton(w->sscsave);
        QCOMPARE(sb.prompts.texts(), QStringList{message});
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), before);
        // The history file must not even be created, since nothing may be charged after a refusal.
        QVERIFY(!QFile::exists(QStringLiteral("DETOLD.L26")));
        // Save stays enabled after a refusal so that the input can be corrected and saved in the
        // same visit. A completed save disables it.
        QVERIFY(w->sscsave->isEnabled());
        QVERIFY(!w->TXTnogo->isVisible());
    }

    // Minutes are typed although the school has no file of entries to charge them to.
    void attendanceWithoutEntryFile() {
        Sandbox sb;
        writeDetentionSchool();
        auto* w = openDetentionScreen<FRMDTRA>("FRMDTRA", "DTRA");
        typeInto(w->grid()->txtbk[0], QStringLiteral("1"));
        typeInto(w->grid()->txtbk[1], QStringLiteral("60"));
        pressButton(w->sscsave);
        QVERIFY(sb.prompts.texts().join(u'|').contains(QStringLiteral("DETNEW.L26")));
        // The report holds its heading alone: no student is listed and no completion line is
        // added.
        QCOMPARE(w->TXTnogo->toPlainText(), QStringLiteral("Non attendance penalty imposed for:\n"));
        QVERIFY(!QFile::exists(QStringLiteral("DETNEW.L26")));
        // The list is closed here too, though nothing was charged, and no entry file has been
        // created by the attempt.
        QVERIFY(!w->sscsave->isEnabled());
    }

    // A name wider than its column widens the column and the cells beside it move over, whether
    // it was typed or read as the screen opened: no name is cut.
    void longNameWidensItsColumn_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("typed");
        QTest::newRow("typed into new entries") << "FRMDETNEW" << "DTEN" << true;
        QTest::newRow("read into new entries") << "FRMDETNEW" << "DTEN" << false;
        QTest::newRow("read into old entries") << "FRMDTEO" << "DTEO" << false;
    }
    void longNameWidensItsColumn() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(bool, typed);
        Sandbox sb;
        writeDetentionSchool();
        const QString longName = QStringLiteral("Ms. Wilhelmina Featherstonehaugh-Montgomery");
        writeTextLines(QStringLiteral("TEACHERS.L26"), {"Office", "Mr. Penrose", "Ms. Quill", longName});
        // When the name is to be typed, the entry starts with teacher 1, whose name is short, so
        // the column has to widen while the form is open. Otherwise it names teacher 4 from the
        // start.
        writeTextLines(QStringLiteral("DETNEW.L26"), {typed ? "1,L,60,late,1,09/20/26" : "1,L,60,late,4,09/20/26", "end,,,,,"});
        writeTextLines(QStringLiteral("DETOLD.L26"), {"2,f,60,fight,4,09/11/26,60,09/14/26", "0,,,,,,,"});
        auto* w = openDetentionScreen<DetentionEntryBase>(qPrintable(form), qPrintable(code));
        QVERIFY(w);
        PagedGrid* g = w->grid();
        if (typed)
            typeInto(g->txtbk[4], QStringLiteral("4"));
        QLabel* name = w->lblteach[0];
        QCOMPARE(name->text(), longName);
        // The size hint is the width the label needs to show its text in full. On failure both
        // widths are printed.
        QVERIFY2(name->width() >= name->sizeHint().width(), qPrintable(QStringLiteral("%1 < %2").arg(name->width()).arg(name->sizeHint().width())));
        // The date cell, in the column right of the names.
        QVERIFY(g->txtbk[5]->mapTo(w, QPoint(0, 0)).x() >= name->mapTo(w, QPoint(0, 0)).x() + name->width());
    }

    // The cells stay where they are as the pages turn, whichever page holds the longest name:
    // the name columns are as wide as the widest name of any page from the start.
    void columnsStayPutFromPageToPage_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("new entries") << "FRMDETNEW" << "DTEN";
        QTest::newRow("old entries") << "FRMDTEO" << "DTEO";
    }
    void columnsStayPutFromPageToPage() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        Sandbox sb;
        writeDetentionSchool();
        writeTextLines(QStringLiteral("TEACHERS.L26"), {"Office", "Mr. Penrose", "Ms. Quill", "Ms. Wilhelmina Featherstonehaugh"});
        // Twelve entries over three pages; only the seventh, on page 2, names the long teacher.
        QStringList added, old;
        for (int k = 1; k <= 12; ++k) {
            // Entries other than the seventh cycle through the three short names, 1 + k % 3, so
            // that no other page needs the wide column.
            const QString teacher = QString::number(k == 7 ? 4 : 1 + k % 3);
            added << QStringLiteral("%1,L,60,late,%2,09/20/26").arg(1 + k % 5).arg(teacher);
            old << QStringLiteral("%1,F,60,fight,%2,09/11/26,60,09/14/26").arg(1 + k % 5).arg(teacher);
        }
        writeTextLines(QStringLiteral("DETNEW.L26"), added << QStringLiteral("end,,,,,"));
        writeTextLines(QStringLiteral("DETOLD.L26"), old << QStringLiteral("0,,,,,,,"));
        auto* w = openDetentionScreen<DetentionEntryBase>(qPrintable(form), qPrintable(code));
        QVERIFY(w);
        PagedGrid* g = w->grid();
        // Gives the position of each cell, measured from the form, as one text, so that a single
        // comparison covers the whole page. It reads the positions anew at each call.
        const auto places = [&] {
            QStringList out;
            for (QLineEdit* cell : g->txtbk)
                out << QStringLiteral("%1,%2").arg(cell->mapTo(w, QPoint(0, 0)).x()).arg(cell->mapTo(w, QPoint(0, 0)).y());
            return out.join(u' ');
        };
        const QString first = places();
        g->Next();
        // Entry 7 is the second of five rows on page 2, hence label 1. This confirms that the long
        // name is on view when the positions are compared.
        QCOMPARE(w->lblteach[1]->text(), QStringLiteral("Ms. Wilhelmina Featherstonehaugh"));
        QCOMPARE(places(), first);
        g->Next();
        QCOMPARE(places(), first);
        g->First();
        QCOMPARE(places(), first);
        QLabel* name = w->lblteach[1];
        g->Next();
        // Cells that stay put could also mean a column that is always too narrow, so page 2 is
        // shown once more to check that the long name fits.
        QVERIFY(name->width() >= name->sizeHint().width());
    }
};

// Supplies the main function with the application object that widgets need. The moc file is
// included after it because the test class, with its Q_OBJECT, is declared in a source file and
// not in a header.
QTEST_MAIN(TestDetentionScreens)
#include "tst_detention_screens.moc"

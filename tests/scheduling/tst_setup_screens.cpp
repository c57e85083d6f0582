// The set-up screens besides the course list: the week's shape, a student's requests, a
// section's meeting grid and the details of every section, each opened through the registry.
#include "app/register_all.h"
#include "scheduler_fixture.h"
#include "scheduling/schedule_configuration_screen.h"
#include "scheduling/section_details_screen.h"
#include "scheduling/section_grid_screen.h"
#include "scheduling/student_requests_screen.h"
#include "shell/id_file.h"
#include "shell/screen_services.h"
#include "platform/settings_store.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
// Four courses with five sections: ATT has section 1, BIO 2 and 3, CHEM 4 and ART 5. The tests
// below use these course and section numbers as plain literals.
const QList<FixtureCourse> kCourses{{"ATT", 1, 1}, {"BIO", 2, 2}, {"CHEM", 1, 4}, {"ART", 1, 5}};

// Sends real key events, so whatever the cell refuses or changes during typing takes effect.
// Selecting the old text first makes the typing replace it.
void typeOver(QLineEdit* cell, const QString& text) {
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, text);
}

int saveCount() { return storedSaveCount().toInt(); }

// Student n of the list becomes record n. An empty name writes an unused record, which leaves a
// gap in the numbering. The others get requests 1 and 2 for courses 2 and 3, BIO and CHEM in
// kCourses.
void writeStudents(const Sandbox& sb, const QStringList& names) {
    QList<QByteArray> records;
    for (const QString& n : names) {
        if (n.isEmpty()) {
            records << StudentSchedule().raw();
            continue;
        }
        StudentSchedule s = StudentSchedule::newStudent();
        s.setName(n);
        s.setGrade(QStringLiteral("2"));
        s.setHomeroom(QStringLiteral("10B"));
        s.setRequest(1, QStringLiteral("2"));
        s.setRequest(2, QStringLiteral("3"));
        records << s.raw();
    }
    writeRecords(sb.path(QStringLiteral("SCHEDULE.L98")), records);
}

// Types a section number into the chooser's number box as the user does.
void chooseSection(FRMSCES* w, const QString& number) {
    w->txtstnu->setFocus();
    w->txtstnu->selectAll();
    QTest::keyClicks(w->txtstnu, number);
}

// Gives -1 when the focus is on no cell of the list, because the cast or the search then finds
// nothing.
int focusedIndex(const QVector<QLineEdit*>& cells) {
    return int(cells.indexOf(qobject_cast<QLineEdit*>(QApplication::focusWidget())));
}
} // namespace

// A test sets up its sandbox and the scheduling year first, then writes the files and changes
// settings, and opens the screen last, since the screen shows what it finds on opening. The checks
// then go to both the widgets and the files on disk.
class TestSetupScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    // Runs after each test and each table row, also after a failed one, so no open screen is
    // carried into the next.
    void cleanup() { closeScreens(); }

    // ----- the week's shape

    void configurationChecks_data() {
        // The values are text because the settings and the input boxes hold text, which lets the
        // table include blanks and values that are not numbers.
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("periods");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("5 of 8") << "5" << "8" << true;
        QTest::newRow("one day of 24") << "1" << "24" << true;
        // Two ways to reach 120 slots, the largest week accepted. The 11 by 11 row stays within 15
        // days and 24 periods and fails on its product of 121 alone.
        QTest::newRow("15 of 8: 120 slots") << "15" << "8" << true;
        QTest::newRow("10 of 12: 120 slots") << "10" << "12" << true;
        QTest::newRow("11 of 11: 121 slots") << "11" << "11" << false;
        QTest::newRow("9 of 99") << "9" << "99" << false;
        // 16 times 2 is only 32 slots, so the limit of 15 days is what refuses this one; in the
        // next row 4 times 25 is 100, and the limit of 24 periods does.
        QTest::newRow("16 days") << "16" << "2" << false;
        QTest::newRow("25 periods") << "4" << "25" << false;
        QTest::newRow("no days") << "0" << "8" << false;
        QTest::newRow("blank") << "" << "8" << false;
        QTest::newRow("not a number") << "5" << "x" << false;
        QTest::newRow("not whole") << "5" << "7.5" << false;
        QTest::newRow("negative") << "-1" << "8" << false;
    }
    void configurationChecks() {
        QFETCH(QString, days);
        QFETCH(QString, periods);
        QFETCH(bool, accepted);
        ScreenSandbox sb;
        setSchedulingYear();
        // Set after setSchedulingYear, so that the row's values and not the usual week of 5 days
        // by 8 periods are in force when the screen opens.
        qep().setItem(22, days);
        qep().setItem(23, periods);
        auto* w = openScreen<FRMSCSC>(QStringLiteral("FRMSCSC"), QStringLiteral("SCSC"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Set Schedule Configuration '98"));
        QCOMPARE(w->txtdays->text(), days);
        QCOMPARE(w->txtperiods->text(), periods);
        w->sscsave->click();
        // A refused week must leave no settings file at all, not even one with the old values, and
        // must not count as a save.
        QCOMPARE(QFileInfo::exists(sb.path(QStringLiteral("QEP.DAT"))), accepted);
        QCOMPARE(saveCount(), accepted ? 1 : 0);
        // An accepted save closes the screen; a refusal leaves it open for the user to correct.
        QCOMPARE(bool(ScreenRegistry::find(QStringLiteral("FRMSCSC"))), !accepted);
        if (accepted) {
            const IdFileContents f = readIdFile(sb.path(QStringLiteral("QEP.DAT")));
            QCOMPARE(f.linesRead, 150);
            QCOMPARE(f.items[22], days);
            QCOMPARE(f.items[23], periods);
        } else {
            QVERIFY(sb.prompts.texts().last().startsWith(QStringLiteral("The week of the schedule needs whole numbers")));
        }
    }

    void configurationSound_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Y") << "Y" << true << "Y";
        // Off is written as F, so a stored N is read as off and comes back from a save as F.
        QTest::newRow("N") << "N" << false << "F";
        QTest::newRow("blank") << "" << false << "F";
    }
    void configurationSound() {
        QFETCH(QString, stored);
        QFETCH(bool, sound);
        ScreenSandbox sb;
        setSchedulingYear();
        qep().setItem(57, stored);
        auto* w = openScreen<FRMSCSC>(QStringLiteral("FRMSCSC"), QStringLiteral("SCSC"));
        QVERIFY(w);
        QCOMPARE(w->Option1->isChecked(), sound);
        w->sscsave->click();
        QFETCH(QString, saved);
        QCOMPARE(readIdFile(sb.path(QStringLiteral("QEP.DAT"))).items[57], saved);
    }

    // A failed write leaves the program with the shape the file still holds; Quit writes nothing.
    void configurationFailedWriteAndQuit() {
        ScreenSandbox sb;
        setSchedulingYear();
        // A folder under the file's own name makes the write fail whatever rights the test runs
        // with.
        QDir().mkpath(sb.path(QStringLiteral("QEP.DAT"))); // cannot be written as a file
        auto* w = openScreen<FRMSCSC>(QStringLiteral("FRMSCSC"), QStringLiteral("SCSC"));
        QVERIFY(w);
        typeOver(w->txtperiods, QStringLiteral("6"));
        w->sscsave->click();
        // The typed 6 must not survive in memory once the write has failed, or the program would
        // work with a week that is not on disk.
        QCOMPARE(qep().item(23), QStringLiteral("8"));
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMSCSC")));
        // After the failure the screen stays open, and Quit then closes it without bringing the
        // typed 6 back.
        w->sscquit->click();
        QCOMPARE(qep().item(23), QStringLiteral("8"));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSCSC")));
    }

    // ----- a student's requests

    void requestsChooseAndEdit() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        // The empty third record makes the place in the sorted list and the record number differ:
        // Moss, Cy is record 4.
        writeStudents(sb, {"Zed, Amy", "Abbot, Ben", "", "Moss, Cy"});
        auto* w = openScreen<FRMSCAR>(QStringLiteral("FRMSCAR"), QStringLiteral("SCAR"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Add Course Requests '98"));
        QStringList entries;
        for (int i = 0; i < w->Cmbs->count(); ++i)
            entries << w->Cmbs->itemText(i);
        // The blank entries sort ahead of the names, so the first name is at index 2.
        QCOMPARE(entries, (QStringList{"", "", "Abbot, Ben", "Moss, Cy", "Zed, Amy"}));
        // The index in this list is the course number, which is why picking index 4 further down
        // gives course 4.
        QCOMPARE(w->CMBT->itemText(2), QStringLiteral("BIO - Subject BIO"));
        QVERIFY(!w->sscsave->isEnabled() && !w->txtname->isEnabled());
        // Setting the record number moves the list to that student, but the fields stay closed
        // until the button below is clicked.
        w->txtstnu->setText(QStringLiteral("4"));
        QCOMPARE(w->Cmbs->currentText(), QStringLiteral("Moss, Cy"));
        QCOMPARE(w->lblstn->text(), QStringLiteral("4"));
        w->SSCsn->click();
        QVERIFY(w->isEditing());
        QCOMPARE(w->txtname->text(), QStringLiteral("Moss, Cy"));
        QCOMPARE(w->lblgrade->text(), QStringLiteral("Sophomore"));
        // The cells count from 0 and the requests from 1: request n is txtbk[n - 1].
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("2"));
        QCOMPARE(w->lblcour[1]->text(), QStringLiteral("CHEM - Subject CHEM"));
        QCOMPARE(focusedIndex(w->txtbk), 0);

        // Down from cell 20 to cell 1, Up from cell 1 to cell 20; Apply writes the current cell.
        for (int i = 0; i < 19; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Nineteen steps down from index 0 end at index 19, the last of the 20 cells; the next
        // step wraps round to the first.
        QCOMPARE(w->currentCell(), 19);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(w->currentCell(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(w->currentCell(), 19);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // cell 19
        w->CMBT->setCurrentIndex(4);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it itself.
        emit w->CMBT->activated(4);
        QCOMPARE(w->lblcono->text(), QStringLiteral("4"));
        w->SSCapply->click();
        // The arrow keys left index 18 as the current cell, so Apply puts course 4 there and not
        // in the first empty cell.
        QCOMPARE(w->txtbk[18]->text(), QStringLiteral("4"));
        QCOMPARE(w->lblcour[18]->text(), QStringLiteral("ART - Subject ART"));
        // A request holds a course number: a comma is refused as it is typed.
        w->txtbk[5]->setFocus();
        QTest::keyClicks(w->txtbk[5], QStringLiteral("1,"));
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("1"));
        // Course 1 is not requested elsewhere. With 2, 3 and 4 in the other cells each course
        // appears once, which Save insists on.
        typeOver(w->txtbk[5], QStringLiteral("1"));
        typeOver(w->txtname, QStringLiteral("Aaron, Cy"));
        w->sscsave->click();
        QVERIFY(!w->isEditing());
        RecordFile f(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
        const StudentSchedule s(f.read(4));
        // Cell index 18 is request 19, stored left-aligned in three characters.
        QCOMPARE(s.request(19), QStringLiteral("4  "));
        QCOMPARE(s.request(6), QStringLiteral("1  "));
        QCOMPARE(s.name().trimmed(), QStringLiteral("Aaron, Cy"));
        QCOMPARE(saveCount(), 1);
        // The renamed student moves to the new alphabetical place.
        QCOMPARE(w->Cmbs->itemText(2), QStringLiteral("Aaron, Cy"));
        // The entry carries the record number: the name moved up in the list, but the student is
        // still record 4 of the file.
        QCOMPARE(w->Cmbs->itemData(2).toInt(), 4);
        QCOMPARE(w->Cmbs->count(), 5);
    }

    void requestsNewStudents() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        writeStudents(sb, {"Zed, Amy", "Abbot, Ben"});
        auto* w = openScreen<FRMSCAR>(QStringLiteral("FRMSCAR"), QStringLiteral("SCAR"));
        QVERIFY(w);
        // Two students in a row show that the second starts with empty cells and gets the next
        // record instead of overwriting the first.
        for (const char* name : {"New, Kid", "Newer, Kid"}) {
            w->sscnn->click();
            typeOver(w->txtname, QString::fromLatin1(name));
            for (int pick : {2, 4}) { // successive Applies fill successive empty cells
                w->CMBT->setCurrentIndex(pick);
                emit w->CMBT->activated(pick);
                w->SSCapply->click();
            }
            w->sscsave->click();
        }
        // Added and quit: no number used.
        w->sscnn->click();
        // The number offered is one past the four records in the file. It is used up only by a
        // save, so the count below is still 4 after Quit.
        QCOMPARE(w->lblstn->text(), QStringLiteral("5"));
        w->sscquit->click();
        RecordFile f(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
        QCOMPARE(f.count(), 4);
        const StudentSchedule kid(f.read(3));
        QCOMPARE(kid.name().trimmed(), QStringLiteral("New, Kid"));
        // The requests start at byte 31 with three characters each, so courses 2 and 4 fill the
        // first six bytes.
        QCOMPARE(kid.raw().mid(31, 6), QByteArray("2  4  "));
        // Twenty requests of 3 bytes end at 31 + 60 = 91. Twenty assignments of 4 bytes reach 171
        // and 120 grid slots reach 291. A new student has both areas blank, not zero.
        QCOMPARE(kid.raw().mid(91, 80), QByteArray(80, ' '));
        QCOMPARE(kid.raw().mid(171, 120), QByteArray(120, ' '));
        // From byte 294 on the record is filled with zero bytes, 218 of them, which makes 512
        // bytes in all.
        QCOMPARE(kid.raw().mid(294), QByteArray(218, '\0'));
        QCOMPARE(StudentSchedule(f.read(4)).name().trimmed(), QStringLiteral("Newer, Kid"));
    }

    // The same course twice is refused and nothing is written.
    void requestsSameCourseTwice() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        writeStudents(sb, {"Zed, Amy"});
        const QByteArray before = sb.readBytes(QStringLiteral("SCHEDULE.L98"));
        auto* w = openScreen<FRMSCAR>(QStringLiteral("FRMSCAR"), QStringLiteral("SCAR"));
        QVERIFY(w);
        w->txtstnu->setText(QStringLiteral("1"));
        w->SSCsn->click();
        // Request 1 is already course 2, so typing 2 into the third cell makes the duplicate.
        typeOver(w->txtbk[2], QStringLiteral("2"));
        w->sscsave->click();
        QVERIFY(sb.prompts.texts().last().startsWith(QStringLiteral("Each course can be requested once")));
        // The screen keeps the student open, so what was typed is not lost with the refusal.
        QVERIFY(w->isEditing());
        QCOMPARE(sb.readBytes(QStringLiteral("SCHEDULE.L98")), before);
        QCOMPARE(saveCount(), 0);
    }

    // A request names a course of the list: letters never go in, and a number past the list is
    // named as the cell is left and again at Save; nothing is written.
    void requestsOutsideTheCourseList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("past the list") << "999" << "999";
        QTest::newRow("letters") << "ab" << "";
    }
    void requestsOutsideTheCourseList() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        writeStudents(sb, {"Zed, Amy"});
        const QByteArray before = sb.readBytes(QStringLiteral("SCHEDULE.L98"));
        auto* w = openScreen<FRMSCAR>(QStringLiteral("FRMSCAR"), QStringLiteral("SCAR"));
        QVERIFY(w);
        w->txtstnu->setText(QStringLiteral("1"));
        w->SSCsn->click();
        typeOver(w->txtbk[5], typed);
        QCOMPARE(w->txtbk[5]->text(), kept);
        w->sscsave->click();
        // Equal texts mean the cell let the typing through, so Save has to catch it. click() does
        // not move the focus out of the cell, so one message is expected and not two. The upper
        // limit 4 is the number of courses.
        if (kept == typed) {
            QCOMPARE(sb.prompts.texts(), QStringList{"Course #: enter a whole number from 0 to 4."});
            QVERIFY(w->isEditing());
            QCOMPARE(sb.readBytes(QStringLiteral("SCHEDULE.L98")), before);
        } else {
            // The refused letters left the cell empty, which is a valid absence of a request, so
            // Save has nothing to complain about.
            QVERIFY(sb.prompts.texts().isEmpty());
        }
    }

    void gradeNames_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("name");
        QTest::newRow("faculty") << "H" << 0 << "Faculty";
        QTest::newRow("high school 2") << "H" << 2 << "Sophomore";
        // The same grade 9 has no name at level H but is Freshman at level E, so the level must be
        // passed along with the grade.
        QTest::newRow("high school 9") << "H" << 9 << "";
        QTest::newRow("elementary 9") << "E" << 9 << "Freshman";
        QTest::newRow("elementary 1") << "E" << 1 << "First";
        QTest::newRow("elementary 15") << "E" << 15 << "Nursery";
    }
    void gradeNames() {
        QFETCH(QString, level);
        QFETCH(int, grade);
        QFETCH(QString, name);
        QCOMPARE(FRMSCAR::gradeNameOf(grade, level), name);
    }

    // ----- a section's meeting grid

    void gridLayoutAndChoosing() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        auto* w = openScreen<FRMSCES>(QStringLiteral("FRMSCES"), QStringLiteral("SCES"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Edit Sections '98"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=5"));
        // Index 1 is section 2, the first of BIO: the list counts from 0, the sections from 1.
        QCOMPARE(w->Cmbs->itemText(1), QStringLiteral(" 2-BIO  c 2  s 1"));
        // 5 days of 8 periods use 40 slots, so the box of slot 40 at index 39 is the last one
        // shown. isVisibleTo asks about the box within its window and does not need the window
        // itself to be on screen.
        QVERIFY(w->CHKDP[39]->isVisibleTo(w) && !w->CHKDP[40]->isVisibleTo(w));
        QVERIFY(w->lblday[4]->isVisibleTo(w) && !w->lblday[5]->isVisibleTo(w));
        QVERIFY(w->lblper->text().endsWith(QStringLiteral("8      ")));
        QVERIFY(!w->sscsave->isEnabled());
        // Back from section 1 opens the last, Next from the last opens section 1.
        chooseSection(w, QStringLiteral("1"));
        QVERIFY(w->SSCsn->isEnabled());
        // Return in the number box opens the section just as the button does.
        QTest::keyClick(w->txtstnu, Qt::Key_Return);
        QVERIFY(w->isEditing());
        QCOMPARE(w->currentSection(), 1);
        // While a section is being edited Quit leaves only the editing; the screen stays open for
        // the next choice.
        w->sscquit->click();
        w->SSCBack->click();
        QCOMPARE(w->currentSection(), 5);
        QCOMPARE(w->txtstnu->text(), QStringLiteral("5"));
        QVERIFY(w->isEditing());
        w->sscquit->click();
        w->SSCNext->click();
        QCOMPARE(w->currentSection(), 1);
        w->sscquit->click();
        // A number above the last section is refused and cleared; the list keeps its pick.
        chooseSection(w, QStringLiteral("3"));
        QCOMPARE(w->Cmbs->currentIndex(), 2);
        chooseSection(w, QStringLiteral("9"));
        QCOMPARE(w->txtstnu->text(), QString());
        QCOMPARE(w->Cmbs->currentIndex(), 2);
        // The refused number left the box empty, so the button opens nothing even though the list
        // still shows section 3.
        w->SSCsn->click();
        QVERIFY(!w->isEditing());
    }

    // Checking a slot adds the section's entry there, unchecking it removes exactly that entry;
    // the warning letters come from the courses its students also request.
    void gridSaveAndMarks() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        // BIO's students also ask for CHEM (one section: "S") and ART ("M"); both meet in
        // slot 4, ART also in slot 6.
        QList<QByteArray> matrix = matrixRows(4);
        // Row 2 of the matrix belongs to BIO; courses 3 and 4, CHEM and ART, are marked as
        // conflicting with it.
        ConflictRow bio(matrix[1]);
        bio.setConflict(3);
        bio.setConflict(4);
        matrix[1] = bio.raw();
        for (int c = 1; c <= 4; ++c) {
            ConflictRow r(matrix[c - 1]);
            r.setSectionType(c == 3 || c == 1 ? u'S' : u'M');
            matrix[c - 1] = r.raw();
        }
        writeRecords(sb.path(QStringLiteral("MATRIX.L98")), matrix);
        {
            // The files are changed in a block of their own, so both record files are gone before
            // the screen opens and reads them.
            RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
            SectionRecord chem(sections.read(4)), art(sections.read(5));
            // A fresh grid replaces ART's own, so it no longer meets in slot 5. Slots 4 and 6 are
            // set in the section file alone, so the M expected at slot 6 has to come from the
            // meeting grids and not from the slot lists.
            MeetingGrid g;
            g.set(4, true);
            g.set(6, true);
            art.setMeetingGrid(g);
            sections.write(5, art.raw());
            RecordFile slotFile(sb.path(QStringLiteral("MASTERP.L98")), SlotRecord::kLength);
            SlotRecord ten(slotFile.read(10));
            // An entry of another course in slot 10, there to prove that adding and removing BIO
            // leaves it alone.
            ten.addEntry({QStringLiteral("CHEM"), QStringLiteral(" 1")});
            slotFile.write(10, ten.raw());
        }
        auto* w = openScreen<FRMSCES>(QStringLiteral("FRMSCES"), QStringLiteral("SCES"));
        QVERIFY(w);
        chooseSection(w, QStringLiteral("2"));
        w->SSCsn->click();
        QVERIFY(w->isEditing());
        // In slot 4 both CHEM (S) and ART (M) meet, and the S is the one shown. Slot 6 has ART
        // alone and shows M.
        QCOMPARE(w->slotMarksShown().left(8), QStringLiteral("...S.M.."));
        QCOMPARE(w->CHKDP[3]->text(), QStringLiteral("S"));
        QVERIFY(w->CHKDP[1]->isChecked());
        QCOMPARE(w->lblCinfo->text(), QStringLiteral("course  2  >> BIO  | Subject BIO  | section  1 >> ID # = 2"));
        // A slot is shown by day letter and period. A bar character opens each entry and an
        // asterisk closes the list, so slot 7, with no entry, is the asterisk alone.
        QVERIFY(w->TXTConT->toPlainText().contains(QStringLiteral("A 2 > \u00AFBIO  1*\n")));
        QVERIFY(w->TXTConT->toPlainText().contains(QStringLiteral("A 7 > *\n")));
        w->CHKDP[9]->setChecked(true); // slot 10: day B, period 2
        typeOver(w->txtpref, QStringLiteral("25"));
        typeOver(w->txtteacher, QStringLiteral("Lee,Ann"));
        // The typed comma turns into a backslash in the cell itself, and the saved record below
        // has the backslash too.
        QCOMPARE(w->txtteacher->text(), QStringLiteral("Lee\\Ann"));
        w->sscsave->click();
        QVERIFY(!w->isEditing());
        RecordFile slotFile(sb.path(QStringLiteral("MASTERP.L98")), SlotRecord::kLength);
        // The new entry goes behind the one already there, before the closing asterisk.
        QCOMPARE(SlotRecord(slotFile.read(10)).entriesText().trimmed(), QStringLiteral("\u00AFCHEM 1\u00AFBIO  1*"));
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        const SectionRecord s(sections.read(2));
        // The field has 120 characters: 40 for the slots of the week, with 1 at slots 2 and 10,
        // then 80 blanks for slots the week does not have. A blank is not the same as 0, which
        // means a slot without a meeting.
        QCOMPARE(s.field(SectionRecord::MeetingGridField), QStringLiteral("0100000001") + QString(30, u'0') + QString(80, u' '));
        QCOMPARE(s.field(SectionRecord::PreferredSize), QStringLiteral("25 "));
        QCOMPARE(s.teacher(), QStringLiteral("Lee\\Ann       "));

        // Unchecked again: exactly that entry goes, the other stays in its place.
        chooseSection(w, QStringLiteral("2"));
        w->SSCsn->click();
        QVERIFY(w->CHKDP[9]->isChecked());
        w->CHKDP[9]->setChecked(false);
        w->sscsave->click();
        QCOMPARE(SlotRecord(slotFile.read(10)).entriesText().trimmed(), QStringLiteral("\u00AFCHEM 1*"));
        // Slot 2, which was not touched in either round, still lists the section once: saving
        // again adds no second entry.
        QCOMPARE(SlotRecord(slotFile.read(2)).entriesText().trimmed(), QStringLiteral("\u00AFBIO  1*"));
    }

    // A slot already listing 36 sections takes no more: the section still meets there and the
    // user is told which slot is full.
    void gridSaveIntoAFullSlot() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        {
            RecordFile slotFile(sb.path(QStringLiteral("MASTERP.L98")), SlotRecord::kLength);
            SlotRecord full = SlotRecord::empty();
            // The made-up codes X1 to X36 fill the slot without matching a real course, so BIO's
            // entry is a new one and finds no room.
            for (int i = 1; i <= SlotRecord::kMaxEntries; ++i)
                full.addEntry({QStringLiteral("X%1").arg(i), QStringLiteral(" 1")});
            slotFile.write(10, full.raw());
        }
        // Read after the slot was filled, so the comparison at the end covers only what the save
        // does.
        const QByteArray before = sb.readBytes(QStringLiteral("MASTERP.L98"));
        auto* w = openScreen<FRMSCES>(QStringLiteral("FRMSCES"), QStringLiteral("SCES"));
        QVERIFY(w);
        chooseSection(w, QStringLiteral("3"));
        w->SSCsn->click();
        QVERIFY(w->isEditing());
        w->CHKDP[9]->setChecked(true);
        w->sscsave->click();
        // B 2 is slot 10: one day of 8 periods plus 2.
        QCOMPARE(sb.prompts.texts().last(),
                 QStringLiteral("These slots already list 36 sections, so a section meeting there is not listed in them: B 2."));
        QCOMPARE(sb.readBytes(QStringLiteral("MASTERP.L98")), before);
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        // The section's own grid takes the meeting although the slot list could not, so after such
        // a save the two files differ, and the message is what tells the user.
        QVERIFY(SectionRecord(sections.read(3)).meetingGrid().meets(10));
    }

    // After the week shrank, a save blanks the slots past it and takes the section out of them.
    void gridSaveAfterTheWeekShrank() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSectionSet(sb, kCourses);
        {
            RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
            SectionRecord s(sections.read(2));
            MeetingGrid g = s.meetingGrid();
            // Slot 45 lies past the 40 of the present week. It is set in the section's grid and,
            // below, entered in the slot list, as a longer week would have left it.
            g.set(45, true);
            s.setMeetingGrid(g);
            sections.write(2, s.raw());
            RecordFile slotFile(sb.path(QStringLiteral("MASTERP.L98")), SlotRecord::kLength);
            SlotRecord r(slotFile.read(45));
            r.addEntry(s.slotEntry());
            slotFile.write(45, r.raw());
        }
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        const SectionRecord s(sections.read(2));
        const SectionDetails d = SectionDetails::of(s);
        // The old and the new grid are the same, so the user changed nothing; the slot count of 40
        // alone has to make the save clear slot 45.
        QVERIFY(saveSectionGrid(sb.path() + u'/', QStringLiteral("98"), 2, s.meetingGrid(), s.meetingGrid(), 40, d, d).saved);
        const SectionRecord after(sections.read(2));
        // Blank and not 0, since the slot is no longer part of the week. The meeting in slot 2
        // must stay.
        QCOMPARE(after.meetingGrid().at(45), QChar(u' '));
        QVERIFY(after.meetingGrid().meets(2));
        RecordFile slotFile(sb.path(QStringLiteral("MASTERP.L98")), SlotRecord::kLength);
        QCOMPARE(SlotRecord(slotFile.read(45)).entries().size(), 0);
        QCOMPARE(SlotRecord(slotFile.read(2)).entries().size(), 1);
        // A section the file does not have is never written.
        QVERIFY(!saveSectionGrid(sb.path() + u'/', QStringLiteral("98"), 9, s.meetingGrid(), s.meetingGrid(), 40, d, d).saved);
        // Five records as before: the refused section 9 did not make the file longer.
        QCOMPARE(sections.count(), 5);
    }

    void gridRefusesAWeekItCannotShow() {
        ScreenSandbox sb;
        setSchedulingYear();
        // One day more than the 15 the configuration screen accepts, placed directly in the
        // settings to get past that check.
        qep().setItem(22, QStringLiteral("16"));
        writeSectionSet(sb, kCourses);
        QVERIFY(!openScreen<FRMSCES>(QStringLiteral("FRMSCES"), QStringLiteral("SCES")));
        QVERIFY(sb.prompts.texts().last().startsWith(QStringLiteral("Set the days and periods of the schedule first (SC)")));
    }

    // ----- the details of every section

    void detailsKeysAndPaging_data() {
        // A page is named by its offset, the number of rows before it, so page 2 is 15. It has 15
        // rows of 4 cells, numbered 0 to 59 across the rows.
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("startCell");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("cell");
        QTest::newRow("Enter moves on") << 0 << 5 << int(Qt::Key_Return) << 0 << 6;
        QTest::newRow("Enter in the last cell pages on") << 0 << 59 << int(Qt::Key_Return) << 15 << 0;
        QTest::newRow("Enter on the last page's last cell stays") << 15 << 59 << int(Qt::Key_Return) << 15 << 59;
        // Cell 57 is row 14, column 1, counted from 0. Down goes to the top row of the next page
        // in the same column, which is cell 1.
        QTest::newRow("Down in the bottom row pages on") << 0 << 57 << int(Qt::Key_Down) << 15 << 1;
        QTest::newRow("Up in the top row of page 1 stays") << 0 << 1 << int(Qt::Key_Up) << 0 << 1;
        // The reverse way: column 2 in the bottom row of the page before is 14 * 4 + 2 = 58.
        QTest::newRow("Up in the top row of page 2") << 15 << 2 << int(Qt::Key_Up) << 0 << 58;
        QTest::newRow("Home") << 15 << 6 << int(Qt::Key_Home) << 0 << 0;
        // End goes to the last section and not to the last row of the page: section 20 is row
        // index 19, less the offset 15 is 4, times 4 cells is 16.
        QTest::newRow("End: row 20") << 0 << 0 << int(Qt::Key_End) << 15 << 16;
        QTest::newRow("Page Down") << 0 << 5 << int(Qt::Key_PageDown) << 15 << 5;
        QTest::newRow("Page Down on the last page") << 15 << 5 << int(Qt::Key_PageDown) << 15 << 5;
        QTest::newRow("Page Up") << 15 << 5 << int(Qt::Key_PageUp) << 0 << 5;
    }
    void detailsKeysAndPaging() {
        QFETCH(int, startPage);
        QFETCH(int, startCell);
        QFETCH(int, key);
        ScreenSandbox sb;
        setSchedulingYear();
        // Twenty courses with one section each, so course, section and row have the same number,
        // and the last section falls in the middle of page 2.
        QList<FixtureCourse> twenty{{"ATT", 1, 1}};
        for (int c = 2; c <= 20; ++c)
            twenty << FixtureCourse{QStringLiteral("C%1").arg(c), 1, c};
        writeSectionSet(sb, twenty);
        auto* w = openScreen<FRMSCED>(QStringLiteral("FRMSCED"), QStringLiteral("SCED"));
        QVERIFY(w);
        // The table is rounded up to whole pages: 20 sections need two pages of 15 rows.
        QCOMPARE(w->tableRows(), 30);
        if (startPage > 0)
            w->sscnext->click();
        QCOMPARE(w->offset, startPage);
        w->txtbk[startCell]->setFocus();
        QTest::keyClick(w->txtbk[startCell], Qt::Key(key));
        QFETCH(int, page);
        QFETCH(int, cell);
        QCOMPARE(w->offset, page);
        QCOMPARE(focusedIndex(w->txtbk), cell);
        QCOMPARE(w->lblpage->text(), QStringLiteral("Pg ") + QString::number(page / 15 + 1));
        // With two pages, Next is enabled on the first only and Back on the second only.
        QCOMPARE(w->sscnext->isEnabled(), page == 0);
        QCOMPARE(w->sscback->isEnabled(), page > 0);
    }

    void detailsRowsAndSave() {
        ScreenSandbox sb;
        setSchedulingYear();
        QList<FixtureCourse> twenty{{"ATT", 1, 1}};
        for (int c = 2; c <= 20; ++c)
            twenty << FixtureCourse{QStringLiteral("C%1").arg(c), 1, c};
        writeSectionSet(sb, twenty);
        auto* w = openScreen<FRMSCED>(QStringLiteral("FRMSCED"), QStringLiteral("SCED"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Edit Section Details '98"));
        QCOMPARE(w->LBLCour[1]->text(), QStringLiteral("Subject C2   - 1"));
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("Teacher 1     ")); // the first showing keeps the blanks
        w->sscnext->click();
        // The first cell row of page 2 is section 16, and its cell 3 holds the teacher. After
        // paging the name comes without the trailing blanks.
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("Teacher 16"));
        QCOMPARE(w->LBLCour[5]->text(), QString()); // row 21: no section
        // Rows past the last section cannot be typed into, so no details can be entered for a
        // section that does not exist.
        QVERIFY(w->txtbk[5 * 4]->isReadOnly());
        typeOver(w->txtbk[4 * 4], QStringLiteral("7")); // row 20, Ideal
        typeOver(w->txtbk[4 * 4 + 3], QStringLiteral("Ng,Lo"));
        // The record of the neighbouring section before the save, to show that an edit in row 20
        // changes nothing in row 19.
        const QByteArray other = RecordFile(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength).read(19);
        w->sscsave->click();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSCED")));
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        // The ten empty rows that fill up page 2 must not become records.
        QCOMPARE(sections.count(), 20);
        const SectionRecord s(sections.read(20));
        QCOMPARE(s.field(SectionRecord::PreferredSize), QStringLiteral("7  "));
        QCOMPARE(s.teacher(), QStringLiteral("Ng\\Lo         "));
        QCOMPARE(sections.read(19), other);
    }

    // Every section has its row, past 200 too; closing with changes and No writes nothing.
    void detailsEverySectionAndTheCloseBox() {
        ScreenSandbox sb;
        setSchedulingYear();
        QList<FixtureCourse> many{{"ATT", 1, 1}};
        for (int c = 2; c <= 230; ++c)
            many << FixtureCourse{QStringLiteral("C%1").arg(c), 1, c};
        writeSectionSet(sb, many);
        const QByteArray before = sb.readBytes(QStringLiteral("MASTERC.L98"));
        auto* w = openScreen<FRMSCED>(QStringLiteral("FRMSCED"), QStringLiteral("SCED"));
        QVERIFY(w);
        w->ssclast->click();
        // 230 sections take 16 pages, and the last begins after 15 * 15 = 225 rows. Section 230 is
        // row index 4 there, so its first cell is 16.
        QCOMPARE(w->offset, 225);
        QCOMPARE(focusedIndex(w->txtbk), 16);
        QCOMPARE(w->LBLCour[4]->text(), QStringLiteral("Subject C230 - 1"));
        QVERIFY(!w->sscnext->isEnabled());
        // An edit is needed here, since the question about saving is what this part is about.
        typeOver(w->txtbk[16 + 2], QStringLiteral("Z9"));
        // The answer has to be in place before close(), because the question is asked during that
        // call.
        sb.prompts.answer(int(MsgNo));
        w->close();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Do you wish to save your work?"));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSCED")));
        QCOMPARE(sb.readBytes(QStringLiteral("MASTERC.L98")), before);
    }
};

QTEST_MAIN(TestSetupScreens)
#include "tst_setup_screens.moc"

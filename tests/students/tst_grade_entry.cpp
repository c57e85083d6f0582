// Grade entry through the screen registry: teachers and courses, the grid of a course and of
// the homeroom, column locks and Enter steps, paging, keys, averages, the save, the close
// question and "Record Attendance".
#include "access_keys.h"
#include "app/register_all.h"
#include "base/record_file.h"
#include "shell/grid_cells.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "students/grade_entry.h"
#include "students/data/quarter_attendance.h"
#include "test_support.h"
#include "tst_grade_fixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <cmath>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
using F = ReportCardRecord::MarkField;
// What a three-character mark cell shows when the student's record has no slot for the open
// course. Two-character cells show two of the same sign, as courseGrid checks for student 18.
const QString kNot3 = QString(3, QChar(0xF8));

// Course 2 (Algebra) has students 1 to 18 in its block; student 18's record holds course 3
// instead. The homeroom block has students 1 to 3; course 3's block is empty.
void writeSchool(const Sandbox& sb) {
    // The files written here fit together: the numbers in SMITH.G98 pick students from the roster
    // and courses from COURSE.L98 by position, counting from 1. Most expected values below come
    // from this function, so a change here moves them too.
    const QString roster = sb.path(QStringLiteral("data/STUDENT.L98"));
    QVector<Student> students;
    for (int n = 1; n <= 18; ++n)
        students << Student{QStringLiteral("Student%1, Ann").arg(n, 2, 10, QChar(u'0')), QStringLiteral("7A"), QStringLiteral("1"),
                            {n == 18 ? QStringLiteral("3") : QStringLiteral("2")}};
    writeRoster(roster, students);
    RecordFile f(roster, ReportCardRecord::kLength);
    // Student n gets 60 + n as first-quarter grade, so a row can be told by its mark: 61 is
    // student 1 and 76 is student 16. Each record is read, changed and written back whole, which
    // keeps the name and course slots that writeRoster stored.
    for (int n = 1; n <= 18; ++n) {
        ReportCardRecord r(f.read(n));
        r.setMark(1, F::Q1Grade, QStringLiteral(" %1").arg(60 + n));
        r.setMark(1, F::Q1EffortConduct, QStringLiteral("GC"));
        // Absences go into quarter 1 and tardies into quarter 2, with different values, so
        // homeroomGrid can tell from cells 0 and 3 that neither the quarters nor the two kinds are
        // swapped.
        r.setAbsences(1, QStringLiteral("5"));
        r.setTardies(2, QStringLiteral("11"));
        f.write(n, r.raw());
    }
    writeLines(sb.path(QStringLiteral("data/COURSE.L98")),
               {QStringLiteral("Attendance,,,,"), QStringLiteral("Algebra,MR. SMITH,1,,"), QStringLiteral("Biology,MR. SMITH,1,,")});
    // A block is a course number, its student numbers and a closing 0. The first lines give course
    // 1 with students 1, 2 and 3, then 0; the next block starts with course 2.
    QStringList smith{QStringLiteral(" 1 "), QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 "), QStringLiteral(" 0 "),
                      QStringLiteral(" 2 ")};
    for (int n = 1; n <= 18; ++n)
        smith << QStringLiteral(" %1 ").arg(n);
    // The first 0 ends the block of course 2. Course 3 follows with its closing 0 at once, which
    // makes it a course without students.
    smith << QStringLiteral(" 0 ") << QStringLiteral(" 3 ") << QStringLiteral(" 0 ");
    writeLines(sb.path(QStringLiteral("data/SMITH.G98")), smith);
    // The lower-case name checks that the teacher list takes a file whatever its letter case.
    // OTHER.G97 ends in another year and must stay out of the list when the year code is 98.
    writeLines(sb.path(QStringLiteral("data/jones.g98")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
    writeLines(sb.path(QStringLiteral("data/OTHER.G97")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
}

// Sets the session values before the registry shows the screen, since the title, the teacher list
// and the roster name all depend on them. Call it after the Sandbox and the school files exist.
// The result is null when the registry gives no FRMEEEG.
FRMEEEG* openScreen() {
    qep().OptionCode = QStringLiteral("EEEG");
    qep().ReportCardYearCode = QStringLiteral("98");
    qep().DataPath = QStringLiteral("data\\");
    auto* s = qobject_cast<FRMEEEG*>(ScreenRegistry::show(QStringLiteral("FRMEEEG")));
    if (s)
        s->resize(900, 640);
    return s;
}

// Walks the same way as a user: teacher file, course list, row, Edit. The entry is a row counted
// from 0, so entry 1 opens course 2. A failed QVERIFY in here leaves this helper but not the
// calling test, which then goes on with no course open.
void chooseCourse(FRMEEEG* s, const QString& file, int entry) {
    const auto items = s->flbteas->findItems(file, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    s->flbteas->setCurrentItem(items.first());
    s->SSCsn->click();
    s->lstcour->setCurrentRow(entry);
    s->sscedits->click();
}

// The grid is one flat list of 12 cells a row, and currentCell() uses the same index: row 1,
// column 2 is 1 * 12 + 2 = 14. Rows count from 0 within the page shown, not within the class.
QLineEdit* cell(FRMEEEG* s, int row, int col) { return s->txtbk[row * 12 + col]; }

// The colour a cell shows in its middle, as drawn.
QColor drawnColor(QWidget* w) {
    // The widget is really painted, so the result includes what a locked cell looks like on
    // screen. cellBackground() can still report magenta for such a cell, and
    // lockedCellsAndTypedMarks relies on that difference.
    const QImage img = w->grab().toImage();
    return img.pixelColor(img.width() - 4, img.height() / 2);
}

// Pictures of the screen for looking at it (QM_SCREENSHOTS names a folder).
void shot(QWidget* w, const QString& name) {
    // Without the variable nothing is written, so ordinary runs leave no pictures behind. The
    // result of save() is ignored: a folder that does not exist loses the picture but does not
    // fail the test.
    const QString dir = qEnvironmentVariable("QM_SCREENSHOTS");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
} // namespace

// Each test builds its own Sandbox and school, opens the screen and drives it through its widgets,
// then checks the cells, the recorded prompts and the bytes in the roster. No test depends on what
// another left behind, so they can be run singly.
class TestGradeEntry : public QObject {
    Q_OBJECT
private slots:
    // The screens are looked up by name, so they have to be registered before the first
    // openScreen().
    void initTestCase() { registerAllScreens(); }
    // Runs after failed tests too, where an early return has skipped the closing lines. It uses
    // closeFromCode() because close() can be held up by the save question, as the Cancel row of
    // closeQuestion shows.
    void cleanup() {
        // No screen outlives its test's data folder.
        if (auto* w = qobject_cast<QepScreen*>(ScreenRegistry::find(QStringLiteral("FRMEEEG"))))
            w->closeFromCode();
        // A screen still registered here could be found again by the next test, together with its
        // old course and locks.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMEEEG")));
    }

    void teachersAndCourses() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("QEP - Grade Entry '98"));
        QStringList files;
        for (int i = 0; i < s->flbteas->count(); ++i)
            files << s->flbteas->item(i)->text();
        // The order ignores letter case: by plain character codes SMITH would come before jones.
        // Row 1, picked below, depends on this order.
        QCOMPARE(files, (QStringList{"jones.g98", "SMITH.G98"}));
        QVERIFY(!s->SSCsn->isEnabled());
        QVERIFY(s->frminpst->isVisible());
        s->flbteas->setCurrentRow(1);
        QCOMPARE(s->Label1->text(), QStringLiteral("Your selection: SMITH"));
        QVERIFY(s->SSCsn->isEnabled());
        s->SSCsn->click();
        QVERIFY(s->Frmcour->isVisible());
        QCOMPARE(s->Frmcour->title(), QStringLiteral("SMITH's Courses"));
        QStringList courses;
        for (int i = 0; i < s->lstcour->count(); ++i)
            courses << s->lstcour->item(i)->text();
        // The names come from COURSE.L98 through the course numbers 1, 2 and 3 in the teacher's
        // file. Biology is listed although its block holds no students.
        QCOMPARE(courses, (QStringList{"Attendance", "Algebra", "Biology"}));
        // Nothing is picked in the course list yet, so Edit has no course to open.
        QVERIFY(!s->sscedits->isEnabled());
        shot(s, QStringLiteral("grade_entry_selection"));
        s->SSCexitc->click();
        QVERIFY(!s->Frmcour->isVisible());
        s->close();
    }

    // Opening a course points the shared file name at the roster: the teacher's second Edit
    // must still read the teacher's own file.
    void secondCourseOfATeacher() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        QCOMPARE(s->selectedCourse(), 2);
        s->sscquit->click();
        // The teacher is not picked again: the choice in the file list has to survive the quit,
        // and this click has to read that file afresh.
        s->SSCsn->click();
        QStringList courses;
        for (int i = 0; i < s->lstcour->count(); ++i)
            courses << s->lstcour->item(i)->text();
        QCOMPARE(courses, (QStringList{"Attendance", "Algebra", "Biology"}));
        s->lstcour->setCurrentRow(2);
        s->sscedits->click();
        QCOMPARE(s->selectedCourse(), 3);
        QCOMPARE(s->windowTitle(), QStringLiteral("QEP - Grade Entry '98 -- Biology / MR. SMITH"));
        s->sscquit->click();
        s->close();
    }

    // Each underlined letter belongs to one control, and does what that control shows; Enter
    // presses the focused button.
    void accessKeysAndEnter() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        QVERIFY2(clashingAccessKeys(s).isEmpty(), qPrintable(clashingAccessKeys(s)));
        s->activateWindow();
        // Key presses with Alt and the focus checks need an active window; without this wait the
        // shortcuts could be lost.
        QVERIFY(QTest::qWaitForWindowActive(s));
        s->flbteas->setCurrentRow(1); // SMITH
        // A button's access key presses it after its short pressed look.
        QTest::keyClick(s, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(s->Frmcour->isVisible());
        s->lstcour->setCurrentRow(2);
        QTest::keyClick(s, Qt::Key_I, Qt::AltModifier); // the course list's Edit
        // The press comes with a short delay, so the test has to poll for the course instead of
        // checking at once.
        QTRY_COMPARE(s->selectedCourse(), 3);
        QTest::keyClick(s, Qt::Key_Q, Qt::AltModifier); // drops the course, not the screen
        QTRY_VERIFY(s->frminpst->isVisible());
        QVERIFY(!s->isUnloaded());
        s->SSCsn->setFocus();
        // Hiding the course frame first makes the next check mean something: it can be visible
        // again only if Return has pressed the button.
        s->Frmcour->hide();
        QTest::keyClick(s->SSCsn, Qt::Key_Return);
        QVERIFY(s->Frmcour->isVisible());
        s->close();
    }

    // A ticked lock box closes its columns: they look locked, and a click neither whitens them
    // nor makes them the current cell. Typed marks keep a cue that reads on the grid.
    void lockedCellsAndTypedMarks() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        // The boxes start ticked, which means locked, so this click unticks the first one and
        // opens columns 0 and 1. Column 2 belongs to the second quarter and stays locked.
        s->Check1[0]->click(); // the first quarter opens
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QLineEdit* open = cell(s, 0, 0);
        QLineEdit* locked = cell(s, 0, 2);
        const QColor lockedLook = drawnColor(locked);
        QCOMPARE(drawnColor(open), cell_colors::Magenta);
        QVERIFY(lockedLook.saturationF() < 0.2); // grey, nothing like an open cell

        open->setFocus();
        QCOMPARE(s->currentCell(), 0);
        QTest::mouseClick(locked, Qt::LeftButton);
        // Both views are checked: the stored background must not turn to the focus colour, and the
        // painted cell must look as it did before the click.
        QCOMPARE(cellBackground(locked), cell_colors::Magenta);
        QCOMPARE(drawnColor(locked), lockedLook);
        QCOMPARE(s->currentCell(), 0);
        QVERIFY(open->hasFocus());

        QTest::keyClicks(open, QStringLiteral("9"));
        const QColor typed = open->palette().color(QPalette::Text);
        QVERIFY(typed != QApplication::palette().color(QPalette::Text)); // still marked as typed
        QVERIFY(open->font().bold());
        // The typed colour has to be readable on two backgrounds, since the cell has the focus
        // colour while the user types and goes back to magenta once the focus moves on.
        QVERIFY(contrastRatio(typed, cell_colors::Magenta) >= 4.5);
        QVERIFY(contrastRatio(typed, cell_colors::Focused) >= 4.5);
        QTest::keyClick(open, Qt::Key_Return); // on to the effort mark: the typed cell shows magenta again
        QVERIFY(cell(s, 0, 1)->hasFocus());
        shot(s, QStringLiteral("grade_entry_locked_and_typed"));
        s->sscquit->click();
        s->close();
    }

    // The homeroom's absence and tardy headings: each word over its own column.
    void homeroomHeadingsOverTheirColumns() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 0);
        QCOMPARE(s->Label7->text(), QStringLiteral(" Abs  Tardy  Abs  Tardy  Abs  Tardy  Abs Tardy"));
        const QImage img = s->Label7->grab().toImage();
        // The corner pixel stands for the background, and a pixel that differs from it counts as
        // ink. This works because the heading starts with a space, which leaves the corner empty.
        const QColor background = img.pixelColor(0, 0);
        // The runs of columns holding ink: one per word.
        QList<QPair<int, int>> words;
        int start = -1;
        // The loop runs one step past the last column. That step never finds ink, so a word
        // reaching the right edge is still closed and stored; the test of x in the inner loop
        // keeps it from reading outside the image.
        for (int x = 0; x <= img.width(); ++x) {
            bool ink = false;
            for (int y = 0; x < img.width() && y < img.height() && !ink; ++y)
                ink = img.pixelColor(x, y) != background;
            if (ink && start < 0)
                start = x;
            if (!ink && start >= 0) {
                // Small gaps are the space between letters, larger ones part two words. With a run
                // ending at 10, a run starting at 13 (difference 3) joins it, and one starting at
                // 14 (difference 4) opens a new word.
                if (words.isEmpty() || start - words.last().second > 3)
                    words << qMakePair(start, x - 1);
                else
                    words.last().second = x - 1;
                start = -1;
            }
        }
        // Must hold before the loop below, which reads words[0] to words[7].
        QCOMPARE(words.size(), 8);
        for (int c = 0; c < 8; ++c) {
            QLineEdit* col = cell(s, 0, c);
            // Both corners are mapped to the screen, and their difference gives the column's left
            // edge as measured from the heading's own left edge, the same origin the word
            // positions use.
            const int left = col->mapTo(s, QPoint(0, 0)).x() - s->Label7->mapTo(s, QPoint(0, 0)).x();
            const int middle = (words[c].first + words[c].second) / 2;
            QVERIFY2(middle >= left && middle < left + col->width(),
                     qPrintable(QStringLiteral("word %1 centred at %2, column from %3 to %4").arg(c).arg(middle).arg(left).arg(left + col->width())));
        }
        s->sscquit->click();
        s->close();
    }

    void courseGrid() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        QCOMPARE(s->windowTitle(), QStringLiteral("QEP - Grade Entry '98 -- Algebra / MR. SMITH"));
        QVERIFY(!s->frminpst->isVisible());
        QCOMPARE(s->classSize(), 18);
        QCOMPARE(s->lblcour[0]->text(), QStringLiteral("1"));
        // A page has 15 rows, so row 14 is the last on the first page and shows entry 15.
        QCOMPARE(s->lblstna[14]->text(), QStringLiteral("Student15, Ann"));
        // The record holds the mark padded with a space, and the cell shows it without the
        // padding.
        QCOMPARE(cell(s, 0, 0)->text(), QStringLiteral("61"));
        QCOMPARE(cell(s, 0, 1)->text(), QStringLiteral("GC"));
        QVERIFY(s->SSCNEXT->isEnabled());
        QVERIFY(!s->SSCBACK->isEnabled());
        QVERIFY(s->sscsave->isEnabled());
        QVERIFY(s->SSCCLSN->isEnabled());
        for (QLineEdit* c : s->txtbk)
            QVERIFY(!c->isEnabled()); // every box ticked
        // A locked cell keeps magenta as its stored background; the grey look comes from the way
        // it is drawn.
        QCOMPARE(cellBackground(cell(s, 3, 3)), cell_colors::Magenta);

        s->Check1[0]->click(); // unlock the first quarter
        QVERIFY(cell(s, 0, 0)->isEnabled());
        // One box opens its columns in all rows of the page, so the last row is checked as well as
        // the first.
        QVERIFY(cell(s, 14, 1)->isEnabled());
        QVERIFY(!cell(s, 0, 2)->isEnabled());
        QVERIFY(s->anyCellEnabled());
        shot(s, QStringLiteral("grade_entry_course"));

        s->SSCNEXT->click();
        QCOMPARE(s->pageOffset(), 15);
        QCOMPARE(s->lblcour[0]->text(), QStringLiteral("16"));
        QCOMPARE(s->lblcour[2]->text(), QStringLiteral("18"));
        // Entry 18 is in the teacher's block for course 2, but the student's own record names
        // course 3. The row still shows its number, while the cells show the filler in place of
        // marks.
        QCOMPARE(cell(s, 2, 0)->text(), kNot3); // student 18 has no slot with the course
        QCOMPARE(cell(s, 2, 7)->text(), QString(2, QChar(0xF8)));
        // Entry 19 is past the class of 18, so the row is blank and not filled with the
        // missing-course sign.
        QCOMPARE(s->lblcour[3]->text(), QString());
        QVERIFY(s->SSCBACK->isEnabled());
        QVERIFY(s->SSCNEXT->isEnabled()); // paging goes on past the class, as far as entry 500
        s->SSCBACK->click();
        QCOMPARE(s->pageOffset(), 0);
        QCOMPARE(cell(s, 0, 0)->text(), QStringLiteral("61"));
        s->sscquit->click();
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(!s->sscsave->isEnabled());
        QCOMPARE(s->lblcour[0]->text(), QString());
        QVERIFY(s->Check1[0]->isChecked() == false); // the locks stay as set
        s->close();
    }

    void lastPageStopsPaging() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        int turns = 0;
        // The limit of 100 turns ends the loop if the button never goes grey, so a fault shows as
        // a failed comparison and not as a hang.
        while (s->SSCNEXT->isEnabled() && turns < 100) {
            s->SSCNEXT->click();
            ++turns;
        }
        // 33 turns of 15 entries give offset 495. That page starts at entry 496 and already holds
        // entry 500, so there is nothing further to turn to.
        QCOMPARE(s->pageOffset(), 495);
        QCOMPARE(turns, 33);
        s->sscquit->click();
        s->close();
    }

    void enterSteps_data() {
        QTest::addColumn<QList<int>>("unticked");
        QTest::addColumn<QList<int>>("steps"); // by column, -1: not checked
        // A step is the number of cells to the next open one, running on into the next row. Boxes
        // 1 and 5 open columns 2, 3 and 9: from 2 to 3 is 1, from 3 to 9 is 6, and from 9 to
        // column 2 of the next row is 14 - 9 = 5.
        QTest::newRow("2nd Q and Sch Ex") << QList<int>{1, 5} << QList<int>{-1, -1, 1, 6, -1, -1, -1, -1, -1, 5, -1, -1};
        // With one open column the next stop is the same column a row down, a full row of 12 cells
        // away.
        QTest::newRow("Fin Av only") << QList<int>{7} << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 12};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // Columns 0 and 1 are open, so leaving column 1 leads to cell 12, the first of the next
        // row: 12 - 1 = 11.
        QTest::newRow("1st Q only") << QList<int>{0} << QList<int>{1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    }
    void enterSteps() {
        QFETCH(QList<int>, unticked);
        QFETCH(QList<int>, steps);
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        for (int b : unticked)
            s->Check1[b]->click();
        for (int c = 0; c < 12; ++c)
            if (steps[c] >= 0)
                QCOMPARE(s->enterStep(c), steps[c]);
        s->sscquit->click();
        s->close();
    }

    void keysInCells() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        // These two boxes open columns 2, 3 and 9, the same set as the first row of
        // enterSteps_data, so the Enter moves below follow its steps 1, 6 and 5.
        s->Check1[1]->click(); // 2nd Q
        s->Check1[5]->click(); // Sch Ex
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QLineEdit* c = cell(s, 0, 2);
        c->setFocus();
        QCOMPARE(s->currentCell(), 2);
        QCOMPARE(cellBackground(c), cell_colors::Focused);
        QTest::keyClicks(c, QStringLiteral("B"));
        // B, plus and the comma make three characters, which fills the cell. The third one
        // therefore moves the focus on by itself, with no Enter.
        QTest::keyClick(c, Qt::Key_Plus);
        QTest::keyClick(c, ',');
        QCOMPARE(c->text(), QStringLiteral("B+\\")); // a comma becomes a backslash
        QCOMPARE(s->currentCell(), 3);             // the full cell moved on as Enter does
        QTest::keyClick(cell(s, 0, 3), Qt::Key_Return);
        QCOMPARE(s->currentCell(), 9);
        QTest::keyClick(cell(s, 0, 9), Qt::Key_Return);
        // Cell 9 plus step 5 is 14, which is row 1, column 2: Enter wraps to the first open column
        // of the next row.
        QCOMPARE(s->currentCell(), 14); // column 2 of the next row
        QTest::keyClick(cell(s, 1, 2), Qt::Key_Up);
        QCOMPARE(s->currentCell(), 2);
        QTest::keyClick(cell(s, 0, 2), Qt::Key_Up); // first page: nothing above
        QCOMPARE(s->currentCell(), 2);
        // Down from the last row turns the page and keeps the column.
        cell(s, 14, 3)->setFocus();
        QTest::keyClick(cell(s, 14, 3), Qt::Key_Down);
        QCOMPARE(s->pageOffset(), 15);
        // The focus lands in row 0 of the new page, so the index is 3 again although the entry is
        // now 16.
        QCOMPARE(s->currentCell(), 3);
        QTest::keyClick(cell(s, 0, 3), Qt::Key_PageUp);
        QCOMPARE(s->pageOffset(), 0);
        // classRow() counts class entries from 1 and holds the marks of all pages. The typed mark
        // has to be there after two page turns, or paging would lose work.
        QCOMPARE(s->classRow(1).marks[2], QStringLiteral("B+\\"));
        QVERIFY(s->sscsave->isEnabled());
        s->sscquit->click();
        s->close();
    }

    void homeroomGrid() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 0);
        // Row 0 of the course list is course 1, the homeroom. It uses the same grid, but columns 0
        // to 7 hold absences and tardies by turns, two columns for each quarter.
        QCOMPARE(s->selectedCourse(), 1);
        QCOMPARE(s->classSize(), 3);
        QVERIFY(s->Label7->isVisible());
        QVERIFY(!s->Label2->isVisible());
        QVERIFY(!s->Label4->isVisible());
        QVERIFY(!s->Check1[4]->isVisible());
        QVERIFY(!cell(s, 0, 8)->isVisible());
        // The homeroom holds no marks to average, and its three students fit on one page, so both
        // buttons are off.
        QVERIFY(!s->SSCCLSN->isEnabled());
        QVERIFY(!s->SSCNEXT->isEnabled());
        QCOMPARE(cell(s, 0, 0)->text(), QStringLiteral("5"));
        QCOMPARE(cell(s, 0, 3)->text(), QStringLiteral("11"));
        s->Check1[4]->setChecked(false); // a hidden box does not open the hidden columns
        s->Check1[3]->click();
        QVERIFY(cell(s, 2, 7)->isEnabled());
        QVERIFY(!cell(s, 2, 8)->isEnabled());
        // The fourth box opens columns 6 and 7. From cell 7 the next open one is row 1, column 6,
        // which is cell 18: 18 - 7 = 11.
        QCOMPARE(s->enterStep(7), 11); // from the fourth quarter's tardies to its absences in the next row
        shot(s, QStringLiteral("grade_entry_homeroom"));
        // The absence field is two characters wide, so 123 is cut to 12 when saved. Row 1, column
        // 6 is student 2's fourth quarter.
        cell(s, 1, 6)->setText(QStringLiteral("123"));
        s->sscsave->click();
        QCOMPARE(readStudent(sb.path(QStringLiteral("data/STUDENT.L98")), 2).absences(4), QStringLiteral("12"));
        s->close();
    }

    void headingsByIdItems_data() {
        QTest::addColumn<QString>("i10");
        QTest::addColumn<QString>("i84");
        QTest::addColumn<QString>("i85");
        QTest::addColumn<QString>("label4");
        QTest::addColumn<QStringList>("boxes"); // Check1 4..6
        QTest::addColumn<QString>("label9");
        QTest::newRow("none") << "" << "SE " << "RE " << "Class sch Reg Final" << QStringList{"Class A", "Sch Ex", "Reg Ex"}
                              << "Ave.  Exm Exm  Ave.";
        // The leading space and the small letters are deliberate: this value must give the same
        // mid-term heading as MTE in the row below.
        QTest::newRow("mid-term") << " mte" << "" << "" << "Mid T sch Reg Final" << QStringList{"MidTEx", "Sch Ex", "Reg Ex"}
                                  << "Exm  Exm Exm  Ave.";
        QTest::newRow("all three") << "MTE" << "MTE" << "FE " << "Mid T MidT Fin Final" << QStringList{"MidTEx", "MidTEx", "Fin Ex"}
                                   << "Exm  Exm Exm  Ave.";
    }
    void headingsByIdItems() {
        QFETCH(QString, i10);
        QFETCH(QString, i84);
        QFETCH(QString, i85);
        QFETCH(QString, label4);
        QFETCH(QStringList, boxes);
        QFETCH(QString, label9);
        Sandbox sb;
        writeSchool(sb);
        // The items are set before the screen opens, because the headings are compared straight
        // after opening, with no course chosen.
        qep().setItem(10, i10);
        qep().setItem(84, i84);
        qep().setItem(85, i85);
        FRMEEEG* s = openScreen();
        QCOMPARE(s->Label4->text(), label4);
        QCOMPARE((QStringList{s->Check1[4]->text(), s->Check1[5]->text(), s->Check1[6]->text()}), boxes);
        QCOMPARE(s->Label9->text(), label9);
        s->close();
    }

    void averagesOnTheScreen() {
        Sandbox sb;
        writeSchool(sb);
        qep().setItem(34, QStringLiteral("ZW"));
        qep().setItem(36, QStringLiteral("ZW"));
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        // The averages cover the whole class, while the second page is on screen. Computing must
        // not jump back to the first page or leave out the students on it.
        s->SSCNEXT->click(); // the page shown stays the page shown
        cell(s, 0, 2)->setText(QStringLiteral("70")); // student 16: 76 and 70
        s->SSCCLSN->click();
        QCOMPARE(s->pageOffset(), 15);
        // Student 16 has 76 from the roster and the 70 entered above: (76 + 70) / 2 = 73. The 70
        // was still only in the cell, so the page shown has to be taken in before the averages are
        // worked out.
        QCOMPARE(cell(s, 0, 11)->text(), QStringLiteral("73"));
        QCOMPARE(cell(s, 2, 11)->text(), kNot3); // a student without the course is left as it is
        QCOMPARE(s->classRow(1).marks[11], QStringLiteral(" 61")); // 61 alone counts as a year
        QCOMPARE(s->classRow(2).marks[11], QStringLiteral(" 62"));
        QCOMPARE(s->classRow(3).marks[11], QStringLiteral(" 63"));
        // The first message is about student 3, so students 1 and 2 got their averages without
        // one. The double space comes from the padded three-character average.
        QCOMPARE(sb.prompts.texts().first(), QStringLiteral("Student # 3 has an avarage of  63"));
        QCOMPARE(sb.prompts.log.first().title, QStringLiteral("QEP"));
        s->sscquit->click();
        s->close();
    }

    // A typed mark is a number or a letter mark: "88A" is refused by Save, by Compute Ave. and
    // by Next (whose Alt key leaves the focus in the cell) before anything is averaged, paged
    // away or written; the marks already in the roster pass as read.
    void markOfDigitsAndLettersRefused_data() {
        // The column holds object names, which findChild() uses to reach the button, so they must
        // match the names set on the screen.
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "sscsave";
        QTest::newRow("compute") << "SSCCLSN";
        QTest::newRow("next") << "SSCNEXT";
    }
    void markOfDigitsAndLettersRefused() {
        QFETCH(QString, button);
        Sandbox sb;
        writeSchool(sb);
        const QString roster = sb.path(QStringLiteral("data/STUDENT.L98"));
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        s->Check1[0]->click(); // the first quarter opens
        QLineEdit* q3 = cell(s, 0, 0);
        q3->setText(QStringLiteral("88A"));
        // setText() clears the modified flag of a line edit. It is set by hand here so that the
        // mark counts as typed and not as read from the roster.
        q3->setModified(true); // as typed
        // The record and the average shown are kept from before the click, so that a refusal that
        // had already written or averaged something would be noticed.
        const QByteArray one = readStudent(roster, 1).raw();
        const QString average = cell(s, 0, 11)->text();
        s->findChild<QPushButton*>(button)->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"88A is not a mark: type a number (88) or a letter mark (B+), not both."});
        QCOMPARE(readStudent(roster, 1).raw(), one);
        QCOMPARE(cell(s, 0, 11)->text(), average);
        QVERIFY(s->sscsave->isEnabled());
        QCOMPARE(q3->text(), QStringLiteral("88A")); // the page stays
        QCoreApplication::processEvents(); // the next click comes after the refused one has ended
        q3->setText(QStringLiteral("88"));
        s->sscsave->click();
        // Marks are stored left-aligned and padded to three characters, so 88 comes back with a
        // space after it.
        QCOMPARE(readStudent(roster, 1).mark(1, F::Q1Grade), QStringLiteral("88 "));
    }

    void saveWritesThePagesAndQuits() {
        Sandbox sb;
        writeSchool(sb);
        const QString roster = sb.path(QStringLiteral("data/STUDENT.L98"));
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        // Column 4 is the third-quarter grade. The cell is locked, which stops typing but not
        // setText() from code, so no box has to be opened.
        cell(s, 0, 4)->setText(QStringLiteral("A"));
        s->SSCNEXT->click();
        cell(s, 0, 4)->setText(QStringLiteral("B+")); // still on screen when Save is pressed
        cell(s, 2, 4)->setText(QStringLiteral("C"));  // student 18 has no slot: not saved
        // Whole records are compared, so a change in any field of these two students would be
        // seen: 18 has no slot for the course, and 2 was not edited.
        const QByteArray eighteen = readStudent(roster, 18).raw();
        const QByteArray two = readStudent(roster, 2).raw();
        s->sscsave->click();
        QCOMPARE(readStudent(roster, 1).mark(1, F::Q3Grade), QStringLiteral("A  "));
        QCOMPARE(readStudent(roster, 16).mark(1, F::Q3Grade), QStringLiteral("B+ "));
        QCOMPARE(readStudent(roster, 18).raw(), eighteen);
        QCOMPARE(readStudent(roster, 2).raw(), two);
        // Two students on two pages were written, but one press of Save counts once.
        QCOMPARE(storedSaveCount(), QStringLiteral("1"));
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(!s->sscsave->isEnabled());
        QVERIFY(sb.prompts.log.isEmpty());
        // Closing may delete the screen. The guarded pointer turns null in that case, so the check
        // below never touches a deleted object.
        QPointer<FRMEEEG> guard(s);
        s->close(); // nothing unsaved: no question
        QVERIFY(!guard || guard->isUnloaded());
        QVERIFY(sb.prompts.log.isEmpty());
    }

    void saveWaitsForALockOrKeepsTheCourse() {
        Sandbox sb;
        writeSchool(sb);
        const QString roster = sb.path(QStringLiteral("data/STUDENT.L98"));
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        cell(s, 0, 4)->setText(QStringLiteral("91"));
        cell(s, 1, 4)->setText(QStringLiteral("92"));
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {roster, QStringLiteral("512"), QStringLiteral("2")});
        QVERIFY(holder.waitForStarted());
        // The helper's first output is awaited before Save is pressed, so that the lock is in
        // place by then and the test does not depend on timing.
        QVERIFY(holder.waitForReadyRead(10000));
        // The answers have to be queued before the click, because the save runs into its prompts
        // inside click() and does not return until they are answered.
        sb.prompts.answer(true);  // the first wait runs out: try again
        sb.prompts.answer(false); // the second is cancelled
        s->sscsave->click();
        QCOMPARE(sb.prompts.texts(), (QStringList{"Someone else is using the file STUDENT.L98.  Please stand by.",
                                                  "Someone else is using the file STUDENT.L98.  Please stand by."}));
        // Students are saved in order: student 1 was already written when the save stopped at
        // student 2. A cancelled save can therefore be partly on disk, and the screen must keep
        // the marks for another try.
        QCOMPARE(readStudent(roster, 1).mark(1, F::Q3Grade), QStringLiteral("91 "));
        QVERIFY(!s->frminpst->isVisible()); // the course stays open with its marks
        QVERIFY(s->sscsave->isEnabled());
        holder.write("\n");
        holder.closeWriteChannel();
        // Save is pressed again only after the helper has ended, since its lock is gone by then at
        // the latest.
        QVERIFY(holder.waitForFinished(10000));
        s->sscsave->click();
        QCOMPARE(readStudent(roster, 2).mark(1, F::Q3Grade), QStringLiteral("92 "));
        QVERIFY(s->frminpst->isVisible());
        s->close();
    }

    // Another machine rewrote the roster whole (a pack and sort) while the course was open here:
    // the save writes nothing into the old copy, says so, and keeps the course open.
    void rosterReplacedWholeWhileOpenIsNotSavedInto() {
        Sandbox sb;
        writeSchool(sb);
        const QString roster = sb.path(QStringLiteral("data/STUDENT.L98"));
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        cell(s, 0, 4)->setText(QStringLiteral("91"));
        // A new file now has the roster's name, while the screen opened the one that was there
        // before. Writing through the old handle would raise no error by itself and the marks
        // would vanish.
        QVERIFY(replaceFileByRename(roster));
        // Taken after the replacement, so these are the bytes of the new file, which the refused
        // save must leave as they are.
        const QByteArray before = sb.readBytes(QStringLiteral("data/STUDENT.L98"));
        sb.prompts.answer(false); // the error is not retried
        s->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY2(sb.prompts.log[0].text.contains(QStringLiteral("rewritten by another machine")), qPrintable(sb.prompts.log[0].text));
        shot(s, QStringLiteral("grade_entry_roster_replaced"));
        QCOMPARE(sb.readBytes(QStringLiteral("data/STUDENT.L98")), before);
        QVERIFY(!s->frminpst->isVisible()); // the course stays open with its marks
        QCOMPARE(cell(s, 0, 4)->text(), QStringLiteral("91"));
        s->close();
    }

    // Another machine saved a student's row while the course was open here. "No" keeps the
    // course open showing the other machine's marks with the change made here, and the next
    // Save writes that change without asking again.
    void conflictAnsweredNoIsSavedByTheNextSave() {
        Sandbox sb;
        writeSchool(sb);
        const QString roster = sb.path(QStringLiteral("data/STUDENT.L98"));
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        cell(s, 0, 4)->setText(QStringLiteral("88"));
        {
            // Plays the other machine: it changes the second-quarter grade of the same student
            // whose third-quarter grade is edited here. The inner block ends the use of this file
            // object before Save is pressed.
            RecordFile f(roster, ReportCardRecord::kLength);
            ReportCardRecord r(f.read(1));
            r.setMark(1, F::Q2Grade, QStringLiteral("79"));
            f.write(1, r.raw());
        }
        sb.prompts.answer(int(MsgNo));
        s->sscsave->click();
        // There are two messages: the question, answered with No, and then a notice that the other
        // machine's marks now show.
        QCOMPARE(sb.prompts.log.size(), 2);
        QVERIFY(sb.prompts.log[0].text.startsWith(QStringLiteral("Since you opened this course, its marks were saved on another "
                                                                 "machine for: #1 Student01, Ann.")));
        QVERIFY(sb.prompts.log[1].text.startsWith(QStringLiteral("The marks saved on the other machine now show for: #1 Student01, Ann")));
        shot(s, QStringLiteral("grade_entry_after_no"));
        QVERIFY(!s->frminpst->isVisible()); // the course stays open
        QVERIFY(s->sscsave->isEnabled());
        QCOMPARE(cell(s, 0, 2)->text(), QStringLiteral("79"));
        QCOMPARE(cell(s, 0, 4)->text(), QStringLiteral("88"));
        // No must not write: the third-quarter field is still three blanks while the cell shows
        // 88.
        QCOMPARE(readStudent(roster, 1).mark(1, F::Q3Grade), QStringLiteral("   "));

        s->sscsave->click();
        // After the first question the screen has taken in the other machine's record, so the same
        // difference must not be reported as a conflict again.
        QCOMPARE(sb.prompts.log.size(), 2); // no second question
        QCOMPARE(readStudent(roster, 1).mark(1, F::Q3Grade), QStringLiteral("88 "));
        // Both changes are in the record: the save must not put back the empty second quarter that
        // was read when the course was opened.
        QCOMPARE(readStudent(roster, 1).mark(1, F::Q2Grade), QStringLiteral("79 "));
        QVERIFY(s->frminpst->isVisible());
        s->close();
    }

    // No roster: the screen says so and goes back to the menu; opening it created nothing.
    void missingRosterIsNotCreated() {
        Sandbox sb;
        writeSchool(sb);
        // Only the roster is removed; the teacher and course files stay, so the message can be
        // tied to this one file.
        QFile::remove(sb.path(QStringLiteral("data/STUDENT.L98")));
        qep().OptionCode = QStringLiteral("EEEG");
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().DataPath = QStringLiteral("data\\");
        // openScreen() is not used because the screen may close itself while it is being shown.
        // The guarded pointer allows both outcomes, a deleted screen or a hidden one.
        QPointer<QWidget> guard(ScreenRegistry::show(QStringLiteral("FRMEEEG")));
        QVERIFY(sb.prompts.texts().contains(
            QStringLiteral("The file STUDENT.L98 does not exist and is used by this routine.  Please remember to create it.")));
        QVERIFY(!guard || !guard->isVisible());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/STUDENT.L98"))));
    }

    void closeQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(MsgCancel) << true << false;
        QTest::newRow("no") << int(MsgNo) << false << false;
        // Yes saves the marks but does not close the screen, so both flags are true. Only No
        // closes it, and then the mark is dropped.
        QTest::newRow("yes") << int(MsgYes) << true << true;
    }
    void closeQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(bool, saved);
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        cell(s, 0, 6)->setText(QStringLiteral("77"));
        QPointer<FRMEEEG> guard(s);
        sb.prompts.answer(answer);
        s->close();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Do you wish to save your work?")});
        QCOMPARE(guard && !guard->isUnloaded(), open);
        QCOMPARE(readStudent(sb.path(QStringLiteral("data/STUDENT.L98")), 1).mark(1, F::Q4Grade),
                 saved ? QStringLiteral("77 ") : QStringLiteral("   "));
        // After Cancel or Yes the screen is still there and is closed from code, so no test ends
        // with it open.
        if (guard && !guard->isUnloaded())
            guard->closeFromCode();
    }

    void recordAttendance() {
        Sandbox sb;
        writeSchool(sb);
        qep().setItem(79, QStringLiteral("g"));
        // The numbers are the day counts at which the quarters end: the second quarter runs from
        // day 46 to day 90.
        writeLines(sb.path(QStringLiteral("data/DAYDATE.L98")), {QStringLiteral("0,45,90,135,180")});
        {
            RecordFile sdf(sb.path(QStringLiteral("data/SDF.L98")), kStudentDataLength);
            QByteArray r(kStudentDataLength, ' ');
            // Day d is stored at 322 + d - 1, so offset 45 is day 46, the first day of the second
            // quarter. The G at offset 50 is day 51, in the same quarter.
            r[322 + 45] = 'A'; // day 46
            r[322 + 50] = 'G';
            sdf.append(r);
        }
        FRMEEEG* s = openScreen();
        QVERIFY(!s->FrmautoA->isVisible());
        s->SSCARA->click();
        QVERIFY(s->FrmautoA->isVisible());
        QVERIFY(s->OPTqu[0]->isChecked());
        // Switches from the first quarter, which is preselected, to the second, where both codes
        // were placed.
        s->OPTqu[1]->setChecked(true);
        shot(s, QStringLiteral("grade_entry_attendance"));
        s->CMDBegin->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("AIFWUSLR codes will count as absences, TG codes will count as tardies")});
        QCOMPARE(sb.prompts.log.first().title, QStringLiteral("QEP - warning"));
        QVERIFY(s->lbldone->isVisible());
        QVERIFY(!s->CMDBegin->isEnabled());
        QVERIFY(s->cmdexit->isEnabled());
        QVERIFY(!s->Gauge1->isVisible());
        const QString roster = sb.path(QStringLiteral("data/STUDENT.L98"));
        QCOMPARE(readStudent(roster, 1).absences(2), QStringLiteral("1 "));
        // The run replaces the old count instead of adding to it: the 11 tardies from writeSchool
        // become 1. The first quarter's 5 absences stay, because that quarter was not chosen.
        QCOMPARE(readStudent(roster, 1).tardies(2), QStringLiteral("1 "));
        QCOMPARE(readStudent(roster, 1).absences(1), QStringLiteral("5 "));
        // The attendance file has one record, for student 1. Student 18 has none and gets 0, which
        // also replaces the earlier 11.
        QCOMPARE(readStudent(roster, 18).tardies(2), QStringLiteral("0 "));
        s->cmdexit->click();
        QVERIFY(!s->FrmautoA->isVisible());
        // The roster stays open for grade entry after the run.
        chooseCourse(s, QStringLiteral("SMITH.G98"), 0);
        QCOMPARE(cell(s, 0, 2)->text(), QStringLiteral("1"));
        s->sscquit->click();
        s->close();
    }

    void missingCalendarLetsBeginAgain() {
        Sandbox sb;
        writeSchool(sb);
        FRMEEEG* s = openScreen();
        s->SSCARA->click();
        // writeSchool makes no DAYDATE.L98, so the run stops at the calendar. Begin has to be
        // usable afterwards, and the finished label must stay hidden, so the user can supply the
        // file and try again.
        s->CMDBegin->click();
        QCOMPARE(sb.prompts.texts().last(),
                 QStringLiteral("The file DAYDATE.L98 does not exist and is used by this routine.  Please remember to create it."));
        QVERIFY(s->CMDBegin->isEnabled());
        QVERIFY(!s->lbldone->isVisible());
        s->close();
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGradeEntry)
#include "tst_grade_entry.moc"

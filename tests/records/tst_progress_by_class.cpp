// Progress entry by class through the screen registry: the load and the file kept as long as
// the roster, teachers and courses, the grid of a course and of the homeroom, quarter locks and
// Enter steps, paging and the Next button's focus rule, the keys, the saves, the as-of date
// question, the close question, and Record Attendance.
#include "app/register_all.h"
#include "base/record_file.h"
#include "progress_fixture.h"
#include "records/progress_by_class.h"
#include "shell/grid_cells.h"
#include "shell/screen_registry.h"
#include "students/data/report_card_record.h"
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QFrame>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
FRMSPER* openByClass() {
    qep().OptionCode = QStringLiteral("SPER");
    qep().CurrentYearCode = kProgressYear;
    qep().ReportCardYearCode = QStringLiteral("97"); // not this screen's year
    qep().DataPath = QStringLiteral("data\\");
    auto* s = qobject_cast<FRMSPER*>(ScreenRegistry::show(QStringLiteral("FRMSPER")));
    if (s)
        s->resize(1000, 600);
    return s;
}

void chooseCourse(FRMSPER* s, const QString& file, int entry) {
    const auto items = s->flbteas->findItems(file, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    s->flbteas->setCurrentItem(items.first());
    s->SSCsn->click();
    s->lstcour->setCurrentRow(entry);
    s->sscedits->click();
}

QLineEdit* cellOf(FRMSPER* s, int row, int column) { return s->txtbk[s->firstCellIndex() + s->cellsPerRow() * row + column]; }

void setLocks(FRMSPER* s, const QString& open) {
    for (int q = 0; q < 4; ++q)
        if (s->Check1[q]->isChecked() == open.contains(QChar(u'1' + q)))
            s->Check1[q]->click();
}

void activate(QWidget* w) {
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

QStringList listTexts(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// A second teacher whose homeroom holds all fourteen students, and whose Algebra block lists
// students 1 to 12 twice and then 14: 25 rows, three pages.
void writeBigHomeroom(const Sandbox& sb) {
    QStringList lines{QStringLiteral("1")};
    for (int n = 1; n <= 14; ++n)
        lines << QString::number(n);
    lines << QStringLiteral("0") << QStringLiteral("2");
    for (int n = 1; n <= 24; ++n)
        lines << QString::number(1 + (n - 1) % 12);
    lines << QStringLiteral("14") << QStringLiteral("0");
    writeProgressLines(progressPath(sb, QStringLiteral("BIG.G")), lines);
}
} // namespace

class TestProgressByClass : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        if (auto* w = qobject_cast<QepScreen*>(ScreenRegistry::find(QStringLiteral("FRMSPER"))))
            w->closeFromCode();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSPER")));
    }

    // A new year without a progress file: the screen makes one blank record per roster record.
    void loadMakesTheFile() {
        Sandbox sb;
        writeProgressSchool(sb, false);
        FRMSPER* s = openByClass();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("QEP - Progress Entry '98"));
        QCOMPARE(s->rosterCount(), 14);
        QVERIFY2(sb.prompts.log.isEmpty(), qPrintable(sb.prompts.texts().join(u'|')));
        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")).size(), 14 * 384);
        QCOMPARE(progressRecordBytes(sb, 7), ProgressReportRecord::blankFor(ReportCardRecord(rosterRecordBytes(sb, 7))).raw());
        QCOMPARE(listTexts(s->flbteas), (QStringList{"jones.g98", "SMITH.G98"}));
        for (QCheckBox* b : s->Check1)
            QVERIFY(b->isChecked());
        for (QPushButton* b : {s->SSCsn, s->sscsave, s->sscquit, s->SSCBACK, s->SSCNEXT})
            QVERIFY(!b->isEnabled());
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(!s->Frmcour->isVisible());
        QVERIFY(!s->FrmautoA->isVisible());
        progressShot(s, QStringLiteral("progress_by_class_selection"));
    }

    void teachersAndCourses() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        s->flbteas->setCurrentRow(1);
        QCOMPARE(s->Label5->text(), QStringLiteral("Your selection: SMITH"));
        QVERIFY(s->SSCsn->isEnabled());
        s->SSCsn->click();
        QVERIFY(s->Frmcour->isVisible());
        QCOMPARE(s->Frmcour->title(), QStringLiteral("SMITH's Courses"));
        QCOMPARE(listTexts(s->lstcour), (QStringList{"Attendance", "Algebra", "Biology", "Chemistry"}));
        progressShot(s, QStringLiteral("progress_by_class_courses"));
        // Edit with no course chosen does nothing.
        s->lstcour->setCurrentRow(-1);
        s->sscedits->click();
        QVERIFY(s->frminpst->isVisible());
        QCOMPARE(s->currentCourse(), 0);
        s->SSCexitc->click();
        QVERIFY(!s->Frmcour->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("QEP - Progress Entry '98"));
        s->flbteas->setCurrentRow(0);
        QCOMPARE(s->chosenTeacher(), QStringLiteral("JONES"));
        s->SSCsn->click();
        QCOMPARE(listTexts(s->lstcour), QStringList{"Attendance"});
    }

    void courseGrid() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        QCOMPARE(s->windowTitle(), QStringLiteral("QEP - Progress Entry '98 -- Algebra / MR. SMITH"));
        QVERIFY(!s->frminpst->isVisible());
        QVERIFY(s->SSPGrade->isVisible());
        QVERIFY(!s->SSPABS->isVisible());
        QCOMPARE(s->courseSize(), 14);
        QCOMPARE(s->lblcour[0]->text(), QStringLiteral("1"));
        QCOMPARE(s->lblstna[9]->text(), QStringLiteral("Pupil10, Ann"));
        const ProgressEntry e = sampleProgressEntry(1, 2);
        QCOMPARE(cellOf(s, 0, 0)->text(), e.Status);
        QCOMPARE(cellOf(s, 0, 5)->text(), QStringLiteral("1")); // comment "1 " shown trimmed
        QVERIFY(s->SSCNEXT->isEnabled());
        QVERIFY(!s->SSCBACK->isEnabled());
        QVERIFY(s->sscsave->isEnabled()); // from the load on
        QVERIFY(s->sscquit->isEnabled());
        // All quarters locked: nothing takes the focus.
        for (int i = 0; i < 240; ++i)
            QVERIFY(!s->txtbk[i]->isEnabled());
        QCOMPARE(s->firstOpenQuarter(), -1);
        setLocks(s, QStringLiteral("13"));
        QCOMPARE(s->firstOpenQuarter(), 0);
        QVERIFY(cellOf(s, 0, 0)->isEnabled());
        QVERIFY(!cellOf(s, 0, 6)->isEnabled());
        QVERIFY(cellOf(s, 0, 12)->isEnabled());
        progressShot(s, QStringLiteral("progress_by_class_grid"));

        s->SSCNEXT->click();
        QCOMPARE(s->pageOffset(), 10);
        QCOMPARE(s->lblcour[2]->text(), QStringLiteral("13"));
        // 13 lacks the course: number and name, blank cells that take nothing.
        QCOMPARE(s->lblstna[2]->text(), QStringLiteral("Pupil13, Ann"));
        QCOMPARE(cellOf(s, 2, 0)->text(), QString());
        QVERIFY(!cellOf(s, 2, 0)->isEnabled());
        // 14 has Algebra in slots 2 and 5: the later one shows.
        QCOMPARE(cellOf(s, 3, 0)->text(), QStringLiteral("F"));
        QCOMPARE(cellOf(s, 3, 5)->text(), QStringLiteral("9"));
        QVERIFY(cellOf(s, 3, 0)->isEnabled());
        // Rows past the course are blank and take nothing.
        QCOMPARE(s->lblcour[4]->text(), QString());
        QCOMPARE(s->lblstna[4]->text(), QString());
        QVERIFY(!cellOf(s, 4, 0)->isEnabled());
    }

    void pageStepsReachRow500() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        s->SSCBACK->setEnabled(true);
        s->SSCBACK->click(); // Back on page 1 stays on page 1
        QCOMPARE(s->pageOffset(), 0);
        QCOMPARE(s->lblcour[0]->text(), QStringLiteral("1"));
        QVERIFY(!s->SSCBACK->isEnabled());
        int steps = 0;
        while (s->SSCNEXT->isEnabled() && steps < 100) {
            s->SSCNEXT->click();
            ++steps;
        }
        QCOMPARE(steps, 49);
        QCOMPARE(s->pageOffset(), 490);
        QCOMPARE(s->lblcour[0]->text(), QString());
        for (int i = 0; i < 48; ++i)
            s->SSCBACK->click();
        QCOMPARE(s->pageOffset(), 10);
        QVERIFY(s->SSCBACK->isEnabled());
        s->SSCBACK->click();
        QCOMPARE(s->pageOffset(), 0);
        QVERIFY(!s->SSCBACK->isEnabled());
        QVERIFY(s->SSCNEXT->isEnabled());

        // A course of no students: ten blank rows, Next off.
        s->sscquit->click();
        s->SSCsn->click();
        s->lstcour->setCurrentRow(3);
        s->sscedits->click();
        QCOMPARE(s->courseSize(), 0);
        QVERIFY(!s->SSCNEXT->isEnabled());
        for (int i = 0; i < 10; ++i)
            QCOMPARE(s->lblcour[i]->text(), QString());
    }

    // Values typed on two pages stay through the page steps, no file changes until Save, and
    // Save writes them: reopening shows them; the roster is not written.
    void typedValuesKeptAcrossPagesAndSaved() {
        Sandbox sb;
        writeProgressSchool(sb);
        const QByteArray progressBefore = sb.readBytes(QStringLiteral("data/PRREPORT.L98"));
        const QByteArray rosterBefore = sb.readBytes(QStringLiteral("data/STUDENT.L98"));
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        setLocks(s, QStringLiteral("1234"));
        cellOf(s, 0, 6)->setText(QStringLiteral("D"));
        cellOf(s, 0, 11)->setText(QStringLiteral("12"));
        s->SSCNEXT->click();
        cellOf(s, 0, 0)->setText(QStringLiteral("f"));
        cellOf(s, 3, 15)->setText(QStringLiteral("3"));
        s->SSCBACK->click();
        QCOMPARE(cellOf(s, 0, 6)->text(), QStringLiteral("D"));
        QCOMPARE(cellOf(s, 0, 11)->text(), QStringLiteral("12"));
        s->SSCNEXT->click();
        QCOMPARE(cellOf(s, 0, 0)->text(), QStringLiteral("f"));
        QCOMPARE(cellOf(s, 3, 15)->text(), QStringLiteral("3"));
        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")), progressBefore);
        s->sscsave->click();
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(!s->sscsave->isEnabled());
        QCOMPARE(sb.readBytes(QStringLiteral("data/STUDENT.L98")), rosterBefore);

        QByteArray one = progressBefore.mid(0, 384);
        one[ProgressReportRecord::entryOffset(2, 2)] = 'D';
        one.replace(ProgressReportRecord::entryOffset(2, 2) + 5, 2, "12");
        QCOMPARE(progressRecordBytes(sb, 1), one);
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 11)).entry(2, 1).Status, QStringLiteral("f"));
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 14)).entry(5, 3).QuizzesTests, QStringLiteral("3"));
        for (int n : {2, 3, 10, 12, 13})
            QCOMPARE(progressRecordBytes(sb, n), progressBefore.mid((n - 1) * 384, 384));

        s->lstcour->setCurrentRow(1);
        s->sscedits->click();
        QCOMPARE(cellOf(s, 0, 6)->text(), QStringLiteral("D"));
        QCOMPARE(cellOf(s, 0, 11)->text(), QStringLiteral("12"));
    }

    void quitDropsTheCourse() {
        Sandbox sb;
        writeProgressSchool(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("data/PRREPORT.L98"));
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        setLocks(s, QStringLiteral("1"));
        cellOf(s, 0, 0)->setText(QStringLiteral("X"));
        s->sscquit->click();
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(!s->sscsave->isEnabled());
        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")), before);
        s->lstcour->setCurrentRow(1);
        s->sscedits->click();
        QCOMPARE(cellOf(s, 0, 0)->text(), sampleProgressEntry(1, 2).Status);
    }

    // Enter follows the steps of the open quarters, turning the page at the tenth row.
    void enterKeys() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        setLocks(s, QStringLiteral("24"));
        activate(s);
        cellOf(s, 0, 11)->setFocus();
        QTest::keyClick(cellOf(s, 0, 11), Qt::Key_Return);
        QCOMPARE(s->currentCell(), 18);
        QVERIFY(s->txtbk[18]->hasFocus());
        s->txtbk[23]->setFocus();
        QTest::keyClick(s->txtbk[23], Qt::Key_Return);
        QCOMPARE(s->currentCell(), 30); // quarter 2 of the next row
        // The tenth row's last open cell: the next page, its first row's first open cell.
        cellOf(s, 9, 23)->setFocus();
        QTest::keyClick(cellOf(s, 9, 23), Qt::Key_Return);
        QCOMPARE(s->pageOffset(), 10);
        QCOMPARE(s->currentCell(), 6);
        QVERIFY(s->txtbk[6]->hasFocus());
        // Row 2 (student 13) takes nothing: Enter passes over it to student 14.
        cellOf(s, 1, 23)->setFocus();
        QTest::keyClick(cellOf(s, 1, 23), Qt::Key_Return);
        QCOMPARE(s->currentCell(), 3 * 24 + 6);
        // The last student's last cell: no student follows, the focus stays.
        cellOf(s, 3, 23)->setFocus();
        QTest::keyClick(cellOf(s, 3, 23), Qt::Key_Return);
        QCOMPARE(s->currentCell(), 3 * 24 + 23);
        QCOMPARE(s->pageOffset(), 10);
        // Up from the first row: the previous page, the same column of its tenth row.
        cellOf(s, 0, 6)->setFocus();
        QTest::keyClick(cellOf(s, 0, 6), Qt::Key_Up);
        QCOMPARE(s->pageOffset(), 0);
        QCOMPARE(s->currentCell(), 9 * 24 + 6);
        QTest::keyClick(cellOf(s, 9, 6), Qt::Key_Down);
        QCOMPARE(s->pageOffset(), 10);
        QCOMPARE(s->currentCell(), 6);
        QTest::keyClick(cellOf(s, 0, 6), Qt::Key_PageUp);
        QCOMPARE(s->pageOffset(), 0);
        QTest::keyClick(s->focusWidget(), Qt::Key_PageDown);
        QCOMPARE(s->pageOffset(), 10);
    }

    // Only quarter 1 locked in the attendance grid: Enter from the fourth quarter's tardies
    // goes to the second quarter's absences of the next row; Down and Up cross pages.
    void attendanceGridKeys() {
        Sandbox sb;
        writeProgressSchool(sb);
        writeBigHomeroom(sb);
        FRMSPER* s = openByClass();
        sb.prompts.answer(QStringLiteral("10/15/98"));
        chooseCourse(s, QStringLiteral("BIG.G98"), 0);
        QVERIFY(s->SSPABS->isVisible());
        QVERIFY(!s->SSPGrade->isVisible());
        setLocks(s, QStringLiteral("234"));
        activate(s);
        cellOf(s, 0, 7)->setFocus();
        QTest::keyClick(cellOf(s, 0, 7), Qt::Key_Return);
        QCOMPARE(s->currentCell(), 400 + 8 + 2);
        cellOf(s, 9, 4)->setFocus();
        QTest::keyClick(cellOf(s, 9, 4), Qt::Key_Down);
        QCOMPARE(s->pageOffset(), 10);
        QCOMPARE(s->currentCell(), 404);
        QCOMPARE(s->lblcour[0]->text(), QStringLiteral("11"));
        QTest::keyClick(cellOf(s, 0, 4), Qt::Key_Up);
        QCOMPARE(s->pageOffset(), 0);
        QCOMPARE(s->currentCell(), 400 + 72 + 4);
        progressShot(s, QStringLiteral("progress_by_class_attendance"));
    }

    // Save pressed with the mouse after typing: the buttons going off hand the focus to the
    // teacher list, not to Next, so no page is turned after the course is closed.
    void saveWithTheMouse() {
        Sandbox sb;
        writeProgressSchool(sb);
        writeBigHomeroom(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("BIG.G98"), 0);
        QVERIFY(s->SSCNEXT->isEnabled());
        setLocks(s, QStringLiteral("1234"));
        activate(s);
        cellOf(s, 0, 4)->setFocus();
        QTest::keyClick(cellOf(s, 0, 4), '5');
        QTest::mouseClick(s->sscsave, Qt::LeftButton);
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(s->flbteas->hasFocus());
        QCOMPARE(s->pageOffset(), 0);
        QCOMPARE(ReportCardRecord(rosterRecordBytes(sb, 1)).absences(3), QStringLiteral("5 "));
    }

    // Whichever grid is loaded first, the Tab order runs through the progress cells, Next, the
    // attendance cells, then the selection frames and the panel; loaded cells show at once.
    void tabOrderOfBothGrids_data() {
        QTest::addColumn<bool>("homeroomFirst");
        QTest::newRow("a course first") << false;
        QTest::newRow("the homeroom first") << true;
    }
    void tabOrderOfBothGrids() {
        QFETCH(bool, homeroomFirst);
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        sb.prompts.answer(QStringLiteral("10/15/98"));
        for (int entry : homeroomFirst ? QList<int>{0, 1} : QList<int>{1, 0}) {
            chooseCourse(s, QStringLiteral("SMITH.G98"), entry);
            setLocks(s, QStringLiteral("1234"));
            QFrame* grid = entry == 0 ? s->SSPABS : s->SSPGrade;
            for (QWidget* w : grid->findChildren<QWidget*>())
                QVERIFY(w->isVisible());
            QVERIFY(cellOf(s, 0, 0)->isEnabled());
            // Each row beside its student, from the first load on.
            const int cellMiddle = cellOf(s, 9, 0)->mapTo(s, cellOf(s, 9, 0)->rect().center()).y();
            const int nameMiddle = s->lblstna[9]->mapTo(s, s->lblstna[9]->rect().center()).y();
            QVERIFY2(qAbs(cellMiddle - nameMiddle) <= 3, qPrintable(QStringLiteral("%1 %2").arg(cellMiddle).arg(nameMiddle)));
            s->sscquit->click();
        }
        QStringList ring;
        for (QWidget* w = s->nextInFocusChain(); w != s; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                ring << w->objectName();
        const qsizetype first = ring.indexOf(QStringLiteral("txtbk_0"));
        QVERIFY(first >= 0);
        ring = ring.mid(first) + ring.mid(0, first);
        QStringList expected;
        for (int i = 0; i < 240; ++i)
            expected << QStringLiteral("txtbk_%1").arg(i);
        expected << QStringLiteral("SSCNEXT");
        for (int i = FRMSPER::kAttendanceFirstCell; i < FRMSPER::kCellSlots; ++i)
            expected << QStringLiteral("txtbk_%1").arg(i);
        expected << QStringList{"flbteas", "SSCsn", "SSCExit", "SSCARA", "lstcour", "sscedits", "SSCexitc",
                                "OPTqu_0", "OPTqu_1", "OPTqu_2", "OPTqu_3", "cmdbegin", "cmdexit",
                                "Check1_0", "Check1_1", "Check1_2", "Check1_3", "sscquit", "sscsave", "SSCBACK"};
        QCOMPARE(ring, expected);
    }

    // Tab from the grid's last cell onto Next turns the page; a mouse click on Next takes one step.
    void nextButtonFocusRule() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        setLocks(s, QStringLiteral("1234"));
        activate(s);
        cellOf(s, 9, 23)->setFocus();
        QVERIFY(s->cellFocusMark());
        QTest::keyClick(cellOf(s, 9, 23), Qt::Key_Tab);
        QCOMPARE(s->pageOffset(), 10);
        QVERIFY(s->txtbk[0]->hasFocus());
        QTest::mouseClick(s->SSCNEXT, Qt::LeftButton);
        QCOMPARE(s->pageOffset(), 20);
        // Page 3 is past the course: no cell to go to, the focus stays on Next.
        QVERIFY(s->SSCNEXT->hasFocus());
        QVERIFY(!s->cellFocusMark());
    }

    // Back with the mouse while a cell of row 4 had the focus: the previous page, the same
    // cell; when that cell's quarter has been locked since, the focus stays on Back.
    void backButtonFocus() {
        Sandbox sb;
        writeProgressSchool(sb);
        writeBigHomeroom(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("BIG.G98"), 1);
        QCOMPARE(s->courseSize(), 25);
        setLocks(s, QStringLiteral("1234"));
        activate(s);
        s->SSCNEXT->click();
        s->SSCNEXT->click();
        QCOMPARE(s->pageOffset(), 20);
        cellOf(s, 3, 4)->setFocus();
        QTest::mouseClick(s->SSCBACK, Qt::LeftButton);
        QCOMPARE(s->pageOffset(), 10);
        QVERIFY(cellOf(s, 3, 4)->hasFocus());
        s->SSCNEXT->click();
        cellOf(s, 3, 4)->setFocus();
        s->Check1[0]->click();
        QTest::mouseClick(s->SSCBACK, Qt::LeftButton);
        QCOMPARE(s->pageOffset(), 10);
        QVERIFY(s->SSCBACK->hasFocus());
    }

    // Colours and typing: the focused cell cyan, a clicked one white, a left one magenta; a full
    // one-character cell moves on; a comma becomes a backslash.
    void cellTyping() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        setLocks(s, QStringLiteral("1234"));
        activate(s);
        QLineEdit* a = cellOf(s, 1, 0);
        a->setFocus();
        QCOMPARE(cellBackground(a), cell_colors::Cyan);
        QTest::keyClicks(a, QStringLiteral("d"));
        QCOMPARE(a->text(), QStringLiteral("d"));
        QVERIFY(cellOf(s, 1, 1)->hasFocus());
        QCOMPARE(cellBackground(a), cell_colors::Magenta);
        QLineEdit* comment = cellOf(s, 1, 5);
        comment->setFocus();
        comment->clear();
        QTest::keyClick(comment, ',');
        QCOMPARE(comment->text(), QStringLiteral("\\"));
        QTest::mouseClick(cellOf(s, 2, 3), Qt::LeftButton);
        QCOMPARE(cellBackground(cellOf(s, 2, 3)), cell_colors::Focused);
        s->sscsave->click();
        const ProgressReportRecord two(progressRecordBytes(sb, 2));
        QCOMPARE(two.entry(2, 1).Status, QStringLiteral("d"));
        QCOMPARE(two.entry(2, 1).CommentNo, QStringLiteral("\\ "));
    }

    // The homeroom course asks the date once per visit; its save writes the counts into the
    // roster and the date and totals into the progress records.
    void homeroomDateAndSave() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        sb.prompts.answer(QStringLiteral("10/15/1998x")); // 11 characters
        sb.prompts.answer(MsgOk);
        sb.prompts.answer(QStringLiteral("10/15/98"));
        chooseCourse(s, QStringLiteral("SMITH.G98"), 0);
        QCOMPARE(sb.prompts.texts(), (QStringList{"Attendance taken\nthrough (MM/DD/YY)", "The date can not\nexceed 10 characters.\nPlease reenter.",
                                                  "Attendance taken\nthrough (MM/DD/YY)"}));
        QCOMPARE(sb.prompts.log[0].title, QStringLiteral("QEP"));
        QCOMPARE(s->attendanceAsOfDate(), QStringLiteral("10/15/98  "));
        QCOMPARE(s->cellsPerRow(), 8);
        QCOMPARE(s->firstCellIndex(), 400);
        QCOMPARE(cellOf(s, 0, 0)->text(), QStringLiteral("3")); // " 3" shown trimmed
        QCOMPARE(cellOf(s, 0, 3)->text(), QStringLiteral("1"));
        QCOMPARE(s->lblcour[3]->text(), QString());
        setLocks(s, QStringLiteral("1234"));
        cellOf(s, 1, 4)->setText(QStringLiteral("6"));
        const QByteArray rosterBefore = rosterRecordBytes(sb, 2);
        s->sscsave->click();
        QByteArray two = rosterBefore;
        two.replace(37, 2, "6 ");
        QCOMPARE(rosterRecordBytes(sb, 2), two);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, n)).asOfDate(), QStringLiteral("10/15/98  "));
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 2)).absenceTotal(), int16_t(8));
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 4)).asOfDate(), QString(10, u' '));
        // A second load in the same visit asks nothing.
        const int asked = int(sb.prompts.log.size());
        s->lstcour->setCurrentRow(0);
        s->sscedits->click();
        QCOMPARE(int(sb.prompts.log.size()), asked);
        QCOMPARE(cellOf(s, 1, 4)->text(), QStringLiteral("6"));
    }

    // The date prints on every progress report of the homeroom: a date the calendar lacks is
    // refused with the date message and asked again; today's form "MM-DD-YYYY" passes.
    void homeroomDateChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("13/45/26") << "13/45/26" << true;
        QTest::newRow("02/30/26") << "02/30/26" << true;
        QTest::newRow("letters") << "soon" << true;
        QTest::newRow("10/15/98") << "10/15/98" << false;
        QTest::newRow("10-15-1998") << "10-15-1998" << false;
    }
    void homeroomDateChecked() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        sb.prompts.answer(typed);
        if (refused) {
            sb.prompts.answer(MsgOk);
            sb.prompts.answer(QStringLiteral("10/15/98"));
        }
        chooseCourse(s, QStringLiteral("SMITH.G98"), 0);
        if (refused) {
            QCOMPARE(sb.prompts.texts().value(1),
                     QStringLiteral("CAUTION: The date you enter for the attendance date must be in the form MM/DD/YY."));
            QCOMPARE(sb.prompts.texts().value(2), QStringLiteral("Attendance taken\nthrough (MM/DD/YY)"));
            QCOMPARE(s->attendanceAsOfDate(), QStringLiteral("10/15/98  "));
        } else {
            QCOMPARE(sb.prompts.texts().size(), 1);
            QCOMPARE(s->attendanceAsOfDate(), typed.leftJustified(10, u' '));
        }
    }

    // An attendance cell holds a count: a letter is refused as it is typed, and a count that is
    // not a number stops Save before the roster is touched, and Next before the page turns.
    void homeroomCountsAreNumbers_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "sscsave";
        QTest::newRow("next") << "SSCNEXT";
    }
    void homeroomCountsAreNumbers() {
        QFETCH(QString, button);
        Sandbox sb;
        writeProgressSchool(sb);
        writeBigHomeroom(sb); // two pages
        FRMSPER* s = openByClass();
        sb.prompts.answer(QStringLiteral("10/15/98"));
        chooseCourse(s, QStringLiteral("BIG.G98"), 0);
        setLocks(s, QStringLiteral("1234"));
        activate(s);
        QLineEdit* abs = cellOf(s, 1, 4);
        abs->setFocus();
        abs->selectAll();
        QTest::keyClicks(abs, QStringLiteral("x"));
        QVERIFY(!abs->text().contains(u'x'));
        abs->setText(QStringLiteral("1x"));
        abs->setModified(true); // as a paste leaves it
        const QByteArray rosterBefore = rosterRecordBytes(sb, 2);
        const int asked = int(sb.prompts.log.size());
        s->findChild<QPushButton*>(button)->click();
        QCOMPARE(sb.prompts.texts().mid(asked), QStringList{"Abs: enter a whole number from 0 to 99."});
        QCOMPARE(s->pageOffset(), 0);
        QCOMPARE(abs->text(), QStringLiteral("1x"));
        s->sscsave->click();
        QCOMPARE(rosterRecordBytes(sb, 2), rosterBefore);
    }

    // The grade-entry look: a locked quarter is drawn grey and hatched, an open one in its
    // colour, and unticking the box shows the change; typed text is bold dark blue. The two
    // Edit buttons on view at once have their own access keys.
    void lockedAndTypedLook() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        s->flbteas->setCurrentItem(s->flbteas->findItems(QStringLiteral("SMITH.G98"), Qt::MatchExactly).first());
        s->SSCsn->click();
        QVERIFY(s->SSCsn->isVisible() && s->sscedits->isVisible());
        QVERIFY(s->SSCsn->text().section(u'&', 1).left(1).toLower() != s->sscedits->text().section(u'&', 1).left(1).toLower());
        s->lstcour->setCurrentRow(1);
        s->sscedits->click();
        setLocks(s, QStringLiteral("1"));
        activate(s);
        auto middle = [](QWidget* w) {
            const QImage img = w->grab().toImage();
            return img.pixelColor(img.width() - 4, img.height() / 2);
        };
        QLineEdit* open = cellOf(s, 1, 0);
        QLineEdit* locked = cellOf(s, 1, 6);
        QVERIFY(open->isEnabled() && !locked->isEnabled());
        QCOMPARE(middle(open), cell_colors::Magenta);
        QVERIFY(qAbs(middle(locked).red() - cell_colors::LockedBase.red()) < 40);
        QVERIFY(middle(locked).green() > 100); // grey, not magenta
        setLocks(s, QStringLiteral("12"));
        QVERIFY(locked->isEnabled());
        QCOMPARE(middle(locked), cell_colors::Magenta);
        QLineEdit* typed = cellOf(s, 0, 0);
        typed->setFocus();
        QTest::keyClicks(typed, QStringLiteral("S"));
        QCOMPARE(typed->palette().color(QPalette::Text), cell_colors::Typed);
        QVERIFY(typed->font().bold());
    }

    void homeroomDateCancelled() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        sb.prompts.answer(QString()); // Cancel
        chooseCourse(s, QStringLiteral("SMITH.G98"), 0);
        QCOMPARE(s->attendanceAsOfDate(), QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));
    }

    void closeQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes") << int(MsgYes) << true << true;
        QTest::newRow("no") << int(MsgNo) << false << false;
        QTest::newRow("cancel") << int(MsgCancel) << true << false;
    }
    void closeQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(bool, saved);
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        chooseCourse(s, QStringLiteral("SMITH.G98"), 1);
        setLocks(s, QStringLiteral("1"));
        cellOf(s, 0, 0)->setText(QStringLiteral("Z"));
        sb.prompts.answer(answer);
        s->close();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Do you wish to save your work?"));
        QCOMPARE(ScreenRegistry::find(QStringLiteral("FRMSPER")) != nullptr, stays);
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 1)).entry(2, 1).Status == u"Z", saved);
        if (stays && saved) {
            // After the save nothing is pending: closing asks nothing.
            const int asked = int(sb.prompts.log.size());
            s->close();
            QCOMPARE(int(sb.prompts.log.size()), asked);
            QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSPER")));
        }
    }

    void recordAttendance() {
        Sandbox sb;
        writeProgressSchool(sb);
        {
            RecordFile sdf(progressPath(sb, QStringLiteral("SDF.L")), 512);
            for (int n = 1; n <= 14; ++n)
                sdf.write(n, studentDataWithDays(QStringLiteral("Pupil"), {{46, 'A'}, {47, 'a'}, {48, 'L'}, {49, 't'}, {50, 'G'}}));
        }
        const QByteArray before = rosterRecordBytes(sb, 5);
        FRMSPER* s = openByClass();
        s->SSCARA->click();
        QVERIFY(s->FrmautoA->isVisible());
        QVERIFY(s->OPTqu[0]->isChecked());
        s->OPTqu[1]->click();
        progressShot(s, QStringLiteral("progress_by_class_record_attendance"));
        s->cmdbegin->click();
        QCOMPARE(s->Gauge1->value(), 100);
        QByteArray five = before;
        five.replace(35, 2, "3 ");
        five.replace(295, 2, "1 ");
        QCOMPARE(rosterRecordBytes(sb, 5), five);
        const QString today = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
        for (int n = 1; n <= 14; ++n)
            QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, n)).asOfDate(), today);
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 5)).absenceTotal(), int16_t(3));
        s->cmdexit->click();
        QVERIFY(!s->FrmautoA->isVisible());
    }

    // Without the calendar the step stops at the error screen and nothing is written.
    void recordAttendanceWithoutCalendar() {
        Sandbox sb;
        writeProgressSchool(sb);
        QFile::remove(progressPath(sb, QStringLiteral("DAYDATE.L")));
        const QByteArray roster = sb.readBytes(QStringLiteral("data/STUDENT.L98"));
        const QByteArray progress = sb.readBytes(QStringLiteral("data/PRREPORT.L98"));
        FRMSPER* s = openByClass();
        s->SSCARA->click();
        s->cmdbegin->click();
        QCOMPARE(int(sb.prompts.log.size()), 1);
        QCOMPARE(sb.prompts.log[0].kind, QStringLiteral("error"));
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("DAYDATE.L98")));
        QCOMPARE(sb.readBytes(QStringLiteral("data/STUDENT.L98")), roster);
        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")), progress);
        QVERIFY(s->cmdbegin->isEnabled());
    }

    // Every logo of the screen opens the notes screen.
    void logos() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        for (QWidget* logo : {static_cast<QWidget*>(s->Image1), static_cast<QWidget*>(s->Image2), static_cast<QWidget*>(s->QEPPIX)}) {
            QTest::mouseClick(logo, Qt::LeftButton);
            QWidget* notes = ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"));
            QVERIFY2(notes, qPrintable(logo->objectName()));
            static_cast<QepScreen*>(notes)->closeFromCode();
            QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS")));
        }
    }

    void quitLeavesTheScreen() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPER* s = openByClass();
        QVERIFY(s);
        s->SSCExit->click();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSPER")));
    }
};

QTEST_MAIN(TestProgressByClass)
#include "tst_progress_by_class.moc"

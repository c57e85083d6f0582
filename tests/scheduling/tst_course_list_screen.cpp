// The course list screen as the office works it: the edit-or-new question and the three
// sources of a new list, paging by buttons and keys, the locks of each mode, Insert and
// Delete, typing, and the section counts saved through the screen.
#include "app/register_all.h"
#include "codelists/data/code_list_file.h"
#include "scheduler_fixture.h"
#include "scheduling/course_list_screen.h"
#include "shell/grid_cells.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
QList<FixtureCourse> coursesUpTo(int n) {
    QList<FixtureCourse> list{{"ATT", 1, 1}};
    for (int c = 2; c <= n; ++c)
        list << FixtureCourse{QStringLiteral("C%1").arg(c), 1, c};
    return list;
}

void writeList(const Sandbox& sb, int n, const QString& year = QStringLiteral("98")) {
    writeRecords(sb.path(QStringLiteral("QEPCL.L") + year), courseRecords(coursesUpTo(n)));
}

// The edit of an existing list, opened at its first page.
FRMSCCOU* openEdit(Sandbox& sb) {
    FRMSCCOU* w = openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), QStringLiteral("SCEC"));
    if (w && w->PicEdKil->isVisible())
        w->CMDContEC->click();
    Q_UNUSED(sb);
    return w;
}

int focusedCell(FRMSCCOU* w) { return int(w->txtbk.indexOf(qobject_cast<QLineEdit*>(QApplication::focusWidget()))); }

// Three courses with a set of sections already made, nothing placed.
void writeExistingSet(const Sandbox& sb) {
    const QList<FixtureCourse> courses{{"ATT", 1, 1}, {"BIO", 2, 2}, {"CHEM", 1, 4}};
    writeRecords(sb.path(QStringLiteral("QEPCL.L98")), courseRecords(courses));
    writeRecords(sb.path(QStringLiteral("MASTERC.L98")), sectionRecords(courses));
    QList<QByteArray> slotRecords;
    for (int k = 1; k <= SlotRecord::kSlots; ++k)
        slotRecords << SlotRecord::empty().raw();
    writeRecords(sb.path(QStringLiteral("MASTERP.L98")), slotRecords);
    writeRecords(sb.path(QStringLiteral("MATRIX.L98")), matrixRows(3));
}

void typeOver(QLineEdit* cell, const QString& text) {
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, text);
}
} // namespace

class TestCourseListScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() { closeScreens(); }

    void keysAndPaging_data() {
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("startCell");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("cell");
        QTest::newRow("Enter moves right") << 0 << 9 << int(Qt::Key_Return) << 0 << 10;
        QTest::newRow("Enter at the row's end: the next row") << 0 << 11 << int(Qt::Key_Return) << 0 << 14;
        QTest::newRow("Enter in the last row pages on") << 0 << 67 << int(Qt::Key_Return) << 10 << 0;
        QTest::newRow("Enter at the end of the last page stays") << 190 << 67 << int(Qt::Key_Return) << 190 << 67;
        QTest::newRow("Down in the last row of page 3") << 20 << 65 << int(Qt::Key_Down) << 30 << 2;
        QTest::newRow("Up in the first row of page 4") << 30 << 2 << int(Qt::Key_Up) << 20 << 65;
        QTest::newRow("Up in the first row of page 1 stays") << 0 << 2 << int(Qt::Key_Up) << 0 << 2;
        QTest::newRow("Down on the last page's last row stays") << 190 << 65 << int(Qt::Key_Down) << 190 << 65;
        QTest::newRow("Home") << 30 << 16 << int(Qt::Key_Home) << 0 << 0;
        QTest::newRow("End: the row of course 35") << 0 << 9 << int(Qt::Key_End) << 30 << 28;
        QTest::newRow("Page Down") << 0 << 9 << int(Qt::Key_PageDown) << 10 << 9;
        QTest::newRow("Page Up") << 20 << 9 << int(Qt::Key_PageUp) << 10 << 9;
        QTest::newRow("Page Down on the last page") << 190 << 9 << int(Qt::Key_PageDown) << 190 << 9;
        QTest::newRow("Page Up on the first page") << 0 << 9 << int(Qt::Key_PageUp) << 0 << 9;
    }
    void keysAndPaging() {
        QFETCH(int, startPage);
        QFETCH(int, startCell);
        QFETCH(int, key);
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 35);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        for (int s = 0; s < startPage; s += 10)
            w->sscnext->click();
        QCOMPARE(w->s, startPage);
        w->txtbk[startCell]->setFocus();
        QCOMPARE(w->curitem, startCell);
        QTest::keyClick(w->txtbk[startCell], Qt::Key(key));
        QFETCH(int, page);
        QFETCH(int, cell);
        QCOMPARE(w->s, page);
        QCOMPARE(focusedCell(w), cell);
        QCOMPARE(w->sscnext->isEnabled(), page < 190);
        QCOMPARE(w->sscback->isEnabled(), page > 0);
        QCOMPARE(w->lblbk[0]->text(), QString::number(page + 1));
    }

    // A click into a filled cell selects its whole text, as Tab does, so typing replaces it
    // rather than overtyping from the click point.
    void clickSelectsAFilledCell() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 35);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit* cell = nullptr;
        for (int i = 1; i < w->txtbk.size() && !cell; ++i)
            if (w->txtbk[i]->isEnabled() && !w->txtbk[i]->isReadOnly() && w->txtbk[i]->text().trimmed().size() >= 2)
                cell = w->txtbk[i];
        QVERIFY(cell);
        w->txtbk[0]->setFocus();
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() - 3, cell->height() / 2));
        QVERIFY(cell->hasFocus());
        QCOMPARE(cell->selectedText(), cell->text());
    }

    // Leaving the grid by the keyboard onto Next pages forward; a click pages once.
    void nextPagesOnKeyboardFocus() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 35);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        w->txtbk[67]->setFocus();
        for (int i = 0; i < 3; ++i) // Books of row 10, then First and Last, then Next
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(w->s, 10);
        QCOMPARE(focusedCell(w), 0);
        QTest::mouseClick(w->sscnext, Qt::LeftButton);
        QCOMPARE(w->s, 20);
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("C21"));
    }

    void locksByModeAndPage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("editable"); // cells of row 1 taking typing
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("courses, page 1") << "SCEC" << 0 << QList<int>{2, 3, 4} << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("courses, page 2") << "SCEC" << 10 << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("sections, page 1") << "SCAS" << 0 << QList<int>{} << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("sections, page 2") << "SCAS" << 10 << QList<int>{5} << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void locksByModeAndPage() {
        QFETCH(QString, code);
        QFETCH(int, page);
        QFETCH(QList<int>, editable);
        QFETCH(QList<int>, shown);
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 35); // no section set: sections open straight on the counts
        FRMSCCOU* w = code == u"SCEC" ? openEdit(sb) : openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), code);
        QVERIFY(w);
        for (int s = 0; s < page; s += 10)
            w->sscnext->click();
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(w->txtbk[c]->isVisible(), shown.contains(c));
            QCOMPARE(!w->txtbk[c]->isReadOnly(), editable.contains(c));
        }
        // Back on the first page the fixed cells of course 1 are locked again.
        w->ssclast->click();
        w->sscfirst->click();
        QVERIFY(code == u"SCEC" ? w->txtbk[1]->isReadOnly() : w->txtbk[5]->isReadOnly());
    }

    // A new list starts from last year's course file, else last year's code list of courses,
    // else the attendance course alone.
    void newListSources_data() {
        QTest::addColumn<int>("lastYearCourses");
        QTest::addColumn<QStringList>("lastYearCodeList");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("last year's courses") << 3 << QStringList{"Gym,Coach,1,,"} << int(MsgYes)
                                             << QStringList{"Attendance", "Subject C2", "Subject C3"};
        QTest::newRow("one record is no list: the code list") << 1 << QStringList{"Homeroom,,0,,", "Algebra,Ms. Lee,1,P2,Book 4"}
                                                              << int(MsgYes) << QStringList{"Homeroom", "Algebra"};
        QTest::newRow("the code list") << 0 << QStringList{"Homeroom,,0,,", "Algebra,Ms. Lee,1,P2,Book 4"} << int(MsgYes)
                                       << QStringList{"Homeroom", "Algebra"};
        QTest::newRow("nothing of last year") << 0 << QStringList{} << int(MsgYes) << QStringList{"Attendance"};
        QTest::newRow("No") << 3 << QStringList{} << int(MsgNo) << QStringList{"Attendance"};
    }
    void newListSources() {
        QFETCH(int, lastYearCourses);
        QFETCH(QStringList, lastYearCodeList);
        QFETCH(QStringList, subjects);
        ScreenSandbox sb;
        setSchedulingYear();
        if (lastYearCourses > 0)
            writeList(sb, lastYearCourses, QStringLiteral("97"));
        if (!lastYearCodeList.isEmpty())
            CodeListFile::writeLines(sb.path(QStringLiteral("COURSE.L97")), lastYearCodeList);
        QFETCH(int, answer);
        sb.prompts.answer(answer);
        FRMSCCOU* w = openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), QStringLiteral("SCEC"));
        QVERIFY(w);
        QCOMPARE(sb.prompts.texts(), QStringList{"Do you want to use last year's courses as a starting point"});
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Courses '98"));
        RecordFile f(sb.path(QStringLiteral("QEPCL.L98")), CourseRecord::kLength);
        QCOMPARE(f.count(), subjects.size());
        for (int c = 1; c <= subjects.size(); ++c)
            QCOMPARE(CourseRecord(f.read(c)).subject().trimmed(), subjects[c - 1]);
        if (lastYearCourses > 1 && sb.prompts.log.size() == 1 && subjects.size() == lastYearCourses)
            QCOMPARE(sb.readBytes(QStringLiteral("QEPCL.L98")), sb.readBytes(QStringLiteral("QEPCL.L97")));
        if (subjects.first() == u"Homeroom") {
            const CourseRecord algebra(f.read(2));
            QCOMPARE(algebra.raw().left(78),
                     QByteArray("    Algebra     1    YBook 4") + QByteArray(44, ' ') + QByteArray("1     "));
        }
        // The page shows the list, Save is ready and the focus is in row 2.
        QCOMPARE(w->txtbk[1]->text(), subjects.first());
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(focusedCell(w), 7);
        QVERIFY(w->txtbk[0]->isReadOnly());
    }

    // "New list" answered with Cancel leaves this year's list as it was and nothing to save.
    void newListCancelledKeepsTheList() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 4);
        const QByteArray before = sb.readBytes(QStringLiteral("QEPCL.L98"));
        FRMSCCOU* w = openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), QStringLiteral("SCEC"));
        QVERIFY(w);
        QVERIFY(w->PicEdKil->isVisible());
        // Nothing can be typed or saved while the question stands.
        w->txtbk[9]->setFocus();
        QTest::keyClicks(w->txtbk[9], QStringLiteral("x"));
        QVERIFY(!w->sscsave->isEnabled());
        QVERIFY(!w->sscinsert->isEnabled() && !w->sscdelete->isEnabled());
        w->optuse[1]->setChecked(true);
        sb.prompts.answer(int(MsgCancel));
        w->CMDContEC->click();
        QCOMPARE(sb.readBytes(QStringLiteral("QEPCL.L98")), before);
        QVERIFY(!w->sscsave->isEnabled());
        QVERIFY(w->txtbk[9]->isReadOnly());
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("QEPCL.L98")), before);
    }

    void insertAndDelete() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 30);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        w->txtbk[4 * 7 + 1]->setFocus(); // course 5
        QVERIFY(w->sscinsert->isEnabled());
        sb.prompts.answer(int(MsgOk));
        w->sscinsert->click();
        QCOMPARE(w->txtbk[4 * 7]->text(), QString());
        QCOMPARE(w->txtbk[5 * 7]->text(), QStringLiteral("C5"));
        QCOMPARE(w->table().entry(31).code().trimmed(), QStringLiteral("C30"));
        QCOMPARE(w->table().entry(6).firstSection(), 5); // the first section moves with its course
        sb.prompts.answer(int(MsgOk));
        w->sscdelete->click();
        QCOMPARE(w->txtbk[4 * 7]->text(), QStringLiteral("C5"));
        QVERIFY(!w->table().isUsed(31));
        // Not confirmed: nothing moves.
        sb.prompts.answer(int(MsgCancel));
        w->sscdelete->click();
        QCOMPARE(w->txtbk[4 * 7]->text(), QStringLiteral("C5"));
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("CAUTION - continuing will change\n your codes."));
        // A course in row 200 refuses Insert, even with blank courses before it.
        w->table().entry(200).setField(CourseRecord::Code, QStringLiteral("LAST"));
        w->txtbk[7]->setFocus();
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("CAUTION - you cannot insert since\n your file is filled."));
        QCOMPARE(w->txtbk[7]->text(), QStringLiteral("C2"));
    }

    // Credits take a number and Gradeable Y or N: letters never go into Credits, a wrong
    // Gradeable is named, and Save writes nothing until it is mended.
    void creditsAndGradeableChecked_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("credits x") << 2 << "x" << "" << "";
        QTest::newRow("credits 1.255") << 2 << "1.255" << "1.255" << "Credits: enter a number from -99.99 to 99.99.";
        QTest::newRow("gradeable Q") << 3 << "Q" << "Q" << "Gradeable: Q is not Y (on report cards) or N.";
        QTest::newRow("gradeable y") << 3 << "y" << "y" << "";
    }
    void creditsAndGradeableChecked() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 3);
        const QByteArray before = sb.readBytes(QStringLiteral("QEPCL.L98"));
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        QLineEdit* cell = w->txtbk[7 + column];
        cell->setFocus();
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_Delete);
        QTest::keyClicks(cell, typed);
        QCOMPARE(cell->text(), shown);
        w->sscsave->click();
        if (message.isEmpty()) {
            QVERIFY(sb.prompts.texts().filter(QStringLiteral("Enter")).isEmpty());
            return;
        }
        QCOMPARE(sb.prompts.texts().value(0), message);
        QCOMPARE(sb.readBytes(QStringLiteral("QEPCL.L98")), before);
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMSCCOU")));
    }

    // A refused value is not carried off its page by a button's Alt key (which leaves the
    // focus where it is): the message shows, the page stays, and Save never writes it.
    void refusedValueKeepsThePage_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Last") << "ssclast";
        QTest::newRow("Next") << "sscnext";
        QTest::newRow("Insert") << "sscinsert";
    }
    void refusedValueKeepsThePage() {
        QFETCH(QString, button);
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 12);
        const QByteArray before = sb.readBytes(QStringLiteral("QEPCL.L98"));
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        QLineEdit* gradeable = w->txtbk[2 * 7 + 3]; // course 3
        typeOver(gradeable, QStringLiteral("Q"));
        sb.prompts.answer(int(MsgOk));
        w->findChild<QPushButton*>(button)->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Gradeable: Q is not Y (on report cards) or N."));
        QCOMPARE(w->s, 0);
        QCOMPARE(gradeable->text(), QStringLiteral("Q"));
        QCOMPARE(w->txtbk[2 * 7]->text(), QStringLiteral("C3"));
        sb.prompts.answer(int(MsgOk));
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("QEPCL.L98")), before);
    }

    // Under a window manager the screen's window takes the focus back after the message box,
    // a focus-in of its own: the refused text stays selected, so the next key replaces it
    // (a one-character box with its caret at the end took nothing).
    void refusedTextStaysSelectedWhenTheWindowComesBack() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 12);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit* gradeable = w->txtbk[2 * 7 + 3];
        typeOver(gradeable, QStringLiteral("Q"));
        QTest::keyClick(gradeable, Qt::Key_Tab);
        QTRY_VERIFY(gradeable->hasFocus());
        QCOMPARE(gradeable->selectedText(), QStringLiteral("Q"));
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(gradeable, &back);
        QCOMPARE(gradeable->selectedText(), QStringLiteral("Q"));
        QTest::keyClicks(gradeable, QStringLiteral("Y"));
        QCOMPARE(gradeable->text(), QStringLiteral("Y"));
    }

    // Last and First move the current cell: the one left loses its colour, so one cell is
    // marked as current.
    void pagingLeavesOneCurrentCell() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 12);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtbk[2 * 7 + 3]->setFocus();
        w->ssclast->click();
        w->sscfirst->click();
        int marked = 0;
        for (QLineEdit* c : w->txtbk)
            marked += cellBackground(c) == cell_colors::Magenta;
        QCOMPARE(marked, 1);
    }

    void typingOvertypesAndTurnsCommas() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 3);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        QLineEdit* subject = w->txtbk[8];
        subject->setFocus();
        subject->setCursorPosition(0);
        QTest::keyClicks(subject, QStringLiteral("Ab,c"));
        QCOMPARE(subject->text(), QStringLiteral("Ab\\cect C2"));
        sb.prompts.answer(int(MsgOk));
        w->sscsave->click();
        RecordFile f(sb.path(QStringLiteral("QEPCL.L98")), CourseRecord::kLength);
        QCOMPARE(CourseRecord(f.read(2)).subject(), QStringLiteral("Ab\\cect C2  "));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSCCOU")));
    }

    // A new school's list: a text typed past its box keeps what fits, and the cut is said as the
    // box is left, never in silence.
    void typedPastTheWidthIsSaid_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("code") << 0 << "HIST1" << "Code: this box holds at most 4 characters; \"HIST\" is kept.";
        QTest::newRow("subject") << 1 << "World History"
                                 << "Subject: this box holds at most 12 characters; \"World Histor\" is kept.";
        QTest::newRow("books") << 4 << QString(51, u'7')
                               << QStringLiteral("Books (#/#/#): this box holds at most 50 characters; \"%1\" is kept.")
                                      .arg(QString(50, u'7'));
    }
    void typedPastTheWidthIsSaid() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        ScreenSandbox sb;
        setSchedulingYear();
        sb.prompts.answer(int(MsgNo));
        FRMSCCOU* w = openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), QStringLiteral("SCEC"));
        QVERIFY(w);
        sb.prompts.log.clear();
        QLineEdit* cell = w->txtbk[7 + column];
        typeOver(cell, typed);
        QVERIFY(sb.prompts.log.isEmpty());
        w->txtbk[7 + (column + 1) % 5]->setFocus();
        keepScreenShot(w, QStringLiteral("FRMSCCOU_cut_") + QTest::currentDataTag());
        QCOMPARE(sb.prompts.texts(), QStringList{said});
        QCOMPARE(cell->text(), typed.left(cell->maxLength()));
    }

    // Lines the user did not touch are written back byte for byte, whatever blanks lead their
    // fields; the line typed in changes only in its field.
    void untouchedLinesKeepTheirBytes() {
        ScreenSandbox sb;
        setSchedulingYear();
        QList<QByteArray> records = courseRecords(coursesUpTo(12));
        for (QByteArray& r : records) {
            r.replace(16, 5, "  1.5");  // credits as another program right-aligned them
            r.replace(22, 6, " 12/3 "); // books with a leading blank
        }
        writeRecords(sb.path(QStringLiteral("QEPCL.L98")), records);
        FRMSCCOU* w = openEdit(sb);
        QVERIFY(w);
        QLineEdit* subject = w->txtbk[2 * 7 + 1]; // course 3
        subject->setFocus();
        subject->selectAll();
        QTest::keyClicks(subject, QStringLiteral("Latin"));
        sb.prompts.answer(int(MsgOk));
        w->sscsave->click();
        RecordFile f(sb.path(QStringLiteral("QEPCL.L98")), CourseRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n <= 12; ++n) {
            QByteArray want = records[n - 1];
            if (n == 3)
                want.replace(4, 12, "Latin       ");
            QCOMPARE(f.read(n), want);
        }
    }

    // The section counts: a key in a locked cell readies Save, a key that types nothing does not.
    void sectionCountsSaveFlag() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeList(sb, 3);
        FRMSCCOU* w = openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), QStringLiteral("SCAS"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Add Sections '98"));
        QCOMPARE(w->SetMode, QStringLiteral("D"));
        QCOMPARE(focusedCell(w), 5);
        w->txtbk[8]->setFocus();
        QTest::keyClick(w->txtbk[8], Qt::Key_Delete);
        QVERIFY(!w->sscsave->isEnabled());
        QTest::keyClicks(w->txtbk[8], QStringLiteral("z"));
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("Subject C2"));
    }

    // The destroy-or-update question over an existing set shows its first and last lines whole:
    // each label has the height its wrapped text needs and stands inside the box.
    void questionBoxShowsItsLinesWhole() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeExistingSet(sb);
        FRMSCCOU* w = openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), QStringLiteral("SCAS"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->picdesupd->isVisible());
        keepScreenShot(w, QStringLiteral("FRMSCCOU_question"));
        const QList<QPair<QString, QString>> lines{
            {"lbldesupd", " A set of sections already exists."},
            {"lblquestion", "If you make any changes should I destroy the current set or update it?"}};
        for (const auto& [name, start] : lines) {
            auto* l = w->picdesupd->findChild<QLabel*>(name);
            QVERIFY(l && l->isVisible());
            QVERIFY(l->text().startsWith(start));
            QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(name));
            QVERIFY2(w->picdesupd->contentsRect().contains(l->geometry()), qPrintable(name));
        }
    }

    // The counts of an existing set raised and saved through the screen, the students' schedules
    // adjusted; then a new user's close box on a changed list.
    void updateThroughTheScreen() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeExistingSet(sb);
        FRMSCCOU* w = openScreen<FRMSCCOU>(QStringLiteral("FRMSCCOU"), QStringLiteral("SCAS"));
        QVERIFY(w);
        QVERIFY(w->picdesupd->isVisible());
        QVERIFY(w->txtbk[12]->isReadOnly()); // nothing to edit until a choice is made
        w->cmdupd->click();
        QVERIFY(!w->picdesupd->isVisible());
        QCOMPARE(w->NextSectionId, 5);
        typeOver(w->txtbk[12], QStringLiteral("3"));
        QVERIFY(w->sscsave->isEnabled());
        sb.prompts.answer(int(MsgNo)); // the students' schedules
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().mid(0, 1).value(0).left(20), QStringLiteral("Since you changed th"));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("transfer completed")));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSCCOU")));
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        QCOMPARE(sections.count(), 5);
        QCOMPARE(SectionRecord(sections.read(5)).teacher().trimmed(), QStringLiteral("Teacher 4"));
        QCOMPARE(SectionRecord(sections.read(4)).teacher().trimmed(), QString());

        // Closed by its close box with a change pending: No leaves without writing.
        const QByteArray list = sb.readBytes(QStringLiteral("QEPCL.L98"));
        FRMSCCOU* again = openEdit(sb);
        QVERIFY(again);
        typeOver(again->txtbk[9], QStringLiteral("9"));
        sb.prompts.answer(int(MsgNo));
        again->close();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Do you wish to save your work?"));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSCCOU")));
        QCOMPARE(sb.readBytes(QStringLiteral("QEPCL.L98")), list);
    }

    void lastYearCode_data() {
        QTest::addColumn<QString>("item3");
        QTest::addColumn<QString>("item4");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("last");
        QTest::newRow("98 as school year 1") << "98" << "99" << "98" << "97";
        QTest::newRow("00") << "00" << "01" << "00" << "99";
        QTest::newRow("05") << "05" << "06" << "05" << "04";
        QTest::newRow("school year 2: school year 1") << "98" << "99" << "99" << "98";
        QTest::newRow("school year 2, whatever year 1") << "71" << "99" << "99" << "71";
        QTest::newRow("blank year 1") << "" << "99" << "  " << "99";
    }
    void lastYearCode() {
        QFETCH(QString, item3);
        QFETCH(QString, item4);
        QFETCH(QString, year);
        QFETCH(QString, last);
        QCOMPARE(CourseListTable::lastYearCode(item3, item4, year), last);
    }
};

QTEST_MAIN(TestCourseListScreen)
#include "tst_course_list_screen.moc"

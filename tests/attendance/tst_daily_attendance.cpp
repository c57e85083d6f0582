// Daily attendance, opened as the program opens it: choosing the day (look-up, spin, the
// bounded stepping, the warning for a day without attendance and the calendar deletion it
// offers), the failures that must not leave an empty list to save over a file, the entry grid
// (typing, locks, the label beneath a locked cell, paging, Insert, the lists and Apply) and
// the save with what a reopening then shows.
#include "app/register_all.h"
#include "attendance/daily_attendance.h"
#include "attendance_fixture.h"
#include "base/text_file.h"
#include "shell/grid_cells.h"
#include "shell/menu_fixture.h"
#include "shell/paged_grid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {
QDate g_today(1998, 9, 16); // school day 12 of the fixture calendar
QDate fixedToday() { return g_today; }

// DataPath is cleared so that names such as DAYDATE.L98 resolve in the current folder, which is
// the sandbox's. The year is put in the id items and in both year codes, so that the places
// holding the school year agree.
void yearItems() {
    setSchoolItems();
    qep().IdItems[3] = kYear;
    qep().IdItems[4] = QStringLiteral("99");
    qep().IdItems[46] = kYear;
    qep().IdItems[47] = QStringLiteral("99");
    qep().CurrentYearCode = kYear;
    qep().ReportCardYearCode = kYear;
    qep().DataPath.clear();
}

// 130 students named "Pupil 001" ... (record 9 is free), the weekday calendar from 1 September.
QVector<QByteArray> writeSchool(const QList<int>& dayFiles = {}) {
    // The files go out under relative names, so a Sandbox has to exist before this is called. With
    // no dayFiles given, the school has no day taken yet.
    yearItems();
    weekdayCalendar().write(QStringLiteral("DAYDATE.L98"));
    QVector<QByteArray> recs;
    // The number in the name is filled to three digits so that the names sort as the numbers do,
    // Pupil 002 before Pupil 010. The 185 blanks are the day string, one character for each school
    // day.
    for (int n = 1; n <= 130; ++n)
        recs << studentBytes(n, n == 9 ? QString() : QStringLiteral("Pupil %1").arg(n, 3, 10, QLatin1Char('0')),
                             QString(185, u' '));
    writeStudents(QStringLiteral("SDF.L98"), recs);
    writeDayFiles(QStringLiteral("ABS98"), QStringLiteral("ABSTARDY."), dayFiles);
    // Handed back as written, student n at index n - 1, so that a test can compare the stored
    // records byte for byte after a save.
    return recs;
}

FRMATEA* openAttendance() {
    qep().OptionCode = QStringLiteral("ATEA");
    auto* w = qobject_cast<FRMATEA*>(ScreenRegistry::show(QStringLiteral("FRMATEA")));
    if (w) {
        // Several tests follow the focus through QApplication::focusWidget, which answers for the
        // active window, so the window is made active before a test goes on.
        QApplication::setActiveWindow(w);
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

// Opens the screen and starts the day typed.
FRMATEA* openDay(const QString& monthDay) {
    FRMATEA* w = openAttendance();
    if (!w)
        return nullptr;
    // Setting the text does not leave the field, so dateLeft is called by hand to look the day up.
    // It has to come before the click: SSCSTART is enabled by a date that is a school day, and a
    // click on a disabled button does nothing.
    w->TXTDate->setText(monthDay);
    w->dateLeft();
    w->SSCSTART->click();
    return w;
}

bool hasErrorScreen(const ScriptedPrompts& p) {
    for (const auto& a : p.log)
        if (a.kind == u"error")
            return true;
    return false;
}

// Cells are numbered three to a row: 3r is the number, 3r + 1 the code, 3r + 2 the explanation,
// with ten rows and cells 0 to 29 on a page. focusCell comes first so that the grid's current cell
// is the one typed in. The keys go to that cell even if the focus moves on meanwhile.
void typeInCell(FRMATEA* w, int cell, const QString& text) {
    w->grid()->focusCell(cell);
    QTest::keyClicks(w->grid()->txtbk[cell], text);
}
} // namespace

class TestDailyAttendance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        // The screen asks this function for the date instead of the clock. It reads g_today when
        // called, so a test can still change the day before it opens the screen.
        FRMATEA::setToday(&fixedToday);
    }
    void init() {
        // Insert mode is one object for the whole program and would carry over from one test to
        // the next.
        InsertMode::instance().set(false);
        g_today = QDate(1998, 9, 16);
    }
    void cleanup() { closeAllScreens(); }

    // ---- Choosing the day ----

    void opensOnTodaysSchoolDay() {
        Sandbox sb;
        writeSchool();
        FRMATEA* w = openAttendance();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Attendance '98"));
        QCOMPARE(w->FRMDate->title(), QStringLiteral("Attendance - Date '98"));
        QCOMPARE(w->TXTDate->text(), QStringLiteral("09-16"));
        QCOMPARE(w->LBLday->text(), QStringLiteral("09-16-1998 is day 12"));
        QVERIFY(w->SSCSTART->isEnabled());
        // Item 0 is no student, then come the 129 names, and the free record 9 stands last: 131 in
        // all. The tilde sorts after the letters.
        QCOMPARE(w->Cmbs->count(), 131);
        QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("Pupil 001"));
        QCOMPARE(w->Cmbs->itemText(130), QStringLiteral("~ 9 blank"));
        QCOMPARE(w->cmbO->count(), 22);
        QCOMPARE(w->cmbO->itemText(21), QStringLiteral("Z-excused early departure"));
        QVERIFY(!w->sscquit->isEnabled());
        QVERIFY(sb.prompts.log.isEmpty());
    }

    void opensOnASaturday() {
        Sandbox sb;
        writeSchool();
        // Set after init has put the date back and before the screen opens, which is when it is
        // read. 19 September 1998 is a Saturday and not in the weekday calendar.
        g_today = QDate(1998, 9, 19);
        FRMATEA* w = openAttendance();
        QCOMPARE(w->LBLday->text(), QStringLiteral("PLEASE ENTER DATE."));
        QVERIFY(!w->SSCSTART->isEnabled());
        QVERIFY(!w->SPBDate->isVisible());
        QVERIFY(sb.prompts.log.isEmpty()); // no message at load
        QCOMPARE(w->dayText(), QStringLiteral("0"));
    }

    void typedDates() {
        Sandbox sb;
        writeSchool();
        FRMATEA* w = openAttendance();
        w->TXTDate->setText(QStringLiteral("3-15"));
        w->dateLeft();
        QCOMPARE(w->chosenDate(), QStringLiteral("03-15-1999"));
        QVERIFY(w->LBLday->text().startsWith(QStringLiteral("03-15-1999 is day ")));
        QVERIFY(sb.prompts.log.isEmpty());
        w->TXTDate->setText(QStringLiteral("09-19"));
        w->dateLeft();
        QCOMPARE(sb.prompts.texts(), QStringList{"NO MATCH 09-19-1998\nis not listed as a school day.\n"
                                                 "Select ED or reenter today's date (MM-DD)."});
        QCOMPARE(w->LBLday->text(), QStringLiteral("PLEASE ENTER DATE."));
        QVERIFY(!w->SSCSTART->isEnabled());
    }

    void spinSteps_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("day");
        QTest::newRow("down a day") << "09-16" << false << 11;
        QTest::newRow("up a day") << "09-16" << true << 13;
        QTest::newRow("down from day 1 wraps to day 185") << "09-01" << false << 185;
        QTest::newRow("up from day 185 wraps to day 1") << "05-17" << true << 1;
    }
    void spinSteps() {
        QFETCH(QString, from);
        QFETCH(bool, up);
        QFETCH(int, day);
        Sandbox sb;
        writeSchool();
        const DayDateCalendar cal = weekdayCalendar();
        // Guards the table: the row that starts at 05-17 tests the wrap only if this is day 185.
        // Index 184 is day 185.
        QCOMPARE(cal.dates[184], QStringLiteral("05-17-1999"));
        FRMATEA* w = openAttendance();
        w->TXTDate->setText(from);
        w->dateLeft();
        (up ? w->SPBDateUp : w->SPBDateDown)->click();
        QCOMPARE(w->dayText(), QString::number(day));
        QCOMPARE(w->TXTDate->text(), cal.dates[day - 1].left(5));
        QCOMPARE(w->LBLday->text(), cal.dates[day - 1] + QStringLiteral(" is day ") + QString::number(day));
        QVERIFY(w->SSCSTART->isEnabled());
    }

    // A calendar listing no date of its school year: the stepping gives up after a year.
    void steppingIsBounded() {
        Sandbox sb;
        writeSchool();
        weekdayCalendar(105, 9, 1).write(QStringLiteral("DAYDATE.L98")); // the dates of 2005
        FRMATEA* w = openAttendance();
        QVERIFY(w);
        w->spinDown();
        QCOMPARE(w->LBLday->text(), QStringLiteral("PLEASE ENTER DATE."));
        QVERIFY(!w->SSCSTART->isEnabled());
    }

    void missingOrShortCalendar_data() {
        QTest::addColumn<int>("lines"); // -1: no file
        QTest::newRow("missing") << -1;
        QTest::newRow("short") << 100;
    }
    void missingOrShortCalendar() {
        QFETCH(int, lines);
        Sandbox sb;
        writeSchool();
        QFile::remove(QStringLiteral("DAYDATE.L98"));
        if (lines > 0) {
            QStringList l{QStringLiteral(" 0 ,45,90,135,180")};
            l << weekdayCalendar().dates.mid(0, lines);
            writeTextLines(QStringLiteral("DAYDATE.L98"), l);
        }
        FRMATEA* w = openAttendance();
        QVERIFY(!w);
        QVERIFY(hasErrorScreen(sb.prompts));
    }

    // ---- Start and the warning ----

    void dayOneNeedsNoDayBefore() {
        Sandbox sb;
        writeSchool();
        // No day file exists at all, yet no warning comes: day 1 has no day before it that could
        // have been missed.
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        QVERIFY(!w->FRMWarn->isVisible());
        QVERIFY(!w->FRMDate->isVisible());
        QVERIFY(w->newDay());
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Attendance '98 -- 09-01-1998 Day 1"));
        QVERIFY(!w->Check1[0]->isChecked() && !w->Check1[1]->isChecked() && !w->Check1[2]->isChecked());
        QVERIFY(!w->grid()->isCellLocked(0) && !w->grid()->isCellLocked(2));
        QVERIFY(w->sscquit->isEnabled() && w->Cmbs->isEnabled());
        QCOMPARE(w->grid()->lblpage->text(), QStringLiteral("Pg  1"));
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[0]);
    }

    void warningThenIgnore() {
        Sandbox sb;
        // Days 1 to 10 have files and day 11 has none, so starting day 12 brings the warning about
        // 11.
        writeSchool(QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        FRMATEA* w = openDay(QStringLiteral("09-16"));
        QVERIFY(w->FRMWarn->isVisible());
        QVERIFY(w->lblwarn->text().startsWith(
            QStringLiteral("WARNING it does not appear that you took attendance on day 11.  If you did not have school")));
        QVERIFY(w->grid()->isCellLocked(0));
        w->SSCignore->click();
        QVERIFY(!w->FRMWarn->isVisible());
        QVERIFY(w->newDay());
        QVERIFY(!w->grid()->isCellLocked(0));
    }

    // Edit Calendar deletes the day without school, keeps quarter 1 whole, moves the later day
    // files and day strings, and opens the chosen date as its new day with the notes screen.
    void editCalendarDeletesTheDay() {
        Sandbox sb;
        // Day 46 is the gap: days 1 to 45 have files, and the file of day 48 is there to be moved
        // by the deletion.
        QList<int> files;
        for (int d = 1; d <= 45; ++d)
            files << d;
        files << 48;
        const QVector<QByteArray> recs = writeSchool(files);
        QVector<QByteArray> coded = recs;
        coded[4] = studentBytes(5, QStringLiteral("Pupil 005"), patternDays(5));
        writeStudents(QStringLiteral("SDF.L98"), coded);
        const DayDateCalendar cal = weekdayCalendar();
        const QString chosen = cal.dates[46].left(5); // day 47
        FRMATEA* w = openDay(chosen);
        QVERIFY(w->lblwarn->text().contains(QStringLiteral("on day 46.")));
        w->SSCEDcal->click();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMATED")));
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("ATEA"));
        QCOMPARE(w->dayText(), QStringLiteral("46"));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Attendance '98 -- ") + cal.dates[46] + QStringLiteral(" Day 46"));
        QVERIFY(!w->FRMWarn->isVisible());
        QVERIFY(w->newDay());
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("The day has been deleted from your calendar")));
        QWidget* notes = ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"));
        QVERIFY(notes && notes->isVisible());

        const QStringList lines = readTextLines(QStringLiteral("DAYDATE.L98"));
        // Day 46 is the first day of quarter 2. Quarter 1 keeps its end at 45 and the later ends
        // go down by one, 90 to 89, 135 to 134 and 180 to 179.
        QCOMPARE(lines[0], QStringLiteral(" 0 ,45,89,134,179"));
        QCOMPARE(lines[46], cal.dates[46]); // day 46 is now the chosen date
        QCOMPARE(lines[45], cal.dates[44]);
        // The value is the number the file was written for: the file of day 48 now bears the name
        // of day 47.
        QCOMPARE(dayFilesIn(QStringLiteral("ABS98"), QStringLiteral("ABSTARDY.")).value(47), 48);
        const QString was = patternDays(5);
        // The string loses the character at index 45, day 46, and gains a blank at the end: 45 +
        // 139 + 1 characters are 185 again, so what follows in the record does not shift.
        QCOMPARE(fromStored(readRecord(QStringLiteral("SDF.L98"), 5).mid(322, 185)), was.left(45) + was.mid(46) + u' ');
        QCOMPARE(readRecord(QStringLiteral("SDF.L98"), 6), coded[5]); // a blank day string stays blank
    }

    // A day file that is there but cannot be read: the error screen, and the screen goes
    // rather than offering an empty list to save over it.
    void unreadableDayFileLeaves() {
        Sandbox sb;
        // Day 11 has a file, so the warning does not stand between the start and the reading of
        // day 12.
        writeSchool({11});
        QDir().mkpath(QStringLiteral("ABS98/ABSTARDY.12"));
        FRMATEA* w = openDay(QStringLiteral("09-16"));
        QVERIFY(hasErrorScreen(sb.prompts));
        // The screen can still be asked after it has closed, as its deletion waits for the event
        // loop.
        QVERIFY(w->isUnloaded());
        QVERIFY(QFileInfo(QStringLiteral("ABS98/ABSTARDY.12")).isDir());
    }

    // ---- The grid ----

    void typingOnANewDay() {
        Sandbox sb;
        writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        typeInCell(w, 0, QStringLiteral("123"));
        // The third digit fills the number cell and the focus goes on by itself. Shorter numbers
        // need the Return key.
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[1]);
        QCOMPARE(w->lblstud[0]->text(), QStringLiteral("Pupil 123"));
        QVERIFY(w->sscsave->isEnabled());
        QTest::keyClick(w->grid()->txtbk[1], Qt::Key_C); // no such code
        QCOMPARE(w->grid()->txtbk[1]->text(), QString());
        QTest::keyClick(w->grid()->txtbk[1], Qt::Key_S);
        QCOMPARE(w->grid()->txtbk[1]->text(), QStringLiteral("S"));
        QCOMPARE(w->lbloff[0]->text(), QStringLiteral("sick"));
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[2]);
        QTest::keyClicks(w->grid()->txtbk[2], QStringLiteral("flu, fever"));
        QCOMPARE(w->grid()->txtbk[2]->text(), QStringLiteral("flu\\ fever"));
        typeInCell(w, 3, QStringLiteral("200")); // past the last student: emptied
        QCOMPARE(w->grid()->txtbk[3]->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[3]);
    }

    void existingDayOfTwelveLines() {
        Sandbox sb;
        writeSchool({11});
        QByteArray file;
        // A line holds 1000 plus the student's number, then the code: 1001A to 1012A. The number
        // is four digits wide, so the code stands at a fixed place.
        for (int n = 1; n <= 12; ++n)
            file += QByteArray::number(1000 + n) + "A\r\n";
        sb.writeBytes(QStringLiteral("ABS98/ABSTARDY.12"), file);
        FRMATEA* w = openDay(QStringLiteral("09-16"));
        QVERIFY(!w->newDay());
        // Numbers and explanations are locked, codes are not. That is why the focus below goes to
        // cell 1 and not to cell 0.
        QVERIFY(w->Check1[0]->isChecked() && !w->Check1[1]->isChecked() && w->Check1[2]->isChecked());
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[1]); // the number is locked
        QCOMPARE(w->grid()->txtbk[0]->text(), QStringLiteral("1"));
        QCOMPARE(w->lblstud[0]->text(), QStringLiteral("Pupil 001"));
        QCOMPARE(w->lbloff[0]->text(), QStringLiteral("absent"));
        // Twelve rows at ten to a page: page 2 shows row 11 in cells 0 to 2 and row 12 in cells 3
        // to 5. The focus goes to the code of the last row in use, cell 4.
        w->grid()->ssclast->click();
        QCOMPARE(w->grid()->lblpage->text(), QStringLiteral("Pg  2"));
        QCOMPARE(w->grid()->txtbk[0]->text(), QStringLiteral("11"));
        QCOMPARE(w->grid()->txtbk[3]->text(), QStringLiteral("12"));
        QCOMPARE(w->grid()->txtbk[6]->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[4]);
        QVERIFY(!w->grid()->sscinsert->isEnabled());
        QVERIFY(!w->grid()->sscdelete->isEnabled());
    }

    // A click where a locked number cell lies reaches the label beneath it: an empty number
    // may then be typed, a student's number stays locked.
    void clickOnALockedCell() {
        Sandbox sb;
        writeSchool({11});
        sb.writeBytes(QStringLiteral("ABS98/ABSTARDY.12"), "1005A\r\n");
        FRMATEA* w = openDay(QStringLiteral("09-16"));
        // The click goes to the window at the cell's position, not to the cell itself, so that Qt
        // picks the widget lying there. Sent to the cell, it would pass by the label that this
        // test is about.
        auto clickCell = [w](int i) {
            QLineEdit* c = w->grid()->txtbk[i];
            const QPoint at = c->mapTo(w, c->rect().center());
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
        };
        QVERIFY(w->grid()->isCellLocked(0) && w->grid()->isCellLocked(3));
        clickCell(3); // row 2: no student yet
        QVERIFY(!w->grid()->isCellLocked(3));
        clickCell(0); // student 5's number
        QVERIFY(w->grid()->isCellLocked(0));
        clickCell(2); // an explanation
        QVERIFY(!w->grid()->isCellLocked(2));
        // A click on the lock's box unlocks the column.
        w->Check1[0]->click();
        QVERIFY(!w->grid()->isCellLocked(0));
    }

    void enterTurnsThePageOnANewDay() {
        Sandbox sb;
        writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        w->grid()->focusCell(29);
        QTest::keyClick(w->grid()->txtbk[29], Qt::Key_Return);
        QCOMPARE(w->grid()->pageTop(), 10);
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[0]);
        // From page top 10, 48 steps reach 490, the last page of 500 rows. The other 12 clicks
        // must leave it there, as must Return in the last cell.
        for (int i = 0; i < 60; ++i)
            w->grid()->SSCNEXT->click();
        QCOMPARE(w->grid()->pageTop(), 490);
        QCOMPARE(w->grid()->lblpage->text(), QStringLiteral("Pg  50"));
        w->grid()->focusCell(29);
        QTest::keyClick(w->grid()->txtbk[29], Qt::Key_Return);
        QCOMPARE(w->grid()->pageTop(), 490);
    }

    void insertOnANewDay() {
        Sandbox sb;
        writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        for (int r = 0; r < 5; ++r)
            w->grid()->txtbk[3 * r]->setText(QString::number(r + 1));
        w->grid()->focusCell(6); // row 3
        QVERIFY(w->grid()->sscinsert->isEnabled());
        w->grid()->sscinsert->click();
        // Rows count from 0, so the insertion at row 3 is rows[2]. An empty row holds 1000, a
        // student number of 0, which the grid shows as an empty cell. Rows 3 to 5 move down by
        // one.
        const QVector<AttendanceRow> rows = w->rows();
        QCOMPARE(rows[1].number, QStringLiteral("1002"));
        QCOMPARE(rows[2].number, QStringLiteral("1000"));
        QCOMPARE(rows[3].number, QStringLiteral("1003"));
        QCOMPARE(rows[5].number, QStringLiteral("1005"));
        QCOMPARE(w->grid()->txtbk[6]->text(), QString());
        QVERIFY(w->sscsave->isEnabled());
    }

    void listsAndApply() {
        Sandbox sb;
        writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        w->grid()->focusCell(3); // row 2
        const int pos = w->Cmbs->findText(QStringLiteral("Pupil 042"));
        // Choosing an item from code does not send activated, so the signal is sent by hand as a
        // user's choice would.
        emit w->Cmbs->activated(pos);
        QCOMPARE(w->lblsn->text(), QStringLiteral("S 42"));
        QVERIFY(w->SSCsn->isEnabled());
        w->SSCsn->click();
        QCOMPARE(w->grid()->txtbk[3]->text(), QStringLiteral("42"));
        QCOMPARE(w->lblstud[1]->text(), QStringLiteral("Pupil 042"));
        // Apply moves on to the next cell of the row, so the code chosen next lands in cell 4
        // without another focus change.
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[4]);
        emit w->cmbO->activated(10); // "N-transferred"
        QCOMPARE(w->lblsn->text(), QStringLiteral("R-N"));
        w->SSCsn->click();
        QCOMPARE(w->grid()->txtbk[4]->text(), QStringLiteral("N"));
        QCOMPARE(w->lbloff[1]->text(), QStringLiteral("transferred"));
        QCOMPARE(QApplication::focusWidget(), w->grid()->txtbk[5]);
    }

    // ---- Saving ----

    // A new day is sorted and saved, and opens again as saved.
    void saveAndReopen() {
        Sandbox sb;
        const QVector<QByteArray> recs = writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        typeInCell(w, 0, QStringLiteral("7"));
        QTest::keyClick(w->grid()->txtbk[0], Qt::Key_Return);
        QTest::keyClick(w->grid()->txtbk[1], Qt::Key_T);
        typeInCell(w, 3, QStringLiteral("23"));
        QTest::keyClick(w->grid()->txtbk[3], Qt::Key_Return);
        QTest::keyClick(w->grid()->txtbk[4], Qt::Key_A);
        QTest::keyClicks(w->grid()->txtbk[5], QStringLiteral("bus"));
        w->sscsave->click();
        QVERIFY(w->isUnloaded());
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.1")), QByteArray("1023Abus\r\n1007T\r\n"));
        // Every record is compared, not just the two changed. Day d is at offset 322 + d - 1, so
        // day 1 is at 322; the rest of the record has to stay as it was.
        for (int n = 1; n <= 130; ++n) {
            QByteArray want = recs[n - 1];
            if (n == 7)
                want[322] = 'T';
            if (n == 23)
                want[322] = 'A';
            QCOMPARE(readRecord(QStringLiteral("SDF.L98"), n), want);
        }
        // Deletes the closed screen now rather than at the next turn of the event loop, so the
        // reopening does not meet the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = openDay(QStringLiteral("09-01"));
        QVERIFY(!w->newDay());
        QCOMPARE(w->grid()->txtbk[0]->text(), QStringLiteral("23"));
        QCOMPARE(w->grid()->txtbk[1]->text(), QStringLiteral("A"));
        QCOMPARE(w->grid()->txtbk[2]->text(), QStringLiteral("bus"));
        QCOMPARE(w->grid()->txtbk[3]->text(), QStringLiteral("7"));
    }

    // Two machines add rows to one new day: the rows the other saved meanwhile stay in the day
    // file, and every student's day string holds the code the file gives.
    void anotherMachinesRowsOfTheDayStay() {
        Sandbox sb;
        const QVector<QByteArray> recs = writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        QVERIFY(w->newDay());
        typeInCell(w, 0, QStringLiteral("7"));
        QTest::keyClick(w->grid()->txtbk[0], Qt::Key_Return);
        QTest::keyClick(w->grid()->txtbk[1], Qt::Key_A);
        QProcess other;
        // A second process saves students 1 to 3 with code T for day 1. It runs after this screen
        // found no day file and has to end before the save below, so the save meets a file the
        // screen has not read.
        other.start(QStringLiteral(DAY_SAVE_HELPER), {sb.path(), kYear, QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("3")});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);
        w->sscsave->click();
        QVERIFY(w->isUnloaded());
        const QStringList lines = readTextLines(QStringLiteral("ABS98/ABSTARDY.1"));
        QCOMPARE(lines.size(), 4);
        for (const QString& want : {QStringLiteral("1001T"), QStringLiteral("1002T"), QStringLiteral("1003T"), QStringLiteral("1007A")})
            QVERIFY2(lines.contains(want), qPrintable(lines.join(u' ')));
        for (int n = 1; n <= 130; ++n) {
            QByteArray want = recs[n - 1];
            if (n <= 3)
                want[322] = 'T';
            if (n == 7)
                want[322] = 'A';
            QCOMPARE(readRecord(QStringLiteral("SDF.L98"), n), want);
        }
    }

    // An existing day: a changed number moves the code from one day string to the other.
    void changedNumberOnAnExistingDay() {
        Sandbox sb;
        writeSchool({11});
        sb.writeBytes(QStringLiteral("ABS98/ABSTARDY.12"), "1023A\r\n");
        {
            // The block closes the record file before the screen opens it. Offset 322 + 11 is day
            // 12, set to agree with the day file.
            RecordFile f(QStringLiteral("SDF.L98"), 512);
            QByteArray r = f.read(23);
            r[322 + 11] = 'A';
            f.write(23, r);
        }
        FRMATEA* w = openDay(QStringLiteral("09-16"));
        w->Check1[0]->click();
        w->grid()->focusCell(0);
        // Selecting first makes the typed 24 replace the whole of 23 wherever the cursor stands.
        w->grid()->txtbk[0]->selectAll();
        QTest::keyClicks(w->grid()->txtbk[0], QStringLiteral("24"));
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.12")), QByteArray("1024A\r\n"));
        QCOMPARE(readRecord(QStringLiteral("SDF.L98"), 23).at(322 + 11), ' ');
        QCOMPARE(readRecord(QStringLiteral("SDF.L98"), 24).at(322 + 11), 'A');
    }

    // A save that fails says so; the screen stays with its list.
    void failedSaveKeepsTheList() {
        Sandbox sb;
        const QVector<QByteArray> recs = writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        typeInCell(w, 0, QStringLiteral("7"));
        // Made after the start, when the day already counted as new. At the start it would have
        // closed the screen, and here it makes the writing of the day file fail.
        QDir().mkpath(QStringLiteral("ABS98/ABSTARDY.1")); // taken by a folder since
        w->sscsave->click();
        QVERIFY(!w->isUnloaded());
        QVERIFY(sb.prompts.texts().last().startsWith(QStringLiteral("The day was not saved:")));
        QCOMPARE(w->grid()->txtbk[0]->text(), QStringLiteral("7"));
        // The student's record has not changed either, so it carries no code for a day whose file
        // was not written.
        QCOMPARE(readRecord(QStringLiteral("SDF.L98"), 7), recs[6]);
    }

    void quitAndCloseBox() {
        Sandbox sb;
        writeSchool();
        FRMATEA* w = openDay(QStringLiteral("09-01"));
        typeInCell(w, 0, QStringLiteral("7"));
        // The answer is set before close, since the question is asked within that call.
        sb.prompts.answer(MsgNo);
        w->close();
        QVERIFY(w->isUnloaded());
        QCOMPARE(sb.prompts.texts(), QStringList{"Do you wish to save your work?"});
        QVERIFY(!QFile::exists(QStringLiteral("ABS98/ABSTARDY.1")));
    }
};

QTEST_MAIN(TestDailyAttendance)
#include "tst_daily_attendance.moc"

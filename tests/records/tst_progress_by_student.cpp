// Progress entry by student through the screen registry: the student list and number box, the
// read-only labels with their grade names, the 288 cells, the save of what was changed, Quit,
// "&Add new student" and the close question.
#include "app/register_all.h"
#include "base/record_file.h"
#include "progress_fixture.h"
#include "records/data/progress_student_entry.h"
#include "records/progress_by_student.h"
#include "shell/grid_cells.h"
#include "shell/screen_registry.h"
#include "students/data/report_card_record.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qm;
using namespace qm::test;

namespace {
FRMSPES* openByStudent(const QString& schoolLevel = QStringLiteral("H")) {
    qep().OptionCode = QStringLiteral("SPES");
    qep().CurrentYearCode = kProgressYear;
    qep().DataPath = QStringLiteral("data\\");
    qep().setItem(41, schoolLevel);
    auto* s = qobject_cast<FRMSPES*>(ScreenRegistry::show(QStringLiteral("FRMSPES")));
    if (s)
        s->resize(1000, 620);
    return s;
}

void pick(FRMSPES* s, int number) {
    const int position = s->nst(number);
    QVERIFY(position > 0);
    s->Cmbs->setCurrentIndex(position);
    emit s->Cmbs->activated(position);
}

void setGrade(const Sandbox& sb, int n, const QString& code) {
    RecordFile f(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
    ReportCardRecord r(f.read(n));
    r.setGradeCode(code);
    f.write(n, r.raw());
}
// A roster student the progress file has no record for yet (number 15).
void addRosterStudentPastTheProgressFile(const Sandbox& sb) {
    RecordFile f(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
    ReportCardRecord r;
    r.setName(QStringLiteral("Later, Lou"));
    f.append(r.raw());
}

} // namespace

class TestProgressByStudent : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        if (auto* w = qobject_cast<QepScreen*>(ScreenRegistry::find(QStringLiteral("FRMSPES"))))
            w->closeFromCode();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSPES")));
    }

    // The list: the empty entry first, then the names in text order, a free record as "~ n blank".
    void studentList() {
        Sandbox sb;
        writeProgressSchool(sb);
        {
            RecordFile f(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
            ReportCardRecord r(f.read(4));
            r.setName(QStringLiteral(" left school"));
            f.write(4, r.raw());
            ReportCardRecord z(f.read(9));
            z.setName(QStringLiteral("aardvark, Zed"));
            f.write(9, z.raw());
        }
        FRMSPES* s = openByStudent();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("QEP - Student Progress Report '98"));
        QCOMPARE(s->rosterCount(), 14);
        QCOMPARE(s->Cmbs->count(), 15);
        QCOMPARE(s->Cmbs->itemText(0), QString());
        QCOMPARE(s->Cmbs->itemText(1), QStringLiteral("aardvark, Zed"));
        QCOMPARE(s->Cmbs->itemText(2), QStringLiteral("Pupil01, Ann"));
        QCOMPARE(s->Cmbs->itemText(14), QStringLiteral("~ 4 blank"));
        QCOMPARE(s->Cmbs->itemData(14).toInt(), 4);
        QCOMPARE(s->Cmbs->currentIndex(), -1);
        QCOMPARE(s->Cmbs->placeholderText(), QStringLiteral("Students"));
        QVERIFY(!s->SSCsn->isEnabled());
        QVERIFY(!s->sspcontrol->isEnabled());
        QVERIFY(!s->txtbk[0]->isEnabled());
        progressShot(s, QStringLiteral("progress_by_student_chooser"));

        pick(s, 12);
        QCOMPARE(s->lblstn->text(), QStringLiteral(" 12"));
        QCOMPARE(s->lblname->text(), QStringLiteral("Pupil12, Ann"));
        QVERIFY(s->SSCsn->isEnabled());
        // By number: a number no entry carries chooses the empty entry and 0.
        s->txtstnu->setText(QStringLiteral("7"));
        QCOMPARE(s->lblstn->text(), QStringLiteral(" 7"));
        QCOMPARE(s->Cmbs->currentText(), QStringLiteral("Pupil07, Ann"));
        s->txtstnu->setText(QStringLiteral("99"));
        QCOMPARE(s->Cmbs->currentIndex(), 0);
        QCOMPARE(s->lblstn->text(), QStringLiteral(" 0"));
        // Edit with no student does nothing.
        s->SSCsn->click();
        QVERIFY(s->frminpst->isVisible());
    }

    void gradeNames_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("E, D") << "E" << "D" << "Kindergarden";
        QTest::newRow("E, C") << "E" << "C" << "Senior";
        QTest::newRow("E, small f") << "E" << "f" << "Nursery";
        QTest::newRow("E, 1") << "E" << "1" << "First";
        QTest::newRow("H, 3") << "H" << "3" << "Junior";
        QTest::newRow("H, 8") << "H" << "8" << "Eighth";
        QTest::newRow("H, 9") << "H" << "9" << "";
        QTest::newRow("H, D") << "H" << "D" << "";
        QTest::newRow("blank") << "H" << " " << "Faculty";
        QTest::newRow("not a digit") << "E" << "x" << "Faculty";
    }
    void gradeNames() {
        QFETCH(QString, level);
        QFETCH(QString, code);
        QFETCH(QString, name);
        Sandbox sb;
        writeProgressSchool(sb);
        setGrade(sb, 5, code);
        FRMSPES* s = openByStudent(level);
        pick(s, 5);
        s->SSCsn->click();
        QCOMPARE(s->lblgrade->text(), name);
    }

    // Edit shows the stored characters; Save writes only the cells changed, under the record's
    // lock: the heading, date and totals stay, and so does what another machine saved meanwhile.
    void editAndSave() {
        Sandbox sb;
        writeProgressSchool(sb);
        {
            RecordFile f(progressPath(sb, QStringLiteral("PRREPORT.L")), ProgressReportRecord::kLength);
            ProgressReportRecord p(f.read(3));
            p.setAsOfDate(QStringLiteral("10-30-1998"));
            p.setElement(ProgressReportRecord::entryElement(1, 1, 5), QStringLiteral(" 4"));
            f.write(3, p.raw());
        }
        FRMSPES* s = openByStudent();
        pick(s, 3);
        s->SSCsn->click();
        QVERIFY(!s->frminpst->isVisible());
        QVERIFY(s->sspcontrol->isEnabled());
        QVERIFY(!s->sscsave->isEnabled());
        QCOMPARE(s->LblHR->text(), QStringLiteral("7A "));
        QCOMPARE(s->lblgrade->text(), QStringLiteral("Senior")); // code 4, not elementary
        QCOMPARE(s->lbldat->text(), QStringLiteral("10-30-1998"));
        QCOMPARE(s->lblat[0]->text(), QStringLiteral("3 "));
        QCOMPARE(s->lblat[3]->text(), QStringLiteral("1 "));
        QCOMPARE(s->lblcn[1]->text(), QStringLiteral("  2"));
        QCOMPARE(s->lblcour[1]->text(), QStringLiteral("Algebra"));
        QCOMPARE(s->lblcour[13]->text(), QStringLiteral("MR. SMITH"));
        QCOMPARE(s->lblcn[5]->text(), QStringLiteral("   "));
        QCOMPARE(s->lblcour[5]->text(), QString());
        QCOMPARE(s->txtbk[5]->text(), QStringLiteral(" 4")); // as stored
        QCOMPARE(s->txtbk[24]->text(), sampleProgressEntry(3, 2).Status);
        QCOMPARE(s->txtbk[24 * 2 + 6 + 5]->text(), QStringLiteral("3 "));
        for (QLineEdit* c : s->txtbk)
            QVERIFY(c->isEnabled());
        progressShot(s, QStringLiteral("progress_by_student_edit"));

        s->txtbk[24 + 12]->setText(QStringLiteral("F"));    // slot 2, quarter 3 status
        s->txtbk[287]->setText(QStringLiteral("7"));         // slot 12, quarter 4 comment
        s->txtbk[5]->setText(QStringLiteral("4"));           // " 4" shown trimmed: no change
        s->sscsave->setEnabled(true);
        // Meanwhile another machine saves slot 3 of this student.
        {
            RecordFile f(progressPath(sb, QStringLiteral("PRREPORT.L")), ProgressReportRecord::kLength);
            ProgressReportRecord p(f.read(3));
            p.setElement(ProgressReportRecord::entryElement(3, 3, 0), QStringLiteral("D"));
            f.write(3, p.raw());
        }
        const QByteArray before = progressRecordBytes(sb, 3);
        s->sscsave->click();
        QByteArray expected = before;
        expected[ProgressReportRecord::entryOffset(2, 3)] = 'F';
        expected.replace(ProgressReportRecord::entryOffset(12, 4) + 5, 2, "7 ");
        QCOMPARE(progressRecordBytes(sb, 3), expected);
        // Save ends as Quit does.
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(!s->sspcontrol->isEnabled());
        QVERIFY(!s->sscsave->isEnabled());
        QVERIFY(!s->txtbk[0]->isEnabled());
        QCOMPARE(int(sb.prompts.log.size()), 0);
        s->close(); // nothing pending: no question
        QCOMPARE(int(sb.prompts.log.size()), 0);
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSPES")));
    }

    void quitWritesNothing() {
        Sandbox sb;
        writeProgressSchool(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("data/PRREPORT.L98"));
        FRMSPES* s = openByStudent();
        pick(s, 2);
        s->SSCsn->click();
        s->txtbk[0]->setText(QStringLiteral("Z"));
        s->sscsave->setEnabled(true);
        s->sscquit->click();
        QVERIFY(s->frminpst->isVisible());
        QVERIFY(!s->sscsave->isEnabled());
        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")), before);
    }

    // Keys: Enter moves on and marks the work unsaved, from the last cell to the first; Up and
    // Down stay in the cell; typing overtypes; the focused cell is magenta, a clicked one white.
    void keys() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPES* s = openByStudent();
        pick(s, 2);
        s->SSCsn->click();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        s->txtbk[10]->setFocus();
        QCOMPARE(cellBackground(s->txtbk[10]), cell_colors::Magenta);
        QTest::keyClick(s->txtbk[10], Qt::Key_Return);
        QVERIFY(s->sscsave->isEnabled());
        QCOMPARE(s->currentCell(), 11);
        QVERIFY(s->txtbk[11]->hasFocus());
        s->txtbk[287]->setFocus();
        QTest::keyClick(s->txtbk[287], Qt::Key_Return);
        QCOMPARE(s->currentCell(), 0);
        QTest::keyClick(s->txtbk[0], Qt::Key_Down);
        QCOMPARE(s->currentCell(), 0);
        QVERIFY(s->txtbk[0]->hasFocus());
        QTest::keyClick(s->txtbk[0], Qt::Key_Up);
        QVERIFY(s->txtbk[0]->hasFocus());
        s->txtbk[29]->setFocus();
        QTest::keyClicks(s->txtbk[29], QStringLiteral("1,"));
        QCOMPARE(s->txtbk[29]->text(), QStringLiteral("1,")); // a comma is kept here
        QTest::mouseClick(s->txtbk[40], Qt::LeftButton);
        QCOMPARE(cellBackground(s->txtbk[40]), cell_colors::Focused);
        QCOMPARE(cellBackground(s->txtbk[29]), cell_colors::Green);
    }

    // Once a student is open the cells show at once, take typing, and stand first in the Tab
    // order, in index order, before the chooser's and the panel's controls.
    void cellsOnViewAndInTabOrder() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPES* s = openByStudent();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        pick(s, 2);
        s->SSCsn->click();
        auto* cell = s->findChild<QLineEdit*>(QStringLiteral("txtbk_100"));
        QVERIFY(cell);
        QVERIFY(cell->isVisible());
        QVERIFY(cell->isEnabled());
        QStringList chain;
        for (QWidget* w = s->nextInFocusChain(); w != s; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w->objectName();
        const qsizetype first = chain.indexOf(QStringLiteral("txtbk_0"));
        QVERIFY(first >= 0);
        chain = chain.mid(first) + chain.mid(0, first); // the chain is a ring
        QStringList expected;
        for (int i = 0; i < FRMSPES::kCells; ++i)
            expected << QStringLiteral("txtbk_%1").arg(i);
        expected << QStringList{"txtstnu", "Cmbs", "SSCsn", "sscnn", "SSCExit", "sscsave", "sscquit"};
        QCOMPARE(chain, expected);
        cell->setFocus();
        QTest::keyClicks(cell, QStringLiteral("3"));
        QVERIFY(s->sscsave->isEnabled());
    }

    void closeQuestion() {
        Sandbox sb;
        writeProgressSchool(sb);
        FRMSPES* s = openByStudent();
        pick(s, 2);
        s->SSCsn->click();
        s->txtbk[1]->setText(QStringLiteral("4"));
        s->sscsave->setEnabled(true);
        sb.prompts.answer(int(MsgYes));
        s->close();
        QCOMPARE(sb.prompts.texts(), QStringList{"Do you wish to save your work?"});
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMSPES")));
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 2)).entry(1, 1).AttitudeAttention, QStringLiteral("4"));
        QVERIFY(s->frminpst->isVisible());
    }

    // "&Add new student" takes the number after the file's last record at that moment, so a
    // second addition never overwrites the first; the heading comes from the roster record of
    // that number when there is one, else blanks.
    void addNewStudents() {
        Sandbox sb;
        writeProgressSchool(sb);
        {
            // The roster has a 15th student the progress file does not have yet.
            RecordFile f(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
            ReportCardRecord r;
            r.setName(QStringLiteral("Newman, Ned"));
            r.setHomeroom(QStringLiteral("8C"));
            r.setGradeCode(QStringLiteral("2"));
            f.append(r.raw());
        }
        FRMSPES* s = openByStudent();
        pick(s, 2);
        s->SSCsn->click(); // the buffer now holds student 2's record
        s->sscquit->click();
        s->sscnn->click();
        QCOMPARE(s->lblstn->text(), QStringLiteral("15"));
        QCOMPARE(s->lblname->text(), QString());
        QCOMPARE(s->txtbk[0]->text(), QString());
        QVERIFY(s->txtbk[0]->isEnabled());
        s->txtbk[0]->setText(QStringLiteral("P"));
        s->txtbk[5]->setText(QStringLiteral("7"));
        s->sscsave->setEnabled(true);
        s->sscsave->click();
        s->sscnn->click();
        QCOMPARE(s->lblstn->text(), QStringLiteral("16"));
        s->txtbk[24]->setText(QStringLiteral("D"));
        s->sscsave->setEnabled(true);
        s->sscsave->click();

        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")).size(), 16 * 384);
        ProgressReportRecord expected15 = ProgressReportRecord::blankFor(ReportCardRecord(rosterRecordBytes(sb, 15)));
        expected15.setEntry(1, 1, ProgressEntry{QStringLiteral("P"), {}, {}, {}, {}, QStringLiteral("7")});
        QCOMPARE(progressRecordBytes(sb, 15), expected15.raw());
        ProgressReportRecord expected16 = ProgressReportRecord::blankFor(QString(), QString(), QString());
        expected16.setEntry(2, 1, ProgressEntry{QStringLiteral("D"), {}, {}, {}, {}, {}});
        QCOMPARE(progressRecordBytes(sb, 16), expected16.raw());
    }

    // Two machines adding at once: the later save takes the next number instead of the first's.
    void addedNumberTakenMeanwhile() {
        Sandbox sb;
        writeProgressSchool(sb);
        RecordFile roster(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
        RecordFile progress(progressPath(sb, QStringLiteral("PRREPORT.L")), ProgressReportRecord::kLength);
        QStringList first(288, QStringLiteral(" ")), second(288, QStringLiteral(" "));
        first[0] = QStringLiteral("P");
        second[0] = QStringLiteral("F");
        QCOMPARE(saveAddedStudent(progress, roster, 15, first), 15);
        QCOMPARE(saveAddedStudent(progress, roster, 15, second), 16);
        QCOMPARE(ProgressReportRecord(progress.read(15)).entry(1, 1).Status, QStringLiteral("P"));
        QCOMPARE(ProgressReportRecord(progress.read(16)).entry(1, 1).Status, QStringLiteral("F"));
    }

    // A progress file another machine replaced whole after it was opened here: neither adding a
    // student nor completing the file writes into the old copy.
    void replacedFileTakesNoNewRecord_data() {
        QTest::addColumn<bool>("extend");
        QTest::newRow("a student added") << false;
        QTest::newRow("the file completed from the roster") << true;
    }
    void replacedFileTakesNoNewRecord() {
        QFETCH(bool, extend);
        Sandbox sb;
        writeProgressSchool(sb);
        addRosterStudentPastTheProgressFile(sb);
        RecordFile roster(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
        const QString path = progressPath(sb, QStringLiteral("PRREPORT.L"));
        RecordFile progress(path, ProgressReportRecord::kLength);
        QVERIFY(replaceFileByRename(path));
        const QByteArray onDisk = sb.readBytes(QStringLiteral("data/PRREPORT.L98"));
        try {
            if (extend)
                extendProgressFile(progress, roster);
            else
                saveAddedStudent(progress, roster, 15, QStringList(288, QStringLiteral("P")));
            QFAIL("a record went into the replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(progress.count(), 14);
        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")), onDisk);
    }

    // A roster student the by-class screen has not seen yet: Edit completes the file first.
    void editPastTheProgressFile() {
        Sandbox sb;
        writeProgressSchool(sb);
        addRosterStudentPastTheProgressFile(sb);
        FRMSPES* s = openByStudent();
        pick(s, 15);
        s->SSCsn->click();
        QVERIFY(!s->frminpst->isVisible());
        QCOMPARE(sb.readBytes(QStringLiteral("data/PRREPORT.L98")).size(), 15 * 384);
        s->txtbk[0]->setText(QStringLiteral("P"));
        s->sscsave->setEnabled(true);
        s->sscsave->click();
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 15)).name().trimmed(), QStringLiteral("Later, Lou"));
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 15)).entry(1, 1).Status, QStringLiteral("P"));
    }
};

QTEST_MAIN(TestProgressByStudent)
#include "tst_progress_by_student.moc"

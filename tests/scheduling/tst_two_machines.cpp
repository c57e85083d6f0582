// Two machines saving the scheduler's records at once: the requests screen while another
// machine places the same student, and the section details while another machine saves the
// section's meeting grid. Neither loses what the other wrote.
#include "app/register_all.h"
#include "scheduler_fixture.h"
#include "scheduling/section_details_screen.h"
#include "scheduling/student_requests_screen.h"
#include "shell/screen_registry.h"
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
// ATT (section 1), BIO (2, 3), CHEM (4), ART (5); student 5 asks for BIO and CHEM.
void writeSchool(const Sandbox& sb) {
    // No section without a course is put between here, so a section's number is also its record
    // number in MASTERC.L98: CHEM's section is record 4.
    const QList<FixtureCourse> courses{{"ATT", 1, 1}, {"BIO", 2, 2}, {"CHEM", 1, 4}, {"ART", 1, 5}};
    writeRecords(sb.path(QStringLiteral("QEPCL.L98")), courseRecords(courses));
    writeRecords(sb.path(QStringLiteral("MASTERC.L98")), sectionRecords(courses));
    // Every slot starts empty, so an entry found in this file later was put there by a save during
    // the test.
    QList<QByteArray> slotList;
    for (int k = 1; k <= SlotRecord::kSlots; ++k)
        slotList << SlotRecord::empty().raw();
    writeRecords(sb.path(QStringLiteral("MASTERP.L98")), slotList);
    QList<QByteArray> students;
    // All six students have the same two requests and no placement; only the record number sets
    // student 5 apart.
    for (int n = 1; n <= 6; ++n) {
        StudentSchedule s = StudentSchedule::newStudent();
        s.setName(QStringLiteral("Pupil, Number %1").arg(n));
        s.setRequest(1, QStringLiteral("2"));
        s.setRequest(2, QStringLiteral("3"));
        students << s.raw();
    }
    writeRecords(sb.path(QStringLiteral("SCHEDULE.L98")), students);
    qep().DataPath = sb.path() + u'/';
    qep().SchedulingYearCode = QStringLiteral("98");
    qep().setItem(22, QStringLiteral("5"));
    qep().setItem(23, QStringLiteral("8"));
}

// Types over a cell as the user does: focus, its text selected, the keys.
void typeOver(QLineEdit* cell, const QString& text) {
    // A cell takes the focus at once only while its window is active, so the window is activated
    // first. Selecting the text makes the keys replace it rather than add to it.
    QApplication::setActiveWindow(cell->window());
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, text);
}

// Runs the other machine as a separate program on the same folder and waits for it to end, so its
// records are on disk before this machine saves. The arguments are the command, the folder, the
// year code and then the command's own values.
void otherMachine(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(OTHER_MACHINE), args);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
}
} // namespace

// Both tests keep one order: the screen here reads the records, the other machine writes them, and
// only then does the screen save. The save thus starts from values that are out of date, and has
// to bring over just what was changed here.
class TestTwoMachines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }

    // This machine edits student 5 while the other places request 2 (CHEM, section 4).
    void requestsWhileTheOtherPlaces_data() {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("assignment2");
        QTest::addColumn<bool>("inRoster");
        // Request 3 gets ART and request 2 is not touched, so the placement in section 4 made
        // meanwhile must stay.
        QTest::newRow("another request added: the placement stays") << 3 << "4" << "  4m" << true;
        // Request 2 itself goes from CHEM to ART, so a placement in a CHEM section no longer fits
        // it and has to be taken back.
        QTest::newRow("the placed request changed: its placement is given up") << 2 << "4" << "    " << false;
    }
    void requestsWhileTheOtherPlaces() {
        QFETCH(int, request);
        ScreenSandbox sb;
        writeSchool(sb);
        qep().OptionCode = QStringLiteral("SCAR");
        auto* w = qobject_cast<FRMSCAR*>(ScreenRegistry::show(QStringLiteral("FRMSCAR")));
        QVERIFY(w);
        w->txtstnu->setText(QStringLiteral("5"));
        w->SSCsn->click();
        QVERIFY(w->isEditing());
        // Places student 5, request 2, in section 4, after this screen has loaded the student and
        // before it saves.
        otherMachine({QStringLiteral("place"), sb.path() + u'/', QStringLiteral("98"), QStringLiteral("5"), QStringLiteral("2"),
                      QStringLiteral("4")});
        QFETCH(QString, course);
        // The cells count from 0, so request 3 is typed into txtbk[2].
        typeOver(w->txtbk[request - 1], course);
        w->sscsave->click();
        QVERIFY(!w->isEditing());
        ScreenRegistry::unload(QStringLiteral("FRMSCAR"));

        RecordFile schedules(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
        const StudentSchedule s(schedules.read(5));
        QCOMPARE(s.requestedCourse(request), 4);
        QFETCH(QString, assignment2);
        QCOMPARE(s.assignment(2), assignment2);
        QFETCH(bool, inRoster);
        // B marks the slots of request 2 in the student's grid.
        QCOMPARE(s.scheduleGrid().contains(u'B'), inRoster);
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        const SectionRecord chem(sections.read(4));
        // The student's record and the section's must agree: a placement that stays counts one
        // student and one roster entry, and one given up must leave neither behind.
        QCOMPARE(chem.scheduled(), inRoster ? 1 : 0);
        QCOMPARE(chem.rosterEntries().size(), inRoster ? 1 : 0);
    }

    // This machine edits the details of every section while the other saves section 2's grid
    // with one more slot and a teacher of its own.
    void detailsWhileTheOtherSavesTheGrid_data() {
        QTest::addColumn<bool>("teacherHereToo");
        QTest::addColumn<QString>("teacher");
        QTest::newRow("room here, teacher there") << false << "Other Teacher";
        // When both machines change the same field there is nothing to merge, and the save made
        // last, here, stands.
        QTest::newRow("both change the teacher: the later save's") << true << "Mine";
    }
    void detailsWhileTheOtherSavesTheGrid() {
        QFETCH(bool, teacherHereToo);
        ScreenSandbox sb;
        writeSchool(sb);
        qep().OptionCode = QStringLiteral("SCED");
        auto* w = qobject_cast<FRMSCED*>(ScreenRegistry::show(QStringLiteral("FRMSCED")));
        QVERIFY(w);
        // Gives section 2 the additional slot 9 and a teacher while this form still shows the old
        // values.
        otherMachine({QStringLiteral("grid"), sb.path() + u'/', QStringLiteral("98"), QStringLiteral("2"), QStringLiteral("9"),
                      QStringLiteral("Other Teacher")});
        // Each section has four cells in a row, so those of section 2 start at index 4; the third
        // is the room and the fourth the teacher.
        typeOver(w->txtbk[4 + 2], QStringLiteral("B7"));
        if (teacherHereToo)
            typeOver(w->txtbk[4 + 3], QStringLiteral("Mine"));
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        // Saving also closes this form, so it can no longer be found.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMSCED")));

        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        const SectionRecord s(sections.read(2));
        // Slot 9 comes from the other machine and slot 2 from the section as first written; saving
        // the details must keep both.
        QVERIFY(s.meetingGrid().meets(9));
        QVERIFY(s.meetingGrid().meets(2));
        QCOMPARE(s.room().trimmed(), QStringLiteral("B7"));
        QFETCH(QString, teacher);
        QCOMPARE(s.teacher().trimmed(), teacher);
        RecordFile slotList(sb.path(QStringLiteral("MASTERP.L98")), SlotRecord::kLength);
        // Slot 9 began empty, so its single entry is the one the other machine added, neither lost
        // nor doubled by the save here.
        QCOMPARE(SlotRecord(slotList.read(9)).entries().size(), 1);
        // The other sections were not rewritten.
        QCOMPARE(SectionRecord(sections.read(3)).room().trimmed(), QStringLiteral("R3"));
    }
};

QTEST_MAIN(TestTwoMachines)
#include "tst_two_machines.moc"

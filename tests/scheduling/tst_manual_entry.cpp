// Placing and taking out a request by hand, byte for byte with scripted answers; two machines
// placing different students into one section; and the manual entry and adjustment screen
// opened through the registry: placing from the screen, the target search, a new student, a
// changed or repeated course on save, and a missing file.
#include "base/runtime_numbers.h"
#include "placement_fixture.h"
#include "sample_menu_start.h"
#include "scheduler_fixture.h"
#include "scheduling/data/manual_placement.h"
#include "scheduling/manual_entry_screen.h"
#include "scheduling/register_scheduling.h"
#include "shell/cell_board.h"
#include "shell/register_screens.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {

// Checks hand placement on two levels against the same small school. The lower tests call
// PlaceRequestByHand and RemoveRequestByHand with scripted answers and then open the record files
// afresh to compare assignment, grid, roster, count and flag. The screen tests open FRMSTMA
// through the registry, drive its widgets and methods, and read the same files to see what was
// stored. For the two-machine test the program starts itself a second time with this flag, and
// main then places students instead of running the tests.
const QString kPlaceFlag = QStringLiteral("--other-machine-places");

// Course 1 ATT; course 2 ENG1 of two sections (section 2 meets day A period 2 and day B period
// 5; section 3 day C period 1); course 3 BIO1 of one section (4) meeting day B period 5.
QList<PlacementCourse> handCourses(const QString& maximum = QStringLiteral("30 "), const QString& preferred = QStringLiteral("25 ")) {
    // A slot is (day - 1) * 8 + period, so day B period 5 is 13 and day C period 1 is 17. Sections
    // 2 and 4 share slot 13, and the clash tests rest on that.
    return {{QStringLiteral("ATT"), {{{}, QStringLiteral("999"), QStringLiteral("999"), 0}}},
            {QStringLiteral("ENG1"), {{{2, 13}, maximum, preferred, 0}, {{17}, maximum, preferred, 0}}},
            {QStringLiteral("BIO1"), {{{13}, maximum, preferred, 0}}}};
}

QList<PlacementStudent> handStudents(int count) {
    // The requests are courses 1, 3 and 2 in that order, so request 2 is BIO1 with the letter B
    // and request 3 is ENG1 with the letter C. Numbers are padded to three digits: student 5 is
    // "Pupil 005, Ann".
    QList<PlacementStudent> out;
    for (int n = 1; n <= count; ++n)
        out << PlacementStudent{QStringLiteral("Pupil %1, Ann").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("9"), {1, 3, 2}, {}, QString()};
    return out;
}

// Five days of 8 periods make 40 slots. The caller states how many sections the course has,
// because the flag set on an overload differs for a course of one section.
ByHandRequest handRequest(const QString& folder, int student, int k, int id, int courseSections) {
    ByHandRequest r;
    r.dataPath = folder + u'/';
    r.year = QStringLiteral("98");
    r.shape = ScheduleShape(5, 8);
    r.student = student;
    r.request = k;
    r.sectionId = id;
    r.courseSectionCount = courseSections;
    return r;
}

// messages, and asked when given, are written through pointers and must outlive the returned
// questions. Leaving asked out drops the question texts.
ByHandQuestions scripted(QStringList* messages, QStringList answers = {}, QStringList* asked = nullptr) {
    ByHandQuestions q;
    q.message = [messages](const QString& t) { *messages << t; };
    // The lambda owns its copy of the answers and takes them from the front, which is why it is
    // mutable. Once they run out it returns an empty string, which counts as a cancel.
    q.input = [answers, asked](const QString& t) mutable {
        if (asked)
            *asked << t;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    return q;
}

// Opens the file anew for each call, so the tests see what is on disk and not what a screen or an
// earlier call still holds.
SectionRecord sectionOf(const QString& folder, int id) {
    RecordFile f(folder + QStringLiteral("/MASTERC.L98"), SectionRecord::kLength);
    return SectionRecord(f.read(id));
}
StudentSchedule studentOf(const QString& folder, int n) {
    RecordFile f(folder + QStringLiteral("/SCHEDULE.L98"), StudentSchedule::kLength);
    return StudentSchedule(f.read(n));
}
// Reads, changes and writes back one section, to set up a state before the code under test runs.
// It takes no lock of its own, so it belongs before a second process starts.
void setSection(const QString& folder, int id, const std::function<void(SectionRecord&)>& change) {
    RecordFile f(folder + QStringLiteral("/MASTERC.L98"), SectionRecord::kLength);
    SectionRecord s(f.read(id));
    change(s);
    f.write(id, s.raw());
}
QByteArray bytesIn(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The work of one of the two processes: it places every second student from from to to into
// section 2, so starts of 1 and 2 share out 1 to 60 with no student in common. The long wait lets
// a process sit out the other's lock instead of giving up. No questions are passed, so nothing
// waits for an answer.
int otherMachinePlaces(const QString& folder, int from, int to) {
    WaitingRecordLock::setWaitMilliseconds(20000);
    for (int n = from; n <= to; n += 2)
        PlaceRequestByHand(handRequest(folder, n, 3, 2, 2), {});
    return 0;
}

} // namespace

class TestManualEntry : public QObject {
    Q_OBJECT
private slots:
    // openScreen looks screens up by name, so both registrations come before any test that opens
    // one.
    void initTestCase() {
        registerShellScreens();
        registerSchedulingScreens();
    }

    void placingByHand() {
        Sandbox sb;
        writePlacementYear(sb.path(), handCourses(), handStudents(57));
        QStringList messages;
        // Student 57, request 3, section 2, in a course of two sections.
        const ByHandResult r = PlaceRequestByHand(handRequest(sb.path(), 57, 3, 2, 2), scripted(&messages));
        QVERIFY(r.written);
        QVERIFY(messages.isEmpty());
        const StudentSchedule s = studentOf(sb.path(), 57);
        QCOMPARE(s.assignment(3), QStringLiteral("  2m"));
        // Request 3 is the letter C, put at index 1 and index 12, which are slots 2 and 13. The
        // 107 blanks fill the grid up to 120.
        QCOMPARE(s.scheduleGrid(), QStringLiteral(" C          C") + QString(107, u' '));
        const SectionRecord sec = sectionOf(sb.path(), 2);
        // A roster entry is the student number in three places, the mark and a dot; the star after
        // the last entry closes the list.
        QCOMPARE(sec.field(SectionRecord::Roster).left(7), QStringLiteral(" 57m.* "));
        QCOMPARE(sec.field(SectionRecord::Scheduled), QStringLiteral("  1"));
        QCOMPARE(sec.flag(), QChar(u'_'));
    }

    // A clash does not stop a placement by hand. It is reported once, the shared slot becomes X,
    // and the student's assignment gets "c" while the section's roster keeps "m".
    void aClashIsPlacedAndMarked() {
        Sandbox sb;
        writePlacementYear(sb.path(), handCourses(), handStudents(57));
        QStringList messages;
        PlaceRequestByHand(handRequest(sb.path(), 57, 2, 4, 1), scripted(&messages)); // BIO1, day B period 5, as "B"
        const ByHandResult r = PlaceRequestByHand(handRequest(sb.path(), 57, 3, 2, 2), scripted(&messages));
        QCOMPARE(messages, QStringList{QStringLiteral("CONFLICT Day B period 5")});
        QCOMPARE(r.conflictSlots, QList<int>{13});
        const StudentSchedule s = studentOf(sb.path(), 57);
        QCOMPARE(s.assignment(3), QStringLiteral("  2c"));
        QCOMPARE(s.scheduleGrid().left(14), QStringLiteral(" C          X "));
        QCOMPARE(sectionOf(sb.path(), 2).rosterEntries().last().mark, QChar(u'm'));
    }

    // A row gives the section, its flag and count before, the flag after placing, whether an
    // overload is reported, and the flag after taking the student out again. The last column can
    // differ from the first flag, because removing works out a flag and does not bring the old one
    // back.
    void flagsOfPlacingAndRemoving_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("flagBefore");
        QTest::addColumn<int>("before");    // count before the placement
        QTest::addColumn<QString>("flagAfterPlacing");
        QTest::addColumn<bool>("overload");
        QTest::addColumn<QString>("flagAfterRemoving");
        // Maximum 30 (typed "30 "), preferred 25.
        QTest::newRow("26th of several: flag kept") << 2 << "p" << 25 << "p" << false << "p";
        // The step to q comes one student later than the preferred 25 suggests: a count of 25
        // before placing keeps p, a count of 26 gives q.
        QTest::newRow("27th of several: q") << 2 << "p" << 26 << "q" << false << "q";
        QTest::newRow("31st of several: r, back to q") << 2 << "q" << 30 << "r" << true << "q";
        QTest::newRow("31st of a one-section course flagged s: o, back to s") << 4 << "s" << 30 << "o" << true << "s";
        // The same count and section as the row above, with another flag before: s leads to o and
        // back to s, while _ leads to r and then q.
        QTest::newRow("31st of a one-section course flagged _: r") << 4 << "_" << 30 << "r" << true << "q";
    }
    void flagsOfPlacingAndRemoving() {
        QFETCH(int, section);
        QFETCH(QString, flagBefore);
        QFETCH(int, before);
        QFETCH(QString, flagAfterPlacing);
        QFETCH(bool, overload);
        QFETCH(QString, flagAfterRemoving);
        Sandbox sb;
        writePlacementYear(sb.path(), handCourses(), handStudents(60));
        // Fills the roster with students 1 to before, which also raises the count. The highest is
        // 30, so student 57 is not among them.
        setSection(sb.path(), section, [&](SectionRecord& s) {
            for (int n = 1; n <= before; ++n)
                s.appendToRoster(n, u'e');
            s.setFlag(flagBefore[0]);
        });
        QStringList messages;
        // Section 4 is BIO1's single section; section 2 is one of ENG1's two.
        const int sections = section == 4 ? 1 : 2;
        PlaceRequestByHand(handRequest(sb.path(), 57, 3, section, sections), scripted(&messages));
        QCOMPARE(QString(sectionOf(sb.path(), section).flag()), flagAfterPlacing);
        QCOMPARE(messages.size(), overload ? 1 : 0);
        // The line opens with the new count and the maximum, 31-30. Its course comes with the
        // section: section 4 gives BIO1 and course 3, although request 3 asks for course 2.
        if (overload)
            QCOMPARE(messages.first(), QStringLiteral(" 31-30 CLASS OVERLOAD 57 ") + QStringLiteral("Pupil 057, Ann").leftJustified(30)
                                           + (section == 4 ? QStringLiteral("BIO1 c 3  ID 4") : QStringLiteral("ENG1 c 2  ID 2")));
        // Removing must bring the count back to its start, and the flag follows the last column.
        const ByHandResult r = RemoveRequestByHand(handRequest(sb.path(), 57, 3, section, sections), scripted(&messages));
        QVERIFY(r.written);
        QCOMPARE(QString(sectionOf(sb.path(), section).flag()), flagAfterRemoving);
        QCOMPARE(sectionOf(sb.path(), section).scheduled(), before);
    }

    void removingAsksAboutEachX() {
        Sandbox sb;
        writePlacementYear(sb.path(), handCourses(), handStudents(57));
        QStringList messages, asked;
        // Student 57 goes in between 10 and 20, so taking 57 out has to close a gap in the middle
        // of the roster.
        for (int n : {10, 57, 20})
            PlaceRequestByHand(handRequest(sb.path(), n, 3, 2, 2), scripted(&messages));
        PlaceRequestByHand(handRequest(sb.path(), 57, 2, 4, 1), scripted(&messages)); // "X" at day B period 5
        QCOMPARE(studentOf(sb.path(), 57).scheduleGrid().left(14), QStringLiteral(" C          X "));
        // Cancel: nothing changes in either file.
        const QByteArray sections = bytesIn(sb.path(QStringLiteral("MASTERC.L98")));
        const QByteArray schedules = bytesIn(sb.path(QStringLiteral("SCHEDULE.L98")));
        // The one scripted answer is empty, which cancels. The byte copies taken just before show
        // that the question comes ahead of the first write to either file.
        QVERIFY(!RemoveRequestByHand(handRequest(sb.path(), 57, 3, 2, 2), scripted(&messages, {QString()}, &asked)).written);
        QCOMPARE(bytesIn(sb.path(QStringLiteral("MASTERC.L98"))), sections);
        QCOMPARE(bytesIn(sb.path(QStringLiteral("SCHEDULE.L98"))), schedules);
        // The answer "b" puts the other request's letter back.
        asked.clear();
        // " b" is accepted with its blank and in lower case and is stored as B. Slot 2 was C alone
        // and is cleared without a question, so one question is expected.
        QVERIFY(RemoveRequestByHand(handRequest(sb.path(), 57, 3, 2, 2), scripted(&messages, {QStringLiteral(" b")}, &asked)).written);
        QCOMPARE(asked, QStringList{QStringLiteral("Day B Period 5 was a conflict.\nWHAT SHOULD I USE TO REPLACE THE X")});
        const StudentSchedule s = studentOf(sb.path(), 57);
        QCOMPARE(s.assignment(3), QStringLiteral("   n"));
        QCOMPARE(s.scheduleGrid().left(14), QStringLiteral("            B "));
        // The gap closes: 10 and 20 stay listed in order.
        const SectionRecord sec = sectionOf(sb.path(), 2);
        QCOMPARE(sec.field(SectionRecord::Roster).left(11), QStringLiteral(" 10m. 20m.*"));
        QCOMPARE(sec.scheduled(), 2);
    }

    // A maximum and preferred size of 99 keep overloads out of the way while 67 students go into
    // one section.
    void theListsFullAndPastTheMarker() {
        Sandbox sb;
        writePlacementYear(sb.path(), handCourses(QStringLiteral("99"), QStringLiteral("99")), handStudents(70));
        for (int n = 1; n <= 67; ++n)
            PlaceRequestByHand(handRequest(sb.path(), n, 3, 2, 2), {});
        SectionRecord sec = sectionOf(sb.path(), 2);
        // Student 66 is the last one listed, followed by the marker and the closing star. Student
        // 67 is counted but has no entry.
        QCOMPARE(sec.field(SectionRecord::RosterOverflow).mid(74, 20), QStringLiteral(" 66m  PLUS OTHERS *").prepend(u'.'));
        QCOMPARE(sec.scheduled(), 67);
        // Student 67 is past the marker: removing lowers the count, the lists stay.
        const QString lists = sec.field(SectionRecord::Roster) + sec.field(SectionRecord::RosterOverflow);
        QVERIFY(RemoveRequestByHand(handRequest(sb.path(), 67, 3, 2, 2), {}).written);
        sec = sectionOf(sb.path(), 2);
        QCOMPARE(sec.field(SectionRecord::Roster) + sec.field(SectionRecord::RosterOverflow), lists);
        QCOMPARE(sec.scheduled(), 66);
    }

    void twoMachinesPlaceIntoOneSection() {
        Sandbox sb;
        // Sixty students stay below the 66 the lists can hold, so each of them must be found in
        // the roster.
        writePlacementYear(sb.path(), handCourses(QStringLiteral("99"), QStringLiteral("99")), handStudents(60));
        QProcess other;
        // The other process takes 2, 4 up to 60 while this one takes 1, 3 up to 59. Both change
        // the same section record, so a lost update would leave a count below 60.
        other.start(QCoreApplication::applicationFilePath(), {kPlaceFlag, sb.path(), QStringLiteral("2"), QStringLiteral("60")});
        QVERIFY(other.waitForStarted());
        otherMachinePlaces(sb.path(), 1, 59);
        // The files are read after the other process has ended, since it may still be placing when
        // this one is done.
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);
        const SectionRecord sec = sectionOf(sb.path(), 2);
        QCOMPARE(sec.scheduled(), 60);
        // A set counts a student listed twice once, so a size of 60 needs sixty different numbers.
        QSet<int> listed;
        for (const RosterEntry& e : sec.rosterEntries())
            listed.insert(e.student);
        QCOMPARE(listed.size(), 60);
        for (int n = 1; n <= 60; ++n)
            QCOMPARE(studentOf(sb.path(), n).assignment(3), QStringLiteral("  2m"));
    }

    // ----- the screen

    void placingAndRemovingFromTheScreen() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), handCourses(), handStudents(12));
        // BIO1 is placed before the screen opens, so choosing ENG1's first section later meets a B
        // in slot 13.
        PlaceRequestByHand(handRequest(sb.path(), 5, 2, 4, 1), {});
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("SLME"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Manual Entry'98"));
        QVERIFY(w->PicME->isVisibleTo(w));
        // Twelve students and one more entry.
        QCOMPARE(w->CMBS->count(), 13);
        // The cells count from 0, so 39 is the last slot of the 40-slot week and 40 is the first
        // beyond it.
        QVERIFY(w->TXTDP[39]->isVisibleTo(w));
        QVERIFY(!w->TXTDP[40]->isVisibleTo(w));
        QVERIFY(w->TXTDP[0]->isReadOnly());
        w->TXTstnu->setText(QStringLiteral("5"));
        w->ShowStudentSchedule();
        QCOMPARE(w->TXTStudent->text(), QStringLiteral("Pupil 005, Ann"));
        // A request's section label joins mark, course code and section number. LbLSN counts by
        // request from 1, unlike the cells.
        QCOMPARE(w->LbLSN[2]->text(), QStringLiteral("m-BIO1s1"));
        QCOMPARE(w->TXTDP[12]->text(), QStringLiteral("B"));
        w->ChooseRequest(3);
        // The chosen request's row in red, the others in their own colours, as drawn.
        const auto shown = [](QWidget* part) { return part->grab().toImage().pixelColor(part->width() / 2, 3); };
        // The colour is taken from a picture of the widget, 3 pixels below its top edge at half
        // its width, so it is the colour really drawn and not the one in the palette.
        QCOMPARE(shown(w->LBLCn[3]), QColor(255, 0, 0));
        QCOMPARE(shown(w->LBLCn[4]), QColor(0, 255, 255));
        // The section names' grey, as dark as white text on it needs.
        const QColor grey = shown(w->LbLSN[4]);
        // Equal red, green and blue make a grey. The ratio of 4.5 is the usual least contrast for
        // readable text of normal size.
        QVERIFY2(grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() <= 128, qPrintable(grey.name()));
        QVERIFY2(contrastRatio(grey, Qt::white) >= 4.5, qPrintable(grey.name()));
        QCOMPARE(shown(w->TXTDP[20]), QColor(0, 255, 255));
        // ENG1's two sections and an entry ahead of them, so index 1 is the first section.
        QCOMPARE(w->CMBCS->count(), 3);
        QCOMPARE(w->CMBCS->itemText(1), QStringLiteral("ENG1s 1"));
        // A request alone is not enough: the button stays off until a section is chosen as well.
        QVERIFY(!w->SSCSCHED->isEnabled());
        w->ChooseSection(1);
        QVERIFY(w->SSCSCHED->isEnabled());
        QVERIFY(w->TXTSTUDS->isVisibleTo(w));
        w->SSCSCHED->click();
        // Comparing the whole list also shows that nothing else has been asked since the screen
        // opened.
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("CONFLICT Day B period 5")});
        QCOMPARE(w->SSCSCHED->text(), QStringLiteral("Deschedule"));
        QCOMPARE(w->LbLSN[3]->text(), QStringLiteral("c-ENG1s1"));
        QCOMPARE(w->TXTDP[12]->text(), QStringLiteral("X"));
        QCOMPARE(studentOf(sb.path(), 5).assignment(3), QStringLiteral("  2c"));
        // Taking it out again asks about the X.
        sb.prompts.answer(QStringLiteral("b"));
        w->SSCSCHED->click();
        QCOMPARE(studentOf(sb.path(), 5).assignment(3), QStringLiteral("   n"));
        QCOMPARE(studentOf(sb.path(), 5).scheduleGrid()[12], QChar(u'B'));
        QCOMPARE(w->SSCSCHED->text(), QStringLiteral("Schedule"));
        // Another student: the choice is gone, Schedule cannot act on it.
        w->TXTstnu->setText(QStringLiteral("6"));
        w->ShowStudentSchedule();
        QCOMPARE(w->chosenRequest(), 0);
        QVERIFY(!w->SSCSCHED->isEnabled());
    }

    // Choosing a request and a section, placing it, or opening another student moves nothing:
    // the window keeps its size and the week's grid its place (a section's roster coming on
    // view grew the window by 207 pixels and moved the grid by 80).
    void theWindowKeepsItsSizeAndPlace_data() {
        QTest::addColumn<bool>("sample");
        QTest::newRow("a small school") << false;
        QTest::newRow("the sample school") << true;
    }
    void theWindowKeepsItsSizeAndPlace() {
        QFETCH(bool, sample);
        ScreenSandbox sb;
        FRMSTMA* w = nullptr;
        if (sample) {
            // The sample school's screen is reached through the menu; the cast gives null if
            // another window opened, and the check below catches that.
            w = qobject_cast<FRMSTMA*>(startFromSampleMenu(sb.path(), QStringLiteral("SLME")));
        } else {
            setSchedulingYear();
            writePlacementYear(sb.path(), handCourses(), handStudents(12));
            PlaceRequestByHand(handRequest(sb.path(), 5, 2, 4, 1), {});
            w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("SLME"));
        }
        QVERIFY(w);
        // Size and position are taken once the window is on view and its pending events are done,
        // since a layout still settling would look like a movement later.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        keepScreenShot(w, QStringLiteral("FRMSTMA_opened"));
        const QSize size = w->size();
        const auto gridAt = [w] { return w->TXTDP[0]->mapTo(w, QPoint(0, 0)); };
        const QPoint grid = gridAt();
        // Gives an empty string when nothing moved and otherwise the step with both sizes and
        // places, so a failed comparison prints the numbers. It measures against the opening
        // state, not the step before, so small shifts cannot add up unnoticed.
        const auto unmoved = [&](const char* step) {
            QCoreApplication::processEvents();
            const QString what = QStringLiteral("%1: %2x%3 at (%4, %5) after %6x%7 at (%8, %9)")
                                     .arg(QLatin1String(step)).arg(w->width()).arg(w->height()).arg(gridAt().x()).arg(gridAt().y())
                                     .arg(size.width()).arg(size.height()).arg(grid.x()).arg(grid.y());
            return w->size() == size && gridAt() == grid ? QString() : what;
        };
        w->TXTstnu->setText(QStringLiteral("5"));
        w->ShowStudentSchedule();
        QCOMPARE(unmoved("a student opened"), QString());
        // The first request still open, else the first placed, of a course past the homeroom.
        int k = 0, placed = 0;
        // Stops at the first open request but remembers the first placed one on the way. In the
        // small school request 1 is course 1 and skipped, request 2 is placed, and request 3 is
        // open, so k is 3.
        for (int q = 1; q <= StudentSchedule::kRequests && k == 0; ++q) {
            if (toInt16(numericValue(w->txtcn[std::size_t(q)]->text())) <= 1)
                continue;
            if (w->TxtSN[std::size_t(q)]->text().trimmed().isEmpty())
                k = q;
            else if (placed == 0)
                placed = q;
        }
        // A request already placed is chosen for its effect on the window but not clicked, as the
        // click would take it out.
        const bool open = k > 0;
        if (!open)
            k = placed;
        QVERIFY(k > 0);
        w->ChooseRequest(k);
        QCOMPARE(unmoved("a request chosen"), QString());
        QVERIFY(w->CMBCS->count() > 1);
        w->ChooseSection(1);
        QVERIFY(w->TXTSTUDS->isVisible());
        keepScreenShot(w, QStringLiteral("FRMSTMA_section_chosen"));
        QCOMPARE(unmoved("a section chosen"), QString());
        if (open) {
            // Placing can bring up a message, as the clash in slot 13 does in the small school, so
            // an OK is made ready for it.
            sb.prompts.answer(int(MsgOk));
            w->SSCSCHED->click();
            QCOMPARE(unmoved("placed"), QString());
        }
        w->TXTstnu->setText(QStringLiteral("6"));
        w->ShowStudentSchedule();
        QCOMPARE(unmoved("another student"), QString());
    }

    // A click anywhere on a request's row chooses it; the status under the grid names the
    // requests left unplaced and follows a placement.
    void clickOnTheRowAndTheStatus_data() {
        QTest::addColumn<QString>("part");
        QTest::newRow("course code") << "LBLCn";
        QTest::newRow("section number") << "TxtSN";
        QTest::newRow("section name") << "LbLSN";
        QTest::newRow("course number") << "txtcn";
    }
    void clickOnTheRowAndTheStatus() {
        QFETCH(QString, part);
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), handCourses(), handStudents(12));
        PlaceRequestByHand(handRequest(sb.path(), 5, 2, 4, 1), {});
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("SLME"));
        QVERIFY(w);
        w->TXTstnu->setText(QStringLiteral("5"));
        w->ShowStudentSchedule();
        QVERIFY(w->Label9->isVisibleTo(w));
        // The text after the colon holds the request letters. The words before it are left out, as
        // they may contain a C or B themselves.
        QVERIFY(w->Label9->text().section(u':', 1).contains(u'C'));
        QVERIFY(!w->Label9->text().section(u':', 1).contains(u'B')); // request B is placed
        // The row's parts are drawn until the user reaches one: the click lands on a part never made.
        CellBoard* row = nullptr;
        int at = -1;
        // The rows are boards of named cells, so the search goes by the cell's name and the
        // board's request number.
        for (CellBoard* b : w->findChildren<CellBoard*>())
            for (int c = 0; c < b->count(); ++c)
                if (b->cellName(c) == part && b->property("request").toInt() == 3) {
                    row = b;
                    at = c;
                }
        QVERIFY(row);
        // Makes sure the part is still only drawn; otherwise the click would test a widget and not
        // the board.
        QVERIFY(!row->madeWidget(at));
        QTest::mouseClick(row, Qt::LeftButton, {}, row->cellRect(at).topLeft() + QPoint(3, 3));
        QCOMPARE(w->chosenRequest(), 3);
        w->ChooseSection(1);
        // ENG1's first section meets in slot 13, where B already stands, so the placement reports
        // a conflict that must be answered.
        sb.prompts.answer(int(MsgOk));
        w->SSCSCHED->click();
        QVERIFY(!w->Label9->text().section(u':', 1).contains(u'C'));
    }

    // Each button on view has an access key of its own: with two "&Edit" buttons Alt+E only
    // moved the focus between them and edited nobody.
    void accessKeysDifferOnView() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), handCourses(), handStudents(12));
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("SLME"));
        QVERIFY(w);
        w->TXTstnu->setText(QStringLiteral("5"));
        // Maps the lower-case letter after the first & to the names of the buttons using it.
        // Buttons not on view are left out, so they may share a key with a visible one.
        QMap<QChar, QStringList> byKey;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const int amp = int(b->text().indexOf(u'&'));
            if (b->isVisibleTo(w) && amp >= 0 && amp + 1 < b->text().size())
                byKey[b->text().at(amp + 1).toLower()] << b->objectName();
        }
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(u' ') + QStringLiteral(" share Alt+") + it.key()));
        // The number is typed but the student not shown yet, so the name can appear only if Alt+E
        // really opens the record. Index 4 of the list is student 5.
        QTest::keyClick(w->TXTstnu, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(w->TXTStudent->text().trimmed(), handStudents(12).value(4).name.trimmed());
    }

    // Tab runs from the last request's section through the week's cells, slot by slot, to the
    // panel beside the grid, under both options.
    void tabRunsThroughTheWeeksCells_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("manual entry") << QStringLiteral("SLME");
        QTest::newRow("manual adjustments") << QStringLiteral("STMA");
    }

    void tabRunsThroughTheWeeksCells() {
        QFETCH(QString, code);
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), handCourses(), handStudents(12));
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), code);
        QVERIFY(w);
        // Key focus goes to the active window, so the test waits for that before it sets the
        // starting point.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Pressed, not read off the focus chain: the cells need not be widgets until reached.
        w->TxtSN[20]->setFocus(Qt::TabFocusReason);
        QStringList order;
        // Forty presses for the cells and one more to see where Tab goes after the last. Each
        // press is sent to the widget that has the focus at that moment.
        for (int n = 0; n < 41; ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at);
            // The cells share one object name and differ by their index property, so both are
            // needed to tell them apart: TXTDP0, TXTDP1 and so on.
            order << at->objectName() + at->property("index").toString();
        }
        QStringList cells;
        for (int i = 0; i < 40; ++i)
            cells << QStringLiteral("TXTDP") + QString::number(i);
        QCOMPARE(order.mid(0, 40), cells);
        QVERIFY(!order.value(40).startsWith(u"TXTDP"));
        // Cell 40 is outside the week and hangs directly on the window.
        QCOMPARE(w->TXTDP[40]->parentWidget(), w);
    }

    // The legend under the grid keeps the height its text needs at a given width after its font
    // or its text changes.
    void theLegendsHeightFollowsItsFontAndText() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), handCourses(), handStudents(12));
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("STMA"));
        QVERIFY(w);
        // The same width of 300 is used each time, so a change in height can come only from the
        // font or the text.
        const int small = w->Label11->heightForWidth(300);
        QFont big = w->Label11->font();
        big.setPointSize(big.pointSize() * 3);
        w->Label11->setFont(big);
        const int large = w->Label11->heightForWidth(300);
        // Three times the point size must give more than twice the height; a height remembered
        // from the first call would stay the same and fail.
        QVERIFY2(large > small * 2, qPrintable(QStringLiteral("%1 then %2").arg(small).arg(large)));
        w->Label11->setText(QStringLiteral("CODES"));
        QVERIFY(w->Label11->heightForWidth(300) < large);
    }

    void theTargetSearchStartsAtTheNeighbour() {
        ScreenSandbox sb;
        setSchedulingYear();
        QList<PlacementStudent> students = handStudents(14);
        // Students 1..14 all placed, except 11 (incomplete) and 13 (a conflict mark).
        for (int n = 1; n <= 14; ++n) {
            // Each student has one request, for BIO1, kept under request 1. Only students 11 and
            // 13 differ from a plain hand placement in section 4.
            students[n - 1].requests = {3};
            students[n - 1].assignments[1] = n == 11 ? QStringLiteral("   n") : n == 13 ? QStringLiteral("  4c") : QStringLiteral("  4m");
        }
        writePlacementYear(sb.path(), handCourses(), students);
        setSection(sb.path(), 4, [](SectionRecord& s) { s.setFlag(u'p'); });
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("SLME"));
        // Option 1 looks for incomplete schedules: from 10 it finds 11, and 13 with its conflict
        // mark is not a hit.
        w->Opttype[1]->setChecked(true);
        w->TXTstnu->setText(QStringLiteral("10"));
        w->FindTargetSchedule(true);
        QCOMPARE(w->currentStudent(), 11);
        w->FindTargetSchedule(true);
        // The search starts next to the current student, 12 after 11, and ends at the last one
        // without going round.
        QVERIFY(sb.prompts.texts().last().startsWith(QStringLiteral("No target schedules found from  12 to  14")));
        w->Opttype[2]->setChecked(true);
        w->FindTargetSchedule(true);
        QCOMPARE(w->currentStudent(), 13);
        // Under option 2 student 11 is a hit as well as 13: the search back from 13 passes 12 and
        // stops there.
        w->FindTargetSchedule(false);
        QCOMPARE(w->currentStudent(), 11);
        // Next from the last student starts again at 1.
        w->TXTstnu->setText(QStringLiteral("14"));
        // Student 14 is the last, so there is no neighbour to start from. The first hit from 1 on
        // is 11, not the nearer 13.
        w->FindTargetSchedule(true);
        QCOMPARE(w->currentStudent(), 11);
    }

    void adjustmentsSave() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), handCourses(), handStudents(3));
        // Gives student 2 a placement in ENG1, which the later change of course has to undo in
        // both files.
        PlaceRequestByHand(handRequest(sb.path(), 2, 3, 2, 2), {});
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("STMA"));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Manual Adjustments'98"));
        QVERIFY(!w->PicME->isVisibleTo(w));
        QVERIFY(!w->TXTDP[0]->isReadOnly());
        w->TXTstnu->setText(QStringLiteral("2"));
        w->ShowStudentSchedule();
        // The same course twice is refused.
        w->txtcn[4]->setText(QStringLiteral("3"));
        // Request 2 already asks for course 3, so the save stops with a message and the stored
        // request 4 stays blank.
        w->SaveStudentSchedule();
        QVERIFY(sb.prompts.texts().last().contains(QStringLiteral("requested more than once")));
        QCOMPARE(studentOf(sb.path(), 2).request(4).trimmed(), QString());
        // Changing the placed request's course gives its placement up.
        w->txtcn[4]->clear();
        // Course 3 moves from request 2 to request 3. Request 2 has to be emptied first, or the
        // save would be refused again as a repeat.
        w->txtcn[2]->clear();
        w->txtcn[3]->setText(QStringLiteral("3"));
        w->TXTHR->setText(QStringLiteral("4B"));
        // A cell typed by hand is saved in capitals, so z comes back as Z at the same index.
        w->TXTDP[30]->setText(QStringLiteral("z"));
        w->SaveStudentSchedule();
        const StudentSchedule s = studentOf(sb.path(), 2);
        QCOMPARE(s.request(3).trimmed(), QStringLiteral("3"));
        QCOMPARE(s.assignment(3), QStringLiteral("    "));
        QCOMPARE(s.homeroom(), QStringLiteral("4B "));
        QCOMPARE(s.scheduleGrid()[30], QChar(u'Z'));
        // Giving up the placement clears the C from slot 2 and takes the student off section 2,
        // whose count falls from 1 to 0.
        QCOMPARE(s.scheduleGrid()[1], QChar(u' '));
        QCOMPARE(sectionOf(sb.path(), 2).scheduled(), 0);
        // A new student is saved under the next number and joins the list.
        w->newStudent();
        w->TXTStudent->setText(QStringLiteral("Newcomer, Ida"));
        w->TXTGRADE->setText(QStringLiteral("9"));
        w->SaveStudentSchedule();
        // The new record goes to number 4, after the three existing ones. Student 2, on view just
        // before, must not be overwritten.
        QCOMPARE(studentOf(sb.path(), 4).name().trimmed(), QStringLiteral("Newcomer, Ida"));
        QCOMPARE(studentOf(sb.path(), 2).name().trimmed(), QStringLiteral("Pupil 002, Ann"));
        QCOMPARE(w->studentCount(), 4);
        // findText gives -1 for a missing name, and index 0 would not be a student's entry either.
        QVERIFY(w->CMBS->findText(QStringLiteral("Newcomer, Ida")) > 0);
    }

    void aMissingFileClosesTheScreen() {
        ScreenSandbox sb;
        setSchedulingYear();
        writePlacementYear(sb.path(), handCourses(), handStudents(3));
        // The file goes away before the screen opens, so the screen meets the gap while loading.
        QFile::remove(sb.path(QStringLiteral("SCHEDULE.L98")));
        openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("SLME"));
        // The closing may come after openScreen returns, so the check is repeated for a while. A
        // screen that is gone from the registry and one that is merely hidden both count as
        // closed.
        QTRY_VERIFY(!ScreenRegistry::find(QStringLiteral("FRMSTMA")) || !ScreenRegistry::find(QStringLiteral("FRMSTMA"))->isVisible());
        QVERIFY(sb.prompts.texts().join(u'|').contains(QStringLiteral("SCHEDULE.L98")));
        // Opening must not leave a new, empty file in place of the missing one.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("SCHEDULE.L98"))));
    }

    // The level decides how a number is read: at level H, 1 is the first year and 9 has no name,
    // while at level E the first year is 9. Zero and letters give Faculty under either level.
    void gradeNames_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("name");
        QTest::newRow("high school 1") << "H" << "1" << "Freshman";
        QTest::newRow("high school 9") << "H" << "9" << "";
        QTest::newRow("elementary 9") << "E" << "9" << "Freshman";
        QTest::newRow("a letter") << "E" << "K" << "Faculty";
        QTest::newRow("zero") << "H" << "0" << "Faculty";
    }
    void gradeNames() {
        QFETCH(QString, level);
        QFETCH(QString, grade);
        QFETCH(QString, name);
        ScreenSandbox sb;
        setSchedulingYear();
        // Item 41 holds the level and is set before the screen opens.
        qep().setItem(41, level);
        writePlacementYear(sb.path(), handCourses(), handStudents(1));
        auto* w = openScreen<FRMSTMA>(QStringLiteral("FRMSTMA"), QStringLiteral("STMA"));
        QCOMPARE(w->gradeName(grade), name);
    }
};

int main(int argc, char* argv[]) {
    // The five arguments are the program, the flag, the folder and the first and last student.
    // This branch needs no window and leaves before a test object is made, so the second process
    // cannot start a third.
    if (argc == 5 && QString::fromLocal8Bit(argv[1]) == kPlaceFlag) {
        QCoreApplication app(argc, argv);
        return otherMachinePlaces(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt(),
                                  QString::fromLocal8Bit(argv[4]).toInt());
    }
    // Qt picks its platform when the application object is built, so this has to come first. The
    // tests then run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestManualEntry t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_manual_entry.moc"

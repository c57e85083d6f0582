// The transfer into the report-card files: COURSE.L with one line per section in both meeting
// shapes, and each student's roster record from the schedule, with the name-difference frame,
// the marks question, the locker kept and a thirteenth placement reported.
#include "app/register_all.h"
#include "codelists/data/code_list_file.h"
#include "scheduler_fixture.h"
#include "scheduling/data/course_table.h"
#include "scheduling/data/report_card_transfer.h"
#include "scheduling/transfer_screen.h"
#include "students/data/report_card_record.h"
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {
// ATT (1 section), BIO (2), CHEM (1, not gradeable), ART (1); a section of no course between.
void writeSet(const Sandbox& sb) {
    // Each course gives its number of sections, then the number of its first one: BIO has two from
    // 2, so CHEM starts at 4. CHEM's last value makes it the course whose placements must not
    // reach the report card.
    const QList<FixtureCourse> courses{{"ATT", 1, 1}, {"BIO", 2, 2}, {"CHEM", 1, 4, false}, {"ART", 1, 5}};
    QList<QByteArray> records = courseRecords(courses);
    records[0] = CourseListTable::attendanceCourse().raw(); // its books are zero bytes
    CourseRecord bio(records[1]);
    bio.setField(CourseRecord::Books, QStringLiteral("12/14"));
    bio.setField(CourseRecord::Credits, QStringLiteral("1.5"));
    records[1] = bio.raw();
    writeRecords(sb.path(QStringLiteral("QEPCL.L98")), records);
    QList<QByteArray> sections = sectionRecords(courses);
    SectionRecord s1(sections[0]);
    // An empty grid gives the attendance section no meeting slots at all, so its line in COURSE.L
    // is written with no meeting text.
    s1.setMeetingGrid(MeetingGrid()); // meets nowhere
    sections[0] = s1.raw();
    SectionRecord s2(sections[1]);
    MeetingGrid g;
    // Slots are numbered through the week, eight periods to a day, so period 3 of day 1 is (1 - 1)
    // * 8 + 3 = 3 and period 3 of day 3 is (3 - 1) * 8 + 3 = 19.
    for (int d : {1, 3})
        g.set((d - 1) * 8 + 3, true);
    s2.setMeetingGrid(g);
    // The comma and the apostrophe are there on purpose: the fields of a COURSE.L line are
    // separated by commas, and courseTransfer checks that this name still comes back as one field.
    s2.setField(SectionRecord::Teacher, QStringLiteral("O'Hara, Sean"));
    sections[1] = s2.raw();
    SectionRecord s3(sections[2]);
    // Double quotes in a name do not survive the transfer as they are; courseTransfer expects them
    // read back as single quotes.
    s3.setField(SectionRecord::Teacher, QStringLiteral("\"Doc\" Brown"));
    sections[2] = s3.raw();
    SectionRecord none = SectionRecord::newSection(QString(), 0, 0);
    none.setField(SectionRecord::CourseNumber, QString());
    // Index 3 makes this the fourth record and moves CHEM to the fifth and ART to the sixth. That
    // is why courseTransfer counts six lines and looks for a blank subject at back[3].
    sections.insert(3, none.raw());
    writeRecords(sb.path(QStringLiteral("MASTERC.L98")), sections);
}

// A file that cannot be opened gives one marker line instead of an empty list, so a missing file
// cannot pass for an empty one.
QStringList readStoredLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // Text that ends in a line break splits into one empty piece too many. Just that one piece is
    // dropped, so a blank line before it still counts in the comparison.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Starts from a record of spaces and fills in what the transfer must treat differently: the locker
// has to stay, while the course number, the absences and the mark have to be replaced or blanked.
// The mark also brings up the marks question.
ReportCardRecord rosterStudent(const QString& name) {
    ReportCardRecord r(QByteArray(ReportCardRecord::kLength, ' '));
    r.setName(name);
    r.setHomeroom(QStringLiteral("9A"));
    r.setGradeCode(QStringLiteral("1"));
    r.setLockerNo(QStringLiteral("1234"));
    r.setAbsences(1, QStringLiteral("3"));
    r.setCourseNo(1, QStringLiteral("7"));
    r.setMark(1, ReportCardRecord::Q1Grade, QStringLiteral("88"));
    return r;
}

// Five requests, each a different case: placed, placed in a course that is not gradeable, placed
// with the letter m, an assignment with no section number, and no assignment. Only requests 1 and
// 3 should reach the report card, as sections 1 and 3 in its first two course slots.
StudentSchedule placedStudent(const QString& name, const QString& homeroom) {
    StudentSchedule s = StudentSchedule::newStudent();
    s.setName(name);
    s.setGrade(QStringLiteral("2"));
    s.setHomeroom(homeroom);
    s.setRequest(1, QStringLiteral("1"));
    s.placeRequest(1, 1, u'e');
    s.setRequest(2, QStringLiteral("3")); // not gradeable
    s.placeRequest(2, 4, u'e');
    s.setRequest(3, QStringLiteral("2"));
    s.placeRequest(3, 3, u'm');
    s.setRequest(4, QStringLiteral("4"));
    s.setAssignment(4, QStringLiteral("   n"));
    s.setRequest(5, QStringLiteral("4")); // not placed yet
    return s;
}

// Roster: 1 Able (marks, locker), 2 Baker, 3 Cole. Schedules: 1 Able, 2 Baxter (differs),
// 3 empty, 4 Dunn (past the roster's end).
void writeStudents(const Sandbox& sb) {
    writeRecords(sb.path(QStringLiteral("STUDENT.L98")),
                 {rosterStudent(QStringLiteral("Able, Ann")).raw(), rosterStudent(QStringLiteral("Baker, Bo")).raw(),
                  rosterStudent(QStringLiteral("Cole, Cy")).raw()});
    // The two files are matched by record number, not by name, so record 2 pairs Baker with Baxter
    // and brings up the frame. The blank homeroom of Able tests that the roster's own homeroom is
    // then kept.
    writeRecords(sb.path(QStringLiteral("SCHEDULE.L98")),
                 {placedStudent(QStringLiteral("Able, Ann"), QString()).raw(), placedStudent(QStringLiteral("Baxter, Bo"), QStringLiteral("10B")).raw(),
                  StudentSchedule().raw(), placedStudent(QStringLiteral("Dunn, Di"), QStringLiteral("11C")).raw()});
}

// Answers the name-difference frame with a button each time it shows.
class FrameAnswerer : public QObject {
public:
    // The click that starts a transfer comes back only when the transfer has ended, so the test
    // cannot answer the frame after it. A timer polls for the frame from the events handled
    // meanwhile, which means this object must exist before the click.
    FrameAnswerer(FRMSCTD* w, QPushButton* button) : m_w(w), m_button(button) {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_w->frmdiffer->isVisible()) {
                // The two names are noted before the button is pressed, because the press lets the
                // transfer go on and the labels may then change.
                shown << m_w->lblrc->text() + QStringLiteral(" / ") + m_w->lblsc->text();
                m_button->click();
            }
        });
        m_timer.start();
    }
    // One entry for each time the frame was answered, in order, as roster name / schedule name.
    QStringList shown;

private:
    // Neither the form nor the button is owned here. The answerer is a local of the test, so it is
    // gone before cleanup closes the screens.
    FRMSCTD* m_w;
    QPushButton* m_button;
    QTimer m_timer;
};
} // namespace

// Every test, and every data row of it, writes its own files into a new sandbox and opens the form
// afresh; cleanup closes the screens between rows, so no label or choice carries over.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() { closeScreens(); }

    void meetingText_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<int>>("slotsMet");
        QTest::addColumn<QString>("text");
        QTest::newRow("one day, periods 2 and 5") << 1 << QList<int>{2, 5} << "Period 2 Period 5 ";
        // Slot 19 is 2 * 8 + 3, so the third day, C, at period 3. With more than one day the text
        // gives day letter and period; with a single day it says Period instead.
        QTest::newRow("five days, day 1 and day 3 period 3") << 5 << QList<int>{3, 19} << "A 3 C 3 ";
        // Slot 20 is 1 * 10 + 10: the last period of day B, not the first of day C.
        QTest::newRow("period 10 of a ten-period day") << 2 << QList<int>{20} << "B 10 ";
        QTest::newRow("meets nowhere") << 5 << QList<int>{} << "";
    }
    void meetingText() {
        QFETCH(int, days);
        QFETCH(QList<int>, slotsMet);
        QFETCH(QString, text);
        MeetingGrid g;
        for (int s : slotsMet)
            g.set(s, true);
        // Only the row with two days uses ten periods a day; the others use eight.
        QCOMPARE(ReportCardTransfer::meetingText(g, ScheduleShape(days, days == 2 ? 10 : 8)), text);
    }

    // COURSE.L as the transfer writes it, each week shape, and read back whole by the course
    // list's own reader.
    void courseTransfer_data() {
        QTest::addColumn<QString>("days");
        QTest::newRow("five_days") << "5";
        QTest::newRow("one_day") << "1";
    }
    void courseTransfer() {
        QFETCH(QString, days);
        ScreenSandbox sb;
        setSchedulingYear();
        qep().setItem(22, days);
        writeSet(sb);
        // A file already in place is what makes the form ask its caution, and its old line must be
        // gone afterwards.
        CodeListFile::writeLines(sb.path(QStringLiteral("COURSE.L98")), {QStringLiteral("old,,,,")});
        auto* w = openScreen<FRMSCTD>(QStringLiteral("FRMSCTD"), QStringLiteral("SCTD"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Scheduler - Transfer Routine '98"));
        // The answer is queued before the click because the question comes up while the click is
        // still being handled.
        sb.prompts.answer(int(MsgYes));
        w->SSCSave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"CAUTION:  The course file exists.  Do you want to overwrite it?"});
        QCOMPARE(w->lbldone->text(), QStringLiteral("Courses Transferred"));
        QVERIFY(w->SSCSave->isEnabled());
        const QStringList lines = readStoredLines(sb.path(QStringLiteral("COURSE.L98")));
        const QString expected = fixturePath(QStringLiteral("scheduling/expected/transfer/COURSE.L98.") + QString::fromLatin1(QTest::currentDataTag()));
        // With this variable set, the file just written becomes the expected one. The block closes
        // it before the comparison below reads it, so that comparison then passes by itself.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(expected);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(sb.readBytes(QStringLiteral("COURSE.L98")));
        }
        QCOMPARE(lines, readStoredLines(expected));
        const QVector<CourseLine> back = CourseList::read(sb.path(QStringLiteral("COURSE.L98")));
        QCOMPARE(back.size(), 6);
        QCOMPARE(back[1].teacher.trimmed(), QStringLiteral("O'Hara, Sean"));
        QCOMPARE(back[2].teacher.trimmed(), QStringLiteral("'Doc' Brown"));
        QCOMPARE(back[3].subject.trimmed(), QString()); // the section of no course keeps its line
        QCOMPARE(back[4].subject.trimmed(), QStringLiteral("Subject CHEM"));
        QCOMPARE(back[5].books.trimmed(), QString());

        // No at the caution leaves the file as it is.
        const QByteArray before = sb.readBytes(QStringLiteral("COURSE.L98"));
        // The same form is used again, now with the file from the first transfer in place, so the
        // caution comes a second time.
        sb.prompts.answer(int(MsgNo));
        w->SSCSave->click();
        QCOMPARE(w->lbldone->text(), QStringLiteral("Routine Cancelled--Transfer not completed."));
        QCOMPARE(sb.readBytes(QStringLiteral("COURSE.L98")), before);
    }

    void studentTransfer_data() {
        QTest::addColumn<QString>("frameButton");
        QTest::addColumn<int>("marksAnswer");
        QTest::addColumn<QStringList>("framesShown");
        QTest::addColumn<QString>("done");
        // The second frame has no roster name because Dunn is schedule record 4 and the roster has
        // three records.
        QTest::newRow("continue") << "CMDCONT" << int(MsgYes) << QStringList{"Baker, Bo / Baxter, Bo", " / Dunn, Di"}
                                  << "Students Transferred.";
        // After this button the frame stays away for the rest of the run: Dunn differs too but is
        // not shown.
        QTest::newRow("ignore_all") << "CMDSKIP" << int(MsgYes) << QStringList{"Baker, Bo / Baxter, Bo"} << "Students Transferred.";
        QTest::newRow("stop") << "CMDSTOP" << int(MsgYes) << QStringList{"Baker, Bo / Baxter, Bo"}
                              << "Routine Cancelled--Transfer not completed.";
        // No to the marks question ends the routine before any frame is shown and before anything
        // is written.
        QTest::newRow("marks_kept") << "CMDCONT" << int(MsgNo) << QStringList{} << "Routine Cancelled--Transfer not completed.";
    }
    void studentTransfer() {
        QFETCH(QString, frameButton);
        QFETCH(int, marksAnswer);
        QFETCH(QStringList, framesShown);
        QFETCH(QString, done);
        ScreenSandbox sb;
        setSchedulingYear();
        writeSet(sb);
        writeStudents(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("STUDENT.L98"));
        auto* w = openScreen<FRMSCTD>(QStringLiteral("FRMSCTD"), QStringLiteral("SCTD"));
        QVERIFY(w);
        // The form transfers courses unless this choice is made, as courseTransfer relies on.
        w->OPTStud->setChecked(true);
        FrameAnswerer answerer(w, w->findChild<QPushButton*>(frameButton));
        sb.prompts.answer(marksAnswer);
        w->SSCSave->click();
        QVERIFY(sb.prompts.texts().first().startsWith(QStringLiteral("CAUTION:  Students in the report card file already have marks")));
        QCOMPARE(answerer.shown, framesShown);
        QCOMPARE(w->lbldone->text(), done);
        QVERIFY(w->SSCSave->isEnabled());
        if (marksAnswer == MsgNo) {
            QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), before);
            return;
        }
        // The stop row comes through here as well: Able, handled before the frame for record 2,
        // stays transferred although the routine was cancelled.
        QM_COMPARE_EXPECTED(sb.path(QStringLiteral("STUDENT.L98")), ReportCardRecord::kLength,
                            QStringLiteral("transfer/STUDENT.L98.") + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".txt"));
        RecordFile roster(sb.path(QStringLiteral("STUDENT.L98")), ReportCardRecord::kLength);
        const ReportCardRecord able(roster.read(1));
        QCOMPARE(able.lockerNo(), QStringLiteral("1234"));
        QCOMPARE(able.homeroom(), QStringLiteral("9A ")); // the schedule's homeroom is blank
        QCOMPARE(able.courseNo(1), QStringLiteral("  1"));
        // The course slots hold section numbers and are filled without gaps: request 2 is not
        // gradeable, so section 3 of request 3 moves up into slot 2.
        QCOMPARE(able.courseNo(2), QStringLiteral("  3"));
        QCOMPARE(able.courseNo(3), QStringLiteral("   "));
        QCOMPARE(able.absences(1), QStringLiteral("  "));
        QCOMPARE(able.mark(1, ReportCardRecord::Q1Grade), QStringLiteral("   "));
        QCOMPARE(able.gradeCode(), QStringLiteral("2"));
        // The empty schedule record left the roster's student alone.
        QCOMPARE(roster.read(3), before.mid(2 * ReportCardRecord::kLength, ReportCardRecord::kLength));
    }

    // Only twelve course slots: the thirteenth gradeable placement is left off and named.
    void thirteenthPlacementNamed() {
        ScreenSandbox sb;
        setSchedulingYear();
        writeSet(sb);
        StudentSchedule s = StudentSchedule::newStudent();
        s.setName(QStringLiteral("Many, May"));
        // All thirteen are for BIO, which is gradeable, in sections 101 to 113. Slot 12 must
        // therefore hold 112, and 113 is the one left off.
        for (int k = 1; k <= 13; ++k) {
            s.setRequest(k, QStringLiteral("2"));
            s.placeRequest(k, k + 100, u'e');
        }
        writeRecords(sb.path(QStringLiteral("SCHEDULE.L98")), {s.raw()});
        auto* w = openScreen<FRMSCTD>(QStringLiteral("FRMSCTD"), QStringLiteral("SCTD"));
        QVERIFY(w);
        w->OPTStud->setChecked(true);
        // There is no roster file here, so the student lies past the roster's end, as Dunn does in
        // studentTransfer, and the frame needs an answer.
        FrameAnswerer answerer(w, w->CMDCONT);
        w->SSCSave->click();
        QVERIFY(sb.prompts.texts().last().contains(QStringLiteral("only the first twelve were transferred: Many, May.")));
        RecordFile roster(sb.path(QStringLiteral("STUDENT.L98")), ReportCardRecord::kLength);
        const ReportCardRecord r(roster.read(1));
        QCOMPARE(r.courseNo(12), QStringLiteral("112"));
        // A record new to the roster has no locker to keep, so the field is blank.
        QCOMPARE(r.lockerNo(), QStringLiteral("    "));
    }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"

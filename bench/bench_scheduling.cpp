// The course set-up of a full school (999 students, 120 courses of three sections, eight placed
// requests each): the section-set update that renumbers every student's placements, and the
// transfer of every student into the report-card roster under record locks.
#include "bench_support.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "reports/data/conflict_matrix.h"
#include "scheduling/data/course_table.h"
#include "scheduling/data/report_card_transfer.h"
#include "scheduling/data/section_set_save.h"
#include "students/data/report_card_record.h"
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 40);
constexpr int kCourses = 121; // the attendance course and 120 others
// Used for the records, for the section numbers of placements and as the count that the update
// returns to.
constexpr int kSectionsEach = 3;
// Must match the .L98 endings, which writeSchool and tableWithCount spell out.
const QString kYear = QStringLiteral("98");

// Removes an earlier file first, so nothing of it can remain. A file that is not there is no
// problem.
void writeFile(const QString& path, const QList<QByteArray>& records, int length) {
    QFile::remove(path);
    writeRecordsAtomically(path, records, length);
}

// Builds all lists in memory before writing, since student grids are made from the finished
// sections. Students and roster are filled in step, so record n is the same student in both files.
void writeSchool(const QString& folder) {
    QRandomGenerator rng(2026);
    QList<QByteArray> courses, sections, slotRecords, students, roster, matrix;
    for (int c = 1; c <= kCourses; ++c) {
        CourseRecord r = c == 1 ? CourseListTable::attendanceCourse() : CourseListTable::fromCourseLine(
                                                                           QStringLiteral("Course %1").arg(c), QStringLiteral("1"), QString());
        // The attendance course has a single section and the others three, which makes 361
        // sections. The placement numbers below rely on this.
        const int count = c == 1 ? 1 : kSectionsEach;
        r.setField(CourseRecord::Code, QStringLiteral("C%1").arg(c));
        r.setField(CourseRecord::SectionCount, QString::number(count));
        // Read before the course's sections are added: course 1 starts at 1, course 2 at 2, course
        // 3 at 5.
        r.setFirstSection(int(sections.size()) + 1);
        courses << r.raw();
        for (int k = 1; k <= count; ++k) {
            SectionRecord s = SectionRecord::newSection(r.code(), c, k);
            MeetingGrid g;
            const int period = 1 + int(sections.size()) % 8;
            for (int d = 1; d <= 5; ++d)
                g.set((d - 1) * 8 + period, true);
            s.setMeetingGrid(g);
            s.resetPlacements();
            sections << s.raw();
        }
        // One row for each course, in course order, with its type taken from the section count.
        matrix << ConflictRow::blankRow(ConflictRow::sectionTypeFor(count)).raw();
    }
    for (int k = 1; k <= SlotRecord::kSlots; ++k)
        slotRecords << SlotRecord::empty().raw();
    for (int n = 1; n <= kStudents; ++n) {
        StudentSchedule s = StudentSchedule::newStudent();
        // Starts as blanks over the full length, so fields not set here hold spaces.
        ReportCardRecord rc(QByteArray(ReportCardRecord::kLength, ' '));
        const QString name = QStringLiteral("Student, Number %1").arg(n);
        s.setName(name);
        s.setGrade(QString::number(1 + n % 4));
        s.setHomeroom(QString::number(1 + n % 40));
        rc.setName(name);
        rc.setLockerNo(QString::number(1000 + n));
        ScheduleGrid grid;
        for (int k = 1; k <= 8; ++k) {
            const int course = 2 + int(rng.bounded(kCourses - 1));
            // Course 1 owns section 1, so course 2 has sections 2 to 4 and course 121 has 359 to
            // 361. The last draw picks one of the three.
            const int id = 2 + (course - 2) * kSectionsEach + int(rng.bounded(kSectionsEach));
            s.setRequest(k, QString::number(course));
            s.placeRequest(k, id, u'e');
            // The id counts from 1 and the list from 0. The section's own meeting grid is marked
            // with the letter of request k, so the student's grid follows from the placements.
            grid.mark(SectionRecord(sections[id - 1]).meetingGrid(), ScheduleGrid::requestLetter(k));
        }
        s.setGrid(grid);
        students << s.raw();
        roster << rc.raw();
    }
    writeFile(folder + QStringLiteral("QEPCL.L98"), courses, CourseRecord::kLength);
    writeFile(folder + QStringLiteral("MASTERC.L98"), sections, SectionRecord::kLength);
    writeFile(folder + QStringLiteral("MASTERP.L98"), slotRecords, SlotRecord::kLength);
    writeFile(folder + QStringLiteral("SCHEDULE.L98"), students, StudentSchedule::kLength);
    writeFile(folder + QStringLiteral("STUDENT.L98"), roster, ReportCardRecord::kLength);
    writeFile(folder + QStringLiteral("MATRIX.L98"), matrix, ConflictRow::kLength);
}

// Reads the course file afresh on each call and changes the count only in memory. The file itself
// is left for saveSections to update, so each save starts from what the last one wrote.
CourseListTable tableWithCount(const QString& folder, int course, int count) {
    CourseListTable t;
    t.load(readAllRecords(folder + QStringLiteral("QEPCL.L98"), CourseRecord::kLength));
    t.entry(course).setField(CourseRecord::SectionCount, QString::number(count));
    return t;
}
} // namespace

class BenchScheduling : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Ends in a slash because file names are appended to it directly.
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        writeSchool(folder());
    }

    // One round raises course 3 from three sections to four and lowers it back (keeping its
    // first three): two updates, each renumbering the placements of every student after it.
    void updateAdjustingEverySchedule() {
        // Stands in for the person at the screen: messages are dropped, yes-or-no questions get
        // yes, and the section offered for keeping is accepted, so no round waits for an answer.
        SetSaveQuestions q;
        q.message = [](const QString&) {};
        q.untitledMessage = [](const QString&) {};
        q.keepSection = [&](const QString& def) { return def; };
        q.yesNo = [](const QString&) { return true; };
        SectionSetSave save(folder(), kYear, q, ScheduleShape(5, 8));
        int updates = 0;
        // Course 3 has sections 5 to 7, so with a fourth the sections of course 4 start at 9
        // instead of 8, and the second save moves them back. Each round thus begins with the same
        // counts. Loading the table is timed too.
        QBENCHMARK {
            QCOMPARE(save.saveSections(tableWithCount(folder(), 3, 4), u'U'), SectionSetSave::Outcome::Saved);
            QCOMPARE(save.saveSections(tableWithCount(folder(), 3, kSectionsEach), u'U'), SectionSetSave::Outcome::Saved);
            updates += 2;
        }
        QVERIFY(updates >= 2);
        // One attendance section and 120 times three others, 361 in all: the raised count must not
        // leave a section behind.
        QCOMPARE(RecordFile(folder() + QStringLiteral("MASTERC.L98"), SectionRecord::kLength).count(), 1 + 120 * kSectionsEach);
    }

    // The hooks agree to overwriting and carry on at differences, so later rounds pass over an
    // already filled roster without stopping. The result starts as Stopped, so only a transfer
    // that reports Done passes. The last check expects written() to be the count of one transfer
    // and not a sum over rounds.
    void studentTransfer() {
        ReportCardTransfer transfer(folder(), kYear, ScheduleShape(5, 8));
        ReportCardTransfer::StudentHooks hooks;
        hooks.confirmOverwrite = [] { return true; };
        hooks.differ = [](const QString&, const QString&) { return ReportCardTransfer::Differ::Continue; };
        ReportCardTransfer::Result r = ReportCardTransfer::Result::Stopped;
        QBENCHMARK { r = transfer.transferStudents(hooks); }
        QCOMPARE(int(r), int(ReportCardTransfer::Result::Done));
        QCOMPARE(transfer.written(), kStudents);
    }
};

QTEST_MAIN(BenchScheduling)
#include "bench_scheduling.moc"

// The list printouts of a full-size school (999 students, 200 courses, twelve courses each on
// the roster, eight requests each on the scheduler) printed to a text file: the conflict matrix,
// which rebuilds MATRIX.L as it prints, and every teacher's class lists. A round that writes
// nothing, or that meets any question but the run's closing message, fails.
#include "bench_support.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "output/output_layer.h"
#include "reports/lists/class_list_printout.h"
#include "reports/lists/conflict_matrix_report.h"
#include "reports/data/conflict_matrix.h"
#include "scheduling/data/course_table.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/data/student_schedule.h"
#include "shell/globals.h"
#include "students/data/class_lists.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QRandomGenerator>

using namespace qm;

namespace {
const int kBenchStudents = bench::schoolSize(999, 40);
constexpr int kBenchCourses = 200;
// Also the number of homerooms, 101 to 140, one for each teacher.
constexpr int kBenchTeachers = 40;
} // namespace

// The sandbox is held by pointer so that it is made in initTestCase and dropped in
// cleanupTestCase, both while the application exists. The cases share its school and its prompt
// log.
class BenchListPrintouts : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // The print options hold a pointer to this table, so it has to outlive each printout.
    CourseTable courses;
    QStringList teacherEntries;
    // Runs on through both cases and any reruns, so no output name comes up twice.
    int round = 0;

    QString nextName(const char* stem) { return QStringLiteral("%1%2.txt").arg(QLatin1String(stem)).arg(++round); }

    // An empty log passes as well; the file sizes checked beside it show that something was
    // printed.
    bool onlyAsked(const QString& closing) const {
        for (const auto& a : sb->prompts.log)
            if (!a.text.startsWith(closing))
                return false;
        return true;
    }

    void writeSchool() {
        QRandomGenerator rng(2026);
        QStringList courseLines, homerooms;
        for (int t = 1; t <= kBenchTeachers; ++t)
            homerooms << QStringLiteral("%1,Teacher%2").arg(100 + t).arg(t);
        // Each teacher gets 200 / 40 = 5 courses: course 39 goes to teacher 40 and course 40 to
        // teacher 1.
        for (int c = 1; c <= kBenchCourses; ++c)
            courseLines << QStringLiteral("Course %1,Mr. Teacher%2,1,,").arg(c).arg(1 + c % kBenchTeachers);
        // These two go by bare name and the record files below by sandbox path, yet they must land
        // in the same folder, where buildClassLists looks for them.
        writeTextLines(QStringLiteral("HOMEROOM.L98"), homerooms);
        writeTextLines(QStringLiteral("COURSE.L98"), courseLines);

        QList<QByteArray> roster, schedules, scheduler;
        for (int c = 1; c <= kBenchCourses; ++c) {
            CourseRecord r = c == 1 ? CourseListTable::attendanceCourse()
                                    : CourseListTable::fromCourseLine(QStringLiteral("Course %1").arg(c), QStringLiteral("1"), QString());
            r.setField(CourseRecord::Code, QStringLiteral("C%1").arg(c));
            // Section counts go round 2, 3, 1 from course 1 on.
            r.setField(CourseRecord::SectionCount, QString::number(1 + c % 3));
            scheduler << r.raw();
        }
        // Roster and schedule are filled in the same pass, so student n is record n, under the
        // same name, in both.
        for (int n = 1; n <= kBenchStudents; ++n) {
            const QString name = QStringLiteral("Student, Number %1").arg(n);
            ReportCardRecord rc;
            rc.setName(name);
            rc.setHomeroom(QString::number(101 + n % kBenchTeachers));
            rc.setGradeCode(QString::number(1 + n % 4));
            for (int slot = 1; slot <= 12; ++slot) {
                // 13 shares no factor with 200, so a student's twelve courses all differ. Student
                // 1 gets course 21 in slot 1 and 34 in slot 2.
                rc.setCourseNo(slot, QString::number(1 + (n * 7 + slot * 13) % kBenchCourses));
                for (int m = 0; m < 12; ++m)
                    rc.setMark(slot, ReportCardRecord::MarkField(m), QString::number(60 + (n + slot + m) % 40).rightJustified(3));
            }
            roster << rc.raw();
            StudentSchedule s = StudentSchedule::newStudent();
            s.setName(name);
            // Requests run from 2 to 200, leaving out course 1, the attendance course. The same
            // course may be requested twice.
            for (int k = 1; k <= 8; ++k)
                s.setRequest(k, QString::number(2 + int(rng.bounded(kBenchCourses - 1))));
            schedules << s.raw();
        }
        writeRecordsAtomically(sb->path(QStringLiteral("STUDENT.L98")), roster, ReportCardRecord::kLength);
        writeRecordsAtomically(sb->path(QStringLiteral("SCHEDULE.L98")), schedules, StudentSchedule::kLength);
        writeRecordsAtomically(sb->path(QStringLiteral("QEPCL.L98")), scheduler, CourseRecord::kLength);
        // Works from the files in the folder, so it has to follow the writes above.
        const ClassListResult built = buildClassLists(sb->path() + u'/', QStringLiteral("98"), ClassListOrder::StudentNumber);
        // A failed check returns from this function at once, before the course table and the
        // teacher entries are filled.
        QCOMPARE(int(built.outcome), int(ClassListResult::Outcome::Completed));
        courses = readCourseTable(QStringLiteral("COURSE.L98"), 0);
        // The blank entry takes index 0, so that teacher t stands at index t.
        teacherEntries << QString();
        for (int t = 1; t <= kBenchTeachers; ++t)
            teacherEntries << QStringLiteral(" %1 - Teacher%1").arg(t);
    }

    void printClassLists(const QString& name) {
        ClassListOptions o;
        o.blocks = ClassListOptions::Both;
        o.quarter = 3;
        o.addCount = true;
        // The range covers teachers 1 to 40, so one call prints the whole school.
        o.range = PrintRange{QStringLiteral("1"), QString::number(kBenchTeachers), false};
        o.teacherEntries = teacherEntries;
        o.courses = &courses;
        OpenOutput(name, DeviceTextFile, 8.5, 11);
        PRPA(o);
        CloseOutput();
    }

    // The printout takes no arguments; what it needs from outside, such as the year, has to be in
    // the program state beforehand.
    void printMatrix(const QString& name) {
        OpenOutput(name, DeviceTextFile, 8.5, 11);
        PrintConflictMatrix();
        CloseOutput();
    }

private slots:
    void initTestCase() {
        installLineDrawFontSubstitutions();
        sb = std::make_unique<qm::test::Sandbox>();
        ProgramState& s = qep();
        s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
        s.setItem(3, QStringLiteral("98"));
        s.setItem(10, QStringLiteral("CA"));
        // Both year codes must match the ending of the files written by writeSchool, .L98.
        s.ReportCardYearCode = QStringLiteral("98");
        s.SchedulingYearCode = QStringLiteral("98");
        writeSchool();
        // Drops anything asked during the setup, so that the first case sees only its own
        // messages.
        sb->prompts.log.clear();
    }

    void conflictMatrixToTextFile() {
        // The benchmark body may run many times, so the first number is kept and each file from
        // there on is checked.
        const int first = round + 1;
        QBENCHMARK {
            printMatrix(nextName("matrix"));
        }
        // With 200 courses the text must pass 200 * 75 * 14 = 210,000 bytes.
        for (int r = first; r <= round; ++r)
            QVERIFY(QFileInfo(sb->path(QStringLiteral("matrix%1.txt").arg(r))).size() > kBenchCourses * 75 * 14);
        // The matrix file has the same name every round and must end at exactly one row for each
        // course, so rounds may not add to it.
        QCOMPARE(QFileInfo(sb->path(QStringLiteral("MATRIX.L98"))).size(), qint64(kBenchCourses * ConflictRow::kLength));
        QVERIFY2(onlyAsked(QStringLiteral("Document printed to file")), qPrintable(sb->prompts.log.value(0).text));
        // Leaves the log empty for the next case, which checks every entry in it.
        sb->prompts.log.clear();
    }

    void everyTeachersClassListsToTextFile() {
        const int first = round + 1;
        QBENCHMARK {
            printClassLists(nextName("lists"));
        }
        // For 999 students in twelve courses each the text must pass 999 * 12 * 40 = 479,520
        // bytes.
        for (int r = first; r <= round; ++r)
            QVERIFY(QFileInfo(sb->path(QStringLiteral("lists%1.txt").arg(r))).size() > kBenchStudents * 12 * 40);
        QVERIFY2(onlyAsked(QStringLiteral("Document printed to file")), qPrintable(sb->prompts.log.value(0).text));
    }

    void cleanupTestCase() { sb.reset(); }
};

QTEST_MAIN(BenchListPrintouts)
#include "bench_list_printouts.moc"

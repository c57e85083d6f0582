// Progress reports on a full school (999 students): the file grown to the roster, Record
// Attendance (a quarter counted into the roster under record locks, then every progress record
// dated), and a 40-student course loaded and saved by class.
#include "bench_support.h"
#include "base/record_file.h"
#include "records/data/progress_class_entry.h"
#include "records/data/progress_report_record.h"
#include "students/data/report_card_record.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 200);
// The course of every twentieth student: forty of them in a full school.
const int kClassSize = std::min(40, kStudents / 20);
// Above the random course numbers, which run from 2 to 121, so only students given it on purpose
// take it.
constexpr int kCourse = 200;

// Writes the roster and the student data file with one record per student in the same order, from
// a fixed seed so that runs compare like with like.
void writeSchool(const QString& folder) {
    QRandomGenerator rng(2026);
    // Records are appended below, so a roster left from before would push student 1 past record 1.
    QFile::remove(folder + QStringLiteral("STUDENT.L98"));
    RecordFile roster(folder + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
    for (int n = 1; n <= kStudents; ++n) {
        ReportCardRecord r;
        r.setName(QStringLiteral("Student %1, Pat").arg(n));
        r.setHomeroom(QString::number(1 + (n - 1) % 40));
        r.setGradeCode(QString::number(1 + rng.bounded(4)));
        r.setCourseNo(1, QStringLiteral("1"));
        // Slots 2 to 8 are filled at random and slot 9 is kept for the benchmark's course, which
        // the load case checks.
        for (int s = 2; s <= 8; ++s)
            r.setCourseNo(s, QString::number(2 + rng.bounded(120)));
        if (n % 20 == 0)
            r.setCourseNo(9, QString::number(kCourse)); // 49 students take the benchmark's course
        roster.append(r.raw());
    }
    RecordFile sdf(folder + QStringLiteral("SDF.L98"), 512);
    // Nine characters are drawn from, four of them blanks, so about four days in nine are blank.
    // The bound of 9 leaves out the string's closing zero.
    const char codes[] = "  AT SGL ";
    for (int n = 1; n <= kStudents; ++n) {
        QByteArray r(512, ' ');
        // Fills 185 days at offsets 322 to 506, inside the 512-byte record; the rest stays blank.
        for (int d = 0; d < 185; ++d)
            r[322 + d] = codes[rng.bounded(9)];
        sdf.write(n, r);
    }
}
} // namespace

// The cases run in the order declared. growFileToRoster leaves the full PRREPORT file that the
// later cases open, so it has to stay ahead of them.
class BenchProgressReports : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int saveRound = 0; // every round types new entries, however often QtTest reruns a case
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        writeSchool(folder());
    }

    void growFileToRoster() {
        RecordFile roster(folder() + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
        int made = 0;
        // The file is removed inside the block so that each round grows it from nothing; the
        // removal is therefore part of the time. The file object closes at the end of each round,
        // before the next removal.
        QBENCHMARK {
            QFile::remove(folder() + QStringLiteral("PRREPORT.L98"));
            RecordFile progress(folder() + QStringLiteral("PRREPORT.L98"), ProgressReportRecord::kLength);
            made = extendProgressFile(progress, roster);
        }
        QCOMPARE(made, kStudents);
    }

    void recordAttendance() {
        RecordFile roster(folder() + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
        RecordFile progress(folder() + QStringLiteral("PRREPORT.L98"), ProgressReportRecord::kLength);
        ProgressAttendanceResult r;
        QBENCHMARK {
            r = recordProgressAttendance(roster, progress, folder() + QStringLiteral("SDF.L98"), {0, 45, 90, 135, 180}, 2,
                                         QStringLiteral("11-06-1998"));
        }
        // Counting and dating are checked apart, so a student passed over by either one fails the
        // case.
        QCOMPARE(r.counted, kStudents);
        QCOMPARE(r.stamped, kStudents);
    }

    void loadFortyStudentCourse() {
        RecordFile roster(folder() + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
        RecordFile progress(folder() + QStringLiteral("PRREPORT.L98"), ProgressReportRecord::kLength);
        // Students 20, 40 and so on up to 800 in a full school, the ones writeSchool enrolled in
        // the course.
        QVector<int> students;
        for (int n = 1; n <= kClassSize; ++n)
            students << n * 20;
        QVector<ProgressClassRow> rows;
        QBENCHMARK { rows = loadClassRows(roster, progress, students, kCourse); }
        QCOMPARE(rows.size(), kClassSize);
        QCOMPARE(rows.last().CourseSlot, int16_t(9));
    }

    // Every round types a new status and comment for all forty, so each save writes them all.
    void saveFortyStudentCourse() {
        RecordFile roster(folder() + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
        RecordFile progress(folder() + QStringLiteral("PRREPORT.L98"), ProgressReportRecord::kLength);
        QVector<int> students;
        for (int n = 1; n <= kClassSize; ++n)
            students << n * 20;
        // Loaded once, outside the timing. Each round edits these same rows and saves them again,
        // so only the edits and the save are measured.
        QVector<ProgressClassRow> rows = loadClassRows(roster, progress, students, kCourse);
        const QString statuses = QStringLiteral("PDF");
        ProgressSaveResult result;
        QBENCHMARK {
            ++saveRound;
            for (ProgressClassRow& row : rows) {
                // Round 1 types D, round 2 F and round 3 P, so two rounds in a row never share a
                // status.
                row.Cells[0] = QString(statuses[saveRound % 3]);
                // Runs from 1 to 99 to fit two characters: round 1 gives 2, round 98 gives 99 and
                // round 99 starts over at 1.
                row.Cells[5] = fitClassCell(QString::number(saveRound % 99 + 1), 2);
            }
            result = saveCourseEntries(roster, progress, kCourse, rows);
        }
        // Checks the last round only. A row whose save was passed over would make the count fall
        // short.
        QCOMPARE(result.written, kClassSize);
    }
};

QTEST_MAIN(BenchProgressReports)
#include "bench_progress_reports.moc"

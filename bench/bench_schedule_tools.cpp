// The scheduling tools and the book printouts at full size: 999 students with eight requests
// each from 150 courses, the conflict matrix their requests make, 450 sections over a week of
// 5 days of 8 periods, 300 books and a locker for every student. Three-way conflicts over the
// whole matrix, what meets when over the whole week, and the schedules with lockers and book
// requests of every student, each printed to a new text file per round; a round that writes
// nothing or meets any question but the closing message fails.
#include "bench_support.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "output/output_layer.h"
#include "reports/report_cards/book_printouts.h"
#include "reports/data/conflict_matrix.h"
#include "scheduling/conflict_reports.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/schedule_tool_run.h"
#include "scheduling/what_meets_when_report.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QRandomGenerator>

using namespace qm;

namespace {
const int kBenchStudents = bench::schoolSize(999, 40);
// Also the distance between a course's two book numbers: course c uses books c and c + 150.
constexpr int kBenchCourses = 150;
// Student placements below work out section numbers from this, so every course must have exactly
// this many.
constexpr int kBenchSectionsEach = 3;
// Must be at least twice the number of courses, since course 150 asks for book 300.
constexpr int kBenchBooks = 300;
} // namespace

// initTestCase writes the school once and the three benchmarks share it, each printing to files of
// its own. Each benchmark clears the prompt log when it ends, so the next one judges only its own
// messages.
class BenchScheduleTools : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // Shared by the three benchmarks, so a number is never used twice even under different stems.
    int round = 0;

    // Raises the counter before using it, so the first call with "three_way" gives three_way1.txt.
    QString nextName(const char* stem) { return QStringLiteral("%1%2.txt").arg(QLatin1String(stem)).arg(++round); }
    // Looks at every prompt since the log was last cleared, which spans all rounds of a benchmark.
    // An empty log is also a failure, because a finished run must have given its closing message.
    bool onlyClosingAsked() const {
        for (const auto& a : sb->prompts.log)
            if (!test::saysPrintedToFile(a.text))
                return false;
        return !sb->prompts.log.isEmpty();
    }
    // The year must match the .L27 files and the 5 by 8 shape must match the meeting grids written
    // in initTestCase.
    ScheduleToolRun toolRun() const {
        ScheduleToolRun r;
        r.yearCode = QStringLiteral("27");
        r.days = 5;
        r.periods = 8;
        return r;
    }

private slots:
    // The scheduling year is made first because the books year is derived from it: roster names,
    // grades and course numbers are read back from the finished schedules.
    void initTestCase() {
        installLineDrawFontSubstitutions();
        sb = std::make_unique<qm::test::Sandbox>();
        ProgramState& s = qep();
        s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
        s.setItem(22, QStringLiteral("5"));
        s.setItem(23, QStringLiteral("8"));
        s.setItem(51, QStringLiteral("Y"));
        // The two year codes match the file endings written below, 26 for the books and 27 for
        // scheduling.
        s.BooksYearCode = QStringLiteral("26");
        s.SchedulingYearCode = QStringLiteral("27");
        // A fixed seed, so each run prints the same requests and conflicts.
        QRandomGenerator rng(2026);

        // The scheduling year: courses, sections, requests and the matrix they make.
        QList<QByteArray> courses, sections, schedules;
        for (int c = 1; c <= kBenchCourses; ++c) {
            CourseRecord r;
            r.setField(CourseRecord::Code, QStringLiteral("C%1").arg(c));
            r.setField(CourseRecord::Subject, QStringLiteral("Course %1").arg(c));
            r.setField(CourseRecord::Books, QStringLiteral("%1/%2").arg(c).arg(c + kBenchCourses));
            r.setField(CourseRecord::SectionCount, QString::number(kBenchSectionsEach));
            // Taken before the course's own sections are added, so it is the 1-based number of the
            // first of them: 1 for course 1, 4 for course 2, 448 for course 150.
            r.setFirstSection(int(sections.size()) + 1);
            courses << r.raw();
            for (int k = 1; k <= kBenchSectionsEach; ++k) {
                SectionRecord sec = SectionRecord::newSection(r.code(), c, k);
                MeetingGrid g;
                // Sections go round the eight periods in turn: section 8 meets in period 8,
                // section 9 in period 1 again. A section keeps its period on all five days.
                const int period = 1 + int(sections.size()) % 8;
                // Grid places are numbered day by day from 1, eight to a day, so day 2 period 3 is
                // 11 and day 5 period 8 is 40.
                for (int d = 1; d <= 5; ++d)
                    g.set((d - 1) * 8 + period, true);
                sec.setMeetingGrid(g);
                sec.setField(SectionRecord::Teacher, QStringLiteral("Teacher %1").arg(c));
                sec.setField(SectionRecord::Room, QString::number(100 + k));
                sections << sec.raw();
            }
        }
        // Gathered beside the schedules from the same draws, so the matrix counted from it agrees
        // with the requests in the schedule file.
        QList<ConflictCounts::Requests> requests;
        for (int n = 1; n <= kBenchStudents; ++n) {
            StudentSchedule st = StudentSchedule::newStudent();
            st.setName(QStringLiteral("Student, Number %1").arg(n));
            st.setGrade(QString::number(1 + n % 4));
            ConflictCounts::Requests r{};
            for (int k = 1; k <= 8; ++k) {
                // Draws from 2 to 150, so course 1 is never requested. Draws are independent, and
                // a student may get the same course twice.
                const int c = 2 + int(rng.bounded(kBenchCourses - 1));
                st.setRequest(k, QString::number(c));
                // Places the request in the first section of its course: course 10 gives 9 * 3 + 1
                // = 28, the same number setFirstSection stored for it.
                st.placeRequest(k, (c - 1) * kBenchSectionsEach + 1, u'e');
                r[std::size_t(k - 1)] = c;
            }
            schedules << st.raw();
            requests << r;
        }
        // Courses, sections and schedules are written alike under both years, while the matrix
        // exists only for 27, the year toolRun names.
        for (const QString& year : {QStringLiteral("26"), QStringLiteral("27")}) {
            writeRecordsAtomically(sb->path(QStringLiteral("QEPCL.L") + year), courses, CourseRecord::kLength);
            writeRecordsAtomically(sb->path(QStringLiteral("MASTERC.L") + year), sections, SectionRecord::kLength);
            writeRecordsAtomically(sb->path(QStringLiteral("SCHEDULE.L") + year), schedules, StudentSchedule::kLength);
        }
        // Needs the requests of all students, so it comes after the loop. The second argument
        // carries one letter for each course.
        const ConflictCounts counts = ConflictCounts::count(kBenchCourses, requests);
        writeConflictMatrix(sb->path(QStringLiteral("MATRIX.L27")), counts.rows(QVector<QChar>(kBenchCourses, u'M')));

        // The books year: roster with lockers, student data, course list, books and lockers.
        QList<QByteArray> roster, data, books, lockers;
        QStringList courseLines;
        // Course 3 becomes "Course 3,Teacher 3,1,Period 4,3/153", with the same pair of book
        // numbers as its course record.
        for (int c = 1; c <= kBenchCourses; ++c)
            courseLines << QStringLiteral("Course %1,Teacher %1,1,Period %2,%1/%3").arg(c).arg(1 + c % 8).arg(c + kBenchCourses);
        writeTextLines(sb->path(QStringLiteral("COURSE.L26")), courseLines);
        writeTextLines(sb->path(QStringLiteral("DISTRICT.L26")), {QStringLiteral("North Ridge CSD"), QStringLiteral("South Fork UFSD")});
        // The header takes the first place in the list, so the locker of student n stands at index
        // n and not n - 1. It must be added before the loop.
        LockerHeader header;
        header.setActiveSet(3);
        lockers << header.raw();
        for (int n = 1; n <= kBenchStudents; ++n) {
            // The list counts from 0 and students from 1. Reading the stored record back keeps
            // name, grade and requests the same in both years.
            const StudentSchedule st(schedules[n - 1]);
            ReportCardRecord rc;
            rc.setName(st.name());
            rc.setHomeroom(QString::number(100 + n % 20));
            rc.setGradeCode(st.grade());
            rc.setLockerNo(QString::number(n));
            for (int slot = 1; slot <= 8; ++slot)
                rc.setCourseNo(slot, st.request(slot));
            roster << rc.raw();
            StudentDataRecord sd;
            sd.setText(StudentDataRecord::StudentName, st.name());
            sd.setText(StudentDataRecord::Parent1Name, QStringLiteral("Parent %1").arg(n));
            sd.setText(StudentDataRecord::Parent1City, QStringLiteral("Brackenridge"));
            // Alternates between 1 and 2, the numbers of the two lines in the district file.
            sd.setText(StudentDataRecord::DistrictNo, QString::number(1 + n % 2));
            data << sd.raw();
            LockerRecord l;
            l.setStudentNo(QString::number(n));
            l.setLockNo(QString::number(5000 + n));
            // Five combinations for each lock: student 45 gets 5-1-11 to 5-5-11.
            for (int k = 1; k <= 5; ++k)
                l.setCombination(k, QStringLiteral("%1-%2-%3").arg(n % 40).arg(k).arg(n % 17));
            lockers << l.raw();
        }
        for (int b = 1; b <= kBenchBooks; ++b) {
            BookRecord r;
            r.setField(BookRecord::Subject, QStringLiteral("Subject %1").arg(b % 12));
            r.setField(BookRecord::Title, QStringLiteral("Title of book %1").arg(b));
            r.setField(BookRecord::Author, QStringLiteral("Author %1").arg(b % 50));
            r.setField(BookRecord::Publisher, QStringLiteral("Publisher %1").arg(b % 9));
            r.setField(BookRecord::Price, QStringLiteral("49.95"));
            books << r.raw();
        }
        writeRecordsAtomically(sb->path(QStringLiteral("STUDENT.L26")), roster, ReportCardRecord::kLength);
        writeRecordsAtomically(sb->path(QStringLiteral("SDF.L26")), data, StudentDataRecord::kLength);
        writeRecordsAtomically(sb->path(QStringLiteral("BOOK.L26")), books, BookRecord::kLength);
        writeRecordsAtomically(sb->path(QStringLiteral("LOCKERS.L26")), lockers, LockerRecord::kLength);
    }

    // After the loop the name is that of the last round's file, and its size is the one checked.
    // The floor grows with the school, 99,900 bytes for 999 students, and the actual size is shown
    // when the check fails.
    void threeWayConflicts() {
        QString name;
        QBENCHMARK {
            name = nextName("three_way");
            OpenOutput(name, DeviceTextFile, 8.5, 11);
            ThreeWayConflictsReport(toolRun());
            CloseOutput();
        }
        const qsizetype written = sb->readBytes(name).size();
        QVERIFY2(written > kBenchStudents * 100, QByteArray::number(written));
        QVERIFY(onlyClosingAsked());
        sb->prompts.log.clear();
    }

    // Days 1 to 5 and periods 1 to 8 cover the whole grid that toolRun describes, so every section
    // falls within the range.
    void whatMeetsWhenWholeWeek() {
        QString name;
        QBENCHMARK {
            name = nextName("meets_when");
            OpenOutput(name, DeviceTextFile, 8.5, 11);
            WhatMeetsWhenReport(toolRun(), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("8"));
            CloseOutput();
        }
        QVERIFY(sb->readBytes(name).size() > 10000);
        QVERIFY(onlyClosingAsked());
        sb->prompts.log.clear();
    }

    // The run is set up once outside the timed part and used again in each round. The district
    // names are given in the order of the district file, so numbers 1 and 2 mean the same here.
    // The floor is 3000 bytes for each student.
    void schedulesAndBookRequestsEveryStudent() {
        BookRequestsRun run;
        run.range = PrintRange{QStringLiteral("1"), QString::number(kBenchStudents), false};
        run.lockers = true;
        run.books = true;
        run.districtNames = {QStringLiteral("North Ridge CSD"), QStringLiteral("South Fork UFSD")};
        run.gradeNames = bookGradeNames(QStringLiteral("H"));
        QString name;
        QBENCHMARK {
            name = nextName("book_requests");
            OpenOutput(name, DeviceTextFile, 8.5, 11);
            PrintSchedulesAndBookRequests(run);
            CloseOutput();
        }
        QVERIFY(sb->readBytes(name).size() > kBenchStudents * 3000);
        QVERIFY(onlyClosingAsked());
        sb->prompts.log.clear();
    }
};

QTEST_MAIN(BenchScheduleTools)
#include "bench_schedule_tools.moc"

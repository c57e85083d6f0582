// Class lists of a full school (999 students, 40 homerooms, 120 courses of about 60 students),
// built alone and by the class-list screen with its progress panel, the save of a 40-student
// course under record locks, and a quarter's attendance totals.
#include "bench_support.h"
#include "app/register_all.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "output/output_layer.h"
#include "shell/screen_registry.h"
#include "students/class_list_screen.h"
#include "students/data/averages.h"
#include "students/data/class_lists.h"
#include "students/data/grade_save.h"
#include "students/data/quarter_attendance.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
// Record n * 20 has to exist for each student of the saved course: at 80 students the course holds
// 80 / 20 = 4, in records 20, 40, 60 and 80.
const int kStudents = bench::schoolSize(999, 80, true);
constexpr int kHomerooms = 40;
// The saved course: every twentieth student, forty of them in a full school.
const int kClassSize = std::min(40, kStudents / 20);
constexpr int kCourses = 120;
const QString kYear = QStringLiteral("98");

// The folder must end in a slash, as file names are joined straight on to it. The fixed seed gives
// the same school on every run.
void writeSchool(const QString& folder) {
    QRandomGenerator rng(1998);
    static const char* const last[] = {"Abbot", "Brand", "Carver", "Dunmore", "Ellery", "Fitch", "Garrow", "Hale", "Ingram",
                                       "Jessop", "Kerr", "Lyle", "Marsh", "Noble", "Orme", "Pike"};
    // Records are appended, and student n has to be record n, so the file must start empty.
    QFile::remove(folder + QStringLiteral("STUDENT.L98"));
    RecordFile roster(folder + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
    for (int n = 1; n <= kStudents; ++n) {
        ReportCardRecord r;
        r.setName(QStringLiteral("%1, Student %2").arg(QLatin1String(last[rng.bounded(16)])).arg(n));
        // Homerooms are dealt out in turn: student 40 gets homeroom 40 and student 41 gets
        // homeroom 1 again.
        r.setHomeroom(QString::number(1 + (n - 1) % kHomerooms));
        r.setGradeCode(QString::number(1 + rng.bounded(4)));
        r.setCourseNo(1, QStringLiteral("1"));
        // Slots 2 to 8 draw from courses 2 to 121, the numbers the course list below goes up to. A
        // student may draw the same course twice.
        for (int s = 2; s <= 8; ++s)
            r.setCourseNo(s, QString::number(2 + rng.bounded(kCourses)));
        roster.append(r.raw());
    }
    // The attendance line comes first, so that a course's number is also its line in the file.
    QStringList homerooms, courses{QStringLiteral("Attendance,,,,")};
    for (int h = 1; h <= kHomerooms; ++h)
        homerooms << QStringLiteral("%1,TEACH%2").arg(QString::number(h).leftJustified(3)).arg(h);
    for (int c = 2; c <= kCourses + 1; ++c)
        courses << QStringLiteral("Course %1,MR. TEACH%2,1,,").arg(c).arg(1 + c % kHomerooms);
    writeTextLines(folder + QStringLiteral("HOMEROOM.L98"), homerooms);
    writeTextLines(folder + QStringLiteral("COURSE.L98"), courses);
}
} // namespace

// The cases share one school, written once, and change it as they go: the course save leaves
// course 200 and new marks in the roster that the attendance case then opens.
class BenchGrades : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int saveRound = 0; // every round types new entries, however often QtTest reruns a case
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        writeSchool(folder());
    }

    // The numbers are cast to ClassListOrder as they stand, so they must keep in step with that
    // enum.
    void classLists_data() {
        QTest::addColumn<int>("order");
        QTest::newRow("student number") << 0;
        QTest::newRow("by grade") << 1;
        QTest::newRow("alphabetic") << 2;
    }
    void classLists() {
        QFETCH(int, order);
        // Declared outside the benchmark loop so that the checks can look at the last build.
        ClassListResult r;
        QBENCHMARK { r = buildClassLists(folder(), kYear, ClassListOrder(order)); }
        QCOMPARE(int(r.outcome), int(ClassListResult::Outcome::Completed));
        QCOMPARE(r.written.size(), kHomerooms);
    }

    // Start on the screen to the run's closing message, in the screen's default order.
    void classListsFromScreen() {
        registerAllScreens();
        installLineDrawFontSubstitutions();
        test::Sandbox sb;
        // The menu the screen returns to is there, hidden while the screen is open, as in the program.
        QWidget* menu = ScreenRegistry::show(QStringLiteral("FRMQEP"));
        QVERIFY(menu);
        ProgramState& s = qep();
        // The screen is opened by name alone, so the year and folder are put in the shared program
        // state before it is shown.
        s.OptionCode = QStringLiteral("EEEL");
        s.ReportCardYearCode = kYear;
        s.DataPath = folder();
        sb.prompts.log.clear();
        // The files must be this case's own.
        for (const QString& name : classListFiles(folder(), kYear))
            QVERIFY(QFile::remove(folder() + name));
        // QtTest decides how often the benchmark body runs. Three runs must leave exactly three
        // closing messages in the log.
        int runs = 0;
        // No event loop runs between rounds, so the deferred deletes are sent by hand; otherwise
        // closed screens would pile up from round to round.
        QBENCHMARK {
            menu->hide();
            auto* screen = qobject_cast<FRMEEEL*>(ScreenRegistry::show(QStringLiteral("FRMEEEL")));
            QVERIFY(screen);
            screen->sscsave->click();
            ++runs;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(menu->isVisible());
        QCOMPARE(sb.prompts.texts(), QStringList(runs, QStringLiteral("Routine Completed Successfully")));
        QCOMPARE(classListFiles(folder(), kYear).size(), kHomerooms);
    }

    // Course 200 goes into slot 9, which writeSchool leaves alone, and lies above its highest
    // course number, 121, so only the chosen students hold it.
    void saveFortyStudentCourse() {
        RecordFile roster(folder() + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
        QVector<int> students;
        for (int n = 1; n <= kClassSize; ++n)
            students << n * 20;
        // Course 1 is in every record: the save of the homeroom's counts, or of a course slot.
        for (int n : students) {
            // The whole record is read, changed in one slot and written back, which keeps the
            // name, homeroom and other courses.
            ReportCardRecord r(roster.read(n));
            r.setCourseNo(9, QStringLiteral("200"));
            roster.write(n, r.raw());
        }
        QVector<ClassRow> rows = loadCourseRows(roster, students, 200);
        GradeSaveResult result;
        // Marks run from 60 to 99 and move with saveRound: round 1 gives 61, 63, 65 and 67, round
        // 2 gives 62, 64, 66 and 68. Averages are worked out before the save; positions there
        // count from 1, rows from 0.
        QBENCHMARK {
            ++saveRound;
            for (ClassRow& row : rows)
                for (int q : {0, 2, 4, 6})
                    row.marks[q] = marks::fixed(QString::number(60 + (saveRound + q) % 40), q);
            for (int p = 1; p <= rows.size(); ++p)
                computeStudentAverages(rows[p - 1].marks, p, {QStringLiteral("ZW"), QString(), QString()});
            result = saveCourseRows(roster, 200, rows);
        }
        QCOMPARE(result.written, kClassSize);
    }

    void quarterAttendance() {
        const QString sdfPath = folder() + QStringLiteral("SDF.L98");
        {
            // The surrounding block ends the writer's life before the run below opens the same
            // file by its path.
            QFile::remove(sdfPath);
            RecordFile sdf(sdfPath, kStudentDataLength);
            QRandomGenerator rng(7);
            // Nine characters, four of them blanks, so about four days in nine carry no code.
            const char codes[] = "  AT SGL ";
            for (int n = 1; n <= kStudents; ++n) {
                // The day codes fill bytes 322 to 506, so the record length must be at least 507.
                QByteArray r(kStudentDataLength, ' ');
                for (int d = 0; d < 185; ++d)
                    r[322 + d] = codes[rng.bounded(9)];
                sdf.append(r);
            }
        }
        RecordFile roster(folder() + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
        QuarterRunResult r;
        QBENCHMARK { r = recordQuarterAttendance(roster, sdfPath, {0, 45, 90, 135, 180}, 2, true); }
        QCOMPARE(r.counted, kStudents);
    }
};

// The screen case shows widgets, which need a full QApplication.
QTEST_MAIN(BenchGrades)
#include "bench_grades.moc"

// The attendance printouts of a full-size school (999 students, a whole year of 185 coded days,
// a class absence file every day): the month report with its class detail, and the attendance
// letters with class data, each printed to a text file. Every round writes a new file; a round
// that writes nothing, or meets a question other than the run's closing message, fails.
#include "bench_support.h"
#include "attendance/data/class_absence_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "attendance/printouts/attendance_cumulative.h"
#include "attendance/printouts/attendance_letters.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QRandomGenerator>

using namespace qm;

namespace {
const int kBenchStudents = bench::schoolSize(999, 40, true);
// A letter that stands here more than once is drawn more often: A fills three of the fourteen
// places.
const char kBenchDayCodes[] = "AAASSTTLGIEXRB";

void writeBenchSchool() {
    // The fixed seed gives the same draws on every run, so timings of different runs are taken
    // over the same school.
    QRandomGenerator rng(2026);
    QDir().mkpath(QStringLiteral("data/ABS26"));
    DayDateCalendar cal;
    // Collects weekdays from 8 September 2026 on, passing over Saturdays and Sundays only, until
    // the calendar holds as many dates as its file takes.
    for (QDate d(2026, 9, 8); cal.dates.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            cal.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
    cal.write(QStringLiteral("data/DAYDATE.L26"));
    RecordFile sdf(QStringLiteral("data/SDF.L26"), StudentDataRecord::kLength);
    // One list more than there are days, so that day numbers 1 to 185 index it directly; list 0
    // stays empty.
    QVector<QVector<ClassAbsenceEntry>> classDays(186);
    for (int n = 1; n <= kBenchStudents; ++n) {
        StudentDataRecord r;
        r.setText(StudentDataRecord::StudentName, QStringLiteral("Student %1, Kim").arg(n, 3, 10, QLatin1Char('0')));
        r.setText(StudentDataRecord::Parent1Name, QStringLiteral("Parent of %1").arg(n));
        // Spreads the students over districts 1 to 4: student 3 gets 4, student 4 gets 1.
        r.setText(StudentDataRecord::DistrictNo, QString::number(1 + n % 4));
        QString days(185, u' ');
        for (int d = 1; d <= 185; ++d) {
            // About five days in a hundred get a code, some nine in a year of 185 for each
            // student.
            if (rng.bounded(100) >= 5)
                continue;
            // The size of the array counts its closing zero, so one is taken off and the index
            // runs from 0 to 13. Day 1 sits at position 0 of the string.
            days[d - 1] = QLatin1Char(kBenchDayCodes[rng.bounded(int(sizeof kBenchDayCodes) - 1)]);
            if (rng.bounded(3) == 0)
                classDays[d] << ClassAbsenceEntry::of(QString::number(2 + rng.bounded(40)), QString::number(n),
                                                      QString::number(1 + rng.bounded(6)), QStringLiteral("bench"));
        }
        r.setDayString(days);
        sdf.write(n, r.raw());
    }
    // Written after all students are done, since one day's entries come from many of them. A day
    // without entries still goes through the write.
    for (int d = 1; d <= 185; ++d)
        ClassAbsenceFile::write(ClassAbsenceFile::fileName(QStringLiteral("data/"), QStringLiteral("26"), d), classDays[d]);
}
} // namespace

class BenchAttendanceReports : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // Counts on through both benchmarks, so no file name comes back and a size can't belong to an
    // earlier round.
    int round = 0;

    qint64 printToFile(const std::function<void()>& report) {
        const QString name = QStringLiteral("attendance%1.txt").arg(++round);
        // Cleared so that an abort left from an earlier report doesn't carry over into this one.
        qep().PrintAborted = 0;
        OpenOutput(name, DeviceTextFile, 8.5, 11);
        report();
        CloseOutput();
        // The size of a file that doesn't exist is 0, so the callers' test for more than 0 catches
        // a missing file as well as an empty one.
        return QFileInfo(QStringLiteral("data/") + name).size();
    }
    // The log belongs to the one sandbox both benchmarks share and isn't emptied here.
    bool onlyClosingAsked() const {
        for (const auto& a : sb->prompts.log)
            if (!test::saysPrintedToFile(a.text))
                return false;
        return true;
    }

private slots:
    void initTestCase() {
        installLineDrawFontSubstitutions();
        sb = std::make_unique<qm::test::Sandbox>();
        ProgramState& s = qep();
        s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
        s.setItem(3, QStringLiteral("26"));
        // The year code has to agree with the L26 and ABS26 names that writeBenchSchool gives its
        // files.
        s.CurrentYearCode = QStringLiteral("26");
        s.ReportCardYearCode = QStringLiteral("26");
        s.DataPath = QStringLiteral("data\\");
        writeBenchSchool();
    }

    void monthsWithClassData() {
        QBENCHMARK {
            CumulativeAttendanceOptions o;
            QVERIFY(printToFile([&] { ATPC(o); }) > 0);
        }
        QVERIFY(onlyClosingAsked());
    }

    void lettersWithClassData() {
        QBENCHMARK {
            AttendanceLettersOptions o;
            o.lastStudent = QString::number(kBenchStudents);
            o.classData = true;
            o.limits = {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("1"),
                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
            QVERIFY(printToFile([&] { ATPL(o); }) > 0);
        }
        QVERIFY(onlyClosingAsked());
    }
};

QTEST_MAIN(BenchAttendanceReports)
#include "bench_attendance_reports.moc"

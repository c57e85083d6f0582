// The sample school's attendance for the reports: class absence files only for students coded
// that day, entries and exits the AT-6N summary accepts, and every grade group and residence
// with students of its own.
#include "attendance/data/class_absence_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "attendance/printouts/attendance_cumulative.h"
#include "sample/sample.h"
#include "students/data/student_data_record.h"
#include "sample_school_copy.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

class TestAttendanceReportsSample : public QObject {
    Q_OBJECT
private slots:
    void sampleSchoolServesTheReports() {
        Sandbox sb;
        copySampleSchool(sb.path());
        const QString data = sb.path(sample::kDataFolderName) + u'/';
        RecordFile sdf(data + QStringLiteral("SDF.L26"), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        int files = 0, entries = 0;
        QString moves;
        for (int n = 1; n <= sdf.count(); ++n)
            for (QChar c : StudentDataRecord(sdf.read(n)).dayString())
                if (QStringLiteral("BNOP").contains(c))
                    moves += c;
        // The six entries and exits, and the first day of each of the four late enrolments.
        QCOMPARE(moves.size(), 10);
        for (int d = 1; d <= 185; ++d) {
            const auto day = ClassAbsenceFile::read(ClassAbsenceFile::fileName(data, QStringLiteral("26"), d));
            if (!day)
                continue;
            ++files;
            for (const ClassAbsenceEntry& e : *day) {
                ++entries;
                QVERIFY(e.code() >= u'1' && e.code() <= u'6');
                QVERIFY(e.course() > 1);
                QVERIFY(StudentDataRecord(sdf.read(e.student())).dayCode(d) != u' ');
            }
        }
        QVERIFY(files > 50);
        QVERIFY(entries > 100);

        // The whole roster over the days taken: no student to correct, and every row filled.
        ProgramState& s = qep();
        s.setItem(3, QStringLiteral("26"));
        s.setItem(41, QStringLiteral("H"));
        s.CurrentYearCode = QStringLiteral("26");
        s.DataPath = QStringLiteral("demodata\\");
        const DayDateCalendar cal = DayDateCalendar::read(data + QStringLiteral("DAYDATE.L26"));
        CumulativeAttendanceOptions o;
        o.at6n = true;
        o.grid = {cal.monthDay(1), cal.monthDay(100), QStringLiteral("2")};
        o.lastStudent = QString::number(sdf.count());
        OpenOutput(QStringLiteral("at6n.txt"), DeviceTextFile, 8.5, 11);
        ATPC(o);
        CloseOutput();
        const QString got = QString::fromUtf8(sb.readBytes(QStringLiteral("demodata/at6n.txt")));
        QVERIFY2(!got.contains(QStringLiteral("Correct student")), qPrintable(got));
        int rows = 0;
        for (const QString& line : got.split(QStringLiteral("\r\n"))) {
            if (!line.startsWith(QStringLiteral(" NR│")) && !line.startsWith(QStringLiteral("Res│")))
                continue;
            ++rows;
            QVERIFY2(line.section(u'│', 5, 5).trimmed().toInt() > 0, qPrintable(line)); // students counted
        }
        QCOMPARE(rows, 6);
    }
};

QTEST_MAIN(TestAttendanceReportsSample)
#include "tst_attendance_reports_sample.moc"

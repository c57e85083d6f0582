// Attendance on a full school (999 students): the calendar save that deletes one day and moves
// the later day files and every day string (100 day files), the save of a day of 500 rows, and
// the daily attendance screen opened.
#include "bench_support.h"
#include "app/register_all.h"
#include "attendance/daily_attendance.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include "attendance/attendance_day.h"
#include "attendance/calendar_model.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "base/serial_dates.h"
#include "students/data/student_data_record.h"
#include <QComboBox>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 40);
const int kDayRows = std::min(500, kStudents / 2);
const QString kYear = QStringLiteral("98");
const char kCodes[] = "AAASSTTLGIEX";

void writeSchool(const QString& folder) {
    QRandomGenerator rng(1998);
    RecordFile sdf(folder + QStringLiteral("SDF.L98"), StudentDataRecord::kLength);
    for (int n = 1; n <= kStudents; ++n) {
        StudentDataRecord r;
        r.setText(StudentDataRecord::StudentName, QStringLiteral("Student %1, Kim").arg(n, 3, 10, QLatin1Char('0')));
        QString days(185, u' ');
        for (int d = 0; d < 101; ++d)
            if (rng.bounded(100) < 4)
                days[d] = QLatin1Char(kCodes[rng.bounded(12)]);
        r.setDayString(days);
        sdf.write(n, r.raw());
    }
    DayDateCalendar cal;
    for (int n = fndn(98, 9, 1); cal.dates.size() < DayDateCalendar::kDaysInFile; ++n)
        if (fny(n) != u'S')
            cal.dates << fnro(n).left(2) + u'-' + fnro(n).mid(3, 2) + u'-' + QString::number(fnry(n) + 1900);
    cal.write(folder + QStringLiteral("DAYDATE.L98"));
    QDir().mkpath(folder + QStringLiteral("ABS98"));
    // 100 day files: every day to 101 but day 50, which had no school.
    for (int d = 1; d <= 101; ++d)
        if (d != 50)
            AttendanceDayFile::write(AttendanceDayFile::fileName(folder, kYear, d),
                                     {AttendanceEntry::of(1 + d % kStudents, u'A'), AttendanceEntry::of(2 + d, u'T')});
}
} // namespace

class BenchAttendance : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        writeSchool(folder());
    }

    // Each round deletes day 50 and inserts it again: two saves, each moving 51 day files
    // and rewriting every day string under its lock.
    void calendarSaveDeleteThenInsert() {
        CalendarModel m(CalendarKind::Attendance, folder(), kYear);
        QVERIFY(m.load());
        QBENCHMARK {
            m.deleteDay(49);
            QVERIFY(m.save().saved);
            m.insertDay(49);
            QVERIFY(m.save().saved);
        }
    }

    // A new day of 500 students: sorted by code group and name, 500 day strings set under
    // their locks, the day file written.
    void daySaveOf500Rows() {
        QVector<AttendanceRow> rows(kDayRows);
        int round = 0;
        QBENCHMARK {
            const QChar code = (round++ % 2) ? u'A' : u'T'; // a change every round
            for (int k = 1; k <= kDayRows; ++k) {
                rows[k - 1] = AttendanceRow();
                rows[k - 1].number = QString::number(1000 + (k * 7) % kStudents + 1);
                rows[k - 1].code = k % 5 ? code : u'S';
            }
            const DaySaveResult r = SaveDayAttendance(rows, 120, true, folder() + QStringLiteral("SDF.L98"),
                                                      AttendanceDayFile::fileName(folder(), kYear, 120));
            QVERIFY(r.saved);
        }
    }

    // The daily attendance screen opened and painted, its list holding every student, paired
    // with an empty window of its size.
    void openDailyAttendance() {
        registerAllScreens();
        test::Sandbox sb;
        ProgramState& s = qep();
        s.setItem(3, kYear);
        s.setItem(38, folder());
        s.DataPath = folder();
        s.CurrentYearCode = kYear;
        // The menu the screen returns to is there, hidden while the screen is open, as in the program.
        QWidget* menu = ScreenRegistry::show(QStringLiteral("FRMQEP"));
        QVERIFY(menu);
        sb.prompts.log.clear();
        QSize size;
        const auto open = [&] {
            s.OptionCode = QStringLiteral("ATEA");
            menu->hide();
            auto* w = qobject_cast<FRMATEA*>(ScreenRegistry::show(QStringLiteral("FRMATEA")));
            QVERIFY(w);
            QCoreApplication::processEvents();
            QCOMPARE(w->Cmbs->count(), kStudents + 1);
            size = w->size();
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        open(); // the size of the empty window
        bench::runPaired("daily attendance opened against an empty window", bench::pairedRounds(), [&] {
            QWidget w;
            w.resize(size);
            w.show();
            QCoreApplication::processEvents();
        }, open);
        QVERIFY2(sb.prompts.log.isEmpty(), qPrintable(sb.prompts.log.value(0).text));
    }
};

QTEST_MAIN(BenchAttendance)
#include "bench_attendance.moc"

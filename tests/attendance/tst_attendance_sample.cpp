// The sample school's attendance: a day file for every day taken that agrees with every
// student's day string, the two days nobody was coded, a calendar without the snow day and
// the note that says why.
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "sample/sample.h"
#include "students/data/student_data_record.h"
#include "sample_school_copy.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

class TestAttendanceSample : public QObject {
    Q_OBJECT
private slots:
    void dayFilesAgreeWithTheDayStrings() {
        Sandbox sb;
        copySampleSchool(sb.path());
        const QString data = sb.path(QStringLiteral("demodata")) + u'/';
        RecordFile sdf(data + QStringLiteral("SDF.L26"), 512, RecordFile::Mode::ReadOnly);
        // Student numbers start at 1, so slot 0 stays unused and n indexes the vector directly.
        QVector<QString> days(sdf.count() + 1);
        for (int n = 1; n <= sdf.count(); ++n)
            days[n] = StudentDataRecord(sdf.read(n)).dayString();
        int explained = 0, empty = 0, lines = 0;
        for (int day = 1; day <= 185; ++day) {
            const auto entries = AttendanceDayFile::read(AttendanceDayFile::fileName(data, QStringLiteral("26"), day));
            // Everyone starts blank, so a student with no entry must have a blank in the day
            // string too. A day without a file leaves the whole row blank, which holds every day
            // string to blanks from day 103 on.
            QVector<QChar> fromFile(sdf.count() + 1, u' ');
            if (entries) {
                // A file that exists but holds no entries counts here; a missing file does not.
                empty += entries->isEmpty();
                for (const AttendanceEntry& e : *entries) {
                    // QVERIFY returns from the test on failure, so a bad student number never
                    // reaches the index below.
                    QVERIFY(e.student() >= 1 && e.student() <= sdf.count());
                    fromFile[e.student()] = e.code;
                    explained += !e.explanation.trimmed().isEmpty();
                    ++lines;
                }
            }
            // Day strings count from 0: day 1 is at(0) and day 185 is at(184), so each must hold
            // at least 185 characters.
            for (int n = 1; n <= sdf.count(); ++n)
                QVERIFY2(fromFile[n] == days[n].at(day - 1),
                         qPrintable(QStringLiteral("day %1, student %2").arg(day).arg(n)));
            QCOMPARE(bool(entries), day <= 102);
        }
        QCOMPARE(empty, 2);
        // The strict upper bound requires at least one entry without an explanation.
        QVERIFY(explained > 20 && explained < lines);

        const DayDateCalendar cal = DayDateCalendar::read(data + QStringLiteral("DAYDATE.L26"));
        QVERIFY(cal.complete());
        // 0 means the date is not a school day; the day before it must still have a number.
        QCOMPARE(cal.schoolDayOf(QStringLiteral("01-26-2027")), 0);
        QVERIFY(cal.schoolDayOf(QStringLiteral("01-25-2027")) > 0);
        const QString notes = readTextLines(data + QStringLiteral("AttNotes.L26")).join(u'\n');
        QVERIFY(notes.contains(QStringLiteral("01-26-2027")));
    }
};

QTEST_MAIN(TestAttendanceSample)
#include "tst_attendance_sample.moc"

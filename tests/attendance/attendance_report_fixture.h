/*
 * Builds a set of files that agree with each other from one table of students, plus a few entries
 * that break the pattern. writeAttendanceFixture sets program items, writes the calendars, then
 * walks the table once, filling the student records and the roster and gathering the codes by day,
 * from which the day files are written. A student is record n in both record files and 1000 + n in
 * a day file. writeStudentCodes comes afterwards: it rereads a record already written and replaces
 * its day string, leaving the day files as they were.
 */
#pragma once
// A small school year for the attendance printouts: a calendar of weekdays from 09-08-2026,
// eight student numbers (a free one, a staff member, entries and exits, every grade group and
// residence), their day files (day 17's missing), class absence files with entries the reports
// count, skip and cannot look up, a course and district list, the after-school files and notes.
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/hours_day_file.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/class_absence_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "reports/report_fixture.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDate>
#include <QDir>
#include <QMap>

namespace qm::test {

struct AttendanceFixtureStudent {
    int n;
    QString name, grade, state, district;
    // Day number, counted from 1, to the code for that day; a day not in the map stays blank in
    // the day string.
    QMap<int, QChar> codes;
};

// Number 3 is left out here and gets default records in writeAttendanceFixture. Codes must stay on
// days 1 to 40 and off day 17, or the day string would hold a code that no day file lists. Student
// 2's run of A on days 2 to 7 spans a weekend: day 4 is Friday 09-11 and day 5 Monday 09-14.
inline QList<AttendanceFixtureStudent> attendanceFixtureStudents() {
    return {
        {1, QStringLiteral("Abbott, Mara J"), QStringLiteral("7"), QStringLiteral("NY"), QStringLiteral("1"),
         {{1, u'A'}, {2, u'T'}, {3, u'X'}, {12, u'S'}, {15, u'E'}, {20, u'R'}, {25, u'L'}}},
        {2, QStringLiteral("Brandt, Owen"), QStringLiteral("D"), QStringLiteral("PA"), QStringLiteral("2"),
         {{2, u'A'}, {3, u'A'}, {4, u'A'}, {5, u'A'}, {6, u'A'}, {7, u'A'}, {9, u'G'}, {10, u'K'}}},
        {4, QStringLiteral("Castillo, Ines"), QStringLiteral("9"), QStringLiteral("  "), QStringLiteral("01"),
         {{5, u'B'}, {7, u'T'}, {8, u'I'}, {9, u'F'}}},
        {5, QStringLiteral("Dunmore, Felix"), QStringLiteral("A"), QStringLiteral("NY"), QStringLiteral("3"), {{2, u'W'}, {25, u'O'}}},
        {6, QStringLiteral("O Hara, Kim"), QStringLiteral("8"), QStringLiteral("NJ"), QStringLiteral("2"),
         {{3, u'U'}, {4, u'V'}, {30, u'N'}, {35, u'B'}, {36, u'Y'}, {37, u'Z'}}},
        {7, QStringLiteral("Faraday, Glen"), QStringLiteral(" "), QStringLiteral("NY"), QString(), {}},
        {8, QStringLiteral("Li, Ann"), QStringLiteral("5"), QStringLiteral("NY"), QStringLiteral("1"), {{2, u'D'}, {38, u'P'}}},
    };
}

inline DayDateCalendar attendanceFixtureCalendar() {
    DayDateCalendar cal;
    // Only Saturdays and Sundays are passed over, so holidays count as school days; day k is
    // dates[k - 1].
    for (QDate d(2026, 9, 8); cal.dates.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            cal.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
    // Running totals with a leading 0: neighbours differ by 45, the length of each quarter in
    // days.
    cal.quarterEnds = {0, 45, 90, 135, 180};
    return cal;
}

// For names that already carry the year, such as those relativeName gives.
inline QString attendanceFixtureFile(const QString& relative) { return kFixtureData + u'/' + relative; }

// Replaces the whole day string: earlier codes missing from the map are blanked, while the
// record's other fields survive because it is read first. Keys must lie within 1 to 185, as each
// is used as an index less one.
inline void writeStudentCodes(int n, const QMap<int, QChar>& codes) {
    RecordFile sdf(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
    StudentDataRecord r(sdf.read(n));
    QString days(185, u' ');
    for (auto it = codes.begin(); it != codes.end(); ++it)
        days[it.key() - 1] = it.value();
    r.setDayString(days);
    sdf.write(n, r.raw());
}

inline void writeAttendanceFixture() {
    setFixtureItems();
    ProgramState& s = qep();
    s.setItem(8, QStringLiteral("Rowena Pike"));
    s.setItem(17, QStringLiteral("Assistant Principal"));
    s.setItem(18, QStringLiteral("Martin Oyelaran"));
    s.setItem(19, QStringLiteral("Dean of Students"));
    s.setItem(59, QStringLiteral("4"));
    QDir().mkpath(kFixtureData + QStringLiteral("/ABS26"));
    QDir().mkpath(kFixtureData + QStringLiteral("/ASP26"));
    const DayDateCalendar cal = attendanceFixtureCalendar();
    // Both calendars get the same dates, so a day number means the same date in either.
    cal.write(fixtureFile(QStringLiteral("DAYDATE.L")));
    cal.write(fixtureFile(QStringLiteral("DAYCDATE.L")));

    RecordFile sdf(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
    RecordFile roster(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
    // Gives the free number 3 a default record in both files, between the students on either side.
    sdf.write(3, StudentDataRecord().raw());
    roster.write(3, ReportCardRecord().raw());
    // The table turned round: day, then student, then code. QMap keeps its keys sorted, so day 3
    // comes out as 1001X, 1002A, 1006U.
    QMap<int, QMap<int, QChar>> byDay;
    for (const AttendanceFixtureStudent& st : attendanceFixtureStudents()) {
        using F = StudentDataRecord;
        StudentDataRecord r;
        r.setText(F::StudentName, st.name);
        r.setText(F::Parent1Name, QStringLiteral("Mr. & Mrs. ") + st.name.section(u',', 0, 0));
        r.setText(F::Parent1Address, QStringLiteral("%1 Birch Road").arg(10 + st.n * 7));
        r.setText(F::Parent1City, QStringLiteral("Fenwick"));
        r.setText(F::Parent1State, st.state);
        r.setText(F::Parent1Zip, QStringLiteral("1240%1").arg(st.n));
        // One arg call fills all four places: student 4 gets 5550104444.
        r.setText(F::Parent1HomePhone, QStringLiteral("555010%1%1%1%1").arg(st.n));
        r.setText(F::Parent1WorkPhone, st.n % 2 ? QStringLiteral("5550199000") : QString());
        r.setText(F::DistrictNo, st.district);
        QString days(185, u' ');
        for (auto it = st.codes.begin(); it != st.codes.end(); ++it) {
            days[it.key() - 1] = it.value();
            byDay[it.key()][st.n] = it.value();
        }
        r.setDayString(days);
        sdf.write(st.n, r.raw());
        ReportCardRecord rc;
        rc.setName(st.name);
        rc.setGradeCode(st.grade);
        roster.write(st.n, rc.raw());
    }
    // A day without codes still gets its file, from an empty list; days after 40 get none.
    for (int day = 1; day <= 40; ++day) {
        if (day == 17)
            continue;
        QStringList lines;
        for (auto it = byDay[day].begin(); it != byDay[day].end(); ++it)
            lines << QString::number(1000 + it.key()) + it.value();
        // Replaces the lines built from the table, so this file and the day strings differ: 1001
        // is listed twice (T, as in its day string, and E), 1004 has no code, and 1006 has a q
        // where its day string is blank.
        if (day == 2) // what the office may have left in a day file by hand
            lines = QStringList{QStringLiteral("1002A"), QStringLiteral("1001Toverslept, missed the bus"), QStringLiteral("1005W"),
                                QStringLiteral("1008D"), QStringLiteral("1004"), QStringLiteral("1099Afar beyond the roster"),
                                QStringLiteral("1006q lower case"), QStringLiteral("1001E5 days")};
        writeTextLines(attendanceFixtureFile(AttendanceDayFile::relativeName(kFixtureYear, day)), lines);
    }
    // Must follow the loop, which has already written a bare 1008P for this day; here the same
    // code gains an explanation.
    writeTextLines(attendanceFixtureFile(AttendanceDayFile::relativeName(kFixtureYear, 38)), {QStringLiteral("1008Pboard decision")});

    // The second field is the student: 4 has no code in the day string for day 2, as that entry's
    // text says. The last entry has a comma inside quotes, so splitting at every comma would cut
    // its text.
    writeTextLines(attendanceFixtureFile(ClassAbsenceFile::relativeName(kFixtureYear, 2)),
                   {QStringLiteral("3,1,2,skipped gym"), QStringLiteral("12,1,4,"), QStringLiteral("5,2,6,left early"),
                    QStringLiteral("2,4,2,not coded that day"), QStringLiteral("7,1,1,\"excused, note\"")});
    // 600 and 99 lie past the twelve courses and eight student numbers, and the last line stops
    // after two fields.
    writeTextLines(attendanceFixtureFile(ClassAbsenceFile::relativeName(kFixtureYear, 7)),
                   {QStringLiteral("3,4,6,walked out"), QStringLiteral("12,4,2,cut"), QStringLiteral("0,2,5,no course"),
                    QStringLiteral("600,99,7,out of range"), QStringLiteral("2,8,a,small letter"), QStringLiteral("4,6, ,blank code"),
                    QStringLiteral("4,2")});

    // The lines carry no course number, so their order matters: inserting one would shift the
    // courses that the class absence entries refer to.
    writeTextLines(fixtureFile(QStringLiteral("COURSE.L")),
                   {QStringLiteral("Homeroom,Mrs. Quillfeather,0,Room 101,"), QStringLiteral("English 9,Mr. Halloran,1,Per 1,"),
                    QStringLiteral("Algebra I,Ms. Okonkwo,1,Per 2,"), QStringLiteral("Biology,Dr. Pemberton,1,Per 3,"),
                    QStringLiteral("Phys Ed,Coach Varga,.5,Per 4,"), QStringLiteral("Art,Ms. Lindqvist,.5,Per 5,"),
                    QStringLiteral("World History,Mr. Abernethy-Lowe,1,Per 6,"), QStringLiteral("Spanish I,Sra. Montalvo,1,Per 7,"),
                    QStringLiteral("Religion,Fr. Okafor,.5,Per 8,"), QStringLiteral("Chorus,Mr. Bell,.25,After school,"),
                    QStringLiteral("Computer Lab,Ms. Reyes,.5,Per 2,"), QStringLiteral("Chemistry Honors,Dr. Vance,1,Per 3,")});
    writeTextLines(fixtureFile(QStringLiteral("DISTRICT.L")),
                   {QStringLiteral("North Fenwick Central School District"), QStringLiteral("Riverside"), QStringLiteral("Hollow Creek")});
    writeTextLines(fixtureFile(QStringLiteral("AttNotes.L")),
                   {QStringLiteral("\"09-08-2026 first day, buses on the winter route\""), QStringLiteral("   Picture day 10-02, retakes 11-06"),
                    QString()});

    RecordFile asdf(resolveFileName(fixtureFile(QStringLiteral("ASDF.L"))), AfterSchoolStudent::kLength);
    // These numbers are separate from the school's: child 1 shares a name with student 1, but 2
    // and 3 are other children.
    for (int n = 1; n <= 3; ++n) {
        AfterSchoolStudent c = AfterSchoolStudent::newChild();
        c.setText(AfterSchoolStudent::StudentName, QStringList{QStringLiteral("Abbott, Mara J"), QStringLiteral("Ng, Tobias"),
                                                               QStringLiteral("Quist, Lena")}[n - 1]);
        c.setText(AfterSchoolStudent::Parent1Name, QStringLiteral("Parent %1").arg(n));
        asdf.write(n, c.raw());
    }
    writeTextLines(attendanceFixtureFile(HoursDayFile::relativeName(kFixtureYear, 2)),
                   {QStringLiteral("1001|Apicked up at 5:30"), QStringLiteral("1002|#"), QStringLiteral("1003|D")});
}

} // namespace qm::test

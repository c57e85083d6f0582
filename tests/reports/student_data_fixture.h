/*
 * Builds on disk the school that the student data printouts read. Each student is listed as an
 * SdStudent, turned into record bytes by sdRecord() and written to SDF.L under the student's
 * number, with day codes laid out by sdDays(). Lists and calendars are written first, then the
 * records, then the day and class absence files behind some of the codes, and last the
 * after-school roster. Codes and absence files are tied only by day number, so a change on one
 * side needs the same change on the other. The year comes from qep(), whose settings must be in
 * place before the call.
 */
#pragma once
// A small school for the student data printouts: seven student data records (two children of
// one family, a free record, an inactive student, a blank first-parent address, a parish above
// 50, a name without a comma), the district and parish lists, a calendar with day files and
// class absence files, and three after-school children with hours.
#include "afterschool/data/after_school_student.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/class_absence_file.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "report_fixture.h"
#include "students/data/student_data_record.h"
#include <QDir>

namespace qm::test {

// The records below are filled by position, so a member added or moved here shifts the later
// values in each of them. A member given as {} becomes a null string.
struct SdStudent {
    QString name, parent1, address1, city1, state1, zip1, home1, work1, district, religion, parish, ssn, birth, parent2,
        address2, city2, state2, zip2, home2, work2, emergency, emergencyPhone, klass, sex, siblings, days, enrolled;
};

inline QByteArray sdRecord(const SdStudent& s) {
    StudentDataRecord r;
    // The array index is used as the field number, so this order has to match
    // StudentDataRecord::Field from 0 to 26: v[0] is the name, v[8] the district, v[25] the day
    // string.
    const QString v[27] = {s.name, s.parent1, s.address1, s.city1, s.state1, s.zip1, s.home1, s.work1, s.district,
                           s.religion, s.parish, s.ssn, s.birth, s.parent2, s.address2, s.city2, s.state2, s.zip2,
                           s.home2, s.work2, s.emergency, s.emergencyPhone, s.klass, s.sex, s.siblings, s.days, s.enrolled};
    for (int i = 0; i < 27; ++i)
        r.setText(StudentDataRecord::Field(i), v[i]);
    return r.raw();
}

// Day string with code c on each listed day.
inline QString sdDays(std::initializer_list<std::pair<int, char>> codes) {
    // One character a school day, blank where there is no code. Days count from 1, so {2, 'S'}
    // puts S at index 1. A day has to lie within 1 to 185, and of two codes for the same day the
    // later one wins.
    QString d(185, u' ');
    for (const auto& [day, c] : codes)
        d[day - 1] = QChar::fromLatin1(c);
    return d;
}

inline void writeStudentDataSchool() {
    QDir().mkpath(kFixtureData);
    // The records use the district numbers 1, 2, 03 and 13, so one is written with a leading zero
    // and one lies beyond these three lines.
    QStringList districts{QStringLiteral("North Hollow"), QStringLiteral("Eastbrook"), QStringLiteral("Kettle Run")};
    writeTextLines(fixtureFile(QStringLiteral("DISTRICT.L")), districts);
    QStringList parishes;
    for (int k = 1; k <= 60; ++k)
        parishes << QStringLiteral("Parish of St. Quill %1").arg(k);
    // Index 2 is the third line, the number in student 1's parish field. The list runs to sixty
    // lines so that student 2's parish 51 has a line too.
    parishes[2] = QStringLiteral("St. Brendan the Navigator");
    writeTextLines(fixtureFile(QStringLiteral("PARISHES.L")), parishes);
    // The first line holds numbers instead of a date, so the date of day d stands on line d + 1.
    QStringList cal{QStringLiteral(" 0 ,45,90,135,180")};
    // The dates run on without a gap, weekends included: day 1 is 09-01-2026 and day 190 is
    // 03-09-2027. That is five days more than a day string holds.
    for (int d = 1; d <= 190; ++d)
        cal << QDate(2026, 9, 1).addDays(d - 1).toString(QStringLiteral("MM-dd-yyyy"));
    writeTextLines(fixtureFile(QStringLiteral("DAYDATE.L")), cal);
    writeTextLines(fixtureFile(QStringLiteral("DAYCDATE.L")), cal);

    RecordFile sdf(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
    // The fullest record: only the second work phone is blank. Its seven day codes include both A
    // and a, so letter case matters when they are read.
    sdf.write(1, sdRecord({QStringLiteral("Whitcombe, Harriet Anne"), QStringLiteral("Marguerite Whitcombe"), QStringLiteral("14 Tansy Court"),
                           QStringLiteral("Fernhollow"), QStringLiteral("VT"), QStringLiteral("05701"), QStringLiteral("8025550101"),
                           QStringLiteral("8025550199"), QStringLiteral(" 2"), QStringLiteral("RC"), QStringLiteral(" 3"),
                           QStringLiteral("123-45-6789"), QStringLiteral("04/12/11"), QStringLiteral("Tobias Whitcombe"),
                           QStringLiteral("9 Mill Race Road"), QStringLiteral("Ashby Falls"), QStringLiteral("NH"),
                           QStringLiteral("03101"), QStringLiteral("6035550140"), QString(), QStringLiteral("Aunt Rosalind Pell"),
                           QStringLiteral("8025550177"), QStringLiteral("29"), QStringLiteral("F"), QStringLiteral("Edmund (7)"),
                           sdDays({{2, 'A'}, {3, 'a'}, {4, 'E'}, {9, 'R'}, {10, 'T'}, {12, 'F'}, {15, 'B'}}), QStringLiteral("90526")}));
    // Shares first parent, address and home phone with student 1, while the second parent and the
    // emergency contact are blank. Its one day code falls on day 2, where student 1 has a code as
    // well.
    sdf.write(2, sdRecord({QStringLiteral("Whitcombe, Edmund"), QStringLiteral("Marguerite Whitcombe"), QStringLiteral("14 Tansy Court"),
                           QStringLiteral("Fernhollow"), QStringLiteral("VT"), QStringLiteral("05701"), QStringLiteral("8025550101"),
                           QString(), QStringLiteral(" 2"), QStringLiteral("RC"), QStringLiteral("51"), QString(),
                           QStringLiteral("11/30/14"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                           QString(), QString(), QStringLiteral("32"), QStringLiteral("M"), QStringLiteral("Harriet (9)"),
                           sdDays({{2, 'S'}}), QStringLiteral("B0598")}));
    // 3: a free record.
    sdf.write(4, sdRecord({QStringLiteral("Okonjo, Chidera @left"), QStringLiteral("Ngozi Okonjo"), QStringLiteral("300 Larch Street"),
                           QStringLiteral("Pine Ridge"), QStringLiteral("VT"), QStringLiteral("05702"), {}, {}, QStringLiteral(" 1"),
                           {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("30"), QStringLiteral("F"), {},
                           QString(), QStringLiteral("C0125")}));
    // The city is present although the street is blank, the district number is past the end of the
    // list, and there is no enrolment value.
    sdf.write(5, sdRecord({QStringLiteral("Johnston, Ivo"), QStringLiteral("Petra Johnston"), QString(), QStringLiteral("Kettle Run"),
                           QStringLiteral("VT"), QStringLiteral("05703"), {}, {}, QStringLiteral("13"), {}, {}, {}, {}, {}, {}, {},
                           {}, {}, {}, {}, {}, {}, QStringLiteral("85"), QStringLiteral("M"), {}, QString(), QString()}));
    // With letter case counted this name sorts after "Johnston, Ivo", and without it before, so
    // the order of these two records tells the comparisons apart.
    sdf.write(6, sdRecord({QStringLiteral("johnson, lena"), QStringLiteral("Mira Johnson"), QString(), QStringLiteral("Kettle Run"),
                           QStringLiteral("VT"), QStringLiteral("05703"), {}, {}, QStringLiteral("03"), {}, {}, {}, {}, {}, {}, {}, {},
                           {}, {}, {}, {}, {}, QStringLiteral("84"), QStringLiteral("F"), {}, QString(), QStringLiteral("10926")}));
    sdf.write(7, sdRecord({QStringLiteral("Quarrie Thaddeus"), QStringLiteral("Bram Quarrie"), QStringLiteral("2 Sawmill Lane"),
                           QStringLiteral("Fernhollow City"), QStringLiteral("VT"), QStringLiteral("05701"), {}, {}, QStringLiteral(" 1"),
                           {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("31"), QStringLiteral("M"), {},
                           QString(), QStringLiteral("A0125")}));
    // Record 3 was passed over above. Writing a default record gives it known content, whatever
    // the write of record 4 left in the gap.
    sdf.write(3, StudentDataRecord().raw());

    // Day files and class absence files of the coded days of student 1.
    const QString year = qep().item(3);
    // The same year value names this folder and goes into the day and class file names below, so
    // both follow the settings in force at the time of the call.
    QDir().mkpath(kFixtureData + QStringLiteral("/ABS") + year);
    const auto dayFile = [&](int d, const QVector<AttendanceEntry>& e) {
        AttendanceDayFile::write(AttendanceDayFile::fileName(qep().DataPath, year, d), e);
    };
    // Student 2 is entered before student 1, so the order in the file is not that of the student
    // numbers. The codes repeat those at day 2 of the two day strings.
    dayFile(2, {AttendanceEntry::of(2, u'S', QStringLiteral("flu")), AttendanceEntry::of(1, u'A', QStringLiteral("dentist"))});
    // A code without a reason text. Days 3, 4 and 10 of student 1 are coded too but get no day
    // file here.
    dayFile(9, {AttendanceEntry::of(1, u'R')});
    dayFile(12, {AttendanceEntry::of(1, u'F', QStringLiteral("grandmother's funeral"))});
    dayFile(15, {AttendanceEntry::of(1, u'B', QStringLiteral("first day here"))});
    // Day 10 is coded T in student 1's day string. The entries are not in numerical order, and
    // only the first has a remark.
    ClassAbsenceFile::write(ClassAbsenceFile::fileName(qep().DataPath, year, 10),
                            {ClassAbsenceEntry::of(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("bus late")),
                             ClassAbsenceEntry::of(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("2")),
                             ClassAbsenceEntry::of(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("2"))});
    // A class entry on a day without a day code is neither printed nor counted.
    ClassAbsenceFile::write(ClassAbsenceFile::fileName(qep().DataPath, year, 11),
                            {ClassAbsenceEntry::of(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("6"))});

    RecordFile asdf(resolveFileName(fixtureFile(QStringLiteral("ASDF.L"))), AfterSchoolStudent::kLength);
    const auto child = [&](int n, const QString& name, const QString& grade, const QString& hr, const QList<double>& hours) {
        // Starting from newChild() means that the fields not set below, and the days without
        // hours, keep the values it gives them.
        AfterSchoolStudent a = AfterSchoolStudent::newChild();
        a.setText(AfterSchoolStudent::StudentName, name);
        a.setText(AfterSchoolStudent::Parent1Name, QStringLiteral("Orla Brennock"));
        a.setText(AfterSchoolStudent::Parent1Address, QStringLiteral("7 Heron Walk"));
        a.setText(AfterSchoolStudent::Parent1City, QStringLiteral("Fernhollow"));
        a.setText(AfterSchoolStudent::Parent1State, QStringLiteral("VT"));
        a.setText(AfterSchoolStudent::Parent1Zip, QStringLiteral("05701"));
        a.setText(AfterSchoolStudent::Class, QStringLiteral("33"));
        a.setText(AfterSchoolStudent::GradeCode, grade);
        a.setText(AfterSchoolStudent::Homeroom, hr);
        // hours[0] belongs to day 1. FNU() turns the hours into the stored character at 4 units an
        // hour; when it yields no value, the day is left as it was.
        for (int d = 1; d <= hours.size(); ++d)
            if (auto c = FNU(QString::number(hours[d - 1]), 4))
                a.setDayChar(d, *c);
        asdf.write(n, a.raw());
    };
    // Day 2 is an explicit zero, which goes through FNU() like the other figures and so differs
    // from a day that was never set. The 10.25 of day 8 is the longest figure.
    child(1, QStringLiteral("Brennock, Saoirse"), QStringLiteral("0"), QStringLiteral("K1 "),
          {2.5, 0, 1.25, 2.25, 1.25, 1.25, 3, 10.25, 0.75});
    // The empty list means that the loop makes no pass, so this child has no day set.
    child(2, QStringLiteral("Brennock, Cathal"), QStringLiteral("3"), QStringLiteral("3B "), {});
}

} // namespace qm::test

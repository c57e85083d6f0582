#pragma once
// The after-school roster ASDF.L: one 512-byte record per child, record n = child n. Its
// first 26 fields lie exactly as the student data record's, so a student's record can be
// copied in whole; the day string holds one hours character per day of the after-school
// calendar (DAYCDATE.L), and the record ends with the grade code and homeroom.
#include "base/record.h"
#include <QChar>
#include <QString>
#include <optional>

namespace qm {

class AfterSchoolStudent : public TypedRecord<AfterSchoolStudent> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 512;
    static constexpr int kFieldCount = 29;
    static constexpr int kDayCount = 185;
    enum Field {
        StudentName, Parent1Name, Parent1Address, Parent1City, Parent1State, Parent1Zip, Parent1HomePhone,
        Parent1WorkPhone, DistrictNo, Religion, ParishNo, SocialSecurityNo, BirthDate, Parent2Name, Parent2Address,
        Parent2City, Parent2State, Parent2Zip, Parent2HomePhone, Parent2WorkPhone, EmergencyContact, EmergencyPhone,
        Class, Sex, Siblings, DayString, GradeCode, Homeroom, Reserved
    };

    static const RecordLayout& layout();
    // DataPath + "ASDF.L" + year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    static int offset(Field f) { return layout().field(int(f)).offset; }
    static int width(Field f) { return layout().field(int(f)).width; }

    // A new child: blanks, and zero hours ("#") on every day.
    static AfterSchoolStudent newChild();

    QString text(Field f) const { return m_rec.text(int(f)); }
    void setText(Field f, const QString& v) { m_rec.setText(int(f), v); }
    QString studentName() const { return text(StudentName); }
    QString dayString() const { return text(DayString); }
    void setDayString(const QString& v) { setText(DayString, v); }
    // The hours character of program day 1..185; a blank means no entry that day.
    QChar dayChar(int day) const;
    void setDayChar(int day, QChar c);

    // Free: the name sorts below "@" (blank, a digit, punctuation).
    bool isFree() const;
};

// HoursChar: a child's hours on one day as one character, the code rounded(hours x P + 35)
// (half to even), P being ID item 59, the billable periods per hour. "#" is zero hours; a
// character below "#" carries none.
// FNU: the hours typed (the number at the text's start) as the character to store; nothing
// when its code would pass 255.
std::optional<QChar> FNU(const QString& hoursText, int periodsPerHour);
// FNV: the hours a character stands for as the grid shows them (the number's text with its
// leading blank, at most its last four characters); empty for a character below "#".
QString FNV(QChar hoursChar, int periodsPerHour);
// The hours of a character, 0 for one that carries none.
double hoursOf(QChar hoursChar, int periodsPerHour);
// The stored byte of a character in the day string (35 for "#").
int hoursCharCode(QChar c);

// The hours file of program day n: "ASP" + year code + "\ASPHOURS." + n under the data folder.
namespace HoursDayFile {
QString fileName(const QString& dataPath, const QString& yearCode, int day);
QString relativeName(const QString& yearCode, int day);
} // namespace HoursDayFile

} // namespace qm

#pragma once
// The after-school roster ASDF.L: one 512-byte record per child, record n = child n. Its
// first 26 fields lie exactly as the student data record's, so a student's record can be
// copied in whole; the day string holds one hours character per day of the after-school
// calendar (DAYCDATE.L), and the record ends with the grade code and homeroom.
#include "base/record.h"
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

class AfterSchoolStudent : public TypedRecord<AfterSchoolStudent> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 512;
    static constexpr int kFieldCount = 29;
    static constexpr int kDayCount = 185;
    // The hours files and payment journals name a child in three digits.
    static constexpr int kMaxChildren = 999;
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
// when its code would pass 255 or P is not positive.
std::optional<QChar> FNU(const QString& hoursText, int periodsPerHour);
// FNV: the hours a character stands for as the screens show them, the number's text with its
// leading blank, whole (never cut to its last characters: "10.25" stays 10.25) and rounded to
// three decimals, which still reads back as the same character; empty for one below "#".
QString FNV(QChar hoursChar, int periodsPerHour);
// The hours of a character, 0 for one that carries none.
double hoursOf(QChar hoursChar, int periodsPerHour);
// The stored byte of a character in the day string (35 for "#").
int hoursCharCode(QChar c);
// The hours a day string holds, counted from the stored characters: days attended (a
// character above "#") and their periods, so that totals never drift with the text shown.
struct HoursTally {
    int days = 0;
    int periods = 0; // the sum of (code - 35)
    double hours(int periodsPerHour) const { return periodsPerHour > 0 ? double(periods) / periodsPerHour : 0; }
};
HoursTally tallyHours(const QString& dayString);
// ASTT: the child's total hours.
double ASTT(const QString& dayString, int periodsPerHour);
// P from ID item 59 as the screens use it: the item's whole number, 0 when it is not positive.
int periodsPerHourOf(const QString& item59);

// The after-school data screen's attendance box: five days a line, each "MM-DD:" and its hours
// right-aligned in four columns, between vertical bars; labels are the days' "MM-DD".
QString attendedDaysText(const QString& dayString, const QStringList& dayLabels, int periodsPerHour);
// "Days Attended 3  Total Hours 7.5".
QString attendedDaysSummary(const QString& dayString, int periodsPerHour);

// The grade names of the after-school record's grade code (0 to F), by ID item 41.
QString afterSchoolGradeName(const QString& gradeCode, const QString& schoolLevel);

} // namespace qm

#pragma once
// The school calendar DAYDATE.L: line 1 the five quarter ends (0, then the last school day of
// quarters 1 to 4), then one "MM-DD-YYYY" line per school day; line k + 1 is school day k.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace qm {

class DayDateCalendar {
public:
    static constexpr int kDaysInFile = 190;
    static constexpr int kSchoolDays = 185; // day strings and day files cover these

    static QString fileName(const QString& dataPath, const QString& yearCode);
    static QString afterSchoolFileName(const QString& dataPath, const QString& yearCode);

    // Reads the quarter line and as many date lines as the file holds (up to 190); a missing
    // file raises QepError 53. complete() tells whether all 190 dates were there.
    static DayDateCalendar read(const QString& storedPath);
    // Writes the quarter line and 190 date lines, CR LF each.
    void write(const QString& storedPath) const;

    // 190 consecutive weekdays from the start date (the next Monday when it falls on a weekend).
    static DayDateCalendar fromStartDate(const QDate& start);

    std::array<int, 5> quarterEnds{0, 45, 90, 135, 180};
    QStringList dates; // "MM-DD-YYYY", index k - 1 for school day k
    bool complete() const { return dates.size() >= kDaysInFile; }

    // "MM-DD" of school day k, five blanks when the calendar has no such line.
    QString monthDay(int day) const;
    // The month and day of school days 1..185, as the student data editor keeps them.
    QStringList monthDays() const;
    // The school day of a date, 1..185, or 0 when it is not one.
    int schoolDayOf(const QDate& date) const;
    QDate dateOf(int day) const;
    // The quarter 1..4 a school day falls in, 0 when in none.
    int quarterOf(int day) const;
};

// The quarter line as the calendar editor writes it: " 0 ,45,90,135,180".
QString quarterLineText(const std::array<int, 5>& ends);

} // namespace qm

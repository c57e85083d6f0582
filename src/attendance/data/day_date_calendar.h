#pragma once
// The school calendar DAYDATE.L (the after-school program's DAYCDATE.L has the same form):
// line 1 the five quarter ends (0, then the last school day of quarters 1 to 4), then one
// "MM-DD-YYYY" line per school day; line k + 1 is school day k. Only the calendar editor
// writes it; day files and day strings are numbered by its days.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace qm {

class FileLock;

class DayDateCalendar {
public:
    static constexpr int kDaysInFile = 190;
    static constexpr int kSchoolDays = 185; // day strings and day files cover these
    static constexpr int kLines = kDaysInFile + 1;

    static QString fileName(const QString& dataPath, const QString& yearCode);
    static QString afterSchoolFileName(const QString& dataPath, const QString& yearCode);
    // The folders of the year's day files: "ABS" or "ASP" and the year code.
    static QString attendanceFolder(const QString& dataPath, const QString& yearCode);
    static QString afterSchoolFolder(const QString& dataPath, const QString& yearCode);

    // Reads the quarter line and as many date lines as the file holds (up to 190); a missing
    // file raises QepError 53. complete() tells whether all 190 dates were there.
    static DayDateCalendar read(const QString& storedPath);
    // The quarter ends alone: 53 when the file is missing, 62 when its first line holds
    // fewer than five numbers.
    static std::array<int, 5> readQuarterEnds(const QString& storedPath);
    // Writes the quarter ends as numbers and the dates as held, 191 lines, CR LF each.
    void write(const QString& storedPath) const;

    std::array<int, 5> quarterEnds{0, 45, 90, 135, 180};
    QStringList dates; // as stored ("MM-DD-YYYY"), index k - 1 for school day k
    bool complete() const { return dates.size() >= kDaysInFile; }
    // True when the lookups can trust the file: every line of days 1 to 185 is there.
    bool coversSchoolDays() const { return dates.size() >= kSchoolDays; }

    // "MM-DD" of school day k, five blanks when the calendar has no such line.
    QString monthDay(int day) const;
    // The month and day of school days 1..185, as the student data editor keeps them.
    QStringList monthDays() const;
    // The school day whose line equals the "MM-DD-YYYY" text exactly, among days 1..185;
    // 0 when none does.
    int schoolDayOf(const QString& dateText) const;
    int schoolDayOf(const QDate& date) const;
    QDate dateOf(int day) const;
    // The quarter 1..4 a school day falls in, 0 when in none.
    int quarterOf(int day) const;
};

// The calendar's locks, on its file. The calendar save holds the whole of it for its run; a
// day's save holds its own day alone and a day's load that day shared, so no day is read or
// saved while the days move and two saves of one day follow each other. A missing calendar has
// nothing to lock. QepError 70 naming the calendar when the lock stays held for waitMs.
std::unique_ptr<FileLock> lockWholeCalendar(const QString& storedPath, int waitMs = 1000);
std::unique_ptr<FileLock> lockCalendarDay(const QString& storedPath, int day, bool forSave, int waitMs = 1000);

// The quarter line as the calendar editor writes it: " 0 ," and the four quarter boxes'
// texts as they stand (" 0 ,45,90,135,180" for the usual quarters).
QString quarterLineText(const std::array<int, 5>& ends);
QString quarterLineText(const std::array<QString, 4>& boxTexts);

// The whole calendar as the editor saves it: the quarter line, then cell k ("MM-DD", or
// empty) of days 1 to 190 followed by "-" and its year. A cell whose month is at least the
// month of day 1 takes the school year's first calendar year, any other the second; an empty
// cell counts as month 0. Always 191 lines.
QStringList editorCalendarLines(const std::array<QString, 4>& quarterBoxTexts, const QStringList& cells,
                                const QString& yearCode);

// A month and day as typed ("9-5", "09/05", "09-05-1998": a year after them is ignored).
struct MonthDay {
    int month = 0;
    int day = 0;
};
std::optional<MonthDay> parseMonthDay(const QString& text);
// "MM-DD".
QString monthDayText(int month, int day);
QString monthDayOfSerial(int serial);
// The "MM-DD" one calendar day on or back (step +1 or -1), its year taken from its month within
// the school year, so stepping wraps within the year; empty for text that is no date.
QString stepSchoolMonthDay(const QString& monthDay, const QString& yearCode, int step);
// The "MM-DD" form of a typed month and day; text that is no month and day stays as typed.
QString normalizedMonthDay(const QString& text);
// The date a typed month and day names in the school year: "MM-DD-" and August to December's
// first calendar year or January to July's second ("03-15" of year 98 is "03-15-1999").
QString schoolYearDateText(const QString& typed, const QString& yearCode);
// A calendar cell's check: the month and day completed with the year of its month must be a
// real date. Gives "MM-DD", or nothing when the text is no such date (an empty text never is).
std::optional<QString> checkedCalendarCell(const QString& typed, const QString& yearCode);

// The new-calendar start: the typed month and day in the school year's first calendar year.
// Gives its serial day, or -1 when the month is not below 13 or the date does not exist.
int newCalendarStartSerial(const QString& typed, const QString& yearCode);
// The 190 school days of a new calendar, "MM-DD" each: the weekdays from the start on.
QStringList newCalendarCells(int startSerial);
// The cell that follows a deleted day at the end of the grid: the next weekday after the date
// the last cell held (its year by its month). Empty when that cell held no date.
QString weekdayAfterCell(const QString& lastCell, const QString& yearCode);

} // namespace qm

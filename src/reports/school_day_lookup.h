#pragma once
// The date panel of the attendance printouts: a typed or scrolled date looked up in the school
// calendar, the year taken from the school year (August to December the first calendar year,
// January to July the second); and the check of the AT-6N grid's date cells.
#include <QDate>
#include <QString>
#include <optional>

namespace qm {

class DayDateCalendar;

// "MM-DD-YYYY" of a typed month and day ("4/18", "04-18"); a text that is no date keeps its
// text, followed by "-" and the year its first two characters name.
QString lookupDateOf(const QString& typed, const QString& yearCode);
// The school day (1..185) whose calendar line is exactly the date; 0 when none.
int lookupSchoolDay(const DayDateCalendar& calendar, const QString& selectedDate);
// The date panel's scroll value (days from today) moved on in its direction (+1 or -1) until
// its date is a school day, within minimum..maximum; none when the end comes first.
std::optional<int> skipToSchoolDay(const DayDateCalendar& calendar, const QDate& today, int value, int direction, int minimum,
                                   int maximum, const QString& yearCode);

// An AT-6N date cell as typed: blank (at most five blanks) stays blank; a month and day valid
// in the school year of the year code becomes "MM-DD"; anything else has no value.
std::optional<QString> at6nDateOf(const QString& typed, const QString& yearCode);

// Findday: the after-school calendar line (day 1..190) that is today by month and day (the last
// such line), else the first line of the next listed day within a year; 1 when none comes.
// Lines are compared by the month and day written on them, so "02-29" is matched as written.
int Findday(const QStringList& dayLines, const QDate& today);
// An entry-form date box: "MM/DD" of day k's line, empty past day 190 or the calendar's end.
QString entryFormDateOf(const QStringList& dayLines, int day);

} // namespace qm

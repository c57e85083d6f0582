#pragma once
// The program's own day count and the small family of date functions every screen shares.
// A serial day counts from the runtime's year 0 (1900); year numbers are the calendar year
// minus 1900 (98 is 1998, 105 is 2005). Leap years are every fourth year, which is exact for
// every year the program handles (1901-2099).
#include <QString>

class QDate;

namespace qm {

// fndn: the serial day of year number y, month m (1-12), day of month d.
int fndn(int y, int m, int d);
// fnry: the year number of a serial day.
int fnry(int n);
// fnrj: the day of the year (1 = 1 January) of a serial day.
int fnrj(int n);
// fnrm: the month (1-12) of day of the year j in year number y.
int fnrm(int j, int y);
// fnrd: the day of the month of day of the year j, month m, year number y.
int fnrd(int y, int m, int j);
// fny: the weekday letter of a serial day, one of "SMTWTFS" (Saturday and Sunday both "S").
QChar fny(int n);
// fnro: the serial day as "MM/DD/YY".
QString fnro(int n);
// fnd: a six-character MMDDYY text as "MM/DD/YY", unchecked.
QString fnd(const QString& mmddyy);
// A calendar day as "MM/DD/YY" whatever the desktop's language: the form the program's date
// readers take back. Empty for an invalid day.
QString dateText(const QDate& day);

bool isLeapYearNumber(int y);
// The serial day's month and day of month.
int serialMonth(int n);
int serialDayOfMonth(int n);

// The century rule of typed two-digit years: 80-99 are 1980-1999, 00-79 are 2000-2079.
int yearNumberOfTwoDigits(int yy);
// The four-digit class (graduation) year of two digits, as today sees it: "20" and the digits
// when they name a year up to ten years ahead of today's two digits, else "19" and the digits.
QString classYearText(const QString& twoDigits, const QDate& today);
// The calendar years of a school year from its two-character year code: the first is 19xx
// when the code is above 80, else 20xx; the second is the next year. Four-digit texts.
QString FirstCalendarYear(const QString& yearCode);
QString SecondCalendarYear(const QString& yearCode);
// The calendar year a typed month falls in within the school year: August to December the
// first, January to July the second.
QString calendarYearOfMonth(const QString& yearCode, int month);

// True when year number y has month m (1-12) and m has a day d.
bool isValidDate(int y, int m, int d);

// The next weekday (not Saturday or Sunday) after a serial day.
int nextWeekday(int n);

// A date typed as "MM/DD/YY", "MM-DD-YY" or "MMDDYY", checked: month 1-12 and a day the month
// has. Gives the serial day by the century rule, or -1 when the text is no such date.
int serialOfDateText(const QString& text);

// A date typed with "/" or "-" between one- or two-digit month and day and a two- or
// four-digit year ("5/1/97", "05-01-97", "05/01/1997"): month 1-12 and a day the month has,
// leap years by the two digits. False when the text is no such date.
bool typedDateParts(const QString& text, int& m, int& d, int& yy);

} // namespace qm

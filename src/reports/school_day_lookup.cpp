/*
 * Turns month and day texts into the date strings of the school calendar and searches for them.
 * lookupDateOf adds a year derived from the school year code, lookupSchoolDay compares the whole
 * string, and skipToSchoolDay runs both for one candidate day after another. Findday and
 * entryFormDateOf work on the day lines instead, reading month and day from fixed columns and
 * ignoring any year.
 */
#include "reports/school_day_lookup.h"
#include "attendance/data/day_date_calendar.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include <QRegularExpression>

namespace qm {

namespace {
// Month and day of a typed "M/D" or "MM-DD" (a year after them is allowed and not used).
std::optional<std::pair<int, int>> typedMonthDay(const QString& typed) {
    // The optional third group lets "4/18/1999" match, but only the first two numbers are read.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\s*[/-]\\s*(\\d{1,2})(\\s*[/-]\\s*\\d{2,4})?\\s*$"));
    const QRegularExpressionMatch m = re.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    const int month = m.captured(1).toInt();
    const int day = m.captured(2).toInt();
    // February 29 is a date of some years; the calendar decides whether it is a school day.
    if (!QDate::isValid(2000, month, day))
        return std::nullopt;
    return std::make_pair(month, day);
}

QString twoDigitText(int v) { return QString::number(v).rightJustified(2, u'0'); }
} // namespace

QString lookupDateOf(const QString& typed, const QString& yearCode) {
    const auto md = typedMonthDay(typed);
    const QString d = md ? twoDigitText(md->first) + u'-' + twoDigitText(md->second) : typed;
    const int yy = toInt16(numericValue(yearCode));
    const int first = yy > 80 ? 1900 + yy : 2000 + yy;
    // With year code "98", first is 1998: "09-15" becomes "09-15-1998" and "04-18" becomes
    // "04-18-1999".
    const int year = numericValue(d.left(2)) >= 8 ? first : first + 1;
    return d + u'-' + QString::number(year);
}

int lookupSchoolDay(const DayDateCalendar& calendar, const QString& selectedDate) {
    for (int k = 0; k < DayDateCalendar::kSchoolDays && k < calendar.dates.size(); ++k)
        if (calendar.dates[k] == selectedDate)
            return k + 1;
    return 0;
}

std::optional<int> skipToSchoolDay(const DayDateCalendar& calendar, const QDate& today, int value, int direction, int minimum,
                                   int maximum, const QString& yearCode) {
    // A direction of 0 steps forward.
    const int step = direction < 0 ? -1 : 1;
    // The starting value is tested first, so one that is already a school day comes back
    // unchanged; a start outside the range gives no value.
    for (int v = value; v >= minimum && v <= maximum; v += step) {
        const QString monthDay = today.addDays(v).toString(QStringLiteral("MM-dd"));
        if (lookupSchoolDay(calendar, lookupDateOf(monthDay, yearCode)) > 0)
            return v;
    }
    return std::nullopt;
}

std::optional<QString> at6nDateOf(const QString& typed, const QString& yearCode) {
    // Blank is a valid answer here, an empty string, and differs from nullopt; six or more blanks
    // fail the pattern below.
    if (typed.size() <= 5 && typed.trimmed().isEmpty())
        return QString();
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\s*[/-]\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = re.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    const int month = m.captured(1).toInt();
    const int day = m.captured(2).toInt();
    // The year only decides whether 02-29 passes; it is not part of the result.
    const int year = 1900 + yearNumberOfTwoDigits(toInt16(numericValue(yearCode)));
    if (month >= 13 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return twoDigitText(month) + u'-' + twoDigitText(day);
}

namespace {
std::optional<std::pair<int, int>> lineMonthDay(const QString& line) {
    bool okMonth = false, okDay = false;
    // Month is read from characters 1-2 and day from 4-5; the separator is not checked. A line
    // without both numbers has no date and never matches.
    const int month = line.left(2).trimmed().toInt(&okMonth);
    const int day = line.mid(3, 2).trimmed().toInt(&okDay);
    if (!okMonth || !okDay)
        return std::nullopt;
    return std::make_pair(month, day);
}
} // namespace

int Findday(const QStringList& dayLines, const QDate& today) {
    const int lines = int(std::min<qsizetype>(dayLines.size(), DayDateCalendar::kDaysInFile));
    // Gives the 1-based line of a date, or 0. With last set it runs through to the final match,
    // otherwise it stops at the first.
    auto lineOf = [&](const QDate& date, bool last) {
        int found = 0;
        for (int k = 1; k <= lines; ++k) {
            const auto md = lineMonthDay(dayLines.at(k - 1));
            if (md && md->first == date.month() && md->second == date.day()) {
                found = k;
                if (!last)
                    break;
            }
        }
        return found;
    };
    if (const int k = lineOf(today, true))
        return k;
    // A year of days is enough: a calendar with none of them lists no day at all.
    for (int step = 1; step <= 366; ++step)
        if (const int k = lineOf(today.addDays(step), false))
            return k;
    return 1;
}

QString entryFormDateOf(const QStringList& dayLines, int day) {
    if (day < 1 || day > DayDateCalendar::kDaysInFile || day > dayLines.size())
        return {};
    const auto md = lineMonthDay(dayLines.at(day - 1));
    return md ? twoDigitText(md->first) + u'/' + twoDigitText(md->second) : QString();
}

} // namespace qm

/*
 * Turns calendar dates into a running day count and back, and reads and writes the date texts
 * built on it. fndn makes the count; going back, fnry must come first, because fnrj, fnrm and fnrd
 * each need the year or a result drawn from it. The typed-date readers test shape and digits
 * before they convert, and no function here keeps state between calls.
 */
#include "base/serial_dates.h"
#include <QDate>
#include <cstdlib>
#include <QStringList>
#include "base/runtime_numbers.h"

namespace qm {
namespace {

// Days before month m of a common year beyond 28 a month: "000303060811131619212426".
constexpr int kMonthOffset[13] = {0, 0, 3, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};

// Rounds down where plain division rounds toward zero: for year 0, (0 - 1) / 4 must give -1, not
// 0, or the count would slip by a day.
int floorDiv(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The leap day counts from March on: March of a leap year has 28 * 2 + 3 + 1 = 60 days before it.
int daysBeforeMonth(int y, int m) {
    return 28 * (m - 1) + kMonthOffset[m] + ((m > 2 && isLeapYearNumber(y)) ? 1 : 0);
}

QString twoDigits(int v) { return QString::number(v + 100).right(2); }

} // namespace

bool isLeapYearNumber(int y) { return y % 4 == 0; }

// A month outside 1-12 is pulled to the nearest end, which also keeps the table index in range;
// the day is not checked and runs on into the next month.
int fndn(int y, int m, int d) {
    if (m < 1 || m > 12)
        m = m < 1 ? 1 : 12;
    return d + floorDiv(y - 1, 4) + 365 * y + daysBeforeMonth(y, m);
}

// Four years hold 1461 days: 35795 (1 January 1998) gives 143180 / 1461 = 98, the day before it
// 97.
int fnry(int n) { return floorDiv(4 * n, 1461); }

int fnrj(int n) {
    const int y = fnry(n);
    return n - (floorDiv(y - 1, 4) + 365 * y);
}

// Stopping at 12 keeps m + 1 inside the table.
int fnrm(int j, int y) {
    int m = 1;
    while (m < 12 && j > daysBeforeMonth(y, m + 1))
        ++m;
    return m;
}

int fnrd(int y, int m, int j) { return j - daysBeforeMonth(y, m); }

QChar fny(int n) {
    static const char16_t letters[] = u"SMTWTFS";
    int r = n % 7;
    if (r < 0)
        r += 7;
    return QChar(letters[r]);
}

QString fnro(int n) {
    const int y = fnry(n);
    const int j = fnrj(n);
    const int m = fnrm(j, y);
    const int d = fnrd(y, m, j);
    return twoDigits(m) + u'/' + twoDigits(d) + u'/' + QString::number(y).right(2);
}

QString fnd(const QString& mmddyy) {
    return mmddyy.mid(0, 2) + u'/' + mmddyy.mid(2, 2) + u'/' + mmddyy.right(2);
}

QString dateText(const QDate& day) {
    if (!day.isValid())
        return {};
    return twoDigits(day.month()) + u'/' + twoDigits(day.day()) + u'/' + twoDigits(int(std::abs(day.year()) % 100));
}

int serialMonth(int n) { return fnrm(fnrj(n), fnry(n)); }

int serialDayOfMonth(int n) {
    const int y = fnry(n);
    const int j = fnrj(n);
    return fnrd(y, fnrm(j, y), j);
}

int yearNumberOfTwoDigits(int yy) { return yy >= 80 ? yy : yy + 100; }

QString classYearText(const QString& twoDigits, const QDate& today) {
    // A class still at school graduates within the coming years: next year's class is not 19xx.
    return (numericValue(twoDigits) <= today.year() % 100 + 10 ? QStringLiteral("20") : QStringLiteral("19")) + twoDigits;
}

QString FirstCalendarYear(const QString& yearCode) {
    const int code = toInt32(numericValue(yearCode));
    return QString::number(code > 80 ? 1900 + code : 2000 + code);
}

QString SecondCalendarYear(const QString& yearCode) {
    return QString::number(FirstCalendarYear(yearCode).toInt() + 1);
}

QString calendarYearOfMonth(const QString& yearCode, int month) {
    return month >= 8 ? FirstCalendarYear(yearCode) : SecondCalendarYear(yearCode);
}

// 29 February of year 97 has the same count as 1 March, so it fails. December compares with next
// January, since fndn would pull month 13 back to 12.
bool isValidDate(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1)
        return false;
    const int nextMonthStart = m == 12 ? fndn(y + 1, 1, 1) : fndn(y, m + 1, 1);
    return fndn(y, m, d) < nextMonthStart;
}

int nextWeekday(int n) {
    int next = n + 1;
    while (fny(next) == u'S')
        ++next;
    return next;
}

int serialOfDateText(const QString& text) {
    QString t = text.trimmed();
    QString mm, dd, yy;
    if (t.size() == 8 && (t[2] == u'/' || t[2] == u'-') && t[5] == t[2]) {
        mm = t.mid(0, 2);
        dd = t.mid(3, 2);
        yy = t.mid(6, 2);
    } else if (t.size() == 6) {
        mm = t.mid(0, 2);
        dd = t.mid(2, 2);
        yy = t.mid(4, 2);
    } else {
        return -1;
    }
    // toInt would take a sign or a blank, and isDigit takes digits of other scripts, so both are
    // refused here.
    for (const QString* part : {&mm, &dd, &yy})
        for (QChar c : *part)
            if (!c.isDigit() || c.unicode() > 127)
                return -1;
    const int m = mm.toInt(), d = dd.toInt();
    const int y = yearNumberOfTwoDigits(yy.toInt());
    return isValidDate(y, m, d) ? fndn(y, m, d) : -1;
}

bool typedDateParts(const QString& text, int& m, int& d, int& yy) {
    static constexpr int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const QString t = text.trimmed();
    const QChar sep = t.contains(u'/') ? u'/' : u'-';
    QStringList parts = t.split(sep);
    if (parts.size() != 3)
        return false;
    parts[2] = parts[2].trimmed(); // "09/15/ 3", the after-school screens' short year
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return false;
    }
    // A three-digit year is refused; a single digit passes.
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() == 3)
        return false;
    m = parts[0].toInt();
    d = parts[1].toInt();
    yy = parts[2].right(2).toInt();
    // The month is tested before it indexes the table. The outputs are already set when this test
    // fails.
    return m >= 1 && m <= 12 && d >= 1 && d <= (m == 2 && isLeapYearNumber(yy) ? 29 : days[m]);
}

} // namespace qm

/*
 * Keeps a school year's calendar: a first line with the quarter ends, then one line per school
 * day, where a date's position is its day number. Reading checks the date lines and the lookups
 * turn dates into day numbers and back. The free functions serve typed dates and editor cells:
 * they parse a month and day, take the year from the year code, and do day arithmetic on serial
 * numbers. The lock functions guard either the calendar or a single day of it.
 */
#include "attendance/data/day_date_calendar.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/serial_dates.h"
#include "base/text_file.h"
#include <QRegularExpression>

namespace qm {

namespace {
int yearNumberOfMonth(const QString& yearCode, int month) {
    // The date functions count years from 1900, so 1998 is passed as 98 and 2000 as 100.
    return calendarYearOfMonth(yearCode, month).toInt() - 1900;
}

// The number formed by the leading digits of a text, as the editor reads a cell's month.
int leadingNumber(const QString& text) { return toInt32(numericValue(text.left(2))); }
} // namespace

QString DayDateCalendar::fileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("DAYDATE.L") + yearCode;
}
QString DayDateCalendar::afterSchoolFileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("DAYCDATE.L") + yearCode;
}
QString DayDateCalendar::attendanceFolder(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("ABS") + yearCode;
}
QString DayDateCalendar::afterSchoolFolder(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("ASP") + yearCode;
}

namespace {
// The days' lock bytes lie far past any calendar's text.
constexpr qint64 kDayLockBase = qint64(1) << 32;

QString shownCalendarName(const QString& storedPath) { return storedPath.section(u'\\', -1).section(u'/', -1); }
} // namespace

std::unique_ptr<FileLock> lockWholeCalendar(const QString& storedPath, int waitMs) {
    return std::make_unique<FileLock>(storedPath, shownCalendarName(storedPath), FileLock::Kind::Exclusive,
                                      FileLock::Missing::IfPresent, waitMs);
}

// Each day has its own byte, so work on day 7 does not block day 8. Holders that only read a day
// share its byte, while a save takes it alone.
std::unique_ptr<FileLock> lockCalendarDay(const QString& storedPath, int day, bool forSave, int waitMs) {
    return std::make_unique<FileLock>(storedPath, shownCalendarName(storedPath),
                                      forSave ? FileLock::Kind::Exclusive : FileLock::Kind::Shared,
                                      FileLock::Missing::IfPresent, waitMs, FileLock::Range{kDayLockBase + day, 1});
}

// Quarter ends are read leniently here: missing items do not raise an error, as they do in
// readQuarterEnds.
DayDateCalendar DayDateCalendar::read(const QString& storedPath) {
    const QStringList lines = readWholeTextLines(storedPath);
    DayDateCalendar c;
    if (!lines.isEmpty()) {
        const QStringList q = splitInputFields(lines.first());
        for (int i = 0; i < 5; ++i)
            c.quarterEnds[size_t(i)] = toInt16(numericValue(q.value(i)));
    }
    // A date line is "MM-DD-YYYY", or "-" and the year for a day without a date; a line cut
    // short is neither.
    static const QRegularExpression dateLine(QStringLiteral("^(\\d\\d-\\d\\d)?-\\d{4}$"));
    for (int i = 1; i < lines.size() && c.dates.size() < kDaysInFile; ++i) {
        const QString d = lines[i].trimmed();
        if (!d.isEmpty() && !dateLine.match(d).hasMatch())
            throw damagedFile(storedPath, QStringLiteral("has a line %1 that is no date").arg(i + 1));
        // Blank lines are kept as empty dates. Dropping one would move every later date to a lower
        // day number.
        c.dates << d;
    }
    return c;
}

std::array<int, 5> DayDateCalendar::readQuarterEnds(const QString& storedPath) {
    // Just the first line is read, so a damaged date further down does not matter to callers that
    // need the quarters alone.
    TextReader in(storedPath);
    const QStringList fields = in.atEnd() ? QStringList() : splitInputFields(in.readLine());
    if (fields.size() < 5)
        throw damagedFile(storedPath, QStringLiteral("has no line of the five quarter ends"));
    std::array<int, 5> ends{};
    for (int i = 0; i < 5; ++i)
        ends[size_t(i)] = toInt16(numericValue(fields[i]));
    return ends;
}

QString quarterLineText(const std::array<int, 5>& e) {
    // The first element is not written, as the line always starts with 0. Ends of 0, 45, 90, 135
    // and 180 give " 0 ,45,90,135,180".
    return quarterLineText(std::array<QString, 4>{QString::number(e[1]), QString::number(e[2]), QString::number(e[3]),
                                                  QString::number(e[4])});
}

QString quarterLineText(const std::array<QString, 4>& t) {
    return QStringLiteral(" 0 ,") + t[0] + u',' + t[1] + u',' + t[2] + u',' + t[3];
}

void DayDateCalendar::write(const QString& storedPath) const {
    QStringList lines{quarterLineText(quarterEnds)};
    // The file always gets kDaysInFile date lines; days beyond the list are written as empty
    // lines.
    for (int k = 0; k < kDaysInFile; ++k)
        lines << dates.value(k);
    writeTextLines(storedPath, lines);
}

QString DayDateCalendar::monthDay(int day) const {
    if (day < 1 || day > dates.size())
        return QString(5, u' ');
    return dates[day - 1].left(5).leftJustified(5, u' ');
}

QStringList DayDateCalendar::monthDays() const {
    QStringList out;
    for (int k = 1; k <= kSchoolDays; ++k)
        out << monthDay(k);
    return out;
}

int DayDateCalendar::schoolDayOf(const QString& dateText) const {
    // The comparison is exact, so the text must be a full "MM-DD-YYYY". An empty text would match
    // the first blank day, so callers need a real date. Days past kSchoolDays are not searched
    // even when the file holds them.
    for (int k = 0; k < kSchoolDays && k < dates.size(); ++k)
        if (dates[k] == dateText)
            return k + 1;
    return 0;
}

int DayDateCalendar::schoolDayOf(const QDate& date) const {
    return schoolDayOf(date.toString(QStringLiteral("MM-dd-yyyy")));
}

QDate DayDateCalendar::dateOf(int day) const {
    if (day < 1 || day > dates.size())
        return {};
    // A day stored without a month and day does not fit the format and gives an invalid QDate, the
    // same as a day out of range.
    return QDate::fromString(dates[day - 1], QStringLiteral("MM-dd-yyyy"));
}

int DayDateCalendar::quarterOf(int day) const {
    for (int q = 1; q <= 4; ++q)
        if (day > quarterEnds[size_t(q - 1)] && day <= quarterEnds[size_t(q)])
            return q;
    return 0;
}

QStringList editorCalendarLines(const std::array<QString, 4>& quarterBoxTexts, const QStringList& cells,
                                const QString& yearCode) {
    const QString first = FirstCalendarYear(yearCode);
    const QString second = SecondCalendarYear(yearCode);
    // The first cell's month decides where the year turns. If it is 09, a cell "12-01" gets the
    // first year and "01-05" the second.
    const int firstMonth = leadingNumber(cells.value(0));
    QStringList lines{quarterLineText(quarterBoxTexts)};
    for (int k = 0; k < DayDateCalendar::kDaysInFile; ++k) {
        const QString cell = cells.value(k);
        const int month = cell.isEmpty() ? 0 : leadingNumber(cell);
        // An empty cell becomes "-" and the second year, the form that read accepts for a day
        // without a date.
        lines << cell + u'-' + (!cell.isEmpty() && month >= firstMonth ? first : second);
    }
    return lines;
}

// Only the shape is checked, so "99-99" passes and callers must test the date themselves. Text
// after a second separator is ignored: "9/5/98" gives month 9 and day 5.
std::optional<MonthDay> parseMonthDay(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    auto number = [&](int maxDigits) -> int {
        int v = 0, digits = 0;
        while (i < t.size() && digits < maxDigits && t[i] >= u'0' && t[i] <= u'9') {
            v = v * 10 + (t[i].unicode() - u'0');
            ++i;
            ++digits;
        }
        // -1 marks that no digit was found, which keeps a missing number apart from a typed 0.
        return digits ? v : -1;
    };
    const int m = number(2);
    if (m < 0 || i >= t.size() || (t[i] != u'-' && t[i] != u'/'))
        return std::nullopt;
    ++i;
    const int d = number(2);
    if (d < 0)
        return std::nullopt;
    if (i < t.size() && t[i] != u'-' && t[i] != u'/')
        return std::nullopt; // "9-5x" is no date
    return MonthDay{m, d};
}

QString monthDayText(int month, int day) {
    // Adding 100 supplies the leading zero: 9 becomes 109, whose last two digits are "09".
    return QString::number(month + 100).right(2) + u'-' + QString::number(day + 100).right(2);
}

QString monthDayOfSerial(int serial) { return monthDayText(serialMonth(serial), serialDayOfMonth(serial)); }

// The step counts calendar days, so weekends are not skipped and the result need not be a school
// day. A step of 1 from "12-31" gives "01-01". Text that is no valid date gives an empty string.
QString stepSchoolMonthDay(const QString& monthDay, const QString& yearCode, int step) {
    const auto md = parseMonthDay(monthDay);
    if (!md)
        return {};
    const int y = calendarYearOfMonth(yearCode, md->month).toInt() - 1900;
    if (!isValidDate(y, md->month, md->day))
        return {};
    return monthDayOfSerial(fndn(y, md->month, md->day) + step);
}

QString normalizedMonthDay(const QString& text) {
    const auto md = parseMonthDay(text);
    // Text that cannot be parsed comes back unchanged, so a result is no proof of a valid date.
    return md ? monthDayText(md->month, md->day) : text;
}

QString schoolYearDateText(const QString& typed, const QString& yearCode) {
    const QString md = normalizedMonthDay(typed);
    // The month is taken from the normalized text, where it fills two digits: "9/5" has become
    // "09-05" by now.
    return md + u'-' + calendarYearOfMonth(yearCode, leadingNumber(md));
}

std::optional<QString> checkedCalendarCell(const QString& typed, const QString& yearCode) {
    const auto md = parseMonthDay(typed);
    // The month is tested before the year is looked up for it. The year matters to the last test,
    // since 02-29 is valid in leap years only.
    if (!md || md->month > 12 || !isValidDate(yearNumberOfMonth(yearCode, md->month), md->month, md->day))
        return std::nullopt;
    return monthDayText(md->month, md->day);
}

int newCalendarStartSerial(const QString& typed, const QString& yearCode) {
    const auto md = parseMonthDay(typed);
    // The start always falls in the first calendar year, whatever its month, unlike the cells,
    // whose year follows the month.
    const int y = FirstCalendarYear(yearCode).toInt() - 1900;
    if (!md || md->month >= 13 || !isValidDate(y, md->month, md->day))
        return -1;
    return fndn(y, md->month, md->day);
}

QStringList newCalendarCells(int startSerial) {
    QStringList cells;
    // 331 days always hold more than 190 weekdays.
    for (int n = startSerial; n <= startSerial + 330 && cells.size() < DayDateCalendar::kDaysInFile; ++n)
        if (fny(n) != u'S')
            cells << monthDayOfSerial(n);
    return cells;
}

QString weekdayAfterCell(const QString& lastCell, const QString& yearCode) {
    const auto md = parseMonthDay(lastCell);
    if (!md)
        return {};
    const int y = yearNumberOfMonth(yearCode, md->month);
    if (!isValidDate(y, md->month, md->day))
        return {};
    // Unlike stepSchoolMonthDay, this moves on by weekdays, so a calendar extended cell by cell
    // keeps to the days newCalendarCells would choose.
    return monthDayOfSerial(nextWeekday(fndn(y, md->month, md->day)));
}

} // namespace qm

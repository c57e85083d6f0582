#include "attendance/data/day_date_calendar.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"

namespace qm {

QString DayDateCalendar::fileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("DAYDATE.L") + yearCode;
}
QString DayDateCalendar::afterSchoolFileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("DAYCDATE.L") + yearCode;
}

DayDateCalendar DayDateCalendar::read(const QString& storedPath) {
    const QStringList lines = readTextLines(storedPath);
    DayDateCalendar c;
    if (!lines.isEmpty()) {
        const QStringList q = splitInputFields(lines.first());
        for (int i = 0; i < 5; ++i)
            c.quarterEnds[size_t(i)] = toInt16(numericValue(q.value(i)));
    }
    for (int i = 1; i < lines.size() && c.dates.size() < kDaysInFile; ++i)
        c.dates << lines[i].trimmed();
    return c;
}

QString quarterLineText(const std::array<int, 5>& e) {
    return QStringLiteral(" 0 ,%1,%2,%3,%4").arg(e[1]).arg(e[2]).arg(e[3]).arg(e[4]);
}

void DayDateCalendar::write(const QString& storedPath) const {
    QStringList lines{quarterLineText(quarterEnds)};
    for (int k = 0; k < kDaysInFile; ++k)
        lines << dates.value(k);
    writeTextLines(storedPath, lines);
}

DayDateCalendar DayDateCalendar::fromStartDate(const QDate& start) {
    DayDateCalendar c;
    for (QDate d = start; c.dates.size() < kDaysInFile; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            c.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
    return c;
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

int DayDateCalendar::schoolDayOf(const QDate& date) const {
    const QString t = date.toString(QStringLiteral("MM-dd-yyyy"));
    for (int k = 0; k < kSchoolDays && k < dates.size(); ++k)
        if (dates[k] == t)
            return k + 1;
    return 0;
}

QDate DayDateCalendar::dateOf(int day) const {
    if (day < 1 || day > dates.size())
        return {};
    return QDate::fromString(dates[day - 1], QStringLiteral("MM-dd-yyyy"));
}

int DayDateCalendar::quarterOf(int day) const {
    for (int q = 1; q <= 4; ++q)
        if (day > quarterEnds[size_t(q - 1)] && day <= quarterEnds[size_t(q)])
            return q;
    return 0;
}

} // namespace qm

#include "sample/sample.h"
#include "attendance/data/day_date_calendar.h"
#include <QDir>

namespace qm::sample {

namespace {
// The school year 2026-27: classes begin after Labor Day; the holidays and breaks are left out.
DayDateCalendar schoolCalendar() {
    const QDate start(2026, 9, 8);
    const QList<QPair<QDate, QDate>> off = {
        {QDate(2026, 10, 12), QDate(2026, 10, 12)}, {QDate(2026, 11, 11), QDate(2026, 11, 11)},
        {QDate(2026, 11, 25), QDate(2026, 11, 27)}, {QDate(2026, 12, 23), QDate(2027, 1, 1)},
        {QDate(2027, 1, 18), QDate(2027, 1, 18)},   {QDate(2027, 2, 15), QDate(2027, 2, 19)},
        {QDate(2027, 3, 26), QDate(2027, 3, 26)},   {QDate(2027, 4, 19), QDate(2027, 4, 23)},
        {QDate(2027, 5, 31), QDate(2027, 5, 31)},
    };
    auto isOff = [&](const QDate& d) {
        for (const auto& p : off)
            if (d >= p.first && d <= p.second)
                return true;
        return d.dayOfWeek() > 5;
    };
    DayDateCalendar cal;
    for (QDate d = start; cal.dates.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
        if (!isOff(d))
            cal.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
    cal.quarterEnds = {0, 45, 90, 135, 180};
    return cal;
}
} // namespace

void writeAttendance(const QString& dataFolder) {
    const QDir dir(dataFolder);
    schoolCalendar().write(dir.filePath(DayDateCalendar::fileName(QString(), kYear1)));
    QDir().mkpath(dir.filePath(QStringLiteral("ABS") + kYear1));
}

} // namespace qm::sample

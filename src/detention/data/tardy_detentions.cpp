#include "detention/data/tardy_detentions.h"
#include "attendance/data/attendance_day_file.h"

namespace qm {

std::optional<QVector<TardyDetention>> tardyStudents(const QString& dayFilePath) {
    const auto entries = AttendanceDayFile::read(dayFilePath);
    if (!entries)
        return std::nullopt;
    QVector<TardyDetention> out;
    for (const AttendanceEntry& e : *entries)
        if (e.code == u'T')
            out.push_back({e.student(), e.explanation});
    return out;
}

QString tardyEntryDate(const QString& calendarDate) {
    // "MM-DD-YYYY": the month and day, then the last two digits of the year.
    return calendarDate.left(2) + u'/' + calendarDate.mid(3, 2) + u'/' + calendarDate.mid(8, 2);
}

} // namespace qm

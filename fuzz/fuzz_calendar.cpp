// Any bytes as the school calendar: the calendar's reader and the quarter totals' reader of
// its first line take them, and every question asked of the calendar stays in range.
#include "fuzz_folder.h"
#include "attendance/data/day_date_calendar.h"
#include "base/qep_error.h"
#include "students/data/quarter_attendance.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Writes the input as the year 98 calendar file in a folder shared by all runs, then gives it to
// two readers in turn. A QepError is an accepted answer to bad bytes. A result out of range traps,
// which ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir& dir = fuzzFolder();
    const QString folder = dir.path() + u'/';
    {
        QFile f(folder + QStringLiteral("DAYDATE.L98"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        const qm::DayDateCalendar c = qm::DayDateCalendar::read(qm::DayDateCalendar::fileName(folder, QStringLiteral("98")));
        if (c.dates.size() > qm::DayDateCalendar::kDaysInFile || c.monthDays().size() != qm::DayDateCalendar::kSchoolDays)
            __builtin_trap();
        // From -1 to one past kDaysInFile, so that day numbers outside the file are asked as well.
        for (int day = -1; day <= qm::DayDateCalendar::kDaysInFile + 1; ++day) {
            const int q = c.quarterOf(day);
            if (q < 0 || q > 4 || c.monthDay(day).size() != 5)
                __builtin_trap();
            const QDate d = c.dateOf(day);
            if (d.isValid() && c.schoolDayOf(d) > qm::DayDateCalendar::kSchoolDays)
                __builtin_trap();
        }
    } catch (const qm::QepError&) {
    }
    // A try of its own, so this reader runs even when the one above threw.
    try {
        const QVector<int> ends = qm::readQuarterEnds(folder, QStringLiteral("98"));
        if (ends.size() != 5)
            __builtin_trap();
    } catch (const qm::QepError&) {
    }
    return 0;
}

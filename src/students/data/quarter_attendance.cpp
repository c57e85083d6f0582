/*
 * Turns the coded days of one quarter into absence and tardy totals and stores them in the roster.
 * Quarter ends from the calendar set the range of days, countQuarter tallies a student's day
 * string over that range, and recordQuarterAttendance writes the two totals as text, one record at
 * a time. Roster record b and student data record b belong to the same student. Totals replace
 * what the fields held, so a run can be repeated.
 */
#include "students/data/quarter_attendance.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "students/data/report_card_record.h"
#include <algorithm>
#include <memory>

namespace qm {

namespace {
QString countText(int n) {
    // The text is left-aligned: 7 gives "7 ", 12 gives "12", and 120 is held at "99".
    const QString digits = QString::number(std::min(n, 99)); // the field holds two digits
    return digits.size() < 2 ? digits + u' ' : digits;
}
} // namespace

QString attendanceCodesNotice(bool g) {
    return g ? QStringLiteral("AIFWUSLR codes will count as absences, TG codes will count as tardies")
             : QStringLiteral("AIFWUSLR codes will count as absences, T will count as tardies");
}

bool tardyCountsG(const QString& item79) { return item79.toUpper() == u"G"; }

DayCounts countQuarter(const QString& dayString, int firstDay, int lastDay, bool g) {
    static const QString absenceCodes = QStringLiteral("AaIiFfWwUuSsLlrR");
    const QString tardyCodes = g ? QStringLiteral("TtGg") : QStringLiteral("Tt");
    DayCounts c;
    const int from = std::max(firstDay, 1);
    const int to = std::min<int>(lastDay, int(dayString.size()));
    // Day d stands at index d - 1. A range that is empty after clamping leaves both counts at 0.
    // The two code sets share no letter, so a day adds to one count at most.
    for (int d = from; d <= to; ++d) {
        const QChar ch = dayString[d - 1];
        if (absenceCodes.contains(ch))
            ++c.absences;
        if (tardyCodes.contains(ch))
            ++c.tardies;
    }
    return c;
}

QVector<int> readQuarterEnds(const QString& dataPath, const QString& yearCode) {
    const auto ends = DayDateCalendar::readQuarterEnds(DayDateCalendar::fileName(dataPath, yearCode));
    return QVector<int>(ends.begin(), ends.end());
}

QuarterRunResult recordQuarterAttendance(RecordFile& roster, const QString& sdfPath, const QVector<int>& quarterEnds,
                                         int quarter, bool g, const QuarterRunHooks& hooks) {
    QuarterRunResult result;
    std::unique_ptr<RecordFile> sdf;
    const QString sdfResolved = resolveFileName(sdfPath);
    if (fileExists(sdfResolved))
        sdf = std::make_unique<RecordFile>(sdfResolved, kStudentDataLength, RecordFile::Mode::ReadOnly);
    // Entry 0 is the last day before quarter 1. With ends 0, 45, 90, quarter 2 runs from day 46 to
    // day 90. An index outside the list reads as 0.
    const int first = quarterEnds.value(quarter - 1) + 1;
    const int last = quarterEnds.value(quarter);
    const int n = roster.count();
    for (int b = 1; b <= n; ++b) {
        if (hooks.progress && !hooks.progress(b, n)) {
            result.stopped = true;
            break;
        }
        // A retry repeats the whole step: lock, read, count and write. The lock object is gone
        // before the handler runs, so the record is not held while the hook decides.
        for (;;) {
            try {
                RecordLock lock(roster, b);
                refuseReplacedFile(roster); // counts written into an old copy would be lost
                ReportCardRecord rec(roster.read(b));
                // A student beyond the end of the student data gets an empty day string, and so
                // zero in both fields.
                const QString days = sdf && b <= sdf->count() ? StudentDataRecord(sdf->read(b)).dayString() : QString();
                const DayCounts c = countQuarter(days, first, last, g);
                rec.setAbsences(quarter, countText(c.absences));
                rec.setTardies(quarter, countText(c.tardies));
                roster.write(b, rec.raw());
                ++result.counted;
                break;
            } catch (const QepError& e) {
                if (hooks.retry && hooks.retry(e))
                    continue;
                result.stopped = true;
                return result;
            }
        }
    }
    return result;
}

} // namespace qm

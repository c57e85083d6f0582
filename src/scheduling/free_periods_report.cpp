/*
 * Prints, for the students of a typed range, the name and then the period and day letter of each
 * slot whose grid character is below "A". The range becomes a list of numbers first, so that the
 * gauge can show the share done. A pass that startPass refuses ends the report, while a student
 * who fails the file check is skipped.
 */
#include "scheduling/free_periods_report.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "scheduling/data/student_schedule.h"
#include "scheduling/schedule_tool_run.h"

namespace qm {

namespace {
const QString kFreePeriodsWrap = QStringLiteral("\r\n") + QString(37, u' ') + u'+';
}

void FreePeriodsReport(const ScheduleToolRun& run, const QString& startText, const QString& endText) {
    const int first = toInt16(numericValue(startText));
    int last = toInt16(numericValue(endText));
    // An empty last box becomes 1 after the direction is known: "4 to nothing" counts down to 1
    // (a first number above 0 is then never below 1, so the direction stays what it was).
    if (last == 0)
        last = 1;
    RecordFile schedules;
    openToolFile(schedules, run, QStringLiteral("SCHEDULE.L"), StudentSchedule::kLength);
    const QString label = QStringLiteral("SCHEDULE.L") + run.yearCode;
    // The grid field is 120 characters wide, so a larger week is cut there: 7 days of 20 periods
    // make 140 slots, of which 120 are looked at.
    const int slotCount = std::min(run.days * run.periods, StudentSchedule::kGridWidth);
    const QVector<int> numbers = toolRange(first, last);
    for (int i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (!run.startPass(n))
            return;
        run.showGauge(100.0 * (i + 1) / numbers.size());
        if (!toolStudentInFile(schedules, n, label))
            continue;
        const StudentSchedule s(schedules.read(n));
        QString name = s.name();
        if (name < QStringLiteral("A"))
            name = QStringLiteral("No Student Name").leftJustified(30, u' ');
        const QString number = numberText(n);
        PrintLine(number.rightJustified(3, u' ') + QStringLiteral(") ") + name + u' ' + QChar(0xAF) + u'+');
        const QString grid = s.scheduleGrid();
        for (int slot = 1; slot <= slotCount; ++slot) {
            if (grid.at(slot - 1) >= u'A')
                continue;
            // Slots run through day 1 first: with 8 periods, slot 10 is day (10 - 1) / 8 + 1 = 2
            // and period 10 - 8 = 2, printed with the letter B.
            const int day = (slot - 1) / run.periods + 1;
            const int period = slot - (day - 1) * run.periods;
            PrintLine(numberText(period) + QChar(64 + day) + u'+');
            if (slot % 13 == 0)
                PrintLine(kFreePeriodsWrap);
        }
        PrintLine(QStringLiteral("\r\n"));
    }
}

} // namespace qm

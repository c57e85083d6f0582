/*
 * Selects the students who requested a course, counts how many are free in each slot, and prints
 * those free at every typed code. selectHuntStudents makes the selection that both huntSummary and
 * PrintHuntAndPick take. The selection holds record numbers, so the printout must be given the
 * same schedule file, from which it reads each student again. Slots count from 1, day after day:
 * slot = (day - 1) * periods + period.
 */
#include "reports/student_data/hunt_and_pick.h"
#include "base/record_file.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/report_text.h"
#include "scheduling/data/student_schedule.h"
#include "shell/globals.h"

namespace qm {

HuntSelection selectHuntStudents(const RecordFile& schedules, int course, HuntRule rule, const ScheduleShape& shape) {
    HuntSelection sel;
    const int slotList = shape.usableSlots();
    // One element more than there are slots, so a slot number is its own index and element 0 stays
    // unused.
    sel.freeCounts.fill(0, slotList + 1);
    const int n = schedules.count();
    for (int a = 1; a <= n; ++a) {
        const StudentSchedule s(schedules.read(a));
        bool selected = false;
        // Stops at the first request that fits, so a student is listed once. A request for the
        // course that fails the rule does not end the search, and a later one may still select the
        // student.
        for (int k = 1; k <= StudentSchedule::kRequests && !selected; ++k) {
            if (int(numericValue(s.request(k))) != course)
                continue;
            // Request k and assignment k belong together; a nonzero assignment means the student
            // is placed.
            const bool placed = int(numericValue(s.assignment(k))) != 0;
            // For NotScheduled the bracket is false, so the comparison holds exactly when placed
            // is false.
            selected = rule == HuntRule::Both || (rule == HuntRule::Scheduled) == placed;
        }
        if (!selected)
            continue;
        sel.students << a;
        const QString grid = s.scheduleGrid();
        // A slot past the end of the grid text counts as free, as does a character below "A".
        // PrintHuntAndPick applies the same rule from the other side, so the two must change
        // together.
        for (int slot = 1; slot <= slotList; ++slot)
            if (slot > grid.size() || grid[slot - 1] < u'A')
                ++sel.freeCounts[slot];
    }
    return sel;
}

QString huntSummary(const QString& courseText, HuntRule rule, const HuntSelection& sel, const ScheduleShape& shape) {
    const QString crlf = QStringLiteral("\r\n");
    const QString bar1(QChar(0x2502)), bar2(QChar(0x2551));
    QString t = QStringLiteral("Course ") + courseText + crlf;
    const QString count = numberText(int(sel.students.size()));
    if (rule == HuntRule::Both)
        t += QStringLiteral("Total # of students = ") + count + crlf;
    else if (rule == HuntRule::Scheduled)
        t += QStringLiteral("# of students scheduled = ") + count + crlf;
    else
        t += QStringLiteral("# of students not scheduled = ") + count + crlf;
    t += QStringLiteral("Times available") + crlf;
    t += QStringLiteral("Day ") + bar2;
    // lastChars keeps each period number two wide: 3 gives " 3" and 12 gives "12".
    for (int p = 1; p <= shape.periods(); ++p)
        t += QStringLiteral(" Pe ") + lastChars(QStringLiteral("  ") + numberText(p), 2) + u' ' + bar1;
    t += crlf;
    for (int d = 1; d <= shape.days(); ++d) {
        t += u' ' + QString(ScheduleShape::dayLetter(d)) + QStringLiteral("  ") + bar2;
        for (int p = 1; p <= shape.periods(); ++p) {
            const int slot = (d - 1) * shape.periods() + p;
            // value() gives 0 for a slot beyond the counted ones, so the grid stays complete when
            // the shape has fewer usable slots than days times periods.
            t += QStringLiteral("  ") + FormatIntegerRight(sel.freeCounts.value(slot), QStringLiteral("###")) + QStringLiteral("  ") + bar1;
        }
        t += crlf;
    }
    return t;
}

std::optional<int> periodDaySlot(const QString& code, const ScheduleShape& shape) {
    const QString c = code.trimmed().toUpper();
    if (c.size() < 2)
        return std::nullopt;
    const QChar letter = c.back();
    const QString digits = c.chopped(1);
    for (const QChar ch : digits)
        if (!ch.isDigit())
            return std::nullopt;
    const int period = digits.toInt();
    // "A" is 65, so it becomes day 1. With 8 periods, "3B" is period 3 of day 2: (2 - 1) * 8 + 3 =
    // slot 11.
    const int day = letter.unicode() - 64;
    if (period < 1 || period > shape.periods() || day < 1 || day > shape.days()
        || (day - 1) * shape.periods() + period > ScheduleShape::kMaxSlots)
        return std::nullopt;
    return (day - 1) * shape.periods() + period;
}

void PrintHuntAndPick(const RecordFile& schedules, const HuntSelection& sel, const QStringList& codes, const QString& courseText,
                      const QString& courseEntry, const ScheduleShape& shape) {
    SetScreenWindowCaption(QStringLiteral("QEP - Hunt & Pick - ") + qep().SchedulingYearCode.str());
    QStringList used;
    QList<int> slotList;
    QStringList outside;
    for (const QString& code : codes) {
        // Empty and all-blank entries sort before " !" and are skipped without a message, while "
        // 2A" sorts after it and is kept.
        if (QString::compare(code, QStringLiteral(" !"), Qt::CaseSensitive) <= 0)
            continue;
        if (const auto slot = periodDaySlot(code, shape)) {
            used << code;
            slotList << *slot;
        } else {
            outside << code.trimmed();
        }
    }
    if (!outside.isEmpty())
        prompts().message(QStringLiteral("Not a period and day of the schedule: ") + outside.join(QStringLiteral(", "))
                              + QStringLiteral("\nThese codes are left out."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    PrintLine(QString());
    PrintLine(QStringLiteral("Course ") + courseText + QStringLiteral(" - ") + courseEntry);
    for (const QString& code : used)
        PrintLine(code + QStringLiteral(" +"));
    PrintLine(QStringLiteral(" Good for"));
    for (const int n : sel.students) {
        const StudentSchedule s(schedules.read(n));
        const QString grid = s.scheduleGrid();
        // Stays true until a chosen slot is found taken; with no usable code at all, every
        // selected student is listed.
        bool free = true;
        for (const int slot : slotList)
            if (slot <= grid.size() && grid[slot - 1] > u'@')
                free = false;
        if (free)
            PrintLine(FormatIntegerRight(n, QStringLiteral("###")) + s.name());
    }
}

} // namespace qm

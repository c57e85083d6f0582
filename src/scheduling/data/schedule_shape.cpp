/*
 * Converts between day and period pairs and slot numbers, and tests, marks and frees slots in the
 * 120-character grids. Slots count from 1, so slot s is character s - 1.
 */
#include "scheduling/data/schedule_shape.h"
#include "scheduling/data/scheduler_numbers.h"
#include <QList>

namespace qm {

ScheduleShape ScheduleShape::fromItems(const QString& daysItem, const QString& periodsItem) {
    return ScheduleShape(leadingNumber(daysItem), leadingNumber(periodsItem));
}

int ScheduleShape::slotCount() const { return m_days > 0 && m_periods > 0 ? m_days * m_periods : 0; }

// The product needs its own test: 15 days of 24 periods pass the single limits but make 360 slots.
bool ScheduleShape::isValid() const {
    return m_days >= 1 && m_periods >= 1 && m_days <= kMaxDays && m_periods <= kMaxPeriods && m_days * m_periods <= kMaxSlots;
}

int ScheduleShape::usableSlots() const { return std::min(slotCount(), kMaxSlots); }

Slot ScheduleShape::slot(int day, int period) const { return {day, period, (day - 1) * m_periods + period}; }

// The inverse of slot(): with 8 periods, slot 19 gives 18 / 8 + 1 = day 3 and 18 % 8 + 1 = period
// 3. The day is not checked against the number of days.
Slot ScheduleShape::slotAt(int number) const {
    if (m_periods <= 0 || number < 1)
        return {0, 0, number};
    return {(number - 1) / m_periods + 1, (number - 1) % m_periods + 1, number};
}

QList<int> MeetingGrid::meetingSlots(int limit) const {
    QList<int> out;
    for (int s = 1; s <= std::min(limit, kWidth); ++s)
        if (meets(s))
            out << s;
    return out;
}

bool ScheduleGrid::fits(const MeetingGrid& section) const {
    for (int s = 1; s <= kWidth; ++s)
        if (section.meets(s) && !isFree(s))
            return false;
    return true;
}

// Overwrites whatever letter is there; a caller that must not displace a request calls fits()
// first.
void ScheduleGrid::mark(const MeetingGrid& section, QChar letter, int limit) {
    for (int s = 1; s <= std::min(limit, kWidth); ++s)
        if (section.meets(s))
            m_cells[s - 1] = letter;
}

void ScheduleGrid::freeLetter(QChar letter) {
    for (QChar& c : m_cells)
        if (c == letter)
            c = u' ';
}

// Blanks the slots whichever request's letter they hold, unlike freeLetter.
void ScheduleGrid::freeSlots(const MeetingGrid& section, int limit) {
    for (int s = 1; s <= std::min(limit, kWidth); ++s)
        if (section.meets(s))
            m_cells[s - 1] = u' ';
}

} // namespace qm

#pragma once
// The week of the schedule: days of periods, each (day, period) one slot, and the two grids
// of 120 characters indexed by slot: a section's meeting grid ("1" meets, "0" not) and a
// student's schedule grid (blank free, else the letter of the request placed there).
#include <QChar>
#include <QList>
#include <QString>

namespace qm {

// Day d and period p (both from 1) of a week of PeriodsPerDay periods: slot (d - 1) x periods + p.
struct Slot {
    int day = 0;
    int period = 0;
    int number = 0;
};

class ScheduleShape {
public:
    static constexpr int kMaxSlots = 120;
    static constexpr int kMaxDays = 15;    // day letters "A" to "O"
    static constexpr int kMaxPeriods = 24; // the period header's numbers

    ScheduleShape() = default;
    ScheduleShape(int days, int periods) : m_days(days), m_periods(periods) {}
    // From ID items 22 and 23, read as numbers.
    static ScheduleShape fromItems(const QString& daysItem, const QString& periodsItem);

    int days() const { return m_days; }
    int periods() const { return m_periods; }
    // Days x periods; 0 when either is not positive.
    int slotCount() const;
    // At least one day and one period, at most 15 days, 24 periods and 120 slots.
    bool isValid() const;
    // The slots the grids can hold: slotCount() kept within 0..120.
    int usableSlots() const;

    Slot slot(int day, int period) const;
    Slot slotAt(int number) const;
    // "A" for day 1.
    static QChar dayLetter(int day) { return QChar(64 + day); }

private:
    int m_days = 0;
    int m_periods = 0;
};

class MeetingGrid {
public:
    static constexpr int kWidth = 120;
    // A new section's grid: 120 "0".
    MeetingGrid() : m_cells(kWidth, u'0') {}
    explicit MeetingGrid(const QString& stored) : m_cells(stored.leftJustified(kWidth, u' ', true)) {}

    const QString& text() const { return m_cells; }
    QChar at(int slot) const { return inRange(slot) ? m_cells[slot - 1] : QChar(u' '); }
    // The section meets in the slot: "1" there.
    bool meets(int slot) const { return at(slot) == u'1'; }
    void set(int slot, bool meets) {
        if (inRange(slot))
            m_cells[slot - 1] = meets ? u'1' : u'0';
    }
    // The slots 1..limit where the section meets.
    QList<int> meetingSlots(int limit = kWidth) const;
    bool operator==(const MeetingGrid& o) const { return m_cells == o.m_cells; }

private:
    static bool inRange(int slot) { return slot >= 1 && slot <= kWidth; }
    QString m_cells;
};

class ScheduleGrid {
public:
    static constexpr int kWidth = 120;
    // A new student's grid: every slot free.
    ScheduleGrid() : m_cells(kWidth, u' ') {}
    explicit ScheduleGrid(const QString& stored) : m_cells(stored.leftJustified(kWidth, u' ', true)) {}

    const QString& text() const { return m_cells; }
    QChar at(int slot) const { return slot >= 1 && slot <= kWidth ? m_cells[slot - 1] : QChar(u' '); }
    bool isFree(int slot) const { return at(slot) == u' '; }
    // The letter of request k: "A" for request 1 to "T" for request 20.
    static QChar requestLetter(int k) { return QChar(64 + k); }

    // No slot where the section meets is taken.
    bool fits(const MeetingGrid& section) const;
    // Writes the letter into every slot 1..limit where the section meets.
    void mark(const MeetingGrid& section, QChar letter, int limit = kWidth);
    // A blank over every occurrence of the letter (the section-set update's way of freeing).
    void freeLetter(QChar letter);
    // A blank over every slot where the section meets (the removal by hand's way).
    void freeSlots(const MeetingGrid& section, int limit = kWidth);

private:
    QString m_cells;
};

} // namespace qm

#pragma once
// Hunt and pick: the students who requested a course (placed in a section, not placed, or
// both), how many of them are free at each day and period, and the list of those free at
// every period-day code typed ("2A" is period 2 of day 1).
#include "scheduling/data/schedule_shape.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace qm {

class RecordFile;

enum class HuntRule { Scheduled = 0, NotScheduled = 1, Both = 2 };

struct HuntSelection {
    QList<int> students;      // in file order
    QVector<int> freeCounts;  // index = slot (1..slots)
};

HuntSelection selectHuntStudents(const RecordFile& schedules, int course, HuntRule rule, const ScheduleShape& shape);
// The summary box: the course, the count, and the grid of free counts by day and period.
QString huntSummary(const QString& courseText, HuntRule rule, const HuntSelection& selection, const ScheduleShape& shape);
// The slot of a period-day code, nothing when it is no period and day letter of the shape.
std::optional<int> periodDaySlot(const QString& code, const ScheduleShape& shape);
// The printout; codes outside the shape are reported once and left out of the test.
void PrintHuntAndPick(const RecordFile& schedules, const HuntSelection& selection, const QStringList& codes,
                      const QString& courseText, const QString& courseEntry, const ScheduleShape& shape);

} // namespace qm

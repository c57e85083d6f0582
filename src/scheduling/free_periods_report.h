#pragma once
// The free periods of each student of a range: every slot of the week the student has no class.
#include <QString>

namespace qm {

struct ScheduleToolRun;

// The range as the two boxes hold it: first and last student, downwards when the last is
// below the first; an empty last box means 1.
void FreePeriodsReport(const ScheduleToolRun& run, const QString& startText, const QString& endText);

} // namespace qm

#pragma once
// The cumulative attendance report of a whole school year: per month the absences, tardies and
// truancies of the day strings with the unexcused class events of the class absence files, and
// the AT-6N register and attendance summary by grade group and residence.
#include "attendance/data/attendance_print_options.h"
#include <QString>
#include <array>

namespace qm {

// ATPC: the month report or the AT-6N summary. Files take ID item 3's year code.
void ATPC(CumulativeAttendanceOptions& options);

// The AT-6N grid with its empty cells filled from the other rows.
std::array<QString, 9> filledAt6nGrid(std::array<QString, 9> grid);

} // namespace qm

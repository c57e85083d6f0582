#pragma once
// The school calendar printed quarter by quarter, five days a line, with the attendance
// calendar notes when asked for; the after-school program's calendar by the same report.
#include "attendance/data/attendance_print_options.h"

namespace qm {

// ATPD. Files take CurrentYearCode; the notes file ReportCardYearCode.
void ATPD(const CalendarPrintoutOptions& options);

} // namespace qm

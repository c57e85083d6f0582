#pragma once
// The absentee reports of one school day: the daily report of the day file, grouped under
// headings (names, code texts and explanations, or a call list), the after-school program's
// day with each child's hours, and the class absentee report of the class absence file, with
// the day's daily entries when asked, sorted by class, student or code.
#include "attendance/data/attendance_print_options.h"

namespace qm {

// ATPA: the daily absentee report (list types 0 to 2). Files take CurrentYearCode.
void ATPA(const AbsenteeReportOptions& options);
// ATPACL: the class absentee report (list types 3 and 4).
void ATPACL(const AbsenteeReportOptions& options);

} // namespace qm

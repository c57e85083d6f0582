#pragma once
// Student schedules ("PRPS"): one page per student with the school's name, the year's
// heading and a box-drawn table of the student's courses (number, subject, teacher, time and
// place) from the roster and the year's course list.
#include "reports/report_run.h"

namespace qm {

void PrintStudentSchedules(ReportRun& run);

} // namespace qm

#pragma once
// Student schedules ("PRPS"): one page per student with the school's name, the year's
// heading and a box-drawn table of the student's courses (number, subject, teacher, time and
// place) from the roster and the year's course list.
#include "reports/report_run.h"

namespace qm {

// The Quick View's schedule: the year's heading without the school's name, no page of its
// own, a line of tildes after each box.
enum class ScheduleLayout { PrintScreen, QuickView };

void PrintStudentSchedules(ReportRun& run, ScheduleLayout layout = ScheduleLayout::PrintScreen);

} // namespace qm

/*
 * Ties five report names to the options type and function that each one runs with, so that a print
 * screen can start a report by its name.
 */
#include "attendance/printouts/attendance_print_hooks.h"
#include "attendance/printouts/attendance_absentees.h"
#include "attendance/printouts/attendance_calendar_printout.h"
#include "attendance/printouts/attendance_cumulative.h"
#include "attendance/printouts/attendance_letters.h"
#include "output/print_screen_hooks.h"

namespace qm {

void registerAttendancePrintouts() {
    registerPrintScreenReport<CumulativeAttendanceOptions>(QStringLiteral("ATPC"), ATPC);
    registerPrintScreenReport<CalendarPrintoutOptions>(QStringLiteral("ATPD"), ATPD);
    registerPrintScreenReport<AbsenteeReportOptions>(QStringLiteral("ATPA"), ATPA);
    // Takes the same options type as ATPA, so only the name tells the two reports apart.
    registerPrintScreenReport<AbsenteeReportOptions>(QStringLiteral("ATPACL"), ATPACL);
    registerPrintScreenReport<AttendanceLettersOptions>(QStringLiteral("ATPL"), ATPL);
}

} // namespace qm

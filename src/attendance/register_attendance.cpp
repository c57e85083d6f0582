/*
 * Registers three attendance screens by name, each with a function that makes a new instance
 * whenever it is called, then the attendance printouts, so that one call sets up both.
 */
#include "attendance/register_attendance.h"
#include "attendance/attendance_panel.h"
#include "attendance/calendar_editor.h"
#include "attendance/daily_attendance.h"
#include "attendance/printouts/attendance_print_hooks.h"
#include "shell/screen_registry.h"

namespace qm {

void registerAttendanceScreens() {
    ScreenRegistry::add(QStringLiteral("FRMATT"), [] { return new FRMATT; });
    ScreenRegistry::add(QStringLiteral("FRMATED"), [] { return new FRMATED; });
    ScreenRegistry::add(QStringLiteral("FRMATEA"), [] { return new FRMATEA; });
    // Its printouts print from the shared print screens.
    registerAttendancePrintouts();
}

} // namespace qm

/*
 * Fills the screen registry with the scheduling screens, pairing each name with a small function
 * that creates the screen. Registering builds no widgets; a screen comes into being only when its
 * function is called. Other code finds screens by these strings, so a name has to stay the same in
 * both places.
 */
#include "scheduling/register_scheduling.h"
#include "scheduling/auto_load_screen.h"
#include "scheduling/course_list_screen.h"
#include "scheduling/manual_entry_screen.h"
#include "scheduling/placement_pass_screens.h"
#include "scheduling/schedule_reset_screens.h"
#include "scheduling/schedule_configuration_screen.h"
#include "scheduling/schedule_tool_screens.h"
#include "scheduling/section_details_screen.h"
#include "scheduling/section_grid_screen.h"
#include "scheduling/student_requests_screen.h"
#include "scheduling/transfer_screen.h"
#include "shell/screen_registry.h"

namespace qm {

// The functions capture nothing, so they stay valid after this one returns. Each call makes a new
// object with no parent.
void registerSchedulingScreens() {
    ScreenRegistry::add(QStringLiteral("FRMSCCOU"), [] { return new FRMSCCOU; });
    ScreenRegistry::add(QStringLiteral("FRMSCSC"), [] { return new FRMSCSC; });
    ScreenRegistry::add(QStringLiteral("FRMSCAR"), [] { return new FRMSCAR; });
    ScreenRegistry::add(QStringLiteral("FRMSCES"), [] { return new FRMSCES; });
    ScreenRegistry::add(QStringLiteral("FRMSCED"), [] { return new FRMSCED; });
    ScreenRegistry::add(QStringLiteral("FRMSCTD"), [] { return new FRMSCTD; });
    ScreenRegistry::add(QStringLiteral("FRMSTFP"), [] { return new FRMSTFP; });
    ScreenRegistry::add(QStringLiteral("FRMSTWW"), [] { return new FRMSTWW; });
    ScreenRegistry::add(QStringLiteral("FRMSTMC"), [] { return new FRMSTMC; });
    ScreenRegistry::add(QStringLiteral("FRMSTCL"), [] { return new FRMSTCL; });
    ScreenRegistry::add(QStringLiteral("FRMSTTW"), [] { return new FRMSTTW; });
    // The three placement passes share one base class and differ in the setup, pass kind and texts
    // their constructors pass on.
    ScreenRegistry::add(QStringLiteral("FRMSLSP"), [] { return new FRMSLSP; });
    ScreenRegistry::add(QStringLiteral("FRMSLMP"), [] { return new FRMSLMP; });
    ScreenRegistry::add(QStringLiteral("FRMSLFP"), [] { return new FRMSLFP; });
    ScreenRegistry::add(QStringLiteral("FRMSLRA"), [] { return new FRMSLRA; });
    ScreenRegistry::add(QStringLiteral("FRMSLRM"), [] { return new FRMSLRM; });
    // The placement passes look this screen up by the same string to read its grade box when the
    // auto load drives them.
    ScreenRegistry::add(QStringLiteral("FRMSLAL"), [] { return new FRMSLAL; });
    ScreenRegistry::add(QStringLiteral("FRMSTMA"), [] { return new FRMSTMA; });
}

} // namespace qm

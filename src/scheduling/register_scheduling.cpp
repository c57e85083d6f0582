#include "scheduling/register_scheduling.h"
#include "scheduling/course_list_screen.h"
#include "scheduling/schedule_configuration_screen.h"
#include "scheduling/schedule_tool_screens.h"
#include "scheduling/section_details_screen.h"
#include "scheduling/section_grid_screen.h"
#include "scheduling/student_requests_screen.h"
#include "scheduling/transfer_screen.h"
#include "shell/screen_registry.h"

namespace qm {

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
}

} // namespace qm

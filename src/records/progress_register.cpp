/*
 * Ties three screen names to functions that each create a new screen on request, so a screen can
 * be opened by name alone.
 */
#include "records/progress_register.h"
#include "records/progress_by_class.h"
#include "records/progress_by_student.h"
#include "records/progress_panel.h"
#include "shell/screen_registry.h"

namespace qm {

void registerProgressScreens() {
    ScreenRegistry::add(QStringLiteral("FRMSPER"), [] { return new FRMSPER; });
    ScreenRegistry::add(QStringLiteral("FRMSPES"), [] { return new FRMSPES; });
    ScreenRegistry::add(QStringLiteral("FRMSTPRO"), [] { return new FRMSTPRO; });
}

} // namespace qm

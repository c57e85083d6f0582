/*
 * Enters the two mail-merge screens in the registry, each with a function making a new instance
 * per call.
 */
#include "merge/register_merge.h"
#include "merge/merge_screen.h"
#include "shell/screen_registry.h"

namespace qm {

void registerMergeScreens() {
    ScreenRegistry::add(QStringLiteral("FRMMMerge"), [] { return new FRMMMerge; });
    ScreenRegistry::add(QStringLiteral("FRMALWM"), [] { return new FRMALWM; });
}

} // namespace qm

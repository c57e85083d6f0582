/*
 * Enters the three detention screens in the registry under their form names, each with a function
 * that makes a new, parentless screen when called, and registers the printouts in the same step.
 */
#include "detention/register_detention.h"
#include "detention/detention_attendance_screen.h"
#include "detention/detention_entry_screen.h"
#include "detention/printouts/detention_print_hooks.h"
#include "detention/old_entries_screen.h"
#include "shell/screen_registry.h"

namespace qm {

void registerDetentionScreens() {
    ScreenRegistry::add(QStringLiteral("FRMDETNEW"), [] { return new FRMDETNEW; });
    ScreenRegistry::add(QStringLiteral("FRMDTEO"), [] { return new FRMDTEO; });
    ScreenRegistry::add(QStringLiteral("FRMDTRA"), [] { return new FRMDTRA; });
    // Its printouts print from the shared print screens.
    registerDetentionPrintouts();
}

} // namespace qm

/*
 * Makes the after-school screens available by form name. Each entry pairs the name with a factory,
 * so registering builds no screen; a new one is made each time its factory is called.
 */
#include "afterschool/register_afterschool.h"
#include "afterschool/after_school_accounts.h"
#include "afterschool/after_school_data_screen.h"
#include "afterschool/after_school_panel.h"
#include "afterschool/hours_entry.h"
#include "afterschool/pack_sort_screen.h"
#include "shell/screen_registry.h"

namespace qm {

void registerAfterSchoolScreens() {
    ScreenRegistry::add(QStringLiteral("FRMASP"), [] { return new FRMASP; });
    ScreenRegistry::add(QStringLiteral("FRMASED"), [] { return new FRMASED; });
    ScreenRegistry::add(QStringLiteral("FRMASEB"), [] { return new FRMASEB; });
    ScreenRegistry::add(QStringLiteral("FRMASCF"), [] { return new FRMASCF; });
    ScreenRegistry::add(QStringLiteral("FRMASEA"), [] { return new FRMASEA; });
}

} // namespace qm

/*
 * Ties the names of the alumni screens to functions that create them, partly directly and partly
 * through two further registration functions. Registering a name here creates no screen; each call
 * of its function makes a new one.
 */
#include "alumni/register_alumni.h"
#include "alumni/alumni_editor.h"
#include "alumni/alumni_append_screen.h"
#include "alumni/alumni_backup_screen.h"
#include "alumni/alumni_list_screens.h"
#include "alumni/alumni_restore_screen.h"
#include "alumni/alumni_year_screens.h"
#include "shell/screen_registry.h"

namespace qm {

void registerAlumniScreens() {
    ScreenRegistry::add(QStringLiteral("FRMALEA"), [] { return new FRMALEA; });
    registerAlumniListScreens();
    registerAlumniYearScreens();
    ScreenRegistry::add(QStringLiteral("FRMLUBK"), [] { return new FRMLUBK; });
    ScreenRegistry::add(QStringLiteral("FRMLURB"), [] { return new FRMLURB; });
    ScreenRegistry::add(QStringLiteral("FRMLUAF"), [] { return new FRMLUAF; });
}

} // namespace qm

/*
 * Enters the utility screens in the screen registry by form name, each with a small function that
 * makes a new screen, without a parent, whenever it is called; registering therefore builds no
 * widgets.
 */
#include "utilities/register_utilities.h"
#include "shell/screen_registry.h"
#include "utilities/course_transfer_screen.h"
#include "utilities/file_fix_screen.h"
#include "utilities/next_year_screen.h"
#include "utilities/pack_and_sort_screen.h"
#include "utilities/pictures_screen.h"
#include "utilities/total_backup_screen.h"

namespace qm {

void registerUtilityScreens() {
    ScreenRegistry::add(QStringLiteral("FRMUTBK"), [] { return new FRMUTBK; });
    ScreenRegistry::add(QStringLiteral("FRMUTFF1"), [] { return new FRMUTFF1; });
    ScreenRegistry::add(QStringLiteral("FRMPictures"), [] { return new FRMPictures; });
    ScreenRegistry::add(QStringLiteral("FRMUTPS"), [] { return new FRMUTPS; });
    ScreenRegistry::add(QStringLiteral("FRMUTTF"), [] { return new FRMUTTF; });
    ScreenRegistry::add(QStringLiteral("FRMUTNY"), [] { return new FRMUTNY; });
}

} // namespace qm

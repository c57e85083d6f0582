/*
 * Enters six permanent-record screens in the screen registry under their names, each with a
 * function that creates a new instance when called. The entries must be in place before one of
 * these names is looked up, and the names must match those the callers use.
 */
#include "records/register_records.h"
#include "records/permanent_base_editor.h"
#include "records/permanent_explanatory_editor.h"
#include "records/permanent_record_editor.h"
#include "records/permanent_sort_screen.h"
#include "records/permanent_transfer_base.h"
#include "records/permanent_transfer_grades.h"
#include "shell/screen_registry.h"

namespace qm {

void registerRecordScreens() {
    ScreenRegistry::add(QStringLiteral("FRMRCTB"), [] { return new FRMRCTB; });
    ScreenRegistry::add(QStringLiteral("FRMRCTG"), [] { return new FRMRCTG; });
    ScreenRegistry::add(QStringLiteral("FRMRCET"), [] { return new FRMRCET; });
    ScreenRegistry::add(QStringLiteral("FRMRCEB"), [] { return new FRMRCEB; });
    ScreenRegistry::add(QStringLiteral("FRMRCSD"), [] { return new FRMRCSD; });
    ScreenRegistry::add(QStringLiteral("FRMRCED"), [] { return new FRMRCED; });
}

} // namespace qm

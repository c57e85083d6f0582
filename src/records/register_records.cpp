#include "records/register_records.h"
#include "records/permanent_transfer_base.h"
#include "records/permanent_transfer_grades.h"
#include "shell/screen_registry.h"

namespace qm {

void registerRecordScreens() {
    ScreenRegistry::add(QStringLiteral("FRMRCTB"), [] { return new FRMRCTB; });
    ScreenRegistry::add(QStringLiteral("FRMRCTG"), [] { return new FRMRCTG; });
}

} // namespace qm

#include "reports/register_reports.h"
#include "reports/frmprn2.h"
#include "reports/frmprn3.h"
#include "reports/frmprn4.h"
#include "shell/screen_registry.h"

namespace qm {

void registerReportScreens() {
    ScreenRegistry::add(QStringLiteral("FRMPRN2"), [] { return new FRMPRN2; });
    ScreenRegistry::add(QStringLiteral("FRMPRN3"), [] { return new FRMPRN3; });
    ScreenRegistry::add(QStringLiteral("FRMPRN4"), [] { return new FRMPRN4; });
}

} // namespace qm

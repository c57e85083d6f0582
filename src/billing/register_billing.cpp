/*
 * Ties each billing screen's name to a lambda that creates a new one without a parent, so
 * registering builds no widget. It has to run before the names are looked up, and each lambda call
 * hands out a raw pointer.
 */
#include "billing/register_billing.h"
#include "billing/accounts_screen.h"
#include "billing/billing_backup_screen.h"
#include "billing/billing_editors.h"
#include "billing/billing_panel.h"
#include "billing/zero_accounts.h"
#include "shell/screen_registry.h"

namespace qm {

void registerBillingScreens() {
    ScreenRegistry::add(QStringLiteral("FRMBILL"), [] { return new FRMBILL; });
    ScreenRegistry::add(QStringLiteral("FRMBLEC"), [] { return new FRMBLEC; });
    ScreenRegistry::add(QStringLiteral("FRMBLEM"), [] { return new FRMBLEM; });
    ScreenRegistry::add(QStringLiteral("FRMBLEP"), [] { return new FRMBLEP; });
    ScreenRegistry::add(QStringLiteral("FRMBLZA"), [] { return new FRMBLZA; });
    ScreenRegistry::add(QStringLiteral("FRMBLBB"), [] { return new FRMBLBB; });
}

} // namespace qm

/*
 * Ties five screen names to factories in ScreenRegistry. Each factory makes a new screen when
 * called, so registering builds none, and the name given here is the one a lookup must use.
 */
#include "userdb/register_userdb.h"
#include "shell/screen_registry.h"
#include "userdb/frmdbdr.h"
#include "userdb/frmdbed.h"
#include "userdb/frmdbes.h"
#include "userdb/frmdbms.h"
#include "userdb/frmdbtd.h"

namespace qm {

void registerUserDatabaseScreens() {
    ScreenRegistry::add(QStringLiteral("FRMDBES"), [] { return new FRMDBES; });
    ScreenRegistry::add(QStringLiteral("FRMDBMS"), [] { return new FRMDBMS; });
    ScreenRegistry::add(QStringLiteral("FRMDBDR"), [] { return new FRMDBDR; });
    ScreenRegistry::add(QStringLiteral("FRMDBED"), [] { return new FRMDBED; });
    ScreenRegistry::add(QStringLiteral("FRMDBTD"), [] { return new FRMDBTD; });
}

} // namespace qm

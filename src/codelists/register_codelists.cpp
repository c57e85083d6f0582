/*
 * Registers the five code list screens with ScreenRegistry, each name paired with a factory that
 * makes a new screen per call, so registering them constructs none.
 */
#include "codelists/register_codelists.h"
#include "codelists/code_list_editor.h"
#include "shell/screen_registry.h"

namespace qm {

void registerCodeListScreens() {
    ScreenRegistry::add(QStringLiteral("FRMEEEC"), [] { return new FRMEEEC; });
    ScreenRegistry::add(QStringLiteral("FRMEEEF"), [] { return new FRMEEEF; });
    ScreenRegistry::add(QStringLiteral("FRMEEEE"), [] { return new FRMEEEE; });
    ScreenRegistry::add(QStringLiteral("FRMSPEC1"), [] { return new FRMSPEC1; });
    ScreenRegistry::add(QStringLiteral("FRMQEPPA"), [] { return new FRMQEPPA; });
}

} // namespace qm

#include "shell/register_screens.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"

namespace qm {

void registerShellScreens() {
    ScreenRegistry::add(QStringLiteral("qepopen"), [] { return new qepopen; });
    ScreenRegistry::add(QStringLiteral("FRMQEP"), [] { return new FRMQEP; });
}

} // namespace qm

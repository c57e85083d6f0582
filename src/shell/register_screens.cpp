#include "shell/register_screens.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/start_up.h"
#include "shell/tool_tips.h"

namespace qm {

void registerShellScreens() {
    ScreenRegistry::add(QStringLiteral("qepopen"), [] { return new qepopen; });
    ScreenRegistry::add(QStringLiteral("FRMQEP"), [] { return new FRMQEP; });
    // The one tool-tip window of the run; every closing screen clears its label.
    ScreenRegistry::add(QStringLiteral("FRMToolTip"), [] { return &toolTipWindow(); });
    setToolTipLabelHandler([] { setToolTipLabel(QString()); });
}

} // namespace qm

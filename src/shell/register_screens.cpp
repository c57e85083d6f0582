/*
 * Gives the screen registry a function for each screen name, through which the screen is obtained,
 * and sets the handler that empties the tool-tip label. The functions capture nothing, so they
 * stay valid after registration returns.
 */
#include "shell/register_screens.h"
#include "shell/change_year.h"
#include "shell/control_panel.h"
#include "shell/id_file_editor.h"
#include "shell/main_menu.h"
#include "shell/notes_screens.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/start_up.h"
#include "shell/tool_tips.h"

namespace qm {

void registerShellScreens() {
    // The quoted name is the key the screen is registered under. This function and those down to
    // FRMPix make a new object on each call, while FRMToolTip's returns the address of an existing
    // window.
    ScreenRegistry::add(QStringLiteral("qepopen"), [] { return new qepopen; });
    ScreenRegistry::add(QStringLiteral("FRMQEP"), [] { return new FRMQEP; });
    ScreenRegistry::add(QStringLiteral("FRMCTRL"), [] { return new FRMCTRL; });
    ScreenRegistry::add(QStringLiteral("FRMCOMMENTS"), [] { return new FRMCOMMENTS; });
    ScreenRegistry::add(QStringLiteral("FRMOUTPUT"), [] { return new FRMOUTPUT; });
    ScreenRegistry::add(QStringLiteral("FRMUTEI"), [] { return new FRMUTEI; });
    ScreenRegistry::add(QStringLiteral("FRMUTCY"), [] { return new FRMUTCY; });
    ScreenRegistry::add(QStringLiteral("FRMPix"), [] { return new FRMPix; });
    // The one tool-tip window of the run; every closing screen clears its label.
    ScreenRegistry::add(QStringLiteral("FRMToolTip"), [] { return &toolTipWindow(); });
    setToolTipLabelHandler([] { setToolTipLabel(QString()); });
}

} // namespace qm

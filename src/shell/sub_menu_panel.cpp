#include "shell/sub_menu_panel.h"
#include "shell/dispatcher.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QPointer>

namespace qm {

void SubMenuPanel::load() {
    setModuleYearCodesFromMenu();
    chkcolor();
    if (QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP")))
        menu->hide();
}

void SubMenuPanel::openStep(const QString& code, const QString& form, const QString& caption) {
    qep().OptionCode = code;
    QPointer<SubMenuPanel> self(this);
    QWidget* shown = showOptionScreen(form, caption);
    // A screen that did not open (not built yet, or closed during its load) leaves the panel up.
    if (self && shown && shown->isVisible()) {
        m_leaving = true;
        closeFromCode();
    }
}

void SubMenuPanel::returnToMenu() {
    qep().ReturnMenu = 0;
    m_leaving = true;
    closeFromCode();
    ShowReturnMenu();
}

void SubMenuPanel::queryUnload(bool&, int reason) {
    // The close box is the way back to the main menu.
    if (reason == ReasonUser && !m_leaving) {
        qep().ReturnMenu = 0;
        ShowReturnMenu();
    }
}

} // namespace qm

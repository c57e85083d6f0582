#pragma once
// What the sub-menu panels share: their load (the module year codes from the menu's year
// buttons, the file test, the menu hidden), a step button opening its screen (the panel goes
// once that screen is up, and comes back when it closes), and the two ways back to the main
// menu, "Return to Master Menu" and the close box.
#include "shell/screen_base.h"

namespace qm {

class SubMenuPanel : public QepScreen {
    Q_OBJECT
public:
    explicit SubMenuPanel(QWidget* parent = nullptr) : QepScreen(parent) {}
    // Colours the areas by the files that exist and enables the buttons they allow.
    virtual void chkcolor() = 0;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    // Sets the option code and shows the step's screen; without a screen to work in, the
    // panel stays.
    void openStep(const QString& code, const QString& form, const QString& caption);
    void returnToMenu();

private:
    bool m_leaving = false;
};

} // namespace qm

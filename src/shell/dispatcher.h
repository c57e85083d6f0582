#pragma once
// The option dispatcher: turns the main menu's current tab and its ticked option into the
// running screen (the Click of "&Start", a double-click on an option or a tab header, Enter
// on an option).
#include <QString>

class QWidget;

namespace qm {

class FRMQEP;

void runOptionDispatcher(FRMQEP& menu);

// Starts one of the outside programs the menu offers from the program folder; a missing
// program is reported on the error screen. False when it was not started.
bool startMenuProgram(const QString& name);

// Shows a screen the menu or a panel opens, or says that its option is not available yet.
// Null when the screen is not there or closed itself during its load. The panels open their
// screens through it too, so that however a screen goes, the panel or menu comes back.
QWidget* showOptionScreen(const QString& form, const QString& caption);
// Brings back the panel or menu to return to when the screen has gone and left nothing on view.
void watchForReturn(QWidget* screen);
// Says that the option or button with this caption has no screen yet.
void sayNotAvailableYet(const QString& caption);
// True when some screen of the program is on view (the tool-tip window does not count).
bool anyScreenShown();

} // namespace qm

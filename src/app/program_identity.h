#pragma once
// The names the desktop knows the program by: its settings' folder, its windows' class, the
// desktop entry its windows belong to, and each window's role.
#include <QString>

class QWidget;

namespace qm {

void setProgramIdentity();
// The desktop entry's name without ".desktop", which is also the icon's name.
QString desktopEntryId();
// The role a window is shown with: its form name, or the kind of window it is.
QString windowRoleOf(const QWidget* window);

} // namespace qm

#pragma once
// The names the desktop knows the program by: its settings' folder, its windows' class and the
// desktop entry its windows belong to.
#include <QString>

namespace qm {

void setProgramIdentity();
// The desktop entry's name without ".desktop", which is also the icon's name.
QString desktopEntryId();

} // namespace qm

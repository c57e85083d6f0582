#pragma once

namespace qm {
// The after-school program's screens, by form name.
void registerAfterSchoolScreens();
} // namespace qm

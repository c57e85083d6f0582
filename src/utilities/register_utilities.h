#pragma once

namespace qm {

// The total backup and the pictures screen, by form name.
void registerUtilityScreens();

} // namespace qm

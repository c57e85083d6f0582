#pragma once

namespace qm {

// The utilities: the year-end runs, file fix, the total backup and the pictures screen, by form name.
void registerUtilityScreens();

} // namespace qm

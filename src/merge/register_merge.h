#pragma once

namespace qm {

// The mail-merge screens, by form name.
void registerMergeScreens();

} // namespace qm

#pragma once

namespace qm {
// The detention screens, by form name.
void registerDetentionScreens();
} // namespace qm

#include "merge/register_merge.h"
#include "shell/screen_registry.h"

namespace qm {

void registerMergeScreens() {
}

} // namespace qm

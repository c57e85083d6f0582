#include "output/register_output.h"

namespace qm {

void registerOutputScreens() {}

} // namespace qm

#include "codelists/register_codelists.h"

namespace qm {

void registerCodeListScreens() {}

} // namespace qm

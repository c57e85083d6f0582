#include "sample/sample.h"

namespace qm::sample {

void writeCodeLists(const QString& dataFolder) { Q_UNUSED(dataFolder); }

} // namespace qm::sample

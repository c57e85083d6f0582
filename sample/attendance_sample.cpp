#include "sample/sample.h"

namespace qm::sample {

void writeAttendance(const QString& dataFolder) { Q_UNUSED(dataFolder); }

} // namespace qm::sample

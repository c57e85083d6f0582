#include "sample/sample.h"

namespace qm::sample {

void writeStudents(const QString& dataFolder) { Q_UNUSED(dataFolder); }

} // namespace qm::sample

#pragma once
// The attendance printouts of print screen 1, plugged in under the names its Print runs.

namespace qm {

void registerAttendancePrintouts();

} // namespace qm

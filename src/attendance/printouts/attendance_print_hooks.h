#pragma once
// The attendance printouts of print screens 1 and 3, plugged in under the names their Print runs.

namespace qm {

void registerAttendancePrintouts();

} // namespace qm

#include "attendance/register_attendance.h"

namespace qm {

void registerAttendanceScreens() {}

} // namespace qm

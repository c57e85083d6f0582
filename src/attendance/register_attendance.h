#pragma once
namespace qm {
void registerAttendanceScreens();
} // namespace qm

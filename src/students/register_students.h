#pragma once
namespace qm {
void registerStudentScreens();
} // namespace qm

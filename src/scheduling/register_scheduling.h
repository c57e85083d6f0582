#pragma once
namespace qm {
void registerSchedulingScreens();
} // namespace qm

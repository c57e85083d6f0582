#pragma once
namespace qm {
// Registers every subsystem's screens with the screen registry.
void registerAllScreens();
} // namespace qm

#pragma once
namespace qm {
// Registers the shell's screens with the screen registry.
void registerShellScreens();
} // namespace qm

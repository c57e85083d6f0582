#pragma once
namespace qm {
// Registers the progress-report screens and panel with the screen registry.
void registerProgressScreens();
} // namespace qm

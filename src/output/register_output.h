#pragma once
namespace qm {
// Registers the output windows and connects the output layer to the error screen.
void registerOutputScreens();
} // namespace qm

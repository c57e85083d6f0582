#pragma once
namespace qm {
// Registers the alumni screens with the screen registry.
void registerAlumniScreens();
} // namespace qm

#pragma once
namespace qm {
// Registers the book list and locker editors and the books panel with the screen registry.
void registerBookScreens();
} // namespace qm

#pragma once
namespace qm {
void registerCodeListScreens();
} // namespace qm

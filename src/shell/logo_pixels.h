#pragma once
// The logo at the main menu's size, as drawnLogoPixmap(kBakedLogoSide) gives it at a device
// pixel ratio of 1: premultiplied ARGB, one value a pixel, row by row. Written by the shell's
// control-panel test (QM_WRITE_LOGO_PIXELS=<this folder>/logo_pixels.cpp), which also checks
// that it still equals the drawing.
#include <cstdint>

namespace qm {
inline constexpr int kBakedLogoSide = 64;
extern const std::uint32_t kBakedLogoPixels[kBakedLogoSide * kBakedLogoSide];
} // namespace qm

#pragma once
// The logo ready made, as drawnLogoPixmap gives it at a device pixel ratio of 1: at the main
// menu's size as premultiplied ARGB, one value a pixel, row by row; at its largest size (256
// pixels, which the other sizes are scaled from) as a PNG file. Written by the shell's
// control-panel test (QM_WRITE_LOGO_PIXELS=<this folder>), which also checks that both still
// equal the drawing.
#include <cstddef>
#include <cstdint>

namespace qm {
inline constexpr int kBakedLogoSide = 64;
extern const std::uint32_t kBakedLogoPixels[kBakedLogoSide * kBakedLogoSide];
extern const unsigned char kBakedLogoPng[];
extern const std::size_t kBakedLogoPngSize;
} // namespace qm

#pragma once
// The style the main menu draws with: the application's own, except that the standard icons
// the menu's first paint meets come without a picture file being read. Qt offers every picture
// file it reads to each image plugin first, so the first one read loads them all (gif, ico,
// jpeg...), which a start has no other use for: the menu bar's overflow button gets its icon
// when it is first drawn (it seldom is), and the video buttons' play icon is kept here.
#include <cstdint>

class QStyle;

namespace qm {

// One style for the whole run, never deleted: the windows drawn with it may go at any time up
// to the application's end.
QStyle* menuStyle();

// The play icon of the application style, as premultiplied ARGB, one value a pixel, row by
// row, at its two sizes. Checked against the style's own picture by the shell's menu-icons test.
inline constexpr int kPlayIconSmall = 16;
inline constexpr int kPlayIconLarge = 32;
extern const std::uint32_t kPlayIconSmallPixels[kPlayIconSmall * kPlayIconSmall];
extern const std::uint32_t kPlayIconLargePixels[kPlayIconLarge * kPlayIconLarge];

} // namespace qm

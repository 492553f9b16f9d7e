// tools/tokenIcon.h - the game's icon: its red token with a soft, truly
// transparent edge, for icon themes where it may lie on any background.
// Build tool: not part of the game; draws into memory, opens no files.
//
// Pixels are 0xAARRGGBB with AA the opacity (0xFF opaque, 0 clear) and the
// colour not premultiplied, as tools/pngWriter.h takes them.
#pragma once

#include <cstdint>
#include <vector>

// The icon, `sizePixels` square (16..256 in the usual theme sizes): a red
// token centred with a margin of a sixteenth of the size on every side.
// Empty when `sizePixels` is not positive.
std::vector<std::uint32_t> drawTokenIcon(int sizePixels);

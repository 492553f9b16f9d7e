// platform/font8x8.h - the game's built-in 8 x 8 bitmap font.
// Platform layer: calls nothing above it, needs only the standard library.
//
// A glyph is eight rows of eight pixels, one byte a row, top row first; bit 7
// is the leftmost pixel. Capitals and digits fill rows 0..6 and sit on row 6,
// row 7 is left to the descenders of g, j, p, q and y, and the rightmost
// column is always clear so neighbouring characters never touch:
//   'L'  #.......  0x80   row 0
//        #.......  0x80
//        ...
//        ######..  0xFC   row 6
//        ........  0x00   row 7
#pragma once

#include <array>
#include <cstdint>

constexpr int glyphPixels = 8;
using GlyphRows = std::array<std::uint8_t, glyphPixels>;

// The eight rows of `character`'s glyph, top row first; bit 7 of a row is
// its leftmost pixel. Characters outside printable ASCII (0x20..0x7E) get
// a fallback glyph (a hollow box) so nothing is ever silently dropped.
const GlyphRows& glyphRows(unsigned char character);

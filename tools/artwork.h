// tools/artwork.h - draws the game's pictures in code: the board, the red and
// yellow tokens and the three column arrows. Used by the build-time tool
// makeArtwork, which saves them as BMP files, and by the icon maker.
// Build tool: not part of the game; draws into memory, opens no files.
//
// Pixels are 0xAARRGGBB (alpha 0), row after row from the top. Pixels the
// game must not draw are exactly transparentColour (magenta); every other
// pixel is kept off that value. Anti-aliased edges of tokens and arrows are
// blended toward the colour the picture will lie on, never toward magenta.
//
// Screen layout (800 x 700), column c = 0..6, row r = 0..5 from the top:
//   y   0.. 89  arrow at x = 55 + 100c, 90 x 90        strip colour
//   y  96..     board face, rounded top corners         board face colour
//   hole centre (100 + 100c, 150 + 100r), token top-left (60 + 100c, 110 + 100r)
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "presentation/layout.h"

// The grid of cells sits centred across the screen and, from layout's
// gridTopPixel, fills it to the bottom. Tokens are drawn centredTokenPixels
// square and arrows centredArrowWidthPixels wide, the sizes whose positions
// layout derives; the arrow's height is the artwork's own.
constexpr int gridLeftPixels = (screenWidthPixels - boardColumns * cellPixels) / 2;
static_assert(gridLeftPixels + cellPixels / 2 == columnMiddlePixel(0) &&
                  gridTopPixel + cellPixels / 2 == rowMiddlePixel(0),
              "each hole is centred where the game centres its cell's token");
constexpr int arrowHeightPixels = 90;

// The board face starts a little above the first row of cells; the strip
// above it holds the arrows.
constexpr int boardFaceTopPixels = gridTopPixel - 4;
static_assert(arrowTopPixel + arrowHeightPixels <= boardFaceTopPixels,
              "arrows lie on the strip, never on the board face");

// The flat colours of the board that other pictures are blended toward, and
// the hole's shaded centre and the board face between holes.
constexpr std::uint32_t stripColour = 0x182238;       // behind the arrows and the board
constexpr std::uint32_t boardFaceColour = 0x2460D0;   // face between the holes
constexpr std::uint32_t holeRimColour = 0x0A1224;     // outer ring of every hole
constexpr std::uint32_t holeCentreColour = 0x1C2C50;  // centre of an empty hole

enum class TokenColour { red, yellow };
enum class ArrowKind { neutral, red, yellow };

// A round token `sizePixels` square (the game uses centredTokenPixels;
// icons use 16..256). Its edge is blended toward `edgeColour`, the colour it
// will lie on; pixels outside the circle are transparentColour.
std::vector<std::uint32_t> drawToken(int sizePixels, TokenColour colour, std::uint32_t edgeColour);

// A down-pointing arrow, centredArrowWidthPixels x arrowHeightPixels, edge
// blended toward `edgeColour`. All three kinds have exactly the same outline,
// so a player's arrow covers the neutral arrow beneath it.
std::vector<std::uint32_t> drawArrow(ArrowKind kind, std::uint32_t edgeColour);

// The whole opaque background, screenWidthPixels x screenHeightPixels: the
// strip, the board face and its 7 x 6 empty holes.
std::vector<std::uint32_t> drawBackground();

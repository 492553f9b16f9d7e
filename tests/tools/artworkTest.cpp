// tests/tools/artworkTest.cpp - checks the build-time artwork: the pictures'
// transparency, edges and placement on the board, which decide whether a
// frame looks right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "tools/artwork.h"

namespace {

// Draws tokens, arrows and the board in memory and checks their pixels. The main method is to draw
// the same picture over two different colours: where the results differ, the colour beneath shows
// through, so that pixel belongs to the blended edge. Masks of the seen pixels are compared to
// show that the outline does not depend on the colour beneath. The board test then ties the parts
// together, checking that the colours the edges are blended toward really lie under them.
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t white = 0xFFFFFF;

// The top byte is masked off, so only the 24 colour bits decide.
bool isTransparent(std::uint32_t pixel) { return (pixel & 0xFFFFFF) == transparentColour; }

int redOf(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int greenOf(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
int blueOf(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

// One flag per pixel in the same order, so two outlines can be compared whole with ==.
std::vector<bool> seenMask(const std::vector<std::uint32_t>& pixels) {
    std::vector<bool> mask(pixels.size());
    std::transform(pixels.begin(), pixels.end(), mask.begin(),
                   [](std::uint32_t pixel) { return !isTransparent(pixel); });
    return mask;
}

// Rows lie one after another: at width 16, pixel (3, 2) is element 2 * 16 + 3 = 35. Nothing is
// checked here, so callers keep x and y inside the picture.
std::uint32_t pixelAt(const std::vector<std::uint32_t>& pixels, int width, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

// A picture drawn once over black and once over white must differ only by
// how much of the edge colour shows, equally in every channel: then the
// edge blends toward the colour beneath and toward nothing else (magenta
// in particular). Pixels next to a transparent one must show a fair share
// of the edge colour, or the outline is not anti-aliased at all.
void expectEdgesBlendTowardEdgeColour(const std::vector<std::uint32_t>& overBlack,
                                      const std::vector<std::uint32_t>& overWhite, int width) {
    // A failed ASSERT leaves this helper only; the calling test goes on with its next case.
    ASSERT_EQ(overBlack.size(), overWhite.size());
    ASSERT_EQ(seenMask(overBlack), seenMask(overWhite));
    const int height = static_cast<int>(overBlack.size()) / width;
    int boundaryPixels = 0;
    int boundaryEdgeShare = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t dark = pixelAt(overBlack, width, x, y);
            if (isTransparent(dark)) {
                continue;
            }
            // With a share s of the edge colour, a channel is the token's or arrow's own part plus
            // s times the edge colour. Its own part cancels in the difference, leaving s * 255: 0
            // for a fully covered pixel, about 128 for a half covered one, the same in red, green
            // and blue.
            const std::uint32_t light = pixelAt(overWhite, width, x, y);
            const int redShare = redOf(light) - redOf(dark);
            const int greenShare = greenOf(light) - greenOf(dark);
            const int blueShare = blueOf(light) - blueOf(dark);
            const int lowest = std::min({redShare, greenShare, blueShare});
            const int highest = std::max({redShare, greenShare, blueShare});
            ASSERT_GE(lowest, 0) << "at " << x << "," << y;
            // The channels are rounded separately, so they may lie up to 2 apart.
            ASSERT_LE(highest - lowest, 2) << "edge not blended toward the edge colour at " << x << "," << y;

            // The bounds are tested before each lookup, which keeps pixelAt inside the picture.
            // Beyond the picture's border nothing counts as transparent.
            const bool nextToTransparent = (x > 0 && isTransparent(pixelAt(overBlack, width, x - 1, y))) ||
                                           (x + 1 < width && isTransparent(pixelAt(overBlack, width, x + 1, y))) ||
                                           (y > 0 && isTransparent(pixelAt(overBlack, width, x, y - 1))) ||
                                           (y + 1 < height && isTransparent(pixelAt(overBlack, width, x, y + 1)));
            if (nextToTransparent) {
                ++boundaryPixels;
                // Green can stand for all three channels, as they were just found to be within 2
                // of each other.
                boundaryEdgeShare += greenShare;
            }
        }
    }
    // Also keeps the division below from dividing by zero.
    ASSERT_GT(boundaryPixels, 0);
    // An average over the whole outline, since single pixels may be almost fully covered; 64 of
    // 255 is about a quarter.
    EXPECT_GE(boundaryEdgeShare / boundaryPixels, 64) << "outline pixels barely show the edge colour";
}

struct TokenCase {
    const char* name;
    TokenColour colour;
    int sizePixels;
};

// The size used in the game and two others, as an edge may come out differently when the token is
// small or large.
const TokenCase tokenCases[] = {
    {"red game token", TokenColour::red, centredTokenPixels},
    {"yellow game token", TokenColour::yellow, centredTokenPixels},
    {"red small icon", TokenColour::red, 16},
    {"yellow large icon", TokenColour::yellow, 256},
};

TEST(Token, isRoundOpaqueAndKeepsItsShapeOverAnyColour) {
    for (const TokenCase& test : tokenCases) {
        SCOPED_TRACE(test.name);
        const int size = test.sizePixels;
        const std::vector<std::uint32_t> token = drawToken(size, test.colour, holeRimColour);
        ASSERT_EQ(token.size(), static_cast<std::size_t>(size * size));

        // A square's corners lie outside the circle that fits in it, so a seen corner means the
        // token is not round.
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_TRUE(isTransparent(pixelAt(token, size, x, y))) << "corner " << x << "," << y;
        }
        const std::uint32_t centre = pixelAt(token, size, size / 2, size / 2);
        // Only the proportions are checked, so shades may change: red must exceed twice green and
        // twice blue, while yellow needs strong red and green with blue below half of green.
        if (test.colour == TokenColour::red) {
            EXPECT_GT(redOf(centre), 2 * greenOf(centre));
            EXPECT_GT(redOf(centre), 2 * blueOf(centre));
        } else {
            EXPECT_GT(redOf(centre), 160);
            EXPECT_GT(greenOf(centre), 120);
            EXPECT_LT(2 * blueOf(centre), greenOf(centre));
        }

        // Transparency belongs to the outline alone: even over magenta no
        // seen pixel may turn into the transparent colour.
        const std::vector<bool> shape = seenMask(drawToken(size, test.colour, black));
        EXPECT_EQ(seenMask(token), shape);
        // A blend that hit magenta exactly would drop out of this mask and show as a difference.
        EXPECT_EQ(seenMask(drawToken(size, test.colour, transparentColour)), shape);
    }
}

TEST(Token, edgeBlendsTowardTheColourBeneath) {
    for (const TokenCase& test : tokenCases) {
        SCOPED_TRACE(test.name);
        expectEdgesBlendTowardEdgeColour(drawToken(test.sizePixels, test.colour, black),
                                         drawToken(test.sizePixels, test.colour, white), test.sizePixels);
    }
}

TEST(Arrow, playerArrowsCoverTheNeutralArrowAndStandOut) {
    const std::vector<bool> neutral = seenMask(drawArrow(ArrowKind::neutral, stripColour));
    // Without enough seen pixels the comparison with the players' arrows below would pass for an
    // empty picture.
    ASSERT_GT(std::count(neutral.begin(), neutral.end(), true), centredArrowWidthPixels * 10);

    // The arrow points at the middle of its column.
    int leftmost = centredArrowWidthPixels;
    // Both start values lie outside the picture, so the first seen pixel replaces them.
    int rightmost = -1;
    for (int y = 0; y < arrowHeightPixels; ++y) {
        for (int x = 0; x < centredArrowWidthPixels; ++x) {
            if (neutral[static_cast<std::size_t>(y * centredArrowWidthPixels + x)]) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    // Equal margins on both sides: in a picture 20 wide, columns 2 to 17 add up to 19.
    EXPECT_EQ(leftmost + rightmost, centredArrowWidthPixels - 1);

    struct ArrowCase {
        const char* name;
        ArrowKind kind;
    };
    // A pixel in the shaft, well inside the outline.
    constexpr int shaftX = centredArrowWidthPixels / 2;
    constexpr int shaftY = arrowHeightPixels / 3;
    const std::uint32_t neutralShaft =
        pixelAt(drawArrow(ArrowKind::neutral, stripColour), centredArrowWidthPixels, shaftX, shaftY);
    // Grey means nearly equal channels, here at most 30 between the highest and the lowest.
    EXPECT_LE(std::max({redOf(neutralShaft), greenOf(neutralShaft), blueOf(neutralShaft)}) -
                  std::min({redOf(neutralShaft), greenOf(neutralShaft), blueOf(neutralShaft)}),
              30)
        << "the neutral arrow is grey";
    for (const ArrowCase& test : {ArrowCase{"red", ArrowKind::red}, ArrowCase{"yellow", ArrowKind::yellow}}) {
        SCOPED_TRACE(test.name);
        const std::vector<std::uint32_t> arrow = drawArrow(test.kind, stripColour);
        const std::vector<bool> shape = seenMask(arrow);
        for (std::size_t i = 0; i < shape.size(); ++i) {
            // Fails only where the neutral arrow is seen and the player's is not; the player's may
            // be larger.
            ASSERT_TRUE(shape[i] || !neutral[i]) << "neutral arrow shows beside the player's at " << i;
        }
        const std::uint32_t shaft = pixelAt(arrow, centredArrowWidthPixels, shaftX, shaftY);
        EXPECT_GT(redOf(shaft), redOf(neutralShaft) + 60);
        if (test.kind == ArrowKind::red) {
            EXPECT_GT(redOf(shaft), greenOf(shaft) + 100);
        } else {
            // Yellow is told from red by its green, which must be high and well above blue.
            EXPECT_GT(greenOf(shaft), blueOf(shaft) + 100);
            EXPECT_GT(greenOf(shaft), 180);
        }
    }
}

TEST(Arrow, edgeBlendsTowardTheColourBeneathAndNeverTurnsTransparent) {
    for (ArrowKind kind : {ArrowKind::neutral, ArrowKind::red, ArrowKind::yellow}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::vector<std::uint32_t> overBlack = drawArrow(kind, black);
        expectEdgesBlendTowardEdgeColour(overBlack, drawArrow(kind, white), centredArrowWidthPixels);
        // The mask over black is the reference; a blend that turned magenta would be missing from
        // the mask on the left.
        EXPECT_EQ(seenMask(drawArrow(kind, transparentColour)), seenMask(overBlack));
    }
}

TEST(Board, holesSitUnderTheTokensAndArrowsLieOnTheStrip) {
    const std::vector<std::uint32_t> board = drawBackground();
    ASSERT_EQ(board.size(), static_cast<std::size_t>(screenWidthPixels * screenHeightPixels));
    // Drops the top byte, so pixels compare equal to plain 24-bit colours.
    const auto boardAt = [&](int x, int y) { return pixelAt(board, screenWidthPixels, x, y) & 0xFFFFFF; };

    // Token pixels that show some of the colour beneath are its edge; each
    // must lie on exactly the hole rim colour the token was blended toward.
    const std::vector<std::uint32_t> overBlack = drawToken(centredTokenPixels, TokenColour::red, black);
    const std::vector<std::uint32_t> overWhite = drawToken(centredTokenPixels, TokenColour::red, white);
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = 0; row < boardRows; ++row) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            const int centreX = tokenLeftPixel(column) + centredTokenPixels / 2;
            const int centreY = tokenTopPixel(row) + centredTokenPixels / 2;
            EXPECT_EQ(boardAt(centreX, centreY), holeCentreColour);
            for (int y = 0; y < centredTokenPixels; ++y) {
                for (int x = 0; x < centredTokenPixels; ++x) {
                    const std::uint32_t pixel = pixelAt(overBlack, centredTokenPixels, x, y);
                    // Equal pixels over black and white are fully covered and hide the board, so
                    // what lies under them does not matter.
                    if (!isTransparent(pixel) && pixel != pixelAt(overWhite, centredTokenPixels, x, y)) {
                        // Stops at the first wrong pixel, where an EXPECT could report one failure
                        // per edge pixel of every hole.
                        ASSERT_EQ(boardAt(tokenLeftPixel(column) + x, tokenTopPixel(row) + y), holeRimColour)
                            << "token edge pixel " << x << "," << y;
                    }
                }
            }
            // Halfway to the next hole to the right and below is plain board face.
            if (column + 1 < boardColumns) {
                EXPECT_EQ(boardAt(centreX + cellPixels / 2, centreY), boardFaceColour);
            }
            if (row + 1 < boardRows) {
                EXPECT_EQ(boardAt(centreX, centreY + cellPixels / 2), boardFaceColour);
            }
        }
    }

    // Arrow edges are blended toward the strip, so the strip must be there.
    const std::vector<bool> arrow = seenMask(drawArrow(ArrowKind::neutral, stripColour));
    for (int column = 0; column < boardColumns; ++column) {
        for (int y = 0; y < arrowHeightPixels; ++y) {
            for (int x = 0; x < centredArrowWidthPixels; ++x) {
                // Unlike the tokens' check, this takes every seen pixel of the arrow and not just
                // its edge, so the strip must reach under the whole shape in each column.
                if (arrow[static_cast<std::size_t>(y * centredArrowWidthPixels + x)]) {
                    ASSERT_EQ(boardAt(arrowLeftPixel(column) + x, arrowTopPixel + y), stripColour)
                        << "column " << column << " at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace

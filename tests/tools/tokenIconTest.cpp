// tests/tools/tokenIconTest.cpp - checks that the icon, laid with its alpha
// on any background, looks like the game's token art drawn for that
// background: clear around the token, opaque inside, its edge blended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image.h"
#include "tools/artwork.h"
#include "tools/tokenIcon.h"

namespace {

int channelOf(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// `pixel` (with opacity in its top byte) laid over the opaque `background`.
int compositeChannel(std::uint32_t pixel, std::uint32_t background, int shift) {
    const double alpha = channelOf(pixel, 24) / 255.0;
    return static_cast<int>(
        std::lround(channelOf(pixel, shift) * alpha + channelOf(background, shift) * (1.0 - alpha)));
}

TEST(TokenIcon, overAnyBackgroundLooksLikeTheTokenDrawnForIt) {
    // Black and white are what the alpha is worked out from; the others are not.
    const std::uint32_t backgrounds[] = {0x000000, 0xFFFFFF, holeRimColour, 0x3080C0, 0xF0E0A0};
    for (const int size : {16, 48, 256}) {
        SCOPED_TRACE(testing::Message() << size << " pixels");
        const std::vector<std::uint32_t> icon = drawTokenIcon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        const int margin = size / 16;
        const int tokenSize = size - 2 * margin;
        for (const std::uint32_t background : backgrounds) {
            SCOPED_TRACE(testing::Message() << "over " << std::hex << background);
            const std::vector<std::uint32_t> token = drawToken(tokenSize, TokenColour::red, background);
            int worst = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const bool onToken = x >= margin && y >= margin && x < margin + tokenSize && y < margin + tokenSize;
                    std::uint32_t expected = background;
                    if (onToken) {
                        const std::size_t at = static_cast<std::size_t>((y - margin) * tokenSize + x - margin);
                        const std::uint32_t drawn = token[at];
                        expected = (drawn & 0xFFFFFF) == transparentColour ? background : drawn;
                    }
                    const std::uint32_t pixel = icon[static_cast<std::size_t>(y * size + x)];
                    for (const int shift : {16, 8, 0}) {
                        worst = std::max(
                            worst, std::abs(compositeChannel(pixel, background, shift) - channelOf(expected, shift)));
                    }
                }
            }
            EXPECT_LE(worst, 2);
        }
    }
    EXPECT_TRUE(drawTokenIcon(0).empty());
}

}  // namespace

// tools/tokenIcon.cpp - turns the game's token art into an icon with alpha.
//
// The token art blends its edge toward a given colour. Drawn once over black
// and once over white, an edge pixel of colour c and coverage a comes out as
//   overBlack = a * c      overWhite = a * c + (1 - a) * 255
// so a = 1 - (overWhite - overBlack) / 255 and c = overBlack / a.
#include "tools/tokenIcon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/image.h"
#include "tools/artwork.h"

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr int marginParts = 16;  // the margin is 1/16 of the icon's size

double channel(std::uint32_t pixel, int shift) { return static_cast<double>((pixel >> shift) & 0xFF); }

std::uint32_t toByte(double value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

// The pixel with alpha that looks like `overBlack` on black and `overWhite` on white.
std::uint32_t unblend(std::uint32_t overBlack, std::uint32_t overWhite) {
    if ((overBlack & 0xFFFFFF) == transparentColour) {
        return 0;
    }
    double showingThrough = 0.0;
    for (const int shift : {16, 8, 0}) {
        showingThrough += (channel(overWhite, shift) - channel(overBlack, shift)) / 255.0;
    }
    const double coverage = std::clamp(1.0 - showingThrough / 3.0, 0.0, 1.0);
    if (coverage <= 0.0) {
        return 0;
    }
    std::uint32_t pixel = toByte(coverage * 255.0) << 24;
    for (const int shift : {16, 8, 0}) {
        pixel |= toByte(channel(overBlack, shift) / coverage) << shift;
    }
    return pixel;
}

}  // namespace

std::vector<std::uint32_t> drawTokenIcon(int sizePixels) {
    if (sizePixels <= 0) {
        return {};
    }
    const int marginPixels = sizePixels / marginParts;
    const int tokenSize = sizePixels - 2 * marginPixels;
    const std::vector<std::uint32_t> overBlack = drawToken(tokenSize, TokenColour::red, black);
    const std::vector<std::uint32_t> overWhite = drawToken(tokenSize, TokenColour::red, white);

    const std::size_t size = static_cast<std::size_t>(sizePixels);
    const std::size_t token = static_cast<std::size_t>(tokenSize);
    const std::size_t margin = static_cast<std::size_t>(marginPixels);
    std::vector<std::uint32_t> icon(size * size, 0);
    for (std::size_t y = 0; y < token; ++y) {
        for (std::size_t x = 0; x < token; ++x) {
            icon[(y + margin) * size + x + margin] = unblend(overBlack[y * token + x], overWhite[y * token + x]);
        }
    }
    return icon;
}

// platform/desktop/windowPixels.cpp - copies of the picture into a window's
// pixels at its scale.

#include "platform/desktop/windowPixels.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t* windowPixelOf(const WindowPixels& window, int pictureX, int pictureY) {
    const std::size_t scale = static_cast<std::size_t>(window.scale);
    return window.pixels + static_cast<std::size_t>(window.place.top + pictureY) * scale * window.lineStride +
           static_cast<std::size_t>(window.place.left + pictureX) * scale;
}

}  // namespace

void copyPictureIntoWindow(const WindowPixels& window, const std::uint32_t* page, std::size_t pageStride,
                           const PixelRectangle& part) {
    const int scale = window.scale;
    const std::size_t count = static_cast<std::size_t>(part.width);
    for (int row = part.top; row < part.top + part.height; ++row) {
        std::uint32_t* line = windowPixelOf(window, part.left, row);
        const std::uint32_t* from = page + static_cast<std::size_t>(row) * pageStride + part.left;
        if (scale == 1) {
            std::memcpy(line, from, count * sizeof(std::uint32_t));
            continue;
        }
        std::uint32_t* to = line;
        for (std::size_t column = 0; column < count; ++column, to += scale) std::fill_n(to, scale, from[column]);
        const std::size_t lineBytes = count * static_cast<std::size_t>(scale) * sizeof(std::uint32_t);
        // The line just widened is the source for the other scale - 1 lines of its block. Only
        // `lineBytes` are copied, so pixels beside the part stay as they are.
        for (int copy = 1; copy < scale; ++copy) std::memcpy(line + copy * window.lineStride, line, lineBytes);
    }
}

ShownPixels shownPixelsOf(const WindowPixels& window, const PixelRectangle& area) {
    const std::size_t scale = static_cast<std::size_t>(window.scale);
    // From the first block's top-left pixel, `scale` lines down or `scale` pixels across reach the
    // same corner of the next block.
    return {windowPixelOf(window, area.left, area.top), window.lineStride * scale, scale};
}

PixelRectangle windowRectangleOf(const WindowPixels& window, const PixelRectangle& part) {
    const int scale = window.scale;
    return {(window.place.left + part.left) * scale, (window.place.top + part.top) * scale, part.width * scale,
            part.height * scale};
}

// platform/desktop/changedRectangles.cpp - comparing a picture with the one
// a window shows, line by line, from both ends of each line.

#include "platform/desktop/changedRectangles.h"

#include <algorithm>

namespace {

constexpr std::uint32_t shownColourBits = 0x00FFFFFF;

bool differs(std::uint32_t pictured, std::uint32_t shown) { return ((pictured ^ shown) & shownColourBits) != 0; }

// The first and last column where a line differs; first > last when it is
// the same all along.
struct ColumnSpan {
    int first;
    int last;
};

ColumnSpan changedSpan(const std::uint32_t* picture, const std::uint32_t* shown, std::size_t pixelStride, int width) {
    int first = 0;
    while (first < width && !differs(picture[first], shown[first * pixelStride])) ++first;
    if (first == width) return {first, first - 1};
    int last = width - 1;
    while (!differs(picture[last], shown[last * pixelStride])) --last;
    return {first, last};
}

}  // namespace

std::vector<PixelRectangle> findChangedRectangles(const std::uint32_t* picture, std::size_t pictureStride,
                                                  ShownPixels shown, const PixelRectangle& area) {
    std::vector<PixelRectangle> bands;
    bool inBand = false;  // the line before differs: its band goes on
    const std::uint32_t* areaStart = picture + static_cast<std::size_t>(area.top) * pictureStride + area.left;
    for (int line = 0; line < area.height; ++line) {
        ColumnSpan span = changedSpan(areaStart + line * pictureStride, shown.pixels + line * shown.lineStride,
                                      shown.pixelStride, area.width);
        if (span.first > span.last) {
            inBand = false;
            continue;
        }
        span = {span.first + area.left, span.last + area.left};
        if (!inBand) {
            bands.push_back({span.first, area.top + line, span.last - span.first + 1, 1});
            inBand = true;
            continue;
        }
        PixelRectangle& band = bands.back();
        const int left = std::min(band.left, span.first);
        const int right = std::max(band.left + band.width, span.last + 1);  // one past the last column
        band = {left, band.top, right - left, area.top + line - band.top + 1};
    }
    return bands;
}

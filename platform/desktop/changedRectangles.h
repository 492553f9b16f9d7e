// platform/desktop/changedRectangles.h - where a new picture differs from the
// one a window shows: the rectangles a window copies, damages and sends, so
// that a change of the hover arrow costs the desktop the two arrows and not
// the whole picture.
// Platform layer, internal: for the window backends; the game's own code
// never includes this.
//
// Lines that differ and follow each other make one band, as wide as the
// widest span of differing pixels in it; a line that is the same in both
// ends the band. Two arrows side by side, unchanged lines above and below:
//
//   ............      ............
//   ..AA....BB..  ->  ..[AA....BB]..   one band, columns 2..9
//   ..AA....BB..      ..[AA....BB]..
//   ............      ............
//
// Only red, green and blue are compared: the top byte of a pixel is shown
// by no window (the page's transparent copies leave it 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/desktop/pictureInWindow.h"

// Pixels as a window holds them: `pixels` is the area's top-left pixel,
// `lineStride` pixels from one of its lines to the next, `pixelStride` from
// one of its pixels to the next (a window of scale 2 shows each picture
// pixel as a block of 2 x 2: there both are twice the picture's).
struct ShownPixels {
    const std::uint32_t* pixels = nullptr;
    std::size_t lineStride = 0;
    std::size_t pixelStride = 1;
};

// The bands where `area` of the picture (`picture` its top-left pixel,
// `pictureStride` pixels to a line) differs from the same area in `shown`,
// whose pixels start at the area's top-left pixel: in the picture's pixels,
// from the top down; none when they are the same.
std::vector<PixelRectangle> findChangedRectangles(const std::uint32_t* picture, std::size_t pictureStride,
                                                  ShownPixels shown, const PixelRectangle& area);

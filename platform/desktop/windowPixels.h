// platform/desktop/windowPixels.h - the picture in the pixels a window
// shows: at its place in the window, each picture pixel an exact block of
// the window's scale across and down (1 x 1, 2 x 2, ...). One rule for the
// buffers of every native window.
// Platform layer, internal: for the window backends.
//
//   window pixels  [ black ... [ picture at place x scale ] ... black ]
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/desktop/changedRectangles.h"
#include "platform/desktop/pictureInWindow.h"

// A window's pixels: `lineStride` pixels from one line to the next;
// `place`, the picture's top-left corner, in the window's pixels divided by
// `scale`.
struct WindowPixels {
    std::uint32_t* pixels = nullptr;
    std::size_t lineStride = 0;
    int scale = 1;
    PicturePlace place;
};

// Copies `part` of the picture (`page` its top-left pixel, `pageStride`
// pixels to a line; `part` inside the part the window shows) into the
// window's pixels.
void copyPictureIntoWindow(const WindowPixels& window, const std::uint32_t* page, std::size_t pageStride,
                           const PixelRectangle& part);

// Where the window's pixels show `area` of the picture, for
// findChangedRectangles (platform/desktop/changedRectangles.h).
ShownPixels shownPixelsOf(const WindowPixels& window, const PixelRectangle& area);

// The rectangle of window pixels that shows `part` of the picture.
PixelRectangle windowRectangleOf(const WindowPixels& window, const PixelRectangle& part);

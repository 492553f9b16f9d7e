// presentation/loadBitmap.h - one image file to one image.
// Presentation layer.
#pragma once

#include <cstdint>
#include <span>

#include "platform/image.h"

// Tests the file (see assetChecks.h; a failed test ends the process with
// status 255), creates an image of the size in its header filled with black
// (0x00000000) and loads the file's pixels into it. The handle is empty when
// the size is not positive or too large to hold. Needs an open screen.
// Called six times at start-up by the frame loop.
Image loadBitmap(const char* fileName);

// The image loadBitmap makes for a file whose first bytes are `head` (bytes
// past its end read as 0): the header's width and height, filled with black.
Image createImageForBmp(std::span<const std::uint8_t> head);

// platform/image.h - 32-bit pictures held by the platform.
// Platform layer: calls nothing above it.
//
// An Image is a handle; nullptr is the empty handle. Destroying an empty
// handle does nothing. Pixels are 0xAARRGGBB, row after row from the top.
// The copies onto the screen are the screen's (see screen.h).
#pragma once

#include <cstdint>

struct ImageData;
using Image = ImageData*;

// Low 24 bits that make a pixel transparent in copyImageTransparent.
constexpr std::uint32_t transparentColour = 0xFF00FF;

// A new width x height image with every pixel `fillColour`. Empty when the
// width or height is not positive, bitsPerPixel is not 32, no screen is open,
// or there is no memory for it.
Image createImage(int width, int height, std::uint32_t fillColour, int bitsPerPixel);
// Its symbol is its plain name, so the headless backend's link can put its
// trace in front of it by that name (--wrap, cmake/sources.cmake).
void destroyImage(Image image) asm("destroyImage");

int imageWidth(Image image);   // 0 for the empty handle
int imageHeight(Image image);  // 0 for the empty handle

// The pixels of row y (0..height-1), to read or write. Each call counts as a
// change of the image, so write through the pointer only until the image is
// next copied; call again for writes after that.
std::uint32_t* imageRow(Image image, int y);

// platform/image.h - 32-bit pictures held by the platform, and the two copies
// that put them onto the screen.
// Platform layer: calls nothing above it.
//
// An Image is a handle; nullptr is the empty handle. Copying or destroying an
// empty handle does nothing. Pixels are 0xAARRGGBB, row after row from the top.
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
void destroyImage(Image image);

int imageWidth(Image image);   // 0 for the empty handle
int imageHeight(Image image);  // 0 for the empty handle
std::uint32_t* imageRow(Image image, int y);  // y in 0..height-1

// Every pixel replaces the screen pixel; cut at the screen's edges.
void copyImageOpaque(int x, int y, Image image);

// Pixels whose low 24 bits are transparentColour leave the screen pixel as it
// is; every other pixel writes its red, green and blue with alpha 0. Cut at
// the screen's edges.
void copyImageTransparent(int x, int y, Image image);

// platform/image.h - 32-bit pictures held by the platform, and the two copies
// that put them onto the screen.
// Platform layer: calls nothing above it.
//
// An Image is a handle; nullptr is the empty handle. Copying or destroying an
// empty handle does nothing. Pixels are 0xAARRGGBB, row after row from the top.
//
// A copy is not made at once: it waits with the page's other drawing until the
// page is needed (see screen.h), and is left out when it would only draw again
// what the page already shows. It always takes the pixels the image held when
// it was called.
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
// The pixels of row y (0..height-1), to read or write. Each call counts as a
// change of the image, so write through the pointer only until the image is
// next copied; call again for writes after that.
std::uint32_t* imageRow(Image image, int y);

// Every pixel replaces the screen pixel; cut at the screen's edges.
void copyImageOpaque(int x, int y, Image image);

// Pixels whose low 24 bits are transparentColour leave the screen pixel as it
// is; every other pixel writes its red, green and blue with alpha 0. Cut at
// the screen's edges.
void copyImageTransparent(int x, int y, Image image);

// For platform/screen.cpp, which does the waiting copies: writes the part of
// the copy of `image` at (x, y) that falls on lines [firstPageLine,
// endPageLine) of `page` (`pageWidth` pixels a line), cut at the page's left
// and right edges, and returns the lines it wrote through `firstLine` and
// `lastLine` (false when it wrote nothing).
enum class CopyKind { opaque, transparent };
bool paintImageCopy(CopyKind kind, int x, int y, Image image, std::uint32_t* page, int pageWidth, int firstPageLine,
                    int endPageLine, int& firstLine, int& lastLine);

// Changes whenever the image may have changed, and no two images share a value:
// a waiting copy equals an earlier one only if the stamps match.
std::uint64_t imageContentStamp(Image image);

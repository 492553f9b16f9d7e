// platform/image.cpp - image storage and the opaque and transparent copies.

#include "platform/image.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/backend.h"
#include "platform/screen.h"

struct ImageData {
    int width;
    int height;
    std::uint32_t* pixels;
};

namespace {

constexpr std::uint32_t rgbMask = 0x00FFFFFF;

// Where a copy of `image` at (x, y) lands on the screen once cut at its edges.
struct CopyArea {
    int firstColumn, endColumn;  // image columns [firstColumn, endColumn)
    int firstRow, endRow;        // image rows [firstRow, endRow)
};

bool findCopyArea(int x, int y, Image image, CopyArea& area) {
    if (image == nullptr || !isScreenOpen()) return false;
    const long long left = std::max<long long>(0, -static_cast<long long>(x));
    const long long top = std::max<long long>(0, -static_cast<long long>(y));
    const long long right = std::min<long long>(image->width, static_cast<long long>(screenWidth()) - x);
    const long long bottom = std::min<long long>(image->height, static_cast<long long>(screenHeight()) - y);
    if (left >= right || top >= bottom) return false;
    area = CopyArea{static_cast<int>(left), static_cast<int>(right), static_cast<int>(top),
                    static_cast<int>(bottom)};
    return true;
}

}  // namespace

Image createImage(int width, int height, std::uint32_t fillColour, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || bitsPerPixel != 32 || !isScreenOpen()) return nullptr;
    std::size_t pixelCount = 0;
    std::size_t byteCount = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                               &pixelCount) ||
        __builtin_mul_overflow(pixelCount, sizeof(std::uint32_t), &byteCount)) {
        return nullptr;
    }
    // Zeroed memory comes untouched from the system, so a large black image
    // costs only the pages that are later written.
    auto* pixels = static_cast<std::uint32_t*>(fillColour == 0 ? std::calloc(pixelCount, sizeof(std::uint32_t))
                                                               : std::malloc(byteCount));
    if (pixels == nullptr) return nullptr;
    if (fillColour != 0) std::fill(pixels, pixels + pixelCount, fillColour);
    auto* image = new (std::nothrow) ImageData{width, height, pixels};
    if (image == nullptr) std::free(pixels);
    return image;
}

void destroyImage(Image image) {
    if (image == nullptr) return;
    backendNoteImageDestroyed(image);
    std::free(image->pixels);
    delete image;
}

int imageWidth(Image image) { return image == nullptr ? 0 : image->width; }
int imageHeight(Image image) { return image == nullptr ? 0 : image->height; }

std::uint32_t* imageRow(Image image, int y) {
    return image->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width);
}

void copyImageOpaque(int x, int y, Image image) {
    CopyArea area;
    if (!findCopyArea(x, y, image, area)) return;
    lockScreen();
    std::uint32_t* screen = screenPixels();
    const int width = screenWidth();
    for (int row = area.firstRow; row < area.endRow; ++row) {
        const std::uint32_t* source = imageRow(image, row);
        std::copy(source + area.firstColumn, source + area.endColumn,
                  screen + static_cast<std::size_t>(y + row) * width + (x + area.firstColumn));
    }
    unlockScreen(y + area.firstRow, y + area.endRow - 1);
}

void copyImageTransparent(int x, int y, Image image) {
    CopyArea area;
    if (!findCopyArea(x, y, image, area)) return;
    lockScreen();
    std::uint32_t* screen = screenPixels();
    const int width = screenWidth();
    for (int row = area.firstRow; row < area.endRow; ++row) {
        const std::uint32_t* source = imageRow(image, row) + area.firstColumn;
        std::uint32_t* target = screen + static_cast<std::size_t>(y + row) * width + (x + area.firstColumn);
        for (int column = 0; column < area.endColumn - area.firstColumn; ++column) {
            const std::uint32_t colour = source[column] & rgbMask;
            if (colour != transparentColour) target[column] = colour;
        }
    }
    unlockScreen(y + area.firstRow, y + area.endRow - 1);
}

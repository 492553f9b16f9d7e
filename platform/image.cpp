// platform/image.cpp - image storage and the opaque and transparent copies.
//
// A transparent copy writes the image's opaque runs: per row, the stretches of
// pixels that are not transparentColour. They are found once per change of
// the image, on its first transparent copy after the change, so a copy skips
// the transparent pixels without looking at them.

#include "platform/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"

namespace {

std::uint64_t lastContentStamp = 0;

std::uint64_t nextContentStamp() { return ++lastContentStamp; }

// Pixels [first, end) of a row are opaque.
struct OpaqueRun {
    std::int32_t first;
    std::int32_t end;
};

}  // namespace

struct ImageData {
    int width;
    int height;
    std::uint32_t* pixels;
    std::uint64_t contentStamp = nextContentStamp();
    // The opaque runs of every row, row y's at runs[rowRuns[y]] up to
    // runs[rowRuns[y + 1]], and every pixel as the transparent copy writes it
    // (alpha 0); made from the pixels of stamp runsStamp (0: none).
    std::uint64_t runsStamp = 0;
    std::vector<OpaqueRun> runs{};
    std::vector<std::uint32_t> rowRuns{};
    std::vector<std::uint32_t> runColours{};
};

namespace {

constexpr std::uint32_t rgbMask = 0x00FFFFFF;

// Images larger than this are copied transparent pixel by pixel: their runs
// could take as much memory as their pixels.
constexpr long long largestImageWithRuns = 1 << 20;

// Where a copy of `image` at (x, y) lands on a page once cut at its edges.
struct CopyArea {
    int firstColumn, endColumn;  // image columns [firstColumn, endColumn)
    int firstRow, endRow;        // image rows [firstRow, endRow)
};

// The part of the copy on page lines [firstLine, endLine) of a page
// `pageWidth` pixels wide.
bool findCopyArea(int x, int y, Image image, int pageWidth, int firstLine, int endLine, CopyArea& area) {
    if (image == nullptr) return false;
    const long long left = std::max<long long>(0, -static_cast<long long>(x));
    const long long top = std::max<long long>(0, static_cast<long long>(firstLine) - y);
    const long long right = std::min<long long>(image->width, static_cast<long long>(pageWidth) - x);
    const long long bottom = std::min<long long>(image->height, static_cast<long long>(endLine) - y);
    if (left >= right || top >= bottom) return false;
    area = CopyArea{static_cast<int>(left), static_cast<int>(right), static_cast<int>(top),
                    static_cast<int>(bottom)};
    return true;
}

const std::uint32_t* pixelRow(Image image, int y) {
    return image->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width);
}

bool isTransparent(std::uint32_t pixel) { return (pixel & rgbMask) == transparentColour; }

void findOpaqueRuns(Image image) {
    const std::size_t pixelCount = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    image->runColours.resize(pixelCount);
    for (std::size_t i = 0; i < pixelCount; ++i) image->runColours[i] = image->pixels[i] & rgbMask;
    image->runs.clear();
    image->rowRuns.assign(static_cast<std::size_t>(image->height) + 1, 0);
    for (int y = 0; y < image->height; ++y) {
        const std::uint32_t* row = pixelRow(image, y);
        int x = 0;
        while (x < image->width) {
            while (x < image->width && isTransparent(row[x])) ++x;
            const int first = x;
            while (x < image->width && !isTransparent(row[x])) ++x;
            if (first < x) image->runs.push_back({first, x});
        }
        image->rowRuns[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(image->runs.size());
    }
    image->runsStamp = image->contentStamp;
}

bool hasOpaqueRuns(Image image) {
    if (static_cast<long long>(image->width) * image->height > largestImageWithRuns) return false;
    if (image->runsStamp != image->contentStamp) findOpaqueRuns(image);
    return true;
}

// `target` is where the area's first column of image row `row` lands.
void paintTransparentRow(Image image, int row, const CopyArea& area, bool byRuns, std::uint32_t* target) {
    const std::uint32_t* source = pixelRow(image, row);
    if (!byRuns) {
        for (int column = area.firstColumn; column < area.endColumn; ++column) {
            if (!isTransparent(source[column])) target[column - area.firstColumn] = source[column] & rgbMask;
        }
        return;
    }
    const std::uint32_t* colours = image->runColours.data() + (source - image->pixels);
    const OpaqueRun* run = image->runs.data() + image->rowRuns[static_cast<std::size_t>(row)];
    const OpaqueRun* end = image->runs.data() + image->rowRuns[static_cast<std::size_t>(row) + 1];
    for (; run != end; ++run) {
        const int first = std::max(run->first, area.firstColumn);
        const int last = std::min(run->end, area.endColumn);
        if (first < last) {
            std::memcpy(target + (first - area.firstColumn), colours + first,
                        static_cast<std::size_t>(last - first) * sizeof(std::uint32_t));
        }
    }
}

// Puts the copy on the screen: it waits there with the rest of the frame.
void queueCopy(CopyKind kind, int x, int y, Image image) {
    CopyArea area;
    if (!isScreenOpen() || !findCopyArea(x, y, image, screenWidth(), 0, screenHeight(), area)) return;
    lockScreen();
    queueImageCopy(kind, x, y, image);
    unlockScreen(y + area.firstRow, y + area.endRow - 1);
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
    finishDrawingWith(image);  // a waiting copy may still need its pixels
    backendNoteImageDestroyed(image);
    std::free(image->pixels);
    delete image;
}

int imageWidth(Image image) { return image == nullptr ? 0 : image->width; }
int imageHeight(Image image) { return image == nullptr ? 0 : image->height; }

std::uint32_t* imageRow(Image image, int y) {
    finishDrawingWith(image);  // waiting copies take the pixels as they are now
    image->contentStamp = nextContentStamp();
    return image->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width);
}

std::uint64_t imageContentStamp(Image image) { return image == nullptr ? 0 : image->contentStamp; }

void copyImageOpaque(int x, int y, Image image) { queueCopy(CopyKind::opaque, x, y, image); }

void copyImageTransparent(int x, int y, Image image) { queueCopy(CopyKind::transparent, x, y, image); }

bool paintImageCopy(CopyKind kind, int x, int y, Image image, std::uint32_t* page, int pageWidth, int firstPageLine,
                    int endPageLine, int& firstLine, int& lastLine) {
    CopyArea area;
    if (!findCopyArea(x, y, image, pageWidth, firstPageLine, endPageLine, area)) return false;
    const std::size_t columns = static_cast<std::size_t>(area.endColumn - area.firstColumn);
    const bool byRuns = kind == CopyKind::transparent && hasOpaqueRuns(image);
    for (int row = area.firstRow; row < area.endRow; ++row) {
        std::uint32_t* target =
            page + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pageWidth) + (x + area.firstColumn);
        if (kind == CopyKind::opaque) {
            std::memcpy(target, pixelRow(image, row) + area.firstColumn, columns * sizeof(std::uint32_t));
        } else {
            paintTransparentRow(image, row, area, byRuns, target);
        }
    }
    firstLine = y + area.firstRow;
    lastLine = y + area.endRow - 1;
    return true;
}

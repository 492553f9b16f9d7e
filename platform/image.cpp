// platform/image.cpp - image storage, and painting an image's copy into a page.
//
// A transparent copy writes the image's opaque runs: per row, the runs of
// neighbouring pixels that are not transparentColour, found once per change
// of the pixels.
// They let a copy skip the transparent pixels without looking at them, which
// keeps the busiest frame near the cost of filling and copying one page (see
// docs/performance.md). Images of more than 65536 pixels, far beyond any
// token or arrow, are copied pixel by pixel instead, on the part that lands on
// the screen: finding their runs would walk all their pixels and could take as
// much memory as they do, which a file claiming a huge size must not cost.

#include "platform/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/imagePixels.h"

struct ImageData {
    std::shared_ptr<ImagePixels> pixels;
};

namespace {

constexpr std::uint32_t rgbMask = 0x00FFFFFF;
constexpr long long largestImageWithRuns = 1 << 16;

bool imagesAllowed = false;
std::uint64_t lastStamp = 0;

std::uint64_t nextStamp() { return ++lastStamp; }

std::size_t pixelCount(const ImagePixels& image) {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

// Width x height pixels, zeroed or from `source`; nullptr without memory.
std::shared_ptr<ImagePixels> makePixels(int width, int height, const std::uint32_t* source) {
    auto made = std::shared_ptr<ImagePixels>(new (std::nothrow) ImagePixels);
    if (made == nullptr) return nullptr;
    made->width = width;
    made->height = height;
    // Zeroed memory comes untouched from the system, so a large black image
    // costs only the pages that are later written.
    made->pixels =
        static_cast<std::uint32_t*>(source == nullptr ? std::calloc(pixelCount(*made), sizeof(std::uint32_t))
                                                      : std::malloc(pixelCount(*made) * sizeof(std::uint32_t)));
    if (made->pixels == nullptr) return nullptr;
    if (source != nullptr) std::memcpy(made->pixels, source, pixelCount(*made) * sizeof(std::uint32_t));
    made->stamp = nextStamp();
    return made;
}

const std::uint32_t* pixelRow(const ImagePixels& image, int y) {
    return image.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
}

bool isTransparent(std::uint32_t pixel) { return (pixel & rgbMask) == transparentColour; }

void findOpaqueRuns(ImagePixels& image) {
    image.runColours.resize(pixelCount(image));
    for (std::size_t i = 0; i < pixelCount(image); ++i) image.runColours[i] = image.pixels[i] & rgbMask;
    image.runs.clear();
    image.firstRunOfRow.assign(static_cast<std::size_t>(image.height) + 1, 0);
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = pixelRow(image, y);
        int x = 0;
        while (x < image.width) {
            while (x < image.width && isTransparent(row[x])) ++x;
            const int first = x;
            while (x < image.width && !isTransparent(row[x])) ++x;
            if (first < x) image.runs.push_back({first, x});
        }
        image.firstRunOfRow[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(image.runs.size());
    }
    image.runsStamp = image.stamp;
}

bool hasOpaqueRuns(ImagePixels& image) {
    if (static_cast<long long>(image.width) * image.height > largestImageWithRuns) return false;
    if (image.runsStamp != image.stamp) findOpaqueRuns(image);
    return true;
}

// Columns [firstColumn, endColumn) of image row `row` to `target`, where the
// first of them lands.
void paintTransparentRow(const ImagePixels& image, int row, int firstColumn, int endColumn, bool byRuns,
                         std::uint32_t* target) {
    const std::uint32_t* source = pixelRow(image, row);
    if (!byRuns) {
        for (int column = firstColumn; column < endColumn; ++column) {
            if (!isTransparent(source[column])) target[column - firstColumn] = source[column] & rgbMask;
        }
        return;
    }
    const std::uint32_t* colours = image.runColours.data() + (source - image.pixels);
    const OpaqueRun* run = image.runs.data() + image.firstRunOfRow[static_cast<std::size_t>(row)];
    const OpaqueRun* end = image.runs.data() + image.firstRunOfRow[static_cast<std::size_t>(row) + 1];
    for (; run != end; ++run) {
        const int first = std::max(run->first, firstColumn);
        const int last = std::min(run->end, endColumn);
        if (first < last) {
            std::memcpy(target + (first - firstColumn), colours + first,
                        static_cast<std::size_t>(last - first) * sizeof(std::uint32_t));
        }
    }
}

}  // namespace

ImagePixels::~ImagePixels() { std::free(pixels); }

void allowImages() { imagesAllowed = true; }

std::shared_ptr<ImagePixels> imagePixels(Image image) { return image == nullptr ? nullptr : image->pixels; }

Image createImage(int width, int height, std::uint32_t fillColour, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || bitsPerPixel != 32 || !imagesAllowed) return nullptr;
    std::size_t byteCount = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(width), static_cast<std::size_t>(height), &byteCount) ||
        __builtin_mul_overflow(byteCount, sizeof(std::uint32_t), &byteCount)) {
        return nullptr;
    }
    std::shared_ptr<ImagePixels> pixels = makePixels(width, height, nullptr);
    if (pixels == nullptr) return nullptr;
    if (fillColour != 0) std::fill(pixels->pixels, pixels->pixels + pixelCount(*pixels), fillColour);
    return new (std::nothrow) ImageData{std::move(pixels)};
}

void destroyImage(Image image) { delete image; }

int imageWidth(Image image) { return image == nullptr ? 0 : image->pixels->width; }
int imageHeight(Image image) { return image == nullptr ? 0 : image->pixels->height; }

std::uint32_t* imageRow(Image image, int y) {
    ImagePixels* pixels = image->pixels.get();
    if (image->pixels.use_count() > 1) {
        // A waiting copy holds these pixels: it keeps them as they are.
        std::shared_ptr<ImagePixels> own = makePixels(pixels->width, pixels->height, pixels->pixels);
        if (own == nullptr) std::abort();
        image->pixels = std::move(own);
        pixels = image->pixels.get();
    }
    pixels->stamp = nextStamp();
    return pixels->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels->width);
}

bool paintCopy(CopyKind kind, int x, int y, ImagePixels& source, std::uint32_t* page, int pageWidth, int pageHeight,
               int& firstLine, int& lastLine) {
    const long long left = std::max<long long>(0, -static_cast<long long>(x));
    const long long top = std::max<long long>(0, -static_cast<long long>(y));
    const long long right = std::min<long long>(source.width, static_cast<long long>(pageWidth) - x);
    const long long bottom = std::min<long long>(source.height, static_cast<long long>(pageHeight) - y);
    if (left >= right || top >= bottom) return false;
    const int firstColumn = static_cast<int>(left);
    const int endColumn = static_cast<int>(right);
    const bool byRuns = kind == CopyKind::transparent && hasOpaqueRuns(source);
    for (int row = static_cast<int>(top); row < bottom; ++row) {
        std::uint32_t* target =
            page + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pageWidth) + (x + firstColumn);
        if (kind == CopyKind::opaque) {
            std::memcpy(target, pixelRow(source, row) + firstColumn,
                        static_cast<std::size_t>(endColumn - firstColumn) * sizeof(std::uint32_t));
        } else {
            paintTransparentRow(source, row, firstColumn, endColumn, byRuns, target);
        }
    }
    firstLine = y + static_cast<int>(top);
    lastLine = y + static_cast<int>(bottom) - 1;
    return true;
}

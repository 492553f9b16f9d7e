// fuzz/loadBitmapFuzzer.cpp - arbitrary bytes as one of the game's image files.
// Runs what the game runs for one file, on the headless backend and on the
// bytes themselves: the three checks; when they pass, the image the header
// asks for, the decoding of the pixels into it, both copies of the image at
// places that cut it at every screen edge, and destroyImage. Then decodes the
// bytes into a small image of another size, as the load allows, where only
// the part the two have in common may change. Any sanitizer report, or a
// broken rule below, is a crash for libFuzzer. Build and run: see
// fuzz/README.md.
//
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/screenInternal.h"
#include "presentation/assetChecks.h"
#include "presentation/bmpFormat.h"
#include "presentation/bmpReader.h"
#include "presentation/layout.h"
#include "presentation/loadBitmap.h"

namespace {

// The copies cut an image at the screen's edges whatever its size; a screen
// a tenth of the game's in each direction keeps every cut and costs a
// hundredth of the painting.
constexpr int fuzzScreenWidth = screenWidthPixels / 10;
constexpr int fuzzScreenHeight = screenHeightPixels / 10;

constexpr int smallImageWidth = 5;
constexpr int smallImageHeight = 3;
constexpr std::uint32_t smallImageFill = 0x5A5A5A5A;

using Bytes = std::span<const std::uint8_t>;

void require(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// The file's bytes as the game reads them: past the end they are 0.
std::int32_t fieldAt(Bytes bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (offset + i < bytes.size()) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

// Both copies of the image at places that show all of it, cut it at each
// edge and corner, or leave it wholly outside.
void drawImage(Image image) {
    const int width = imageWidth(image);
    const int height = imageHeight(image);
    const int right = fuzzScreenWidth;
    const int bottom = fuzzScreenHeight;
    const struct {
        int x, y;
    } places[] = {
        {0, 0},
        {-1, -1},
        {1 - width, 1 - height},
        {right - 1, bottom - 1},
        {right - width / 2, -height / 2},
        {-width / 2, bottom - height / 2},
        {right, bottom},
        {INT_MIN, INT_MAX},
        {INT_MAX, INT_MIN},
    };
    for (const auto& place : places) {
        copyImageOpaque(place.x, place.y, image);
        copyImageTransparent(place.x, place.y, image);
    }
    screenPixels();  // does the drawing that may still wait
}

void loadAsTheGameDoes(Bytes bytes) {
    Image image = createImageForBmp(bytes);
    if (image != nullptr) {
        require(imageWidth(image) == fieldAt(bytes, bmpWidthField), "the image has the header's width");
        require(imageHeight(image) == fieldAt(bytes, bmpHeightField), "the image has the header's height");
    }
    decodeBmp(bytes, image);
    drawImage(image);
    destroyImage(image);
}

void loadIntoSmallImage(Bytes bytes) {
    Image image = createImage(smallImageWidth, smallImageHeight, smallImageFill, 32);
    require(image != nullptr, "a small image can be created");
    decodeBmp(bytes, image);
    const std::int64_t width = fieldAt(bytes, bmpWidthField);
    const std::int64_t height = fieldAt(bytes, bmpHeightField);
    const std::int64_t commonColumns = std::clamp<std::int64_t>(width, 0, smallImageWidth);
    const std::int64_t commonRows = std::min<std::int64_t>(height < 0 ? -height : height, smallImageHeight);
    for (int y = 0; y < smallImageHeight; ++y) {
        for (int x = 0; x < smallImageWidth; ++x) {
            if (x < commonColumns && y < commonRows) continue;
            require(imageRow(image, y)[x] == smallImageFill, "pixels outside the common part keep their value");
        }
    }
    destroyImage(image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    openScreen(fuzzScreenWidth, fuzzScreenHeight, screenBitsPerPixel, screenPages);
    // The copies nest inside a lock that is never released, as they nest in
    // the game's frame lock; so no picture reaches the headless window, whose
    // recording is not under test and would cost more than the load.
    lockScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetHeadless();  // drops the traces of the last input
    const Bytes bytes{data, size};
    if (!findAssetFault(static_cast<std::int64_t>(size), bytes)) loadAsTheGameDoes(bytes);
    loadIntoSmallImage(bytes);
    return 0;
}

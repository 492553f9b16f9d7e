// fuzz/loadBitmapFuzzer.cpp - arbitrary bytes as one of the game's image files.
// Runs what the game runs for one file, on the headless backend: the three
// checks; when they pass, loadBitmap, both copies of the image at places that
// cut it at every screen edge, and destroyImage. Then loads the file into a
// small image of another size, as the load allows, where only the part the
// two have in common may change. Any sanitizer report, or a broken rule
// below, is a crash for libFuzzer. Build and run: see fuzz/README.md.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "presentation/assetChecks.h"
#include "presentation/bmpFormat.h"
#include "presentation/bmpReader.h"
#include "presentation/layout.h"
#include "presentation/loadBitmap.h"

namespace {

constexpr int smallImageWidth = 5;
constexpr int smallImageHeight = 3;
constexpr std::uint32_t smallImageFill = 0x5A5A5A5A;

int imageFileDescriptor = -1;
std::string imageFileName;

void require(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// The file's bytes as the game reads them: past the end they are 0.
std::int32_t fieldAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (offset + i < size) value |= static_cast<std::uint32_t>(data[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

void writeImageFile(const std::uint8_t* data, std::size_t size) {
    require(::ftruncate(imageFileDescriptor, 0) == 0, "the image file can be emptied");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::pwrite(imageFileDescriptor, data + done, size - done, static_cast<off_t>(done));
        require(wrote > 0, "the image file takes the bytes");
        done += static_cast<std::size_t>(wrote);
    }
}

bool passesChecks() {
    FileHandle file = openForReading(imageFileName.c_str());
    const bool passes = !findAssetFault(file).has_value();
    closeFile(file);
    return passes;
}

// Both copies of the image at places that show all of it, cut it at each
// edge and corner, or leave it wholly outside.
void drawImage(Image image) {
    const int width = imageWidth(image);
    const int height = imageHeight(image);
    const int right = screenWidthPixels;
    const int bottom = screenHeightPixels;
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

void loadAsTheGameDoes(const std::uint8_t* data, std::size_t size) {
    Image image = nullptr;
    try {
        image = loadBitmap(imageFileName.c_str());
    } catch (const ProcessEnded&) {
        require(false, "loadBitmap returns for a file that passes the checks");
    }
    if (image != nullptr) {
        require(imageWidth(image) == fieldAt(data, size, bmpWidthField), "the image has the header's width");
        require(imageHeight(image) == fieldAt(data, size, bmpHeightField), "the image has the header's height");
    }
    drawImage(image);
    destroyImage(image);
}

void loadIntoSmallImage(const std::uint8_t* data, std::size_t size) {
    Image image = createImage(smallImageWidth, smallImageHeight, smallImageFill, 32);
    require(image != nullptr, "a small image can be created");
    loadBmpIntoImage(imageFileName.c_str(), image);
    const std::int64_t width = fieldAt(data, size, bmpWidthField);
    const std::int64_t height = fieldAt(data, size, bmpHeightField);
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
    imageFileDescriptor = ::memfd_create("image.bmp", MFD_CLOEXEC);
    require(imageFileDescriptor >= 0, "a memory file can be made");
    imageFileName = "/proc/self/fd/" + std::to_string(imageFileDescriptor);
    openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
    // The copies nest inside a lock that is never released, as they nest in
    // the game's frame lock; so no picture reaches the headless window, whose
    // recording is not under test and would cost more than the load.
    lockScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetHeadless();  // drops the traces of the last input
    writeImageFile(data, size);
    if (passesChecks()) loadAsTheGameDoes(data, size);
    loadIntoSmallImage(data, size);
    return 0;
}

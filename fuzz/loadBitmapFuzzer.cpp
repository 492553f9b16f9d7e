// fuzz/loadBitmapFuzzer.cpp - arbitrary bytes as one of the game's image files.
// Runs what the game runs for one file, on the headless backend: the bytes
// become a file in memory, and the fuzzer calls the game's own entries on
// it. When the three checks pass, loadBitmap (the checks, the image the
// header asks for, the reading of the head and of the bytes the decoding
// uses, the decoding), both copies of the image at places that cut it at
// every screen edge, and destroyImage. Then loadBmpIntoImage into a small
// image of another size, as the load allows, where only the part the two
// have in common may change. Any sanitizer report, or a broken rule below,
// is a crash for libFuzzer. Build and run: see fuzz/README.md.
//
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/screenPage.h"
#include "presentation/assetChecks.h"
#include "presentation/bmpFormat.h"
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

// The input as a file the game opens by its name: a file in memory, named
// through /proc, so that no input touches the disk and parallel workers
// never share one.
int inputDescriptor = -1;
std::string inputFileName;

void require(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

void writeInputFile(Bytes bytes) {
    require(::ftruncate(inputDescriptor, 0) == 0, "the input file can be emptied");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote =
            ::pwrite(inputDescriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        require(wrote > 0, "the input file takes the bytes");
        done += static_cast<std::size_t>(wrote);
    }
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
    Image image = loadBitmap(inputFileName.c_str());
    if (image != nullptr) {
        require(imageWidth(image) == fieldAt(bytes, bmpWidthField), "the image has the header's width");
        require(imageHeight(image) == fieldAt(bytes, bmpHeightField), "the image has the header's height");
    }
    drawImage(image);
    destroyImage(image);
}

void loadIntoSmallImage(Bytes bytes) {
    Image image = createImage(smallImageWidth, smallImageHeight, smallImageFill, 32);
    require(image != nullptr, "a small image can be created");
    loadBmpIntoImage(inputFileName.c_str(), image);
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
    inputDescriptor = ::memfd_create("fuzzedImage", MFD_CLOEXEC);
    require(inputDescriptor >= 0, "a file in memory can be made");
    inputFileName = "/proc/self/fd/" + std::to_string(inputDescriptor);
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
    writeInputFile(bytes);
    // A failed check would log and end the process; the game goes no further.
    if (!findAssetFault(static_cast<std::int64_t>(size), bytes)) loadAsTheGameDoes(bytes);
    loadIntoSmallImage(bytes);
    return 0;
}

// bench/support/loadVariants.cpp - the files to load, and loading with the game.

#include "support/loadVariants.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/headless/headless.h"
#include "presentation/gameAssets.h"
#include "presentation/loadBitmap.h"
#include "support/scratchFiles.h"
#include "tests/support/bmpFixture.h"

namespace {

// Copies the pixels out row by row, so the result outlives the image.
std::vector<std::uint32_t> imagePixels(Image image) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < imageHeight(image); ++y) {
        const std::uint32_t* row = imageRow(image, y);
        pixels.insert(pixels.end(), row, row + imageWidth(image));
    }
    return pixels;
}

// A failed write is reported on standard error, and the path is returned all the same.
std::string writePicture(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
                         int bitsPerPixel) {
    if (!writeFile(path, encodeBmpPicture(width, height, pixels, bitsPerPixel))) {
        std::fprintf(stderr, "bench: cannot write %s\n", path.c_str());
    }
    return path;
}

// The headless backend traces every file opened and image destroyed; a
// benchmark that loads a million times must not keep a million traces.
void forgetTraces() {
    // loadWithGame calls this inside the timed loop, so the reset is kept rare: it comes only once
    // more than 1000 opened files are on record.
    if (openedFiles().size() > 1000) resetHeadless();
}

}  // namespace

const char* const gameImageFiles[6] = {backgroundFileName,   redTokenFileName,    yellowTokenFileName,
                                       neutralArrowFileName, yellowArrowFileName, redArrowFileName};

// An existing file is returned as it is, so only the first call for a bit depth loads and encodes
// the background.
std::string formatFile(int bitsPerPixel) {
    const std::string path = scratchPath("background" + std::to_string(bitsPerPixel) + ".bmp");
    if (std::filesystem::exists(path)) return path;
    Image image = loadBitmap(backgroundFileName);
    const std::vector<std::uint32_t> background = imagePixels(image);
    const int width = imageWidth(image);
    const int height = imageHeight(image);
    // Only now, since the pixels and both sizes have been read from the image.
    destroyImage(image);
    return writePicture(path, width, height, background, bitsPerPixel);
}

std::string sizedFile(int width) {
    const std::string path = scratchPath("sized" + std::to_string(width) + ".bmp");
    if (std::filesystem::exists(path)) return path;
    // Rounds down: width 100 gives height 87, width 800 gives 700.
    const int height = width * 7 / 8;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red grows to the right, green downwards, and blue is a pattern of x ^ y. At width
            // 800, the pixel (400, 350) has red 127, green 127 and blue 206, which is 0x7F7FCE.
            // Both quotients stay below 255, so no channel spills into the next.
            pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>((x * 255 / width) << 16 | (y * 255 / height) << 8 | ((x ^ y) & 0xFF));
        }
    }
    return writePicture(path, width, height, pixels, 24);
}

// The image is destroyed straight away, so the measured time covers the release as well as the
// load.
void loadWithGame(const std::string& fileName) {
    destroyImage(loadBitmap(fileName.c_str()));
    forgetTraces();
}

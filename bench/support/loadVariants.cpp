// bench/support/loadVariants.cpp - loading with the game and with SDL.

#include "support/loadVariants.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/headless/headless.h"
#include "presentation/gameAssets.h"
#include "presentation/loadBitmap.h"
#include "support/scratchFiles.h"
#include "tests/support/bmpFixture.h"

namespace {

// Copies the rows end to end, so pixel (x, y) lands at y * width + x with no gap between rows.
// sameLoad indexes the result that way, and the copy outlives destroyImage.
std::vector<std::uint32_t> imagePixels(Image image) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < imageHeight(image); ++y) {
        const std::uint32_t* row = imageRow(image, y);
        pixels.insert(pixels.end(), row, row + imageWidth(image));
    }
    return pixels;
}

// A failed write is only reported; the path comes back either way, and the failure shows when the
// file is loaded.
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
    // Waiting for more than 1000 entries keeps the cost of the reset out of nearly all loads.
    if (openedFiles().size() > 1000) resetHeadless();
}

// Compares the four bytes one at a time, alpha included, so a borrow in one channel cannot disturb
// the next: 0x00FF0010 against 0x00FE0013 gives 3.
int channelDifference(std::uint32_t first, std::uint32_t second) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become int before the subtraction; unsigned values would wrap when the second
        // is larger.
        const int difference = static_cast<int>(first >> shift & 0xFF) - static_cast<int>(second >> shift & 0xFF);
        largest = std::max(largest, std::abs(difference));
    }
    return largest;
}

// `tolerance`: the largest difference allowed in any channel.
bool sameLoad(const std::string& fileName, int tolerance = 0) {
    Image image = loadBitmap(fileName.c_str());
    const std::vector<std::uint32_t> game = imagePixels(image);
    SDL_Surface* loaded = SDL_LoadBMP(fileName.c_str());
    SDL_Surface* converted =
        loaded == nullptr ? nullptr : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The sizes must agree before any pixel is read, because the loop below indexes the game's
    // pixels with SDL's width and height.
    bool same = converted != nullptr && converted->w == imageWidth(image) && converted->h == imageHeight(image);
    for (int y = 0; same && y < converted->h; ++y) {
        // SDL's pitch counts bytes and may include padding, so the row start is found through a
        // byte pointer.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(converted->pixels) +
                                                                 static_cast<std::size_t>(y) * converted->pitch);
        for (int x = 0; same && x < converted->w; ++x) {
            const std::uint32_t expected = row[x];
            const std::uint32_t got = game[static_cast<std::size_t>(y) * converted->w + x];
            if (channelDifference(got, expected) > tolerance) {
                std::fprintf(stderr, "bench: %s loads differently at (%d, %d): %08X, SDL %08X\n", fileName.c_str(), x,
                             y, got, expected);
                // Ends both loops, so a file reports its first difference only.
                same = false;
            }
        }
    }
    if (converted == nullptr) std::fprintf(stderr, "bench: SDL cannot load %s: %s\n", fileName.c_str(), SDL_GetError());
    // SDL_FreeSurface accepts null, so a failed load or conversion needs no branch here.
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
    destroyImage(image);
    return same;
}

}  // namespace

const char* const gameImageFiles[6] = {backgroundFileName,   redTokenFileName,    yellowTokenFileName,
                                       neutralArrowFileName, yellowArrowFileName, redArrowFileName};

std::string formatFile(int bitsPerPixel) {
    const std::string path = scratchPath("background" + std::to_string(bitsPerPixel) + ".bmp");
    // A file already written is reused, so repeated calls with one depth decode and encode the
    // background once.
    if (std::filesystem::exists(path)) return path;
    Image image = loadBitmap(backgroundFileName);
    const std::vector<std::uint32_t> background = imagePixels(image);
    const int width = imageWidth(image);
    const int height = imageHeight(image);
    destroyImage(image);
    return writePicture(path, width, height, background, bitsPerPixel);
}

std::string sizedFile(int width) {
    const std::string path = scratchPath("sized" + std::to_string(width) + ".bmp");
    if (std::filesystem::exists(path)) return path;
    // The division rounds down: width 100 gives height 87.
    const int height = width * 7 / 8;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red rises with x, green with y, and blue mixes both, so neighbouring pixels differ.
            // In a 100 x 87 picture, (50, 20) gives red 127, green 58 and blue 38, which is
            // 0x007F3A26.
            pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>((x * 255 / width) << 16 | (y * 255 / height) << 8 | ((x ^ y) & 0xFF));
        }
    }
    return writePicture(path, width, height, pixels, 24);
}

void loadWithGame(const std::string& fileName) {
    destroyImage(loadBitmap(fileName.c_str()));
    forgetTraces();
}

void loadWithSdl(const std::string& fileName) {
    SDL_Surface* loaded = SDL_LoadBMP(fileName.c_str());
    // The conversion makes a second surface, so both are freed, as part of the measured work.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
}

// sameLoad stands left of && so that a mismatch does not skip the files after it. The 16-bit
// tolerance shows at channel value 4: SDL gives 4 * 255 / 31 = 32, the game 32 + 1 = 33.
bool checkLoadPixels() {
    bool same = true;
    // SDL widens a 5-bit channel to v * 255 / 31 rounded down, the game
    // repeats its top bits (v * 8 + v / 4): they differ by 1 at most.
    for (const int bits : bmpBitDepths) same = sameLoad(formatFile(bits), bits == 16 ? 1 : 0) && same;
    for (const char* fileName : gameImageFiles) same = sameLoad(fileName) && same;
    same = sameLoad(sizedFile(100)) && same;
    return same;
}

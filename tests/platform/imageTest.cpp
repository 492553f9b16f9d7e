// tests/platform/imageTest.cpp - creating images: every pixel filled, and
// the empty handle for sizes and formats no image can have and without a
// screen; and the transparent copy over images with many opaque runs: every
// run cut right at each screen edge, the runs found again after the pixels
// change, and images too large to keep runs for.
// Platform layer tests, on the headless backend with a 10 x 8 screen.

#include "platform/image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "platform/screenPage.h"
#include "support/picture.h"
#include "support/smallScreen.h"

namespace {

constexpr int testScreenWidth = 10;
constexpr int testScreenHeight = 8;
constexpr int imageBitsPerPixel = 32;
constexpr std::uint32_t rgbMask = 0x00FFFFFF;
constexpr std::uint32_t before = 0xFF123456;
constexpr std::uint32_t fillColour = 0x5A5A5A5A;

// An image's pixels as the test wrote them, row after row.
struct Painted {
    Image image;
    std::vector<std::uint32_t> pixels;
};

// Transparent where `pattern` is '.', else a colour made of the position.
Painted paintPattern(Image image, const std::vector<const char*>& pattern) {
    Painted painted{image, {}};
    for (int y = 0; y < imageHeight(image); ++y) {
        for (int x = 0; x < imageWidth(image); ++x) {
            const char mark = pattern[static_cast<std::size_t>(y) % pattern.size()][x % 7];
            const std::uint32_t pixel = mark == '.' ? 0xFF000000 | transparentColour
                                                    : 0xA0000000 | static_cast<std::uint32_t>(x << 12 | y << 4 | 1);
            imageRow(image, y)[x] = pixel;
            painted.pixels.push_back(pixel);
        }
    }
    return painted;
}

// What a transparent copy at (x, y) leaves on a screen full of `before`.
std::vector<std::uint32_t> expectedPicture(const Painted& painted, long long x, long long y) {
    const int width = imageWidth(painted.image);
    std::vector<std::uint32_t> picture(testScreenWidth * testScreenHeight, before);
    for (int row = 0; row < imageHeight(painted.image); ++row) {
        for (int column = 0; column < width; ++column) {
            const long long screenX = x + column;
            const long long screenY = y + row;
            if (screenX < 0 || screenY < 0 || screenX >= testScreenWidth || screenY >= testScreenHeight) continue;
            const std::uint32_t pixel = painted.pixels[static_cast<std::size_t>(row) * width + column];
            if ((pixel & rgbMask) != transparentColour) picture[screenY * testScreenWidth + screenX] = pixel & rgbMask;
        }
    }
    return picture;
}

std::vector<std::uint32_t> copiedPicture(Image image, int x, int y) {
    std::fill_n(screenPixels(), testScreenWidth * testScreenHeight, before);
    copyImageTransparent(x, y, image);
    const std::uint32_t* pixels = screenPixels();
    return {pixels, pixels + testScreenWidth * testScreenHeight};
}

using ImageTest = SmallScreenTest<testScreenWidth, testScreenHeight>;

TEST_F(ImageTest, CreateImageFillsEveryPixel) {
    // Black and other colours are filled by different means.
    for (const std::uint32_t fill : {0x00000000u, 0x12345678u, 0xFFFFFFFFu}) {
        const OwnedImage image{createImage(5, 3, fill, imageBitsPerPixel)};
        ASSERT_NE(image, nullptr) << std::hex << fill;
        EXPECT_EQ(imageHeight(image.get()), 3);
        EXPECT_EQ(pictureOf(image.get()), filledPicture(5, 3, fill)) << std::hex << fill;
    }
}

TEST_F(ImageTest, CreateImageGivesTheEmptyHandleForImpossibleImages) {
    const struct {
        const char* name;
        int width;
        int height;
        std::uint32_t fill;
        int bitsPerPixel;
    } cases[] = {
        {"width 0", 0, 3, fillColour, 32},
        {"width -1", -1, 3, fillColour, 32},
        {"width INT_MIN", INT_MIN, 3, fillColour, 32},
        {"height 0", 3, 0, fillColour, 32},
        {"height -1", 3, -1, fillColour, 32},
        {"both negative", -4, -4, fillColour, 32},
        {"24 bits per pixel", 3, 3, fillColour, 24},
        {"8 bits per pixel", 3, 3, fillColour, 8},
        {"0 bits per pixel", 3, 3, fillColour, 0},
        {"64 bits per pixel", 3, 3, fillColour, 64},
        {"INT_MAX x INT_MAX black", INT_MAX, INT_MAX, 0, 32},
        {"INT_MAX x INT_MAX coloured", INT_MAX, INT_MAX, fillColour, 32},
        {"2^20 x 2^20 black", 1 << 20, 1 << 20, 0, 32},
        {"2^20 x 2^20 coloured", 1 << 20, 1 << 20, fillColour, 32},
    };
    for (const auto& c : cases) {
        const OwnedImage image{createImage(c.width, c.height, c.fill, c.bitsPerPixel)};
        EXPECT_EQ(image, nullptr) << c.name;
    }
}

TEST(ImageWithoutScreenDeathTest, CreateImageGivesTheEmptyHandle) {
    // The screen stays open from test to test, so this runs in a process of
    // its own in which no screen was ever opened.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    resetHeadless();
    EXPECT_EXIT(
        {
            const bool empty = !isScreenOpen() && createImage(2, 2, fillColour, imageBitsPerPixel) == nullptr;
            std::exit(empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct PlaceCase {
    const char* name;
    int x;
    int y;
};

TEST_F(ImageTest, OpaqueRunsAreCutRightAtEveryEdge) {
    // Rows that start and end opaque or transparent, with opaque runs and
    // transparent gaps of one pixel and longer, so every cut falls inside
    // some run or gap.
    const std::vector<const char*> pattern{"#..##.#", ".#.###.", "##...##", "#######", "......."};
    const PlaceCase places[] = {
        {"inside", 1, 1},
        {"cut by one at the left", -1, 0},
        {"cut by two at the left", -2, 2},
        {"cut at the right", 6, 1},
        {"cut at the top", 2, -3},
        {"cut at the bottom", 0, 5},
        {"over every edge", -3, -2},
        {"far outside", INT_MIN, 3},
    };
    Image image = createImage(14, 10, 0, 32);
    ASSERT_NE(image, nullptr);
    const Painted painted = paintPattern(image, pattern);
    for (const PlaceCase& c : places) {
        EXPECT_EQ(copiedPicture(image, c.x, c.y), expectedPicture(painted, c.x, c.y)) << c.name;
    }
    destroyImage(image);
}

TEST_F(ImageTest, ATransparentCopyFollowsPixelsChangedSinceTheLastOne) {
    Image image = createImage(7, 5, 0, 32);
    ASSERT_NE(image, nullptr);
    const Painted first = paintPattern(image, {"#..##.#", ".#.###."});
    ASSERT_EQ(copiedPicture(image, 1, 1), expectedPicture(first, 1, 1));
    const Painted second = paintPattern(image, {".##..#.", "#.#...#"});  // every pixel turned over
    EXPECT_EQ(copiedPicture(image, 1, 1), expectedPicture(second, 1, 1));
    destroyImage(image);
}

TEST_F(ImageTest, ImagesTooLargeForRunsCopyTheSame) {
    // More than 65536 pixels: copied pixel by pixel.
    Image image = createImage(300, 220, 0, 32);
    ASSERT_NE(image, nullptr);
    const Painted painted = paintPattern(image, {"#..##.#", ".#.###.", "##...##"});
    EXPECT_EQ(copiedPicture(image, -295, -216), expectedPicture(painted, -295, -216));
    destroyImage(image);
}

}  // namespace

// tests/platform/desktop/changedRectanglesTest.cpp - where a picture differs
// from the one a window shows: a table of small pictures, the same areas as
// a window of scale 2 and a surface with a wider pitch hold them, and
// random changes checked against a plain per-pixel comparison.
// Platform layer tests, no window.

#include "platform/desktop/changedRectangles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int width = 12;
constexpr int height = 8;
constexpr std::uint32_t face = 0xFF2050A0;
constexpr std::uint32_t arrow = 0xFFE03020;

using Picture = std::vector<std::uint32_t>;

Picture plainPicture() { return Picture(static_cast<std::size_t>(width) * height, face); }

void paint(Picture& picture, const PixelRectangle& part, std::uint32_t colour) {
    for (int y = part.top; y < part.top + part.height; ++y) {
        for (int x = part.left; x < part.left + part.width; ++x)
            picture[static_cast<std::size_t>(y) * width + x] = colour;
    }
}

std::vector<PixelRectangle> changes(const Picture& picture, const Picture& shown) {
    return findChangedRectangles(picture.data(), width, {shown.data(), width, 1}, {0, 0, width, height});
}

struct BandCase {
    const char* name;
    std::vector<PixelRectangle> painted;
    std::vector<PixelRectangle> bands;
};

TEST(ChangedRectanglesTest, LinesThatFollowEachOtherMakeOneBandAsWideAsTheirChanges) {
    const BandCase cases[] = {
        {"nothing changed", {}, {}},
        {"one pixel", {{5, 3, 1, 1}}, {{5, 3, 1, 1}}},
        {"the top-left and bottom-right pixels", {{0, 0, 1, 1}, {11, 7, 1, 1}}, {{0, 0, 1, 1}, {11, 7, 1, 1}}},
        {"whole lines", {{0, 2, 12, 3}}, {{0, 2, 12, 3}}},
        {"two arrows side by side", {{1, 1, 2, 3}, {8, 1, 3, 3}}, {{1, 1, 10, 3}}},
        {"a staircase: the widest span of the band", {{2, 1, 1, 1}, {3, 2, 4, 1}, {1, 3, 2, 1}}, {{1, 1, 6, 3}}},
        {"an unchanged line ends the band", {{1, 1, 2, 2}, {6, 4, 3, 2}}, {{1, 1, 2, 2}, {6, 4, 3, 2}}},
        {"the last column alone", {{11, 0, 1, 8}}, {{11, 0, 1, 8}}},
    };
    for (const BandCase& c : cases) {
        const Picture shown = plainPicture();
        Picture picture = shown;
        for (const PixelRectangle& part : c.painted) paint(picture, part, arrow);
        EXPECT_EQ(changes(picture, shown), c.bands) << c.name;
    }
}

TEST(ChangedRectanglesTest, OnlyRedGreenAndBlueCount) {
    const Picture shown = plainPicture();
    Picture picture = shown;
    paint(picture, {0, 0, width, height}, face & 0x00FFFFFF);  // a transparent copy's alpha 0
    EXPECT_TRUE(changes(picture, shown).empty());
    paint(picture, {4, 6, 1, 1}, (face & 0x00FFFFFF) ^ 0x000001);  // the lowest bit of blue
    EXPECT_EQ(changes(picture, shown), (std::vector<PixelRectangle>{{4, 6, 1, 1}}));
}

// The same area inside larger pixels: a buffer of scale 2 whose picture sits
// at (3, 1) in a window of 20 x 11 surface pixels, and a surface 5 pixels
// wider than the picture.
TEST(ChangedRectanglesTest, ShownPixelsAreReadWithTheirStrides) {
    Picture picture = plainPicture();
    paint(picture, {6, 2, 2, 3}, arrow);
    constexpr int scale = 2;
    constexpr int windowWidth = 20;
    constexpr int windowHeight = 11;
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(windowWidth) * scale * windowHeight * scale, 0);
    const std::size_t bufferLine = static_cast<std::size_t>(windowWidth) * scale;
    for (int y = 0; y < height * scale; ++y) {
        for (int x = 0; x < width * scale; ++x) {
            buffer[(1 * scale + y) * bufferLine + 3 * scale + x] = face;
        }
    }
    const ShownPixels scaled{buffer.data() + 1 * scale * bufferLine + 3 * scale, bufferLine * scale, scale};
    EXPECT_EQ(findChangedRectangles(picture.data(), width, scaled, {0, 0, width, height}),
              (std::vector<PixelRectangle>{{6, 2, 2, 3}}));

    constexpr int pitch = width + 5;
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(pitch) * height, face);
    surface[static_cast<std::size_t>(7) * pitch + 11] = arrow;  // the area's last pixel
    EXPECT_EQ(findChangedRectangles(picture.data(), width, {surface.data(), pitch, 1}, {0, 0, width, height}),
              (std::vector<PixelRectangle>{{6, 2, 2, 3}, {11, 7, 1, 1}}));
}

// An area inside the picture: bands in the picture's pixels, and nothing
// from outside the area.
TEST(ChangedRectanglesTest, AnAreaGivesBandsInThePicturesPixels) {
    const Picture shown = plainPicture();
    Picture picture = shown;
    paint(picture, {6, 2, 2, 3}, arrow);
    paint(picture, {0, 7, 12, 1}, arrow);  // below the area
    const PixelRectangle area{4, 1, 6, 5};
    const ShownPixels areaShown{shown.data() + area.top * width + area.left, width, 1};
    EXPECT_EQ(findChangedRectangles(picture.data(), width, areaShown, area),
              (std::vector<PixelRectangle>{{6, 2, 2, 3}}));
}

bool inside(const PixelRectangle& part, int x, int y) {
    return x >= part.left && x < part.left + part.width && y >= part.top && y < part.top + part.height;
}

// Every differing pixel lies in a band; every band is as tight as its
// changes (each edge touches a differing pixel, each of its lines differs)
// and lies below the one before with an unchanged line between them.
TEST(ChangedRectanglesTest, RandomChangesAgreeWithAPlainComparison) {
    std::mt19937 random(26);
    for (int round = 0; round < 500; ++round) {
        const Picture shown = plainPicture();
        Picture picture = shown;
        const int blobs = std::uniform_int_distribution<int>(0, 4)(random);
        for (int blob = 0; blob < blobs; ++blob) {
            const int left = std::uniform_int_distribution<int>(0, width - 1)(random);
            const int top = std::uniform_int_distribution<int>(0, height - 1)(random);
            const int right = std::uniform_int_distribution<int>(left, width - 1)(random);
            const int bottom = std::uniform_int_distribution<int>(top, height - 1)(random);
            paint(picture, {left, top, right - left + 1, bottom - top + 1}, arrow);
        }
        const std::vector<PixelRectangle> bands = changes(picture, shown);
        auto differs = [&](int x, int y) { return picture[y * width + x] != shown[y * width + x]; };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int covering = 0;
                for (const PixelRectangle& band : bands) covering += inside(band, x, y) ? 1 : 0;
                if (differs(x, y)) {
                    EXPECT_EQ(covering, 1) << "round " << round << " pixel " << x << "," << y;
                }
            }
        }
        int lastBandEnd = -1;  // one past the band before's last line
        for (const PixelRectangle& band : bands) {
            EXPECT_GT(band.top, lastBandEnd) << "round " << round;
            lastBandEnd = band.top + band.height;
            bool leftTouched = false;
            bool rightTouched = false;
            for (int y = band.top; y < band.top + band.height; ++y) {
                bool lineDiffers = false;
                for (int x = band.left; x < band.left + band.width; ++x) lineDiffers = lineDiffers || differs(x, y);
                EXPECT_TRUE(lineDiffers) << "round " << round << " line " << y;
                leftTouched = leftTouched || differs(band.left, y);
                rightTouched = rightTouched || differs(band.left + band.width - 1, y);
            }
            EXPECT_TRUE(leftTouched && rightTouched) << "round " << round;
        }
    }
}

}  // namespace

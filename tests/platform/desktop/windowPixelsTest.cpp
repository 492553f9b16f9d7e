// The picture in a window's pixels at its place and scale: each picture
// pixel an exact block, nothing written beside it, and the changed parts
// found against what the window holds.

#include "platform/desktop/windowPixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int pictureWidth = 5;
constexpr int pictureHeight = 4;

std::vector<std::uint32_t> numberedPicture() {
    std::vector<std::uint32_t> picture(pictureWidth * pictureHeight);
    for (std::size_t index = 0; index < picture.size(); ++index) picture[index] = 0x100000u + index;
    return picture;
}

}  // namespace

TEST(WindowPixelsTest, EachPicturePixelIsABlockOfTheScaleAtThePicturesPlace) {
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        const PicturePlace place{2, 1};
        const int windowWidth = (pictureWidth + 4) * scale;
        const int windowHeight = (pictureHeight + 3) * scale;
        std::vector<std::uint32_t> window(static_cast<std::size_t>(windowWidth) * windowHeight, 0);
        const WindowPixels pixels{window.data(), static_cast<std::size_t>(windowWidth), scale, place};
        const std::vector<std::uint32_t> picture = numberedPicture();
        const PixelRectangle part{1, 1, 3, 2};
        copyPictureIntoWindow(pixels, picture.data(), pictureWidth, part);
        for (int y = 0; y < windowHeight; ++y) {
            for (int x = 0; x < windowWidth; ++x) {
                const int pictureX = x / scale - place.left;
                const int pictureY = y / scale - place.top;
                const bool inPart = pictureX >= part.left && pictureX < part.left + part.width &&
                                    pictureY >= part.top && pictureY < part.top + part.height;
                const std::uint32_t expected =
                    inPart ? picture[static_cast<std::size_t>(pictureY) * pictureWidth + pictureX] : 0;
                ASSERT_EQ(window[static_cast<std::size_t>(y) * windowWidth + x], expected) << x << ", " << y;
            }
        }
        EXPECT_EQ(windowRectangleOf(pixels, part),
                  (PixelRectangle{(place.left + 1) * scale, (place.top + 1) * scale, 3 * scale, 2 * scale}));
    }
}

// What the window holds is read block by block: a change in any picture
// pixel is found, and a block copied in whole is no change.
TEST(WindowPixelsTest, ChangesAreFoundAgainstTheBlocksTheWindowHolds) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const PicturePlace place{1, 2};
        const int windowWidth = (pictureWidth + 2) * scale;
        std::vector<std::uint32_t> window(static_cast<std::size_t>(windowWidth) * (pictureHeight + 4) * scale, 0);
        const WindowPixels pixels{window.data(), static_cast<std::size_t>(windowWidth), scale, place};
        std::vector<std::uint32_t> picture = numberedPicture();
        const PixelRectangle whole{0, 0, pictureWidth, pictureHeight};
        copyPictureIntoWindow(pixels, picture.data(), pictureWidth, whole);
        EXPECT_TRUE(findChangedRectangles(picture.data(), pictureWidth, shownPixelsOf(pixels, whole), whole).empty());
        picture[2 * pictureWidth + 4] = 0xFF0000;  // the last pixel of line 2
        EXPECT_EQ(findChangedRectangles(picture.data(), pictureWidth, shownPixelsOf(pixels, whole), whole),
                  (std::vector<PixelRectangle>{{4, 2, 1, 1}}));
    }
}

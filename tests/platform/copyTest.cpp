// tests/platform/copyTest.cpp - putting images on the screen: what the opaque
// and transparent copies write, how they are cut at every edge of the
// screen, and the screen's nesting lock, the pictures it hands to the window
// and clearing.
// Platform layer tests, on the headless backend with a 10 x 8 screen.

#include "platform/image.h"

#include <gtest/gtest.h>

#include "support/picture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "platform/screenPage.h"
#include "support/smallScreen.h"

namespace {

// Draws on a small headless screen and compares every pixel with a Picture the test works out for
// itself, so a stray write anywhere shows up as well as a missing one. Two results are looked at:
// the screen's own pixels, and the last frame recorded for the window, which is brought up to date
// only by an outermost unlock that names lines. The tests share the screen, its lock count and the
// list of frames through the platform layer, so they note the number of frames first and check how
// far it has grown.
constexpr int testScreenWidth = 10;
constexpr int testScreenHeight = 8;
constexpr int imageBitsPerPixel = 32;
// Drops the alpha byte, which the transparent copy writes as zero: 0xC0010100 becomes 0x00010100.
constexpr std::uint32_t rgbMask = 0x00FFFFFF;



// Takes a copy, so a picture kept from before a drawing call can be compared with the screen after
// it. The rows are read as lying one after another without a gap.
Picture screenPicture() {
    const std::uint32_t* pixels = screenPixels();
    return {screenWidth(), {pixels, pixels + static_cast<std::size_t>(screenWidth()) * screenHeight()}};
}

// Needs at least one recorded frame, since back() of an empty list is undefined.
Picture lastFramePicture() {
    return {windowWidth(), *recordedFrames().back().pixels};
}

// Writes straight to the pixels without a lock, so no changed lines are named for the window; a
// test that looks at a frame afterwards needs a call that hands one over.
void fillScreen(std::uint32_t colour) {
    std::fill_n(screenPixels(), static_cast<std::size_t>(screenWidth()) * screenHeight(), colour);
}

// Alpha 0xC0 and a low 24 bits made of the column and row, so every pixel
// differs, none is transparent and the two copies write different values.
std::uint32_t distinctPixel(int x, int y) { return 0xC0000000 | (x + 1) << 16 | (y + 1) << 8 | (x * 16 + y); }

// The pixel at column 2, row 1 is 0xC0030221. At the sizes used here, up to 12 x 10, each part
// fits its byte and the green byte is never 0, so no pixel can be magenta.
OwnedImage makeDistinctImage(int width, int height) {
    OwnedImage image{createImage(width, height, 0, imageBitsPerPixel)};
    for (int y = 0; y < imageHeight(image.get()); ++y) {
        for (int x = 0; x < width; ++x) imageRow(image.get(), y)[x] = distinctPixel(x, y);
    }
    return image;
}

using CopyTest = SmallScreenTest<testScreenWidth, testScreenHeight>;

// What one pixel of the screen holds after each copy; a transparent result equal to the colour
// from before means the pixel was skipped.
struct PixelCase {
    const char* name;
    std::uint32_t imagePixel;
    std::uint32_t afterOpaque;
    std::uint32_t afterTransparent;
};

TEST_F(CopyTest, OpaqueWritesTheWholeValueAndTransparentSkipsMagentaAndClearsAlpha) {
    constexpr std::uint32_t before = 0xFF123456;
    constexpr int x = 2;
    constexpr int y = 3;
    // The three magentas show that alpha plays no part in the skipping, and their neighbours that
    // all 24 colour bits do. Black must come out as 0, not be taken for a skipped pixel.
    const PixelCase cases[] = {
        {"magenta, alpha FF", 0xFFFF00FF, 0xFFFF00FF, before},
        {"magenta, alpha 00", 0x00FF00FF, 0x00FF00FF, before},
        {"magenta, alpha 7F", 0x7FFF00FF, 0x7FFF00FF, before},
        {"blue one bit short of magenta", 0xFFFF00FE, 0xFFFF00FE, 0x00FF00FE},
        {"red one bit short of magenta", 0xFFFE00FF, 0xFFFE00FF, 0x00FE00FF},
        {"green one bit more than magenta", 0xFFFF01FF, 0xFFFF01FF, 0x00FF01FF},
        {"black", 0xFF000000, 0xFF000000, 0x00000000},
        {"white", 0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF},
        {"a colour with alpha 80", 0x80ABCDEF, 0x80ABCDEF, 0x00ABCDEF},
        {"a colour with alpha 00", 0x00ABCDEF, 0x00ABCDEF, 0x00ABCDEF},
    };
    for (const PixelCase& c : cases) {
        const OwnedImage image{createImage(1, 1, c.imagePixel, imageBitsPerPixel)};
        ASSERT_NE(image, nullptr) << c.name;
        Picture expected{testScreenWidth, std::vector<std::uint32_t>(testScreenWidth * testScreenHeight, before)};
        // Index 3 * 10 + 2 = 32. The reference stays valid because the vector is never resized;
        // only this pixel may differ from the fill.
        std::uint32_t& changed = expected.pixels[y * testScreenWidth + x];

        fillScreen(before);
        copyImageOpaque(x, y, image.get());
        changed = c.afterOpaque;
        EXPECT_EQ(screenPicture(), expected) << "opaque, " << c.name;

        // Filled again, or a skipped magenta would leave the opaque copy's result on the screen
        // instead of the colour from before.
        fillScreen(before);
        copyImageTransparent(x, y, image.get());
        changed = c.afterTransparent;
        EXPECT_EQ(screenPicture(), expected) << "transparent, " << c.name;
    }
}

// The position is that of the image's top-left corner and may lie off the screen; a case that
// gives no size uses a 4 x 3 image.
struct ClipCase {
    const char* name;
    int x;
    int y;
    int imageWidth = 4;
    int imageHeight = 3;
};

TEST_F(CopyTest, CopiesAreCutAtEveryEdgeOfTheScreenAndReachTheWindowWhole) {
    const ClipCase cases[] = {
        {"inside", 3, 2},
        {"touching the top-left corner", 0, 0},
        {"touching the bottom-right corner", 6, 5},
        {"cut at the left", -2, 2},
        {"cut at the right", 8, 2},
        {"cut at the top", 3, -1},
        {"cut at the bottom", 3, 6},
        {"cut at the top-left corner", -3, -2},
        {"cut at the top-right corner", 8, -2},
        {"cut at the bottom-left corner", -3, 7},
        {"cut at the bottom-right corner", 9, 7},
        {"just left of the screen", -4, 2},
        {"just right of the screen", 10, 2},
        {"just above the screen", 3, -3},
        {"just below the screen", 3, 8},
        {"far left and above", INT_MIN, INT_MIN},
        {"far right and below", INT_MAX, INT_MAX},
        {"far left, in the rows", INT_MIN, 2},
        {"far below, in the columns", 3, INT_MAX},
        {"larger than the screen, over every edge", -1, -1, 12, 10},
    };
    for (const ClipCase& c : cases) {
        const OwnedImage image = makeDistinctImage(c.imageWidth, c.imageHeight);
        ASSERT_NE(image, nullptr) << c.name;
        for (const bool transparent : {false, true}) {
            Picture expected{testScreenWidth, std::vector<std::uint32_t>(testScreenWidth * testScreenHeight,
                                                                         screenBackgroundColour)};
            // The expected picture is found pixel by pixel rather than by cutting a rectangle, so
            // it shares no clipping arithmetic with the copies. With x = -2, columns 0 and 1 fall
            // off the screen and columns 2 and 3 land on 0 and 1.
            for (int row = 0; row < c.imageHeight; ++row) {
                for (int column = 0; column < c.imageWidth; ++column) {
                    // Widened before adding, because INT_MAX + 1 would overflow an int.
                    const long long screenX = static_cast<long long>(c.x) + column;
                    const long long screenY = static_cast<long long>(c.y) + row;
                    if (screenX < 0 || screenX >= testScreenWidth || screenY < 0 || screenY >= testScreenHeight) {
                        continue;
                    }
                    const std::uint32_t pixel = distinctPixel(column, row);
                    expected.pixels[screenY * testScreenWidth + screenX] = transparent ? pixel & rgbMask : pixel;
                }
            }
            // Also gives the window a frame of pure background, which is what a copy wholly off
            // the screen must leave as the last frame.
            clearScreen();
            if (transparent) {
                copyImageTransparent(c.x, c.y, image.get());
            } else {
                copyImageOpaque(c.x, c.y, image.get());
            }
            const char* kind = transparent ? "transparent, " : "opaque, ";
            // The window, shown the cleared screen before, takes only the lines the copy says it changed.
            EXPECT_EQ(lastFramePicture(), expected) << "window, " << kind << c.name;
            // Both are compared because a copy that named too few lines would leave the screen
            // right and the window out of date.
            EXPECT_EQ(screenPicture(), expected) << kind << c.name;
        }
    }
}

TEST_F(CopyTest, TheEmptyHandleDrawsNothing) {
    fillScreen(0xFF123456);
    const Picture before = screenPicture();
    const std::size_t frames = recordedFrames().size();
    copyImageOpaque(0, 0, nullptr);
    copyImageTransparent(0, 0, nullptr);
    EXPECT_EQ(screenPicture(), before);
    EXPECT_EQ(recordedFrames().size(), frames);
    // An early return for the empty handle must not leave the lock held.
    EXPECT_EQ(screenLockCount(), 0);

    destroyImage(nullptr);
    EXPECT_TRUE(destroyedImages().empty());
}

TEST_F(CopyTest, OnlyTheOutermostUnlockHandsThePictureToTheWindow) {
    const OwnedImage image = makeDistinctImage(4, 3);
    ASSERT_NE(image, nullptr);
    const std::size_t frames = recordedFrames().size();

    copyImageOpaque(1, 1, image.get());
    ASSERT_EQ(recordedFrames().size(), frames + 1) << "a copy on its own is shown at once";
    EXPECT_EQ(lastFramePicture(), screenPicture());

    lockScreen();
    lockScreen();
    EXPECT_EQ(screenLockCount(), 2);
    screenPixels()[0] = 0xFF0000FF;
    unlockScreen(0, 0);
    EXPECT_EQ(screenLockCount(), 1);
    copyImageTransparent(5, 4, image.get());
    clearScreen();
    copyImageOpaque(6, 5, image.get());
    EXPECT_EQ(recordedFrames().size(), frames + 1) << "nothing is shown while the outer lock is held";
    EXPECT_EQ(screenLockCount(), 1);

    unlockScreen(0, 0);
    EXPECT_EQ(screenLockCount(), 0);
    ASSERT_EQ(recordedFrames().size(), frames + 2);
    EXPECT_EQ(lastFramePicture(), screenPicture());
}

TEST_F(CopyTest, AnUnlockWithoutALockDoesNotUnbalanceTheCount) {
    const std::size_t frames = recordedFrames().size();
    // Names the whole screen, yet hands over no picture. Were the count to fall to -1, the next
    // lock would only bring it back to 0 and its unlock would no longer be the outermost one.
    unlockScreen(0, testScreenHeight - 1);
    EXPECT_EQ(screenLockCount(), 0);
    EXPECT_EQ(recordedFrames().size(), frames);

    lockScreen();
    screenPixels()[0] = 0xFF00FF00;
    unlockScreen(0, 0);
    EXPECT_EQ(screenLockCount(), 0);
    ASSERT_EQ(recordedFrames().size(), frames + 1);
    EXPECT_EQ(lastFramePicture(), screenPicture());
}

TEST_F(CopyTest, AnOutermostUnlockShowsAPictureOnlyWhenSomeHolderNamedALineOfTheScreen) {
    const struct {
        const char* name;
        int firstLine;
        int lastLine;
        bool shown;
    } cases[] = {
        {"lines above the screen", -5, -1, false},
        {"lines below the screen", testScreenHeight, testScreenHeight + 20, false},
        {"no lines: the last before the first", 3, 2, false},
        {"lines reaching the top line from above", -5, 0, true},
        {"the bottom line alone", testScreenHeight - 1, testScreenHeight - 1, true},
    };
    for (const auto& c : cases) {
        const std::size_t frames = recordedFrames().size();
        lockScreen();
        lockScreen();
        // The inner unlock names the lines under test and the outer one none, so a frame depends
        // on the inner range being remembered.
        unlockScreen(c.firstLine, c.lastLine);
        unlockScreen(testScreenHeight, testScreenHeight);  // names nothing
        EXPECT_EQ(recordedFrames().size(), frames + (c.shown ? 1 : 0)) << c.name;
    }
}

TEST_F(CopyTest, ClearScreenFillsWithTheBackgroundAndShowsIt) {
    const Picture black{testScreenWidth,
                        std::vector<std::uint32_t>(testScreenWidth * testScreenHeight, screenBackgroundColour)};
    fillScreen(0x00FFFFFF);
    // Counted after the fill, so the one new frame can only come from the clear.
    const std::size_t frames = recordedFrames().size();
    clearScreen();
    EXPECT_EQ(screenPicture(), black);
    ASSERT_EQ(recordedFrames().size(), frames + 1);
    // The whole frame must match, so the clear has to name every line and not just some of them.
    EXPECT_EQ(lastFramePicture(), black);
    EXPECT_EQ(screenLockCount(), 0);
}

}  // namespace

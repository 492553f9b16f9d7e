// tests/platform/screenTest.cpp - putting images on the screen, and the
// drawing that waits on the page. The copies, on a 10 x 8 screen: what the
// opaque and transparent copies write, how they are cut at every edge of the
// screen, and the screen's nesting lock, the pictures it hands to the window
// and clearing. The waiting drawing, on a 10 x 70 screen: done in order when
// the page is needed, and left out only when the frame repeats the picture
// the page already holds, each frame checked against a plain model of the
// same copies.
// Platform layer tests, on the headless backend.

#include "platform/screen.h"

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
#include "platform/image.h"
#include "platform/screenPage.h"
#include "support/smallScreen.h"

namespace {

// Both fixtures share this width, and the tests and the model use it as the row stride, so pixel
// (x, y) sits at y * 10 + x whichever screen height is in use.
constexpr int testScreenWidth = 10;
constexpr int copyScreenHeight = 8;   // small enough to state every pixel a copy leaves
constexpr int pageScreenHeight = 70;  // room for a frame of overlapping copies
constexpr int imageBitsPerPixel = 32;
// Drops the alpha byte. A transparent copy is expected to ignore alpha when it looks for the
// transparent colour and to write 0 there, while an opaque copy keeps all 32 bits.
constexpr std::uint32_t rgbMask = 0x00FFFFFF;

// The copies, on the 10 x 8 screen.

Picture screenPicture() {
    // Takes a copy of the page, so a picture saved before a call stays as it was when the call
    // draws.
    const std::uint32_t* pixels = screenPixels();
    return {screenWidth(), {pixels, pixels + static_cast<std::size_t>(screenWidth()) * screenHeight()}};
}

// Needs at least one recorded frame; callers draw something first or assert the frame count.
Picture lastFramePicture() { return {windowWidth(), *recordedFrames().back().pixels}; }

// Writes the page with no lock or unlock around it, so no changed lines are named for the window.
// Tests that use it therefore compare the page itself, or take their frame count after the fill.
void fillScreen(std::uint32_t colour) {
    std::fill_n(screenPixels(), static_cast<std::size_t>(screenWidth()) * screenHeight(), colour);
}

// Alpha 0xC0 and a low 24 bits made of the column and row, so every pixel
// differs, none is transparent and the two copies write different values.
std::uint32_t distinctPixel(int x, int y) { return 0xC0000000 | (x + 1) << 16 | (y + 1) << 8 | (x * 16 + y); }

// Column 3, row 2 becomes 0xC0040332: 4 in the red byte, 3 in the green, 3 * 16 + 2 = 0x32 in the
// blue. Columns and rows must stay below 16 to keep the blue byte from spilling into the green;
// the largest image here is 12 x 10.
OwnedImage makeDistinctImage(int width, int height) {
    OwnedImage image{createImage(width, height, 0, imageBitsPerPixel)};
    for (int y = 0; y < imageHeight(image.get()); ++y) {
        for (int x = 0; x < width; ++x) imageRow(image.get(), y)[x] = distinctPixel(x, y);
    }
    return image;
}

using CopyTest = SmallScreenTest<testScreenWidth, copyScreenHeight>;

// What the one touched screen pixel holds after each kind of copy; `before` in the last column
// means the transparent copy left it alone.
struct PixelCase {
    const char* name;
    std::uint32_t imagePixel;
    std::uint32_t afterOpaque;
    std::uint32_t afterTransparent;
};

// Each 1 x 1 image is copied to (2, 3), which is index 3 * 10 + 2 = 32. The whole page is
// compared, so a write to any neighbouring pixel fails the case too.
TEST_F(CopyTest, OpaqueWritesTheWholeValueAndTransparentSkipsMagentaAndClearsAlpha) {
    // The alpha of FF tells a skipped pixel from a written one, because the transparent copy
    // writes alpha 00.
    constexpr std::uint32_t before = 0xFF123456;
    constexpr int x = 2;
    constexpr int y = 3;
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
        Picture expected{testScreenWidth, std::vector<std::uint32_t>(testScreenWidth * copyScreenHeight, before)};
        // A reference into the expected picture, set once for each copy. It stays valid because
        // the vector is not resized while it is in use.
        std::uint32_t& changed = expected.pixels[y * testScreenWidth + x];

        fillScreen(before);
        copyImageOpaque(x, y, image.get());
        changed = c.afterOpaque;
        EXPECT_EQ(screenPicture(), expected) << "opaque, " << c.name;

        // The page must be filled again: the opaque copy has just left its value at this place,
        // and a skipped magenta pixel would show that instead of `before`.
        fillScreen(before);
        copyImageTransparent(x, y, image.get());
        changed = c.afterTransparent;
        EXPECT_EQ(screenPicture(), expected) << "transparent, " << c.name;
    }
}

// Most cases use the default 4 x 3 image. On the 10 x 8 screen it still fits whole at (6, 5),
// since 6 + 4 = 10 and 5 + 3 = 8; at x = -4 or x = 10 it lies just outside.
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
            Picture expected{testScreenWidth,
                             std::vector<std::uint32_t>(testScreenWidth * copyScreenHeight, screenBackgroundColour)};
            // Builds the expected picture pixel by pixel, cutting each one on its own. At (-3,
            // -2), for example, only column 3 of row 2 reaches the screen, at (0, 0).
            for (int row = 0; row < c.imageHeight; ++row) {
                for (int column = 0; column < c.imageWidth; ++column) {
                    // Widened before adding: INT_MAX plus a column greater than 0 would overflow
                    // an int.
                    const long long screenX = static_cast<long long>(c.x) + column;
                    const long long screenY = static_cast<long long>(c.y) + row;
                    if (screenX < 0 || screenX >= testScreenWidth || screenY < 0 || screenY >= copyScreenHeight) {
                        continue;
                    }
                    const std::uint32_t pixel = distinctPixel(column, row);
                    // For the image pixel 0xC0040332 the opaque copy should leave exactly that
                    // value and the transparent one 0x00040332, so mixing up the two copies fails
                    // every case that touches the screen.
                    expected.pixels[screenY * testScreenWidth + screenX] = transparent ? pixel & rgbMask : pixel;
                }
            }
            // No lock is held, so the cleared picture reaches the window at once. A copy that lies
            // wholly outside the screen must leave that picture as the last frame, which is then
            // the expected one.
            clearScreen();
            if (transparent) {
                copyImageTransparent(c.x, c.y, image.get());
            } else {
                copyImageOpaque(c.x, c.y, image.get());
            }
            const char* kind = transparent ? "transparent, " : "opaque, ";
            // The window, shown the cleared screen before, takes only the lines the copy says it changed.
            EXPECT_EQ(lastFramePicture(), expected) << "window, " << kind << c.name;
            EXPECT_EQ(screenPicture(), expected) << kind << c.name;
        }
    }
}

TEST_F(CopyTest, TheEmptyHandleDrawsNothing) {
    fillScreen(0xFF123456);
    const Picture before = screenPicture();
    // Counted after the fill, so that any further frame would have to come from the two copies
    // below.
    const std::size_t frames = recordedFrames().size();
    copyImageOpaque(0, 0, nullptr);
    copyImageTransparent(0, 0, nullptr);
    EXPECT_EQ(screenPicture(), before);
    EXPECT_EQ(recordedFrames().size(), frames);
    EXPECT_EQ(screenLockCount(), 0);

    destroyImage(nullptr);
    EXPECT_TRUE(destroyedImages().empty());
}

// Frame counts are taken relative to the start, and the lock count is checked beside them: a copy
// or a clear inside a lock must leave the count as it found it.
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
    unlockScreen(0, copyScreenHeight - 1);
    EXPECT_EQ(screenLockCount(), 0);
    EXPECT_EQ(recordedFrames().size(), frames);

    // A normal pair must still work after the stray unlock. Had that one taken the count to -1,
    // this lock would raise it only to 0 and the pair would no longer begin and end at the
    // outermost level.
    lockScreen();
    screenPixels()[0] = 0xFF00FF00;
    unlockScreen(0, 0);
    EXPECT_EQ(screenLockCount(), 0);
    ASSERT_EQ(recordedFrames().size(), frames + 1);
    EXPECT_EQ(lastFramePicture(), screenPicture());
}

// The last line is inclusive: 7 to 7 names the bottom line. No pixel is written between lock and
// unlock, so whether a frame appears depends on the named lines and not on a changed page.
TEST_F(CopyTest, AnOutermostUnlockShowsAPictureOnlyWhenSomeHolderNamedALineOfTheScreen) {
    const struct {
        const char* name;
        int firstLine;
        int lastLine;
        bool shown;
    } cases[] = {
        {"lines above the screen", -5, -1, false},
        {"lines below the screen", copyScreenHeight, copyScreenHeight + 20, false},
        {"no lines: the last before the first", 3, 2, false},
        {"lines reaching the top line from above", -5, 0, true},
        {"the bottom line alone", copyScreenHeight - 1, copyScreenHeight - 1, true},
    };
    for (const auto& c : cases) {
        const std::size_t frames = recordedFrames().size();
        lockScreen();
        lockScreen();
        unlockScreen(c.firstLine, c.lastLine);
        unlockScreen(copyScreenHeight, copyScreenHeight);  // names nothing
        EXPECT_EQ(recordedFrames().size(), frames + (c.shown ? 1 : 0)) << c.name;
    }
}

// With no lock held, one clear must give exactly one frame and leave the lock count at 0.
TEST_F(CopyTest, ClearScreenFillsWithTheBackgroundAndShowsIt) {
    const Picture black{testScreenWidth,
                        std::vector<std::uint32_t>(testScreenWidth * copyScreenHeight, screenBackgroundColour)};
    fillScreen(0x00FFFFFF);
    const std::size_t frames = recordedFrames().size();
    clearScreen();
    EXPECT_EQ(screenPicture(), black);
    ASSERT_EQ(recordedFrames().size(), frames + 1);
    EXPECT_EQ(lastFramePicture(), black);
    EXPECT_EQ(screenLockCount(), 0);
}

// The drawing that waits on the page, on the 10 x 70 screen.

// An image and the pixels the model believes it holds.
struct ModelImage {
    Image image = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// An odd seed gives an image with transparent pixels, an even one an image without. The seed is
// also the red byte, so images with different seeds differ in every opaque pixel: with seed 2,
// column 1 of row 3 is 0xC0020301.
ModelImage makeImage(int width, int height, std::uint32_t seed) {
    ModelImage model{createImage(width, height, 0, 32), width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Every third pixel of the odd images is transparent.
            const bool transparent = (seed & 1) != 0 && (x + 2 * y) % 3 == 0;
            // Transparent pixels carry alpha 80, which an opaque copy must write along with the
            // colour.
            const std::uint32_t pixel = transparent
                                            ? 0x80000000 | transparentColour
                                            : 0xC0000000 | (seed << 16) | static_cast<std::uint32_t>(y << 8 | x);
            model.pixels.push_back(pixel);
            imageRow(model.image, y)[x] = pixel;
        }
    }
    return model;
}

// Changes model and image together. The call to imageRow is the only one here that the platform
// sees, so it is there that copies still waiting on this image have to be drawn, before the new
// value is stored.
void setPixel(ModelImage& model, int x, int y, std::uint32_t pixel) {
    model.pixels[static_cast<std::size_t>(y) * model.width + x] = pixel;
    imageRow(model.image, y)[x] = pixel;
}

// Points to the model and not to its handle, so a frame built earlier draws the new image once the
// model has been given another one.
struct Step {
    ModelImage* image;  // nullptr: clearScreen
    int x;
    int y;
    bool transparent;
};

// Applies the steps at once and in order, with nothing waiting or left out, which makes it the
// yardstick for the page. `picture` is the state before the first step, so whatever the steps
// don't cover carries over from the caller's last picture.
std::vector<std::uint32_t> modelPicture(const std::vector<Step>& steps, std::vector<std::uint32_t> picture) {
    for (const Step& step : steps) {
        if (step.image == nullptr) {
            // A clear ignores the step's position and its transparent flag.
            std::fill(picture.begin(), picture.end(), screenBackgroundColour);
            continue;
        }
        for (int row = 0; row < step.image->height; ++row) {
            for (int column = 0; column < step.image->width; ++column) {
                const int x = step.x + column;
                const int y = step.y + row;
                // The check must come before the index is formed: x = 10 would otherwise land in
                // column 0 of the next line.
                if (x < 0 || y < 0 || x >= testScreenWidth || y >= pageScreenHeight) continue;
                const std::uint32_t pixel =
                    step.image->pixels[static_cast<std::size_t>(row) * step.image->width + column];
                if (!step.transparent) {
                    picture[static_cast<std::size_t>(y) * testScreenWidth + x] = pixel;
                } else if ((pixel & rgbMask) != transparentColour) {
                    picture[static_cast<std::size_t>(y) * testScreenWidth + x] = pixel & rgbMask;
                }
            }
        }
    }
    return picture;
}

// One frame as the frame loop draws it: all steps inside one lock.
void drawFrame(const std::vector<Step>& steps) {
    // The outer lock makes the whole list one frame; without it each clear and each copy would
    // show a picture of its own.
    lockScreen();
    for (const Step& step : steps) {
        if (step.image == nullptr) {
            clearScreen();
        } else if (step.transparent) {
            copyImageTransparent(step.x, step.y, step.image->image);
        } else {
            copyImageOpaque(step.x, step.y, step.image->image);
        }
    }
    // Names all 70 lines, whatever the steps touched, so the frame is handed over even if its
    // drawing was the same as before.
    unlockScreen(0, pageScreenHeight - 1);
}

using ScreenTest = SmallScreenTest<testScreenWidth, pageScreenHeight>;

// What happens between the first and the second frame of a case.
enum class Between {
    nothing,
    moveCopy,
    addCopy,
    leaveOutCopy,
    uncoverColumn,
    uncoverLine,
    changePixels,
    writeThroughPage,
    replaceImage,
    swapOrder,
};

struct RepeatCase {
    const char* name;
    Between change;
};

// Each case draws three frames: the first as a baseline, the second after the change, and the
// third as a plain repeat of the second. A change overlooked as a repeat shows up in the second
// frame, and a wrongly skipped or stale drawing in the third.
TEST_F(ScreenTest, EveryFrameShowsItsOwnCopiesWhateverChangedSinceTheFrameBefore) {
    const RepeatCase cases[] = {
        {"the same frame again", Between::nothing},
        {"one copy moved by a pixel", Between::moveCopy},
        {"a copy added between two", Between::addCopy},
        {"a copy left out", Between::leaveOutCopy},
        {"the background one column short of covering the page", Between::uncoverColumn},
        {"the background one line short of covering the page", Between::uncoverLine},
        {"pixels changed through imageRow, opaque to transparent and back", Between::changePixels},
        {"the page written through screenPixels, as text is", Between::writeThroughPage},
        {"an image destroyed and another made in its place", Between::replaceImage},
        {"two overlapping copies in the other order", Between::swapOrder},
    };
    for (const RepeatCase& c : cases) {
        // A background that covers the page, two transparent sprites over it
        // (the second cut at the bottom edge), and an opaque block between
        // them that overlaps the first.
        ModelImage wall = makeImage(testScreenWidth + 2, pageScreenHeight + 2, 2);
        ModelImage stripes = makeImage(6, 40, 3);
        ModelImage block = makeImage(4, 9, 4);
        // The cases below rely on these positions: 0 is the clear, 1 the wall, 2 the first
        // stripes, 3 the block, 4 the second stripes. The 12 x 72 wall at (-1, -1) reaches one
        // pixel past every edge, so nothing of the clear is left visible.
        std::vector<Step> frame{{nullptr, 0, 0, false},
                                {&wall, -1, -1, false},
                                {&stripes, 2, 20, true},
                                {&block, 3, 28, false},
                                {&stripes, 5, 50, true}};
        std::vector<std::uint32_t> expected(testScreenWidth * pageScreenHeight, screenBackgroundColour);
        for (int repeat = 0; repeat < 3; ++repeat) {
            if (repeat == 1) {
                switch (c.change) {
                case Between::nothing: break;
                case Between::moveCopy: frame[3].x += 1; break;
                // Goes in ahead of the block, so the steps after it move back by one. The block
                // has no transparent pixels, but this copy must still clear their alpha.
                case Between::addCopy: frame.insert(frame.begin() + 3, {&block, 1, 60, true}); break;
                // Removes the first stripes; the block that covered part of them stays.
                case Between::leaveOutCopy: frame.erase(frame.begin() + 2); break;
                // The wall now spans columns 1 to 12, so column 0 must show the background colour
                // from the clear.
                case Between::uncoverColumn: frame[1].x = 1; break;
                case Between::uncoverLine: frame[1].y = -3; break;
                case Between::changePixels:
                    setPixel(stripes, 1, 12, 0x00FF00FF);  // was opaque
                    setPixel(stripes, 0, 0, 0xFF123456);   // was transparent
                    break;
                case Between::writeThroughPage: screenPixels()[31 * testScreenWidth + 4] = 0xFFABCDEF; break;
                case Between::replaceImage:
                    // The new block has the same size and may even be given the same handle, so
                    // only its pixels are sure to tell it from the old one. `frame` points to
                    // `block` and picks up the new handle by itself.
                    destroyImage(block.image);
                    block = makeImage(4, 9, 6);
                    break;
                case Between::swapOrder: std::swap(frame[2], frame[3]); break;
                }
            }
            drawFrame(frame);
            // Starts from the previous frame's picture, as the page does.
            expected = modelPicture(frame, expected);
            ASSERT_FALSE(recordedFrames().empty());
            EXPECT_TRUE(*recordedFrames().back().pixels == expected) << c.name << ", frame " << repeat + 1;
        }
        for (const ModelImage* model : {&wall, &stripes, &block}) destroyImage(model->image);
    }
}

// Everything happens inside one lock, so both copies can still be waiting when their image is
// changed and then destroyed. Each must show the pixels the image had when the copy was called.
TEST_F(ScreenTest, DrawingWaitingInALockIsDoneBeforeItsImageChangesOrGoes) {
    ModelImage sprite = makeImage(4, 40, 5);
    std::vector<std::uint32_t> expected(testScreenWidth * pageScreenHeight, screenBackgroundColour);
    lockScreen();
    clearScreen();
    copyImageTransparent(1, 10, sprite.image);
    // Must be computed before setPixel, because the model reads the sprite's pixels at the time of
    // the call.
    expected = modelPicture({{nullptr, 0, 0, false}, {&sprite, 1, 10, true}}, expected);
    setPixel(sprite, 1, 0, 0xFF0000FF);  // after the copy: not in this picture
    // This copy does show the change: the new pixel appears at (6, 30), while the first copy keeps
    // the old colour at (2, 10).
    copyImageOpaque(5, 30, sprite.image);
    expected = modelPicture({{&sprite, 5, 30, false}}, expected);
    destroyImage(sprite.image);  // the second copy still needs its pixels
    unlockScreen(0, pageScreenHeight - 1);
    // Drawing the waiting copies early may change the page but must not show it: the one unlock
    // gives the one frame.
    ASSERT_EQ(recordedFrames().size(), 1u);
    EXPECT_TRUE(*recordedFrames().back().pixels == expected);
}

// A window of a new size is painted again from the page, but only while the
// page still holds the picture last handed to it.
TEST_F(ScreenTest, ThePageServesAsTheShownPictureOnlyUntilAFrameChangesIt) {
    ModelImage sprite = makeImage(4, 40, 7);
    EXPECT_EQ(shownPicture(), nullptr) << "before the first picture";
    drawFrame({{nullptr, 0, 0, false}, {&sprite, 2, 5, false}});
    // A copy of its own, to compare with after later frames have been recorded.
    const std::vector<std::uint32_t> first = *recordedFrames().back().pixels;
    // Asks for the picture anew at each call, since the answer changes between null and the page
    // as the test goes on. The null check has to come before the comparison.
    auto holdsFirst = [&] {
        const std::uint32_t* picture = shownPicture();
        return picture != nullptr && std::equal(first.begin(), first.end(), picture);
    };
    EXPECT_TRUE(holdsFirst()) << "after the first picture";

    // A frame's drawing waits until its unlock: the page is still the picture.
    lockScreen();
    clearScreen();
    copyImageOpaque(0, 30, sprite.image);
    EXPECT_TRUE(holdsFirst()) << "while the next frame's drawing waits";
    // Text writes the page at once, so a half-drawn page is no picture to show.
    screenPixels()[0] = 0xFF654321;
    EXPECT_EQ(shownPicture(), nullptr) << "while a frame is half drawn on the page";
    // Handing the frame over makes the page a whole picture again, now the second one, so the
    // comparison below is with the latest recorded frame and no longer with `first`.
    unlockScreen(0, pageScreenHeight - 1);
    const std::uint32_t* picture = shownPicture();
    ASSERT_NE(picture, nullptr) << "the frame handed over";
    EXPECT_TRUE(std::equal(recordedFrames().back().pixels->begin(), recordedFrames().back().pixels->end(), picture));
    destroyImage(sprite.image);
}

}  // namespace

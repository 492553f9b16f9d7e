// tests/platform/screenTest.cpp - the drawing that waits on the page: done
// in order when the page is needed, and left out only when the frame
// repeats the picture the page already holds. Each frame is checked against
// a plain model of the same copies.
// Platform layer tests, on the headless backend with a 10 x 70 screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/screenPage.h"
#include "support/smallScreen.h"

namespace {

constexpr int testScreenWidth = 10;
constexpr int testScreenHeight = 70;
constexpr std::uint32_t rgbMask = 0x00FFFFFF;

// An image and the pixels the model believes it holds.
struct ModelImage {
    Image image = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

ModelImage makeImage(int width, int height, std::uint32_t seed) {
    ModelImage model{createImage(width, height, 0, 32), width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Every third pixel of the odd images is transparent.
            const bool transparent = (seed & 1) != 0 && (x + 2 * y) % 3 == 0;
            const std::uint32_t pixel = transparent ? 0x80000000 | transparentColour
                                                    : 0xC0000000 | (seed << 16) | static_cast<std::uint32_t>(y << 8 | x);
            model.pixels.push_back(pixel);
            imageRow(model.image, y)[x] = pixel;
        }
    }
    return model;
}

void setPixel(ModelImage& model, int x, int y, std::uint32_t pixel) {
    model.pixels[static_cast<std::size_t>(y) * model.width + x] = pixel;
    imageRow(model.image, y)[x] = pixel;
}

struct Step {
    ModelImage* image;  // nullptr: clearScreen
    int x;
    int y;
    bool transparent;
};

std::vector<std::uint32_t> modelPicture(const std::vector<Step>& steps, std::vector<std::uint32_t> picture) {
    for (const Step& step : steps) {
        if (step.image == nullptr) {
            std::fill(picture.begin(), picture.end(), screenBackgroundColour);
            continue;
        }
        for (int row = 0; row < step.image->height; ++row) {
            for (int column = 0; column < step.image->width; ++column) {
                const int x = step.x + column;
                const int y = step.y + row;
                if (x < 0 || y < 0 || x >= testScreenWidth || y >= testScreenHeight) continue;
                const std::uint32_t pixel = step.image->pixels[static_cast<std::size_t>(row) * step.image->width + column];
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
    unlockScreen(0, testScreenHeight - 1);
}

using ScreenTest = SmallScreenTest<testScreenWidth, testScreenHeight>;

enum class Between { nothing, moveCopy, uncoverColumn, changePixels, writeThroughPage, replaceImage, swapOrder };

struct RepeatCase {
    const char* name;
    Between change;
};

TEST_F(ScreenTest, EveryFrameShowsItsOwnCopiesWhateverChangedSinceTheFrameBefore) {
    const RepeatCase cases[] = {
        {"the same frame again", Between::nothing},
        {"one copy moved by a pixel", Between::moveCopy},
        {"the background one column short of covering the page", Between::uncoverColumn},
        {"pixels changed through imageRow, opaque to transparent and back", Between::changePixels},
        {"the page written through screenPixels, as text is", Between::writeThroughPage},
        {"an image destroyed and another made in its place", Between::replaceImage},
        {"two overlapping copies in the other order", Between::swapOrder},
    };
    for (const RepeatCase& c : cases) {
        // A background that covers the page, two transparent sprites over it
        // (the second cut at the bottom edge), and an opaque block between
        // them that overlaps the first.
        ModelImage wall = makeImage(testScreenWidth + 2, testScreenHeight + 2, 2);
        ModelImage stripes = makeImage(6, 40, 3);
        ModelImage block = makeImage(4, 9, 4);
        std::vector<Step> frame{{nullptr, 0, 0, false},      {&wall, -1, -1, false},   {&stripes, 2, 20, true},
                                {&block, 3, 28, false},      {&stripes, 5, 50, true}};
        std::vector<std::uint32_t> expected(testScreenWidth * testScreenHeight, screenBackgroundColour);
        for (int repeat = 0; repeat < 3; ++repeat) {
            if (repeat == 1) {
                switch (c.change) {
                case Between::nothing: break;
                case Between::moveCopy: frame[3].x += 1; break;
                case Between::uncoverColumn: frame[1].x = 1; break;
                case Between::changePixels:
                    setPixel(stripes, 1, 12, 0x00FF00FF);  // was opaque
                    setPixel(stripes, 0, 0, 0xFF123456);   // was transparent
                    break;
                case Between::writeThroughPage: screenPixels()[31 * testScreenWidth + 4] = 0xFFABCDEF; break;
                case Between::replaceImage:
                    destroyImage(block.image);
                    block = makeImage(4, 9, 6);
                    break;
                case Between::swapOrder: std::swap(frame[2], frame[3]); break;
                }
            }
            drawFrame(frame);
            expected = modelPicture(frame, expected);
            ASSERT_FALSE(recordedFrames().empty());
            EXPECT_TRUE(*recordedFrames().back().pixels == expected) << c.name << ", frame " << repeat + 1;
        }
        for (const ModelImage* model : {&wall, &stripes, &block}) destroyImage(model->image);
    }
}

TEST_F(ScreenTest, DrawingWaitingInALockIsDoneBeforeItsImageChangesOrGoes) {
    ModelImage sprite = makeImage(4, 40, 5);
    std::vector<std::uint32_t> expected(testScreenWidth * testScreenHeight, screenBackgroundColour);
    lockScreen();
    clearScreen();
    copyImageTransparent(1, 10, sprite.image);
    expected = modelPicture({{nullptr, 0, 0, false}, {&sprite, 1, 10, true}}, expected);
    setPixel(sprite, 1, 0, 0xFF0000FF);  // after the copy: not in this picture
    copyImageOpaque(5, 30, sprite.image);
    expected = modelPicture({{&sprite, 5, 30, false}}, expected);
    destroyImage(sprite.image);  // the second copy still needs its pixels
    unlockScreen(0, testScreenHeight - 1);
    ASSERT_EQ(recordedFrames().size(), 1u);
    EXPECT_TRUE(*recordedFrames().back().pixels == expected);
}

// A window of a new size is painted again from the page, but only while the
// page still holds the picture last handed to it.
TEST_F(ScreenTest, ThePageServesAsTheShownPictureOnlyUntilAFrameChangesIt) {
    ModelImage sprite = makeImage(4, 40, 7);
    EXPECT_EQ(shownPicture(), nullptr) << "before the first picture";
    drawFrame({{nullptr, 0, 0, false}, {&sprite, 2, 5, false}});
    const std::vector<std::uint32_t> first = *recordedFrames().back().pixels;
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
    unlockScreen(0, testScreenHeight - 1);
    const std::uint32_t* picture = shownPicture();
    ASSERT_NE(picture, nullptr) << "the frame handed over";
    EXPECT_TRUE(std::equal(recordedFrames().back().pixels->begin(), recordedFrames().back().pixels->end(), picture));
    destroyImage(sprite.image);
}

}  // namespace

// tests/platform/textTest.cpp - lines printed in the 8 x 8 font: where their
// cells go, and that the window shows them as the page holds them.
// Platform layer tests, on the headless backend with a screen of three text
// columns, two text rows and four lines below that make no whole cell.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/font8x8.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "support/smallScreen.h"

namespace {

constexpr int textColumns = 3;
constexpr int textRows = 2;
constexpr int testScreenWidth = textColumns * textCellPixels;
constexpr int testScreenHeight = textRows * textCellPixels + 4;

using TextTest = SmallScreenTest<testScreenWidth, testScreenHeight>;

// The picture of a cleared screen with `rows` printed into its cells, row
// after row from the top-left cell.
std::vector<std::uint32_t> pictureWithText(const std::vector<std::string>& rows) {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(testScreenWidth) * testScreenHeight,
                                       screenBackgroundColour);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const GlyphRows& glyph = glyphRows(static_cast<unsigned char>(rows[row][column]));
            for (int line = 0; line < textCellPixels; ++line) {
                for (int bit = 0; bit < textCellPixels; ++bit) {
                    const bool set = (glyph[line] >> (textCellPixels - 1 - bit)) & 1U;
                    const std::size_t y = row * textCellPixels + static_cast<std::size_t>(line);
                    const std::size_t x = column * textCellPixels + static_cast<std::size_t>(bit);
                    picture[y * testScreenWidth + x] = set ? screenForegroundColour : screenBackgroundColour;
                }
            }
        }
    }
    return picture;
}

// The last picture the window was handed.
const std::vector<std::uint32_t>& lastFramePixels() {
    EXPECT_FALSE(recordedFrames().empty());
    return *recordedFrames().back().pixels;
}

}  // namespace

TEST_F(TextTest, LinesWrapAtTheLastColumnAndRowsPastTheLastAreNotDrawn) {
    clearScreen();      // shown black: the lines printed next are all the window is handed
    printLine("abcd");  // "d" goes on at the start of the second row
    EXPECT_EQ(lastFramePixels(), pictureWithText({"abc", "d"}));
    printLine("xyz");  // a third row, which the screen does not have
    EXPECT_EQ(lastFramePixels(), pictureWithText({"abc", "d"}));
}

TEST_F(TextTest, EachLineStartsARowAndClearingPutsTheCursorHome) {
    clearScreen();
    printLine("J");
    printLine("n?");
    EXPECT_EQ(lastFramePixels(), pictureWithText({"J", "n?"}));
    clearScreen();
    printLine("k");
    EXPECT_EQ(lastFramePixels(), pictureWithText({"k"}));
}

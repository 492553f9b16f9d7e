// tests/support/gameFixture.h - the whole game on the headless backend, with
// six images of exact known colours in the working directory.
//
//   background  800 x 700, backgroundColour, one magenta pixel at (5, 5)
//   tokens      80 x 80, redTokenColour / yellowTokenColour, top-left pixel
//               transparent
//   arrows      90 x 90, neutral / red / yellow arrow colours, top-left
//               pixel transparent
// A copy with the transparent colour writes alpha 0, so a token or arrow
// pixel on the screen is its colour with the top byte cleared.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "support/scratchDirectory.h"

constexpr std::uint32_t backgroundColour = 0xFF204080;
constexpr std::uint32_t redTokenColour = 0xFFD02020;
constexpr std::uint32_t yellowTokenColour = 0xFFE0D020;
constexpr std::uint32_t neutralArrowColour = 0xFF909090;
constexpr std::uint32_t redArrowColour = 0xFFF03030;
constexpr std::uint32_t yellowArrowColour = 0xFFF0F040;
constexpr std::uint32_t magenta = 0xFFFF00FF;

constexpr std::uint32_t shownByTransparentCopy(std::uint32_t colour) { return colour & 0x00FFFFFF; }

void writeGameImages();

// Runs the game to its end and returns the exit status.
int runHeadlessGame();

std::uint32_t pixelAt(const RecordedFrame& frame, int x, int y);

// What a frame shows at the centre of a cell and of a column's arrow.
std::uint32_t tokenPixel(const RecordedFrame& frame, int column, int row);
std::uint32_t arrowPixel(const RecordedFrame& frame, int column);

// Milliseconds between scripted events that keep them in separate frames.
constexpr std::int64_t frameMilliseconds = 25;
constexpr std::int64_t clickFrameMilliseconds = 175;

class GameTest : public ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        writeGameImages();
    }
};

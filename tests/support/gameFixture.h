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

// What the screen shows of each image: the background as it is, the rest
// through the transparent copy.
constexpr std::uint32_t shownBackground = backgroundColour;
constexpr std::uint32_t shownRedToken = shownByTransparentCopy(redTokenColour);
constexpr std::uint32_t shownYellowToken = shownByTransparentCopy(yellowTokenColour);
constexpr std::uint32_t shownNeutralArrow = shownByTransparentCopy(neutralArrowColour);
constexpr std::uint32_t shownRedArrow = shownByTransparentCopy(redArrowColour);
constexpr std::uint32_t shownYellowArrow = shownByTransparentCopy(yellowArrowColour);

void writeGameImages();

// Writes `name` as a `width` x `height` image of `colour` with its top-left
// pixel transparent, as the known images are.
void writeKnownImage(const char* name, int width, int height, std::uint32_t colour);

// Runs the game to its end and returns the exit status.
int runHeadlessGame();

std::uint32_t pixelAt(const RecordedFrame& frame, int x, int y);

// What a frame shows at the centre of a cell and of a column's arrow.
std::uint32_t tokenPixel(const RecordedFrame& frame, int column, int row);
std::uint32_t arrowPixel(const RecordedFrame& frame, int column);

// Milliseconds between scripted events that keep them in separate frames.
constexpr std::int64_t frameMilliseconds = 25;
constexpr std::int64_t clickFrameMilliseconds = 175;

// How a scripted left click comes after the pointer has moved over its
// column: the button goes down `pressAfterMilliseconds` later and comes up
// `heldMilliseconds` after that. The default is a tap that the frame polling
// next takes as its click.
struct ClickTiming {
    std::int64_t pressAfterMilliseconds = 0;
    std::int64_t heldMilliseconds = 1;
};

// The pointer moves over `column` (0..6) at `at`, then the left click.
void scriptClick(std::int64_t at, int column, ClickTiming timing = {});

// Red wins on the bottom row of columns 0 to 3, yellow playing column 6
// between: seven clicks from `start`, `millisecondsPerMove` apart. At
// clickFrameMilliseconds apart each tap is the click of its own frame, so the
// seventh frame places red's fourth token and ends the round.
void scriptRedWin(std::int64_t start, std::int64_t millisecondsPerMove = clickFrameMilliseconds,
                  ClickTiming timing = {});

class GameTest : public ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        writeGameImages();
    }
};

// tests/support/gameFixture.cpp - known images and running the game headless.

#include "support/gameFixture.h"

#include "flow/mainLoop.h"
#include "platform/mouse.h"
#include "presentation/layout.h"
#include "support/bmpFixture.h"

// Sets up and runs a whole game without a display: writes the pictures it loads, scripts pointer
// and button events at given times, runs it to its end and reads colours from recorded frames.
// runHeadlessGame returns only when the game has ended, so a test scripts its input beforehand.
// The frame readers sample the middle of an image, clear of its transparent corner.
void writeKnownImage(const char* name, int width, int height, std::uint32_t colour) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, colour);
    pixels[0] = magenta;
    writeBytes(name, encodeBmpPicture(width, height, pixels, 32));
}

void writeGameImages() {
    std::vector<std::uint32_t> background(static_cast<std::size_t>(screenWidthPixels) * screenHeightPixels,
                                          backgroundColour);
    // Index 5 * 800 + 5 = 4005. The pixel shows whether the background was copied whole or with
    // the transparent colour left out.
    background[5 * screenWidthPixels + 5] = magenta;
    writeBytes("Spielfeld.bmp", encodeBmpPicture(screenWidthPixels, screenHeightPixels, background, 32));
    writeKnownImage("rot.bmp", 80, 80, redTokenColour);
    writeKnownImage("gelb.bmp", 80, 80, yellowTokenColour);
    writeKnownImage("Pfeil.bmp", 90, 90, neutralArrowColour);
    writeKnownImage("Pfeilgelb.bmp", 90, 90, yellowArrowColour);
    writeKnownImage("Pfeilrot.bmp", 90, 90, redArrowColour);
}

int runHeadlessGame() {
    char name[] = "/usr/games/viererreihe";
    char* arguments[] = {name, nullptr};
    try {
        runGame(1, arguments);
    } catch (const ProcessEnded& ended) {
        // The game's exit arrives here as an exception, so the test process lives on.
        return ended.status;
    }
}

void scriptClick(std::int64_t at, int column, ClickTiming timing) {
    // Ten pixels into the column: column 3 starts at 350, so the pointer goes to 360.
    scriptPointerMove(at, columnStartPixel(column) + 10, 400);
    scriptButton(at + timing.pressAfterMilliseconds, leftButton, true);
    // With the default timing a click at 1000 presses at 1000 and releases at 1001.
    scriptButton(at + timing.pressAfterMilliseconds + timing.heldMilliseconds, leftButton, false);
}

void scriptRedWin(std::int64_t start, std::int64_t millisecondsPerMove, ClickTiming timing) {
    // Red must be to move: it takes the 1st, 3rd, 5th and 7th entries, columns 0 to 3. Yellow's
    // three tokens stack up in column 6, one short of a line.
    const int columns[] = {0, 6, 1, 6, 2, 6, 3};
    std::int64_t at = start;
    for (const int column : columns) {
        scriptClick(at, column, timing);
        at += millisecondsPerMove;
    }
}

std::uint32_t pixelAt(const RecordedFrame& frame, int x, int y) {
    return (*frame.pixels)[static_cast<std::size_t>(y) * screenWidthPixels + x];
}

std::uint32_t tokenPixel(const RecordedFrame& frame, int column, int row) {
    // Tokens are 80 pixels wide and high, so 40 is the middle; arrows are 90, hence 45 below.
    return pixelAt(frame, tokenLeftPixel(column) + 40, tokenTopPixel(row) + 40);
}

std::uint32_t arrowPixel(const RecordedFrame& frame, int column) {
    return pixelAt(frame, arrowLeftPixel(column) + 45, arrowTopPixel + 45);
}

// bench/hardening/measureImageCost.cpp - what one image file costs the game:
// the time of loadBitmap, the time of a frame that draws the image in every
// place the game uses (background, 21 tokens, 7 neutral arrows, the hover
// arrow), and the peak resident memory (VmHWM) before and after. Headless
// backend; run by hand, or by measureLargeImages.py for a table of cases.
// Usage: measureImageCost FILE [FRAMES]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/screenPage.h"
#include "presentation/drawBoard.h"
#include "presentation/gameAssets.h"
#include "presentation/layout.h"
#include "presentation/loadBitmap.h"
#include "rules/gameState.h"

namespace {

using Clock = std::chrono::steady_clock;

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
    }
    return -1;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount < 2) {
        std::fprintf(stderr, "usage: measureImageCost FILE [FRAMES]\n");
        return 2;
    }
    const int frames = argumentCount > 2 ? std::atoi(arguments[2]) : 100;
    resetHeadless();
    openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
    const long baseKilobytes = statusKilobytes("VmHWM:");

    const Clock::time_point loadStart = Clock::now();
    Image image = nullptr;
    try {
        image = loadBitmap(arguments[1]);
    } catch (const ProcessEnded& ended) {
        std::printf("refused: status %d\n", ended.status);
        return 0;
    }
    const double loadMilliseconds = millisecondsSince(loadStart);
    const long loadedKilobytes = statusKilobytes("VmHWM:");

    gameAssets = {image, image, image, image, image, image};
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = bottomRow; row > bottomRow - boardRows / 2; --row) {
            gameState.board.cells[cellIndex(column, row)] = (column + row) % 2 == 0 ? redPlayer : yellowPlayer;
        }
    }
    scriptPointerMove(0, 400, 300);
    // The frames nest in a lock that stays taken, so the headless window
    // records no picture; screenPixels does the drawing that may still wait.
    // The first frame draws everything; the later ones cost what the game
    // pays for a frame equal to the one before.
    lockScreen();
    double firstFrameMilliseconds = 0;
    const Clock::time_point drawStart = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        lockScreen();
        clearScreen();
        drawBoard(redPlayer);
        unlockScreen(0, screenHeightPixels - 1);
        screenPixels();
        if (frame == 0) firstFrameMilliseconds = millisecondsSince(drawStart);
    }
    const double laterFrameMilliseconds =
        frames > 1 ? (millisecondsSince(drawStart) - firstFrameMilliseconds) / (frames - 1) : 0;

    std::printf(
        "image %d x %d, load %.3f ms, first frame %.3f ms, later frames %.3f ms, VmHWM %ld kB before "
        "load, %ld kB after load, %ld kB after the frames\n",
        imageWidth(image), imageHeight(image), loadMilliseconds, firstFrameMilliseconds, laterFrameMilliseconds,
        baseKilobytes, loadedKilobytes, statusKilobytes("VmHWM:"));
    destroyImage(image);
    return 0;
}

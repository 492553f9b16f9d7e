// platform/screen.cpp - the two pages, the nesting lock and clearing.

#include "platform/screen.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/text.h"

namespace {

constexpr int pageCount = 2;
constexpr int noLine = -1;

struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pages[pageCount];
    int lockCount = 0;
    int firstChangedLine = noLine;
    int lastChangedLine = noLine;
};

Screen screen;

}  // namespace

void openScreen(int width, int height, int bitsPerPixel, int pages) {
    // Only 32-bit pixels exist here; a second page is kept but never shown.
    (void)bitsPerPixel;
    (void)pages;
    if (width <= 0 || height <= 0) return;
    backendOpenWindow(width, height);
    screen.width = width;
    screen.height = height;
    for (auto& page : screen.pages) {
        page.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    screenBackgroundColour);
    }
    screen.lockCount = 0;
    screen.firstChangedLine = noLine;
    screen.lastChangedLine = noLine;
    homeTextCursor();
}

bool isScreenOpen() { return screen.width > 0; }
int screenWidth() { return screen.width; }
int screenHeight() { return screen.height; }

std::uint32_t* screenPixels() { return isScreenOpen() ? screen.pages[0].data() : nullptr; }

void lockScreen() { ++screen.lockCount; }

void unlockScreen(int firstLine, int lastLine) {
    if (screen.lockCount == 0) return;
    firstLine = std::max(firstLine, 0);
    lastLine = std::min(lastLine, screen.height - 1);
    if (firstLine <= lastLine) {
        screen.firstChangedLine = screen.firstChangedLine == noLine
                                      ? firstLine
                                      : std::min(screen.firstChangedLine, firstLine);
        screen.lastChangedLine = std::max(screen.lastChangedLine, lastLine);
    }
    if (--screen.lockCount > 0 || screen.firstChangedLine == noLine) return;
    const int first = screen.firstChangedLine;
    const int last = screen.lastChangedLine;
    screen.firstChangedLine = noLine;
    screen.lastChangedLine = noLine;
    backendPresentPicture(screen.pages[0].data(), screen.width, first, last);
}

int screenLockCount() { return screen.lockCount; }

void clearScreen() {
    if (!isScreenOpen()) return;
    lockScreen();
    std::fill(screen.pages[0].begin(), screen.pages[0].end(), screenBackgroundColour);
    homeTextCursor();
    unlockScreen(0, screen.height - 1);
}

// platform/headless/headlessWindow.cpp - the window as memory: a picture of
// its own, black when the window opens, that takes from each page handed to
// it only the lines named as changed, and a record of what it showed after
// each. Also the process end and the reset of the whole headless platform.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/headless/headlessState.h"

namespace {

constexpr std::uint32_t newWindowColour = 0xFF000000;  // black, before any picture

// The window as it is; it stays open across resets, as the screen does.
struct HeadlessWindow {
    int width = 0;
    int height = 0;
    std::string title;
    std::vector<std::uint32_t> picture;  // what the window shows, `width` pixels to a line
};

// What the tests look at, since the last reset.
struct WindowRecord {
    bool opened = false;
    std::vector<RecordedFrame> frames;
};

HeadlessWindow window;
WindowRecord record;

// Frames equal to the one before share its pixels.
void recordFrame() {
    if (!record.frames.empty() && *record.frames.back().pixels == window.picture) {
        record.frames.push_back({virtualMilliseconds(), record.frames.back().pixels});
        return;
    }
    record.frames.push_back(
        {virtualMilliseconds(), std::make_shared<const std::vector<std::uint32_t>>(window.picture)});
}

}  // namespace

void resetHeadlessWindow() { record = WindowRecord{}; }

void resetHeadless() {
    resetHeadlessWindow();
    resetHeadlessInput();
    resetHeadlessClock();
    resetHeadlessTraces();
}

// The game's end ends the test's run of it.
void backendCloseWindow(int status) { throw ProcessEnded{status & 0xFF}; }

void backendOpenWindow(int width, int height) {
    record.opened = true;
    window.title = programTitle();
    window.width = width;
    window.height = height;
    window.picture.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), newWindowColour);
}

// Lines outside firstLine..lastLine keep what the window showed, whatever
// the page holds there.
void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    const std::size_t lineWidth = static_cast<std::size_t>(std::min(width, window.width));
    for (int line = std::max(firstLine, 0); line <= std::min(lastLine, window.height - 1); ++line) {
        std::copy_n(pixels + static_cast<std::size_t>(line) * static_cast<std::size_t>(width), lineWidth,
                    window.picture.begin() + static_cast<std::ptrdiff_t>(line) * window.width);
    }
    recordFrame();
}

const std::vector<RecordedFrame>& recordedFrames() { return record.frames; }
bool wasWindowOpened() { return record.opened; }
int windowWidth() { return window.width; }
int windowHeight() { return window.height; }
const std::string& windowTitle() { return window.title; }

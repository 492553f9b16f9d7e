// platform/headless/headlessWindow.cpp - the window as memory: every picture
// handed to it is recorded. Also the process start and end, and the reset of
// the whole headless platform.

#include <algorithm>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/headless/headlessState.h"
#include "platform/screen.h"

namespace {

struct HeadlessWindow {
    bool opened = false;
    int width = 0;
    int height = 0;
    std::string title;
    std::vector<RecordedFrame> frames;
};

HeadlessWindow window;

}  // namespace

void resetHeadlessWindow() { window = HeadlessWindow{}; }

void resetHeadless() {
    resetHeadlessWindow();
    resetHeadlessInput();
    resetHeadlessClock();
    resetHeadlessTraces();
}

// The game's end ends the test's run of it.
void backendCloseWindow(int status) { throw ProcessEnded{status & 0xFF}; }

void backendOpenWindow(int width, int height) {
    window.opened = true;
    window.title = programTitle();
    window.width = width;
    window.height = height;
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    (void)firstLine;
    (void)lastLine;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(screenHeight());
    // Pictures equal to the one before share its pixels.
    if (!window.frames.empty() && std::equal(pixels, pixels + count, window.frames.back().pixels->begin())) {
        window.frames.push_back({virtualMilliseconds(), window.frames.back().pixels});
        return;
    }
    window.frames.push_back(
        {virtualMilliseconds(), std::make_shared<const std::vector<std::uint32_t>>(pixels, pixels + count)});
}


const std::vector<RecordedFrame>& recordedFrames() { return window.frames; }
bool wasWindowOpened() { return window.opened; }
int windowWidth() { return window.width; }
int windowHeight() { return window.height; }
const std::string& windowTitle() { return window.title; }

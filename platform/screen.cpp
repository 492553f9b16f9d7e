// platform/screen.cpp - the page, the nesting lock, clearing and copying; the
// clears and copies wait in a drawing list (platform/drawingList.h) until the
// page is needed.
//
// The frame loop clears and redraws the whole picture every frame. Waiting
// lets two kinds of work fall away without changing a pixel: a clear that the
// background then covers, and a whole frame that repeats the one before (the
// same steps with the same pixels), whose picture the page still holds. The
// first keeps the busiest frame near one page fill and copy; the second makes
// the frames cheap that follow the pointer within one column (figures in
// docs/performance.md). Lines the page really changed are what the window is
// handed: where a frame differs from the one before only in a few copies,
// such as the hover arrow's, the lines of those copies alone, so the window
// compares only them with what it shows.

#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/backend.h"
#include "platform/drawingList.h"
#include "platform/imagePixels.h"
#include "platform/screenPage.h"

namespace {

constexpr int noLine = -1;

// Lines [first, last], or none while first is noLine.
struct LineRange {
    int first = noLine;
    int last = noLine;
};

struct Screen {
    int width = 0;
    int height = 0;
    std::uint32_t* page = nullptr;  // page 0, from calloc
    int lockCount = 0;
    int clearCount = 0;
    bool linesClaimed = false;  // a holder named a line since the last picture
    LineRange drawnLines;       // really written since the last picture
    DrawingList drawing;
    bool pageShown = false;  // the page holds the picture last handed to the window
};

Screen screen;

// True when lines first..last, cut to the screen, hold a line at all.
bool namesScreenLine(int first, int last) { return std::max(first, 0) <= std::min(last, screen.height - 1); }

void addLines(LineRange& range, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, screen.height - 1);
    if (first > last) return;
    range.first = range.first == noLine ? first : std::min(range.first, first);
    range.last = std::max(range.last, last);
}

// Does `step` on the page; with `countLines`, its lines count as drawn.
void doStep(const DrawStep& step, bool countLines) {
    screen.pageShown = false;
    if (step.key.kind == StepKind::clear) {
        std::fill(screen.page, screen.page + static_cast<std::size_t>(screen.width) * screen.height,
                  screenBackgroundColour);
        if (countLines) addLines(screen.drawnLines, 0, screen.height - 1);
        return;
    }
    const CopyKind kind = step.key.kind == StepKind::opaqueCopy ? CopyKind::opaque : CopyKind::transparent;
    int first = noLine;
    int last = noLine;
    if (paintCopy(kind, step.key.x, step.key.y, *step.pixels, screen.page, screen.width, screen.height, first, last) &&
        countLines) {
        addLines(screen.drawnLines, first, last);
    }
}

DrawStep clearStep() { return {{StepKind::clear, 0, 0, 0, true, 0, screen.height - 1}, nullptr}; }

void queueStep(DrawStep&& step) {
    if (addWaitingStep(screen.drawing, std::move(step))) finishWaitingDrawing();
}

void queueCopy(CopyKind kind, int x, int y, Image image) {
    std::shared_ptr<ImagePixels> pixels = imagePixels(image);
    if (!isScreenOpen() || pixels == nullptr) return;
    // Cut to the screen, in 64 bits: x + width may not fit an int.
    const long long top = std::max<long long>(y, 0);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + pixels->height, screen.height);
    const bool onScreen = static_cast<long long>(x) + pixels->width > 0 && x < screen.width && top < bottom;
    if (!onScreen) return;
    const bool opaque = kind == CopyKind::opaque;
    const bool coversPage = opaque && x <= 0 && y <= 0 && static_cast<long long>(x) + pixels->width >= screen.width &&
                            static_cast<long long>(y) + pixels->height >= screen.height;
    lockScreen();
    const StepKey key{opaque ? StepKind::opaqueCopy : StepKind::transparentCopy,
                      x,
                      y,
                      pixels->stamp,
                      coversPage,
                      static_cast<int>(top),
                      static_cast<int>(bottom) - 1};
    queueStep({key, std::move(pixels)});
    unlockScreen(static_cast<int>(top), static_cast<int>(bottom) - 1);
}

}  // namespace

void finishWaitingDrawing() {
    DrawingList& drawing = screen.drawing;
    if (!repeatsPageSteps(drawing)) {
        // Where the steps that drew the page tell which lines these can
        // change, only those count as drawn, not every line they write.
        int first = noLine;
        int last = noLine;
        const bool changingLinesKnown = findChangingLines(drawing, first, last);
        for (const DrawStep& step : drawing.waitingSteps) doStep(step, !changingLinesKnown);
        if (changingLinesKnown) addLines(screen.drawnLines, first, last);
        rememberPageSteps(drawing);
    }
    drawing.waitingSteps.clear();  // the copies' pixels are no longer needed
}

void openScreen(int width, int height, int bitsPerPixel, int pages) {
    // Only 32-bit pixels exist here, and only the page that is drawn on.
    (void)bitsPerPixel;
    (void)pages;
    if (width <= 0 || height <= 0) return;
    backendOpenWindow(width, height);
    screen.width = width;
    screen.height = height;
    // Zeroed memory comes untouched from the system; the clear below waits,
    // and the first frame's background usually covers it.
    std::free(screen.page);
    screen.page = static_cast<std::uint32_t*>(
        std::calloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), sizeof(std::uint32_t)));
    if (screen.page == nullptr) std::abort();
    screen.lockCount = 0;
    ++screen.clearCount;
    screen.linesClaimed = false;
    screen.drawnLines = {};
    screen.drawing = DrawingList{};
    screen.pageShown = false;
    allowImages();
    queueStep(clearStep());
}

bool isScreenOpen() { return screen.width > 0; }
int screenWidth() { return screen.width; }
int screenHeight() { return screen.height; }

std::uint32_t* screenPixels() {
    if (!isScreenOpen()) return nullptr;
    finishWaitingDrawing();
    // The caller may change any pixel.
    forgetPageSteps(screen.drawing);
    screen.pageShown = false;
    addLines(screen.drawnLines, 0, screen.height - 1);
    return screen.page;
}

void lockScreen() { ++screen.lockCount; }

void unlockScreen(int firstLine, int lastLine) {
    if (screen.lockCount == 0) return;
    if (namesScreenLine(firstLine, lastLine)) screen.linesClaimed = true;
    if (--screen.lockCount > 0) return;
    finishWaitingDrawing();
    if (!screen.linesClaimed) return;
    const LineRange drawn = screen.drawnLines;
    screen.linesClaimed = false;
    screen.drawnLines = {};
    screen.pageShown = true;
    if (drawn.first == noLine) {
        backendPresentPicture(screen.page, screen.width, 0, -1);  // the picture as before
    } else {
        backendPresentPicture(screen.page, screen.width, drawn.first, drawn.last);
    }
}

const std::uint32_t* shownPicture() { return screen.pageShown ? screen.page : nullptr; }

int screenLockCount() { return screen.lockCount; }
int screenClearCount() { return screen.clearCount; }

void clearScreen() {
    if (!isScreenOpen()) return;
    lockScreen();
    queueStep(clearStep());
    ++screen.clearCount;
    unlockScreen(0, screen.height - 1);
}

void copyImageOpaque(int x, int y, Image image) { queueCopy(CopyKind::opaque, x, y, image); }

void copyImageTransparent(int x, int y, Image image) { queueCopy(CopyKind::transparent, x, y, image); }

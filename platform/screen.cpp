// platform/screen.cpp - the page, the nesting lock, clearing, and the drawing
// that waits until the page is needed.
//
// The frame loop clears and redraws the whole picture every frame. Waiting
// lets two kinds of work fall away without changing a pixel: a clear that the
// background then covers, and a whole frame that repeats the one before (the
// same steps with the same images, unchanged), whose picture the page still
// holds. Lines the page really changed are what the window is handed.

#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/text.h"

namespace {

constexpr int noLine = -1;

// Beyond this many steps a frame's list is done at once and not kept: the
// game's frames have at most 51.
constexpr std::size_t mostRememberedSteps = 256;

// The steps are done band by band of this many lines, all steps in order on
// one band before the next: each pixel gets the same writes in the same
// order, while the band stays in the processor's cache for the tokens and
// arrows drawn over the background.
constexpr int bandLines = 32;

enum class StepKind { clear, opaqueCopy, transparentCopy };

// One clear or copy, with the image's content stamp: two steps are equal only
// when they draw the same pixels.
struct DrawStep {
    StepKind kind;
    int x;
    int y;
    Image image;
    std::uint64_t contentStamp;
    bool coversPage;  // writes every pixel of the page, whatever it held
    bool operator==(const DrawStep&) const = default;
};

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
    LineRange claimedLines;  // named by holders since the last picture
    LineRange drawnLines;    // really written since the last picture
    std::vector<DrawStep> waitingSteps;
    // The steps that drew the page as it is now, from a covered page; valid
    // while pageMatchesSteps (nothing else has changed the page since).
    std::vector<DrawStep> pageSteps;
    bool pageMatchesSteps = false;
};

Screen screen;

void addLines(LineRange& range, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, screen.height - 1);
    if (first > last) return;
    range.first = range.first == noLine ? first : std::min(range.first, first);
    range.last = std::max(range.last, last);
}

std::size_t pagePixelCount() { return static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height); }

// Does `step` on lines [firstLine, endLine) of the page.
void doStep(const DrawStep& step, int firstLine, int endLine) {
    if (step.kind == StepKind::clear) {
        std::fill(screen.page + static_cast<std::size_t>(firstLine) * screen.width,
                  screen.page + static_cast<std::size_t>(endLine) * screen.width, screenBackgroundColour);
        addLines(screen.drawnLines, firstLine, endLine - 1);
        return;
    }
    const CopyKind kind = step.kind == StepKind::opaqueCopy ? CopyKind::opaque : CopyKind::transparent;
    int written = noLine;
    int lastWritten = noLine;
    if (paintImageCopy(kind, step.x, step.y, step.image, screen.page, screen.width, firstLine, endLine, written,
                       lastWritten)) {
        addLines(screen.drawnLines, written, lastWritten);
    }
}

void doSteps(const std::vector<DrawStep>& steps) {
    for (int firstLine = 0; firstLine < screen.height; firstLine += bandLines) {
        const int endLine = std::min(firstLine + bandLines, screen.height);
        for (const DrawStep& step : steps) doStep(step, firstLine, endLine);
    }
}

// Steps before one that covers the page are never seen, so they are dropped.
void queueStep(const DrawStep& step) {
    if (step.coversPage) screen.waitingSteps.clear();
    screen.waitingSteps.push_back(step);
    if (screen.waitingSteps.size() > mostRememberedSteps) finishWaitingDrawing();
}

}  // namespace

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
    screen.page = static_cast<std::uint32_t*>(std::calloc(pagePixelCount(), sizeof(std::uint32_t)));
    if (screen.page == nullptr) std::abort();
    screen.lockCount = 0;
    screen.claimedLines = {};
    screen.drawnLines = {};
    screen.waitingSteps.clear();
    screen.pageSteps.clear();
    screen.pageMatchesSteps = false;
    queueStep({StepKind::clear, 0, 0, nullptr, 0, true});
    homeTextCursor();
}

bool isScreenOpen() { return screen.width > 0; }
int screenWidth() { return screen.width; }
int screenHeight() { return screen.height; }

std::uint32_t* screenPixels() {
    if (!isScreenOpen()) return nullptr;
    finishWaitingDrawing();
    // The caller may change any pixel.
    screen.pageMatchesSteps = false;
    addLines(screen.drawnLines, 0, screen.height - 1);
    return screen.page;
}

void lockScreen() { ++screen.lockCount; }

void unlockScreen(int firstLine, int lastLine) {
    if (screen.lockCount == 0) return;
    addLines(screen.claimedLines, firstLine, lastLine);
    if (--screen.lockCount > 0) return;
    finishWaitingDrawing();
    if (screen.claimedLines.first == noLine) return;
    const LineRange drawn = screen.drawnLines;
    screen.claimedLines = {};
    screen.drawnLines = {};
    if (drawn.first == noLine) {
        backendPresentPicture(screen.page, screen.width, 0, -1);  // the picture as before
    } else {
        backendPresentPicture(screen.page, screen.width, drawn.first, drawn.last);
    }
}

int screenLockCount() { return screen.lockCount; }

void clearScreen() {
    if (!isScreenOpen()) return;
    lockScreen();
    queueStep({StepKind::clear, 0, 0, nullptr, 0, true});
    homeTextCursor();
    unlockScreen(0, screen.height - 1);
}

void queueImageCopy(CopyKind kind, int x, int y, Image image) {
    const bool opaque = kind == CopyKind::opaque;
    const bool coversPage = opaque && x <= 0 && y <= 0 &&
                            static_cast<long long>(x) + imageWidth(image) >= screen.width &&
                            static_cast<long long>(y) + imageHeight(image) >= screen.height;
    queueStep({opaque ? StepKind::opaqueCopy : StepKind::transparentCopy, x, y, image, imageContentStamp(image),
               coversPage});
}

void finishDrawingWith(Image image) {
    for (const DrawStep& step : screen.waitingSteps) {
        if (step.image == image) {
            finishWaitingDrawing();
            return;
        }
    }
}

void finishWaitingDrawing() {
    std::vector<DrawStep>& waiting = screen.waitingSteps;
    if (waiting.empty()) return;
    const bool fromCoveredPage = waiting.front().coversPage;
    if (fromCoveredPage && screen.pageMatchesSteps && waiting == screen.pageSteps) {
        waiting.clear();  // the page shows this picture already
        return;
    }
    doSteps(waiting);
    if (fromCoveredPage) {
        std::swap(screen.pageSteps, waiting);
        screen.pageMatchesSteps = true;
    } else if (screen.pageMatchesSteps && screen.pageSteps.size() + waiting.size() <= mostRememberedSteps) {
        screen.pageSteps.insert(screen.pageSteps.end(), waiting.begin(), waiting.end());
    } else {
        screen.pageMatchesSteps = false;
    }
    waiting.clear();
}

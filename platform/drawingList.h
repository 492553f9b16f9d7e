// platform/drawingList.h - the clears and copies that wait until the page is
// needed, the check that finds a list repeating the one that drew the page
// as it is now, and the lines a list that differs from that one can change.
// Platform layer, internal: for platform/screen.cpp, which does the steps on
// the page; this file only keeps them and compares them.
//
// A step is what one clear or copy draws. Two steps with the same key draw
// the same pixels, so a list that starts by covering the page and has the
// same keys, in the same order, as the steps that drew the page since it was
// last covered would leave every pixel as it is. A list that starts by
// covering the page and differs from those steps only in a middle part
// changes no pixel outside the lines of the steps in that part, of either
// list: every step changes only its own pixels, each from what it finds
// there. The hover arrow moving to the next column:
//
//   drew the page   background  tokens  arrows  [red arrow, column 3]
//   waiting         background  tokens  arrows  [red arrow, column 4]
//
// can change only the lines of those two copies, the arrows' lines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ImagePixels;

enum class StepKind { clear, opaqueCopy, transparentCopy };

// What a clear or copy draws: two steps with the same key draw the same pixels.
struct StepKey {
    StepKind kind;
    int x;
    int y;
    std::uint64_t stamp;  // of the copied pixels; 0 for a clear
    bool coversPage;      // writes every pixel of the page, whatever it held
    // The lines of the page it writes, cut to the page: follows from the
    // others and the page's size.
    int firstLine;
    int lastLine;
    bool operator==(const StepKey&) const = default;
};

struct DrawStep {
    StepKey key;
    std::shared_ptr<ImagePixels> pixels;  // nullptr for a clear
};

struct DrawingList {
    std::vector<DrawStep> waitingSteps;
    // The steps that drew the page as it is now, from a covered page; valid
    // while pageMatchesSteps (nothing else has changed the page since).
    std::vector<StepKey> pageSteps;
    bool pageMatchesSteps = false;
};

// Adds `step` to the waiting steps; the steps before one that covers the
// page are never seen, so they are dropped. Returns true when the list has
// grown longer than a frame ever is: the caller then does it at once.
bool addWaitingStep(DrawingList& list, DrawStep&& step);

// True when doing the waiting steps would change no pixel: they start by
// covering the page and repeat the steps that drew it as it is.
bool repeatsPageSteps(const DrawingList& list);

// The lines doing the waiting steps can change (none when firstLine >
// lastLine), as above. False when that is not known: the page was not drawn
// by steps it remembers, or the waiting steps do not start by covering it.
bool findChangingLines(const DrawingList& list, int& firstLine, int& lastLine);

// Notes that the waiting steps have been done on the page, so that a later
// list can be found to repeat them. The caller then empties waitingSteps.
void rememberPageSteps(DrawingList& list);

// Notes that something other than the steps changed the page: no list
// repeats it until one covers the page again.
void forgetPageSteps(DrawingList& list);

// platform/wayland/waylandArrivedInput.cpp - input kept until it is noted.

#include "platform/wayland/waylandArrivedInput.h"

#include <vector>

#include "platform/inputState.h"

namespace {

// Each keep function appends one tagged record to a shared list; noteArrivedInput replays the
// records through the matching note or queue calls, then empties the list.
enum class InputKind { pointerMoved, pointerInside, focus, button, wheel, key, closeRequest };

// The meaning of first and second depends on kind: a button press holds the button and 1, a wheel
// turn its steps and 0.
struct KeptInput {
    InputKind kind;
    int first = 0;
    int second = 0;
    KeyString key;
};

std::vector<KeptInput> keptInput;

}  // namespace

void keepPointerMoved(int x, int y) { keptInput.push_back({InputKind::pointerMoved, x, y, {}}); }
void keepPointerInside(bool inside) { keptInput.push_back({InputKind::pointerInside, inside, 0, {}}); }
void keepFocus(bool focused) { keptInput.push_back({InputKind::focus, focused, 0, {}}); }
void keepButton(std::int32_t button, bool down) { keptInput.push_back({InputKind::button, button, down, {}}); }
void keepWheel(int steps) { keptInput.push_back({InputKind::wheel, steps, 0, {}}); }

// An empty string, as keyStringOfPress gives for a modifier key alone, is dropped here and never
// queued.
void keepKeyString(const KeyString& key) {
    if (!key.empty()) keptInput.push_back({InputKind::key, 0, 0, key});
}

void keepCloseRequest() { keptInput.push_back({InputKind::closeRequest, 0, 0, {}}); }

void noteArrivedInput() {
    // Nothing called from this loop may keep new input: a push_back could move the records and
    // invalidate the iteration.
    for (const KeptInput& input : keptInput) {
        switch (input.kind) {
        case InputKind::pointerMoved: notePointerMoved(input.first, input.second); break;
        case InputKind::pointerInside: notePointerInside(input.first != 0); break;
        case InputKind::focus: noteFocus(input.first != 0); break;
        case InputKind::button: noteButton(input.first, input.second != 0); break;
        case InputKind::wheel: noteWheel(input.first); break;
        case InputKind::key: queueKeyString(input.key); break;
        case InputKind::closeRequest: queueCloseRequest(); break;
        }
    }
    keptInput.clear();
}

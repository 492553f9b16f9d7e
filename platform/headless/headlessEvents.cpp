// platform/headless/headlessEvents.cpp - scripted input on a virtual clock:
// the events that arrive, the waits for them and the pauses.

#include <algorithm>
#include <functional>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/headless/headlessState.h"
#include "platform/inputState.h"

namespace {

constexpr std::int64_t defaultTimeLimitMilliseconds = 10 * 60 * 1000;

enum class EventKind { pointerMove, pointerLeave, button, wheel, key, closeButton, focus };

// What first and second hold depends on kind: x and y for a pointer move, the button and 1 or 0
// for down, the steps of a wheel, 1 or 0 for focus. Only a key event uses key.
struct ScriptedEvent {
    std::int64_t milliseconds;
    EventKind kind;
    int first = 0;
    int second = 0;
    KeyString key;
};

// Events before nextEvent have already been applied; they stay in the vector, and nextEvent moves
// past them.
struct Script {
    std::vector<ScriptedEvent> events;  // kept sorted by time, stable
    std::size_t nextEvent = 0;
    std::int64_t now = 0;
    std::int64_t limit = defaultTimeLimitMilliseconds;
    bool sleepsUntilInput = true;
};

Script script;

// upper_bound puts a new event behind those of equal time, so events scripted for the same moment
// keep their order. The search starts at nextEvent: an event scripted for a time already past
// still lands among the pending ones and is applied at the next chance.
void addEvent(ScriptedEvent event) {
    const auto place = std::upper_bound(
        script.events.begin() + static_cast<std::ptrdiff_t>(script.nextEvent), script.events.end(), event.milliseconds,
        [](std::int64_t time, const ScriptedEvent& other) { return time < other.milliseconds; });
    script.events.insert(place, std::move(event));
}

void applyEvent(const ScriptedEvent& event) {
    switch (event.kind) {
    case EventKind::pointerMove: notePointerMoved(event.first, event.second); break;
    case EventKind::pointerLeave: notePointerInside(false); break;
    case EventKind::button: noteButton(event.first, event.second != 0); break;
    case EventKind::wheel: noteWheel(event.first); break;
    case EventKind::key: queueKeyString(event.key); break;
    case EventKind::closeButton: queueCloseRequest(); break;
    case EventKind::focus: noteFocus(event.first != 0); break;
    }
}

// One call can apply several events, since a long pause may pass more than one.
void applyDueEvents() {
    while (script.nextEvent < script.events.size() && script.events[script.nextEvent].milliseconds <= script.now) {
        applyEvent(script.events[script.nextEvent++]);
    }
}

void advanceClock(std::int64_t milliseconds) {
    // A negative duration counts as 0, so the clock never runs backwards.
    script.now += std::max<std::int64_t>(milliseconds, 0);
    // Reaching the limit exactly is allowed. Past it, the throw comes before the due events are
    // applied.
    if (script.now > script.limit) throw VirtualTimeExceeded{};
    applyDueEvents();
}

// A wait with nothing left in the script would never end.
void advanceToNextEvent() {
    if (script.nextEvent == script.events.size()) throw VirtualTimeExceeded{};
    // The difference is negative for an overdue event: at 500 with the next one at 300,
    // advanceClock gets -200, leaves the clock at 500 and applies the event.
    advanceClock(script.events[script.nextEvent].milliseconds - script.now);
}

}  // namespace

void resetHeadlessInput() {
    // This also restores the default time limit and sleeping until input.
    script = Script{};
    resetInputState();
    // Comes after resetInputState, so that the reset cannot undo it.
    noteFocus(true);
}

void scriptPointerMove(std::int64_t milliseconds, int x, int y) {
    addEvent({milliseconds, EventKind::pointerMove, x, y, {}});
}
void scriptPointerLeave(std::int64_t milliseconds) { addEvent({milliseconds, EventKind::pointerLeave, 0, 0, {}}); }
void scriptButton(std::int64_t milliseconds, std::int32_t button, bool down) {
    addEvent({milliseconds, EventKind::button, button, down ? 1 : 0, {}});
}
void scriptWheel(std::int64_t milliseconds, int steps) { addEvent({milliseconds, EventKind::wheel, steps, 0, {}}); }
void scriptKey(std::int64_t milliseconds, const KeyString& key) { addEvent({milliseconds, EventKind::key, 0, 0, key}); }
void scriptCloseButton(std::int64_t milliseconds) { addEvent({milliseconds, EventKind::closeButton, 0, 0, {}}); }
void scriptFocus(std::int64_t milliseconds, bool focused) {
    addEvent({milliseconds, EventKind::focus, focused ? 1 : 0, 0, {}});
}

std::int64_t virtualMilliseconds() { return script.now; }
void setVirtualTimeLimit(std::int64_t milliseconds) { script.limit = milliseconds; }
void setSleepingUntilInput(bool sleeps) { script.sleepsUntilInput = sleeps; }

void backendTakeArrivedEvents() { applyDueEvents(); }

// Sleeping moves the clock to the next scripted event.
bool backendWaitForEvents(Awaited awaited) {
    // Only a wait for any input returns early, with the clock unmoved and no event applied; other
    // waits still go on to the next event.
    if (awaited == Awaited::anyInput && !script.sleepsUntilInput) return false;
    advanceToNextEvent();
    return true;
}

// Events that fall due meanwhile enter the input state, as a window's do
// when it reads them from the display.
void backendPause(int milliseconds) { advanceClock(milliseconds); }

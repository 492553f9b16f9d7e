// platform/sdl/sdlEvents.cpp - the input of viererreihe-x11 (platform/backend.h):
// mouse, keys, focus, close button and the repaint of an uncovered or
// resized window, from SDL's event queue; the waits on it and the pause.
// The pointer is over the window as X says (platform/sdl/sdlPointer.h).

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/backend.h"
#include "platform/desktop/pictureInWindow.h"
#include "platform/inputState.h"
#include "platform/keys.h"
#include "platform/sdl/sdlKeys.h"
#include "platform/sdl/sdlPointer.h"
#include "platform/sdl/sdlWindow.h"
#include "platform/sdl/x11Connection.h"

namespace {

// The keysym of an X KeyPress with Shift, Lock and the layout's levels applied.
unsigned long keysymOfPress(const XEvent& keyPress) {
    XKeyEvent press = keyPress.xkey;  // XLookupString takes it as not const
    KeySym keysym = NoSymbol;
    XLookupString(&press, nullptr, 0, &keysym, nullptr);
    return keysym;
}

// Key presses are read across the events of one pump (platform/sdl/sdlKeys.h).
struct KeyInput {
    SdlKeyReading reading;
    std::vector<KeyString> keyStrings;  // those of the pump going on
};

KeyInput keyInput = [] {
    KeyInput input;
    input.reading.keysymOf = keysymOfPress;
    return input;
}();

// The pointer's way in and out of the window (platform/sdl/sdlPointer.h).
SdlPointerReading pointer;

// The pointer over the black border around the picture is outside the
// game's window: no hover arrow, and a click there makes no move.
void notePointerAt(int windowX, int windowY) {
    const PointOnPicture point = sdlPointOnPicture(windowX, windowY);
    if (point.onPicture) {
        notePointerMoved(point.x, point.y);
    } else {
        notePointerInside(false);
    }
}

void notePointer(const PointerNote& note) {
    switch (note.news) {
    case PointerNews::at: notePointerAt(note.x, note.y); break;
    case PointerNews::gone: notePointerInside(false); break;
    case PointerNews::none: break;
    }
}

// After the window moved or got another size, the pointer may rest over
// another part of the picture, or over the border, without moving.
void noteRestingPointer() {
    if (!isPointerPlaced(pointer)) return;
    int windowX = 0;
    int windowY = 0;
    sdlPointerInWindow(windowX, windowY);
    notePointerAt(windowX, windowY);
}

std::int32_t buttonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return leftButton;
    case SDL_BUTTON_RIGHT: return rightButton;
    case SDL_BUTTON_MIDDLE: return middleButton;
    default: return 0;
    }
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: noteFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: noteFocus(false); break;
    case SDL_WINDOWEVENT_EXPOSED: sdlRepaintWindow(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        sdlWindowResized();
        noteRestingPointer();
        break;
    case SDL_WINDOWEVENT_MOVED: noteRestingPointer(); break;
    case SDL_WINDOWEVENT_CLOSE: queueCloseRequest(); break;
    default: break;
    }
}

void handleEvent(const SDL_Event& event) {
    // The keyboard's auto-repeat gives no key strings: SDL marks its presses
    // as repeats, and the key rule drops them.
    readKeyEvent(keyInput.reading, event, keyInput.keyStrings);
    // A press notes where it was made first: a poll after a stall reports it there.
    notePointer(readPointerEvent(pointer, event));
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: noteButton(buttonBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN); break;
    case SDL_MOUSEWHEEL: noteWheel(event.wheel.y); break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_SYSWMEVENT: noteX11Event(event.syswm.msg); break;
    case SDL_QUIT: queueCloseRequest(); break;  // a signal such as Ctrl+C in the terminal
    default: break;
    }
}

// The key strings of the pump just ended go into the queue.
void finishPump() {
    finishKeyEvents(keyInput.reading, keyInput.keyStrings);
    for (const KeyString& key : keyInput.keyStrings) queueKeyString(key);
    keyInput.keyStrings.clear();
}

}  // namespace

void backendTakeArrivedEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
    finishPump();
}

// The window always sleeps, whatever is awaited: in the window system's
// connection, and a signal such as SIGTERM ends the wait too, as a quit event.
bool backendWaitForEvents(Awaited) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return true;
    handleEvent(event);
    backendTakeArrivedEvents();
    return true;
}

// Input that comes meanwhile waits in the window system's connection and is
// handled by the next poll; an uncovered window is repainted then too.
void backendPause(int milliseconds) { SDL_Delay(static_cast<Uint32>(milliseconds)); }

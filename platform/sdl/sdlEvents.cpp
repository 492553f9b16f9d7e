// platform/sdl/sdlEvents.cpp - mouse, keys, focus, close button and the
// repaint of an uncovered window, from SDL's event queue, and the waits.

#include "platform/sdl/sdlEvents.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <chrono>

#include "platform/inputState.h"
#include "platform/sdl/sdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each look at SDL's queue costs SDL several calls to the X server's socket,
// and a frame polls the mouse and reads keys three times in a row. Looks are
// left out when they could find nothing a real look would:
//  - within freshQueueTime of the last look: what came since counts as
//    coming a moment later;
//  - after a wait that slept on the socket until its time ran out, when no
//    request went to the server since the last look (a reply could bring
//    events into Xlib's queue behind the socket's back). Only once the X
//    server has sent no event for quietInputTime, since SDL finishes some
//    events (a focus change) a while after they came; every X event reaches
//    the queue as a window-system event for this. And at least every
//    longestSkippedLook a real look is made, for SDL's own timed work.
constexpr Clock::duration freshQueueTime = std::chrono::milliseconds(1);
constexpr Clock::duration quietInputTime = std::chrono::seconds(1);
constexpr Clock::duration longestSkippedLook = std::chrono::seconds(1);

struct QueueWatch {
    // On X11 a wait sleeps on the X server's socket itself, since SDL's own
    // wait looks at the queue three times around its sleep. nullptr: SDL runs
    // on another window system and waits as it does.
    Display* xDisplay = nullptr;
    Clock::time_point lastLook;     // real or known to find nothing; epoch: never
    Clock::time_point lastRealLook;
    Clock::time_point lastEvent;    // the last look that found an event, X events included
    bool requestsSinceLook = true;
};

QueueWatch watch;

constexpr unsigned char otherKeyMark = 0xFF;
constexpr unsigned char closeCode = 'k';
constexpr unsigned char unnamedKeyCode = 0xFE;  // keys with no code byte of their own
constexpr int latin1End = 0x100;

bool isModifierOnly(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI;
}

// Character keys come as text input; this is for every other key.
bool producesText(const SDL_Keysym& key) {
    const bool textKeycode = (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= SDLK_SPACE && key.sym != SDLK_DELETE;
    return textKeycode && (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
}

void queueOtherKey(SDL_Scancode scancode) {
    unsigned char code = scancode < latin1End ? static_cast<unsigned char>(scancode) : unnamedKeyCode;
    if (code == closeCode) code = unnamedKeyCode;  // only the close button says "k"
    queueKeyString(KeyString{static_cast<char>(otherKeyMark), static_cast<char>(code)});
}

// Queues one byte per character of Latin-1; others have no key string.
void queueText(const char* utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    while (*bytes != 0) {
        std::uint32_t codePoint = *bytes;
        int length = 1;
        if (codePoint >= 0xC0 && codePoint < 0xE0 && (bytes[1] & 0xC0) == 0x80) {
            codePoint = (codePoint & 0x1F) << 6 | (bytes[1] & 0x3F);
            length = 2;
        } else if (codePoint >= 0x80) {
            codePoint = latin1End;
            while ((bytes[length] & 0xC0) == 0x80) ++length;
        }
        if (codePoint < latin1End) queueKeyString(KeyString(1, static_cast<char>(codePoint)));
        bytes += length;
    }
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
    case SDL_WINDOWEVENT_ENTER: notePointerInside(true); break;
    case SDL_WINDOWEVENT_LEAVE: notePointerInside(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: noteFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: noteFocus(false); break;
    case SDL_WINDOWEVENT_EXPOSED: repaintWindow(); break;
    case SDL_WINDOWEVENT_CLOSE: queueCloseRequest(); break;
    default: break;
    }
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        notePointerMoved(event.motion.x, event.motion.y);
        if (!isInsideWindow(event.motion.x, event.motion.y)) notePointerInside(false);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        noteButton(buttonBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: noteWheel(event.wheel.y); break;
    case SDL_KEYDOWN:
        if (!producesText(event.key.keysym) && !isModifierOnly(event.key.keysym.scancode)) {
            queueOtherKey(event.key.keysym.scancode);
        }
        break;
    case SDL_TEXTINPUT: queueText(event.text.text); break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_QUIT: queueCloseRequest(); break;  // a signal such as Ctrl+C in the terminal
    default: break;
    }
}

void handleWaitingEvents() {
    SDL_Event event;
    bool found = false;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
        found = true;
    }
    const Clock::time_point now = Clock::now();
    watch.lastLook = watch.lastRealLook = now;
    if (found) {
        watch.lastEvent = now;
        watch.requestsSinceLook = true;  // handling may have sent some
    } else {
        watch.requestsSinceLook = false;
    }
}

// After a wait on the socket ran out of time.
void noteQuietSocket() {
    const Clock::time_point now = Clock::now();
    if (!watch.requestsSinceLook && now - watch.lastEvent >= quietInputTime &&
        now - watch.lastRealLook < longestSkippedLook) {
        watch.lastLook = now;
    }
}

}  // namespace

void watchWindowSystem(SDL_Window* window) {
    SDL_SysWMinfo information;
    SDL_VERSION(&information.version);
    watch = QueueWatch{};
    if (SDL_GetWindowWMInfo(window, &information) == SDL_TRUE && information.subsystem == SDL_SYSWM_X11) {
        watch.xDisplay = information.info.x11.display;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
}

void noteRequestsSent() { watch.requestsSinceLook = true; }

void pumpEvents() {
    if (Clock::now() - watch.lastLook < freshQueueTime) return;
    handleWaitingEvents();
}

bool waitForEvents(int milliseconds) {
    if (watch.xDisplay == nullptr) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, milliseconds) == 0) return false;
        handleEvent(event);
        handleWaitingEvents();
        return true;
    }
    // Events already read from the socket wait in SDL's or Xlib's queue, and
    // the socket would not wake the sleep for them. Nothing waits unsent:
    // Xlib sends its requests when SDL looks at the queue finding nothing,
    // and a picture or repaint waits for the server.
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && QLength(watch.xDisplay) == 0) {
        pollfd socket{ConnectionNumber(watch.xDisplay), POLLIN, 0};
        if (poll(&socket, 1, milliseconds) == 0) {  // a signal ends it early, as input does
            noteQuietSocket();
            return false;
        }
    }
    handleWaitingEvents();
    return true;
}

// platform/sdl/sdlEvents.cpp - mouse, keys, focus, close button and the
// repaint of an uncovered window, from SDL's event queue; the waits on it.

#include <SDL.h>

#include "platform/inputState.h"
#include "platform/sdl/sdlBackend.h"

namespace {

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

void notePointerAt(int x, int y) {
    notePointerMoved(x, y);
    if (!sdlIsInsideWindow(x, y)) notePointerInside(false);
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
    case SDL_WINDOWEVENT_EXPOSED: sdlRepaintWindow(); break;
    case SDL_WINDOWEVENT_CLOSE: queueCloseRequest(); break;
    default: break;
    }
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: notePointerAt(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Where the press was made: a poll after a stall reports it there.
        notePointerAt(event.button.x, event.button.y);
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

}  // namespace

void sdlTakeArrivedEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

void sdlWaitForEvents() {
    SDL_Event event;
    // Sleeps in the window system's connection; a signal such as SIGTERM
    // ends the wait too, as a quit event.
    if (SDL_WaitEvent(&event) == 0) return;
    handleEvent(event);
    sdlTakeArrivedEvents();
}

// Input that comes meanwhile waits in the window system's connection and is
// handled by the next poll; an uncovered window is repainted then too.
void sdlPause(int milliseconds) { SDL_Delay(static_cast<Uint32>(milliseconds)); }

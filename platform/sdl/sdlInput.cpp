// platform/sdl/sdlInput.cpp - mouse polls, key reads, pauses and waits over
// SDL's event queue.

#include <SDL.h>

#include "platform/inputState.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/pause.h"
#include "platform/screen.h"
#include "platform/screenInternal.h"
#include "platform/sdl/sdlEvents.h"

void pollMouse(MouseState& mouse) {
    pumpEvents();
    takeMouseState(mouse, screenLockCount() == 0);
}

void dropMouseInput() {
    pumpEvents();
    dropMouseButtons();
}

KeyString readKey() {
    pumpEvents();
    return takeKey();
}

KeyString waitForKey() {
    pumpEvents();
    while (!isKeyWaiting()) waitForEvents();
    return takeKey();
}

// Input that comes meanwhile waits in the window system's connection and is
// handled by the next poll; an uncovered window is repainted then too.
void pauseMilliseconds(int milliseconds) { SDL_Delay(static_cast<Uint32>(milliseconds)); }

void waitForInput() {
    pumpEvents();
    while (!hasInputSinceMousePoll() && !isKeyWaiting()) waitForEvents();
}

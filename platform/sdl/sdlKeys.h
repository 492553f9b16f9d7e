// platform/sdl/sdlKeys.h - the key strings of the key presses SDL hands over.
// Platform layer, game backend (the window through SDL), internal.
//
// For one key press on X11, SDL hands over in one pump, in this order:
//
//   SDL_SYSWMEVENT   the X KeyPress itself, with the modifiers held
//   SDL_KEYDOWN      the key's scancode (its USB HID usage id), SDL's
//                    modifiers, and whether the auto-repeat made it
//   SDL_TEXTINPUT    the character it makes, right behind it; none for keys
//                    that make no character, nor for Ctrl with a letter
//
// Each press gives one key string under the key rule (platform/desktop/keyRule.h);
// the text right behind a press is that press's character, never a key
// string of its own. The X event says which modifiers were held: SDL counts
// AltGr as right Alt, X does not (AltGr is level 3, Alt is Mod1, Super Mod4).
// It also gives the key's keysym: a dead key (´, ^, AltGr+j on a German
// layout) is an other key, though X hands over its accent as text. The
// window composes nothing (platform/sdl/sdlWindow.cpp), so the key after a
// dead key comes as a press of its own with its own text.
//
// A key an input method server holds back comes as SDL_KEYDOWN alone, with
// no X event, and SDL's modifiers are used; the text the method makes of it
// follows after an X KeyPress of key code 0: that text is the held-back
// press's character, and a press that got none is an other key. Text
// without any press (a key SDL knows no scancode for) gives one key string
// for each printable Latin-1 character in it.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/desktop/keyRule.h"
#include "platform/keys.h"

union _XEvent;  // Xlib's XEvent

// The keysym X's layout gives the key of an X KeyPress with the modifiers
// held (XLookupString on the window; a table of the tests' own).
using KeysymLookup = unsigned long (*)(const _XEvent& keyPress);

// A press whose key string waits for the text that may come behind it.
struct PendingKeyPress {
    PressedKey press;
    bool heldBack = false;  // by the input method: its text comes later in the pump
    bool deadKey = false;   // its keysym is a dead key's: the text behind it is no character of its own
};

// What readKeyEvent keeps from one event to the next within a pump.
struct SdlKeyReading {
    KeysymLookup keysymOf = nullptr;  // none: no press counts as a dead key
    std::optional<PendingKeyPress> pending;
    bool pendingJustCame = false;  // the event before was the pending press's SDL_KEYDOWN
    // The event before was the X KeyPress of a real key (not an input
    // method's text), with these modifiers (X's state mask), and whether it
    // was a dead key's.
    bool afterKeyPress = false;
    unsigned keyPressModifiers = 0;
    bool keyPressIsDeadKey = false;
};

// Takes one event as SDL hands it over and appends the key strings it
// completes to `keyStrings`; events that are no key input change nothing.
// Call it with every event of a pump in order, at once (SDL reuses the
// memory of an X event as the next events come), then finishKeyEvents.
void readKeyEvent(SdlKeyReading& reading, const SDL_Event& event, std::vector<KeyString>& keyStrings);

// Ends a pump: a press still waiting for text made none. The lookup stays.
void finishKeyEvents(SdlKeyReading& reading, std::vector<KeyString>& keyStrings);

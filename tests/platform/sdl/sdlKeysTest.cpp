// The key presses SDL hands over on X11, in the order it hands them over,
// and the one key string each gives. The events of each case are those SDL 2
// gave in a real window on Xvfb for keys typed with xdotool on us and de
// layouts, with the fields the reading looks at.

// Google Test first: X's headers, which SDL_syswm.h brings, define None.
#include <gtest/gtest.h>

#include "platform/sdl/sdlKeys.h"

#include <SDL_syswm.h>
#include <X11/keysym.h>

#include <cstring>
#include <deque>
#include <vector>

namespace {

// X key codes (evdev) and modifier masks of the events below.
constexpr unsigned keycodeJ = 44;
// X's key codes for evdev keyboards are the kernel's codes plus 8: J is 36 in
// waylandKeyStringsTest.cpp and 44 here, Escape is 1 there and 9 here.
constexpr unsigned keycodeN = 57;
constexpr unsigned keycodeK = 45;
constexpr unsigned keycodeQ = 24;
constexpr unsigned keycodeE = 26;
constexpr unsigned keycodeAdiaeresis = 48;  // de; apostrophe on us
constexpr unsigned keycodeKeypad1 = 87;
constexpr unsigned keycodeEscape = 9;
constexpr unsigned keycodeSpare = 8;        // xdotool's, for a key the layout lacks
constexpr unsigned keycodeAcute = 21;       // de: dead acute; us: equals sign
constexpr unsigned keycodeCircumflex = 49;  // de: dead circumflex; us: grave
constexpr unsigned keycodeSix = 15;
constexpr unsigned numLockMask = Mod2Mask;
// In the German cases right Alt sets this mask, in the us case Mod1Mask. SDL reports KMOD_RALT for
// both, so the X state is what tells AltGr from Alt.
constexpr unsigned altGrMask = Mod5Mask;

// The keysyms of the dead keys below and of one key that makes an accent
// of its own, as X's layouts give them: German for the dead keys, us for
// Shift+6. Every other key: no keysym, so no dead key.
unsigned long keysymOf(const XEvent& keyPress) {
    const XKeyEvent& key = keyPress.xkey;
    // The state is compared as a whole, so the same key with a further modifier, Num Lock
    // included, falls through to NoSymbol.
    if (key.keycode == keycodeAcute && key.state == 0) return XK_dead_acute;
    if (key.keycode == keycodeCircumflex && key.state == 0) return XK_dead_circumflex;
    if (key.keycode == keycodeJ && key.state == altGrMask) return XK_dead_belowdot;
    // This key and the dead circumflex both come with the text "^", so the text can't separate
    // them. The keysym does: the dead key has to give 0xFF and its scancode, this one "^" itself.
    if (key.keycode == keycodeSix && key.state == ShiftMask) return XK_asciicircum;
    return NoSymbol;
}

// Builds SDL events by hand, so no window or X server is needed. Events made by xKeyPress, and so
// by press and holding, point into `messages` and must not outlive the fixture.
class SdlKeysTest : public testing::Test {
protected:
    // A deque, because emplace_back leaves its earlier elements where they are. A vector would
    // move them as it grows, and the events built before would point to freed memory.
    std::deque<SDL_SysWMmsg> messages;  // the X events the SDL events point to

    SDL_Event xKeyPress(unsigned keycode, unsigned state) {
        SDL_SysWMmsg& message = messages.emplace_back();
        message.subsystem = SDL_SYSWM_X11;
        // The type is the first member of each struct in the XEvent union, so setting it through
        // xkey also sets the type of the event as a whole.
        message.msg.x11.event.xkey.type = KeyPress;
        message.msg.x11.event.xkey.keycode = keycode;
        message.msg.x11.event.xkey.state = state;
        SDL_Event event{};
        event.syswm.type = SDL_SYSWMEVENT;
        // The SDL event carries a pointer, not the X event itself; copying the SDL event into
        // other vectors leaves it pointing to the same message.
        event.syswm.msg = &message;
        return event;
    }

    // An X event that is no key press. Placed between a key down and a later text, it checks that
    // the text is no longer taken for that key's.
    SDL_Event xMotion() {
        SDL_SysWMmsg& message = messages.emplace_back();
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event.type = MotionNotify;
        SDL_Event event{};
        event.syswm.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        return event;
    }

    static SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint16 modifiers, bool repeat) {
        SDL_Event event{};
        event.key.type = type;
        // The state follows from the type, so a case can't build a key down that claims to be
        // released.
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        return event;
    }

    // By default no modifier and no auto-repeat. The held-j case passes true from its second key
    // down on, and expects one "j" for all three.
    static SDL_Event keyDown(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
        return key(SDL_KEYDOWN, scancode, modifiers, repeat);
    }

    static SDL_Event keyUp(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
        return key(SDL_KEYUP, scancode, modifiers, false);
    }

    // The bytes go in unchecked, which lets a case hand over broken UTF-8 such as a lone "\xC3".
    static SDL_Event text(const char* utf8) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        // strncpy fills the rest of the copied range with zeros, so a short text ends where it
        // should. The limit is one less than the array to keep the last byte for the terminator.
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        return event;
    }

    // One press and release as SDL hands it over on X11: the X event, the
    // key down, the text (when the key makes one), the key up.
    std::vector<SDL_Event> press(unsigned keycode, unsigned xState, SDL_Scancode scancode, Uint16 modifiers,
                                 const char* madeText = nullptr) {
        // X's state and SDL's modifiers are passed separately because they can disagree: AltGr+q
        // has Mod5Mask with KMOD_RALT, right Alt+q on us has Mod1Mask with the same KMOD_RALT.
        std::vector<SDL_Event> events{xKeyPress(keycode, xState), keyDown(scancode, modifiers)};
        // A null text leaves the event out altogether, as for Ctrl+j or Escape; it doesn't send an
        // empty one.
        if (madeText != nullptr) events.push_back(text(madeText));
        events.push_back(keyUp(scancode, modifiers));
        return events;
    }

    // A modifier key pressed, `keyEvents` while it is held, and its release.
    std::vector<SDL_Event> holding(unsigned keycode, SDL_Scancode scancode, Uint16 modifier,
                                   std::vector<SDL_Event> keyEvents) {
        // X gives the state from just before the press, so a modifier's own press has state 0,
        // while SDL's modifiers already include it.
        std::vector<SDL_Event> events{xKeyPress(keycode, 0), keyDown(scancode, modifier)};
        events.insert(events.end(), keyEvents.begin(), keyEvents.end());
        // By the release the modifier is gone from SDL's state, hence the default KMOD_NONE.
        events.push_back(keyUp(scancode));
        return events;
    }
};

// Runs one case through a reading of its own, so that a press left unfinished in one case can't
// take up the text of the next.
std::vector<KeyString> keyStringsOf(const std::vector<SDL_Event>& events) {
    SdlKeyReading reading;
    // Set before the first event, so that dead keys are looked up in the table above and the
    // result doesn't depend on the keyboard layout of the machine.
    reading.keysymOf = keysymOf;
    std::vector<KeyString> keyStrings;
    for (const SDL_Event& event : events) readKeyEvent(reading, event, keyStrings);
    // A key down may be held back until its text comes, so the end of the events has to be
    // announced or the last press could be missing.
    finishKeyEvents(reading, keyStrings);
    return keyStrings;
}

// The two-byte string of a key that gives no character: 0xFF, then the scancode. For J, scancode
// 13, that is "\xFF\x0D". The cast is needed because braces refuse to narrow an int to a char.
KeyString other(int code) { return KeyString{'\xFF', static_cast<char>(code)}; }

// An empty `expected` means that the events must give no key string at all, as for modifier keys
// alone.
struct EventCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<KeyString> expected;
};

// Joins sequences in the order they are written. `first` is a copy or a moved temporary, so the
// operands of a chain stay as they were.
std::vector<SDL_Event> operator+(std::vector<SDL_Event> first, const std::vector<SDL_Event>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A character up to 0xFF comes out as one Latin-1 byte: "\xC3\xA4" is 3 * 64 + 0x24 = 0xE4. The
// euro sign, 0x20AC, doesn't fit, so its press gives 0xFF and the scancode. The same goes for text
// that is two characters, broken or overlong: "\xC0\xA0" would decode to a space if its length
// weren't checked.
TEST_F(SdlKeysTest, EachKeyPressGivesOneKeyStringWhatSdlHandsOver) {
    // X key codes of the modifier keys, on the same scale as the constants above.
    constexpr unsigned leftAlt = 64, rightAlt = 108, leftSuper = 133, leftCtrl = 37, leftShift = 50;
    const EventCase cases[] = {
        {"j", press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "j"), {"j"}},
        {"Shift+j",
         holding(leftShift, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT,
                 press(keycodeJ, ShiftMask, SDL_SCANCODE_J, KMOD_LSHIFT, "J")),
         {"J"}},
        {"Alt+j, which SDL gives the text j as well",
         holding(leftAlt, SDL_SCANCODE_LALT, KMOD_LALT, press(keycodeJ, Mod1Mask, SDL_SCANCODE_J, KMOD_LALT, "j")),
         {other(SDL_SCANCODE_J)}},
        {"Super+n",
         holding(leftSuper, SDL_SCANCODE_LGUI, KMOD_LGUI, press(keycodeN, Mod4Mask, SDL_SCANCODE_N, KMOD_LGUI, "n")),
         {other(SDL_SCANCODE_N)}},
        {"Ctrl+j, which makes no text",
         holding(leftCtrl, SDL_SCANCODE_LCTRL, KMOD_LCTRL, press(keycodeJ, ControlMask, SDL_SCANCODE_J, KMOD_LCTRL)),
         {other(SDL_SCANCODE_J)}},
        {"Alt+k, no close request",
         holding(leftAlt, SDL_SCANCODE_LALT, KMOD_LALT, press(keycodeK, Mod1Mask, SDL_SCANCODE_K, KMOD_LALT, "k")),
         {other(SDL_SCANCODE_K)}},
        {"AltGr+q on a German layout: SDL says right Alt, X says level 3",
         holding(rightAlt, SDL_SCANCODE_RALT, KMOD_RALT, press(keycodeQ, altGrMask, SDL_SCANCODE_Q, KMOD_RALT, "@")),
         {"@"}},
        {"AltGr+e on a German layout: the euro sign, outside Latin-1",
         holding(rightAlt, SDL_SCANCODE_RALT, KMOD_RALT,
                 press(keycodeE, altGrMask, SDL_SCANCODE_E, KMOD_RALT, "\xE2\x82\xAC")),
         {other(SDL_SCANCODE_E)}},
        {"right Alt+q on a us layout, where it is Alt",
         holding(rightAlt, SDL_SCANCODE_RALT, KMOD_RALT, press(keycodeQ, Mod1Mask, SDL_SCANCODE_Q, KMOD_RALT, "q")),
         {other(SDL_SCANCODE_Q)}},
        {"a umlaut on a German layout",
         press(keycodeAdiaeresis, 0, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, "\xC3\xA4"),
         {"\xE4"}},
        {"keypad 1 with Num Lock", press(keycodeKeypad1, numLockMask, SDL_SCANCODE_KP_1, KMOD_NUM, "1"), {"1"}},
        {"keypad 1 without Num Lock", press(keycodeKeypad1, 0, SDL_SCANCODE_KP_1, KMOD_NONE), {other(0x59)}},
        {"Escape", press(keycodeEscape, 0, SDL_SCANCODE_ESCAPE, KMOD_NONE), {other(0x29)}},
        {"Num Lock, Caps Lock and Shift alone",
         press(77, 0, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NUM) + press(66, 0, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS) +
             press(leftShift, 0, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT) + press(0x5C, 0, SDL_SCANCODE_MODE, KMOD_MODE),
         {}},
        {"j held: the auto-repeat's presses come with text too",
         std::vector<SDL_Event>{xKeyPress(keycodeJ, 0), keyDown(SDL_SCANCODE_J), text("j"), xKeyPress(keycodeJ, 0),
                                keyDown(SDL_SCANCODE_J, KMOD_NONE, true), text("j"), xKeyPress(keycodeJ, 0),
                                keyDown(SDL_SCANCODE_J, KMOD_NONE, true), text("j"), keyUp(SDL_SCANCODE_J)},
         {"j"}},
        {"two keys typed in one pump",
         press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "j") + press(keycodeEscape, 0, SDL_SCANCODE_ESCAPE, KMOD_NONE) +
             press(keycodeN, 0, SDL_SCANCODE_N, KMOD_NONE, "n"),
         {"j", other(0x29), "n"}},
        {"dead acute, then j: X hands over the accent as the dead key's text",
         press(keycodeAcute, 0, SDL_SCANCODE_EQUALS, KMOD_NONE, "\xC2\xB4") +
             press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "j"),
         {other(SDL_SCANCODE_EQUALS), "j"}},
        {"dead circumflex, then j",
         press(keycodeCircumflex, 0, SDL_SCANCODE_GRAVE, KMOD_NONE, "^") +
             press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "j"),
         {other(SDL_SCANCODE_GRAVE), "j"}},
        {"AltGr+j, dead dot below on a German layout, then j",
         holding(rightAlt, SDL_SCANCODE_RALT, KMOD_RALT, press(keycodeJ, altGrMask, SDL_SCANCODE_J, KMOD_RALT)) +
             press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "j"),
         {other(SDL_SCANCODE_J), "j"}},
        {"Shift+6 on a us layout: a circumflex that is a key's own character",
         holding(leftShift, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT,
                 press(keycodeSix, ShiftMask, SDL_SCANCODE_6, KMOD_LSHIFT, "^")),
         {"^"}},
        {"a dead key, then a: the input method holds both back and sends a circumflex",
         std::vector<SDL_Event>{keyDown(SDL_SCANCODE_GRAVE), keyUp(SDL_SCANCODE_GRAVE), keyDown(SDL_SCANCODE_A),
                                xKeyPress(0, 0), text("\xC3\xA2"), keyUp(SDL_SCANCODE_A)},
         {other(SDL_SCANCODE_GRAVE), "\xE2"}},
        {"text with no key press, on a key code SDL has no scancode for",
         std::vector<SDL_Event>{xKeyPress(keycodeSpare, 0), text("\xC3\xA4")},
         {"\xE4"}},
        {"a press whose text is two characters",
         press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "ab"),
         {other(SDL_SCANCODE_J)}},
        {"a press whose text is broken UTF-8",
         press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "\xC3"),
         {other(SDL_SCANCODE_J)}},
        {"a press whose text is an overlong space",
         press(keycodeJ, 0, SDL_SCANCODE_J, KMOD_NONE, "\xC0\xA0"),
         {other(SDL_SCANCODE_J)}},
        {"an X event between a press and later text: the text is no longer the press's",
         std::vector<SDL_Event>{xKeyPress(keycodeEscape, 0), keyDown(SDL_SCANCODE_ESCAPE), xMotion(),
                                xKeyPress(keycodeSpare, 0), text("x")},
         {other(0x29), "x"}},
        {"SDL without X's events (not X11): SDL's modifiers, right Alt as Alt",
         std::vector<SDL_Event>{keyDown(SDL_SCANCODE_J), text("j"), keyDown(SDL_SCANCODE_J, KMOD_LALT), text("j"),
                                keyDown(SDL_SCANCODE_Q, KMOD_RALT), text("@")},
         {"j", other(SDL_SCANCODE_J), other(SDL_SCANCODE_Q)}},
    };
    // EXPECT_EQ lets the loop go on after a failure, and the name tells which case it was.
    for (const EventCase& c : cases) EXPECT_EQ(keyStringsOf(c.events), c.expected) << c.name;
}

// Feeds the reading step by step, to see when a press comes out and not just what comes out.
TEST_F(SdlKeysTest, APressAtTheEndOfAPumpIsNotLeftWaiting) {
    SdlKeyReading reading;
    std::vector<KeyString> keyStrings;
    readKeyEvent(reading, xKeyPress(keycodeEscape, 0), keyStrings);
    readKeyEvent(reading, keyDown(SDL_SCANCODE_ESCAPE), keyStrings);
    EXPECT_TRUE(keyStrings.empty()) << "its text may still come";
    // Nothing more will come in this pump, so the waiting press is given out without text, as 0xFF
    // and the scancode.
    finishKeyEvents(reading, keyStrings);
    EXPECT_EQ(keyStrings, std::vector<KeyString>{other(0x29)});
    // The next pump starts afresh: text alone is no longer Escape's.
    readKeyEvent(reading, text("z"), keyStrings);
    finishKeyEvents(reading, keyStrings);
    // The reading appends and the vector isn't cleared between the pumps, so Escape's string is
    // still in front. The outer parentheses keep the macro from splitting its arguments at the
    // comma inside the braces.
    EXPECT_EQ(keyStrings, (std::vector<KeyString>{other(0x29), "z"}));
}

}  // namespace

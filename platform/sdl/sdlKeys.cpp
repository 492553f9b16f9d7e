// platform/sdl/sdlKeys.cpp - a key press and the text behind it, as one key
// string.

#include "platform/sdl/sdlKeys.h"

#include <SDL_syswm.h>
#include <X11/keysym.h>

namespace {

// X's modifier bits that make a key an other key: Control, Mod1 (Alt) and
// Mod4 (Super), as X keyboard layouts assign them. Mod5, AltGr's, is not
// among them.
constexpr unsigned commandModifiersX = ControlMask | Mod1Mask | Mod4Mask;
constexpr Uint16 commandModifiersSdl = KMOD_CTRL | KMOD_ALT | KMOD_GUI;

constexpr char32_t noCharacter = 0;
constexpr char32_t notOneCharacter = 0x110000;  // text that is no single character

// The X key code an input method's own KeyPress carries.
constexpr unsigned inputMethodKeyCode = 0;

// How many bytes follow a UTF-8 sequence's first byte; -1 when it can start none.
int continuationBytes(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead < 0xC0) return -1;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    return -1;
}

// The characters of UTF-8 text; a broken or overlong sequence counts as one
// character that is no character of Latin-1.
std::vector<char32_t> charactersOf(const char* utf8) {
    constexpr char32_t smallestOfLength[] = {0, 0x80, 0x800, 0x10000};
    std::vector<char32_t> characters;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    while (*bytes != 0) {
        const unsigned char lead = *bytes;
        const int continuation = continuationBytes(lead);
        char32_t character = continuation <= 0 ? lead : lead & (0x3F >> continuation);
        int length = 1;
        for (int more = 0; more < continuation && (bytes[length] & 0xC0) == 0x80; ++more, ++length) {
            character = character << 6 | (bytes[length] & 0x3F);
        }
        const bool whole = continuation >= 0 && length == continuation + 1;
        characters.push_back(whole && character >= smallestOfLength[continuation] ? character : notOneCharacter);
        bytes += length;
    }
    return characters;
}

const XEvent* keyPressOf(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return nullptr;
    if (event.syswm.msg->subsystem != SDL_SYSWM_X11) return nullptr;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == KeyPress ? &x : nullptr;
}

bool isDeadKeysym(unsigned long keysym) { return keysym >= XK_dead_grave && keysym <= XK_dead_longsolidusoverlay; }

void emitPending(SdlKeyReading& reading, char32_t character, std::vector<KeyString>& keyStrings) {
    PressedKey press = reading.pending->press;
    press.character = reading.pending->deadKey ? noCharacter : character;
    reading.pending.reset();
    KeyString key = keyStringOfPress(press);
    if (!key.empty()) keyStrings.push_back(std::move(key));
}

// `xModifiers`: those of the press's own X event, when it came right before;
// `deadKey`: that event's keysym is a dead key's.
void startPress(SdlKeyReading& reading, const SDL_KeyboardEvent& key, std::optional<unsigned> xModifiers,
                bool deadKey) {
    // X's Mode_switch key, which SDL gives a scancode of its own beyond the
    // HID ids: a modifier too.
    if (key.keysym.scancode == SDL_SCANCODE_MODE) return;
    PendingKeyPress pending;
    pending.press.usage = key.keysym.scancode;
    pending.press.repeated = key.repeat != 0;
    pending.press.commandHeld =
        xModifiers ? (*xModifiers & commandModifiersX) != 0 : (key.keysym.mod & commandModifiersSdl) != 0;
    pending.heldBack = !xModifiers;
    pending.deadKey = deadKey;
    reading.pending = pending;
    reading.pendingJustCame = true;
}

// `rightBehindPress`: the event before was the pending press.
void readText(SdlKeyReading& reading, const char* text, bool rightBehindPress, std::vector<KeyString>& keyStrings) {
    const std::vector<char32_t> characters = charactersOf(text);
    if (reading.pending && (rightBehindPress || reading.pending->heldBack)) {
        emitPending(reading, characters.size() == 1 ? characters[0] : notOneCharacter, keyStrings);
        return;
    }
    for (char32_t character : characters) {
        KeyString key = keyStringOfCharacter(character);
        if (!key.empty()) keyStrings.push_back(std::move(key));
    }
}

}  // namespace

void readKeyEvent(SdlKeyReading& reading, const SDL_Event& event, std::vector<KeyString>& keyStrings) {
    std::optional<unsigned> xModifiers;
    if (reading.afterKeyPress) xModifiers = reading.keyPressModifiers;
    const bool afterDeadKey = reading.afterKeyPress && reading.keyPressIsDeadKey;
    const bool rightBehindPress = reading.pendingJustCame;
    reading.afterKeyPress = false;
    reading.pendingJustCame = false;

    if (const XEvent* x = keyPressOf(event)) {
        if (x->xkey.keycode == inputMethodKeyCode) {
            // The input method's text follows: for a press it held back.
            if (reading.pending && !reading.pending->heldBack) emitPending(reading, noCharacter, keyStrings);
            return;
        }
        // A real key: it ends the press before, and its SDL_KEYDOWN follows.
        if (reading.pending) emitPending(reading, noCharacter, keyStrings);
        reading.afterKeyPress = true;
        reading.keyPressModifiers = x->xkey.state;
        reading.keyPressIsDeadKey = reading.keysymOf != nullptr && isDeadKeysym(reading.keysymOf(*x));
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        if (reading.pending) emitPending(reading, noCharacter, keyStrings);
        startPress(reading, event.key, xModifiers, afterDeadKey);
        break;
    case SDL_TEXTINPUT: readText(reading, event.text.text, rightBehindPress, keyStrings); break;
    case SDL_TEXTEDITING: break;
    default:
        // The text of a press that was not held back comes right behind it:
        // after any other event, none is coming.
        if (reading.pending && !reading.pending->heldBack) emitPending(reading, noCharacter, keyStrings);
        break;
    }
}

void finishKeyEvents(SdlKeyReading& reading, std::vector<KeyString>& keyStrings) {
    if (reading.pending) emitPending(reading, noCharacter, keyStrings);
    const KeysymLookup keysymOf = reading.keysymOf;
    reading = SdlKeyReading{};
    reading.keysymOf = keysymOf;
}

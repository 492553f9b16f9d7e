// Key presses to key strings on keymaps compiled by name: what every native
// window gives for the same keys.

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <vector>

#include "platform/desktop/xkbKeyStrings.h"
#include "platform/keys.h"

namespace {

// Evdev codes of the keys the cases press.
constexpr std::uint32_t keyQ = 16;
constexpr std::uint32_t keyJ = 36;
constexpr std::uint32_t keyK = 37;
constexpr std::uint32_t keyC = 46;
constexpr std::uint32_t keyEnter = 28;
constexpr std::uint32_t keyEscape = 1;
constexpr std::uint32_t keyF1 = 59;
constexpr std::uint32_t keyF16 = 186;        // usage 0x6B, "k"
constexpr std::uint32_t keyApostrophe = 40;  // "ä" on a German keyboard
constexpr std::uint32_t keyKeypad1 = 79;
constexpr std::uint32_t keyLeftShift = 42;
constexpr std::uint32_t keyLeftCtrl = 29;
constexpr std::uint32_t keyLeftAlt = 56;
constexpr std::uint32_t keyRightAlt = 100;  // AltGr on a German keyboard
constexpr std::uint32_t keyLeftSuper = 125;
constexpr std::uint32_t keyCapsLock = 58;
constexpr std::uint32_t keyNumLock = 69;
// An XKB keycode on an evdev keymap is the evdev code plus 8, so keyJ, 36, is keycode 44 there.
// The sum is made only for calls into xkbcommon; keyStringOfXkbPress gets the plain evdev code.
constexpr std::uint32_t xkbCodeOffset = 8;

// The xkbcommon objects are reference counted, so each deleter drops the one reference its pointer
// owns. unique_ptr skips the deleter for null, which covers a failed creation.
struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateDeleter {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// The context may go at the end of this function because the keymap keeps its own reference to it.
// The result is null when the names do not compile, so callers check it before pressing keys.
std::unique_ptr<xkb_keymap, KeymapDeleter> compileKeymap(const char* layout, const char* variant) {
    std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    return std::unique_ptr<xkb_keymap, KeymapDeleter>(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// A lock key has to go down and up: the press sets the lock and the release leaves it set. Without
// the release the modifier would also count as held down, which is another state than a light that
// is on.
void pressAndRelease(xkb_state* state, std::uint32_t evdevCode) {
    xkb_state_update_key(state, evdevCode + xkbCodeOffset, XKB_KEY_DOWN);
    xkb_state_update_key(state, evdevCode + xkbCodeOffset, XKB_KEY_UP);
}

// The key string of `key` pressed while `held` are held down (and Num Lock
// is on when `numLock`), as a keyboard would send them.
KeyString pressWith(xkb_keymap* keymap, const std::vector<std::uint32_t>& held, bool numLock, std::uint32_t key) {
    // A new state for each press keeps locks and held keys of one case out of the next, so one
    // keymap can serve many presses.
    std::unique_ptr<xkb_state, StateDeleter> state(xkb_state_new(keymap));
    if (numLock) pressAndRelease(state.get(), keyNumLock);
    // These keys go down and are not released, so they still count when the key string is asked
    // for. Caps Lock in `held` is therefore both locked and held, and j gives "J".
    for (std::uint32_t modifier : held) xkb_state_update_key(state.get(), modifier + xkbCodeOffset, XKB_KEY_DOWN);
    // The key itself is not entered into the state: the string is worked out from the modifiers as
    // they stood before the press.
    return keyStringOfXkbPress(state.get(), key);
}

// The two-byte form, 0xFF and then a code byte, expected where a press gives no character:
// other(0x0D) is FF 0D, for Ctrl+j.
KeyString other(unsigned char code) { return KeyString{'\xFF', static_cast<char>(code)}; }

struct PressCase {
    const char* name;
    const char* layout;
    const char* variant;
    std::vector<std::uint32_t> held;
    bool numLock;
    std::uint32_t key;
    KeyString expected;
};

TEST(XkbKeyStringsTest, EachPressGivesTheKeyStringOfTheRule) {
    // Shift, Caps Lock and AltGr choose a character, given as one Latin-1 byte ("ä" is E4). Ctrl,
    // Alt or Super turns the press into the two-byte form, even with AltGr beside it. That code
    // follows the physical key, not the layout: Alt with keyC on dvorak gives 0x06 although the
    // key types j, while Alt with keyJ on us gives 0x0D. F16 expects 0xFE in place of its usage
    // 0x6B.
    const PressCase cases[] = {
        {"j", "us", "", {}, false, keyJ, "j"},
        {"Shift+j", "us", "", {keyLeftShift}, false, keyJ, "J"},
        {"Caps Lock held is a modifier, j alone", "us", "", {keyCapsLock}, false, keyJ, "J"},
        {"Ctrl+j", "us", "", {keyLeftCtrl}, false, keyJ, other(0x0D)},
        {"Alt+j", "us", "", {keyLeftAlt}, false, keyJ, other(0x0D)},
        {"Super+j", "us", "", {keyLeftSuper}, false, keyJ, other(0x0D)},
        {"Ctrl+Shift+j", "us", "", {keyLeftCtrl, keyLeftShift}, false, keyJ, other(0x0D)},
        {"right Alt on us is Alt", "us", "", {keyRightAlt}, false, keyJ, other(0x0D)},
        {"Enter", "us", "", {}, false, keyEnter, other(0x28)},
        {"Escape", "us", "", {}, false, keyEscape, other(0x29)},
        {"F1", "us", "", {}, false, keyF1, other(0x3A)},
        {"Print", "us", "", {}, false, 99, other(0x46)},
        {"Stop is Cancel, as on X11", "us", "", {}, false, 128, other(0x9B)},
        {"Shift+F1", "us", "", {keyLeftShift}, false, keyF1, other(0x3A)},
        {"KP_1 with Num Lock", "us", "", {}, true, keyKeypad1, "1"},
        {"KP_1 without Num Lock", "us", "", {}, false, keyKeypad1, other(0x59)},
        {"Ctrl+KP_1 with Num Lock", "us", "", {keyLeftCtrl}, true, keyKeypad1, other(0x59)},
        {"F16 has the close key's code byte", "us", "", {}, false, keyF16, other(0xFE)},
        {"Ctrl+k", "us", "", {keyLeftCtrl}, false, keyK, other(0x0E)},
        {"j on de", "de", "", {}, false, keyJ, "j"},
        {"Shift+j on de", "de", "", {keyLeftShift}, false, keyJ, "J"},
        {"AltGr+q on de", "de", "", {keyRightAlt}, false, keyQ, "@"},
        {"Ctrl+AltGr+q on de", "de", "", {keyLeftCtrl, keyRightAlt}, false, keyQ, other(0x14)},
        {"ä on de", "de", "", {}, false, keyApostrophe, "\xE4"},
        {"Shift+ä on de", "de", "", {keyLeftShift}, false, keyApostrophe, "\xC4"},
        {"Alt+ä on de", "de", "", {keyLeftAlt}, false, keyApostrophe, other(0x34)},
        {"Super+j on de", "de", "", {keyLeftSuper}, false, keyJ, other(0x0D)},
        {"KP_1 with Num Lock on de", "de", "", {}, true, keyKeypad1, "1"},
        {"dvorak's j is the key of qwerty's c", "us", "dvorak", {}, false, keyC, "j"},
        {"Shift+j on dvorak", "us", "dvorak", {keyLeftShift}, false, keyC, "J"},
        {"qwerty's j key on dvorak gives h", "us", "dvorak", {}, false, keyJ, "h"},
        {"Alt+j on dvorak: the code of the physical key", "us", "dvorak", {keyLeftAlt}, false, keyC, other(0x06)},
        {"Escape on dvorak", "us", "dvorak", {}, false, keyEscape, other(0x29)},
    };
    for (const PressCase& c : cases) {
        const auto keymap = compileKeymap(c.layout, c.variant);
        // Ends the whole test, since making a state needs a keymap.
        ASSERT_NE(keymap, nullptr) << c.name;
        EXPECT_EQ(pressWith(keymap.get(), c.held, c.numLock, c.key), c.expected) << c.name;
    }
}

TEST(XkbKeyStringsTest, ModifierKeysAloneGiveNoKeyString) {
    const std::uint32_t modifiers[] = {keyLeftShift, 54,           keyLeftCtrl, 97,          keyLeftAlt,
                                       keyRightAlt,  keyLeftSuper, 126,         keyCapsLock, keyNumLock};
    // Both layouts matter for right Alt, which is Alt on us and AltGr on de.
    for (const char* layout : {"us", "de"}) {
        const auto keymap = compileKeymap(layout, "");
        ASSERT_NE(keymap, nullptr) << layout;
        for (std::uint32_t modifier : modifiers) {
            EXPECT_EQ(pressWith(keymap.get(), {}, false, modifier), "") << layout << " key " << modifier;
            EXPECT_EQ(pressWith(keymap.get(), {keyLeftShift}, true, modifier), "")
                << layout << " Shift, Num Lock, key " << modifier;
        }
    }
}

// Tries 2 layouts, 7 modifier sets, Num Lock off and on, and 256 codes: 7168 presses, whether or
// not a code has a key.
TEST(XkbKeyStringsTest, NoKeyGivesTheCloseKeyString) {
    const std::vector<std::vector<std::uint32_t>> modifierSets = {
        {}, {keyLeftShift}, {keyLeftCtrl}, {keyLeftAlt}, {keyRightAlt}, {keyLeftSuper}, {keyLeftCtrl, keyLeftShift}};
    for (const char* layout : {"us", "de"}) {
        const auto keymap = compileKeymap(layout, "");
        ASSERT_NE(keymap, nullptr) << layout;
        for (const auto& held : modifierSets) {
            for (bool numLock : {false, true}) {
                for (std::uint32_t key = 0; key < 256; ++key) {
                    const KeyString given = pressWith(keymap.get(), held, numLock, key);
                    EXPECT_NE(given, closeKeyString) << layout << " key " << key;
                    // The sizes allowed are 0 for no key string, 1 for a character and 2 for 0xFF
                    // with its code.
                    EXPECT_LE(given.size(), 2U) << layout << " key " << key;
                }
            }
        }
    }
}

}  // namespace

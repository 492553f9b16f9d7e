// The key rule: what one key press gives, whichever window saw it.

#include "platform/desktop/keyRule.h"

#include <gtest/gtest.h>

namespace {

// Feeds single key presses to the key rule and compares the bytes that come back. A row of the
// main table travels through keyStringOfPress: a printable Latin-1 character gives its one byte,
// other keys give the two bytes built by other(), and repeats give an empty string. The remaining
// tests cover modifier keys pressed alone and characters that arrive without a key press. No row
// depends on another, so their order is free.
struct RuleCase {
    const char* name;
    PressedKey press;
    KeyString expected;
};

// The length keeps this form apart from y diaeresis, which is the single byte 0xFF. The cast is
// needed because braces reject narrowing an int to char.
KeyString other(int code) { return KeyString{'\xFF', static_cast<char>(code)}; }

TEST(KeyRuleTest, OneKeyPressGivesAtMostOneKeyString) {
    // A press lists key number, repeat flag, Ctrl/Alt/Super flag and character, where 0 means no
    // character. Code 0xFE stands in for numbers that cannot be the second byte: 0x101 would be
    // cut to 0x01, and 0x6B would read as the letter k.
    const RuleCase cases[] = {
        {"a letter", {0x0D, false, false, U'j'}, "j"},
        {"a capital letter", {0x0D, false, false, U'J'}, "J"},
        {"the space bar", {0x2C, false, false, U' '}, " "},
        {"tilde, the last of ASCII", {0x35, false, false, U'~'}, "~"},
        {"AltGr+q on a German layout", {0x14, false, false, U'@'}, "@"},
        {"a umlaut", {0x34, false, false, U'ä'}, "\xE4"},
        {"no-break space, the first of Latin-1's upper half", {0x2C, false, false, 0xA0}, "\xA0"},
        {"y diaeresis, the last of Latin-1", {0x1C, false, false, 0xFF}, "\xFF"},
        {"a keypad digit with Num Lock", {0x59, false, false, U'1'}, "1"},
        {"a keypad digit without Num Lock", {0x59, false, false, 0}, other(0x59)},
        {"Escape", {0x29, false, false, 0}, other(0x29)},
        {"Enter, whose character is a control character", {0x28, false, false, U'\r'}, other(0x28)},
        {"Delete's character, 0x7F", {0x4C, false, false, 0x7F}, other(0x4C)},
        {"a character of Latin-1's control range", {0x04, false, false, 0x9F}, other(0x04)},
        {"F1", {0x3A, false, false, 0}, other(0x3A)},
        {"the euro sign, outside Latin-1", {0x08, false, false, U'€'}, other(0x08)},
        {"Ctrl+j", {0x0D, false, true, 0}, other(0x0D)},
        {"Alt+j with its character", {0x0D, false, true, U'j'}, other(0x0D)},
        {"Super+n", {0x11, false, true, U'n'}, other(0x11)},
        {"Alt+k is no close request", {0x0E, false, true, U'k'}, other(0x0E)},
        {"the key whose code would be k", {0x6B, false, false, 0}, other(0xFE)},
        {"a key numbered 256 or more", {0x101, false, false, 0}, other(0xFE)},
        {"a key with no number", {-1, false, false, 0}, other(0xFE)},
        {"a repeat of the auto-repeat", {0x0D, true, false, U'j'}, ""},
        {"a repeat of an other key", {0x29, true, false, 0}, ""},
    };
    for (const RuleCase& c : cases) EXPECT_EQ(keyStringOfPress(c.press), c.expected) << c.name;
}

TEST(KeyRuleTest, ModifierKeysAloneGiveNothing) {
    // Left Ctrl, Shift, Alt, Super, then the right ones (right Alt is AltGr
    // where the layout has one), Caps Lock, Num Lock.
    for (int usage : {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0x39, 0x53}) {
        EXPECT_TRUE(isModifierKey(usage)) << usage;
        EXPECT_EQ(keyStringOfPress({usage, false, false, 0}), "") << usage;
        // The held-modifier flag must not turn a lone modifier into the two-byte form that Ctrl+j
        // gets.
        EXPECT_EQ(keyStringOfPress({usage, false, true, 0}), "") << usage << " with Ctrl";
    }
    // Mostly direct neighbours of the modifier numbers, such as 0xDF and 0xE8 around 0xE0 to 0xE7,
    // so a range that is off by one shows.
    for (int usage : {0x38, 0x3A, 0x47, 0x54, 0xDF, 0xE8}) EXPECT_FALSE(isModifierKey(usage)) << usage;
}

TEST(KeyRuleTest, TextWithoutAKeyPressGivesPrintableLatin1Only) {
    EXPECT_EQ(keyStringOfCharacter(U'j'), "j");
    EXPECT_EQ(keyStringOfCharacter(U'ß'), "\xDF");
    // Both ends of the control ranges, then the first character past Latin-1, which would become a
    // zero byte if merely cut to char.
    for (char32_t character : {char32_t{0}, char32_t{0x1F}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x9F},
                               char32_t{0x100}, char32_t{U'€'}}) {
        EXPECT_EQ(keyStringOfCharacter(character), "") << static_cast<unsigned>(character);
    }
}

}  // namespace

// platform/desktop/keyRule.cpp - one key press, one key string.

#include "platform/desktop/keyRule.h"

namespace {

constexpr char otherKeyMark = '\xFF';
constexpr int unnamedKeyCode = 0xFE;  // keys with no code byte of their own
constexpr int closeCode = 'k';
constexpr int codeEnd = 0x100;

// USB HID usage ids (keyboard page).
constexpr int capsLockUsage = 0x39;
constexpr int numLockUsage = 0x53;
constexpr int leftControlUsage = 0xE0;
constexpr int rightSuperUsage = 0xE7;  // the modifiers run from left Control to here

bool isPrintableLatin1(char32_t character) {
    return (character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF);
}

KeyString otherKey(int usage) {
    const int code = usage < 0 || usage >= codeEnd || usage == closeCode ? unnamedKeyCode : usage;
    return KeyString{otherKeyMark, static_cast<char>(code)};
}

}  // namespace

bool isModifierKey(int usage) {
    return usage == capsLockUsage || usage == numLockUsage || (usage >= leftControlUsage && usage <= rightSuperUsage);
}

KeyString keyStringOfPress(const PressedKey& press) {
    if (press.repeated || isModifierKey(press.usage)) return {};
    if (!press.commandHeld && isPrintableLatin1(press.character)) return keyStringOfCharacter(press.character);
    return otherKey(press.usage);
}

KeyString keyStringOfCharacter(char32_t character) {
    if (!isPrintableLatin1(character)) return {};
    return KeyString(1, static_cast<char>(static_cast<unsigned char>(character)));
}

// platform/desktop/xkbKeyStrings.cpp - a key press to its key string
// through xkbcommon.

#include "platform/desktop/xkbKeyStrings.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/desktop/keyRule.h"
#include "platform/desktop/keyUsage.h"

namespace {

// xkb numbers keys 8 above evdev.
constexpr std::uint32_t xkbCodeOffset = 8;

// Shift, Ctrl, Alt, Super, Hyper, Caps and Shift Lock (Shift_L..Hyper_R),
// AltGr and the other level and group shifts (ISO_Lock..ISO_Level5_Lock),
// Mode_switch and Num Lock.
bool isModifierSymbol(xkb_keysym_t symbol) {
    return (symbol >= XKB_KEY_Shift_L && symbol <= XKB_KEY_Hyper_R) ||
           (symbol >= XKB_KEY_ISO_Lock && symbol <= XKB_KEY_ISO_Level5_Lock) || symbol == XKB_KEY_Mode_switch ||
           symbol == XKB_KEY_Num_Lock;
}

bool isModifierActive(xkb_state* state, const char* name) {
    return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

// Ctrl, Alt or Super make any key a shortcut; AltGr is none of them.
bool isShortcutHeld(xkb_state* state) {
    return isModifierActive(state, XKB_MOD_NAME_CTRL) || isModifierActive(state, XKB_MOD_NAME_ALT) ||
           isModifierActive(state, XKB_MOD_NAME_LOGO);
}

}  // namespace

KeyString keyStringOfXkbPress(xkb_state* state, std::uint32_t evdevCode) {
    const xkb_keycode_t key = evdevCode + xkbCodeOffset;
    // A layout may put a modifier on any key: its symbol tells.
    if (isModifierSymbol(xkb_state_key_get_one_sym(state, key))) return {};
    PressedKey press;
    press.usage = keyUsageOfEvdevCode(evdevCode);
    press.commandHeld = isShortcutHeld(state);
    press.character = xkb_state_key_get_utf32(state, key);
    return keyStringOfPress(press);
}

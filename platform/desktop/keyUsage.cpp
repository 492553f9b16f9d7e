// platform/desktop/keyUsage.cpp - the table from evdev key codes to USB
// HID usage ids.

#include "platform/desktop/keyUsage.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::size_t evdevCodeCount = 256;

struct CodeAndUsage {
    std::uint8_t evdevCode;
    std::uint16_t usage;
};

// Evdev codes from linux/input-event-codes.h, usages from the HID usage
// tables' keyboard page; the keys are grouped as on the keyboard.
// clang-format off
constexpr CodeAndUsage knownKeys[] = {
    // the top row and the character keys
    {1, 0x29},  // Escape
    {2, 0x1E}, {3, 0x1F}, {4, 0x20}, {5, 0x21}, {6, 0x22}, {7, 0x23}, {8, 0x24}, {9, 0x25}, {10, 0x26},
    {11, 0x27},  // 1..9, 0
    {12, 0x2D}, {13, 0x2E},  // minus, equal
    {14, 0x2A}, {15, 0x2B},  // Backspace, Tab
    {16, 0x14}, {17, 0x1A}, {18, 0x08}, {19, 0x15}, {20, 0x17}, {21, 0x1C}, {22, 0x18}, {23, 0x0C},
    {24, 0x12}, {25, 0x13},  // Q W E R T Y U I O P
    {26, 0x2F}, {27, 0x30},  // brackets
    {28, 0x28},  // Enter
    {29, 0xE0},  // left Ctrl
    {30, 0x04}, {31, 0x16}, {32, 0x07}, {33, 0x09}, {34, 0x0A}, {35, 0x0B}, {36, 0x0D}, {37, 0x0E},
    {38, 0x0F},  // A S D F G H J K L
    {39, 0x33}, {40, 0x34}, {41, 0x35},  // semicolon, apostrophe, grave
    {42, 0xE1},  // left Shift
    {43, 0x31},  // backslash
    {44, 0x1D}, {45, 0x1B}, {46, 0x06}, {47, 0x19}, {48, 0x05}, {49, 0x11}, {50, 0x10},  // Z X C V B N M
    {51, 0x36}, {52, 0x37}, {53, 0x38},  // comma, dot, slash
    {54, 0xE5},  // right Shift
    {55, 0x55},  // keypad *
    {56, 0xE2},  // left Alt
    {57, 0x2C},  // space
    {58, 0x39},  // Caps Lock
    {59, 0x3A}, {60, 0x3B}, {61, 0x3C}, {62, 0x3D}, {63, 0x3E}, {64, 0x3F}, {65, 0x40}, {66, 0x41},
    {67, 0x42}, {68, 0x43},  // F1..F10
    {69, 0x53}, {70, 0x47},  // Num Lock, Scroll Lock
    // the keypad
    {71, 0x5F}, {72, 0x60}, {73, 0x61}, {74, 0x56},  // 7 8 9 -
    {75, 0x5C}, {76, 0x5D}, {77, 0x5E}, {78, 0x57},  // 4 5 6 +
    {79, 0x59}, {80, 0x5A}, {81, 0x5B},              // 1 2 3
    {82, 0x62}, {83, 0x63},                          // 0 .
    // keys of other countries' keyboards
    {85, 0x94},  // Zenkaku/Hankaku
    {86, 0x64},  // the key between left Shift and Z
    {87, 0x44}, {88, 0x45},  // F11, F12
    {89, 0x87}, {90, 0x92}, {91, 0x93}, {92, 0x8A}, {93, 0x88}, {94, 0x8B}, {95, 0x8C},
    // the block between the letters and the keypad
    {96, 0x58},  // keypad Enter
    {97, 0xE4},  // right Ctrl
    {98, 0x54},  // keypad /
    {99, 0x46},  // Print
    {100, 0xE6},  // right Alt (AltGr)
    {102, 0x4A}, {103, 0x52}, {104, 0x4B}, {105, 0x50}, {106, 0x4F}, {107, 0x4D}, {108, 0x51}, {109, 0x4E},
    {110, 0x49}, {111, 0x4C},  // Home Up PageUp Left Right End Down PageDown Insert Delete
    {113, 0x7F}, {114, 0x81}, {115, 0x80},  // Mute, Volume down, Volume up
    {116, 0x66}, {117, 0x67}, {118, 0xD7},  // Power, keypad =, keypad +/-
    {119, 0x48},  // Pause
    {121, 0x85},  // keypad comma
    {122, 0x90}, {123, 0x91}, {124, 0x89},  // Hangul, Hanja, Yen
    {125, 0xE3}, {126, 0xE7},  // left and right Super
    {127, 0x65},  // Menu (the application key)
    {129, 0x79}, {131, 0x7A}, {133, 0x7C}, {135, 0x7D}, {136, 0x7E}, {137, 0x7B}, {138, 0x75},
    {139, 0x76},  // Again Undo Copy Paste Find Cut Help Menu
    // keys the X11 window names by the symbol X gives them: Stop (X's
    // Cancel) is Cancel, the Tools key is F13, the second Print key Print
    {128, 0x9B}, {171, 0x68}, {210, 0x46},
    {179, 0xB6}, {180, 0xB7},  // keypad ( )
    {183, 0x68}, {184, 0x69}, {185, 0x6A}, {186, 0x6B}, {187, 0x6C}, {188, 0x6D}, {189, 0x6E}, {190, 0x6F},
    {191, 0x70}, {192, 0x71}, {193, 0x72}, {194, 0x73},  // F13..F24
    // media and system keys, numbered beyond the keyboard page
    {140, unnumberedKeyUsage}, {142, unnumberedKeyUsage}, {150, unnumberedKeyUsage},
    {155, unnumberedKeyUsage}, {156, unnumberedKeyUsage}, {157, unnumberedKeyUsage},
    {158, unnumberedKeyUsage}, {159, unnumberedKeyUsage}, {161, unnumberedKeyUsage},
    {163, unnumberedKeyUsage}, {164, unnumberedKeyUsage}, {165, unnumberedKeyUsage},
    {166, unnumberedKeyUsage}, {168, unnumberedKeyUsage}, {172, unnumberedKeyUsage},
    {173, unnumberedKeyUsage}, {208, unnumberedKeyUsage}, {217, unnumberedKeyUsage},
    {224, unnumberedKeyUsage}, {225, unnumberedKeyUsage},
};
// clang-format on

constexpr std::array<std::uint16_t, evdevCodeCount> makeUsageTable() {
    std::array<std::uint16_t, evdevCodeCount> table{};
    for (const CodeAndUsage& key : knownKeys) table[key.evdevCode] = key.usage;
    return table;
}

constexpr std::array<std::uint16_t, evdevCodeCount> usageOfEvdevCode = makeUsageTable();

}  // namespace

int keyUsageOfEvdevCode(std::uint32_t evdevCode) {
    return evdevCode < evdevCodeCount ? usageOfEvdevCode[evdevCode] : 0;
}

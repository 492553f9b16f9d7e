// platform/keys.h - the key queue.
// Platform layer: calls nothing above it.
//
// A key string is empty (no key waiting), one byte for a character key, or
// 0xFF and a code byte for any other key. The window's close button (and a
// signal that asks the game to end) puts closeKeyString ahead of the keys
// waiting, so the next read takes it; no key yields it. At most
// keyQueueCapacity keys wait (platform/inputState.h); further keys are
// dropped until a read makes room.
#pragma once

#include <string>
#include <string_view>

using KeyString = std::string;

inline const KeyString closeKeyString{
    "\xFF"
    "k",
    2};

// Takes the oldest waiting key string, or the empty string at once.
KeyString readKey();

// Like readKey, but when no key is waiting sleeps until one arrives, for as
// long as it takes; the window is still repainted when it is uncovered
// meanwhile.
KeyString waitForKey();

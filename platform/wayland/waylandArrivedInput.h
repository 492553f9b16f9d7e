// platform/wayland/waylandArrivedInput.h - the input the compositor and the
// signals brought, kept in order until the shared input code asks for it.
// Platform layer, game backend, internal to platform/wayland.
//
// The listeners run whenever events are dispatched, in a pause and while a
// picture waits for a free buffer too; the input state changes only when
// noteArrivedInput hands it over (platform/backend.h says why).
#pragma once

#include <cstdint>

#include "platform/keys.h"

void keepPointerMoved(int x, int y);
void keepPointerInside(bool inside);
void keepFocus(bool focused);
void keepButton(std::int32_t button, bool down);
void keepWheel(int steps);
void keepKeyString(const KeyString& key);
void keepCloseRequest();

// Notes everything kept into the input state, oldest first, and forgets it.
void noteArrivedInput();

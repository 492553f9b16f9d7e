// platform/wayland/waylandSeat.h - the seat: the pointer and keyboard it
// has, made and given back as the compositor says they come and go.
// Platform layer, game backend, internal to platform/wayland.
//
// Only the first seat the compositor offers is the game's. Without one (a
// compositor with no input at all) the window shows and waits for a signal.
#pragma once

#include <cstdint>

struct wl_registry;

// Binds the seat with registry name `name` unless the game has one.
void bindWaylandSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version);

// The compositor took away the global `name`: when it is the game's seat,
// its pointer and keyboard go too.
void forgetWaylandSeat(std::uint32_t name);

void releaseWaylandSeat();

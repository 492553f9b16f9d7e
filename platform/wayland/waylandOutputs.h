// platform/wayland/waylandOutputs.h - the compositor's outputs, the scale
// each says it has, and the outputs the picture's surface is on, from which
// the surface takes its scale (platform/wayland/waylandSurface.h).
// Platform layer, game backend, internal to platform/wayland.
//
// An output's scale is a whole number of its pixels to a surface pixel: 2 on
// a screen of high density, where the compositor would otherwise enlarge the
// picture itself and blur it. The surface takes the largest scale of the
// outputs it is on (where one has a smaller scale the compositor reduces the
// picture there, exactly for a divisor); on none, it keeps the scale it has.
// Before it is on any, it takes the largest of all outputs, so that on the
// usual single output the first picture has the right scale already.
#pragma once

struct wl_surface;

// Watches the compositor's outputs and their scales, and the outputs
// `pictureSurface` enters and leaves; returns once the scales of the outputs
// there now are known, with the surface given its first scale.
void startOutputs(wl_surface* pictureSurface);

// Gives back the outputs and stops watching.
void stopOutputs();

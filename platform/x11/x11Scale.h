// platform/x11/x11Scale.h - the scale of an X11 desktop: how many screen
// pixels across and down the window gives each picture pixel, from the
// dots per inch the desktop sets for its programs (Xft.dpi in the root
// window's RESOURCE_MANAGER, as GNOME and KDE set 192 on a HiDPI screen).
// Platform layer, internal to platform/x11: plain functions, no X calls.
//
//   Xft.dpi   none or < 192   192..287   288..383   ...
//   scale     1               2          3
//
// and never more than the largest whose window still fits the screen.
#pragma once

#include <string_view>

// The value of Xft.dpi in the resources' text (lines "name:\tvalue"), 0
// when it is not there or no number.
double xftDpiOfResources(std::string_view resources);

// The scale for `dpi` of a window of `pictureWidth` x `pictureHeight`
// picture pixels on a screen of `screenWidth` x `screenHeight`: at least 1.
int scaleForDpi(double dpi, int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

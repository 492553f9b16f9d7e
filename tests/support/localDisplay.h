// tests/support/localDisplay.h - an X server that is a socket of the test's
// own: listening where Xlib looks for a local display number.
#pragma once

// A listening abstract socket at "/tmp/.X11-unix/X<number>" for the first
// free number from `from` on, which goes to `number`; -1 when none is free.
int listenAsLocalDisplay(int from, int& number);

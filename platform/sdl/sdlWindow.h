// platform/sdl/sdlWindow.h - the SDL window that shows the screen.
// Platform layer, game backend, internal.
#pragma once

// Shows again the last picture handed to the window (after it was uncovered).
void repaintWindow();

bool isInsideWindow(int x, int y);

// The title the window gets: set by startPlatform before the window opens.
void setWindowTitle(const char* title);

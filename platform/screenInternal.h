// platform/screenInternal.h - what other platform files ask of the screen.
// Platform layer, internal: the game's own code never includes this.
#pragma once

// How deep the screen lock is held now; 0 when it is free.
int screenLockCount();

// How many times the screen was opened or cleared: the text cursor goes
// home when this changes.
int screenClearCount();

// Does the drawing that waits now, as the outermost unlock would, without
// handing the picture to the window.
void finishWaitingDrawing();

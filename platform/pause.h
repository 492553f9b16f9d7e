// platform/pause.h - a plain delay, and sleeping until input comes.
// Platform layer: calls nothing above it.
#pragma once

// Waits `milliseconds`; input that arrives meanwhile is kept for later polls
// and key reads. Never ends early.
void pauseMilliseconds(int milliseconds);

// Sleeps until input arrives: a pointer motion, a button, a key, a change of
// focus, the close button or a signal that asks the program to end. Input
// that arrived since the last mouse poll outside the screen lock counts, so
// then it returns at once. An uncovered window is repainted meanwhile.
void waitForInput();

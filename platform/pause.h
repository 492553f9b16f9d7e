// platform/pause.h - a plain delay.
// Platform layer: calls nothing above it.
#pragma once

// Waits `milliseconds`; input that arrives meanwhile is kept for later polls
// and the window is repainted when it is uncovered. Never ends early.
void pauseMilliseconds(int milliseconds);

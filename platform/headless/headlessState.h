// platform/headless/headlessState.h - resets shared by the headless files.
// Platform layer, test backend, internal.
#pragma once

void resetHeadlessInput();
void resetHeadlessWindow();
void resetHeadlessClock();
void resetHeadlessTraces();

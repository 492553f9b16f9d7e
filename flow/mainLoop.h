// flow/mainLoop.h - start-up, the frame loop and the shutdown.
// Flow layer: the only place that decides what happens next.
#pragma once

// The whole run: opens the screen, loads the six images, runs frames until
// the close button or a declined round, destroys the images and ends the
// process with status 0. A bad image file ends it earlier with 255.
[[noreturn]] void runGame(int argumentCount, char** arguments);

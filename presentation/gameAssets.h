// presentation/gameAssets.h - the six pictures of the game, their files
// (presentation/gameAssetFiles.h), and loading and destroying them together.
// Presentation layer.
//
// The frame loop loads them in the order of the fields below and destroys
// them at the end; nothing changes them during play.
#pragma once

#include "platform/image.h"
#include "presentation/gameAssetFiles.h"

struct GameAssets {
    Image background = nullptr;    // copied opaque at (0, 0)
    Image redToken = nullptr;      // cells holding 1
    Image yellowToken = nullptr;   // cells holding 2
    Image neutralArrow = nullptr;  // over every column with room left
    Image yellowArrow = nullptr;   // over the pointer's column while player 2 moves
    Image redArrow = nullptr;      // over the pointer's column while player 1 moves
};

extern GameAssets gameAssets;

// Loads the six files with loadBitmap into gameAssets, in the order of the
// fields; a file that fails its checks ends the process there, leaving the
// later fields empty. Needs an open screen. Called once at start-up.
void loadGameAssets();

// Destroys the six images in the shutdown order: background, the two
// tokens, the neutral arrow, then the red arrow before the yellow one.
// The fields keep their now dangling handles. Called once at shutdown.
void destroyGameAssets();

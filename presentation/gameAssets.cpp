// presentation/gameAssets.cpp - the one set of pictures, loaded and destroyed
// in the game's orders.

#include "presentation/gameAssets.h"

#include "presentation/loadBitmap.h"

// Holds the image handles shared by the drawing code. Loading must come before the first frame and
// destroying after the last, as the handles are not cleared.
GameAssets gameAssets;

void loadGameAssets() {
    // The order decides which file is reported when several are bad, because the first failure
    // ends the process.
    gameAssets.background = loadBitmap(backgroundFileName);
    gameAssets.redToken = loadBitmap(redTokenFileName);
    gameAssets.yellowToken = loadBitmap(yellowTokenFileName);
    gameAssets.neutralArrow = loadBitmap(neutralArrowFileName);
    gameAssets.yellowArrow = loadBitmap(yellowArrowFileName);
    gameAssets.redArrow = loadBitmap(redArrowFileName);
}

void destroyGameAssets() {
    destroyImage(gameAssets.background);
    destroyImage(gameAssets.redToken);
    destroyImage(gameAssets.yellowToken);
    destroyImage(gameAssets.neutralArrow);
    destroyImage(gameAssets.redArrow);
    destroyImage(gameAssets.yellowArrow);
}

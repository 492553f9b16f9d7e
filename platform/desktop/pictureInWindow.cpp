// platform/desktop/pictureInWindow.cpp - the picture centred in a window of any size.

#include "platform/desktop/pictureInWindow.h"

PicturePlace placePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    // Where the difference is odd, the odd pixel is at the right or bottom edge.
    return {(windowWidth - pictureWidth) / 2, (windowHeight - pictureHeight) / 2};
}

PointOnPicture pointOnPicture(int windowX, int windowY, PicturePlace place, int pictureWidth, int pictureHeight) {
    const int x = windowX - place.left;
    const int y = windowY - place.top;
    return {x, y, x >= 0 && y >= 0 && x < pictureWidth && y < pictureHeight};
}

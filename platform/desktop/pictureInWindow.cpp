// platform/desktop/pictureInWindow.cpp - the picture centred in a window of any size.

#include "platform/desktop/pictureInWindow.h"

#include <algorithm>

// Division rounds toward zero, also below it: a window 97 wide and a picture 100 wide give -3 / 2
// = -1, so one column is cut at the left and two at the right.
PicturePlace placePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    // Where the difference is odd, the odd pixel is at the right or bottom edge.
    return {(windowWidth - pictureWidth) / 2, (windowHeight - pictureHeight) / 2};
}

// With those widths, left is -1, firstColumn 1 and endColumn min(100, 97 + 1) = 98, which makes 97
// columns.
PixelRectangle shownPartOfPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    const PicturePlace place = placePicture(windowWidth, windowHeight, pictureWidth, pictureHeight);
    const int firstColumn = std::max(0, -place.left);
    const int firstLine = std::max(0, -place.top);
    const int endColumn = std::min(pictureWidth, windowWidth - place.left);
    const int endLine = std::min(pictureHeight, windowHeight - place.top);
    return {firstColumn, firstLine, std::max(endColumn - firstColumn, 0), std::max(endLine - firstLine, 0)};
}

PixelRectangle linesOfPart(const PixelRectangle& part, int firstLine, int lastLine) {
    firstLine = std::max(firstLine, part.top);
    lastLine = std::min(lastLine, part.top + part.height - 1);
    return {part.left, firstLine, part.width, std::max(lastLine - firstLine + 1, 0)};
}

// x and y are filled in off the picture too, so check onPicture before using them as an index.
PointOnPicture pointOnPicture(int windowX, int windowY, PicturePlace place, int pictureWidth, int pictureHeight) {
    const int x = windowX - place.left;
    const int y = windowY - place.top;
    return {x, y, x >= 0 && y >= 0 && x < pictureWidth && y < pictureHeight};
}

// platform/desktop/pictureInWindow.h - where the picture sits in a window that the
// desktop gave another size than the picture's (a tiling window manager,
// fullscreen), and where the pointer is on it. One rule for every window
// backend: the picture keeps its size and is not scaled, it sits in the
// middle of the window (cut evenly on each side where the window is
// smaller), and the rest of the window is black.
// Platform layer, internal: the game's own code never includes this.
#pragma once

// The picture's top-left corner in window pixels; negative where the window
// is smaller than the picture.
struct PicturePlace {
    int left = 0;
    int top = 0;
};

PicturePlace placePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// A rectangle of pixels: its top-left corner, its width and its height.
struct PixelRectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRectangle&) const = default;
};

// The part of the picture a window of that size shows, in picture pixels:
// all of it, or less where the window is smaller.
PixelRectangle shownPartOfPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// Lines firstLine..lastLine of `part`; of height 0 where none of them is in it.
PixelRectangle linesOfPart(const PixelRectangle& part, int firstLine, int lastLine);

// A point of the window in picture pixels, and whether it lies on the
// picture: the pointer over the black border is outside the game's window.
struct PointOnPicture {
    int x = 0;
    int y = 0;
    bool onPicture = false;
};

PointOnPicture pointOnPicture(int windowX, int windowY, PicturePlace place, int pictureWidth, int pictureHeight);

// The picture keeps its size in a window of another size: centred, cut
// evenly, and the pointer mapped onto it.

#include <gtest/gtest.h>

#include "platform/desktop/pictureInWindow.h"

namespace {

// Checks the arithmetic that keeps an 800 x 700 picture centred and unscaled in a window of
// another size. placePicture gives the picture's corner in window pixels, and pointOnPicture uses
// that place to turn a window position into a picture position. shownPartOfPicture gives the
// visible rectangle in picture pixels, and linesOfPart narrows such a rectangle to a range of
// lines.
struct PlaceCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    int left;
    int top;
    PixelRectangle shown;  // the part of the picture the window shows
};

TEST(PictureInWindowTest, ThePictureSitsInTheMiddleOfAnyWindow) {
    // The corner is half the size difference, rounded toward zero: 1277 - 800 = 477 gives 238, and
    // 1 - 800 = -799 gives -399. A negative corner is also where the shown part starts, so -399
    // becomes column 399.
    const PlaceCase cases[] = {
        {"its own size", 800, 700, 0, 0, {0, 0, 800, 700}},
        {"larger", 1200, 900, 200, 100, {0, 0, 800, 700}},
        {"smaller", 700, 600, -50, -50, {50, 50, 700, 600}},
        {"wider, lower", 1000, 500, 100, -100, {0, 100, 800, 500}},
        {"one pixel wider and higher", 801, 701, 0, 0, {0, 0, 800, 700}},
        {"a tile of odd size", 1277, 995, 238, 147, {0, 0, 800, 700}},
        {"one pixel", 1, 1, -399, -349, {399, 349, 1, 1}},
    };
    for (const PlaceCase& c : cases) {
        const PicturePlace place = placePicture(c.windowWidth, c.windowHeight, 800, 700);
        EXPECT_EQ(place.left, c.left) << c.name;
        EXPECT_EQ(place.top, c.top) << c.name;
        EXPECT_EQ(shownPartOfPicture(c.windowWidth, c.windowHeight, 800, 700), c.shown) << c.name;
    }
}

TEST(PictureInWindowTest, LinesOfAPartAreCutToIt) {
    const PixelRectangle part{50, 50, 700, 600};
    const struct {
        const char* name;
        int firstLine;
        int lastLine;
        PixelRectangle lines;
    } cases[] = {
        {"every line", 0, 699, part},
        {"lines above it", 0, 49, {50, 50, 700, 0}},
        {"lines inside", 100, 120, {50, 100, 700, 21}},
        {"lines across its bottom", 640, 699, {50, 640, 700, 10}},
        {"lines below it", 650, 699, {50, 650, 700, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(linesOfPart(part, c.firstLine, c.lastLine), c.lines) << c.name;
}

struct PointCase {
    const char* name;
    int windowX;
    int windowY;
    int x;
    int y;
    bool onPicture;
};

TEST(PictureInWindowTest, ThePointerIsMappedOntoThePictureAndTheBorderIsOutside) {
    const PicturePlace place = placePicture(1200, 900, 800, 700);
    // Points on the border keep their true offset instead of being clamped: 199 - 200 gives -1,
    // and 1000 - 200 gives 800, the first column past the picture. Only onPicture tells whether
    // the position may be used as a pixel.
    const PointCase cases[] = {
        {"the picture's top-left pixel", 200, 100, 0, 0, true},
        {"its bottom-right pixel", 999, 799, 799, 699, true},
        {"column 3's middle", 600, 500, 400, 400, true},
        {"left of it", 199, 400, -1, 300, false},
        {"above it", 500, 99, 300, -1, false},
        {"right of it", 1000, 400, 800, 300, false},
        {"below it", 500, 800, 300, 700, false},
    };
    for (const PointCase& c : cases) {
        const PointOnPicture point = pointOnPicture(c.windowX, c.windowY, place, 800, 700);
        EXPECT_EQ(point.x, c.x) << c.name;
        EXPECT_EQ(point.y, c.y) << c.name;
        EXPECT_EQ(point.onPicture, c.onPicture) << c.name;
    }
}

}  // namespace

// The picture keeps its size in a window of another size: centred, cut
// evenly, and the pointer mapped onto it.

#include <gtest/gtest.h>

#include "platform/desktop/pictureInWindow.h"

namespace {

struct PlaceCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    int left;
    int top;
};

TEST(PictureInWindowTest, ThePictureSitsInTheMiddleOfAnyWindow) {
    const PlaceCase cases[] = {
        {"its own size", 800, 700, 0, 0},
        {"larger", 1200, 900, 200, 100},
        {"smaller", 700, 600, -50, -50},
        {"wider, lower", 1000, 500, 100, -100},
        {"one pixel wider and higher", 801, 701, 0, 0},
        {"a tile of odd size", 1277, 995, 238, 147},
    };
    for (const PlaceCase& c : cases) {
        const PicturePlace place = placePicture(c.windowWidth, c.windowHeight, 800, 700);
        EXPECT_EQ(place.left, c.left) << c.name;
        EXPECT_EQ(place.top, c.top) << c.name;
    }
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

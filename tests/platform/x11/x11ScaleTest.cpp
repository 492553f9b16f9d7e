// The X11 desktop's scale from Xft.dpi, as GNOME and KDE set it on a HiDPI
// screen, and the window that must still fit the screen.

#include "platform/x11/x11Scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(X11ScaleTest, XftDpiIsReadFromTheResources) {
    struct Case {
        std::string resources;
        double dpi;
    };
    const std::vector<Case> cases = {
        {"", 0.0},
        {"Xft.dpi:\t192\n", 192.0},
        {"Xft.antialias:\t1\nXft.dpi:\t144.5\nXft.hinting:\t1\n", 144.5},
        {"Xft.dpi: 96", 96.0},                     // no line feed at the end
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192.0},  // the last one counts
        {"*dpi:\t192\nXft.dpix:\t192\n", 0.0},     // other names
        {"Xft.dpi:\tviel\n", 0.0},                 // no number
        {"Xft.dpi:\t-192\n", 0.0},
        {"Xft.dpi:\t192dpi\n", 0.0},
        {"Xcursor.size:\t48\r\nXft.dpi:\t288\r\n", 288.0},
    };
    for (const Case& testCase : cases) {
        EXPECT_DOUBLE_EQ(xftDpiOfResources(testCase.resources), testCase.dpi) << testCase.resources;
    }
}

TEST(X11ScaleTest, TheScaleIsWholeAndTheWindowFitsTheScreen) {
    struct Case {
        double dpi;
        int screenWidth;
        int screenHeight;
        int scale;
    };
    const std::vector<Case> cases = {
        {0.0, 3840, 2160, 1},     {96.0, 3840, 2160, 1},  {191.9, 3840, 2160, 1}, {192.0, 3840, 2160, 2},
        {240.0, 3840, 2160, 2},   {288.0, 3840, 2160, 3}, {384.0, 3840, 2160, 3},  // 2800 lines do not fit
        {192.0, 1600, 1400, 2},   {192.0, 1599, 1400, 1}, {192.0, 1600, 1399, 1}, {72.0, 640, 480, 1},
        {1e9, 100000, 100000, 8},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(scaleForDpi(testCase.dpi, 800, 700, testCase.screenWidth, testCase.screenHeight), testCase.scale)
            << testCase.dpi << " on " << testCase.screenWidth << " x " << testCase.screenHeight;
    }
}

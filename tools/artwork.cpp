// tools/artwork.cpp - draws the board, tokens and arrows pixel by pixel.
//
// Every shape is described by a distance (pixels) from its outline, so its
// edge coverage is the part of a one-pixel band inside the outline. Light
// comes from the top left; shading mixes a base colour toward a lighter or a
// darker one of the same hue.
#include "tools/artwork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

struct Rgb {
    double red;
    double green;
    double blue;
};

// Direction toward the light, in screen pixels (y grows downward).
constexpr double lightX = -0.6;
constexpr double lightY = -0.8;

// Distance (pixels) over which an outline goes from covered to uncovered.
constexpr double edgeBandPixels = 1.0;

constexpr Rgb white = {255.0, 255.0, 248.0};

Rgb unpackColour(std::uint32_t colour) {
    return {static_cast<double>((colour >> 16) & 0xFF), static_cast<double>((colour >> 8) & 0xFF),
            static_cast<double>(colour & 0xFF)};
}

// 0 gives `from`, 1 gives `to`.
Rgb mixColours(Rgb from, Rgb to, double amount) {
    return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
            from.blue + (to.blue - from.blue) * amount};
}

// Mixes `base` toward `light` for a positive `shade` (up to 1) and toward
// `dark` for a negative one.
Rgb shadeColour(Rgb base, Rgb light, Rgb dark, double shade) {
    shade = std::clamp(shade, -1.0, 1.0);
    return shade >= 0.0 ? mixColours(base, light, shade) : mixColours(base, dark, -shade);
}

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

// 0 at `edge0`, 1 at `edge1`, smooth in between (either order).
double smoothStep(double edge0, double edge1, double value) {
    const double t = clampUnit((value - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// 1 well inside an outline (`signedDistance` < 0), 0 outside, a pixel-wide ramp between.
double coverageOf(double signedDistance) { return clampUnit(0.5 - signedDistance / edgeBandPixels); }

std::uint32_t packColour(Rgb colour) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    return (channel(colour.red) << 16) | (channel(colour.green) << 8) | channel(colour.blue);
}

// A pixel meant to be seen: moved off the transparent colour by one step of
// green, which no eye tells apart.
std::uint32_t seenPixel(Rgb colour) {
    const std::uint32_t pixel = packColour(colour);
    return pixel == transparentColour ? pixel | 0x000100 : pixel;
}

// `colour` covering `coverage` (0..1) of a pixel that lies on `edgeColour`;
// transparent when nothing of the shape touches it.
std::uint32_t edgePixel(Rgb colour, double coverage, Rgb edgeColour) {
    if (coverage <= 0.0) {
        return transparentColour;
    }
    return seenPixel(mixColours(edgeColour, colour, coverage));
}

// ---- Tokens ---------------------------------------------------------------

// Radii as parts of the token's radius, from the outside in.
constexpr double tokenRimInner = 0.86;   // the rounded outer rim
constexpr double tokenRingOuter = 0.70;  // the raised inner ring
constexpr double tokenRingInner = 0.54;
// The gloss spot, as parts of the radius from the centre.
constexpr double tokenGlossX = -0.36;
constexpr double tokenGlossY = -0.42;
constexpr double tokenGlossSize = 0.26;
constexpr double tokenGlossStrength = 0.5;

struct TokenPalette {
    Rgb dark;
    Rgb base;
    Rgb light;
};

TokenPalette tokenPalette(TokenColour colour) {
    if (colour == TokenColour::red) {
        return {{120.0, 10.0, 18.0}, {212.0, 34.0, 42.0}, {250.0, 110.0, 106.0}};
    }
    return {{178.0, 118.0, 0.0}, {246.0, 194.0, 24.0}, {255.0, 236.0, 130.0}};
}

// 1 inside radius `edge` (parts of the radius), 0 outside, smooth over one pixel.
double insideRadius(double t, double edge, double pixelT) {
    return smoothStep(edge + pixelT * 0.5, edge - pixelT * 0.5, t);
}

// The token's colour at (`offsetX`, `offsetY`) pixels from its centre.
Rgb tokenSurface(const TokenPalette& palette, double offsetX, double offsetY, double radius) {
    const double distance = std::hypot(offsetX, offsetY);
    const double t = distance / radius;
    const double pixelT = 1.0 / radius;
    // +1 where a slope facing away from the centre faces the light.
    const double towardLight = distance > 0.0 ? (offsetX * lightX + offsetY * lightY) / distance : 0.0;
    // The whole token is a little brighter toward the light.
    const double tilt = 0.12 * (offsetX * lightX + offsetY * lightY) / radius;

    // Rim: rounds off more steeply toward the edge.
    const double rimSlope = clampUnit((t - tokenRimInner) / (1.0 - tokenRimInner));
    const Rgb rim =
        shadeColour(palette.base, palette.light, palette.dark, 0.15 + tilt + rimSlope * (0.75 * towardLight - 0.45));
    const Rgb face = shadeColour(palette.base, palette.light, palette.dark, tilt);

    // Raised ring: its outer half faces outward, its inner half inward.
    const double ringMiddle = (tokenRingOuter + tokenRingInner) * 0.5;
    const double ringHalf = (tokenRingOuter - tokenRingInner) * 0.5;
    const double ringSide = std::clamp((t - ringMiddle) / ringHalf, -1.0, 1.0);
    const Rgb ring =
        shadeColour(palette.base, palette.light, palette.dark, 0.25 + tilt + 0.65 * towardLight * ringSide);

    // Centre: a shallow dish, lit on the side away from the light.
    const Rgb centre = shadeColour(palette.base, palette.light, palette.dark,
                                   -0.12 + tilt * 0.5 - 0.25 * towardLight * (t / tokenRingInner));

    Rgb colour = rim;
    colour = mixColours(colour, face, insideRadius(t, tokenRimInner, pixelT));
    colour = mixColours(colour, ring, insideRadius(t, tokenRingOuter, pixelT));
    colour = mixColours(colour, centre, insideRadius(t, tokenRingInner, pixelT));

    const double glossDistance = std::hypot(offsetX / radius - tokenGlossX, (offsetY / radius - tokenGlossY) * 1.4);
    const double gloss = tokenGlossStrength * smoothStep(tokenGlossSize, 0.0, glossDistance);
    return mixColours(colour, white, gloss);
}

// ---- Arrows ---------------------------------------------------------------

struct Point {
    double x;
    double y;
};

// The arrow's outline before its corners are rounded by arrowCornerPixels:
// a shaft above a wide head whose tip points down.
constexpr Point arrowOutline[] = {
    {34.0, 10.0}, {56.0, 10.0}, {56.0, 42.0}, {79.0, 42.0}, {45.0, 80.0}, {11.0, 42.0}, {34.0, 42.0},
};
constexpr double arrowCornerPixels = 4.0;
constexpr double arrowBorderPixels = 2.5;

struct ArrowPalette {
    Rgb border;
    Rgb top;
    Rgb bottom;
};

ArrowPalette arrowPalette(ArrowKind kind) {
    switch (kind) {
    case ArrowKind::red: return {{120.0, 12.0, 20.0}, {255.0, 104.0, 100.0}, {214.0, 30.0, 40.0}};
    case ArrowKind::yellow: return {{150.0, 100.0, 0.0}, {255.0, 238.0, 130.0}, {244.0, 186.0, 14.0}};
    case ArrowKind::neutral: break;
    }
    return {{62.0, 68.0, 80.0}, {150.0, 156.0, 166.0}, {104.0, 110.0, 122.0}};
}

double segmentDistance(Point p, Point a, Point b) {
    const double abX = b.x - a.x;
    const double abY = b.y - a.y;
    const double along = clampUnit(((p.x - a.x) * abX + (p.y - a.y) * abY) / (abX * abX + abY * abY));
    return std::hypot(p.x - a.x - abX * along, p.y - a.y - abY * along);
}

// Pixels from the arrow's rounded outline; negative inside.
double arrowDistance(Point p) {
    constexpr std::size_t corners = std::size(arrowOutline);
    double nearest = 1e9;
    bool inside = false;
    for (std::size_t i = 0, j = corners - 1; i < corners; j = i++) {
        const Point a = arrowOutline[j];
        const Point b = arrowOutline[i];
        nearest = std::min(nearest, segmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return (inside ? -nearest : nearest) - arrowCornerPixels;
}

// ---- Board ----------------------------------------------------------------

constexpr double holeRadiusPixels = 42.0;      // a little wider than a token
constexpr double holeFlatRadiusPixels = 38.0;  // holeRimColour from here out
constexpr double holeChamferPixels = 5.0;      // sloped edge around each hole
constexpr double holeGlowDropPixels = 5.0;     // the lit centre sits this far down
constexpr double holeGlowInnerPixels = 12.0;
constexpr double holeGlowOuterPixels = 30.0;
static_assert(holeFlatRadiusPixels + 1.0 <= centredTokenPixels / 2.0, "a token's edge lies on the flat hole rim");
static_assert(centredTokenPixels / 2.0 + 1.0 <= holeRadiusPixels, "a token fits into its hole");

constexpr double faceMarginPixels = 20.0;  // board face beyond the grid, left and right
constexpr double faceCornerPixels = 26.0;
constexpr double faceBevelPixels = 7.0;
constexpr double shadowDropX = 5.0;
constexpr double shadowDropY = 7.0;
constexpr double shadowSoftPixels = 12.0;
constexpr double shadowStrength = 0.5;

constexpr Rgb boardLight = {110.0, 160.0, 250.0};
constexpr Rgb boardDark = {12.0, 40.0, 118.0};
constexpr Rgb shadowColour = {4.0, 6.0, 12.0};

// Pixels from the board face's outline (a rounded rectangle reaching past
// the bottom of the screen, so only its top corners show); negative inside.
double boardFaceDistance(double x, double y) {
    const double halfWidth = boardColumns * cellPixels / 2.0 + faceMarginPixels;
    const double top = boardFaceTopPixels;
    const double bottom = screenHeightPixels + 2.0 * faceCornerPixels;
    const double centreX = screenWidthPixels / 2.0;
    const double centreY = (top + bottom) / 2.0;
    const double qx = std::abs(x - centreX) - (halfWidth - faceCornerPixels);
    const double qy = std::abs(y - centreY) - ((bottom - top) / 2.0 - faceCornerPixels);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - faceCornerPixels;
}

// An empty hole at (`offsetX`, `offsetY`) pixels from its centre, `distance`
// pixels away: dark, lit softly a little below the centre.
Rgb holeSurface(double offsetX, double offsetY, double distance) {
    const Rgb rim = unpackColour(holeRimColour);
    if (distance >= holeFlatRadiusPixels) {
        return rim;
    }
    const double glowDistance = std::hypot(offsetX, offsetY - holeGlowDropPixels);
    const double glow = smoothStep(holeGlowOuterPixels, holeGlowInnerPixels, glowDistance) *
                        smoothStep(holeFlatRadiusPixels, holeFlatRadiusPixels - 4.0, distance);
    return mixColours(rim, unpackColour(holeCentreColour), glow);
}

// The board face at (x, y), holes included.
Rgb boardFaceSurface(double x, double y, double faceDistance) {
    const Rgb face = unpackColour(boardFaceColour);
    double shade = 0.0;

    // The outer edge rounds off downward: lit where it faces the light.
    if (faceDistance > -faceBevelPixels) {
        constexpr double step = 0.5;
        const double normalX = boardFaceDistance(x + step, y) - boardFaceDistance(x - step, y);
        const double normalY = boardFaceDistance(x, y + step) - boardFaceDistance(x, y - step);
        const double length = std::hypot(normalX, normalY);
        const double towardLight = length > 0.0 ? (normalX * lightX + normalY * lightY) / length : 0.0;
        const double slope = smoothStep(-faceBevelPixels, 0.0, faceDistance);
        shade += slope * (0.85 * towardLight - 0.2);
    }

    const int column = std::clamp(static_cast<int>((x - gridLeftPixels) / cellPixels), 0, boardColumns - 1);
    const int row = std::clamp(static_cast<int>((y - gridTopPixel) / cellPixels), 0, boardRows - 1);
    const double offsetX = x - (gridLeftPixels + cellPixels * column + cellPixels / 2.0);
    const double offsetY = y - (gridTopPixel + cellPixels * row + cellPixels / 2.0);
    const double holeDistance = std::hypot(offsetX, offsetY);

    // Around each hole the face slopes down into it: dark on the side
    // nearest the light, lit on the far side.
    if (holeDistance < holeRadiusPixels + holeChamferPixels) {
        const double towardLight = -(offsetX * lightX + offsetY * lightY) / holeDistance;
        const double slope = smoothStep(holeRadiusPixels + holeChamferPixels, holeRadiusPixels, holeDistance);
        shade += slope * 0.7 * towardLight;
    }

    const Rgb faceColour = shadeColour(face, boardLight, boardDark, shade);
    const double holeCoverage = coverageOf(holeDistance - holeRadiusPixels);
    if (holeCoverage <= 0.0) {
        return faceColour;
    }
    return mixColours(faceColour, holeSurface(offsetX, offsetY, holeDistance), holeCoverage);
}

}  // namespace

std::vector<std::uint32_t> drawToken(int sizePixels, TokenColour colour, std::uint32_t edgeColour) {
    if (sizePixels <= 0) {
        return {};
    }
    const TokenPalette palette = tokenPalette(colour);
    const Rgb edge = unpackColour(edgeColour);
    const double radius = sizePixels / 2.0;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(sizePixels) * static_cast<std::size_t>(sizePixels));
    for (int y = 0; y < sizePixels; ++y) {
        for (int x = 0; x < sizePixels; ++x) {
            const double offsetX = x + 0.5 - radius;
            const double offsetY = y + 0.5 - radius;
            const double coverage = coverageOf(std::hypot(offsetX, offsetY) - radius);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(sizePixels) + static_cast<std::size_t>(x)] =
                edgePixel(tokenSurface(palette, offsetX, offsetY, radius), coverage, edge);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> drawArrow(ArrowKind kind, std::uint32_t edgeColour) {
    const ArrowPalette palette = arrowPalette(kind);
    const Rgb edge = unpackColour(edgeColour);
    const double top = arrowOutline[0].y - arrowCornerPixels;
    const double bottom = arrowOutline[4].y + arrowCornerPixels;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(centredArrowWidthPixels) * arrowHeightPixels);
    for (int y = 0; y < arrowHeightPixels; ++y) {
        for (int x = 0; x < centredArrowWidthPixels; ++x) {
            const Point p = {x + 0.5, y + 0.5};
            const double distance = arrowDistance(p);
            const Rgb fill = mixColours(palette.top, palette.bottom, clampUnit((p.y - top) / (bottom - top)));
            const double inBorder = smoothStep(-arrowBorderPixels - 0.5, -arrowBorderPixels + 0.5, distance);
            const Rgb colour = mixColours(fill, palette.border, inBorder);
            pixels[static_cast<std::size_t>(y) * centredArrowWidthPixels + static_cast<std::size_t>(x)] =
                edgePixel(colour, coverageOf(distance), edge);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> drawBackground() {
    const Rgb strip = unpackColour(stripColour);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(screenWidthPixels) * screenHeightPixels);
    for (int y = 0; y < screenHeightPixels; ++y) {
        for (int x = 0; x < screenWidthPixels; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double shadowDistance = boardFaceDistance(px - shadowDropX, py - shadowDropY);
            Rgb colour =
                mixColours(strip, shadowColour,
                           shadowStrength * smoothStep(shadowSoftPixels, -shadowSoftPixels * 0.25, shadowDistance));
            const double faceDistance = boardFaceDistance(px, py);
            const double faceCoverage = coverageOf(faceDistance);
            if (faceCoverage > 0.0) {
                colour = mixColours(colour, boardFaceSurface(px, py, faceDistance), faceCoverage);
            }
            pixels[static_cast<std::size_t>(y) * screenWidthPixels + static_cast<std::size_t>(x)] = packColour(colour);
        }
    }
    return pixels;
}

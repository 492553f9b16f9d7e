// platform/x11/x11Scale.cpp - Xft.dpi read from the resources, and the
// scale it gives.

#include "platform/x11/x11Scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Takes the last Xft.dpi entry from a resource text and turns it into a whole scale from 1 to 8,
// lowered while the scaled picture exceeds the screen.
constexpr double standardDpi = 96.0;
constexpr int largestScale = 8;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

double xftDpiOfResources(std::string_view resources) {
    double dpi = 0.0;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // Cut before the continue below, so each pass uses up a line.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
        const std::string value(trimmed(line.substr(colon + 1)));
        char* parsedEnd = nullptr;
        // The number must fill the whole value: "96dpi" gives 0, which also replaces a good value
        // from an earlier line.
        const double parsed = std::strtod(value.c_str(), &parsedEnd);
        // The last line that sets it counts, as the resource manager reads them.
        dpi = !value.empty() && *parsedEnd == '\0' && std::isfinite(parsed) && parsed > 0.0 ? parsed : 0.0;
    }
    return dpi;
}

int scaleForDpi(double dpi, int pictureWidth, int pictureHeight, int screenWidth, int screenHeight) {
    // The cast rounds down: 144 / 96 = 1.5 gives 1, 192 gives 2. Capping before the cast keeps a
    // huge dpi from overflowing the int.
    int scale = dpi >= standardDpi ? static_cast<int>(std::min(dpi / standardDpi, double{largestScale})) : 1;
    while (scale > 1 && (pictureWidth * scale > screenWidth || pictureHeight * scale > screenHeight)) --scale;
    return scale;
}

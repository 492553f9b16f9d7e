// tests/support/picture.cpp - pictures from images, and printing them in
// failure messages.

#include "support/picture.h"

#include <iomanip>

// Turns images into values that compare whole, and prints such a value as eight hex digits per
// pixel, one line per row.
void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << " wide:" << std::hex << std::uppercase << std::setfill('0');
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The width is tested first, as a zero would divide by zero.
        if (picture.width > 0 && i % static_cast<std::size_t>(picture.width) == 0) *out << "\n    ";
        *out << std::setw(8) << picture.pixels[i] << ' ';
    }
}

Picture pictureOf(Image image) {
    Picture picture{imageWidth(image), {}};
    for (int y = 0; y < imageHeight(image); ++y) {
        const std::uint32_t* row = imageRow(image, y);
        // Rows are appended without gaps, so pixel (x, y) lands at y * width + x.
        picture.pixels.insert(picture.pixels.end(), row, row + imageWidth(image));
    }
    return picture;
}

Picture filledPicture(int width, int height, std::uint32_t colour) {
    return {width, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, colour)};
}

// tests/support/picture.h - images that free themselves, and pixels a test
// compares whole and prints as a grid of hex values when they differ: an
// image's own or one colour throughout.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/image.h"

struct ImageDestroyer {
    void operator()(Image image) const { destroyImage(image); }
};
using OwnedImage = std::unique_ptr<ImageData, ImageDestroyer>;

// Pixels top row first.
struct Picture {
    int width = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Picture&) const = default;
};

void PrintTo(const Picture& picture, std::ostream* out);

// The pixels `image` holds; an empty picture for the empty handle.
Picture pictureOf(Image image);

// `width` x `height` pixels, every one `colour`.
Picture filledPicture(int width, int height, std::uint32_t colour);

// tests/support/picture.cpp - printing pictures in failure messages.

#include "support/picture.h"

#include <iomanip>

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << " wide:" << std::hex << std::uppercase << std::setfill('0');
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if (picture.width > 0 && i % static_cast<std::size_t>(picture.width) == 0) *out << "\n    ";
        *out << std::setw(8) << picture.pixels[i] << ' ';
    }
}

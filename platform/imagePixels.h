// platform/imagePixels.h - an image's pixels as the screen paints them.
// Platform layer, internal: for platform/screen.cpp.
//
// A copy onto the screen may wait until the page is needed. It keeps the
// pixels it was given: an image changed or destroyed meanwhile gets pixels of
// its own (copy on write), and the waiting copy still paints the old ones.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"

// Pixels [first, end) of a row, next to each other, that the transparent copy
// writes: an opaque run.
struct OpaqueRun {
    std::int32_t first;
    std::int32_t end;
};

struct ImagePixels {
    int width = 0;
    int height = 0;
    std::uint32_t* pixels = nullptr;  // from malloc or calloc, freed with this
    // Changes with every change of the pixels, and no two pixel sets share a
    // value: two copies paint the same pixels only if their stamps match.
    std::uint64_t stamp = 0;
    // Found on the first transparent copy after a change: the opaque runs of
    // every row, row after row; an index table into them, by row (row y's
    // runs are runs[firstRunOfRow[y]] up to runs[firstRunOfRow[y + 1]]); and
    // every pixel as the transparent copy writes it (alpha 0).
    std::uint64_t runsStamp = 0;  // the stamp they were found for; 0: none
    std::vector<OpaqueRun> runs;
    std::vector<std::uint32_t> firstRunOfRow;  // height + 1 entries
    std::vector<std::uint32_t> runColours;

    ImagePixels() = default;
    ImagePixels(const ImagePixels&) = delete;
    ImagePixels& operator=(const ImagePixels&) = delete;
    ~ImagePixels();
};

// Images can be made from the first opening of a screen on: the screen calls
// this each time it opens, and nothing takes it back.
void allowImages();

// What a copy of `image` paints from; nullptr for the empty handle.
std::shared_ptr<ImagePixels> imagePixels(Image image);

enum class CopyKind { opaque, transparent };

// Paints a copy of `source` at (x, y) onto `page` (`pageWidth` x
// `pageHeight`), cut at its edges, and returns the lines it wrote through
// `firstLine` and `lastLine` (false when it wrote nothing).
bool paintCopy(CopyKind kind, int x, int y, ImagePixels& source, std::uint32_t* page, int pageWidth, int pageHeight,
               int& firstLine, int& lastLine);

// platform/wayland/waylandSurface.cpp - the picture's surface, the memfd
// pool, its two buffers, and the copy of what changed into a free one.
//
// What changed is found by comparing the page with the buffer last handed
// over, which holds what the compositor shows: only those bands are damaged
// (platform/desktop/changedRectangles.h). Each buffer remembers, line by
// line, the columns it lacks since it was last written; it gets them all the
// next time it is handed over, whether or not it was the one drawn last.

#include "platform/wayland/waylandSurface.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/changedRectangles.h"
#include "platform/desktop/windowPixels.h"
#include "platform/inputState.h"
#include "platform/wayland/waylandConnection.h"

namespace {

constexpr int bufferCount = 2;
constexpr int bytesPerPixel = 4;

// Columns first..last of a picture line; none while first > last.
struct ColumnSpan {
    int first = 0;
    int last = -1;
};

struct WindowBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false;  // the compositor holds it
    // For each line of the picture, the columns this buffer lacks.
    std::vector<ColumnSpan> staleColumns;
};

struct Picture {
    wl_surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int windowWidth = 0;  // in surface pixels
    int windowHeight = 0;
    int scale = 1;       // buffer pixels to a surface pixel, across and down
    PicturePlace place;  // in the window
    // The part of the picture the window shows, in picture pixels: all of
    // it, or less where the window is smaller.
    PixelRectangle shownPart;
    void* memory = nullptr;
    std::size_t bytes = 0;
    WindowBuffer buffers[bufferCount];
    // The buffer last handed over, which holds what the compositor shows;
    // nullptr while that is no picture (new buffers, black).
    WindowBuffer* shownBuffer = nullptr;
    // The page last handed over: the whole picture, which a window of a
    // new size shows at once.
    const std::uint32_t* page = nullptr;
    int pageStride = 0;  // pixels from one line of `page` to the next
};

Picture picture;

void handleRelease(void* data, wl_buffer*) { static_cast<WindowBuffer*>(data)->busy = false; }

const wl_buffer_listener bufferListener = {handleRelease};

// Notes that `buffer` lacks `part` of the picture (inside the shown part).
void addStalePart(WindowBuffer& buffer, const PixelRectangle& part) {
    if (part.width <= 0) return;
    for (int line = part.top; line < part.top + part.height; ++line) {
        ColumnSpan& span = buffer.staleColumns[static_cast<std::size_t>(line)];
        const int last = part.left + part.width - 1;
        span = span.first > span.last ? ColumnSpan{part.left, last}
                                      : ColumnSpan{std::min(span.first, part.left), std::max(span.last, last)};
    }
}

void destroyBuffers() {
    for (WindowBuffer& buffer : picture.buffers) {
        if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
        buffer = WindowBuffer{};
    }
    if (picture.memory != nullptr) munmap(picture.memory, picture.bytes);
    picture.memory = nullptr;
    picture.bytes = 0;
    picture.shownBuffer = nullptr;
}

// New buffers, black (a new memfd holds zeros, and the pixels' top byte is
// not read), missing no row: the shared code's page starts black too.
void makeBuffers(int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    const std::size_t bufferBytes = stride * static_cast<std::size_t>(height);
    const std::size_t bytes = bufferBytes * bufferCount;
    const int descriptor = memfd_create("viererreihe-fenster", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, static_cast<off_t>(bytes)) != 0) {
        failToOpenWaylandWindow("kein gemeinsamer Speicher für das Bild");
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (memory == MAP_FAILED) failToOpenWaylandWindow("kein gemeinsamer Speicher für das Bild");
    wl_shm_pool* pool = wl_shm_create_pool(waylandShm(), descriptor, static_cast<std::int32_t>(bytes));
    for (int index = 0; index < bufferCount; ++index) {
        WindowBuffer& buffer = picture.buffers[index];
        buffer.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(bufferBytes * index), width, height,
                                                  static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        buffer.pixels = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(memory) + bufferBytes * index);
        wl_buffer_add_listener(buffer.buffer, &bufferListener, &buffer);
        buffer.staleColumns.assign(static_cast<std::size_t>(picture.height), ColumnSpan{});
    }
    // The buffers keep the pool's memory; the pool and descriptor can go.
    wl_shm_pool_destroy(pool);
    close(descriptor);
    picture.memory = memory;
    picture.bytes = bytes;
}

// The picture's place in a buffer's pixels.
WindowPixels pixelsOf(const WindowBuffer& buffer) {
    return {buffer.pixels, static_cast<std::size_t>(picture.windowWidth) * picture.scale, picture.scale, picture.place};
}

// Where lines firstLine..lastLine of the page differ from what the
// compositor shows, in picture pixels. Before the first picture those
// lines are taken whole: the buffers are black, and reading one not yet
// written would only give it memory of its own.
std::vector<PixelRectangle> changedParts(int firstLine, int lastLine) {
    const PixelRectangle lines = linesOfPart(picture.shownPart, firstLine, lastLine);
    if (lines.width == 0 || lines.height == 0) return {};
    if (picture.shownBuffer == nullptr) return {lines};
    return findChangedRectangles(picture.page, static_cast<std::size_t>(picture.pageStride),
                                 shownPixelsOf(pixelsOf(*picture.shownBuffer), lines), lines);
}

// Copies the columns `buffer` lacks from the page, damages `changed` (the
// parts of the picture that differ from what the compositor shows) and
// shows the buffer.
void showBuffer(WindowBuffer& buffer, const std::vector<PixelRectangle>& changed) {
    for (int line = 0; line < picture.height; ++line) {
        ColumnSpan& span = buffer.staleColumns[static_cast<std::size_t>(line)];
        if (span.first <= span.last && picture.page != nullptr) {
            copyPictureIntoWindow(pixelsOf(buffer), picture.page, static_cast<std::size_t>(picture.pageStride),
                                  {span.first, line, span.last - span.first + 1, 1});
        }
        span = ColumnSpan{};
    }
    for (const PixelRectangle& part : changed) {
        const PixelRectangle damaged = windowRectangleOf(pixelsOf(buffer), part);
        wl_surface_damage_buffer(picture.surface, damaged.left, damaged.top, damaged.width, damaged.height);
    }
    wl_surface_attach(picture.surface, buffer.buffer, 0, 0);
    wl_surface_commit(picture.surface);
    buffer.busy = true;
    picture.shownBuffer = picture.page != nullptr ? &buffer : nullptr;
}

WindowBuffer* freeBuffer() {
    for (WindowBuffer& buffer : picture.buffers) {
        if (!buffer.busy) return &buffer;
    }
    return nullptr;
}

// New buffers for the window's size and scale, the picture shown in them.
void remakeBuffers() {
    destroyBuffers();
    const int width = picture.windowWidth * picture.scale;
    const int height = picture.windowHeight * picture.scale;
    makeBuffers(width, height);
    // The whole window is new to the compositor; both buffers lack the picture.
    for (WindowBuffer& buffer : picture.buffers) addStalePart(buffer, picture.shownPart);
    wl_surface_set_buffer_scale(picture.surface, picture.scale);
    wl_surface_damage_buffer(picture.surface, 0, 0, width, height);
    showBuffer(picture.buffers[0], {});
}

}  // namespace

wl_surface* makePictureSurface(int pictureWidth, int pictureHeight) {
    // The buffers' memory is a file, and so are those of the title bar that
    // libdecor's plugin draws, which fails without a word of its own where
    // the process may make no file that large (ulimit -f): the window
    // says so before any is made.
    const auto bufferBytes = static_cast<rlim_t>(pictureWidth) * pictureHeight * bytesPerPixel * bufferCount;
    rlimit fileSize{};
    if (getrlimit(RLIMIT_FSIZE, &fileSize) == 0 && fileSize.rlim_cur != RLIM_INFINITY &&
        fileSize.rlim_cur < bufferBytes) {
        failToOpenWaylandWindow("die Größe von Dateien ist für das Bild zu knapp begrenzt (ulimit -f)");
    }
    picture.surface = wl_compositor_create_surface(waylandCompositor());
    picture.width = pictureWidth;
    picture.height = pictureHeight;
    return picture.surface;
}

void sizePictureSurface(int windowWidth, int windowHeight) {
    if (picture.memory != nullptr && windowWidth == picture.windowWidth && windowHeight == picture.windowHeight) return;
    picture.windowWidth = windowWidth;
    picture.windowHeight = windowHeight;
    picture.place = placePicture(windowWidth, windowHeight, picture.width, picture.height);
    picture.shownPart = shownPartOfPicture(windowWidth, windowHeight, picture.width, picture.height);
    remakeBuffers();
}

void scalePictureSurface(int scale) {
    if (scale == picture.scale) return;
    picture.scale = scale;
    if (picture.memory != nullptr) remakeBuffers();
}

void commitPictureSurface() { wl_surface_commit(picture.surface); }

void unmapPictureSurface() {
    wl_surface_attach(picture.surface, nullptr, 0, 0);
    wl_surface_commit(picture.surface);
    destroyBuffers();
}

bool isPictureSurface(const wl_surface* surface) { return surface != nullptr && surface == picture.surface; }

PointOnPicture pointOnPictureSurface(int x, int y) {
    return pointOnPicture(x, y, picture.place, picture.width, picture.height);
}

void destroyPictureSurface() {
    destroyBuffers();
    if (picture.surface != nullptr) wl_surface_destroy(picture.surface);
    picture = Picture{};
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    picture.page = pixels;
    picture.pageStride = width;
    if (picture.memory == nullptr) return;  // no buffers until the next size, which shows the page
    const std::vector<PixelRectangle> changed = changedParts(firstLine, lastLine);
    if (changed.empty()) return;  // the window shows this picture already
    for (WindowBuffer& buffer : picture.buffers) {
        for (const PixelRectangle& part : changed) addStalePart(buffer, part);
    }
    // The compositor gives a buffer back soon after it was handed the other;
    // one that is stopped keeps both, and a game that is ending then shows
    // no more pictures rather than wait for it.
    while (freeBuffer() == nullptr && !isCloseRequested()) waitForWayland(-1);
    if (WindowBuffer* buffer = freeBuffer(); buffer != nullptr) showBuffer(*buffer, changed);
}

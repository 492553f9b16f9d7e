// platform/wayland/waylandBuffers.cpp - the memfd pool, its two buffers and
// the copy of the changed rows into a free one.

#include "platform/wayland/waylandBuffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/wayland/waylandBackend.h"
#include "platform/wayland/waylandConnection.h"

namespace {

constexpr int bufferCount = 2;
constexpr int bytesPerPixel = 4;
constexpr int noRow = -1;

struct WindowBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false;  // the compositor holds it
    // The rows of the picture this buffer lacks; none when staleFirst is noRow.
    int staleFirst = noRow;
    int staleLast = noRow;
};

struct Buffers {
    wl_surface* surface = nullptr;
    int windowWidth = 0;
    int windowHeight = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    PicturePlace place;
    void* memory = nullptr;
    std::size_t bytes = 0;
    WindowBuffer buffers[bufferCount];
    // The page last handed over: the whole picture, which a window of a
    // new size shows at once.
    const std::uint32_t* picture = nullptr;
    int pictureStride = 0;  // pixels from one line of `picture` to the next
};

Buffers window;

void handleRelease(void* data, wl_buffer*) { static_cast<WindowBuffer*>(data)->busy = false; }

const wl_buffer_listener bufferListener = {handleRelease};

void addStaleRows(WindowBuffer& buffer, int first, int last) {
    if (first > last) return;
    if (buffer.staleFirst == noRow) {
        buffer.staleFirst = first;
        buffer.staleLast = last;
    } else {
        buffer.staleFirst = std::min(buffer.staleFirst, first);
        buffer.staleLast = std::max(buffer.staleLast, last);
    }
}

void destroyBuffers() {
    for (WindowBuffer& buffer : window.buffers) {
        if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
        buffer = WindowBuffer{};
    }
    if (window.memory != nullptr) munmap(window.memory, window.bytes);
    window.memory = nullptr;
    window.bytes = 0;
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
        WindowBuffer& buffer = window.buffers[index];
        buffer.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(bufferBytes * index), width, height,
                                                  static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        buffer.pixels = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(memory) + bufferBytes * index);
        wl_buffer_add_listener(buffer.buffer, &bufferListener, &buffer);
    }
    // The buffers keep the pool's memory; the pool and descriptor can go.
    wl_shm_pool_destroy(pool);
    close(descriptor);
    window.memory = memory;
    window.bytes = bytes;
}

// The window rows `first`..`last` of the picture fall on, cut to the window.
struct WindowRows {
    int first;
    int last;
};

WindowRows windowRowsOf(int first, int last) {
    return {std::max(first + window.place.top, 0), std::min(last + window.place.top, window.windowHeight - 1)};
}

// Copies the rows `buffer` lacks from the picture, damages them and shows
// the buffer.
void showBuffer(WindowBuffer& buffer) {
    if (buffer.staleFirst != noRow && window.picture != nullptr) {
        const int firstColumn = std::max(0, -window.place.left);
        const int lastColumn = std::min(window.pictureWidth, window.windowWidth - window.place.left) - 1;
        const WindowRows rows = windowRowsOf(buffer.staleFirst, buffer.staleLast);
        if (firstColumn <= lastColumn && rows.first <= rows.last) {
            const std::size_t rowBytes = static_cast<std::size_t>(lastColumn - firstColumn + 1) * bytesPerPixel;
            for (int row = rows.first; row <= rows.last; ++row) {
                const int pictureRow = row - window.place.top;
                std::memcpy(buffer.pixels + static_cast<std::size_t>(row) * window.windowWidth +
                                (window.place.left + firstColumn),
                            window.picture + static_cast<std::size_t>(pictureRow) * window.pictureStride + firstColumn,
                            rowBytes);
            }
            wl_surface_damage_buffer(window.surface, window.place.left + firstColumn, rows.first,
                                     lastColumn - firstColumn + 1, rows.last - rows.first + 1);
        }
    }
    buffer.staleFirst = noRow;
    buffer.staleLast = noRow;
    wl_surface_attach(window.surface, buffer.buffer, 0, 0);
    wl_surface_commit(window.surface);
    buffer.busy = true;
}

WindowBuffer* freeBuffer() {
    for (WindowBuffer& buffer : window.buffers) {
        if (!buffer.busy) return &buffer;
    }
    return nullptr;
}

}  // namespace

void sizeWindowBuffers(wl_surface* surface, int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    if (window.memory != nullptr && windowWidth == window.windowWidth && windowHeight == window.windowHeight) return;
    destroyBuffers();
    window.surface = surface;
    window.windowWidth = windowWidth;
    window.windowHeight = windowHeight;
    window.pictureWidth = pictureWidth;
    window.pictureHeight = pictureHeight;
    window.place = placePicture(windowWidth, windowHeight, pictureWidth, pictureHeight);
    makeBuffers(windowWidth, windowHeight);
    // The whole window is new to the compositor; both buffers lack the picture.
    for (WindowBuffer& buffer : window.buffers) addStaleRows(buffer, 0, pictureHeight - 1);
    wl_surface_damage_buffer(surface, 0, 0, windowWidth, windowHeight);
    showBuffer(window.buffers[0]);
}

PicturePlace windowPicturePlace() { return window.place; }

void releaseWindowBuffers() {
    destroyBuffers();
    window = Buffers{};
}

void waylandPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    window.picture = pixels;
    window.pictureStride = width;
    firstLine = std::max(firstLine, 0);
    lastLine = std::min(lastLine, window.pictureHeight - 1);
    if (firstLine > lastLine) return;  // the window shows this picture already
    for (WindowBuffer& buffer : window.buffers) addStaleRows(buffer, firstLine, lastLine);
    // The compositor gives a buffer back soon after it was handed the other.
    while (freeBuffer() == nullptr) dispatchWaylandEvents(-1);
    showBuffer(*freeBuffer());
}

// platform/x11/x11Picture.cpp - the window's image, its shared memory or
// PutImage in bands, and the copy of what changed.

#include "platform/x11/x11Picture.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/changedRectangles.h"
#include "platform/desktop/windowPixels.h"
#include "platform/inputState.h"
#include "platform/screenPage.h"
#include "platform/x11/x11Connection.h"
#include "platform/x11/x11Input.h"

namespace {

constexpr int bytesPerPixel = 4;
constexpr int pixelDepth = 24;  // the picture's: red, green and blue, a byte each
// What a PutImage request carries besides its pixels, in bytes.
constexpr std::size_t putImageHeaderBytes = 28;

struct Picture {
    xcb_window_t window = 0;
    xcb_gcontext_t context = 0;
    int width = 0;  // of the picture
    int height = 0;
    int scale = 1;
    // Shared memory: offered where the server is on this machine.
    bool sharedMemoryOffered = false;
    std::uint8_t completionEvent = 0;
    // The image: what the window shows, of the window's size.
    int windowWidth = 0;
    int windowHeight = 0;
    std::uint32_t* pixels = nullptr;
    std::vector<std::uint32_t> ownPixels;  // where no memory is shared
    xcb_shm_seg_t segment = 0;             // where it is
    bool serverReading = false;            // a shared put not yet completed
    int sizes = 0;                         // how many images the window had
    PicturePlace place;
    PixelRectangle shownPart;
    // The page last handed over: the whole picture.
    const std::uint32_t* page = nullptr;
    int pageStride = 0;
};

Picture picture;

WindowPixels imagePixels() {
    return {picture.pixels, static_cast<std::size_t>(picture.windowWidth), picture.scale, picture.place};
}

void freeImage() {
    if (picture.segment != 0) {
        xcb_shm_detach(x11Connection(), picture.segment);
        shmdt(picture.pixels);
    }
    picture.segment = 0;
    picture.pixels = nullptr;
    picture.ownPixels.clear();
    picture.ownPixels.shrink_to_fit();
    picture.serverReading = false;
}

// A shared image of `bytes`, black, or nullptr where the server cannot
// take it. The segment goes once both sides have let go of it.
std::uint32_t* makeSharedImage(std::size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(x11Connection());
    const xcb_void_cookie_t attached =
        xcb_shm_attach_checked(x11Connection(), segment, static_cast<std::uint32_t>(id), 1);
    const bool accepted = awaitX11Acceptance(attached.sequence);
    shmctl(id, IPC_RMID, nullptr);
    if (!accepted) {
        shmdt(memory);
        return nullptr;
    }
    picture.segment = segment;
    return static_cast<std::uint32_t*>(memory);
}

void makeImage() {
    const std::size_t count = static_cast<std::size_t>(picture.windowWidth) * picture.windowHeight;
    if (picture.sharedMemoryOffered) {
        picture.pixels = makeSharedImage(count * bytesPerPixel);
        // A server that refuses this segment refuses the next one too.
        if (picture.pixels == nullptr) picture.sharedMemoryOffered = false;
    }
    if (picture.pixels == nullptr) {
        picture.ownPixels.assign(count, 0);
        picture.pixels = picture.ownPixels.data();
    }
}

// The server has read the shared image once its last put is completed; a
// game that is ending waits no more for it.
void awaitImage() {
    while (picture.serverReading && !isCloseRequested()) waitForX11Events(-1);
}

// Sends `area` of the image (window pixels, inside it) to the window; the
// last of a picture's areas asks for the completion of a shared one.
void sendArea(const PixelRectangle& area, bool last) {
    if (area.width <= 0 || area.height <= 0) return;
    xcb_connection_t* connection = x11Connection();
    if (picture.segment != 0) {
        xcb_shm_put_image(connection, picture.window, picture.context, static_cast<std::uint16_t>(picture.windowWidth),
                          static_cast<std::uint16_t>(picture.windowHeight), static_cast<std::uint16_t>(area.left),
                          static_cast<std::uint16_t>(area.top), static_cast<std::uint16_t>(area.width),
                          static_cast<std::uint16_t>(area.height), static_cast<std::int16_t>(area.left),
                          static_cast<std::int16_t>(area.top), pixelDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0,
                          picture.segment, 0);
        if (last) picture.serverReading = true;
        return;
    }
    // Without shared memory, in bands of as many lines as a request holds.
    const std::size_t lineBytes = static_cast<std::size_t>(area.width) * bytesPerPixel;
    const std::size_t requestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4;
    const int bandLines = static_cast<int>(std::max<std::size_t>(1, (requestBytes - putImageHeaderBytes) / lineBytes));
    std::vector<std::uint32_t> band;
    for (int top = area.top; top < area.top + area.height; top += bandLines) {
        const int lines = std::min(bandLines, area.top + area.height - top);
        band.resize(static_cast<std::size_t>(area.width) * lines);
        for (int line = 0; line < lines; ++line) {
            std::memcpy(band.data() + static_cast<std::size_t>(line) * area.width,
                        picture.pixels + static_cast<std::size_t>(top + line) * picture.windowWidth + area.left,
                        lineBytes);
        }
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, picture.window, picture.context,
                      static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(lines),
                      static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(top), 0, pixelDepth,
                      static_cast<std::uint32_t>(lineBytes * lines),
                      reinterpret_cast<const std::uint8_t*>(band.data()));
    }
}

// The parts of lines firstLine..lastLine of the page that differ from the
// image, in picture pixels.
std::vector<PixelRectangle> changedParts(int firstLine, int lastLine) {
    const PixelRectangle lines = linesOfPart(picture.shownPart, firstLine, lastLine);
    if (lines.width == 0 || lines.height == 0) return {};
    return findChangedRectangles(picture.page, static_cast<std::size_t>(picture.pageStride),
                                 shownPixelsOf(imagePixels(), lines), lines);
}

// Copies `parts` of the page into the image and sends them. A window
// given another size meanwhile has the whole page in its new image.
void showParts(const std::vector<PixelRectangle>& parts) {
    if (parts.empty()) return;
    const int sizes = picture.sizes;
    awaitImage();
    if (picture.serverReading || picture.sizes != sizes) return;  // the game is ending, or the image is new
    for (const PixelRectangle& part : parts) {
        copyPictureIntoWindow(imagePixels(), picture.page, static_cast<std::size_t>(picture.pageStride), part);
    }
    for (std::size_t index = 0; index < parts.size(); ++index) {
        sendArea(windowRectangleOf(imagePixels(), parts[index]), index + 1 == parts.size());
    }
    xcb_flush(x11Connection());
}

// Whether the server offers shared memory at all: asked at the start, as
// libxcb's own requests of it need to know its number.
bool offersSharedMemory() {
    xcb_prefetch_extension_data(x11Connection(), &xcb_shm_id);
    constexpr const char* name = "MIT-SHM";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(x11Connection(), static_cast<std::uint16_t>(std::strlen(name)), name);
    const auto reply = awaitX11Reply<xcb_query_extension_reply_t>(cookie.sequence);
    if (!reply || reply->present == 0) return false;
    picture.completionEvent = static_cast<std::uint8_t>(reply->first_event + XCB_SHM_COMPLETION);
    return true;
}

}  // namespace

void startPicture(xcb_window_t window, int pictureWidth, int pictureHeight, int scale) {
    picture.window = window;
    picture.width = pictureWidth;
    picture.height = pictureHeight;
    picture.scale = scale;
    picture.context = xcb_generate_id(x11Connection());
    const std::uint32_t noExposures = 0;
    xcb_create_gc(x11Connection(), picture.context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_prefetch_maximum_request_length(x11Connection());
    picture.sharedMemoryOffered = isX11ServerLocal() && offersSharedMemory();
}

void sizePicture(int windowWidth, int windowHeight) {
    if (picture.pixels != nullptr && windowWidth == picture.windowWidth && windowHeight == picture.windowHeight) return;
    awaitImage();
    freeImage();
    picture.windowWidth = windowWidth;
    picture.windowHeight = windowHeight;
    ++picture.sizes;
    const int shownWidth = windowWidth / picture.scale;
    const int shownHeight = windowHeight / picture.scale;
    picture.place = placePicture(shownWidth, shownHeight, picture.width, picture.height);
    picture.shownPart = shownPartOfPicture(shownWidth, shownHeight, picture.width, picture.height);
    makeImage();
    // The window is black until its picture is in: the last page handed
    // over, unless a frame is half drawn there, whose unlock soon hands the
    // page over whole.
    if (picture.page != nullptr && shownPicture() != nullptr) {
        if (picture.shownPart.width > 0 && picture.shownPart.height > 0) {
            copyPictureIntoWindow(imagePixels(), picture.page, static_cast<std::size_t>(picture.pageStride),
                                  picture.shownPart);
        }
    }
    sendArea({0, 0, windowWidth, windowHeight}, true);
    xcb_flush(x11Connection());
}

void repaintPictureArea(int x, int y, int width, int height) {
    if (picture.pixels == nullptr) return;
    const int left = std::clamp(x, 0, picture.windowWidth);
    const int top = std::clamp(y, 0, picture.windowHeight);
    const int right = std::clamp(x + width, 0, picture.windowWidth);
    const int bottom = std::clamp(y + height, 0, picture.windowHeight);
    awaitImage();
    sendArea({left, top, right - left, bottom - top}, true);
}

bool takePictureEvent(const xcb_generic_event_t& event) {
    if (picture.completionEvent == 0 || (event.response_type & 0x7F) != picture.completionEvent) return false;
    picture.serverReading = false;
    return true;
}

PointOnPicture pointOnX11Picture(int windowX, int windowY) {
    // Floored, so that the pixels of a block are one picture pixel.
    const auto picturePixel = [](int window) { return window >= 0 ? window / picture.scale : -1; };
    return pointOnPicture(picturePixel(windowX), picturePixel(windowY), picture.place, picture.width, picture.height);
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    picture.page = pixels;
    picture.pageStride = width;
    if (picture.pixels == nullptr) return;  // no image until the first size, which shows the page
    showParts(changedParts(firstLine, lastLine));
}

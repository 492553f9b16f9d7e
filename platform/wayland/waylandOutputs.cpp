// platform/wayland/waylandOutputs.cpp - the outputs, bound through a
// registry of their own, their scales as each output's done event confirms
// them, and the surface's enter and leave events, which choose its scale.
//
// The compositor sends enter and leave for every wl_output the client bound,
// libdecor's own among them; only those bound here count.

#include "platform/wayland/waylandOutputs.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/wayland/waylandConnection.h"
#include "platform/wayland/waylandSurface.h"

namespace {

// Version 2 brings the scale and the done event that confirms it, 3 the
// release.
constexpr std::uint32_t leastOutputVersion = 2;
constexpr std::uint32_t outputVersion = 3;

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;  // the registry's
    int scale = 1;           // as the last done event confirmed it
    int pendingScale = 1;    // as said since
    bool showsPicture = false;
};

wl_registry* outputRegistry = nullptr;
std::vector<Output> outputs;

Output* outputOf(const wl_output* output) {
    for (Output& known : outputs) {
        if (known.output == output) return &known;
    }
    return nullptr;
}

// Whether the picture has been on an output: from then on, on none, it
// keeps its scale.
bool hasBeenShown = false;

// The largest scale of the outputs that show the picture; before it has
// been on any, the largest of all outputs; 0 when it is to keep its scale.
int wantedScale() {
    int shown = 0;
    int any = 0;
    for (const Output& output : outputs) {
        any = std::max(any, output.scale);
        if (output.showsPicture) shown = std::max(shown, output.scale);
    }
    if (shown > 0) return shown;
    return hasBeenShown ? 0 : any;
}

void followScale() {
    const int scale = wantedScale();
    if (scale > 0) scalePictureSurface(scale);
}

void handleGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {}
void handleMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}

void handleDone(void*, wl_output* changed) {
    Output* output = outputOf(changed);
    if (output == nullptr || output->scale == output->pendingScale) return;
    output->scale = output->pendingScale;
    followScale();
}

void handleScale(void*, wl_output* changed, std::int32_t factor) {
    Output* output = outputOf(changed);
    if (output != nullptr) output->pendingScale = std::max(factor, 1);
}

// Sent from output version 4 on only; the output is bound at 3 at most.
void handleName(void*, wl_output*, const char*) {}
void handleDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener = {handleGeometry, handleMode, handleDone,
                                           handleScale,    handleName, handleDescription};

void releaseOutput(wl_output* output) {
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output);
    } else {
        wl_output_destroy(output);
    }
}

void handleOutputGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version) {
    if (std::strcmp(interface, wl_output_interface.name) != 0 || version < leastOutputVersion) return;
    Output output;
    output.output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, outputVersion)));
    output.name = name;
    outputs.push_back(output);
    wl_output_add_listener(output.output, &outputListener, nullptr);
}

// An output unplugged takes its scale with it.
void handleOutputGlobalRemove(void*, wl_registry*, std::uint32_t name) {
    const auto removed =
        std::find_if(outputs.begin(), outputs.end(), [name](const Output& output) { return output.name == name; });
    if (removed == outputs.end()) return;
    releaseOutput(removed->output);
    outputs.erase(removed);
    followScale();
}

const wl_registry_listener outputGlobalListener = {handleOutputGlobal, handleOutputGlobalRemove};

void handleEnter(void*, wl_surface*, wl_output* entered) {
    Output* output = outputOf(entered);
    if (output == nullptr) return;
    output->showsPicture = true;
    hasBeenShown = true;
    followScale();
}

void handleLeave(void*, wl_surface*, wl_output* left) {
    Output* output = outputOf(left);
    if (output == nullptr) return;
    output->showsPicture = false;
    followScale();
}

const wl_surface_listener surfaceListener = {handleEnter, handleLeave};

}  // namespace

// The outputs are bound in the first round; their scales come in the second.
void startOutputs(wl_surface* pictureSurface) {
    if (outputRegistry != nullptr) return;
    wl_surface_add_listener(pictureSurface, &surfaceListener, nullptr);
    outputRegistry = wl_display_get_registry(waylandDisplay());
    wl_registry_add_listener(outputRegistry, &outputGlobalListener, nullptr);
    roundtripWayland();
    roundtripWayland();
    followScale();
}

void stopOutputs() {
    for (const Output& output : outputs) releaseOutput(output.output);
    outputs.clear();
    if (outputRegistry != nullptr) wl_registry_destroy(outputRegistry);
    outputRegistry = nullptr;
    hasBeenShown = false;
}

// platform/drawingList.cpp - keeping the waiting steps and the steps that
// drew the page, and comparing the two.

#include "platform/drawingList.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Beyond this many steps a frame's list is done at once and not kept: the
// game's frames have at most 51.
constexpr std::size_t mostRememberedSteps = 256;

}  // namespace

bool addWaitingStep(DrawingList& list, DrawStep&& step) {
    if (step.key.coversPage) list.waitingSteps.clear();
    list.waitingSteps.push_back(std::move(step));
    return list.waitingSteps.size() > mostRememberedSteps;
}

bool repeatsPageSteps(const DrawingList& list) {
    const std::vector<DrawStep>& waiting = list.waitingSteps;
    return !waiting.empty() && waiting.front().key.coversPage && list.pageMatchesSteps &&
           waiting.size() == list.pageSteps.size() &&
           std::equal(waiting.begin(), waiting.end(), list.pageSteps.begin(),
                      [](const DrawStep& step, const StepKey& key) { return step.key == key; });
}

void rememberPageSteps(DrawingList& list) {
    const std::vector<DrawStep>& done = list.waitingSteps;
    if (!done.empty() && done.front().key.coversPage) {
        list.pageSteps.clear();
        list.pageMatchesSteps = true;
    }
    if (list.pageMatchesSteps && list.pageSteps.size() + done.size() <= mostRememberedSteps) {
        for (const DrawStep& step : done) list.pageSteps.push_back(step.key);
    } else {
        list.pageMatchesSteps = false;
    }
}

void forgetPageSteps(DrawingList& list) { list.pageMatchesSteps = false; }

// platform/drawingList.cpp - keeping the waiting steps and the steps that
// drew the page, and comparing the two.

#include "platform/drawingList.h"

#include <algorithm>
#include <climits>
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

bool findChangingLines(const DrawingList& list, int& firstLine, int& lastLine) {
    const std::vector<DrawStep>& waiting = list.waitingSteps;
    const std::vector<StepKey>& page = list.pageSteps;
    if (waiting.empty() || !waiting.front().key.coversPage || !list.pageMatchesSteps || page.empty()) return false;
    // The steps both lists begin with, and then those both end with.
    std::size_t begin = 0;
    while (begin < waiting.size() && begin < page.size() && waiting[begin].key == page[begin]) ++begin;
    std::size_t end = 0;
    while (end < waiting.size() - begin && end < page.size() - begin &&
           waiting[waiting.size() - 1 - end].key == page[page.size() - 1 - end]) {
        ++end;
    }
    firstLine = INT_MAX;
    lastLine = INT_MIN;
    auto addLines = [&](const StepKey& key) {
        firstLine = std::min(firstLine, key.firstLine);
        lastLine = std::max(lastLine, key.lastLine);
    };
    for (std::size_t index = begin; index < waiting.size() - end; ++index) addLines(waiting[index].key);
    for (std::size_t index = begin; index < page.size() - end; ++index) addLines(page[index]);
    return true;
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

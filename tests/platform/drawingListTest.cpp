// tests/platform/drawingListTest.cpp - the lines a frame's list can change
// on a page drawn by the list before: a table of lists that differ in their
// middle, at their end, in what covers the page, and lists for which it is
// not known. (That drawing only those lines is right, pixel for pixel, is
// checked in screenTest.cpp's model of frames.)
// Platform layer tests.

#include "platform/drawingList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Steps of a page of 70 lines: what covers it, and three copies by their lines.
const StepKey cover{StepKind::opaqueCopy, 0, 0, 1, true, 0, 69};
const StepKey otherCover{StepKind::clear, 0, 0, 0, true, 0, 69};
const StepKey arrow{StepKind::transparentCopy, 10, 0, 2, false, 0, 9};
const StepKey token{StepKind::transparentCopy, 10, 30, 3, false, 30, 39};
const StepKey movedArrow{StepKind::transparentCopy, 20, 0, 2, false, 0, 9};
const StepKey lowToken{StepKind::transparentCopy, 10, 60, 3, false, 60, 69};

DrawingList listOf(const std::vector<StepKey>& drewPage, const std::vector<StepKey>& waiting) {
    DrawingList list;
    for (const StepKey& key : drewPage) list.waitingSteps.push_back({key, nullptr});
    rememberPageSteps(list);
    list.waitingSteps.clear();
    for (const StepKey& key : waiting) list.waitingSteps.push_back({key, nullptr});
    return list;
}

struct ChangingCase {
    const char* name;
    std::vector<StepKey> drewPage;
    std::vector<StepKey> waiting;
    int firstLine;
    int lastLine;
};

TEST(DrawingListTest, OnlyTheLinesOfTheStepsThatDifferCanChange) {
    const ChangingCase cases[] = {
        {"the last copy moved", {cover, token, arrow}, {cover, token, movedArrow}, 0, 9},
        {"a copy in the middle moved", {cover, arrow, token}, {cover, movedArrow, token}, 0, 9},
        {"a copy added between two", {cover, arrow, lowToken}, {cover, arrow, token, lowToken}, 30, 39},
        {"a copy left out", {cover, arrow, token, lowToken}, {cover, arrow, lowToken}, 30, 39},
        {"one of the same copy twice left out", {cover, token, token}, {cover, token}, 30, 39},
        {"two copies apart changed", {cover, arrow, token, lowToken}, {cover, movedArrow, token, token}, 0, 69},
        {"another step covers the page", {cover, token}, {otherCover, token}, 0, 69},
    };
    for (const ChangingCase& c : cases) {
        const DrawingList list = listOf(c.drewPage, c.waiting);
        int first = -1;
        int last = -1;
        ASSERT_TRUE(findChangingLines(list, first, last)) << c.name;
        EXPECT_EQ(first, c.firstLine) << c.name;
        EXPECT_EQ(last, c.lastLine) << c.name;
    }
}

TEST(DrawingListTest, TheLinesAreNotKnownWhereThePageWasNotDrawnByTheListBefore) {
    int first = -1;
    int last = -1;
    EXPECT_FALSE(findChangingLines(listOf({}, {cover, token}), first, last)) << "nothing drew the page";
    EXPECT_FALSE(findChangingLines(listOf({cover, token}, {token, arrow}), first, last))
        << "the waiting steps do not cover the page";
    DrawingList written = listOf({cover, token}, {cover, arrow});
    forgetPageSteps(written);
    EXPECT_FALSE(findChangingLines(written, first, last)) << "the page written since";
}

}  // namespace

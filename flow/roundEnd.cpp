// flow/roundEnd.cpp - announcing the winner and asking for another round.

#include "flow/roundEnd.h"

#include <string>

#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "rules/wins.h"

namespace {

bool isAnswer(const KeyString& key) { return key == playOnAnswer || key == stopAnswer || key == closeKeyString; }

}  // namespace

void handleRoundEnd(GameState& state) {
    const PlayerId winner = findWinner();
    if (winner == noWinner) return;

    lockScreen();
    clearScreen();
    printLine(announcementStart + std::to_string(winner) + announcementEnd);
    printLine(playOnQuestion);
    unlockScreen(0, screenHeight() - 1);

    do {
        state.lastKey = waitForKey();
    } while (!isAnswer(state.lastKey));
    // The prompt takes no mouse input: a click on the announcement must not
    // drop a token in the next round.
    dropMouseInput();

    if (state.lastKey == playOnAnswer) {
        resetBoard();
    } else {
        state.quitRequested = 1;
    }
}

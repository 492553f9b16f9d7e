// flow/roundEnd.h - the end of a round: the announcement and the question
// whether to play on.
// Flow layer.
#pragma once

#include "rules/gameState.h"

inline constexpr const char* announcementStart = "Spieler ";
inline constexpr const char* announcementEnd = " hat gewonnen";
inline constexpr const char* playOnQuestion = "Noch eine Runde? [j/n]";
inline const KeyString playOnAnswer{"j"};
inline const KeyString stopAnswer{"n"};

// Called by the frame loop at the end of every frame, outside any lock.
// Returns at once while nobody has four in a line. Otherwise shows the
// winner and the question on a black screen and waits for a fresh key
// string: "j" empties the board for a new round; "n" or the close button
// sets quitRequested. Other keys are taken and dropped.
void handleRoundEnd(GameState& state);

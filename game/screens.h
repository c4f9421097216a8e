// The frame steps of the three screens. RunGame calls each only while
// `screen` names its screen when that step's turn comes, so a screen entered
// by one step is already run by the steps behind it in the same frame.
#pragma once

#include "game_state.h"

void TitleStep(GameState& state);
void PlayStep(GameState& state);
void ResultStep(GameState& state);

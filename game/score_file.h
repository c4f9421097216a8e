// The best score, kept from one run to the next in "save.save" in the
// working directory: four bytes, little-endian two's complement.
#pragma once

#include "game_state.h"

// Fills `highScore` from the file. Returns false when the file cannot be
// opened for reading; `highScore` then keeps its value.
bool LoadHighScore(GameState& state);

// Stores `highScore`. Failures pass in silence: the file then keeps its old
// content, and the next call tries again.
void SaveHighScore(const GameState& state);

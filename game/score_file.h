// The best score, kept from one run to the next in "save.save" in the
// working directory: four bytes, little-endian two's complement.
#pragma once

#include "game_state.h"

// Fills `highScore` from the file. Returns false when the file cannot be
// opened for reading; `highScore` then keeps its value. Sets
// `scoreFileUnreadable` when a save.save is there but could not be read.
bool LoadHighScore(GameState& state);

// Stores `highScore` and returns whether its four bytes reached the file.
// Failures pass in silence: the file then keeps its old content, and the
// next call tries again. When save.save is a symbolic link, the file it
// finally names is the one replaced, and the links stay as they are.
bool SaveHighScore(const GameState& state);

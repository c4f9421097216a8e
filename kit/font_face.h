// Finding the face the kit draws its texts with.
#pragma once

#include <SDL_ttf.h>

namespace kit {

constexpr int kTextCellHeight = 16;

// Opens the face at `file` (face `index` in it) ready for drawing: 16 pixels
// per em, synthetic bold, no kerning, hinted for one-bit glyphs. Returns
// nullptr unless the face gives a 16-pixel cell, has the Japanese characters
// the game shows, and is fixed pitch.
TTF_Font* OpenUsableTextFace(const char* file, long index);

// Asks fontconfig for "ＭＳ ゴシック" in Japanese, fixed pitch, and opens the first
// face it offers that OpenUsableTextFace accepts; nullptr when none does.
TTF_Font* OpenTextFace();

}  // namespace kit

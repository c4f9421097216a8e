// What SDL reads in place of a WAV file: a RIFF header, the file's format
// chunk and the header of its samples from memory, then the samples straight
// from the file. So SDL sees exactly the structure that was checked, never
// reads the chunks around it, and the samples are held once, by SDL.
#pragma once

#include <SDL_rwops.h>

#include "wav_check.h"

namespace kit {

// A reader for SDL_LoadWAV_RW, which closes it; `fd` stays open until then.
// Nullptr when SDL has no memory for it.
SDL_RWops* CompactWavReader(const WavSamples& samples, int fd);

}  // namespace kit

// A sound file made into a chunk in the mixer's format, at a cost known from
// its header before a byte of its samples is read. The mixer holds every sound
// at its own rate, channels and width, so a few bytes at a low rate can become
// minutes of samples; the bounds are on what the sound becomes.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <string>

namespace kit {

// Rates outside these are ones no sound card plays.
constexpr std::uint32_t kLowestSoundRate = 1000;
constexpr std::uint32_t kHighestSoundRate = 384000;
// What one sound may keep once in the mixer's format: about 47 s of 44.1 kHz
// stereo, where the game's sounds last a second. Two of them, and the buffer
// the second is converted in, stay well inside the game's 64 MB.
constexpr std::uint64_t kMaxSoundBytes = std::uint64_t{8} << 20;
// What converting one may take at once: SDL converts in a single buffer
// that holds the samples at their widest on the way.
constexpr std::uint64_t kMaxConversionBytes = std::uint64_t{16} << 20;

// The WAV file at `path` in the mixer's format, owning its samples; nullptr,
// after logging why, when it cannot be read, decoded or afforded.
Mix_Chunk* LoadWavChunk(const std::string& path);

}  // namespace kit

// The game's two sounds, synthesised.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

constexpr int kSampleRate = 44100;

// A swing: a short burst of band-passed noise whose pitch sweeps up and back
// down, with a sharp attack so quick repeats stay distinct.
std::vector<std::int16_t> MakeSwingSound();

// Start and end of a play: a clock's two-note "ding-dong" chime.
std::vector<std::int16_t> MakeChimeSound();

}  // namespace assets

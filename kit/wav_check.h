// A structural check of WAV files before their bytes reach SDL's decoder,
// so that a file that is cut short or lies about its sizes is turned away
// instead of being read past its end or trusted with a huge allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kit {

// The longest sound the kit holds; the game's sounds last a second or two,
// and ten minutes of 44.1 kHz stereo is already about 100 MB once decoded.
constexpr std::uint32_t kLongestSoundSeconds = 600;

// Whether `file` is a RIFF WAVE file that the kit can decode: RIFF size
// within the file, chunks up to the samples within the RIFF, a "fmt " chunk
// in an encoding SDL decodes (PCM of 8, 16, 24 or 32 bits, 32-bit float,
// A-law, mu-law, MS ADPCM, IMA ADPCM) with consistent fields, followed by a
// non-empty "data" chunk that lies wholly within the file.
bool IsDecodableWav(std::span<const std::uint8_t> file);

}  // namespace kit

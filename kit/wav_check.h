// A structural check of WAV files before SDL's decoder sees any of their
// bytes, so that a file that is cut short or lies about its sizes is turned
// away instead of being read past its end or trusted with a huge allocation.
// Only chunk headers and the format are read: the samples stay on disk until
// the sound has been found affordable.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kit {

// Where a WAV file's samples lie and what SDL's decoder makes of them.
struct WavSamples {
    std::vector<std::uint8_t> format;  // the "fmt " chunk's body, as the file holds it
    std::uint64_t dataOffset;          // the samples, in the file
    std::uint32_t dataSize;
    SDL_AudioFormat decodedFormat;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint64_t frames;  // at most this many once decoded
};

// Fills `out` with the file's bytes at `offset`; false when it cannot.
using ReadFileAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// The samples of a RIFF WAVE file of `fileSize` bytes that the kit can decode:
// RIFF size within the file, chunks up to the samples within the RIFF, a
// "fmt " chunk in an encoding SDL decodes (PCM of 8, 16, 24 or 32 bits,
// 32-bit float, A-law, mu-law, MS ADPCM, IMA ADPCM) with consistent fields,
// followed by a non-empty "data" chunk that lies wholly within the file.
// Nothing for any other file.
std::optional<WavSamples> FindWavSamples(std::uint64_t fileSize, const ReadFileAt& read);

}  // namespace kit

// The two file formats the game reads, written as plainly as they come.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace assets {

using Bytes = std::vector<std::uint8_t>;

// An uncompressed bottom-up Windows BMP with the 40-byte information header:
// 8 bits per pixel with a palette of exactly the colours used when there are
// at most 256 of them, else 24 bits per pixel. The palette is sorted, so the
// same picture always gives the same bytes.
Bytes EncodeBmp(const Canvas& canvas);

// A RIFF WAVE file of 16-bit mono PCM.
Bytes EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace assets

// Windows BMP files, decoded from memory into the screen's 16-bit colour.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kit {

// Bounds that keep a lying header from costing more than an honest picture.
constexpr int kMaxBmpSide = 16384;
constexpr std::int64_t kMaxBmpPixels = std::int64_t{1} << 25;

struct DecodedBmp {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;  // RGB565, width * height, top row first
    const char* error = nullptr;        // why the file was refused; nothing else is set then
};

// Takes the 40-byte information header and the larger V2 to V5 headers (their
// colour masks sit where a 40-byte header's follow it), and the 12-byte OS/2
// core header: 1, 4 and 8 bits per pixel with a palette, 16 (555 unless masks
// say otherwise), 24 and 32 (BGRX unless masks say otherwise), RLE8 and RLE4,
// bottom-up or top-down. Every size and offset is checked against the bytes at
// hand before anything is allocated, so a cut-short or lying file is refused
// for the price of reading its header.
//
// Choices where files disagree with one another:
// - pixels that an RLE stream never paints take palette entry 0's colour;
// - RLE runs that go past the right edge are cut off there, not wrapped;
// - a palette index beyond the entries the file holds is black;
// - an RLE stream must end with end-of-bitmap or after its last row: one that
//   stops earlier is cut short and refused.
DecodedBmp DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace kit

// The game's RGB565 picture turned into the 32-bit pixels windows show,
// every picture pixel enlarged to a square of whole window pixels, in one
// pass over the picture. Pure pixel work: no SDL, so that tests can hold it
// to small pictures.
#pragma once

#include <cstdint>

namespace kit {

// Each channel's top bits repeated into its low bits, so white stays white;
// the top byte is opaque, which XRGB windows ignore and ARGB ones need.
constexpr std::uint32_t ToXrgb8888(std::uint16_t pixel) {
    const std::uint32_t red = pixel >> 11;
    const std::uint32_t green = (pixel >> 5) & 0x3F;
    const std::uint32_t blue = pixel & 0x1F;
    return 0xFF000000u | ((red << 3 | red >> 2) << 16) | ((green << 2 | green >> 4) << 8) |
           (blue << 3 | blue >> 2);
}

// Writes the width x height picture, rows one after another, as
// (width * scale) x (height * scale) 32-bit pixels starting at `to`, whose
// rows lie `pitchBytes` apart. A scale below 1 writes nothing.
void ExpandPicture(const std::uint16_t* picture, int width, int height, int scale, void* to,
                   int pitchBytes);

}  // namespace kit

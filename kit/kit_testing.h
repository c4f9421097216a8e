// A narrow seam for the kit's own tests: read back what was drawn and feed
// input as if the system had sent it. The game never includes this.
#pragma once

#include <cstdint>

namespace kit_testing {

// The back buffer: 640x480 RGB565 pixels, row after row.
const std::uint16_t* BackBuffer();
std::uint16_t BackPixel(int x, int y);

}  // namespace kit_testing

#include <algorithm>
#include <vector>

#include "internal.h"
#include "kit_testing.h"

namespace {
std::vector<std::uint16_t> backBuffer(kit::kPixelCount, 0);
}

namespace kit {
std::uint16_t* TargetPixels() { return IsStarted() ? backBuffer.data() : nullptr; }
}  // namespace kit

int SetDrawTarget(int) { return 0; }
int ClearDrawTarget() {
    std::fill(backBuffer.begin(), backBuffer.end(), 0);
    return 0;
}
int PresentBackScreen() { return 0; }

namespace kit_testing {
const std::uint16_t* BackBuffer() { return backBuffer.data(); }
std::uint16_t BackPixel(int x, int y) { return backBuffer[y * kit::kScreenWidth + x]; }
}  // namespace kit_testing

// Shapes drawn straight into the 16-bit draw target.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "internal.h"

namespace {

using kit::kScreenHeight;
using kit::kScreenWidth;

// The midpoint circle walk: hands every row offset it reaches, with the
// half-width it gives that row, to `reach`, in the walk's order. The same row
// may come more than once.
template <typename Reach>
void WalkCircle(std::int64_t radius, Reach reach) {
    std::int64_t x = radius;
    std::int64_t y = 0;
    std::int64_t d = 3 - 2 * radius;
    reach(0, x);
    while (true) {
        if (d >= 0) {
            reach(x, y);
            reach(-x, y);
            --x;
            d -= 4 * x;
        }
        ++y;
        d += 4 * y + 2;
        if (x < y) return;
        reach(y, x);
        reach(-y, x);
    }
}

// Beyond this radius the walk is long enough that a disc's relation to the
// whole screen is worth settling first. The walk's points stay within half a
// pixel of the true circle, measured from the centre; the margin is wider.
constexpr int kLargeRadius = 1024;
constexpr double kWalkMargin = 4;

double Distance(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

bool CoversScreen(int cx, int cy, int radius) {
    const double reach = radius - kWalkMargin;
    for (int x : {0, kScreenWidth - 1}) {
        for (int y : {0, kScreenHeight - 1}) {
            if (Distance(static_cast<double>(x) - cx, static_cast<double>(y) - cy) > reach)
                return false;
        }
    }
    return true;
}

bool MissesScreen(int cx, int cy, int radius) {
    const double nearestX = std::clamp(cx, 0, kScreenWidth - 1);
    const double nearestY = std::clamp(cy, 0, kScreenHeight - 1);
    return Distance(nearestX - cx, nearestY - cy) > radius + kWalkMargin;
}

void FillRun(std::uint16_t* target, std::int64_t row, std::int64_t from, std::int64_t to,
             std::uint16_t pixel) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, kScreenWidth - 1);
    if (row < 0 || row >= kScreenHeight || from > to) return;
    std::fill_n(target + row * kScreenWidth + from, to - from + 1, pixel);
}

}  // namespace

ColorValue PackColor(int red, int green, int blue) {
    return kit::IsStarted() ? kit::ToRgb565(red, green, blue) : 0;
}

// Filled: one run per row, each row keeping the half-width the walk gave it
// first. Not filled: the two ends of every half-width the walk gives, which
// are the eight-way symmetric points of the classic circle outline.
int DrawDisc(int centerX, int centerY, int radius, ColorValue color, int filled) {
    std::uint16_t* target = kit::TargetPixels();
    if (target == nullptr || radius < 0) return 0;
    const auto pixel = static_cast<std::uint16_t>(color);
    const bool large = radius > kLargeRadius;
    if (large && MissesScreen(centerX, centerY, radius)) return 0;

    if (filled == 0) {
        WalkCircle(radius, [&](std::int64_t offset, std::int64_t halfWidth) {
            const std::int64_t row = std::int64_t{centerY} + offset;
            FillRun(target, row, std::int64_t{centerX} - halfWidth,
                    std::int64_t{centerX} - halfWidth, pixel);
            FillRun(target, row, std::int64_t{centerX} + halfWidth,
                    std::int64_t{centerX} + halfWidth, pixel);
        });
        return 0;
    }
    if (large && CoversScreen(centerX, centerY, radius)) {
        std::fill_n(target, kit::kPixelCount, pixel);
        return 0;
    }
    std::array<std::int64_t, kScreenHeight> halfWidths;
    halfWidths.fill(-1);
    WalkCircle(radius, [&](std::int64_t offset, std::int64_t halfWidth) {
        const std::int64_t row = std::int64_t{centerY} + offset;
        if (row >= 0 && row < kScreenHeight && halfWidths[row] < 0) halfWidths[row] = halfWidth;
    });
    for (int row = 0; row < kScreenHeight; ++row) {
        if (halfWidths[row] < 0) continue;
        FillRun(target, row, centerX - halfWidths[row], centerX + halfWidths[row], pixel);
    }
    return 0;
}

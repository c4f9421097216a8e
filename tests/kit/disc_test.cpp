/*
 * Checks DrawDisc against a walk written out separately. ReferenceHalfWidths turns a radius into a
 * map from row offset to half-width, and ReferenceDisc paints those rows into a screen-sized grid
 * of flags, dropping anything off screen. Painted reads the kit's back buffer into the same kind
 * of grid, so the two compare whole. The DiscTest fixture clears the draw target before every
 * draw, so each grid holds one disc only.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "internal.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_testing.h"

namespace {

// Painted counts a pixel as drawn only when it holds exactly this value.
constexpr std::uint16_t kPaint = 0xFFE0;

// The walk written out step by step as the disc's rule states it, kept apart
// from the kit's own version: row offset -> half-width, first one wins.
std::map<long, long> ReferenceHalfWidths(long radius) {
    std::map<long, long> w;
    // Radius 1 traced: x=1, y=0, d=1; the first step records rows ±1 with half-width 0, leaving
    // x=0 and y=1, which ends the loop, so the widths are 1, 3, 1.
    long x = radius, y = 0, d = 3 - 2 * radius;
    // emplace keeps the first entry for a row, so later steps that reach the same offset never
    // overwrite it.
    w.emplace(0, x);
    auto stepDown = [&] {  // the rule's step 2, and the tail of its step 4
        if (d >= 0) {
            // The rows at ±x are recorded before x moves inward, with the half-width y reached so
            // far.
            w.emplace(x, y);
            w.emplace(-x, y);
            x -= 1;
            d -= 4 * x;
        }
        y += 1;
        d += 4 * y + 2;
    };
    stepDown();
    while (x >= y) {
        w.emplace(y, x);
        w.emplace(-y, x);
        stepDown();
    }
    return w;
}

std::vector<bool> ReferenceDisc(int cx, int cy, int radius) {
    std::vector<bool> painted(kit::kPixelCount, false);
    for (const auto& [offset, half] : ReferenceHalfWidths(radius)) {
        const long row = cy + offset;
        // Offsets are long so that rows far above or below the screen are skipped rather than
        // wrapped.
        if (row < 0 || row >= kit::kScreenHeight) continue;
        for (long x = cx - half; x <= cx + half; ++x) {
            if (x >= 0 && x < kit::kScreenWidth) painted[row * kit::kScreenWidth + x] = true;
        }
    }
    return painted;
}

std::vector<bool> Painted() {
    std::vector<bool> painted(kit::kPixelCount);
    // Any other value, including whatever clearing left, reads as not drawn.
    for (int i = 0; i < kit::kPixelCount; ++i) painted[i] = kit_testing::BackBuffer()[i] == kPaint;
    return painted;
}

class DiscTest : public kit_test::KitTest {
  protected:
    std::vector<bool> Draw(int cx, int cy, int radius, int filled = 1) {
        // Without the clear, pixels from the previous case's disc would still count as painted.
        ClearDrawTarget();
        EXPECT_EQ(DrawDisc(cx, cy, radius, kPaint, filled), 0);
        return Painted();
    }
};

TEST_F(DiscTest, SmallRadiiHaveTheirExactShapes) {
    struct Case {
        int radius;
        std::vector<int> rowWidths;  // from the top row down
    };
    const std::vector<Case> cases = {{0, {1}}, {1, {1, 3, 1}}, {2, {3, 5, 5, 5, 3}}};
    const int cx = 100, cy = 50;
    for (const Case& c : cases) {
        const std::vector<bool> painted = Draw(cx, cy, c.radius);
        for (int y = 0; y < kit::kScreenHeight; ++y) {
            // k counts rows down from the disc's top row, cy - radius. Radius 2 at row k=0 has
            // width 3, so only |x - cx| <= 1 is inside.
            const int k = y - (cy - c.radius);
            const int width = k >= 0 && k < int(c.rowWidths.size()) ? c.rowWidths[k] : 0;
            for (int x = 0; x < kit::kScreenWidth; ++x) {
                const bool inside = width > 0 && std::abs(x - cx) <= width / 2;
                ASSERT_EQ(painted[y * kit::kScreenWidth + x], inside)
                    << "radius " << c.radius << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(DiscTest, NegativeRadiusPaintsNothing) {
    // INT_MIN is included so that the most negative radius is also shown to draw nothing.
    for (int radius : {-1, -2, INT_MIN}) {
        const std::vector<bool> painted = Draw(320, 240, radius);
        EXPECT_EQ(std::count(painted.begin(), painted.end(), true), 0) << radius;
    }
}

// Every disc, clipped or not, large or small, matches the walk done by hand.
TEST_F(DiscTest, MatchesTheWalkAndClipsAtEveryEdge) {
    struct Case {
        int cx, cy, radius;
    };
    const std::vector<Case> cases = {
        {320, 340, 3},
        {320, 340, 17},
        {320, 340, 60},
        {320, 340, 200},  // the game's centre
        {0, 0, 25},
        {639, 479, 25},
        {-5, 240, 30},
        {645, 240, 30},
        {320, -10, 30},
        {320, 490, 30},
        {-31, 240, 30},
        {670, 240, 30},
        {320, -31, 30},
        {320, 510, 30},
        {320, 340, 467},
        {320, 240, 399},
        {320, 340, 600},
        {100, 100, 1000},
        // Past the radius where the kit settles whole-screen cases first.
        {320, 240, 1025},
        {-700, 240, 1100},
        {-1100, 240, 1100},
        {-1104, 240, 1100},
        {-1107, 240, 1100},
        {1500, -800, 1800},
        {320, 240, 3000},
        {-2000, -2000, 2830},
    };
    for (const Case& c : cases) {
        // Comparing the two grids checks every pixel of the screen, both inside and outside the
        // disc.
        EXPECT_EQ(Draw(c.cx, c.cy, c.radius), ReferenceDisc(c.cx, c.cy, c.radius))
            << "disc at " << c.cx << "," << c.cy << " radius " << c.radius;
    }
}

TEST_F(DiscTest, CoversTheWholeScreen) {
    // INT_MAX checks that a radius this large still covers the whole screen.
    for (int radius : {467, 5000, INT_MAX}) {
        const std::vector<bool> painted = Draw(320, 240, radius);
        EXPECT_EQ(std::count(painted.begin(), painted.end(), false), 0) << radius;
    }
}

// Not filled: the end points of the walk's runs, which outline the disc.
TEST_F(DiscTest, OutlineIsTheEdgeOfTheFilledDisc) {
    for (int radius : {0, 1, 2, 9, 100}) {
        const std::vector<bool> outline = Draw(320, 240, radius, 0);
        const std::vector<bool> disc = ReferenceDisc(320, 240, radius);
        for (int i = 0; i < kit::kPixelCount; ++i) {
            // Each outline pixel must also belong to the filled disc.
            if (outline[i]) {
                ASSERT_TRUE(disc[i]) << "radius " << radius << " pixel " << i;
            }
        }
        // Both ends of every row's run must be drawn, which makes the outline at least the disc's
        // left and right edges.
        for (const auto& [offset, half] : ReferenceHalfWidths(radius)) {
            const long row = 240 + offset;
            EXPECT_TRUE(outline[row * kit::kScreenWidth + 320 - half]) << radius << " " << offset;
            EXPECT_TRUE(outline[row * kit::kScreenWidth + 320 + half]) << radius << " " << offset;
        }
    }
}

}  // namespace

#include "blit_expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "internal.h"

namespace {

TEST(ToXrgb8888, StretchesEachChannelToItsFullRangeAndIsOpaque) {
    struct Case {
        std::uint16_t rgb565;
        std::uint32_t xrgb;
    };
    const Case cases[] = {
        {0x0000, 0xFF000000u},  // black
        {0xFFFF, 0xFFFFFFFFu},  // white stays white, not 0xF8FCF8
        {0xF800, 0xFFFF0000u},  // each channel on its own
        {0x07E0, 0xFF00FF00u},
        {0x001F, 0xFF0000FFu},
        {kit::ToRgb565(0x80, 0x80, 0x80), 0xFF848284u},  // top bits repeated into the low ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb565);
        EXPECT_EQ(kit::ToXrgb8888(c.rgb565), c.xrgb);
    }
}

// A picture narrower than a vector and of odd width, so that the tails of
// the widening loops run too, in rows with padding after them that must be
// left alone.
TEST(ExpandPicture, MakesEveryPixelASquareOfTheScaleAndWritesNothingElse) {
    constexpr int kWidth = 7;
    constexpr int kHeight = 3;
    constexpr std::uint32_t kUntouched = 0x5A5A5A5Au;
    std::vector<std::uint16_t> picture(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        picture[i] = static_cast<std::uint16_t>(0x1111 * (i % 15 + 1) + i);

    for (const int scale : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const int padding = 3;  // pixels after each row
        const int stride = kWidth * scale + padding;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(stride) * kHeight * scale + stride,
                                       kUntouched);
        kit::ExpandPicture(picture.data(), kWidth, kHeight, scale, out.data(),
                           stride * static_cast<int>(sizeof(std::uint32_t)));
        for (int y = 0; y < kHeight * scale + 1; ++y) {
            for (int x = 0; x < stride; ++x) {
                const bool inside = x < kWidth * scale && y < kHeight * scale;
                const std::uint32_t expected =
                    inside ? kit::ToXrgb8888(picture[(y / scale) * kWidth + x / scale])
                           : kUntouched;
                ASSERT_EQ(out[y * stride + x], expected) << "at " << x << "," << y;
            }
        }
    }
}

TEST(ExpandPicture, WritesNothingBelowScaleOne) {
    const std::uint16_t picture[1] = {0xFFFF};
    std::uint32_t out[1] = {7};
    kit::ExpandPicture(picture, 1, 1, 0, out, sizeof out);
    EXPECT_EQ(out[0], 7u);
}

}  // namespace

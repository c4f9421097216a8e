#include <gtest/gtest.h>

#include <algorithm>

#include "internal.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_testing.h"
#include "viewport.h"

namespace {

using PresentTest = kit_test::KitTest;

// The window's 0xRRGGBB pixel back in the picture's RGB565.
std::uint16_t Shown(std::uint32_t windowPixel) {
    return kit::ToRgb565(windowPixel >> 16, (windowPixel >> 8) & 0xFF, windowPixel & 0xFF);
}

// A picture where every pixel differs from its four neighbours.
std::uint16_t Pattern(int x, int y) {
    return kit::ToRgb565((x * 8) & 0xFF, (y * 4) & 0xFF, ((x + y) & 1) * 255);
}

void DrawPattern() {
    std::uint16_t* pixels = kit::TargetPixels();
    for (int y = 0; y < kit::kScreenHeight; ++y)
        for (int x = 0; x < kit::kScreenWidth; ++x)
            pixels[y * kit::kScreenWidth + x] = Pattern(x, y);
}

void ExpectBlackAround(const kit::Viewport& v) {
    if (v.x > 0) {
        EXPECT_EQ(kit_testing::WindowPixel(v.x - 1, v.y), 0u);
        EXPECT_EQ(kit_testing::WindowPixel(v.x + v.w, v.y + v.h - 1), 0u);
    }
    if (v.y > 0) {
        EXPECT_EQ(kit_testing::WindowPixel(v.x, v.y - 1), 0u);
        EXPECT_EQ(kit_testing::WindowPixel(v.x + v.w - 1, v.y + v.h), 0u);
    }
}

// Whole-number scales of 1 to 4, with and without bars, one after another
// in the same window, as when the player changes the screen's mode.
TEST_F(PresentTest, ShowsThePictureScaledInsideBlackBars) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1920, 1080}, Size{1280, 1024}, Size{800, 600}, Size{640, 480},
                            Size{1920, 1440}, Size{3840, 2160}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        kit_testing::ResizeWindow(size.w, size.h);
        DrawPattern();
        PresentBackScreen();

        const kit::Viewport v = kit::FitPicture(size.w, size.h);
        const int scale = v.w / kit::kScreenWidth;
        // Every window pixel of a picture pixel's square shows it.
        for (const int x : {0, 1, 2, 170, 319, 320, 638, 639}) {
            for (const int y : {0, 1, 240, 478, 479}) {
                for (const int corner : {0, scale - 1}) {
                    const int windowX = v.x + x * scale + corner;
                    const int windowY = v.y + y * scale + corner;
                    EXPECT_EQ(Shown(kit_testing::WindowPixel(windowX, windowY)), Pattern(x, y))
                        << "picture " << x << "," << y << " corner " << corner;
                }
            }
        }
        ExpectBlackAround(v);
    }
}

// A screen smaller than the picture shows it shrunk by half here: every
// other picture pixel, sampled at the window pixel's centre.
TEST_F(PresentTest, ShrinksThePictureOnScreensSmallerThanIt) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{320, 240}, Size{400, 240}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        kit_testing::ResizeWindow(size.w, size.h);
        DrawPattern();
        PresentBackScreen();

        const kit::Viewport v = kit::FitPicture(size.w, size.h);
        ASSERT_EQ(v.w, 320);
        for (const int windowX : {0, 1, 100, 319}) {
            for (const int windowY : {0, 1, 120, 239}) {
                EXPECT_EQ(Shown(kit_testing::WindowPixel(v.x + windowX, v.y + windowY)),
                          Pattern(2 * windowX + 1, 2 * windowY + 1))
                    << "window " << windowX << "," << windowY;
            }
        }
        ExpectBlackAround(v);
    }
}

TEST_F(PresentTest, DrawTargetsAreTheBackAndFrontScreensOnly) {
    EXPECT_EQ(SetDrawTarget(0), -1);
    EXPECT_EQ(SetDrawTarget(-3), -1);
    EXPECT_EQ(kit::TargetPixels(), kit_testing::BackBuffer());

    // Drawing straight to the screen shows when the kit next handles
    // messages, without a present; the back buffer is left alone.
    std::fill(kit::TargetPixels(), kit::TargetPixels() + kit::kPixelCount, 0x1234);
    ASSERT_EQ(SetDrawTarget(FRONT_SCREEN), 0);
    std::fill(kit::TargetPixels(), kit::TargetPixels() + kit::kPixelCount, 0xF800);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(kit_testing::WindowPixel(512, 384), 0xFF0000u);
    EXPECT_EQ(kit_testing::BackPixel(0, 0), 0x1234);

    ASSERT_EQ(ClearDrawTarget(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(kit_testing::WindowPixel(512, 384), 0u);
    EXPECT_EQ(kit_testing::BackPixel(639, 479), 0x1234);
}

TEST_F(PresentTest, StartShowsBlackAndClearsTheBackBuffer) {
    EXPECT_EQ(kit_testing::WindowPixel(512, 384), 0u);
    EXPECT_TRUE(std::all_of(kit_testing::BackBuffer(), kit_testing::BackBuffer() + kit::kPixelCount,
                            [](std::uint16_t p) { return p == 0; }));
}

}  // namespace

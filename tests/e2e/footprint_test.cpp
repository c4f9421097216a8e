// What the program holds while it plays on an X server without hardware
// OpenGL, as Xvfb is: SDL's OpenGL renderer would run there on Mesa's
// software rasteriser, with its hundred megabytes and dozen threads. A player
// who asks for that renderer (KIT_RENDERER=accelerated) gets them, and this
// bound does not hold for them.
#include <gtest/gtest.h>

#include "swing_driver.h"

namespace e2e {
namespace {

class Footprint : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(Footprint, PlaysWithoutOpenGlInUnderSixtyFourMegabytes) {
    XDisplay x(GetParam().width, GetParam().height);
    GameDir dir(5);
    Game game(x, dir);
    ASSERT_TRUE(game.WaitForTitle());
    ASSERT_TRUE(game.Click([&] { return game.Current() == GameScreen::kPlay; }));
    ASSERT_TRUE(game.SwingThrough({160, 220, 160, 220, 190}));

    const pid_t pid = game.process().pid();
    EXPECT_EQ(MappedFileWith(pid, {"libGL", "_dri.so", "libLLVM"}), "");
    const long peakKb = game.process().PeakResidentKiB();
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 64 * 1024);
    EXPECT_EQ(game.PressEscapeToQuit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Footprint,
                         ::testing::Values(ScreenSize{1280, 1024}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return ToString(info.param); });

}  // namespace
}  // namespace e2e

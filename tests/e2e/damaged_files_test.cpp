// Pictures and sounds that are missing or damaged cost the player the art
// and the sound, never the game: it starts at once, plays, and ends cleanly,
// without swallowing the memory a lying header asks for.
#include <gtest/gtest.h>

#include <thread>

#include "swing_driver.h"

namespace e2e {
namespace {

// What the program holds at its peak with its pictures and sounds intact:
// the graphics stack alone may take more than the game's data ever will.
long IntactPeakKiB(XDisplay& x) {
    GameDir dir(0);
    Game game(x, dir);
    if (!game.WaitForFrames(10s)) return -1;
    const long peak = game.process().PeakResidentKiB();
    return game.PressEscapeToQuit() == 0 ? peak : -1;
}

class DamagedFiles : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFiles, GameStillStartsPlaysAndEnds) {
    XDisplay x(640, 480);
    const long intactKiB = IntactPeakKiB(x);
    ASSERT_GT(intactKiB, 0);
    GameDir dir;
    WriteDamagedAssets(dir.path(), GetParam());
    WriteScore(dir.saveFile(), 0);

    const auto launched = Clock::now();
    Game game(x, dir);
    ASSERT_TRUE(game.WaitForFrames(10s));
    EXPECT_LT(Clock::now() - launched, 3s) << "loading must not hold up the start";

    // Without pictures every screen is black with black texts: nothing shows
    // the play, so the moves are spaced far enough apart to be seen for sure.
    game.PointAt(170);
    std::this_thread::sleep_for(100ms);
    x.Button(1, true);
    std::this_thread::sleep_for(150ms);
    x.Button(1, false);
    for (int at : {185, 160, 220, 160}) {
        game.PointAt(at);
        std::this_thread::sleep_for(150ms);
    }

    ASSERT_TRUE(WaitUntil(13s, [&] { return game.DiscRadius().has_value(); }))
        << "no result screen";
    EXPECT_EQ(game.DiscRadius(), 4);
    EXPECT_TRUE(WaitUntil(1s, [&] { return ReadBytes(dir.saveFile()) == ScoreBytes(4); }));
    const long peakKiB = game.process().PeakResidentKiB();
    RecordProperty("peak_kib", std::to_string(peakKiB));
    RecordProperty("intact_peak_kib", std::to_string(intactKiB));
    EXPECT_GT(peakKiB, 0);
    // A lying header would cost hundreds of megabytes once decoded.
    EXPECT_LT(peakKiB, intactKiB + 32 * 1024) << "intact: " << intactKiB << " KiB";
    EXPECT_EQ(game.PressEscapeToQuit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Assets, DamagedFiles,
                         ::testing::Values(Damage::kMissing, Damage::kCutShort, Damage::kLyingSize,
                                           Damage::kNotMedia),
                         [](const auto& info) { return ToString(info.param); });

}  // namespace
}  // namespace e2e

// The program through SDL's accelerated renderer, the path players with a GPU
// get. Under Xvfb, Mesa's software OpenGL (llvmpipe) stands in for the GPU:
// what it shows must match the software renderer pixel for pixel, and waiting
// for its swaps must not stretch a play past what the 17 ms pacing allows.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "swing_driver.h"

namespace e2e {
namespace {

const std::string kAccelerated = "accelerated";
const std::string kSoftware = "software";

// Mesa's driver is mapped into the program only once it draws with OpenGL;
// the software renderer never loads it.
bool DrawsWithOpenGl(const ChildProcess& program) {
    return !MappedFileWith(program.pid(), {"_dri.so"}).empty();
}

// Runs on its own with the other timed play: 600 frames through the
// accelerated renderer, each waiting for a swap as well as for the game's
// pacing, within the bounds a software play is held to. Mesa spaces swaps
// about 16 ms apart even where there is no vertical blank, as under Xvfb.
TEST(TimedPlay, AcceleratedRendererKeepsThePlayLengthTheScoreAndTheFile) {
    XDisplay x(1920, 1080);  // a player's usual screen: twice the size, bars all round
    GameDir dir(3);
    Game game(x, dir, {.renderer = kAccelerated});
    ASSERT_TRUE(game.WaitForTitle());
    ASSERT_TRUE(DrawsWithOpenGl(game.process())) << "no OpenGL though it was asked for";
    game.PointAt(170);
    std::this_thread::sleep_for(60ms);

    const auto pressed = Clock::now();
    ASSERT_TRUE(game.Click([&] { return game.Current() == GameScreen::kPlay; }));
    ASSERT_TRUE(game.SwingThrough(SwingScript())) << "a move was not seen by the play in time";
    EXPECT_EQ(game.Current(), GameScreen::kPlay) << "the script must fit in one play";
    ASSERT_TRUE(game.WaitForScreen(GameScreen::kResult, 15s));
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    RecordProperty("play_seconds", std::to_string(seconds));
    RecordProperty("peak_resident_kib", std::to_string(game.process().PeakResidentKiB()));
    EXPECT_GE(seconds, 599 * 0.017 - 0.010);
    EXPECT_LE(seconds, 11.0);

    EXPECT_EQ(game.DiscRadius(), kSwingScriptPoints);
    EXPECT_TRUE(
        WaitUntil(1s, [&] { return ReadBytes(dir.saveFile()) == ScoreBytes(kSwingScriptPoints); }));
    EXPECT_EQ(game.PressEscapeToQuit(), 0);
}

// Each screen as the whole X screen showed it, bars included; the play frame
// from below the points and seconds left, which count on their own.
struct Shown {
    std::optional<Snapshot> title, play, result;
};

// A short play whose moves score 4 over a stored 3, so the result shows a
// disc, the renewal note and the new best, from a fresh directory each time.
constexpr int kShortPlayPoints = 4;
Shown PlayShort(XDisplay& x, const std::string& renderer) {
    SCOPED_TRACE(renderer);
    GameDir dir(3);
    Game game(x, dir, {.renderer = renderer});
    Shown shown;
    if (!game.WaitForTitle()) {
        ADD_FAILURE() << "no title";
        return shown;
    }
    EXPECT_EQ(DrawsWithOpenGl(game.process()), renderer == kAccelerated);
    shown.title = x.Grab(0, 0, x.width(), x.height());

    game.PointAt(170);
    std::this_thread::sleep_for(60ms);
    if (!game.Click([&] { return game.Current() == GameScreen::kPlay; }) ||
        !game.SwingThrough({185, 170, 220, 160})) {
        ADD_FAILURE() << "the play did not start or did not follow the mouse";
        return shown;
    }
    const int below = game.geometry().offsetY + game.geometry().scale * 40;
    shown.play = x.Grab(0, below, x.width(), x.height() - below);

    if (!game.WaitForScreen(GameScreen::kResult, 15s)) {
        ADD_FAILURE() << "no result screen";
        return shown;
    }
    EXPECT_EQ(game.DiscRadius(), kShortPlayPoints);
    shown.result = x.Grab(0, 0, x.width(), x.height());
    EXPECT_TRUE(
        WaitUntil(1s, [&] { return ReadBytes(dir.saveFile()) == ScoreBytes(kShortPlayPoints); }));
    EXPECT_EQ(game.PressEscapeToQuit(), 0);
    return shown;
}

// Empty when both show the same; else the first pixel that differs.
std::string FirstDifference(const std::optional<Snapshot>& a, const std::optional<Snapshot>& b) {
    if (!a || !b) return "not grabbed";
    for (int y = a->y(); y < a->y() + a->height(); ++y) {
        for (int x = a->x(); x < a->x() + a->width(); ++x) {
            if (a->At(x, y) == b->At(x, y)) continue;
            std::ostringstream out;
            out << "at (" << x << ", " << y << "): " << ToString(a->At(x, y)) << " against "
                << ToString(b->At(x, y));
            return out.str();
        }
    }
    return "";
}

class AcceleratedScreens : public ::testing::TestWithParam<ScreenSize> {};

// The same moves on the same screen, once through each renderer: the title,
// the sprite on the play screen and the result with its disc and note, with
// the picture's scale, place and bars, all match pixel for pixel.
TEST_P(AcceleratedScreens, ShowWhatTheSoftwareRendererShows) {
    XDisplay x(GetParam().width, GetParam().height);
    const Shown software = PlayShort(x, kSoftware);
    const Shown accelerated = PlayShort(x, kAccelerated);
    EXPECT_EQ(FirstDifference(software.title, accelerated.title), "") << "title";
    EXPECT_EQ(FirstDifference(software.play, accelerated.play), "") << "play";
    EXPECT_EQ(FirstDifference(software.result, accelerated.result), "") << "result";
}

// 640x480: one to one. 1280x1024: twice the size, bars above and below.
// 1024x768: one to one inside bars on all four sides.
INSTANTIATE_TEST_SUITE_P(Screens, AcceleratedScreens,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{1280, 1024},
                                           ScreenSize{1024, 768}),
                         [](const auto& info) { return ToString(info.param); });

}  // namespace
}  // namespace e2e

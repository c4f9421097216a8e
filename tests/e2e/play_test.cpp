// Whole plays of the real program: the swing rules as a player meets them,
// the length of a play, the result screen, the score file, and the way back.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "swing_driver.h"

namespace e2e {
namespace {

// The title's best-score line, "ハイスコア %d" at (250, 208).
View BestScoreLine(Game& game) {
    return game.Grab(250, 208, 160, 16);
}

// Any black pixel where the renewal note "ハイスコア更新!!!" stands.
bool RenewalNoteShown(Game& game) {
    const View note = game.Grab(250, 228, 150, 16);
    for (int y = 228; y < 244; ++y) {
        for (int x = 250; x < 400; ++x) {
            if (Near(note.At(x, y), colour::kBlack)) return true;
        }
    }
    return false;
}

// Runs on its own (it times the play) and carries one play through every
// check that needs one: 600 frames of wall time, the score against the
// rules, the disc, the note, the file, the return to the title, and the next
// start reading back what this one stored.
TEST(TimedPlay, ScriptedSwingsAreScoredShownStoredAndReadBack) {
    ASSERT_EQ(PointsFor(SwingScript()), kSwingScriptPoints);
    XDisplay x(640, 480);
    GameDir dir(3);

    View bestBefore = [&] {
        Game game(x, dir);
        EXPECT_TRUE(game.WaitForTitle());
        return BestScoreLine(game);
    }();

    Game game(x, dir);
    ASSERT_TRUE(game.WaitForTitle());
    ASSERT_EQ(BestScoreLine(game), bestBefore) << "the same file, the same title";
    game.PointAt(170);
    std::this_thread::sleep_for(60ms);

    const auto pressed = Clock::now();
    ASSERT_TRUE(game.Click([&] { return game.Current() == GameScreen::kPlay; }))
        << "a click on the title starts a play";
    ASSERT_TRUE(game.SwingThrough(SwingScript())) << "a move was not seen by the play in time";
    EXPECT_EQ(game.Current(), GameScreen::kPlay) << "the script must fit in one play";

    ASSERT_TRUE(game.WaitForScreen(GameScreen::kResult, 15s));
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    RecordProperty("play_seconds", std::to_string(seconds));
    // 599 frame starts, each at least 17 ms after the one before, lie between
    // the frame that takes the click and the one that shows the result.
    EXPECT_GE(seconds, 599 * 0.017 - 0.010);
    EXPECT_LE(seconds, 11.0);

    EXPECT_EQ(game.DiscRadius(), kSwingScriptPoints);
    EXPECT_TRUE(RenewalNoteShown(game)) << "29 beats the stored 3";
    EXPECT_TRUE(WaitUntil(1s, [&] {
        return ReadBytes(dir.saveFile()) == ScoreBytes(kSwingScriptPoints);
    })) << "save.save holds the total as four little-endian bytes";

    ASSERT_TRUE(game.Click([&] { return game.Current() == GameScreen::kTitle; }))
        << "a click on the result screen returns to the title";
    const View bestAfter = BestScoreLine(game);
    EXPECT_NE(bestAfter, bestBefore) << "the title shows the new best score";
    EXPECT_EQ(game.PressEscapeToQuit(), 0);
    EXPECT_EQ(ReadBytes(dir.saveFile()), ScoreBytes(kSwingScriptPoints));
    // The log is off and the score file is the one thing the game writes.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"run", "save.save", "素材"}));

    Game next(x, dir);
    ASSERT_TRUE(next.WaitForTitle()) << "a stored score means no notice and no wait";
    EXPECT_EQ(BestScoreLine(next), bestAfter) << "the next start reads the stored score";
    EXPECT_EQ(next.PressEscapeToQuit(), 0);
}

struct LargerScreen {
    int width, height;
    Geometry picture;  // where the 640x480 picture must land
};

void PrintTo(const LargerScreen& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

class ScaledScreen : public ::testing::TestWithParam<LargerScreen> {};

// On a screen larger than the picture it is scaled by whole pixels and
// centred with black bars; the player's moves, in screen pixels, are scaled
// back so they count the same. The window manager's close request ends it.
TEST_P(ScaledScreen, SameMovesScoreTheSameAndCloseRequestEnds) {
    const LargerScreen screen = GetParam();
    const Geometry& g = screen.picture;
    ASSERT_EQ(Geometry::ForScreen(screen.width, screen.height), g);
    XDisplay x(screen.width, screen.height);
    GameDir dir(0);
    Game game(x, dir);
    ASSERT_TRUE(game.WaitForTitle());
    const auto window = game.Window();
    ASSERT_TRUE(window.has_value()) << "no window titled \"s\"";
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->width, screen.width);
    EXPECT_EQ(window->height, screen.height);

    // The picture's edges, and the bars right outside them.
    const Snapshot shown = x.Grab(0, 0, screen.width, screen.height);
    const int left = g.offsetX, right = g.offsetX + 640 * g.scale - 1;
    const int top = g.offsetY, bottom = g.offsetY + 480 * g.scale - 1;
    std::vector<std::pair<int, int>> picture, bars;
    for (int sx : {left, (left + right) / 2, right}) {
        for (int sy : {top, (top + bottom) / 2, bottom}) picture.emplace_back(sx, sy);
        bars.emplace_back(sx, top - 1);
        bars.emplace_back(sx, bottom + 1);
    }
    for (int sy : {top, bottom}) {
        bars.emplace_back(left - 1, sy);
        bars.emplace_back(right + 1, sy);
    }
    for (auto [sx, sy] : picture) {
        EXPECT_TRUE(Near(shown.At(sx, sy), colour::kTitle)) << sx << "," << sy;
    }
    for (auto [sx, sy] : bars) {
        if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
        EXPECT_EQ(shown.At(sx, sy), colour::kBlack) << sx << "," << sy;
    }

    game.PointAt(170);
    std::this_thread::sleep_for(60ms);
    ASSERT_TRUE(game.Click([&] { return game.Current() == GameScreen::kPlay; }));
    ASSERT_TRUE(game.SwingThrough(SwingScript())) << "a move was not seen by the play in time";
    // Every picture pixel is a block of scale x scale: the sprite, left at 220
    // by the script, has its opaque half exactly 10 blocks wide.
    const int row = g.offsetY + g.scale * (kSpriteY + 10);
    const Snapshot sprite = x.Grab(g.offsetX + g.scale * 210, row, g.scale * 40, 1);
    for (int sx = sprite.x(); sx < sprite.x() + sprite.width(); ++sx) {
        const int px = (sx - g.offsetX) / g.scale;
        const bool opaque = px >= 220 && px < 220 + kSpriteOpaqueWidth;
        EXPECT_TRUE(Near(sprite.At(sx, row), opaque ? colour::kSprite : colour::kPlay)) << sx;
    }
    ASSERT_TRUE(game.WaitForScreen(GameScreen::kResult, 15s));
    EXPECT_EQ(game.DiscRadius(), kSwingScriptPoints);
    EXPECT_TRUE(
        WaitUntil(1s, [&] { return ReadBytes(dir.saveFile()) == ScoreBytes(kSwingScriptPoints); }));

    ASSERT_EQ(game.Window()->id, window->id);
    x.RequestClose(window->id);
    EXPECT_EQ(game.process().WaitForExit(5s), 0);
}

// 1280x1024: twice the size, bars of 32 rows above and below only.
// 1024x768: no whole scale above 1 fits, bars on all four sides.
INSTANTIATE_TEST_SUITE_P(Screens, ScaledScreen,
                         ::testing::Values(LargerScreen{1280, 1024, {2, 0, 32}},
                                           LargerScreen{1024, 768, {1, 192, 144}}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace e2e

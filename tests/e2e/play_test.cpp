// Whole plays of the real program: the swing rules as a player meets them,
// the length of a play, the result screen, the score file, and the way back.
#include <gtest/gtest.h>

#include <set>
#include <thread>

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
    XSession x(640, 480);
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

// On a screen larger than the picture it is scaled by whole pixels with
// black bars; the player's moves, in screen pixels, are scaled back so they
// count the same. The window manager's close request ends the program.
TEST(ScaledScreen, SameMovesScoreTheSameAndCloseRequestEnds) {
    XSession x(1280, 1024);
    GameDir dir(0);
    Game game(x, dir);
    ASSERT_TRUE(game.WaitForTitle());
    const auto window = game.Window();
    ASSERT_TRUE(window.has_value()) << "no window titled \"s\"";
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->width, 1280);
    EXPECT_EQ(window->height, 1024);

    // 2x fills 1280x960: bars of 32 rows above and below, none at the sides.
    const Snapshot screen = x.Grab(0, 0, 1280, 1024);
    for (int y : {0, 31, 992, 1023}) {
        for (int sx : {0, 640, 1279}) {
            EXPECT_EQ(screen.At(sx, y), colour::kBlack) << sx << "," << y;
        }
    }
    for (int y : {32, 991}) {
        for (int sx : {0, 640, 1279}) {
            EXPECT_TRUE(Near(screen.At(sx, y), colour::kTitle)) << sx << "," << y;
        }
    }

    game.PointAt(170);
    std::this_thread::sleep_for(60ms);
    ASSERT_TRUE(game.Click([&] { return game.Current() == GameScreen::kPlay; }));
    ASSERT_TRUE(game.SwingThrough(SwingScript())) << "a move was not seen by the play in time";
    // Every picture pixel is a 2x2 block: the sprite's opaque half, left at
    // 220 by the script, is 20 screen pixels wide from x 440.
    const Snapshot row = x.Grab(420, 32 + 2 * (kSpriteY + 10), 60, 1);
    for (int sx = 420; sx < 480; ++sx) {
        const bool opaque = sx >= 440 && sx < 440 + 2 * kSpriteOpaqueWidth;
        EXPECT_TRUE(Near(row.At(sx, row.y()), opaque ? colour::kSprite : colour::kPlay)) << sx;
    }
    ASSERT_TRUE(game.WaitForScreen(GameScreen::kResult, 15s));
    EXPECT_EQ(game.DiscRadius(), kSwingScriptPoints);
    EXPECT_TRUE(
        WaitUntil(1s, [&] { return ReadBytes(dir.saveFile()) == ScoreBytes(kSwingScriptPoints); }));

    ASSERT_EQ(game.Window()->id, window->id);
    x.RequestClose(window->id);
    EXPECT_EQ(game.process().WaitForExit(5s), 0);
}

}  // namespace
}  // namespace e2e

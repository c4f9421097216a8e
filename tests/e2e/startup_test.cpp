// The first moments of the program: its window, and the notice and the wait
// of a first run without a score file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include "swing_driver.h"

namespace e2e {
namespace {

int Luma(const Rgb& c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// The text on the notice's line at (250, 208): the pixels that stand out from
// the line's most common colour by a clear difference in brightness, so that
// a player can read them whatever colours the game picked.
struct Ink {
    int pixels = 0;
    int rightmost = -1;
};

Ink InkOnNoticeLine(Game& game) {
    constexpr int kLeft = 250, kTop = 208, kWidth = 230, kHeight = 16;
    const View line = game.Grab(kLeft, kTop, kWidth, kHeight);
    std::map<int, int> counts;
    for (int y = kTop; y < kTop + kHeight; ++y) {
        for (int x = kLeft; x < kLeft + kWidth; ++x) ++counts[Luma(line.At(x, y))];
    }
    const int background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first;
    Ink ink;
    for (int y = kTop; y < kTop + kHeight; ++y) {
        for (int x = kLeft; x < kLeft + kWidth; ++x) {
            if (std::abs(Luma(line.At(x, y)) - background) < 100) continue;
            ++ink.pixels;
            ink.rightmost = std::max(ink.rightmost, x);
        }
    }
    return ink;
}

// "セーブデーターがありません" is thirteen full-width characters, 208 pixels;
// the title's "ハイスコア 0" on the same line ends before x 360.
bool NoticeShown(Game& game) {
    const Ink ink = InkOnNoticeLine(game);
    return ink.pixels >= 150 && ink.rightmost >= 420;
}

struct WaitEnder {
    const char* name;
    bool key;                // a key press, else a left click held on
    GameScreen firstScreen;  // what the first frame shows
};

void PrintTo(const WaitEnder& ender, std::ostream* out) {
    *out << ender.name;
}

class NoScoreFile : public ::testing::TestWithParam<WaitEnder> {};

// Without "save.save" the notice is readable and the program waits for a
// fresh press. A key ends the wait and starts nothing; a left click still held
// in the first frame starts a play at once. Neither leaves a score behind.
TEST_P(NoScoreFile, NoticeWaitsForAPress) {
    XDisplay x(640, 480);
    GameDir dir(std::nullopt);  // no "save.save"
    Game game(x, dir);

    ASSERT_TRUE(WaitUntil(10s, [&] { return NoticeShown(game); }))
        << "the notice is not readable at (250, 208)";
    const auto window = game.Window();
    ASSERT_TRUE(window.has_value()) << "no window titled \"s\"";
    EXPECT_EQ(window->className, "s");
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->width, 640);
    EXPECT_EQ(window->height, 480);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(NoticeShown(game)) << "the notice must stay until a press";
    EXPECT_TRUE(game.process().running());

    if (GetParam().key) {
        x.Key("a", true);
        std::this_thread::sleep_for(100ms);
        x.Key("a", false);
        ASSERT_TRUE(game.WaitForFrames(2s)) << "the key did not end the wait";
    } else {
        ASSERT_TRUE(game.Click([&] { return game.Current() == GetParam().firstScreen; }));
    }
    ASSERT_TRUE(game.WaitForScreen(GetParam().firstScreen, 2s));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(game.Current(), GetParam().firstScreen);
    EXPECT_FALSE(NoticeShown(game));

    EXPECT_EQ(game.PressEscapeToQuit(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.saveFile())) << "only a result screen stores a score";
}

INSTANTIATE_TEST_SUITE_P(Press, NoScoreFile,
                         ::testing::Values(WaitEnder{"Key", true, GameScreen::kTitle},
                                           WaitEnder{"HeldClick", false, GameScreen::kPlay}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

// The result screen rewrites "save.save" on every frame while it shows a
// renewed best score; no reader and no kill may ever find it short.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "swing_driver.h"

namespace e2e {
namespace {

TEST(SaveFile, NeverShortWhileRewrittenNorAfterKill) {
    XDisplay x(640, 480);
    GameDir dir(0);
    constexpr int kTotal = 4;

    auto game = std::make_unique<Game>(x, dir);
    ASSERT_TRUE(game->WaitForFrames(10s));
    game->PointAt(170);
    ASSERT_TRUE(game->Click([&] { return game->Current() == GameScreen::kPlay; }));
    ASSERT_TRUE(game->SwingThrough({185, 160, 220, 160}));
    ASSERT_TRUE(game->WaitForScreen(GameScreen::kResult, 15s));

    // Read the file as fast as possible while the game rewrites it once a
    // frame, then kill the game in the middle of it.
    std::atomic<bool> stop = false;
    std::atomic<long> reads = 0, bad = 0;
    std::thread reader([&] {
        const std::string expected = ScoreBytes(kTotal);
        const std::string path = dir.saveFile().string();
        while (!stop) {
            char buffer[8];
            const int fd = open(path.c_str(), O_RDONLY);
            const ssize_t n = fd < 0 ? -1 : read(fd, buffer, sizeof buffer);
            if (fd >= 0) close(fd);
            ++reads;
            if (n != 4 || std::string(buffer, 4) != expected) ++bad;
        }
    });
    std::this_thread::sleep_for(1s);
    game->process().Kill();
    std::this_thread::sleep_for(50ms);
    stop = true;
    reader.join();
    EXPECT_GT(reads.load(), 1000);
    EXPECT_EQ(bad.load(), 0) << "reads that found the file missing, short or wrong";
    ASSERT_TRUE(game->process().killedBySignal());
    game.reset();

    EXPECT_EQ(ReadBytes(dir.saveFile()), ScoreBytes(kTotal));
    Game next(x, dir);
    EXPECT_TRUE(next.WaitForTitle()) << "the file opens: no notice, no wait";
    EXPECT_EQ(next.PressEscapeToQuit(), 0);
}

}  // namespace
}  // namespace e2e

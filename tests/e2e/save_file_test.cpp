// The best score on disk as players keep it: never short, written once per
// result screen, through their links, and never over a file the game could
// not read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "swing_driver.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kTotal = 4;

// A play of kTotal points, up to its result screen.
bool PlayToResult(Game& game) {
    game.PointAt(170);
    return game.Click([&] { return game.Current() == GameScreen::kPlay; }) &&
           game.SwingThrough({185, 160, 220, 160}) && game.WaitForScreen(GameScreen::kResult, 15s);
}

// Ends the wait after the no-save-data notice with a key, pressed again
// until the game goes on, as a press before the notice shows is not seen.
bool PassNotice(XDisplay& x, Game& game) {
    for (int tries = 0; tries < 20; ++tries) {
        x.Key("a", true);
        std::this_thread::sleep_for(100ms);
        x.Key("a", false);
        if (game.WaitForFrames(500ms)) return game.WaitForScreen(GameScreen::kTitle, 2s);
    }
    return false;
}

TEST(SaveFile, WrittenOnceWhileShownAndNeverShortNorAfterKill) {
    XDisplay x(640, 480);
    GameDir dir(0);

    auto game = std::make_unique<Game>(x, dir);
    ASSERT_TRUE(game->WaitForFrames(10s));
    ASSERT_TRUE(PlayToResult(*game));

    // The first result frame has stored the total before showing it. Read
    // the file as fast as possible while the screen stays up, noting every
    // replacement, then kill the game.
    std::atomic<bool> stop = false;
    std::atomic<long> reads = 0, bad = 0, replaced = 0;
    std::thread reader([&] {
        const std::string expected = ScoreBytes(kTotal);
        const std::string path = dir.saveFile().string();
        ino_t inode = 0;
        while (!stop) {
            char buffer[8];
            const int fd = open(path.c_str(), O_RDONLY);
            const ssize_t n = fd < 0 ? -1 : read(fd, buffer, sizeof buffer);
            struct stat info {};
            if (fd >= 0 && fstat(fd, &info) == 0) {
                if (inode != 0 && info.st_ino != inode) ++replaced;
                inode = info.st_ino;
            }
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
    EXPECT_EQ(replaced.load(), 0) << "the result screen wrote its total again";
    ASSERT_TRUE(game->process().killedBySignal());
    game.reset();

    EXPECT_EQ(ReadBytes(dir.saveFile()), ScoreBytes(kTotal));
    Game next(x, dir);
    EXPECT_TRUE(next.WaitForTitle()) << "the file opens: no notice, no wait";
    EXPECT_EQ(next.PressEscapeToQuit(), 0);
}

struct LinkedSave {
    const char* name;
    bool absolute;  // else relative to the link's folder
    bool dangling;  // a chain of two links to a file not there yet
};

void PrintTo(const LinkedSave& linked, std::ostream* out) {
    *out << linked.name;
}

class LinkedSaveFile : public ::testing::TestWithParam<LinkedSave> {};

// save.save as a link into a synced folder: the new best reaches the file at
// the end of the links, and the links stay links.
TEST_P(LinkedSaveFile, ANewBestReachesTheFileTheLinksName) {
    XDisplay x(640, 480);
    GameDir dir(std::nullopt);
    const fs::path sync = dir.path() / "sync";
    fs::create_directory(sync);
    const fs::path link = GetParam().absolute ? sync / "best" : fs::path("sync/best");
    if (GetParam().dangling) {
        fs::create_symlink("sync/hop", dir.saveFile());
        fs::create_symlink("best", sync / "hop");
    } else {
        WriteScore(sync / "best", 2);
        fs::create_symlink(link, dir.saveFile());
    }

    Game game(x, dir);
    ASSERT_TRUE(GetParam().dangling ? PassNotice(x, game) : game.WaitForTitle());
    ASSERT_TRUE(PlayToResult(game));
    EXPECT_EQ(game.PressEscapeToQuit(), 0);

    EXPECT_EQ(ReadBytes(sync / "best"), ScoreBytes(kTotal));
    ASSERT_TRUE(fs::is_symlink(dir.saveFile()));
    EXPECT_EQ(fs::read_symlink(dir.saveFile()), GetParam().dangling ? "sync/hop" : link);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sync)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = GetParam().dangling
                                                  ? std::vector<std::string>{"best", "hop"}
                                                  : std::vector<std::string>{"best"};
    EXPECT_EQ(names, expected) << "no temporary file left beside the target";
}

INSTANTIATE_TEST_SUITE_P(Link, LinkedSaveFile,
                         ::testing::Values(LinkedSave{"Relative", false, false},
                                           LinkedSave{"Absolute", true, false},
                                           LinkedSave{"DanglingChain", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save.save its player cannot read (mode 0200) holds a score the game
// does not know: the game says it found no saved data and runs from 0, and
// the result screen leaves the file as it was. Root reads any file, so the
// game runs as nobody, who owns the whole folder.
TEST(SaveFile, AFileThePlayerCannotReadKeepsItsScore) {
    XDisplay x(640, 480);
    GameDir dir(500);
    ASSERT_EQ(chmod(dir.saveFile().c_str(), 0200), 0);
    std::vector<std::string> launcher;
    if (geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
        launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }

    Game game(x, dir, {.launcher = launcher});
    ASSERT_TRUE(WaitUntil(10s, [&] { return game.Window().has_value(); }));
    EXPECT_FALSE(game.WaitForFrames(1s)) << "no notice and wait for a press";
    ASSERT_TRUE(PassNotice(x, game));
    ASSERT_TRUE(PlayToResult(game));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(game.PressEscapeToQuit(), 0);

    struct stat info {};
    ASSERT_EQ(stat(dir.saveFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0200u);
    ASSERT_EQ(chmod(dir.saveFile().c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(dir.saveFile()), ScoreBytes(500));
}

}  // namespace
}  // namespace e2e

// Only one copy of the game runs at a time, and a copy that died leaves
// nothing behind that keeps the next one out: with the user's private lock
// folder, and without one, where copies sharing a working folder (and so a
// score file) keep each other out all the same.
#include <gtest/gtest.h>

#include "swing_driver.h"

namespace e2e {
namespace {

struct Surroundings {
    const char* name;
    std::vector<std::string> env;
};

void PrintTo(const Surroundings& s, std::ostream* out) {
    *out << s.name;
}

class SingleCopy : public ::testing::TestWithParam<Surroundings> {};

TEST_P(SingleCopy, SecondCopyEndsAtOnceAndDeadCopyLeavesNoLock) {
    XDisplay x(640, 480);
    GameDir dir(0);
    const std::vector<std::string>& env = GetParam().env;

    auto first = std::make_unique<Game>(x, dir, GameOptions{.env = env});
    ASSERT_TRUE(first->WaitForTitle());

    Game second(x, dir, {.env = env});
    EXPECT_EQ(second.process().WaitForExit(5s), 255) << "a second copy ends with -1";
    EXPECT_EQ(x.WindowsTitled("s").size(), 1u) << "the second copy opens no window";

    // The first goes on: it still takes a click and plays.
    first->PointAt(170);
    ASSERT_TRUE(first->Click([&] { return first->Current() == GameScreen::kPlay; }));
    EXPECT_TRUE(first->SwingTo(190));

    first->process().Kill();
    ASSERT_TRUE(first->process().killedBySignal());
    first.reset();

    Game third(x, dir, {.env = env});
    ASSERT_TRUE(third.WaitForTitle()) << "the lock of a killed copy keeps a new one out";
    EXPECT_EQ(third.PressEscapeToQuit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, SingleCopy,
                         ::testing::Values(Surroundings{"PrivateLockFolder", {}},
                                           // No runtime folder, and a home that is not there.
                                           Surroundings{"NoPrivateFolder",
                                                        {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                                                         "HOME=/nonexistent"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

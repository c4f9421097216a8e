// Only one copy of the game runs at a time, and a copy that died leaves
// nothing behind that keeps the next one out.
#include <gtest/gtest.h>

#include "swing_driver.h"

namespace e2e {
namespace {

TEST(SingleCopy, SecondCopyEndsAtOnceAndDeadCopyLeavesNoLock) {
    XDisplay x(640, 480);
    GameDir dir(0);

    auto first = std::make_unique<Game>(x, dir);
    ASSERT_TRUE(first->WaitForTitle());

    Game second(x, dir);
    EXPECT_EQ(second.process().WaitForExit(5s), 255) << "a second copy ends with -1";
    EXPECT_EQ(x.WindowsTitled("s").size(), 1u) << "the second copy opens no window";

    // The first goes on: it still takes a click and plays.
    first->PointAt(170);
    ASSERT_TRUE(first->Click([&] { return first->Current() == GameScreen::kPlay; }));
    EXPECT_TRUE(first->SwingTo(190));

    first->process().Kill();
    ASSERT_TRUE(first->process().killedBySignal());
    first.reset();

    Game third(x, dir);
    ASSERT_TRUE(third.WaitForTitle()) << "the lock of a killed copy keeps a new one out";
    EXPECT_EQ(third.PressEscapeToQuit(), 0);
}

}  // namespace
}  // namespace e2e

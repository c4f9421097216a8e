#include <gtest/gtest.h>

#include "kit.h"
#include "kit_fixture.h"

// Colours follow the screen's pixel format, which only exists once started.
TEST(PackColor, IsZeroBeforeStartAndRgb565After) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    EXPECT_EQ(PackColor(255, 255, 0), 0u);
    ASSERT_EQ(InitLibrary(), 0);
    EXPECT_EQ(PackColor(255, 255, 0), 0xFFE0u);
    EXPECT_EQ(PackColor(0, 0, 0), 0u);
    EXPECT_EQ(PackColor(7, 3, 7), 0u);  // low bits are dropped
    EXPECT_EQ(PackColor(8, 4, 8), 0x0821u);
    EndLibrary();
}

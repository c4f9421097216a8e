#include "viewport.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int windowW, windowH;
    kit::Viewport expected;
};

TEST(FitPicture, TakesTheLargestWholeScaleAndCentresIt) {
    const FitCase cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},  // 2, no bars
        {1280, 1024, {0, 32, 1280, 960}},    // 2, bars above and below
        {1920, 1080, {320, 60, 1280, 960}},  // 2 fits, 2.25 would not be whole
        {1920, 1440, {0, 0, 1920, 1440}},    // 3
        {2560, 1440, {320, 0, 1920, 1440}},  // 3, bars left and right
        {800, 600, {80, 60, 640, 480}},      // 1.25 is not whole: 1 with bars
        {1366, 768, {363, 144, 640, 480}},   // a common laptop screen
        {1365, 767, {362, 143, 640, 480}},   // odd leftovers: the extra pixel goes right and down
        {320, 240, {0, 0, 320, 240}},        // smaller than the picture: shrunk to fit
        {400, 240, {40, 0, 320, 240}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH);
        const kit::Viewport v = kit::FitPicture(c.windowW, c.windowH);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.w, c.expected.w);
        EXPECT_EQ(v.h, c.expected.h);
    }
}

// Every picture coordinate, put on the window and read back, is itself, on
// every scale of 1 or more: whole ones and the non-whole ones where a
// truncating conversion loses pixels.
TEST(PictureToWindow, RoundTripsEveryCoordinateOnEveryScaleFromOne) {
    for (int size = 640; size <= 640 * 4; size += 7) {
        for (int offset : {0, 171}) {
            for (int p = 0; p < 640; ++p) {
                const int window = kit::PictureToWindow(p, offset, size, 640);
                ASSERT_EQ(kit::WindowToPicture(window, offset, size, 640), p)
                    << "size " << size << " offset " << offset;
            }
        }
    }
}

TEST(WindowToPicture, ClampsTheBarsToTheNearestEdge) {
    // A picture 1440 pixels wide spanning window x 240..1679.
    EXPECT_EQ(kit::WindowToPicture(0, 240, 1440, 640), 0);
    EXPECT_EQ(kit::WindowToPicture(239, 240, 1440, 640), 0);
    EXPECT_EQ(kit::WindowToPicture(240, 240, 1440, 640), 0);
    EXPECT_EQ(kit::WindowToPicture(1679, 240, 1440, 640), 639);
    EXPECT_EQ(kit::WindowToPicture(1680, 240, 1440, 640), 639);
    EXPECT_EQ(kit::WindowToPicture(1919, 240, 1440, 640), 639);
}

}  // namespace

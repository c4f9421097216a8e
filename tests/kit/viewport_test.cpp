#include "viewport.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int windowW, windowH;
    kit::Viewport expected;
};

TEST(FitPicture, FillsOneSideAndCentresTheOther) {
    const FitCase cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},      // whole scale, no bars
        {1280, 1024, {0, 32, 1280, 960}},    // whole scale, bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},  // 2.25, bars left and right
        {800, 600, {0, 0, 800, 600}},        // 1.25
        {1366, 768, {171, 0, 1024, 768}},    // 1.6, a common laptop screen
        {1365, 768, {170, 0, 1024, 768}},    // an odd leftover: the extra pixel goes right
        {1000, 1000, {0, 125, 1000, 750}},
        {320, 240, {0, 0, 320, 240}},  // a window smaller than the picture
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
    // 1920x1080: the picture spans window x 240..1679.
    EXPECT_EQ(kit::WindowToPicture(0, 240, 1440, 640), 0);
    EXPECT_EQ(kit::WindowToPicture(239, 240, 1440, 640), 0);
    EXPECT_EQ(kit::WindowToPicture(240, 240, 1440, 640), 0);
    EXPECT_EQ(kit::WindowToPicture(1679, 240, 1440, 640), 639);
    EXPECT_EQ(kit::WindowToPicture(1680, 240, 1440, 640), 639);
    EXPECT_EQ(kit::WindowToPicture(1919, 240, 1440, 640), 639);
}

}  // namespace

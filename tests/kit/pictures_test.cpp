/*
 * Tests the kit's picture handling. Each test writes 24-bit BMP files into the fixture's directory
 * and loads them with LoadImageFile, which returns integer handles. It then draws them with
 * DrawImage over a back buffer that was first filled with a marker colour, so any pixel written or
 * skipped shows. The tests cover the transparent key, which is compared in 16-bit colour, captured
 * per picture at load and reset to black at each start. They also cover handle numbering, refusal
 * of files that cannot be loaded, and clipping at every screen edge up to INT_MIN and INT_MAX
 * positions.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "internal.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_testing.h"

namespace {

using bmp_test::Rgb;

// Filled under every draw and expected wherever the picture does not reach or is keyed out, so it
// must differ from the 16-bit form of every colour drawn here.
constexpr std::uint16_t kBackground = 0x1234;
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

class PicturesTest : public kit_test::KitTest {
  protected:
    // Writes the file under dir() but loads it by bare name, so the kit finds it relative to the
    // fixture's directory; gives the handle, or -1 on failure.
    int Load(const std::string& name, const bmp_test::Bytes& bytes) {
        bmp_test::WriteFile(dir() / name, bytes);
        return LoadImageFile(name.c_str(), 0);
    }
    // Writes through kit::TargetPixels while Untouched and BackPixel read the back buffer, so the
    // two agree only while the draw target is the back screen.
    static void FillBackground() {
        std::fill_n(kit::TargetPixels(), kit::kPixelCount, kBackground);
    }
    static bool Untouched() {
        const std::uint16_t* back = kit_testing::BackBuffer();
        return std::all_of(back, back + kit::kPixelCount,
                           [](std::uint16_t p) { return p == kBackground; });
    }
};

// White keys every pixel that 16-bit colour cannot tell from white.
TEST_F(PicturesTest, NearWhiteIsTransparentAtTheSixteenBitEdges) {
    struct Pixel {
        std::uint32_t color;
        bool transparent;
    };
    // 16-bit colour keeps the top 5 bits of red and blue and 6 of green: red 248 is 11111000 and
    // maps like 255, while 247 is 11110111 and does not; green's edge is 252, since 251 loses the
    // lowest kept bit.
    const std::vector<Pixel> pixels = {
        {0xF7FFFF, false}, {0xF8FFFF, true},  // red 247 / 248
        {0xFFFBFF, false}, {0xFFFCFF, true},  // green 251 / 252
        {0xFFFFF7, false}, {0xFFFFF8, true},  // blue 247 / 248
        {0xF8FCF8, true},  {kWhite, true},   {kBlack, false},
    };
    std::vector<std::uint32_t> row;
    for (const Pixel& p : pixels) row.push_back(p.color);
    // Set before the load, because each picture takes the key that is current when it is loaded.
    SetTransparentColor(255, 255, 255);
    const int picture = Load("edge.bmp", bmp_test::Picture24({row}));
    ASSERT_GE(picture, 0);

    // With transparent 0 every pixel, white included, is drawn; only with 1 are the key's matches
    // left as background.
    for (int transparent : {0, 1}) {
        FillBackground();
        EXPECT_EQ(DrawImage(0, 0, picture, transparent), 0);
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            const std::uint16_t expected =
                transparent && pixels[x].transparent ? kBackground : Rgb(pixels[x].color);
            EXPECT_EQ(kit_testing::BackPixel(int(x), 0), expected)
                << "pixel " << x << " transparent " << transparent;
        }
    }
}

// Each picture keeps the key that was current at its load.
TEST_F(PicturesTest, KeepsTheTransparentColourOfItsLoad) {
    // One file's bytes are loaded three times under different keys, so only the key captured at
    // load tells the three handles apart.
    const bmp_test::Bytes whiteBlack = bmp_test::Picture24({{kWhite, kBlack}});
    const int startKey = Load("a.bmp", whiteBlack);  // the start makes black the key
    SetTransparentColor(255, 255, 255);
    const int whiteKey = Load("b.bmp", whiteBlack);
    SetTransparentColor(0, 0, 0);
    const int blackKey = Load("c.bmp", whiteBlack);
    // Changed after the last load and matching neither pixel: a draw that used the current key
    // would draw both pixels in every case.
    SetTransparentColor(255, 0, 0);

    struct Case {
        int picture;
        std::uint16_t left, right;
    };
    for (const Case& c : {Case{startKey, 0xFFFF, kBackground}, Case{whiteKey, kBackground, 0},
                          Case{blackKey, 0xFFFF, kBackground}}) {
        FillBackground();
        ASSERT_EQ(DrawImage(0, 0, c.picture, 1), 0);
        EXPECT_EQ(kit_testing::BackPixel(0, 0), c.left) << "picture " << c.picture;
        EXPECT_EQ(kit_testing::BackPixel(1, 0), c.right) << "picture " << c.picture;
    }
}

// After EndLibrary and InitLibrary the old handle returns -1 without drawing, and a reload keys
// black, the start's key, not the white set earlier.
TEST_F(PicturesTest, StartingAgainMakesBlackTheKeyAndForgetsHandles) {
    SetTransparentColor(255, 255, 255);
    const int before = Load("a.bmp", bmp_test::Picture24({{kWhite, kBlack}}));
    ASSERT_EQ(before, 0);
    EndLibrary();
    ASSERT_EQ(InitLibrary(), 0);
    SetDrawTarget(BACK_SCREEN);  // a fresh start draws to the front screen
    FillBackground();
    EXPECT_EQ(DrawImage(0, 0, before, 0), -1);
    EXPECT_TRUE(Untouched());

    const int after = LoadImageFile("a.bmp", 0);
    ASSERT_GE(after, 0);
    ASSERT_EQ(DrawImage(0, 0, after, 1), 0);
    EXPECT_EQ(kit_testing::BackPixel(0, 0), 0xFFFF);
    EXPECT_EQ(kit_testing::BackPixel(1, 0), kBackground);
}

// Handles count up from 0 and a failed load takes no number: after handle 0 and a miss, the next
// good load is 1.
TEST_F(PicturesTest, HandlesAreSmallCountingIntegers) {
    const bmp_test::Bytes bytes = bmp_test::Picture24({{kWhite}});
    EXPECT_EQ(Load("a.bmp", bytes), 0);
    EXPECT_EQ(LoadImageFile("missing.bmp", 0), -1);
    EXPECT_EQ(LoadImageFile("a.bmp", 0), 1);
}

// Only handle 0 exists, so 1 and 2 are unused neighbours and the negatives and extremes test range
// checks; none may touch the back buffer.
TEST_F(PicturesTest, UnknownHandlesDrawNothing) {
    ASSERT_EQ(Load("a.bmp", bmp_test::Picture24({{kBlack}})), 0);
    FillBackground();
    for (int handle : {-1, 1, 2, INT_MAX, INT_MIN}) {
        for (int transparent : {0, 1}) {
            EXPECT_EQ(DrawImage(0, 0, handle, transparent), -1) << handle;
        }
    }
    EXPECT_TRUE(Untouched());
}

TEST_F(PicturesTest, UnloadableFilesReturnMinusOne) {
    // Each must fail with -1: a directory, a zero-length file, five bytes of text, a valid picture
    // missing its last byte, one whose header claims a huge height, an empty path and nullptr.
    std::filesystem::create_directory(dir() / "folder.bmp");
    bmp_test::WriteFile(dir() / "empty.bmp", {});
    bmp_test::WriteFile(dir() / "text.bmp", {'h', 'e', 'l', 'l', 'o'});
    const bmp_test::Bytes good = bmp_test::Picture24({{kWhite, kBlack}, {kBlack, kWhite}});
    bmp_test::WriteFile(dir() / "cut.bmp", bmp_test::Bytes(good.begin(), good.end() - 1));
    bmp_test::Bytes lying = good;
    lying[22] = lying[23] = lying[24] = 0x7F;  // height: over eight million rows
    bmp_test::WriteFile(dir() / "lying.bmp", lying);
    for (const char* path :
         {"missing.bmp", "folder.bmp", "empty.bmp", "text.bmp", "cut.bmp", "lying.bmp", ""}) {
        EXPECT_EQ(LoadImageFile(path, 0), -1) << path;
    }
    EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
}

TEST_F(PicturesTest, LoadingBeforeTheStartFails) {
    bmp_test::WriteFile(dir() / "a.bmp", bmp_test::Picture24({{kWhite}}));
    EndLibrary();
    EXPECT_EQ(LoadImageFile("a.bmp", 0), -1);
    EXPECT_EQ(DrawImage(0, 0, 0, 0), -1);
    ASSERT_EQ(InitLibrary(), 0);
}

using Rows = std::vector<std::vector<std::uint32_t>>;

// A colour of its own for every pixel of a picture up to 128 by 6, in 16-bit
// colour too, none of them near white, so a pixel copied from the wrong place
// shows.
std::uint32_t ColorAt(int x, int y) {
    // Red steps by 8 over x mod 32, green by 40 over y, blue by 8 over x div 32, each a step 16
    // bits keep. For example ColorAt(33, 2) is 0x085008; blue never passes 24.
    return std::uint32_t((x % 32) * 8 << 16 | y * 40 << 8 | (x / 32) * 8);
}

// White holes in a colour per position: a few runs in every row.
Rows Holes() {
    constexpr int kWidth = 13, kHeight = 5;
    Rows rows(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Holes fall where x + 2y is a multiple of 5, plus the last column: row 0 at x 0, 5,
            // 10 and 12; row 1 at 3, 8 and 12.
            const bool hole = (x + 2 * y) % 5 == 0 || x == kWidth - 1;
            rows[y].push_back(hole ? kWhite : ColorAt(x, y));
        }
    }
    return rows;
}

// Dithering and noise: rows broken into far more opaque runs than a row of
// shapes has, which the kit draws by comparing every pixel with the key.
// Near-white on both sides of the key's edge, and one plain row of a few
// runs among them. 77 columns: the compare's lanes end in a ragged tail.
Rows Dither() {
    constexpr int kWidth = 77, kHeight = 6;
    std::mt19937 random(1234);
    Rows rows(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t own = ColorAt(x, y);
            // Plain white, a near-white equal to white in 16 bits, one just past that edge, black,
            // and the position's own colour.
            const std::uint32_t noise[] = {kWhite, kWhite, 0xF8FCF8, 0xF7FFFF, kBlack, own};
            std::uint32_t color = noise[random() % std::size(noise)];
            // Rows 0 and 1 alternate; row 4 is white only at x 0, 30 and 60; rows 2, 3 and 5 stay
            // random from the fixed seed.
            if (y < 2) color = (x + y) % 2 == 0 ? kWhite : own;  // a checkerboard
            if (y == 4) color = x % 30 == 0 ? kWhite : own;
            rows[y].push_back(color);
        }
    }
    return rows;
}

// Each picture drawn at every kind of position against the screen's edges,
// pixel for pixel against where its pixels belong.
TEST_F(PicturesTest, ClipsToTheScreenAnywhere) {
    struct Case {
        const char* name;
        Rows rows;
    };
    const Case cases[] = {{"holes", Holes()}, {"dither", Dither()}};
    SetTransparentColor(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = static_cast<int>(c.rows.front().size());
        const int height = static_cast<int>(c.rows.size());
        const int picture = Load(std::string(c.name) + ".bmp", bmp_test::Picture24(c.rows));
        ASSERT_GE(picture, 0);

        struct Position {
            int x, y;
        };
        // Inside; partly off each edge; just inside and just outside each edge, where 1 - width
        // leaves one column and -width leaves none; far corners; and offsets that overflow int
        // arithmetic. Every draw still returns 0.
        const std::vector<Position> positions = {
            {0, 0},           {5, 7},           {-3, -2},
            {1 - width, 0},   {-width, 0},      {-5, 0},
            {635, 475},       {640 - width, 0}, {641 - width, 1},
            {639, 479},       {640, 0},         {0, 480},
            {0, -5},          {-6, 477},        {600, -4},
            {INT_MIN, 0},     {0, INT_MIN},     {INT_MAX, INT_MAX},
            {INT_MAX - 5, 0},
        };
        for (const Position& at : positions) {
            for (int transparent : {0, 1}) {
                FillBackground();
                ASSERT_EQ(DrawImage(at.x, at.y, picture, transparent), 0);
                int wrong = 0;
                for (int y = 0; y < kit::kScreenHeight; ++y) {
                    for (int x = 0; x < kit::kScreenWidth; ++x) {
                        // Widened to long so that x minus INT_MIN does not overflow int.
                        const long px = long{x} - at.x, py = long{y} - at.y;
                        std::uint16_t expected = kBackground;
                        if (px >= 0 && px < width && py >= 0 && py < height) {
                            const std::uint16_t color = Rgb(c.rows[py][px]);
                            // Keyed by the 16-bit form, so 0xF8FCF8 counts as white and 0xF7FFFF
                            // does not.
                            if (!(transparent && color == Rgb(kWhite))) expected = color;
                        }
                        wrong += kit_testing::BackPixel(x, y) != expected;
                    }
                }
                EXPECT_EQ(wrong, 0)
                    << "at " << at.x << "," << at.y << " transparent " << transparent;
            }
        }
    }
}

}  // namespace

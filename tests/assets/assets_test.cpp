// Runs the asset generator into a scratch folder and checks its files the
// way the game and a player depend on them: formats the kit loads, white
// keyed out only where meant, texts standing on light and quiet ground, the
// result disc showing against its background, and sounds short and clickless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

unsigned Le(const Bytes& b, std::size_t at, int size) {
    unsigned v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
    return v;
}

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

fs::path RunGenerator() {
    std::string pattern = (fs::temp_directory_path() / "assets-test-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const std::string command = std::string("'") + MAKE_ASSETS_PATH + "' '" + dir.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir;
}

// Reads the plain BMPs the generator promises: the 40-byte header, bottom-up,
// uncompressed, 8 bits with a palette or 24 bits.
Picture ReadBmp(const fs::path& path) {
    const Bytes b = ReadAll(path);
    Picture p;
    EXPECT_GE(b.size(), 54u) << path;
    if (b.size() < 54) return p;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b, 2, 4), b.size()) << "file size field";
    EXPECT_EQ(Le(b, 14, 4), 40u) << "information header";
    const int bits = static_cast<int>(Le(b, 28, 2));
    EXPECT_TRUE(bits == 8 || bits == 24) << bits;
    EXPECT_EQ(Le(b, 30, 4), 0u) << "uncompressed";
    p.width = static_cast<int>(Le(b, 18, 4));
    p.height = static_cast<int>(Le(b, 22, 4));  // positive: bottom-up
    EXPECT_GT(p.height, 0);
    const std::size_t offset = Le(b, 10, 4);
    const std::size_t stride = (static_cast<std::size_t>(p.width) * bits / 8 + 3) & ~std::size_t{3};
    EXPECT_EQ(b.size(), offset + stride * p.height) << path;
    if (b.size() != offset + stride * p.height || p.height <= 0) return p;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        const std::size_t row = offset + stride * (p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            std::size_t at = row + static_cast<std::size_t>(x) * 3;
            if (bits == 8) at = 54 + std::size_t{b[row + x]} * 4;
            p.pixels[static_cast<std::size_t>(y) * p.width + x] = {b[at + 2], b[at + 1], b[at]};
        }
    }
    return p;
}

bool IsWhite(Rgb c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}
int Luma(Rgb c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

class GeneratedAssets : public testing::Test {
  protected:
    static void SetUpTestSuite() { dir_ = new fs::path(RunGenerator()); }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(*dir_, ignored);
        delete dir_;
    }
    static fs::path File(const char* name) { return *dir_ / name; }
    static fs::path* dir_;
};
fs::path* GeneratedAssets::dir_ = nullptr;

TEST_F(GeneratedAssets, PicturesHaveTheirSizesAndKeyOutOnlyExactWhite) {
    struct Case {
        const char* file;
        int width, height;  // 0: any
        bool keyed;
    };
    const Case cases[] = {
        {"EDGE1.bmp", 640, 480, false}, {"EDGE2.bmp", 640, 480, false},
        {"EDGE4.bmp", 640, 480, true},  {"EDGE8.bmp", 640, 480, false},
        {"EDGE5.bmp", 0, 0, true},  // the sprite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture p = ReadBmp(File(c.file));
        if (c.width) {
            EXPECT_EQ(p.width, c.width);
            EXPECT_EQ(p.height, c.height);
        } else {
            // Drawn at y 370, it must end at the bottom of the screen, and
            // it sweeps x 160 to 220 plus its own width.
            EXPECT_GT(p.width, 0);
            EXPECT_LE(p.width, 640 - 220);
            EXPECT_GT(p.height, 0);
            EXPECT_LE(p.height, 480 - 370);
        }
        if (!c.keyed) continue;
        // The kit keys out every pixel whose 16-bit form is near-white, so
        // any other colour must stay clear of 248 in every channel.
        int white = 0, near = 0;
        for (Rgb px : p.pixels) {
            if (IsWhite(px))
                ++white;
            else if (px.r >= 248 || px.g >= 248 || px.b >= 248)
                ++near;
        }
        EXPECT_EQ(near, 0);
        EXPECT_GT(white, 0);
        EXPECT_LT(white, static_cast<int>(p.pixels.size()));
    }
}

TEST_F(GeneratedAssets, TextsStandOnLightQuietGround) {
    const Picture title = ReadBmp(File("EDGE1.bmp"));
    const Picture result = ReadBmp(File("EDGE8.bmp"));
    // The play screen's texts are drawn over the overlay, so what counts is
    // the background with the overlay's kept pixels on top.
    Picture play = ReadBmp(File("EDGE2.bmp"));
    const Picture overlay = ReadBmp(File("EDGE4.bmp"));
    ASSERT_EQ(play.pixels.size(), overlay.pixels.size());
    for (std::size_t i = 0; i < play.pixels.size(); ++i)
        if (!IsWhite(overlay.pixels[i])) play.pixels[i] = overlay.pixels[i];

    // The kit's bold 16-pixel glyphs advance 17 pixels, or 9 for ASCII.
    constexpr int kWide = 17, kNarrow = 9;
    struct Area {
        const char* what;
        const Picture& picture;
        int x, y, width;  // texts are 16 pixels high
    };
    const Area areas[] = {
        {"title: best score and the no-save notice", title, 250, 208, 13 * kWide},
        {"title: click to start", title, 220, 358, 11 * kWide},
        {"play: points", play, 0, 0, 4 * kWide + 6 * kNarrow},
        {"play: time left", play, 0, 20, 4 * kWide + 3 * kNarrow},
        {"result: finished", result, 250, 128, 2 * kWide + 5 * kNarrow},
        {"result: total", result, 250, 208, 7 * kWide + 4 * kNarrow},
        {"result: renewal note", result, 250, 228, 7 * kWide + 3 * kNarrow},
        {"result: beside the disc", result, 320, 335, 8 * kWide},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.what);
        int darkest = 255, lightest = 0;
        for (int y = a.y; y < a.y + 16; ++y)
            for (int x = a.x; x < a.x + a.width; ++x) {
                const int l = Luma(a.picture.At(x, y));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        EXPECT_GE(darkest, 150) << "black text would not read";
        EXPECT_LE(lightest - darkest, 40) << "too busy behind the text";
    }
}

TEST_F(GeneratedAssets, ResultDiscStandsOutFromItsBackground) {
    // The yellow disc's edge lies somewhere between radius 30 and 150 for
    // typical totals; everywhere it may fall, the ground must not be yellowish.
    const Picture result = ReadBmp(File("EDGE8.bmp"));
    int yellowish = 0;
    for (int y = 340 - 150; y <= 340 + 150; ++y)
        for (int x = 320 - 150; x <= 320 + 150; ++x) {
            const int d2 = (x - 320) * (x - 320) + (y - 340) * (y - 340);
            if (d2 < 30 * 30 || d2 > 150 * 150 || y >= 480) continue;
            const Rgb c = result.At(x, y);
            if ((255 - c.r) + (255 - c.g) + c.b < 150) ++yellowish;
        }
    EXPECT_EQ(yellowish, 0);
}

// The banner behind "finished" ends left and right of its card in ribbon
// tails with a notch cut in each. Beside the card there is only the ribbon
// and the wall, and the wall there, stripes and all, is as it stands just
// above the banner: a notch painted in the paper's colour would hide a stripe.
TEST_F(GeneratedAssets, TheBannersNotchesShowTheWall) {
    const Picture result = ReadBmp(File("EDGE8.bmp"));
    constexpr int kWallRow = 110, kTop = 118, kBottom = 154, kMiddle = 136;
    struct Tail {
        const char* side;
        int from, to;  // the columns beside the card and its shadow
        int end;       // the tail's last column
    };
    const Tail tails[] = {{"left", 200, 230, 210}, {"right", 364, 400, 383}};
    for (const Tail& t : tails) {
        SCOPED_TRACE(t.side);
        const Rgb ribbon = result.At(t.end, kTop);
        const auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        EXPECT_TRUE(same(result.At(t.end, kBottom - 1), ribbon)) << "the tail's lower corner";
        EXPECT_FALSE(same(result.At(t.end, kMiddle), ribbon)) << "a notch at the tail's end";
        int stripes = 0, foreign = 0;
        for (int x = t.from; x < t.to; ++x) {
            const Rgb wall = result.At(x, kWallRow);
            stripes += !same(wall, result.At(t.from, kWallRow));
            for (int y = kTop - 4; y < kBottom + 4; ++y) {
                const Rgb c = result.At(x, y);
                if (!same(c, ribbon) && !same(c, wall)) ++foreign;
            }
        }
        EXPECT_GT(stripes, 0) << "no stripe beside the card to look at";
        EXPECT_EQ(foreign, 0) << "pixels neither ribbon nor wall";
    }
}

TEST_F(GeneratedAssets, SoundsAreShortCleanPcm) {
    struct Case {
        const char* file;
        double maxSeconds;
    };
    for (const Case& c : {Case{"1.wav", 0.150}, Case{"2.wav", 1.0}}) {
        SCOPED_TRACE(c.file);
        const Bytes b = ReadAll(File(c.file));
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u) << "PCM";
        const unsigned channels = Le(b, 22, 2);
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_EQ(Le(b, 24, 4), 44100u);
        EXPECT_EQ(Le(b, 34, 2), 16u);
        ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const std::size_t size = Le(b, 40, 4);
        ASSERT_EQ(b.size(), 44 + size);
        std::vector<int> s;
        for (std::size_t at = 44; at + 1 < b.size(); at += 2)
            s.push_back(static_cast<std::int16_t>(Le(b, at, 2)));
        ASSERT_FALSE(s.empty());
        EXPECT_LT(static_cast<double>(s.size()) / channels / 44100, c.maxSeconds);
        // Starting and stopping at zero is what keeps the speaker from clicking.
        EXPECT_LE(std::abs(s.front()), 64);
        EXPECT_LE(std::abs(s.back()), 64);
        int peak = 0;
        for (int v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

TEST_F(GeneratedAssets, SameBytesOnEveryRun) {
    const fs::path again = RunGenerator();
    for (const char* name :
         {"EDGE1.bmp", "EDGE2.bmp", "EDGE4.bmp", "EDGE5.bmp", "EDGE8.bmp", "1.wav", "2.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReadAll(again / name).empty());
        EXPECT_EQ(ReadAll(again / name), ReadAll(File(name)));
    }
    std::error_code ignored;
    fs::remove_all(again, ignored);
}

TEST(MakeAssets, FailsWhenItCannotWrite) {
    // A file where the output folder should be: nothing can be written.
    std::string pattern = (fs::temp_directory_path() / "assets-test-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    std::ofstream(dir / "blocked") << "x";
    const std::string command =
        std::string("'") + MAKE_ASSETS_PATH + "' '" + (dir / "blocked").string() + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace

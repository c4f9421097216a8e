/*
 * Tests the kit's text drawing, where DrawTextAt and DrawFormattedText render Shift-JIS strings.
 * Each check fills the draw target with a background colour, draws, and collects every back-screen
 * pixel that no longer holds that colour. The TextTest fixture provides those helpers, and
 * parameterised suites run them over ink and format cases. FaceMetrics reopens the kit's face so
 * that glyph placement can be compared with the face's own metrics. Other tests cover clipping at
 * every edge, the glyph cache, a library restart, and calls made without an initialised kit, which
 * return -1.
 */
#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <utility>

#include "font_face.h"
#include "internal.h"
#include "kit_fixture.h"
#include "kit_testing.h"
#include "text_testing.h"

namespace {

// The game's texts, in Shift-JIS.
const char* const kHighScore123 = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41 123";  // ハイスコア 123
// Formatting 123 into this with %d must give exactly kHighScore123; the "HighScore" format case
// relies on that.
const char* const kHighScoreFormat = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41 %d";
const char* const kThisMuch =
    "\x81\xa9\x82\xb1\x82\xea\x82\xbe\x82\xaf\x82\xc6\x82\xea\x82\xbd";  // ←これだけとれた
const char* const kPoints45 = "\x83\x7c\x83\x43\x83\x93\x83\x67   45";   // ポイント   45
// Half-width kana are single bytes in Shift-JIS, so each byte here decodes to one character.
const char* const kHalfWidthKana = "\xb1\xb2\xb3 ABC";                   // ｱｲｳ ABC

constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 0x0000;
// Built at compile time through ToRgb565, giving a third colour distinct from both white and
// black.
constexpr std::uint16_t kYellow = kit::ToRgb565(255, 255, 0);

using Points = std::set<std::pair<int, int>>;

class TextTest : public kit_test::KitTest {
  protected:
    // Writes through kit::TargetPixels, so the current draw target must be the back screen that
    // Changed reads.
    void Fill(std::uint16_t color) { std::fill_n(kit::TargetPixels(), kit::kPixelCount, color); }
    // Every pixel that no longer holds the background.
    Points Changed(std::uint16_t background) {
        Points changed;
        for (int y = 0; y < kit::kScreenHeight; ++y) {
            for (int x = 0; x < kit::kScreenWidth; ++x) {
                // Reads the back screen whatever the draw target is; StartsAfreshAfterARestart
                // resets the target for this reason.
                if (kit_testing::BackPixel(x, y) != background) changed.insert({x, y});
            }
        }
        return changed;
    }
    // Black ink on white; the expectation inside makes every caller also check that drawing
    // returned 0.
    Points InkOf(int x, int y, const char* text) {
        Fill(kWhite);
        EXPECT_EQ(DrawTextAt(x, y, text, kBlack, 0), 0);
        return Changed(kWhite);
    }
};

TEST_F(TextTest, FaceGivesASixteenPixelCell) {
    EXPECT_EQ(kit_testing::TextCellHeight(), 16);
}

struct FaceCase {
    const char* file;
    bool usable;
};

TEST_F(TextTest, AcceptsOnlyFixedPitchJapaneseFacesWithASixteenPixelCell) {
    const FaceCase cases[] = {
        {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", true},
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", false},  // proportional
        {"/nonexistent/face.ttf", false},
        {"/etc/passwd", false},
    };
    for (const FaceCase& c : cases) {
        // Streaming the path names the failing face in the message.
        EXPECT_EQ(kit_testing::IsUsableTextFace(c.file, 0), c.usable) << c.file;
    }
}

struct InkCase {
    const char* name;
    const char* text;
    std::uint16_t color;
    std::uint16_t background;
};

// googletest prints parameters through this, so failures show the case name rather than raw bytes.
void PrintTo(const InkCase& c, std::ostream* out) {
    *out << c.name;
}

class TextInkTest : public TextTest, public ::testing::WithParamInterface<InkCase> {};

TEST_P(TextInkTest, PaintsOnlyOneColourInsideTheLinesCells) {
    const InkCase& c = GetParam();
    Fill(c.background);
    ASSERT_EQ(DrawTextAt(100, 200, c.text, c.color, 0), 0);
    const Points changed = Changed(c.background);
    ASSERT_FALSE(changed.empty());
    // Counted after decoding, so a two-byte character counts once; kHighScore123 gives 9.
    const int characters = static_cast<int>(kit::DecodeShiftJis(c.text).size());
    for (const auto& [x, y] : changed) {
        ASSERT_EQ(kit_testing::BackPixel(x, y), c.color) << x << "," << y;
        // The ink must stay inside the 16-pixel cell that starts at y 200, so y runs from 200 to
        // 215.
        ASSERT_GE(y, 200);
        ASSERT_LE(y, 215);
        ASSERT_GE(x, 100);
        // Each character gets up to 18 pixels; for kHighScore123's 9 characters, x must stay below
        // 100 + 162 = 262.
        ASSERT_LT(x, 100 + characters * 18);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextInkTest,
    ::testing::Values(InkCase{"HighScoreBlackOnWhite", kHighScore123, kBlack, kWhite},
                      InkCase{"ArrowYellowOnBlack", kThisMuch, kYellow, kBlack},
                      InkCase{"PointsBlackOnYellow", kPoints45, kBlack, kYellow},
                      InkCase{"HalfWidthKana", kHalfWidthKana, kYellow, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, ClipsAtEveryEdgeAsIfTheScreenWentOn) {
    // Drawn at (200, 200) so the whole line is on screen and gives an unclipped picture to shift.
    const Points reference = InkOf(200, 200, kThisMuch);
    ASSERT_FALSE(reference.empty());
    const std::pair<int, int> corners[] = {
        {-7, -5},   {-40, 100},  {600, 300},    {300, 470},     {630, 470},
        {639, 479}, {-200, -15}, {-1000, 1000}, {INT_MIN, 100}, {INT_MAX, INT_MIN},
    };
    for (const auto& [x, y] : corners) {
        Points expected;
        for (const auto& [inkX, inkY] : reference) {
            // Computed in long long because shifting by INT_MAX or INT_MIN would overflow int; for
            // {INT_MAX, INT_MIN} every shiftedX is at least INT_MAX, so expected is empty and
            // nothing may be drawn.
            const long long shiftedX = static_cast<long long>(inkX) - 200 + x;
            const long long shiftedY = static_cast<long long>(inkY) - 200 + y;
            // Keeps only the shifted points that land inside the 640 by 480 bounds, so drawing off
            // an edge must look like cropping a larger screen.
            if (shiftedX >= 0 && shiftedX < 640 && shiftedY >= 0 && shiftedY < 480) {
                expected.insert({static_cast<int>(shiftedX), static_cast<int>(shiftedY)});
            }
        }
        EXPECT_EQ(InkOf(x, y, kThisMuch), expected) << x << "," << y;
    }
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    Fill(kWhite);
    EXPECT_EQ(DrawTextAt(10, 10, "", kBlack, 0), 0);
    // A null string is treated like an empty one: it returns 0 and draws nothing.
    EXPECT_EQ(DrawTextAt(10, 10, nullptr, kBlack, 0), 0);
    EXPECT_EQ(DrawFormattedText(10, 10, kBlack, "%s", ""), 0);
    EXPECT_TRUE(Changed(kWhite).empty());
}

TEST_F(TextTest, RasterisesEachCharacterOnce) {
    const Points first = InkOf(0, 0, kHighScore123);
    const std::size_t cached = kit_testing::CachedGlyphCount();
    // The cache holds one glyph per distinct character, so the nine characters of the line give
    // nine entries.
    EXPECT_EQ(cached, 9u);  // ハ イ ス コ ア, space, 1 2 3
    EXPECT_EQ(InkOf(0, 0, kHighScore123), first);
    EXPECT_EQ(kit_testing::CachedGlyphCount(), cached);
    // Digits and a space already drawn above are reused, so the count stays the same.
    InkOf(0, 0, "321 ");
    EXPECT_EQ(kit_testing::CachedGlyphCount(), cached);
    InkOf(0, 0, "\x81\xa9");  // ←
    EXPECT_EQ(kit_testing::CachedGlyphCount(), cached + 1);
}

// Checks each of the two strings with one character and then with that character doubled.
TEST_F(TextTest, RepeatedCharactersSitOneAdvanceApart) {
    // Each character of a line is the same picture, moved along by the
    // advance of those before it.
    for (const char* single : {"W", "\x95\x5c"}) {  // W, 表
        const Points one = InkOf(50, 50, single);
        const std::string twice = std::string(single) + single;
        const Points both = InkOf(50, 50, twice.c_str());
        Points second;
        std::set_difference(both.begin(), both.end(), one.begin(), one.end(),
                            std::inserter(second, second.end()));
        ASSERT_FALSE(second.empty());
        // Points are ordered by x and then y, so begin() is each set's leftmost ink; their
        // difference in x is the pen advance.
        const int advance = second.begin()->first - one.begin()->first;
        EXPECT_GT(advance, 0);
        Points shifted;
        for (const auto& [x, y] : one) shifted.insert({x + advance, y});
        // A subset rather than an equality, because pixels of the second copy that coincide with
        // the first were dropped by set_difference.
        EXPECT_TRUE(std::includes(both.begin(), both.end(), shifted.begin(), shifted.end()))
            << single;
    }
}

TEST_F(TextTest, StartsAfreshAfterARestart) {
    // Fills the cache first, so that the zero count after the restart shows the restart emptied
    // it.
    InkOf(0, 0, kHighScore123);
    const Points before = InkOf(0, 0, kThisMuch);
    EndLibrary();
    ASSERT_EQ(InitLibrary(), 0);
    SetDrawTarget(BACK_SCREEN);  // a fresh start draws to the front screen
    EXPECT_EQ(kit_testing::CachedGlyphCount(), 0u);
    EXPECT_EQ(InkOf(0, 0, kThisMuch), before);
}

// The face the kit draws with, opened again so that its own metrics can be
// asked: where a glyph's ink begins below the cell's top, and how far each
// character moves the pen.
class FaceMetrics {
  public:
    // Owns the font returned by OpenTextFace and closes it in the destructor; copying is deleted
    // so it is closed only once.
    FaceMetrics() : face_(kit::OpenTextFace()) {}
    ~FaceMetrics() {
        if (face_ != nullptr) TTF_CloseFont(face_);
    }
    FaceMetrics(const FaceMetrics&) = delete;
    FaceMetrics& operator=(const FaceMetrics&) = delete;
    bool Open() const { return face_ != nullptr; }
    struct Glyph {
        int minX = 0, maxY = 0, advance = 0;
    };
    Glyph Of(char32_t code) const {
        Glyph g;
        // Only minX, maxY and advance are requested; the other outputs are passed as null.
        TTF_GlyphMetrics32(face_, code, &g.minX, nullptr, nullptr, &g.maxY, &g.advance);
        return g;
    }
    int Ascent() const { return TTF_FontAscent(face_); }

  private:
    TTF_Font* face_;
};

struct PlacementCase {
    const char* name;
    const char* text;  // one character, Shift-JIS
    char32_t code;
};

// Each glyph's ink begins where the face puts it below the cell's top and
// right of the pen, and the pen moves on by the face's advance and no more:
// a line is its characters drawn one by one at those pens.
TEST_F(TextTest, PlacesEachCharacterByTheFacesOwnMetrics) {
    const FaceMetrics face;
    ASSERT_TRUE(face.Open());
    const PlacementCase cases[] = {
        {"a half-width letter", "A", U'A'},
        {"a full-width kanji", "\x8f\x49", U'終'},
        {"a half-width kana", "\xb1", U'ｱ'},
        {"the letter again, after the kana", "A", U'A'},
    };
    constexpr int kX = 100, kY = 200;
    std::string line;
    Points expected;
    int pen = kX;
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FaceMetrics::Glyph metrics = face.Of(c.code);
        const Points ink = InkOf(pen, kY, c.text);
        ASSERT_FALSE(ink.empty());
        const auto top = std::min_element(ink.begin(), ink.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        });
        // The baseline sits Ascent below the cell's top, and the glyph rises maxY above it, so its
        // top ink row is kY + Ascent - maxY.
        EXPECT_EQ(top->second, kY + face.Ascent() - metrics.maxY) << "first ink row";
        // The set is ordered by x, so its first point is the leftmost ink column.
        EXPECT_EQ(ink.begin()->first, pen + metrics.minX) << "first ink column";
        expected.insert(ink.begin(), ink.end());
        line += c.text;
        // The next character is drawn alone at the pen the face's advance gives, so the line drawn
        // at kX must equal the union collected here.
        pen += metrics.advance;
    }
    EXPECT_EQ(InkOf(kX, kY, line.c_str()), expected);
}

struct FormatCase {
    const char* name;
    const char* format;
    int value;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class FormattedTextTest : public TextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormattedTextTest, DrawsWhatDrawTextAtDrawsForTheFormattedText) {
    const FormatCase& c = GetParam();
    // The reference is drawn by DrawTextAt at the same position; the formatted call must produce
    // the identical ink.
    const Points expected = InkOf(20, 40, c.expected.c_str());
    Fill(kWhite);
    EXPECT_EQ(DrawFormattedText(20, 40, kBlack, c.format, c.value), 0);
    EXPECT_EQ(Changed(kWhite), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormattedTextTest,
    ::testing::Values(FormatCase{"HighScore", kHighScoreFormat, 123, kHighScore123},
                      FormatCase{"Negative", "%d", INT_MIN, "-2147483648"},
                      // Longer than the 1024-byte buffer: cut at 1023 bytes.
                      FormatCase{"CutToTheBuffer", "%-1100d|", 7, "7" + std::string(1022, ' ')},
                      FormatCase{"CutToTheBufferWide", "%01100d", 7, std::string(1023, '0')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextWithoutKit, DrawsNothing) {
    // A plain TEST has no fixture, so the kit is not initialised and both calls must fail with -1.
    EXPECT_EQ(DrawTextAt(0, 0, "A", 0, 0), -1);
    EXPECT_EQ(DrawFormattedText(0, 0, 0, "%d", 1), -1);
}

}  // namespace

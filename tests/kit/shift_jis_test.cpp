/*
 * Table-driven checks of two decoders: kit::DecodeShiftJis, which turns Shift JIS bytes into
 * UTF-32, and kit::ShiftJisPathToNative, which turns a Shift JIS path into UTF-8 and changes
 * backslash separators to slashes. Each table row names its case, and that name is used both in
 * printed output and as the test's name suffix.
 */
#include <gtest/gtest.h>

#include <string>

#include "internal.h"

namespace {

// bytes is a NUL-terminated string, so no case can hold a zero byte.
struct DecodeCase {
    const char* name;
    const char* bytes;
    std::u32string expected;
};

// Lets gtest print a failing case by its name instead of its raw fields.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class DecodeShiftJisTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeShiftJisTest, DecodesByTheByteRule) {
    EXPECT_EQ(kit::DecodeShiftJis(GetParam().bytes), GetParam().expected);
}

// Unknown single bytes and a lead byte cut off at the end each become one U+FFFD; the lambda makes
// each case's name its test suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeShiftJisTest,
    ::testing::Values(DecodeCase{"Empty", "", U""}, DecodeCase{"Ascii", "Score 12!", U"Score 12!"},
                      DecodeCase{"LeadsOfTheFirstRange", "\x81\xa9\x9f\xfc", U"←滌"},
                      DecodeCase{"LeadsOfTheSecondRange", "\xe0\x40\xfa\x40\xfc\x4b", U"漾ⅰ黑"},
                      DecodeCase{"HalfWidthKatakanaAreOneByte", "\xb1\xb2\xb3x", U"ｱｲｳx"},
                      DecodeCase{"HighScoreFormat", "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41 %d",
                                 U"ハイスコア %d"},
                      DecodeCase{"ResultArrow",
                                 "\x81\xa9\x82\xb1\x82\xea\x82\xbe\x82\xaf\x82\xc6\x82\xea\x82\xbd",
                                 U"←これだけとれた"},
                      DecodeCase{"TrailBytesInTheAsciiRange", "\x95\x5c\x83\x5c\x5c", U"表ソ\\"},
                      // A lead byte always takes the next byte, even one that cannot
                      // follow it; the pair stays one (unreadable) character.
                      DecodeCase{"UnmappedPairIsOneCharacter", "\x81\x20z", U"\uFFFDz"},
                      DecodeCase{"UnmappedSingleByte",
                                 "a\x80"
                                 "b",
                                 U"a\uFFFDb"},
                      DecodeCase{"TrailingLeadByte", "ab\x83", U"ab\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    const char* path;
    std::string expected;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class ShiftJisPathTest : public ::testing::TestWithParam<PathCase> {};

// Only a backslash standing alone as a character separates folders.
TEST_P(ShiftJisPathTest, BecomesUtf8WithSlashes) {
    EXPECT_EQ(kit::ShiftJisPathToNative(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ShiftJisPathTest,
    ::testing::Values(PathCase{"GamePicture", "\x91\x66\x8d\xde\\EDGE4.bmp", "素材/EDGE4.bmp"},
                      PathCase{"Plain", "save.save", "save.save"},
                      // 0x5C as the second byte of 表 and ソ belongs to them;
                      // only the lone one separates folders.
                      PathCase{"SecondByteBackslash", "\x95\x5c\\file", "表/file"},
                      PathCase{"SecondByteBackslashAtEnd", "a\\\x83\x5c", "a/ソ"},
                      PathCase{"SeveralFolders", "a\\b\\c.wav", "a/b/c.wav"},
                      PathCase{"HalfWidthKatakana", "\xb1.wav", "ｱ.wav"},
                      PathCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A nullptr path gives an empty string rather than failing.
TEST(ShiftJisPathTest, NullPathIsEmpty) {
    EXPECT_EQ(kit::ShiftJisPathToNative(nullptr), "");
}

}  // namespace

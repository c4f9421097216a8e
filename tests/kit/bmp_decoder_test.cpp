/*
 * Checks kit::DecodeBmp against hand-built BMP files in each supported layout. Each Variant pairs
 * a Bmp with the width, height and 16-bit pixels it must decode to. One list of variants feeds
 * three tests: exact decoding, every truncation and every single-byte change. A separate table of
 * broken or lying files, some made by editing a variant found through VariantNamed, must all be
 * refused with no pixels.
 */
#include "bmp_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_builder.h"

namespace {

using bmp_test::Bmp;
using bmp_test::Bytes;
using bmp_test::Rgb;

// Colours as 0xRRGGBB, reduced through Rgb for the expected 16-bit pixels.
constexpr std::uint32_t kGray = 0x808080, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                        kYellow = 0xFFFF00;

// pixels is listed top row first in 16-bit form, whatever order the file stores its rows in.
struct Variant {
    std::string name;
    Bmp bmp;
    int width;
    int height;
    std::vector<std::uint16_t> pixels;  // top row first
};

// Every entry differs, so a decoded pixel shows exactly which index was used; index 1, for
// example, is 0x01FE00.
std::vector<std::uint32_t> Ramp256() {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i << 16 | (255 - i) << 8 | i / 2);
    return palette;
}

// One 24-bit row in blue, green, red byte order, zero-padded to stride: three pixels are 9 bytes,
// padded to 12.
Bytes Stored24(std::initializer_list<std::uint32_t> colors, std::size_t stride) {
    Bytes row;
    for (std::uint32_t c : colors)
        row.insert(row.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
    row.resize(stride, 0);
    return row;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Variant> Variants() {
    std::vector<Variant> v;
    // Rows below are as stored: bottom row first unless the height is negative.
    v.push_back({"1bpp, odd width padded to four bytes",
                 {.width = 3,
                  .height = 2,
                  .bitsPerPixel = 1,
                  .palette = {kBlue, kYellow},
                  .pixels = {0b10100000, 0, 0, 0, 0b01100000, 0, 0, 0}},
                 3,
                 2,
                 {Rgb(kBlue), Rgb(kYellow), Rgb(kYellow), Rgb(kYellow), Rgb(kBlue), Rgb(kYellow)}});
    // High nibble first: 0x01, 0x20 give indices 0, 1, 2, and 0x25, 0x10 give 2, 5, 1. Index 5
    // lies beyond the three-colour palette and decodes as 0.
    v.push_back({"4bpp top-down, short palette, index beyond it black",
                 {.width = 3,
                  .height = -2,
                  .bitsPerPixel = 4,
                  .colorsUsed = 3,
                  .palette = {kRed, kGreen, kBlue},
                  .pixels = {0x01, 0x20, 0, 0, 0x25, 0x10, 0, 0}},
                 3,
                 2,
                 {Rgb(kRed), Rgb(kGreen), Rgb(kBlue), Rgb(kBlue), 0, Rgb(kGreen)}});
    // With no masks, Encode zero-pads the header to 108 bytes and places the palette after it.
    // Ramp256 rebuilds the same palette for each expected pixel.
    v.push_back({"8bpp full palette after a V4 header, odd width",
                 {.width = 5,
                  .height = 1,
                  .bitsPerPixel = 8,
                  .headerBytes = 108,
                  .palette = Ramp256(),
                  .pixels = {0, 1, 128, 254, 255, 0, 0, 0}},
                 5,
                 1,
                 {Rgb(Ramp256()[0]), Rgb(Ramp256()[1]), Rgb(Ramp256()[128]), Rgb(Ramp256()[254]),
                  Rgb(Ramp256()[255])}});
    // 0x31 splits into index 3 (blue), then index 1 (red). The palette has 16 entries of 3 bytes
    // each.
    v.push_back({"4bpp OS/2 core header with three-byte palette entries",
                 {.width = 2,
                  .height = 1,
                  .bitsPerPixel = 4,
                  .headerBytes = 12,
                  .palette = {kGray, kRed, kGreen, kBlue, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                  .pixels = {0x31, 0, 0, 0}},
                 2,
                 1,
                 {Rgb(kBlue), Rgb(kRed)}});
    // 555: each 5-bit component widens to 8 bits before the 16-bit reduction;
    // the unused top bit is ignored.
    v.push_back({"16bpp default 555",
                 {.width = 5,
                  .height = 1,
                  .bitsPerPixel = 16,
                  .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42, 0xFF, 0xFF, 0, 0}},
                 5,
                 1,
                 {0xF800, 0x07E0, 0x001F, kit::ToRgb565(132, 132, 132), 0xFFFF}});
    // The stored bytes 0x34, 0x12 read little-endian as 0x1234, which already matches the 565
    // layout and comes out unchanged.
    v.push_back({"16bpp 565 bit fields keep their values",
                 {.width = 3,
                  .height = 1,
                  .bitsPerPixel = 16,
                  .compression = 3,
                  .masks = {0xF800, 0x07E0, 0x001F},
                  .pixels = {0x34, 0x12, 0xCD, 0xAB, 0x21, 0x08, 0, 0}},
                 3,
                 1,
                 {0x1234, 0xABCD, 0x0821}});
    // headerBytes 124 puts the four masks inside the header, right after its first 40 bytes, so
    // they do not move the pixel offset.
    v.push_back({"16bpp 565 bit fields inside a V5 header",
                 {.width = 1,
                  .height = 1,
                  .bitsPerPixel = 16,
                  .compression = 3,
                  .headerBytes = 124,
                  .masks = {0xF800, 0x07E0, 0x001F, 0},
                  .pixels = {0xCD, 0xAB, 0, 0}},
                 1,
                 1,
                 {0xABCD}});
    // The bottom row is stored first, so the expected top row comes from the second Stored24.
    v.push_back({"24bpp bottom-up, odd width padded",
                 {.width = 3,
                  .height = 2,
                  .bitsPerPixel = 24,
                  .pixels = Concat(
                      {Stored24({kBlue, kGray, kRed}, 12), Stored24({kRed, kGreen, kYellow}, 12)})},
                 3,
                 2,
                 {Rgb(kRed), Rgb(kGreen), Rgb(kYellow), Rgb(kBlue), Rgb(kGray), Rgb(kRed)}});
    // The same picture as the one before, stored top row first under a negative height, so the
    // expected pixels are identical.
    v.push_back({"24bpp top-down",
                 {.width = 3,
                  .height = -2,
                  .bitsPerPixel = 24,
                  .pixels = Concat(
                      {Stored24({kRed, kGreen, kYellow}, 12), Stored24({kBlue, kGray, kRed}, 12)})},
                 3,
                 2,
                 {Rgb(kRed), Rgb(kGreen), Rgb(kYellow), Rgb(kBlue), Rgb(kGray), Rgb(kRed)}});
    // The bytes come in blue, green, red, unused order: 00 00 FF is pure red (0xF800), and 10 20
    // 30 is 0x302010.
    v.push_back({"32bpp BGRX ignores the fourth byte",
                 {.width = 2,
                  .height = 1,
                  .bitsPerPixel = 32,
                  .pixels = {0x00, 0x00, 0xFF, 0xAB, 0x10, 0x20, 0x30, 0xFF}},
                 2,
                 1,
                 {0xF800, Rgb(0x302010)}});
    // These masks put red in the lowest byte, so FF 00 00 00 is pure red, and 10 20 30 reads as
    // red 0x10, green 0x20, blue 0x30.
    v.push_back({"32bpp bit fields in RGBX order",
                 {.width = 2,
                  .height = 1,
                  .bitsPerPixel = 32,
                  .compression = 3,
                  .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
                  .pixels = {0xFF, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30, 0x00}},
                 2,
                 1,
                 {0xF800, Rgb(0x102030)}});
    // Each 10-bit value keeps its top 8 bits: 0x3FF to 0xFF, 0x200 to 0x80, and 0x0FF to 0x3F.
    v.push_back({"32bpp 10-bit fields keep their top bits",
                 {.width = 1,
                  .height = 1,
                  .bitsPerPixel = 32,
                  .compression = 3,
                  .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
                  // red 0x3FF, green 0x200, blue 0x0FF
                  .pixels = {0xFF, 0x00, 0xF8, 0x3F}},
                 1,
                 1,
                 {kit::ToRgb565(0xFF, 0x80, 0x3F)}});
    // Palette for the RLE cases: entry 0 shows where nothing was painted.
    const std::vector<std::uint32_t> rlePalette = {kGray, kRed, kGreen, kBlue};
    // The 16-bit forms of palette entries 0 to 3, with o marking an unpainted pixel.
    const std::uint16_t o = Rgb(kGray), r = Rgb(kRed), g = Rgb(kGreen), b = Rgb(kBlue);
    // In the bottom row, a run of 3 of index 1 gives r r r, and a literal 2, 3, 2 gives g b g. In
    // the middle row, a delta right 2 followed by a run of 2 blue gives o o b b o o. The next
    // delta moves from x 4 to x 5 and up a row, and a single green lands at the top row's last
    // pixel.
    v.push_back({"RLE8 runs, padded literal, delta, end of line and of bitmap",
                 {.width = 6,
                  .height = 3,
                  .bitsPerPixel = 8,
                  .compression = 1,
                  .palette = rlePalette,
                  .pixels = {3, 1, 0, 3, 2, 3, 2, 0, 0, 0,  // bottom: run, literal, end of line
                             0, 2, 2, 0, 2, 3,              // middle: right 2, run
                             0, 2, 1, 1, 1, 2, 0, 1}},      // right 1 and up 1, run, end
                 6,
                 3,
                 {o, o, o, o, o, g, o, o, b, b, o, o, r, r, r, g, b, g}});
    // Of the run of 5, only 2 pixels fit, filling the bottom row with r r. After the end of line,
    // a single green starts the top row.
    v.push_back({"RLE8 run past the right edge is cut off, not wrapped",
                 {.width = 2,
                  .height = 2,
                  .bitsPerPixel = 8,
                  .compression = 1,
                  .palette = rlePalette,
                  .pixels = {5, 1, 0, 0, 1, 2, 0, 1}},
                 2,
                 2,
                 {g, o, r, r}});
    // A run alternates its two nibbles, so 5, 0x12 gives 1 2 1 2 1. The 5-nibble literal takes 3
    // bytes plus a zero pad that keeps it at an even byte count.
    v.push_back({"RLE4 nibble runs and a padded odd literal",
                 {.width = 5,
                  .height = 2,
                  .bitsPerPixel = 4,
                  .compression = 2,
                  .palette = rlePalette,
                  .pixels = {5, 0x12, 0, 0,              // bottom: 1 2 1 2 1
                             0, 5, 0x31, 0x23, 0x10, 0,  // top: literal 3 1 2 3 1
                             0, 1}},
                 5,
                 2,
                 {b, r, g, b, r, r, g, r, g, r}});
    // The run of one blue fills the only row, followed by an end of line and no end-of-bitmap
    // marker, and the decode is still accepted.
    v.push_back({"RLE8 stream that ends after its last row without end of bitmap",
                 {.width = 1,
                  .height = 1,
                  .bitsPerPixel = 8,
                  .compression = 1,
                  .palette = rlePalette,
                  .pixels = {1, 3, 0, 0}},
                 1,
                 1,
                 {b}});
    return v;
}

// Returns a copy of the first variant whose name starts with prefix. If none matches, it records a
// non-fatal failure and returns a default 1x1 Bmp.
Bmp VariantNamed(const std::string& prefix) {
    for (const Variant& variant : Variants()) {
        if (variant.name.starts_with(prefix)) return variant.bmp;
    }
    ADD_FAILURE() << "no variant " << prefix;
    return {};
}

TEST(BmpDecoder, DecodesEveryVariant) {
    for (const Variant& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        const kit::DecodedBmp decoded = kit::DecodeBmp(variant.bmp.Encode());
        // A refused variant skips its remaining checks, and the error text is streamed into the
        // message.
        ASSERT_EQ(decoded.error, nullptr) << decoded.error;
        EXPECT_EQ(decoded.width, variant.width);
        EXPECT_EQ(decoded.height, variant.height);
        EXPECT_EQ(decoded.pixels, variant.pixels);
    }
}

// A file cut anywhere is either refused or, where only a trailing end marker
// went missing, still the same picture: never a different one.
TEST(BmpDecoder, CutShortFilesAreRefusedOrUnchanged) {
    for (const Variant& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        const Bytes whole = variant.bmp.Encode();
        for (std::size_t size = 0; size < whole.size(); ++size) {
            // Tries every proper prefix, from 0 bytes to one short of the whole file. Only
            // accepted results are compared.
            const kit::DecodedBmp decoded = kit::DecodeBmp(std::span(whole).first(size));
            if (decoded.error == nullptr) {
                EXPECT_EQ(decoded.pixels, variant.pixels) << "cut to " << size << " bytes";
            }
        }
    }
}

// Whatever a single byte becomes, the decoder stays inside the file and its
// result is consistent (the sanitizer build checks the first half).
TEST(BmpDecoder, SurvivesAnyByteChanged) {
    for (const Variant& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        const Bytes whole = variant.bmp.Encode();
        for (std::size_t at = 0; at < whole.size(); ++at) {
            // Six values at each offset, so a 60-byte file is decoded 360 times.
            for (std::uint8_t value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
                Bytes changed = whole;
                changed[at] = value;
                const kit::DecodedBmp decoded = kit::DecodeBmp(changed);
                if (decoded.error == nullptr) {
                    // An accepted result must hold exactly width times height pixels.
                    EXPECT_EQ(decoded.pixels.size(), std::size_t(decoded.width) * decoded.height);
                }
            }
        }
    }
}

// Row bytes are rounded up to four: a width of 3 gives (9 + 3) / 4 * 4 = 12, times |height| = 2,
// for 24 zero bytes.
Bmp Plain24(std::int32_t width, std::int32_t height) {
    return {.width = width,
            .height = height,
            .bitsPerPixel = 24,
            .pixels = Bytes(static_cast<std::size_t>((width * 3 + 3) / 4 * 4 * std::abs(height)))};
}

TEST(BmpDecoder, RefusesBrokenAndLyingFiles) {
    struct Case {
        std::string name;
        Bytes bytes;
    };
    // Edits a copy of the Bmp and then encodes it, so the edit also shifts the size and offset
    // fields that follow from it.
    auto edited = [](Bmp bmp, auto edit) {
        edit(bmp);
        return bmp.Encode();
    };
    // Overwrites four bytes at offset at in little-endian order; offset 10 holds the pixel offset
    // and offset 14 the header size.
    auto patched = [](Bytes bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = (value >> (8 * i)) & 0xFF;
        return bytes;
    };
    const Bytes good = Plain24(3, 2).Encode();
    const Bmp rle8 = VariantNamed("RLE8 runs");
    const Bmp fields565 = VariantNamed("16bpp 565 bit fields keep");
    const Bytes rle = rle8.Encode();
    // Both baselines must decode, so that each refusal below comes from its own edit.
    ASSERT_EQ(kit::DecodeBmp(good).error, nullptr);
    ASSERT_EQ(kit::DecodeBmp(rle).error, nullptr);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"only the magic", {'B', 'M'}},
        {"not BM", patched(good, 0, 0x4D42 ^ 0x0101)},  // "CL"
        {"unknown header size", patched(good, 14, 64)},
        {"zero width", edited(Plain24(3, 2), [](Bmp& b) { b.width = 0; })},
        {"negative width", edited(Plain24(3, 2), [](Bmp& b) { b.width = -3; })},
        {"zero height", edited(Plain24(3, 2), [](Bmp& b) { b.height = 0; })},
        {"2 bits per pixel", edited(Plain24(3, 2), [](Bmp& b) { b.bitsPerPixel = 2; })},
        {"JPEG inside", edited(Plain24(3, 2), [](Bmp& b) { b.compression = 4; })},
        {"RLE8 at 4 bits", edited(rle8, [](Bmp& b) { b.bitsPerPixel = 4; })},
        {"RLE stored top-down", edited(rle8, [](Bmp& b) { b.height = -b.height; })},
        {"bit fields at 24 bits", edited(Plain24(3, 2),
                                         [](Bmp& b) {
                                             b.compression = 3, b.masks = {0xFF0000, 0xFF00, 0xFF};
                                         })},
        {"mask with a gap", edited(fields565,
                                   [](Bmp& b) {
                                       // The red mask's set bits are not contiguous.
                                       b.masks = {0xF0F0, 0x0700, 0x000F};
                                   })},
        {"mask wider than 16-bit pixels", edited(fields565,
                                                 [](Bmp& b) {
                                                     // The red mask reaches bit 23, past the 16 bits of a
                                                     // pixel.
                                                     b.masks = {0xF80000, 0x07E0, 0x001F};
                                                 })},
        {"wider than the bound",
         edited(Plain24(3, 2), [](Bmp& b) { b.width = kit::kMaxBmpSide + 1; })},
        {"more pixels than the bound",
         edited(Plain24(3, 2), [](Bmp& b) { b.width = b.height = kit::kMaxBmpSide; })},
        {"huge height, few bytes", edited(Plain24(3, 2), [](Bmp& b) { b.height = 10000; })},
        {"huge top-down height, few bytes",
         edited(Plain24(3, 2), [](Bmp& b) { b.height = -10000; })},
        {"most negative height", edited(Plain24(3, 2), [](Bmp& b) { b.height = INT32_MIN; })},
        {"last row's padding missing", Bytes(good.begin(), good.end() - 1)},
        {"pixel offset past the end",
         patched(good, 10, static_cast<std::uint32_t>(good.size() + 1))},
        {"pixel offset inside the header", patched(good, 10, 20)},
        {"RLE claiming a huge picture from a few bytes",
         edited(rle8, [](Bmp& b) { b.width = b.height = 6000; })},
        {"RLE without end of bitmap, rows left", Bytes(rle.begin(), rle.end() - 2)},
        {"RLE literal cut short", edited(rle8,
                                         [](Bmp& b) {
                                             // An absolute run of 5 pixels followed by only 2
                                             // bytes.
                                             b.pixels = {0, 5, 1, 2};
                                         })},
        {"RLE delta cut short", edited(rle8,
                                       [](Bmp& b) {
                                           // A delta needs two bytes after 0, 2; only one follows.
                                           b.pixels = {0, 2, 1};
                                       })},
    };
    // Each case must be refused and must leave pixels empty.
    for (const Case& c : cases) {
        const kit::DecodedBmp decoded = kit::DecodeBmp(c.bytes);
        EXPECT_NE(decoded.error, nullptr) << c.name;
        EXPECT_TRUE(decoded.pixels.empty()) << c.name;
    }
}

}  // namespace

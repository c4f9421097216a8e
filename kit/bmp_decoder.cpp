/*
 * Turns a BMP file held in memory into an RGB565 picture, top row first. ReadLayout checks every
 * header field against the file's size and gathers the size, depth, compression, palette and
 * colour channels into a Layout. Only when it returns no error does DecodeBmp allocate width ×
 * height pixels and pass the Layout to either the RLE decoder or the uncompressed one. An error is
 * a short static phrase returned as a const char*, with null meaning success, and the first
 * failing check ends decoding before any pixels are set.
 */
#include "bmp_decoder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "file_bytes.h"
#include "internal.h"

namespace kit {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kCoreHeaderBytes = 12;
constexpr std::size_t kInfoHeaderBytes = 40;

enum Compression : std::uint32_t {
    kUncompressed = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

using kit::ReadLe16;
using kit::ReadLe32;
// Read as two's complement so that a negative height, which marks rows stored top-down, keeps its
// sign.
std::int32_t ReadI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(ReadLe32(p));
}

// One colour component under a bit-field mask, widened or narrowed to 8 bits
// so that it meets the 16-bit reduction on the same terms as 24-bit pictures.
class Channel {
  public:
    Channel() = default;
    // A zero mask leaves field_ at 0 and scale_ all zero, so that channel reads as 0. For example,
    // 0x7C00 gives shift 10 and field 0x1F, and scale_[16] = (16·255 + 15) / 31 = 132, while 31
    // maps to 255.
    explicit Channel(std::uint32_t mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        field_ = mask >> shift_;
        const int bits = std::popcount(field_);
        if (bits > 8) {  // keep the top 8 bits
            shift_ += bits - 8;
            field_ = 0xFF;
        }
        for (std::uint32_t v = 0; v <= field_; ++v) scale_[v] = (v * 255 + field_ / 2) / field_;
    }
    // A run of ones plus one has no bits in common with the run. For 0xF0 the field is 0xF, and
    // 0xF & 0x10 = 0. For 0x50 the field is 0x5, and 0x5 & 0x6 = 4, which is a gap. The 64-bit
    // field keeps 0xFFFFFFFF + 1 from wrapping to 0.
    static bool IsContiguous(std::uint32_t mask) {
        if (mask == 0) return true;
        const std::uint64_t field = mask >> std::countr_zero(mask);
        return (field & (field + 1)) == 0;
    }
    // Masking by field_, which is at most 0xFF, keeps the index inside scale_.
    int operator()(std::uint32_t pixel) const { return scale_[(pixel >> shift_) & field_]; }

  private:
    int shift_ = 0;
    std::uint32_t field_ = 0;
    std::array<std::uint8_t, 256> scale_{};
};

// Everything the header promises, checked against the file.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kUncompressed;
    std::array<std::uint16_t, 256> palette{};  // RGB565; black beyond the file's entries
    Channel red, green, blue;
    std::span<const std::uint8_t> data;  // from the pixel offset to the end of the file
};

// Explicit masks apply only to bit-field compression. Other 16-bit pictures default to 5-5-5 and
// everything else to 8-8-8, and palette depths never read them.
const char* ReadMasks(std::span<const std::uint8_t> file, Layout& layout) {
    std::uint32_t masks[3];
    if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
        // Both a 40-byte header's trailing masks and a larger header's own
        // start right after the first 40 bytes of the header.
        const std::size_t at = kFileHeaderBytes + kInfoHeaderBytes;
        if (file.size() < at + 12) return "cut short in its colour masks";
        for (int i = 0; i < 3; ++i) masks[i] = ReadLe32(&file[at + 4 * i]);
        for (std::uint32_t mask : masks) {
            if (!Channel::IsContiguous(mask)) return "a colour mask with gaps";
        }
        // 16-bit pixels are read with ReadLe16, so mask bits above bit 15 could never match.
        if (layout.bitsPerPixel == 16 && ((masks[0] | masks[1] | masks[2]) >> 16) != 0) {
            return "a colour mask wider than its pixels";
        }
    } else if (layout.bitsPerPixel == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    layout.red = Channel(masks[0]);
    layout.green = Channel(masks[1]);
    layout.blue = Channel(masks[2]);
    return nullptr;
}

const char* ReadLayout(std::span<const std::uint8_t> file, Layout& layout) {
    // The four extra bytes hold the header size read at offset 14.
    if (file.size() < kFileHeaderBytes + 4) return "too short for a BMP header";
    if (file[0] != 'B' || file[1] != 'M') return "not a BMP file";
    const std::uint32_t pixelOffset = ReadLe32(&file[10]);
    const std::uint32_t headerBytes = ReadLe32(&file[14]);
    const bool core = headerBytes == kCoreHeaderBytes;
    if (!core && headerBytes != 40 && headerBytes != 52 && headerBytes != 56 &&
        headerBytes != 108 && headerBytes != 124) {
        return "an unknown information header";
    }
    // headerBytes is one of six small values here, so the sum cannot wrap.
    if (file.size() < kFileHeaderBytes + headerBytes) return "cut short in its header";

    const std::uint8_t* h = &file[kFileHeaderBytes];
    std::uint32_t colorsUsed = 0;
    if (core) {
        // The core header's width and height are unsigned 16-bit, so they are never negative.
        layout.width = ReadLe16(h + 4);
        layout.height = ReadLe16(h + 6);
        layout.bitsPerPixel = static_cast<int>(ReadLe16(h + 10));
    } else {
        layout.width = ReadI32(h + 4);
        layout.height = ReadI32(h + 8);
        layout.bitsPerPixel = static_cast<int>(ReadLe16(h + 14));
        layout.compression = ReadLe32(h + 16);
        colorsUsed = ReadLe32(h + 32);
    }
    if (layout.height < 0) {
        layout.topDown = true;
        layout.height = -layout.height;
    }
    if (layout.width <= 0 || layout.height <= 0) return "no pixels";
    // Both sides come from fields of at most 32 bits, so their product fits in int64.
    if (layout.width > kMaxBmpSide || layout.height > kMaxBmpSide ||
        layout.width * layout.height > kMaxBmpPixels) {
        return "too large";
    }

    const int bpp = layout.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return "an unknown number of bits per pixel";
    }
    switch (layout.compression) {
        case kUncompressed:
            break;
        case kRle8:
        case kRle4:
            // RLE8 must be 8 bits deep and RLE4 4 bits. The stream always runs bottom-up, so a
            // top-down RLE picture is refused.
            if (bpp != (layout.compression == kRle8 ? 8 : 4)) return "RLE with the wrong depth";
            if (layout.topDown) return "RLE stored top-down";
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (bpp != 16 && bpp != 32) return "colour masks with the wrong depth";
            break;
        default:
            return "an unknown compression";
    }
    if (const char* error = ReadMasks(file, layout)) return error;

    std::size_t paletteAt = kFileHeaderBytes + headerBytes;
    // A 40-byte header keeps three masks (12 bytes) or four (16 bytes) before the palette. Larger
    // headers already contain them.
    if (headerBytes == kInfoHeaderBytes && layout.compression == kBitFields) paletteAt += 12;
    if (headerBytes == kInfoHeaderBytes && layout.compression == kAlphaBitFields) {
        paletteAt += 16;
    }
    // Requiring pixelOffset ≥ paletteAt also keeps pixelOffset - paletteAt below from wrapping.
    if (pixelOffset < paletteAt || pixelOffset > file.size()) return "pixels outside the file";
    layout.data = file.subspan(pixelOffset);

    if (bpp <= 8) {
        // A palette ends where the pixels begin; some writers keep it shorter
        // than the depth allows.
        const std::size_t entryBytes = core ? 3 : 4;
        std::size_t entries = std::size_t{1} << bpp;
        if (colorsUsed != 0) entries = std::min<std::size_t>(entries, colorsUsed);
        // For example, 8 bits with colorsUsed 16 and a 100-byte gap of 4-byte entries gives
        // min(256, 16, 25) = 16 entries.
        entries = std::min(entries, (pixelOffset - paletteAt) / entryBytes);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = &file[paletteAt + i * entryBytes];
            // Entries are stored blue, green, red.
            layout.palette[i] = ToRgb565(e[2], e[1], e[0]);
        }
    }

    if (layout.compression == kRle8 || layout.compression == kRle4) {
        // End-of-bitmap lets a few bytes stand for a whole picture; allow a
        // run's worth of expansion per byte beyond a modest size, no more.
        const std::int64_t plausible =
            (std::int64_t{1} << 22) + 256 * std::int64_t(layout.data.size());
        // For 1000 bytes of RLE data at most 4194304 + 256000 = 4450304 pixels are accepted.
        if (layout.width * layout.height > plausible) return "too large for its RLE data";
    } else {
        // Rows are padded to four bytes. Three 24-bit pixels take 72 bits, and (72 + 31) / 32 · 4
        // = 12 bytes.
        const std::int64_t stride = (layout.width * bpp + 31) / 32 * 4;
        if (stride * layout.height > static_cast<std::int64_t>(layout.data.size())) {
            return "cut short in its pixels";
        }
    }
    return nullptr;
}

void DecodeUncompressed(const Layout& layout, std::uint16_t* out) {
    const auto width = static_cast<std::size_t>(layout.width);
    const auto height = static_cast<std::size_t>(layout.height);
    const int bpp = layout.bitsPerPixel;
    const std::size_t stride = (width * bpp + 31) / 32 * 4;
    for (std::size_t y = 0; y < height; ++y) {
        // Bottom-up files store the picture's top row last.
        const std::size_t stored = layout.topDown ? y : height - 1 - y;
        const std::uint8_t* src = layout.data.data() + stored * stride;
        std::uint16_t* dst = out + y * width;
        switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const unsigned mask = (1u << bpp) - 1;
                for (std::size_t x = 0; x < width; ++x) {
                    const std::size_t bit = x * bpp;
                    // Pixels fill each byte from its high bits down. At 4 bits, x = 0 shifts by 4
                    // (high nibble) and x = 1 by 0 (low nibble).
                    const unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & mask;
                    dst[x] = layout.palette[index];
                }
                break;
            }
            case 24:
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint8_t* p = src + 3 * x;
                    dst[x] = ToRgb565(p[2], p[1], p[0]);
                }
                break;
            case 16:
            case 32:
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint32_t p =
                        bpp == 16 ? ReadLe16(src + 2 * x) : ReadLe32(src + 4 * x);
                    dst[x] = ToRgb565(layout.red(p), layout.green(p), layout.blue(p));
                }
                break;
        }
    }
}

const char* DecodeRle(const Layout& layout, std::uint16_t* out) {
    const std::int64_t width = layout.width;
    const std::int64_t height = layout.height;
    const bool fourBit = layout.compression == kRle4;
    // Pixels the stream skips, by a move, a short line or an early end, keep palette entry 0.
    std::fill_n(out, width * height, layout.palette[0]);

    const std::span<const std::uint8_t> data = layout.data;
    std::size_t at = 0;
    std::int64_t x = 0;
    std::int64_t row = 0;  // counted from the bottom, as the stream runs
    auto put = [&](unsigned index) {
        // Pixels past the right edge are dropped but still advance x. row is below height whenever
        // put runs, because the loop checks it after every move.
        if (x < width) out[(height - 1 - row) * width + x] = layout.palette[index];
        ++x;
    };
    while (row < height) {
        // at never passes data.size(), since each advance is checked first, so this subtraction
        // does not wrap.
        if (data.size() - at < 2) return "cut short in its RLE data";
        const unsigned count = data[at];
        const unsigned value = data[at + 1];
        at += 2;
        if (count > 0) {  // a run of one index, or of two alternating nibbles
            for (unsigned i = 0; i < count; ++i) {
                // In RLE4 a run alternates the high nibble and the low one: count 5 with 0x12
                // gives 1, 2, 1, 2, 1.
                put(!fourBit ? value : (i % 2 == 0 ? value >> 4 : value & 0xF));
            }
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                ++row;
                break;
            case 1:  // end of bitmap
                return nullptr;
            case 2:  // move right and up
                if (data.size() - at < 2) return "cut short in its RLE data";
                x += data[at];
                // A move may push row past height, which ends the loop on its next check.
                row += data[at + 1];
                at += 2;
                break;
            default: {  // literal indices, padded to a 16-bit boundary
                const std::size_t bytes = fourBit ? (value + 1) / 2 : value;
                // Values 3 and up are literal counts. For RLE4 with value 5 the data is 3 bytes,
                // padded to 4.
                if (data.size() - at < (bytes + 1) / 2 * 2) return "cut short in its RLE data";
                for (unsigned i = 0; i < value; ++i) {
                    put(!fourBit ? data[at + i]
                                 : (i % 2 == 0 ? data[at + i / 2] >> 4 : data[at + i / 2] & 0xF));
                }
                at += (bytes + 1) / 2 * 2;
                break;
            }
        }
    }
    return nullptr;
}

}  // namespace

DecodedBmp DecodeBmp(std::span<const std::uint8_t> file) {
    DecodedBmp result;
    Layout layout;
    if (const char* error = ReadLayout(file, layout)) {
        result.error = error;
        return result;
    }
    // Both sides passed kMaxBmpSide and the product passed kMaxBmpPixels in ReadLayout.
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(layout.width * layout.height));
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        if (const char* error = DecodeRle(layout, pixels.data())) {
            result.error = error;
            return result;
        }
    } else {
        DecodeUncompressed(layout, pixels.data());
    }
    // Width and height came from 16- or 32-bit fields and are positive, so they fit int.
    result.width = static_cast<int>(layout.width);
    result.height = static_cast<int>(layout.height);
    result.pixels = std::move(pixels);
    return result;
}

}  // namespace kit

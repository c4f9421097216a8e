/*
 * Turns a canvas into the bytes of a BMP file and 16-bit samples into the bytes of a WAV file.
 * Both encoders build the whole file in memory, writing every multi-byte field low byte first
 * through the small put helpers. EncodeBmp scans the pixels twice: once to gather the distinct
 * colours, which picks 8-bit or 24-bit output, and once to write the rows.
 */
#include "formats.h"

#include <algorithm>
#include <string_view>

namespace assets {

namespace {

void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(Bytes& out, std::string_view tag) {
    for (char ch : tag) out.push_back(static_cast<std::uint8_t>(ch));
}

// Red sits high and blue low, so Put32 of a key writes blue, green, red, zero, which is the order
// of a BMP palette entry. Sorting the keys also gives the palette a fixed order.
std::uint32_t Key(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace

Bytes EncodeBmp(const Canvas& canvas) {
    std::vector<std::uint32_t> palette;
    palette.reserve(canvas.pixels().size());
    for (Rgb c : canvas.pixels()) palette.push_back(Key(c));
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    const bool indexed = palette.size() <= 256;
    if (!indexed) palette.clear();

    const int w = canvas.width(), h = canvas.height();
    const std::uint32_t bitsPerPixel = indexed ? 8 : 24;
    // Each row is padded to a multiple of four bytes. For example, width 81 at 24 bits needs 243
    // bytes, and (243 + 3) & ~3 gives 244.
    const std::uint32_t stride = (w * bitsPerPixel / 8 + 3) & ~3u;
    // The 14-byte file header and 40-byte info header come first, then four bytes per palette
    // entry. A 24-bit image has an empty palette, so its pixels start at 54.
    const std::uint32_t pixelOffset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    const std::uint32_t imageSize = stride * h;

    Bytes out;
    out.reserve(pixelOffset + imageSize);
    PutTag(out, "BM");
    Put32(out, pixelOffset + imageSize);
    Put32(out, 0);  // reserved
    Put32(out, pixelOffset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h));  // positive: bottom-up
    Put16(out, 1);                              // planes
    Put16(out, bitsPerPixel);
    Put32(out, 0);  // BI_RGB, uncompressed
    Put32(out, imageSize);
    Put32(out, 2835);  // 72 dpi, both ways
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);                                      // every colour matters
    for (std::uint32_t rgb : palette) Put32(out, rgb);  // stored blue, green, red, 0

    for (int y = h - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < w; ++x) {
            const Rgb c = canvas.At(x, y);
            if (indexed) {
                // The palette was built from these same pixels, so the search always lands on an
                // exact match, and the index fits a byte because there are at most 256 entries.
                const auto it = std::lower_bound(palette.begin(), palette.end(), Key(c));
                out.push_back(static_cast<std::uint8_t>(it - palette.begin()));
            } else {
                out.push_back(c.b);
                out.push_back(c.g);
                out.push_back(c.r);
            }
        }
        // Pads the row with zeros up to the stride.
        out.resize(rowStart + stride, 0);
    }
    return out;
}

Bytes EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size()) * 2;
    Bytes out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // This is the 44-byte header minus the 8 bytes of the "RIFF" tag and this size field, plus the
    // data.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    Put16(out, 2);                                           // bytes per frame
    Put16(out, 16);                                          // bits per sample
    PutTag(out, "data");
    Put32(out, dataSize);
    // The cast keeps the sample's two's-complement bits.
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace assets

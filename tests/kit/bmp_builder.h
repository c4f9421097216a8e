// BMP files written byte by byte, so that each test shows the exact layout it
// feeds the kit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "internal.h"

namespace bmp_test {

using Bytes = std::vector<std::uint8_t>;

// Encode writes these fields little-endian in file order: the 14-byte file header, the info
// header, any trailing masks, the palette and then the pixels.
struct Bmp {
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: stored top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    // 12 selects the core layout, with 16-bit dimensions and 3-byte palette entries. Any other
    // size uses the 40-byte fields, zero-padded up to headerBytes.
    std::uint32_t headerBytes = 40;  // 12: the OS/2 core header
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> palette = {};  // 0xRRGGBB
    std::vector<std::uint32_t> masks = {};    // after a 40-byte header, inside a larger one
    Bytes pixels = {};                        // as stored, row padding included

    Bytes Encode() const {
        Bytes out;
        auto u16 = [&](std::uint32_t v) {
            out.push_back(v & 0xFF);
            out.push_back((v >> 8) & 0xFF);
        };
        auto u32 = [&](std::uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        const bool core = headerBytes == 12;
        const std::size_t paletteBytes = palette.size() * (core ? 3 : 4);
        // Only after a plain 40-byte header do the masks lie outside the header and push the
        // pixels back. In a larger header they are written inside it, and the zero padding covers
        // the rest.
        const std::size_t trailingMasks = headerBytes == 40 ? masks.size() * 4 : 0;
        // A default 24-bit file with no palette puts its pixels at 14 + 40 = 54.
        const std::size_t pixelOffset = 14 + headerBytes + trailingMasks + paletteBytes;

        out.push_back('B');
        out.push_back('M');
        u32(static_cast<std::uint32_t>(pixelOffset + pixels.size()));
        u32(0);
        u32(static_cast<std::uint32_t>(pixelOffset));
        u32(headerBytes);
        if (core) {
            u16(static_cast<std::uint32_t>(width));
            // A negative height is kept in 16-bit two's complement, so the core header can still
            // mark top-down.
            u16(static_cast<std::uint32_t>(height));
            u16(1);
            u16(bitsPerPixel);
        } else {
            u32(static_cast<std::uint32_t>(width));
            u32(static_cast<std::uint32_t>(height));
            u16(1);
            u16(bitsPerPixel);
            u32(compression);
            // The image-size field is the pixel byte count, exactly as given.
            u32(static_cast<std::uint32_t>(pixels.size()));
            u32(2835);
            u32(2835);
            u32(colorsUsed);
            u32(0);
            for (std::uint32_t mask : masks) u32(mask);
            while (out.size() < 14 + headerBytes) out.push_back(0);
        }
        for (std::uint32_t color : palette) {
            out.push_back(color & 0xFF);
            out.push_back((color >> 8) & 0xFF);
            out.push_back((color >> 16) & 0xFF);
            if (!core) out.push_back(0);
        }
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// Reduces a 0xRRGGBB colour to the 16-bit form the decoder returns.
inline std::uint16_t Rgb(std::uint32_t color) {
    return kit::ToRgb565((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit bottom-up picture of the given colours, top row first.
inline Bytes Picture24(const std::vector<std::vector<std::uint32_t>>& rows) {
    Bmp bmp;
    bmp.height = static_cast<std::int32_t>(rows.size());
    // rows must not be empty, since front() is read for the width.
    bmp.width = static_cast<std::int32_t>(rows.front().size());
    // Rows are written last to first because a positive height means bottom-up storage.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (std::uint32_t color : *row) {
            bmp.pixels.push_back(color & 0xFF);
            bmp.pixels.push_back((color >> 8) & 0xFF);
            bmp.pixels.push_back((color >> 16) & 0xFF);
        }
        while (bmp.pixels.size() % 4 != 0) bmp.pixels.push_back(0);
    }
    return bmp.Encode();
}

}  // namespace bmp_test

#include "wav_check.h"

#include <algorithm>
#include <cstring>

#include "file_bytes.h"

namespace {

constexpr std::uint16_t kPcm = 0x0001;
constexpr std::uint16_t kMsAdpcm = 0x0002;
constexpr std::uint16_t kFloat = 0x0003;
constexpr std::uint16_t kALaw = 0x0006;
constexpr std::uint16_t kMuLaw = 0x0007;
constexpr std::uint16_t kImaAdpcm = 0x0011;
constexpr std::uint16_t kExtensible = 0xFFFE;

constexpr std::uint32_t kMaxChannels = 8;
// The longest format SDL reads is MS ADPCM's, with its table of coefficients.
constexpr std::uint32_t kMaxFormatBytes = 1024;

bool IsId(const std::uint8_t* bytes, const char* id) {
    return std::memcmp(bytes, id, 4) == 0;
}

struct Format {
    std::uint16_t encoding;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t blockAlign;
    std::uint16_t bits;
};

std::optional<Format> ReadFormat(std::span<const std::uint8_t> body) {
    if (body.size() < 16) return std::nullopt;
    const std::uint8_t* b = body.data();
    Format format{kit::ReadLe16(b), kit::ReadLe16(b + 2), kit::ReadLe32(b + 4),
                  kit::ReadLe16(b + 12), kit::ReadLe16(b + 14)};
    if (format.encoding == kExtensible) {
        // The encoding proper is the first two bytes of the sub-format GUID.
        if (body.size() < 40 || kit::ReadLe16(b + 16) < 22) return std::nullopt;
        format.encoding = kit::ReadLe16(b + 24);
        if (format.encoding != kPcm && format.encoding != kFloat) return std::nullopt;
    }
    return format;
}

bool IsDecodable(const Format& format) {
    if (format.channels == 0 || format.channels > kMaxChannels || format.rate == 0) return false;
    switch (format.encoding) {
        case kPcm:
            return (format.bits == 8 || format.bits == 16 || format.bits == 24 ||
                    format.bits == 32) &&
                   format.blockAlign == format.channels * format.bits / 8;
        case kFloat:
            return format.bits == 32 && format.blockAlign == format.channels * 4;
        case kALaw:
        case kMuLaw:
            return format.bits == 8 && format.blockAlign == format.channels;
        case kMsAdpcm:
            // Each block opens with a 7-byte header per channel.
            return format.bits == 4 && format.channels <= 2 &&
                   format.blockAlign > 7 * format.channels;
        case kImaAdpcm:
            // ... and here with a 4-byte one.
            return format.bits == 4 && format.blockAlign > 4 * format.channels;
        default:
            return false;
    }
}

// SDL widens 24-bit samples to 32 and decodes every compressed encoding to
// 16-bit samples.
SDL_AudioFormat DecodedFormat(const Format& format) {
    if (format.encoding == kFloat) return AUDIO_F32LSB;
    if (format.encoding != kPcm) return AUDIO_S16LSB;
    if (format.bits == 8) return AUDIO_U8;
    if (format.bits == 16) return AUDIO_S16LSB;
    return AUDIO_S32LSB;
}

// ADPCM blocks hold a header's samples (one per channel for IMA, two for
// MS) and two samples per byte after it; a last partial block is counted
// whole.
std::uint64_t FramesAtMost(const Format& format, std::uint32_t dataSize) {
    const std::uint64_t blocks =
        (std::uint64_t{dataSize} + format.blockAlign - 1) / format.blockAlign;
    const std::uint32_t channels = format.channels;
    switch (format.encoding) {
        case kMsAdpcm:
            return blocks * ((format.blockAlign - 7 * channels) * 2 / channels + 2);
        case kImaAdpcm:
            return blocks * ((format.blockAlign - 4 * channels) * 2 / channels + 1);
        default:
            return dataSize / format.blockAlign;
    }
}

}  // namespace

namespace kit {

std::optional<WavSamples> FindWavSamples(std::uint64_t fileSize, const ReadFileAt& read) {
    std::uint8_t header[12];
    if (fileSize < 12 || !read(0, header) || !IsId(header, "RIFF") || !IsId(header + 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF may end before the file (trailing bytes are ignored) but not
    // after it, except for the pad byte that some writers leave off the end.
    const std::uint64_t riffEnd = std::uint64_t{ReadLe32(header + 4)} + 8;
    if (riffEnd < 12 || riffEnd > fileSize + 1) return std::nullopt;
    const std::uint64_t end = std::min(riffEnd, fileSize);

    std::optional<Format> format;
    std::vector<std::uint8_t> formatBytes;
    std::uint64_t position = 12;
    while (position + 8 <= end) {
        std::uint8_t chunk[8];
        if (!read(position, chunk)) return std::nullopt;
        const std::uint32_t size = ReadLe32(chunk + 4);
        const std::uint64_t body = position + 8;
        if (size > end - body) return std::nullopt;  // a chunk that runs past the file
        if (IsId(chunk, "fmt ")) {
            if (format || size > kMaxFormatBytes) return std::nullopt;
            formatBytes.resize(size);
            if (!read(body, formatBytes)) return std::nullopt;
            format = ReadFormat(formatBytes);
            if (!format || !IsDecodable(*format)) return std::nullopt;
        } else if (IsId(chunk, "data")) {
            // SDL reads no further than the samples, and neither do we.
            if (!format || size < format->blockAlign) return std::nullopt;
            return WavSamples{std::move(formatBytes),
                              body,
                              size,
                              DecodedFormat(*format),
                              format->channels,
                              format->rate,
                              FramesAtMost(*format, size)};
        }
        position = body + size + (size & 1);
    }
    return std::nullopt;  // no samples
}

}  // namespace kit

#include "wav_check.h"

#include <cstring>
#include <optional>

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
constexpr std::uint32_t kMaxRate = 768000;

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

std::optional<Format> ReadFormat(const std::uint8_t* body, std::uint32_t size) {
    if (size < 16) return std::nullopt;
    Format format{kit::ReadLe16(body), kit::ReadLe16(body + 2), kit::ReadLe32(body + 4),
                  kit::ReadLe16(body + 12), kit::ReadLe16(body + 14)};
    if (format.encoding == kExtensible) {
        // The encoding proper is the first two bytes of the sub-format GUID.
        if (size < 40 || kit::ReadLe16(body + 16) < 22) return std::nullopt;
        format.encoding = kit::ReadLe16(body + 24);
        if (format.encoding != kPcm && format.encoding != kFloat) return std::nullopt;
    }
    return format;
}

bool IsDecodable(const Format& format) {
    if (format.channels == 0 || format.channels > kMaxChannels) return false;
    if (format.rate == 0 || format.rate > kMaxRate) return false;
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

// At most two samples per byte (4-bit ADPCM), plus the headers' samples.
bool IsShortEnough(const Format& format, std::uint32_t dataSize) {
    const std::uint64_t frames = std::uint64_t{dataSize} * 8 / format.bits / format.channels +
                                 std::uint64_t{dataSize} / format.blockAlign + 2;
    return frames <= std::uint64_t{format.rate} * kit::kLongestSoundSeconds;
}

}  // namespace

namespace kit {

bool IsDecodableWav(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || !IsId(file.data(), "RIFF") || !IsId(file.data() + 8, "WAVE")) {
        return false;
    }
    // The RIFF may end before the file (trailing bytes are ignored) but not
    // after it, except for the pad byte that some writers leave off the end.
    const std::uint64_t riffEnd = std::uint64_t{kit::ReadLe32(file.data() + 4)} + 8;
    if (riffEnd < 12 || riffEnd > file.size() + 1) return false;
    const std::uint64_t end = std::min<std::uint64_t>(riffEnd, file.size());

    std::optional<Format> format;
    std::uint64_t position = 12;
    while (position + 8 <= end) {
        const std::uint8_t* header = file.data() + position;
        const std::uint32_t size = kit::ReadLe32(header + 4);
        const std::uint64_t body = position + 8;
        if (size > end - body) return false;  // a chunk that runs past the file
        if (IsId(header, "fmt ")) {
            if (format) return false;
            format = ReadFormat(header + 8, size);
            if (!format || !IsDecodable(*format)) return false;
        } else if (IsId(header, "data")) {
            // SDL reads no further than the samples, and neither do we.
            return format && size >= format->blockAlign && IsShortEnough(*format, size);
        }
        position = body + size + (size & 1);
    }
    return false;  // no samples
}

}  // namespace kit

/*
 * Builds the game's picture and sound files byte by byte in a fresh temporary folder, either
 * intact or damaged in one of several ways, and reads and writes the four-byte score file. GameDir
 * creates the folder with an owner-only runtime folder inside and removes everything when
 * destroyed. Its second constructor also writes the intact assets and, when given one, a score.
 * Damaged sets start from the same GoodAssets list, so each damaged file keeps the name and list
 * position of its intact file.
 */
#include "test_assets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr Rgb kWhite{255, 255, 255};
const fs::path kAssetFolder = fs::path(u8"素材");

// Little-endian: 0x1234 is written as 0x34, then 0x12.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A plain 24-bit bottom-up Windows BMP with the 40-byte information header.
Bytes Bmp(int width, int height, const std::function<Rgb(int, int)>& pixel) {
    // Each row is padded to a multiple of 4 bytes; e.g. width 3 needs 9 bytes and gets 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * height);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte information header, so the pixel data starts
    // there.
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // uncompressed
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The last picture row is written first, and each pixel goes out as blue, green, red.
    for (int row = height - 1; row >= 0; --row) {
        for (int col = 0; col < width; ++col) {
            const Rgb c = pixel(col, row);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        out.resize(out.size() + static_cast<size_t>(stride - width * 3), 0);
    }
    return out;
}

// 16-bit mono PCM; a short tone is enough, the audio driver is a dummy.
Bytes Wav(int milliseconds, double hertz) {
    constexpr int kRate = 22050;
    // Example: 60 ms gives 1323 samples, which is 2646 bytes of data.
    const int samples = kRate * milliseconds / 1000;
    Bytes out = PcmWavHeader(1, kRate, 16, static_cast<std::uint32_t>(samples * 2));
    for (int i = 0; i < samples; ++i) {
        const double v = 8000.0 * std::sin(2.0 * M_PI * hertz * i / kRate);
        // The amplitude of 8000 stays inside the signed 16-bit range, and the cast to unsigned
        // keeps the two's-complement bits for Put16.
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

struct Asset {
    const char* name;
    Bytes bytes;
};

std::vector<Asset> GoodAssets() {
    auto flat = [](Rgb c) { return [c](int, int) { return c; }; };
    return {
        {"EDGE1.bmp", Bmp(640, 480, flat(colour::kTitle))},
        {"EDGE2.bmp", Bmp(640, 480, flat(colour::kPlay))},
        {"EDGE4.bmp",
         Bmp(640, 480, [](int, int y) { return y >= kOverlayTop ? colour::kOverlay : kWhite; })},
        {"EDGE5.bmp",
         Bmp(kSpriteWidth, kSpriteHeight,
             [](int x, int) { return x < kSpriteOpaqueWidth ? colour::kSprite : kWhite; })},
        {"EDGE8.bmp", Bmp(640, 480, flat(colour::kResult))},
        {"1.wav", Wav(60, 880.0)},
        {"2.wav", Wav(300, 440.0)},
    };
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The check comes after the write, so both a failed open and a failed write throw.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void SetLE32(Bytes& bytes, size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Headers that promise a picture of 8000x8000 (a quarter of a gigabyte once
// decoded) or a sound of two gigabytes, in front of a few bytes of data.
Bytes Lying(const Asset& asset) {
    // Keeps the first 1024 bytes, headers included, and rewrites sizes in place, so the asset must
    // be at least 1024 bytes long.
    Bytes bytes(asset.bytes.begin(), asset.bytes.begin() + 1024);
    // Pictures start with the 'B' of "BM"; anything else is treated as a WAV.
    if (bytes[0] == 'B') {
        // The offsets follow Bmp's layout: 2 is the file size, 18 and 22 are width and height, and
        // 34 is the data size.
        SetLE32(bytes, 2, 54 + 8000u * 8000u * 3u);
        SetLE32(bytes, 18, 8000);
        SetLE32(bytes, 22, 8000);
        SetLE32(bytes, 34, 8000u * 8000u * 3u);
    } else {
        // The offsets follow PcmWavHeader: 4 is the RIFF size and 40 is the size of the data
        // chunk.
        SetLE32(bytes, 4, 0x7FFFFF00u);
        SetLE32(bytes, 40, 0x7FFFFEF0u);
    }
    return bytes;
}

}  // namespace

void WriteGoodAssets(const fs::path& dir) {
    fs::create_directories(dir / kAssetFolder);
    for (const auto& asset : GoodAssets()) WriteFile(dir / kAssetFolder / asset.name, asset.bytes);
}

std::string ToString(Damage damage) {
    switch (damage) {
        case Damage::kMissing:
            return "Missing";
        case Damage::kCutShort:
            return "CutShort";
        case Damage::kLyingSize:
            return "LyingAboutSize";
        case Damage::kNotMedia:
            return "NotPicturesOrSounds";
    }
    return "?";
}

void WriteDamagedAssets(const fs::path& dir, Damage damage) {
    // A missing set writes nothing, not even the folder.
    if (damage == Damage::kMissing) return;
    fs::create_directories(dir / kAssetFolder);
    // Cuts at different depths: inside the first header, right after the
    // headers, and halfway through the data.
    const size_t cuts[] = {10, 54, 0, 30, 0, 20, 44};
    size_t index = 0;
    for (const auto& asset : GoodAssets()) {
        Bytes bytes;
        switch (damage) {
            case Damage::kCutShort: {
                // Each asset takes the cut at its own index in GoodAssets order, and 0 means half
                // its size; e.g. EDGE1.bmp keeps 10 bytes, EDGE2.bmp keeps 54 and EDGE4.bmp keeps
                // half.
                const size_t cut = cuts[index] != 0 ? cuts[index] : asset.bytes.size() / 2;
                bytes.assign(asset.bytes.begin(), asset.bytes.begin() + cut);
                break;
            }
            case Damage::kLyingSize:
                bytes = Lying(asset);
                break;
            // Any other damage, kNotMedia among them, replaces every file with the same short
            // text.
            default: {
                const std::string text = "not a picture or a sound, just text\n";
                bytes.assign(text.begin(), text.end());
            }
        }
        WriteFile(dir / kAssetFolder / asset.name, bytes);
        ++index;
    }
}

// Four bytes of the two's-complement value, lowest byte first; e.g. -1 gives four 0xFF bytes and
// 258 gives 02 01 00 00.
std::string ScoreBytes(std::int32_t score) {
    const auto u = static_cast<std::uint32_t>(score);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
            static_cast<char>(u >> 24)};
}

void WriteScore(const fs::path& file, std::int32_t score) {
    const std::string bytes = ScoreBytes(score);
    WriteFile(file, Bytes(bytes.begin(), bytes.end()));
}

std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives nothing; an empty file gives an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

GameDir::GameDir() {
    std::string pattern = (fs::temp_directory_path() / "swing-e2e-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, so pattern then holds the real
    // path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::create_directory(runtimeDir());
    // Owner-only access, replacing whatever the umask left.
    fs::permissions(runtimeDir(), fs::perms::owner_all, fs::perm_options::replace);
}

GameDir::GameDir(std::optional<std::int32_t> bestScore) : GameDir() {
    WriteGoodAssets(path_);
    if (bestScore) WriteScore(saveFile(), *bestScore);
}

GameDir::~GameDir() {
    std::error_code ignored;
    // Errors are ignored so that destruction never throws.
    fs::remove_all(path_, ignored);
}

std::vector<std::uint8_t> PcmWavHeader(std::uint16_t channels, std::uint32_t rate,
                                       std::uint16_t bits, std::uint32_t dataBytes) {
    // Bytes per sample frame; e.g. mono 16-bit gives 2, so the byte rate at 22050 Hz is 44100.
    const std::uint32_t blockAlign = channels * bits / 8u;
    Bytes out;
    out.reserve(44);
    PutTag(out, "RIFF");
    // 36 counts the header bytes after this field up to the data; an odd data length also counts
    // the RIFF pad byte.
    Put32(out, 36 + dataBytes + (dataBytes & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    return out;
}

}  // namespace e2e

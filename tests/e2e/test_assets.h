// Pictures and sounds made by the tests in place of the game's art: flat,
// distinct colours whose channels are 0 or 255, which 16-bit colour holds
// exactly, so the screen read back can be compared pixel by pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "x_display.h"

namespace e2e {

namespace colour {
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kTitle{0, 255, 255};   // EDGE1, the whole title background
constexpr Rgb kPlay{0, 255, 0};      // EDGE2, the whole play background
constexpr Rgb kOverlay{0, 0, 255};   // EDGE4, a band at the bottom; the rest is white
constexpr Rgb kSprite{255, 0, 0};    // EDGE5, its left half; the right half is white
constexpr Rgb kResult{255, 0, 255};  // EDGE8, the whole result background
constexpr Rgb kDisc{255, 255, 0};    // the game's own yellow
}  // namespace colour

// The sprite's top-left corner is (clamped mouse x, 370).
constexpr int kSpriteY = 370;
constexpr int kSpriteWidth = 20;
constexpr int kSpriteOpaqueWidth = 10;  // the columns left of its white half
constexpr int kSpriteHeight = 40;
constexpr int kOverlayTop = 400;  // the overlay's band covers the sprite's last rows

// The 44-byte header of a PCM WAV file whose samples, `dataBytes` of them,
// follow it.
std::vector<std::uint8_t> PcmWavHeader(std::uint16_t channels, std::uint32_t rate,
                                       std::uint16_t bits, std::uint32_t dataBytes);

// Five pictures and two sounds that load, under dir/素材.
void WriteGoodAssets(const std::filesystem::path& dir);

enum class Damage {
    kMissing,    // no "素材" folder at all
    kCutShort,   // files ending inside the header or the data
    kLyingSize,  // headers that promise far more than the file holds
    kNotMedia,   // text under the right names
};
std::string ToString(Damage damage);
inline void PrintTo(Damage damage, std::ostream* out) {
    *out << ToString(damage);
}
void WriteDamagedAssets(const std::filesystem::path& dir, Damage damage);

// The score file's whole content: four bytes, little-endian.
std::string ScoreBytes(std::int32_t score);
void WriteScore(const std::filesystem::path& file, std::int32_t score);
// The file's bytes; nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);

// A working directory for one run of the game, with a private runtime folder
// (where the single-copy lock lives); removed with everything in it.
class GameDir {
  public:
    GameDir();
    // With the good pictures and sounds, and a score file holding bestScore
    // unless that is nothing.
    explicit GameDir(std::optional<std::int32_t> bestScore);
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path runtimeDir() const { return path_ / "run"; }
    std::filesystem::path saveFile() const { return path_ / "save.save"; }

  private:
    std::filesystem::path path_;
};

}  // namespace e2e

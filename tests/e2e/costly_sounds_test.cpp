// Sound files in place of the game's that would cost it its start or its
// memory once the mixer holds them at 44.1 kHz stereo: refused from their
// headers, or held at a bounded cost. Either way the title shows on time and
// the whole program stays under 64 MB.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "swing_driver.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr long kMiB = 1024;  // in KiB, as /proc counts

// A PCM WAV file: its header, `samples` bytes of them, then nothing but a
// hole up to `fileSize`, which the file system keeps without storing it.
void WriteSound(const fs::path& path, std::uint16_t channels, std::uint32_t rate,
                std::uint16_t bits, std::uint32_t dataBytes, std::uint64_t samples,
                std::uint64_t fileSize = 0) {
    const std::vector<std::uint8_t> header = PcmWavHeader(channels, rate, bits, dataBytes);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    const std::string chunk(1 << 16, '\x40');
    for (std::uint64_t left = samples; left > 0; left -= std::min<std::uint64_t>(left, 1 << 16)) {
        out.write(chunk.data(), std::min<std::uint64_t>(left, 1 << 16));
    }
    if (fileSize > header.size() + samples) {
        out.seekp(static_cast<std::streamoff>(fileSize - 1));
        out.put('\0');
    }
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

struct SoundPair {
    const char* name;
    std::function<void(const fs::path& folder)> write;  // 1.wav and 2.wav
    long heldKiB;  // what the two sounds hold at least, once loaded; 0: refused or small
};

void PrintTo(const SoundPair& pair, std::ostream* out) {
    *out << pair.name;
}

const fs::path kSounds = fs::path(u8"素材");

// Launch to title, and the peak memory then, of the game in `dir`.
struct Start {
    Clock::duration toTitle;
    long peakKiB;
};

// The faster of two starts, so that a moment's load on a shared machine is
// not taken for the sounds' cost; the second game is left running.
std::optional<Start> StartToTitle(XDisplay& x, const GameDir& dir, std::unique_ptr<Game>& game) {
    std::optional<Start> fastest;
    for (int run = 0; run < 2; ++run) {
        if (game && game->PressEscapeToQuit() != 0) return std::nullopt;
        const auto launched = Clock::now();
        game = std::make_unique<Game>(x, dir);
        if (!game->WaitForTitle()) return std::nullopt;
        const Start start{Clock::now() - launched, game->process().PeakResidentKiB()};
        if (!fastest || start.toTitle < fastest->toTitle) fastest = start;
    }
    return fastest;
}

class CostlySounds : public ::testing::TestWithParam<SoundPair> {};

TEST_P(CostlySounds, TitleOnTimeAndUnderSixtyFourMegabytes) {
    XDisplay x(1280, 1024);
    std::unique_ptr<Game> game;
    GameDir intactDir(0);
    const std::optional<Start> intact = StartToTitle(x, intactDir, game);
    ASSERT_TRUE(intact.has_value());
    ASSERT_EQ(game->PressEscapeToQuit(), 0);
    game.reset();

    GameDir dir(0);
    GetParam().write(dir.path() / kSounds);
    const std::optional<Start> costly = StartToTitle(x, dir, game);
    ASSERT_TRUE(costly.has_value());
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    RecordProperty("intact_title_ms", std::to_string(ms(intact->toTitle)));
    RecordProperty("title_ms", std::to_string(ms(costly->toTitle)));
    EXPECT_LT(costly->toTitle, intact->toTitle + 500ms)
        << "intact: " << ms(intact->toTitle) << " ms, with these sounds: " << ms(costly->toTitle)
        << " ms";

    // Sounds play through a whole play, a start, swings and an end.
    ASSERT_TRUE(game->Click([&] { return game->Current() == GameScreen::kPlay; }));
    ASSERT_TRUE(game->SwingThrough({160, 220, 160, 220}));
    ASSERT_TRUE(game->WaitForScreen(GameScreen::kResult, 13s));
    const long peakKiB = game->process().PeakResidentKiB();
    RecordProperty("intact_peak_kib", std::to_string(intact->peakKiB));
    RecordProperty("peak_kib", std::to_string(peakKiB));
    EXPECT_LT(peakKiB, 64 * kMiB);
    if (GetParam().heldKiB > 0) {
        EXPECT_GE(peakKiB, intact->peakKiB + GetParam().heldKiB) << "the sounds were not kept";
    }
    EXPECT_EQ(game->PressEscapeToQuit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, CostlySounds,
    ::testing::Values(
        // Under 8 KB each, minutes long once at 44.1 kHz: refused for their rate.
        SoundPair{"ThreeHertz",
                  [](const fs::path& folder) {
                      WriteSound(folder / "1.wav", 8, 3, 8, 898 * 8, 898 * 8);
                      WriteSound(folder / "2.wav", 1, 3, 8, 898, 898);
                  },
                  0},
        // The most a sound may keep in the mixer, twice: both held.
        SoundPair{"AsMuchAsTheMixerKeeps",
                  [](const fs::path& folder) {
                      for (const char* name : {"1.wav", "2.wav"}) {
                          WriteSound(folder / name, 2, 44100, 16, 8 << 20, 8 << 20);
                      }
                  },
                  15 * kMiB},
        // 32-bit samples, twice the size of what the mixer keeps of them:
        // the largest buffer any sound the kit takes is decoded into.
        SoundPair{"WidestToConvert",
                  [](const fs::path& folder) {
                      for (const char* name : {"1.wav", "2.wav"}) {
                          WriteSound(folder / name, 2, 44100, 32, 16 << 20, 16 << 20);
                      }
                  },
                  15 * kMiB},
        // Files just under 256 MiB: one all samples (refused), one a second
        // of sound followed by what the sound does not own (held, unread).
        SoundPair{"NearlyAQuarterGigabyte",
                  [](const fs::path& folder) {
                      constexpr std::uint64_t kSize = (std::uint64_t{256} << 20) - 1;
                      WriteSound(folder / "1.wav", 2, 44100, 16, kSize - 44, 0, kSize);
                      WriteSound(folder / "2.wav", 1, 22050, 16, 44100, 44100, kSize);
                  },
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

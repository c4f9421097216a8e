/*
 * Builds RIFF WAVE files byte by byte and writes them into the fixture's directory. It checks that
 * LoadSoundFile accepts the encodings it can decode and refuses malformed, implausible or costly
 * files with -1, logging why. Put16, Put32 and PutId lay out little-endian fields, Chunk and Riff
 * wrap them, and Wav and the Fields, Cut and With helpers make valid files or damage them. Play
 * tests use kit_testing hooks to see which buffer channel sounds and which one is cut off.
 * NoAudioTest sets SDL_AUDIODRIVER before the fixture starts the kit.
 */
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "sound_testing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, keeping only the low 16 bits of value: 0x1234 becomes 34 12.
void Put16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Low half first: 88200 (0x00015888) becomes 88 58 01 00.
void Put32(Bytes& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}
// Overwrites four bytes in place, little-endian; bytes must already reach offset + 3, as
// operator[] checks nothing.
void Set32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
// Copies exactly four characters, so id needs at least four.
void PutId(Bytes& bytes, const char* id) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(id[i]));
}
void Append(Bytes& bytes, const Bytes& more) {
    for (std::uint8_t byte : more) bytes.push_back(byte);
}

// The size field counts only the body, but an odd body gets a zero pad byte so the next chunk
// starts on an even offset: a 9-byte LIST chunk is 8 + 9 + 1 = 18 bytes.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes chunk;
    PutId(chunk, id);
    Put32(chunk, static_cast<std::uint32_t>(body.size()));
    Append(chunk, body);
    if (body.size() % 2 != 0) chunk.push_back(0);
    return chunk;
}

// A RIFF WAVE file holding the chunks given, one after the other.
Bytes Riff(std::initializer_list<Bytes> chunks) {
    // Starts at 4 for the WAVE id and adds every chunk with its pad, so it covers all of the file
    // after the 8-byte RIFF header; an empty chunk adds nothing.
    std::uint32_t riffSize = 4;
    for (const Bytes& chunk : chunks) riffSize += static_cast<std::uint32_t>(chunk.size());
    Bytes file;
    PutId(file, "RIFF");
    Put32(file, riffSize);
    PutId(file, "WAVE");
    for (const Bytes& chunk : chunks) Append(file, chunk);
    return file;
}

struct Fmt {
    std::uint16_t encoding;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t blockAlign;
    std::uint16_t bits;
    Bytes extra;  // after the 16 common bytes, size field included
};

Bytes FmtBody(const Fmt& fmt) {
    Bytes body;
    Put16(body, fmt.encoding);
    Put16(body, fmt.channels);
    Put32(body, fmt.rate);
    // For 16-bit stereo at 44100 Hz this is 44100 × 4 = 176400 bytes a second.
    Put32(body, fmt.rate * fmt.blockAlign);  // near enough for ADPCM
    Put16(body, fmt.blockAlign);
    Put16(body, fmt.bits);
    Append(body, fmt.extra);
    return body;
}

// Where a file made by Riff() holds its RIFF size.
constexpr std::size_t kRiffSizeAt = 4;

// With before left empty the file is just fmt then data; a chunk given goes ahead of fmt.
Bytes Wav(const Fmt& fmt, const Bytes& samples, const Bytes& before = {}) {
    return Riff({before, Chunk("fmt ", FmtBody(fmt)), Chunk("data", samples)});
}

// Scans from offset 12, just past the RIFF header and WAVE id, for the first bytes reading data,
// and gives the offset of the size field after them; gives 0 when there is none.
std::size_t DataSizeAt(const Bytes& file) {
    for (std::size_t i = 12; i + 4 <= file.size(); ++i) {
        if (std::string(file.begin() + i, file.begin() + i + 4) == "data") return i + 4;
    }
    return 0;
}

// Block align 4 is two channels of two bytes; the 8-bit mono one is a single byte.
const Fmt kPcm16Stereo{1, 2, 44100, 4, 16, {}};
const Fmt kPcm8Mono{1, 1, 22050, 1, 8, {}};

// Each word little-endian; the first is the extra part's size, so Extra({2, 505}) is four bytes:
// size 2, then 505.
Bytes Extra(std::initializer_list<std::uint16_t> words) {
    Bytes extra;
    for (std::uint16_t word : words) Put16(extra, word);
    return extra;
}

// IMA ADPCM, mono: 256-byte blocks of a 4-byte header and 505 samples.
const Fmt kImaAdpcm{0x11, 1, 22050, 256, 4, Extra({2, 505})};
// MS ADPCM, mono: 256-byte blocks of a 7-byte header and 500 samples, with
// the seven standard coefficient pairs.
const Fmt kMsAdpcm{
    0x02,
    1,
    22050,
    256,
    4,
    Extra({32, 500, 7, 256, 0, 512, static_cast<std::uint16_t>(-256), 0, 0, 192, 64, 240, 0, 460,
           static_cast<std::uint16_t>(-208), 392, static_cast<std::uint16_t>(-232)})};
// WAVE_FORMAT_EXTENSIBLE carrying 16-bit PCM.
const Fmt kExtensiblePcm{
    0xFFFE, 2,
    48000,  4,
    16,     Extra({22, 16, 3, 0, 0x0001, 0x0000, 0x0000, 0x0010, 0x0080, 0xAA00, 0x3800, 0x719B})};

// 0x80 is the middle level of 8-bit unsigned PCM, so the default gives silence.
Bytes Samples(std::size_t size, std::uint8_t value = 0x80) {
    return Bytes(size, value);
}

// Each 256-byte block is filled with 0x11 and its first headerSize bytes zeroed; 4 blocks make
// 1024 bytes.
Bytes AdpcmBlocks(int blocks, std::size_t headerSize) {
    Bytes samples(256 * blocks, 0x11);
    for (int block = 0; block < blocks; ++block) {
        std::fill_n(samples.begin() + 256 * block, headerSize, 0);
        if (headerSize == 7) samples[256 * block + 1] = 16;  // MS ADPCM: a non-zero delta
    }
    return samples;
}

class SoundTest : public kit_test::KitTest {
  protected:
    // Writes binary bytes under dir() and gives back the bare name, which the load resolves
    // against the fixture's directory.
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return name;
    }
    // Five seconds: long enough that no play ends by itself during a test.
    int LoadLongSound(const std::string& name, int buffers) {
        // 5 × 22050 = 110250 one-byte samples of 8-bit mono silence.
        return LoadSoundFile(Write(name, Wav(kPcm8Mono, Samples(5 * 22050))).c_str(), buffers, -1);
    }
};

struct WavCase {
    const char* name;
    // Builds the file's bytes when the case runs.
    std::function<Bytes()> make;
    bool loads;
};

void PrintTo(const WavCase& c, std::ostream* out) {
    *out << c.name;
}

class WavLoadTest : public SoundTest, public ::testing::WithParamInterface<WavCase> {};

// Loading alone does not pass a case that should load; it must also play once.
TEST_P(WavLoadTest, LoadsOnlyWhatItCanTrustAndDecode) {
    const std::string path = Write("sound.wav", GetParam().make());
    const int sound = LoadSoundFile(path.c_str(), 3, -1);
    if (GetParam().loads) {
        EXPECT_GE(sound, 0);
        EXPECT_EQ(PlaySoundHandle(sound, PLAY_BACKGROUND, 1), 0);
    } else {
        EXPECT_EQ(sound, -1);
    }
}

Bytes WithDataSize(Bytes file, std::uint32_t size) {
    Set32(file, DataSizeAt(file), size);
    return file;
}
Bytes WithRiffSize(Bytes file, std::uint32_t size) {
    Set32(file, kRiffSizeAt, size);
    return file;
}
// Keeps only the first size bytes, so any declared sizes now overrun the file.
Bytes Cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}
// Alters a copy of fmt, so the shared constants stay unchanged; 64 sample bytes by default.
Bytes Fields(Fmt fmt, const std::function<void(Fmt&)>& change, std::size_t samples = 64) {
    change(fmt);
    return Wav(fmt, Samples(samples));
}

// The mixer under the dummy driver: 44.1 kHz stereo 16-bit, four bytes a frame.
constexpr std::size_t kMixerKeepsFrames = (8 << 20) / 4;

// Four bytes a frame: kMixerKeepsFrames is 2097152 frames, or 8388608 bytes, and one frame more is
// 8388612, the figure the log must show.
Bytes StereoFrames(std::size_t frames) {
    return Wav(kPcm16Stereo, Samples(frames * 4, 0));
}
// 1000 bytes of 8-bit mono at the given rate.
Bytes AtRate(std::uint32_t rate) {
    return Fields(
        kPcm8Mono, [rate](Fmt& f) { f.rate = rate; }, 1000);
}
// `megabytes` of samples in the mixer: a quarter of that as stored.
Bytes Mono22k(std::size_t megabytes) {
    // 16-bit mono at 22050 Hz. For 3 MiB that is 786432 bytes stored, 3 MiB in the mixer and 12
    // MiB to convert; 5 gives 20 MiB to convert.
    return Wav({1, 1, 22050, 2, 16, {}}, Samples((megabytes << 20) / 4, 0));
}
// Fewer than 8 KB: 898 frames of 8-bit samples at 3 Hz.
Bytes ThreeHertz(std::uint16_t channels) {
    // 898 frames of one byte a channel: eight channels make 7184 bytes, lasting about 299 seconds
    // at 3 Hz.
    return Wav({1, channels, 3, channels, 8, {}}, Samples(898u * channels));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavLoadTest,
    ::testing::Values(
        WavCase{"Pcm16Stereo", [] { return Wav(kPcm16Stereo, Samples(4000, 0)); }, true},
        WavCase{"Pcm8Mono22k", [] { return Wav(kPcm8Mono, Samples(2205)); }, true},
        WavCase{"Pcm24Mono48k",
                [] {
                    // Three bytes a frame, so 300 bytes are 100 frames.
                    return Wav({1, 1, 48000, 3, 24, {}}, Samples(300, 0));
                },
                true},
        WavCase{"Float32Stereo",
                [] {
                    // Eight bytes a frame, two 4-byte floats, so 800 bytes are 100 frames.
                    return Wav({3, 2, 44100, 8, 32, {}}, Samples(800, 0));
                },
                true},
        WavCase{"MuLaw8k",
                [] {
                    // 0xFF is the mu-law byte for level zero.
                    return Wav({7, 1, 8000, 1, 8, {}}, Samples(800, 0xFF));
                },
                true},
        WavCase{"ALaw8k",
                [] {
                    return Wav({6, 1, 8000, 1, 8, {}}, Samples(800, 0xD5));
                },
                true},
        WavCase{"ImaAdpcm", [] { return Wav(kImaAdpcm, AdpcmBlocks(4, 4)); }, true},
        WavCase{"MsAdpcm", [] { return Wav(kMsAdpcm, AdpcmBlocks(4, 7)); }, true},
        WavCase{"ExtensiblePcm", [] { return Wav(kExtensiblePcm, Samples(400, 0)); }, true},
        WavCase{"ChunksBeforeTheFormat",
                [] {
                    // An odd size: a pad byte follows.
                    return Wav(kPcm8Mono, Samples(100), Chunk("LIST", Bytes(9, 'x')));
                },
                true},
        WavCase{"ChunksBetweenTheFormatAndTheSamples",
                [] {
                    return Riff({Chunk("fmt ", FmtBody(kPcm8Mono)), Chunk("LIST", Bytes(9, 'x')),
                                 Chunk("fact", Bytes(4, 0)), Chunk("data", Samples(100))});
                },
                true},
        WavCase{"OddDataWithoutItsPadByte",
                [] {
                    // 101 samples get a pad byte in Chunk; removing it leaves the file one byte
                    // shorter than its RIFF size says.
                    Bytes file = Wav(kPcm8Mono, Samples(101));
                    file.pop_back();
                    return file;
                },
                true},
        WavCase{"TrailingBytesAfterTheRiff",
                [] {
                    // Bytes past the end the RIFF size gives must be ignored.
                    Bytes file = Wav(kPcm8Mono, Samples(100));
                    file.insert(file.end(), 128, 'J');
                    return file;
                },
                true},
        WavCase{"Empty", [] { return Bytes{}; }, false},
        WavCase{"NotAWav", [] { return Bytes(200, 'B'); }, false},
        WavCase{"RiffButNotWave",
                [] {
                    Bytes file = Wav(kPcm8Mono, Samples(100));
                    // Offset 8 is the first letter of the WAVE id.
                    file[8] = 'A';
                    return file;
                },
                false},
        WavCase{"CutShort", [] { return Cut(Wav(kPcm16Stereo, Samples(4000, 0)), 2000); }, false},
        WavCase{"CutInTheFormat", [] { return Cut(Wav(kPcm8Mono, Samples(100)), 30); }, false},
        WavCase{"DataSizeLies",
                [] { return WithDataSize(Wav(kPcm8Mono, Samples(100)), 0x7FFFFFF0); }, false},
        WavCase{"DataSizeOneTooMany",
                [] { return WithDataSize(Wav(kPcm16Stereo, Samples(100, 0)), 102); }, false},
        WavCase{"RiffSizeAbsurd",
                [] { return WithRiffSize(Wav(kPcm8Mono, Samples(100)), 0xFFFFFFF0); }, false},
        WavCase{"RiffSizeZero", [] { return WithRiffSize(Wav(kPcm8Mono, Samples(100)), 0); },
                false},
        WavCase{"ChunkSizeLies",
                [] {
                    // Offset 16 is the size field of the LIST chunk that follows the 12-byte RIFF
                    // header, set far past the end of the file.
                    Bytes file = Wav(kPcm8Mono, Samples(100), Chunk("LIST", Bytes(8, 'x')));
                    Set32(file, 16, 0x40000000);
                    return file;
                },
                false},
        WavCase{"NoFormat", [] { return Riff({Chunk("data", Samples(100))}); }, false},
        WavCase{"NoData", [] { return Riff({Chunk("fmt ", FmtBody(kPcm8Mono))}); }, false},
        WavCase{"NoSamples", [] { return Wav(kPcm8Mono, {}); }, false},
        WavCase{"NoChannels", [] { return Fields(kPcm8Mono, [](Fmt& f) { f.channels = 0; }); },
                false},
        WavCase{"NoRate", [] { return Fields(kPcm8Mono, [](Fmt& f) { f.rate = 0; }); }, false},
        WavCase{"TwelveBitPcm", [] { return Fields(kPcm16Stereo, [](Fmt& f) { f.bits = 12; }); },
                false},
        WavCase{"BlockAlignWrong",
                [] { return Fields(kPcm16Stereo, [](Fmt& f) { f.blockAlign = 3; }); }, false},
        WavCase{"Mp3Encoded", [] { return Fields(kPcm8Mono, [](Fmt& f) { f.encoding = 0x55; }); },
                false},
        WavCase{"FormatTooShort",
                [] {
                    // Cut to 14 bytes, short of the 16 common fields.
                    return Riff(
                        {Chunk("fmt ", Cut(FmtBody(kPcm8Mono), 14)), Chunk("data", Samples(100))});
                },
                false},
        // Rates no sound card plays: a few bytes at 3 Hz would last minutes
        // once the mixer holds them at 44.1 kHz.
        WavCase{"ThreeHertzEightChannels", [] { return ThreeHertz(8); }, false},
        WavCase{"ThreeHertzMono", [] { return ThreeHertz(1); }, false},
        WavCase{"RateJustBelowTheLowest", [] { return AtRate(999); }, false},
        WavCase{"LowestRate", [] { return AtRate(1000); }, true},
        WavCase{"HighestRate", [] { return AtRate(384000); }, true},
        WavCase{"RateJustAboveTheHighest", [] { return AtRate(384001); }, false},
        // What the mixer keeps: 8 MiB of 44.1 kHz stereo, as it is stored.
        WavCase{"AsMuchAsTheMixerKeeps", [] { return StereoFrames(kMixerKeepsFrames); }, true},
        WavCase{"OneFrameMoreThanTheMixerKeeps", [] { return StereoFrames(kMixerKeepsFrames + 1); },
                false},
        // 22.05 kHz mono is kept in four times its size, but SDL converts it
        // in a buffer of 16 times: the conversion's bound counts first.
        WavCase{"CheapEnoughToConvert", [] { return Mono22k(3); }, true},
        WavCase{"TooCostlyToConvert", [] { return Mono22k(5); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

std::string ReadLog(const std::filesystem::path& dir) {
    std::ifstream in(dir / "Log.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Refused from their headers alone, at once, and the log says why; the
// same two files once took the start seconds and hundreds of megabytes.
TEST_F(SoundTest, CostlySoundsAreRefusedAtOnceAndLogged) {
    // Times only the two 3 Hz files; the larger refusals are checked for their log lines alone.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadSoundFile(Write("1.wav", ThreeHertz(8)).c_str(), 3, -1), -1);
    EXPECT_EQ(LoadSoundFile(Write("2.wav", ThreeHertz(1)).c_str(), 3, -1), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_EQ(LoadSoundFile(Write("3.wav", StereoFrames(kMixerKeepsFrames + 1)).c_str(), 3, -1),
              -1);
    EXPECT_EQ(LoadSoundFile(Write("4.wav", Mono22k(5)).c_str(), 3, -1), -1);

    const std::string log = ReadLog(dir());
    EXPECT_NE(log.find("sound: 1.wav is refused: its rate of 3 Hz is one no sound card plays"),
              std::string::npos)
        << log;
    // 8388612 is (2097152 + 1) × 4 bytes.
    EXPECT_NE(log.find("sound: 3.wav is refused: it would take 8388612 bytes in the mixer"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("sound: 4.wav is refused: converting it would take"), std::string::npos)
        << log;
}

TEST_F(SoundTest, MissingFileAndUnknownHandlesFail) {
    // The same folder bytes as in the next test, but no folder of that name exists here, so the
    // load finds nothing.
    EXPECT_EQ(LoadSoundFile("\x91\x66\x8d\xde\\missing.wav", 3, -1), -1);
    // Neither a folder nor a FIFO in a sound's place may stop the start.
    std::filesystem::create_directory(dir() / "folder.wav");
    // A FIFO's open for reading blocks until a writer appears, so a load must not wait on one.
    ASSERT_EQ(mkfifo((dir() / "fifo.wav").c_str(), 0600), 0);
    EXPECT_EQ(LoadSoundFile("folder.wav", 3, -1), -1);
    EXPECT_EQ(LoadSoundFile("fifo.wav", 3, -1), -1);
    EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);
    EXPECT_EQ(PlaySoundHandle(-1, PLAY_BACKGROUND, 1), -1);
    EXPECT_EQ(PlaySoundHandle(0, PLAY_BACKGROUND, 1), -1);
}

TEST_F(SoundTest, LoadsFromAShiftJisPathWithBackslashes) {
    // The file is found only if the Shift JIS name and backslash map to this UTF-8 folder path.
    std::filesystem::create_directory(dir() / "素材");
    Write("素材/1.wav", Wav(kPcm8Mono, Samples(100)));
    EXPECT_GE(LoadSoundFile("\x91\x66\x8d\xde\\1.wav", 3, -1), 0);
}

// Each sound gets three buffers. The first three plays of swing sound on its buffers 0, 1 and 2;
// the fourth cuts off buffer 0 and plays it again. CutOffWatch::Take gives the channels cut off
// since the last Take.
TEST_F(SoundTest, EachPlayTakesTheNextBufferAndTheFourthRestartsTheFirst) {
    const int swing = LoadLongSound("1.wav", 3);
    const int startEnd = LoadLongSound("2.wav", 3);
    ASSERT_GE(swing, 0);
    ASSERT_GE(startEnd, 0);
    kit_testing::CutOffWatch cutOffs;
    ASSERT_EQ(PlaySoundHandle(startEnd, PLAY_BACKGROUND, 1), 0);
    for (int play = 0; play < 3; ++play) {
        ASSERT_EQ(PlaySoundHandle(swing, PLAY_BACKGROUND, 1), 0);
        EXPECT_TRUE(kit_testing::IsChannelSounding(kit_testing::SoundChannel(swing, play)));
    }
    EXPECT_TRUE(cutOffs.Take().empty());
    ASSERT_EQ(PlaySoundHandle(swing, PLAY_BACKGROUND, 1), 0);
    EXPECT_EQ(cutOffs.Take(), std::vector<int>{kit_testing::SoundChannel(swing, 0)});
    for (int buffer = 0; buffer < 3; ++buffer) {
        EXPECT_TRUE(kit_testing::IsChannelSounding(kit_testing::SoundChannel(swing, buffer)));
    }
    // Swings never cut off the start-and-end sound.
    EXPECT_TRUE(kit_testing::IsChannelSounding(kit_testing::SoundChannel(startEnd, 0)));
}

TEST_F(SoundTest, BufferCountsAreCappedAtTenAndAtLeastOne) {
    struct Case {
        int asked;
        int made;
    };
    // Requests below 1 become 1 and requests above 10 become 10; the same file is loaded once per
    // case, each time as a new handle.
    const Case cases[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 3}, {10, 10}, {11, 10}, {1000, 10}};
    std::vector<int> sounds;
    for (const Case& c : cases) {
        const int sound = LoadLongSound("s.wav", c.asked);
        ASSERT_GE(sound, 0);
        EXPECT_EQ(kit_testing::SoundBufferCount(sound), c.made) << c.asked;
        sounds.push_back(sound);
    }
    // Played round, each sound cuts off its own first play, and only that,
    // on the play after it has used every buffer once.
    kit_testing::CutOffWatch cutOffs;
    // Plays each sound exactly as many times as it has buffers with no cut-off, then once more,
    // which must cut off buffer 0 alone.
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        for (int play = 0; play < cases[i].made; ++play) {
            ASSERT_EQ(PlaySoundHandle(sounds[i], PLAY_BACKGROUND, 1), 0);
        }
        EXPECT_TRUE(cutOffs.Take().empty()) << cases[i].asked;
        ASSERT_EQ(PlaySoundHandle(sounds[i], PLAY_BACKGROUND, 1), 0);
        EXPECT_EQ(cutOffs.Take(), std::vector<int>{kit_testing::SoundChannel(sounds[i], 0)})
            << cases[i].asked;
    }
}

TEST_F(SoundTest, StartsAfreshAfterARestart) {
    // Handle 0 works before the restart. It fails after EndLibrary, and it fails again after
    // InitLibrary until a new load gives out 0 again, on channel 0.
    ASSERT_EQ(LoadLongSound("1.wav", 3), 0);
    ASSERT_EQ(PlaySoundHandle(0, PLAY_BACKGROUND, 1), 0);
    EndLibrary();
    EXPECT_EQ(PlaySoundHandle(0, PLAY_BACKGROUND, 1), -1);
    ASSERT_EQ(InitLibrary(), 0);
    EXPECT_EQ(PlaySoundHandle(0, PLAY_BACKGROUND, 1), -1);
    EXPECT_EQ(LoadLongSound("1.wav", 3), 0);
    EXPECT_EQ(kit_testing::SoundChannel(0, 0), 0);
    EXPECT_EQ(PlaySoundHandle(0, PLAY_BACKGROUND, 1), 0);
}

// A machine without sound: the default device does not open.
class NoAudioTest : public SoundTest {
  protected:
    void SetUp() override {
        // Keeps the old value before overwriting it; an unset variable is restored as an empty
        // string.
        previous_ = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        // Runs after the variable is set, so the kit starts with a driver that does not exist.
        SoundTest::SetUp();
    }
    void TearDown() override {
        SoundTest::TearDown();
        setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }

  private:
    std::string previous_;
};

TEST_F(NoAudioTest, EveryLoadFailsAndTheKitRunsSilent) {
    const std::string path = Write("1.wav", Wav(kPcm8Mono, Samples(100)));
    // Fails for any buffer count, and handle 0 then plays nothing.
    EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);
    EXPECT_EQ(LoadSoundFile(path.c_str(), 1, -1), -1);
    EXPECT_EQ(PlaySoundHandle(0, PLAY_BACKGROUND, 1), -1);
}

}  // namespace

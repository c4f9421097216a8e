#include "sound_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "file_bytes.h"
#include "internal.h"
#include "wav_check.h"

namespace {

struct MixerFormat {
    int rate;
    SDL_AudioFormat format;
    int channels;
};

// What the mixer obtained from the device, which may differ from what the
// kit asked for.
MixerFormat Mixer() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    return {rate, format, channels};
}

std::uint64_t SampleBytes(SDL_AudioFormat format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

// Sets up `cvt` and returns the bytes SDL converts in: the decoded samples
// times the growth SDL allows for, or the samples alone when they are already
// in the mixer's format. Nothing when SDL cannot convert them.
std::optional<std::uint64_t> ConversionBytes(SDL_AudioCVT& cvt, SDL_AudioFormat format,
                                             int channels, int rate, std::uint64_t decodedBytes,
                                             const MixerFormat& mixer) {
    const int needed =
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, mixer.format,
                          static_cast<Uint8>(mixer.channels), mixer.rate);
    if (needed < 0) return std::nullopt;
    return needed == 0 ? decodedBytes : decodedBytes * static_cast<std::uint64_t>(cvt.len_mult);
}

std::string Describe(const char* format, std::uint64_t a, std::uint64_t b, std::uint64_t c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b), static_cast<unsigned long long>(c));
    return text;
}

// Empty when the mixer can afford the sound, else why not.
std::string WhyUnaffordable(const kit::WavSamples& samples, const MixerFormat& mixer) {
    if (samples.rate < kit::kLowestSoundRate || samples.rate > kit::kHighestSoundRate) {
        return Describe("its rate of %llu Hz is one no sound card plays (%llu to %llu Hz)",
                        samples.rate, kit::kLowestSoundRate, kit::kHighestSoundRate);
    }
    const std::uint64_t frames =
        (samples.frames * static_cast<std::uint64_t>(mixer.rate) + samples.rate - 1) / samples.rate;
    const std::uint64_t kept =
        frames * static_cast<std::uint64_t>(mixer.channels) * SampleBytes(mixer.format);
    if (kept > kit::kMaxSoundBytes) {
        return Describe("it would take %llu bytes in the mixer, more than the %llu a sound may",
                        kept, kit::kMaxSoundBytes);
    }
    SDL_AudioCVT cvt;
    const std::optional<std::uint64_t> converting = ConversionBytes(
        cvt, samples.decodedFormat, samples.channels, static_cast<int>(samples.rate),
        samples.frames * samples.channels * SampleBytes(samples.decodedFormat), mixer);
    if (!converting) return std::string("the mixer cannot take it: ") + SDL_GetError();
    if (*converting > kit::kMaxConversionBytes) {
        return Describe("converting it would take %llu bytes, more than the %llu a sound may",
                        *converting, kit::kMaxConversionBytes);
    }
    return {};
}

// What SDL reads in place of the file: a RIFF header, the file's format
// chunk and the header of its samples from memory, then the samples straight
// from the file. So SDL sees exactly the structure that was checked, never
// reads the chunks around it, and the samples are held once, by SDL.
struct CompactWav {
    std::vector<std::uint8_t> head;
    int fd;
    std::uint64_t dataOffset;
    std::uint64_t dataSize;
    std::uint64_t size;  // the head, the samples and their pad byte
    std::uint64_t position = 0;
};

void PutLe32(std::vector<std::uint8_t>& bytes, std::uint64_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void PutId(std::vector<std::uint8_t>& bytes, const char* id) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(id[i]));
}

CompactWav Compact(const kit::WavSamples& samples, int fd) {
    const std::uint64_t formatSize = samples.format.size();
    const std::uint64_t dataSize = samples.dataSize;
    CompactWav wav{{}, fd, samples.dataOffset, dataSize, 0};
    PutId(wav.head, "RIFF");
    PutLe32(wav.head, 4 + 8 + formatSize + (formatSize & 1) + 8 + dataSize + (dataSize & 1));
    PutId(wav.head, "WAVE");
    PutId(wav.head, "fmt ");
    PutLe32(wav.head, formatSize);
    wav.head.insert(wav.head.end(), samples.format.begin(), samples.format.end());
    if (formatSize & 1) wav.head.push_back(0);
    PutId(wav.head, "data");
    PutLe32(wav.head, dataSize);
    wav.size = wav.head.size() + dataSize + (dataSize & 1);
    return wav;
}

CompactWav& Of(SDL_RWops* rw) {
    return *static_cast<CompactWav*>(rw->hidden.unknown.data1);
}

Sint64 CompactSize(SDL_RWops* rw) {
    return static_cast<Sint64>(Of(rw).size);
}

Sint64 CompactSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    CompactWav& wav = Of(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(wav.position)
                                                : static_cast<Sint64>(wav.size);
    if (base + offset < 0) return SDL_SetError("seek before the start");
    wav.position = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

size_t CompactRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
    CompactWav& wav = Of(rw);
    if (size == 0 || wav.position >= wav.size) return 0;
    const std::uint64_t want = std::min<std::uint64_t>(size * count, wav.size - wav.position);
    auto* out = static_cast<std::uint8_t*>(to);
    const std::uint64_t dataStart = wav.head.size();
    const std::uint64_t dataEnd = dataStart + wav.dataSize;
    std::uint64_t done = 0;
    while (done < want) {
        const std::uint64_t at = wav.position + done;
        std::uint64_t part = 0;
        if (at < dataStart) {
            part = std::min(want - done, dataStart - at);
            std::memcpy(out + done, wav.head.data() + at, part);
        } else if (at < dataEnd) {
            part = std::min(want - done, dataEnd - at);
            // A file cut short meanwhile reads as samples that end early.
            if (kit::ReadAt(wav.fd, wav.dataOffset + (at - dataStart), {out + done, part})) break;
        } else {
            part = 1;
            out[done] = 0;  // the pad byte
        }
        done += part;
    }
    wav.position += done;
    return done / size;
}

size_t RefuseWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("read only");
    return 0;
}

int CloseReader(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* Reader(CompactWav& wav) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->size = CompactSize;
    rw->seek = CompactSeek;
    rw->read = CompactRead;
    rw->write = RefuseWrite;
    rw->close = CloseReader;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &wav;
    return rw;
}

// Takes `samples` (decoded by SDL, `length` bytes as `spec` says) into the
// mixer's format, converting them where they lie: the buffer grows to what
// SDL needs for it and shrinks to the result.
Mix_Chunk* ToMixerChunk(Uint8* samples, Uint32 length, const SDL_AudioSpec& spec,
                        const MixerFormat& mixer, const std::string& path) {
    SDL_AudioCVT cvt;
    const std::optional<std::uint64_t> converting =
        ConversionBytes(cvt, spec.format, spec.channels, spec.freq, length, mixer);
    if (!converting || *converting > kit::kMaxConversionBytes) {
        kit::Log("sound: %s cannot be converted for the mixer", path.c_str());
        SDL_free(samples);
        return nullptr;
    }
    if (cvt.needed) {
        auto* buffer = static_cast<Uint8*>(SDL_realloc(samples, *converting));
        if (buffer == nullptr) {
            kit::Log("sound: no memory to convert %s", path.c_str());
            SDL_free(samples);
            return nullptr;
        }
        cvt.buf = buffer;
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt <= 0) {
            kit::Log("sound: %s does not convert (%s)", path.c_str(), SDL_GetError());
            SDL_free(buffer);
            return nullptr;
        }
        length = static_cast<Uint32>(cvt.len_cvt);
        auto* fitted = static_cast<Uint8*>(SDL_realloc(buffer, length));
        samples = fitted != nullptr ? fitted : buffer;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, length);
    if (chunk == nullptr) {
        kit::Log("sound: the mixer refuses %s (%s)", path.c_str(), Mix_GetError());
        SDL_free(samples);
        return nullptr;
    }
    // Owned as a chunk from Mix_LoadWAV_RW is, so that Mix_FreeChunk frees them.
    chunk->allocated = 1;
    return chunk;
}

Mix_Chunk* LoadFrom(int fd, std::uint64_t fileSize, const std::string& path) {
    const std::optional<kit::WavSamples> samples =
        kit::FindWavSamples(fileSize, [fd](std::uint64_t offset, std::span<std::uint8_t> out) {
            return kit::ReadAt(fd, offset, out) == nullptr;
        });
    if (!samples) {
        kit::Log("sound: %s is not a WAV file the kit can trust and decode", path.c_str());
        return nullptr;
    }
    const MixerFormat mixer = Mixer();
    if (const std::string why = WhyUnaffordable(*samples, mixer); !why.empty()) {
        kit::Log("sound: %s is refused: %s", path.c_str(), why.c_str());
        return nullptr;
    }
    CompactWav wav = Compact(*samples, fd);
    SDL_AudioSpec spec;
    Uint8* decoded = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(Reader(wav), 1, &spec, &decoded, &length) == nullptr) {
        kit::Log("sound: %s does not decode (%s)", path.c_str(), SDL_GetError());
        return nullptr;
    }
    // What was afforded is what the header promised; SDL must have kept to it.
    const std::uint64_t promised =
        samples->frames * samples->channels * SampleBytes(samples->decodedFormat);
    if (spec.format != samples->decodedFormat || spec.channels != samples->channels ||
        spec.freq != static_cast<int>(samples->rate) || length > promised || length == 0) {
        kit::Log("sound: %s decodes into other samples than its header promised", path.c_str());
        SDL_FreeWAV(decoded);
        return nullptr;
    }
    return ToMixerChunk(decoded, length, spec, mixer, path);
}

}  // namespace

namespace kit {

Mix_Chunk* LoadWavChunk(const std::string& path) {
    std::uint64_t fileSize = 0;
    const char* error = nullptr;
    const int fd = OpenRegularFile(path, fileSize, error);
    if (fd < 0) {
        Log("sound: cannot read %s: %s", path.c_str(), error);
        return nullptr;
    }
    Mix_Chunk* chunk = LoadFrom(fd, fileSize, path);
    close(fd);
    return chunk;
}

}  // namespace kit

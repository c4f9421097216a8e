#include "sound_file.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "compact_wav.h"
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

// The most SDL's decoder makes of the samples.
std::uint64_t DecodedBytes(const kit::WavSamples& samples) {
    return samples.frames * samples.channels * SampleBytes(samples.decodedFormat);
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
    const std::optional<std::uint64_t> converting =
        ConversionBytes(cvt, samples.decodedFormat, samples.channels,
                        static_cast<int>(samples.rate), DecodedBytes(samples), mixer);
    if (!converting) return std::string("the mixer cannot take it: ") + SDL_GetError();
    if (*converting > kit::kMaxConversionBytes) {
        return Describe("converting it would take %llu bytes, more than the %llu a sound may",
                        *converting, kit::kMaxConversionBytes);
    }
    return {};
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
    SDL_AudioSpec spec;
    Uint8* decoded = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(kit::CompactWavReader(*samples, fd), 1, &spec, &decoded, &length) ==
        nullptr) {
        kit::Log("sound: %s does not decode (%s)", path.c_str(), SDL_GetError());
        return nullptr;
    }
    // What was afforded is what the header promised; SDL must have kept to it.
    if (spec.format != samples->decodedFormat || spec.channels != samples->channels ||
        spec.freq != static_cast<int>(samples->rate) || length > DecodedBytes(*samples) ||
        length == 0) {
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

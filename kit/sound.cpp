#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "internal.h"
#include "sound_file.h"
#include "sound_testing.h"

namespace {

constexpr int kMaxBuffers = 10;

// A loaded sound plays on mixer channels of its own, one per playback
// buffer, so that its plays cut off only one another.
struct Sound {
    Mix_Chunk* chunk;
    int firstChannel;
    int bufferCount;
    int nextBuffer;
};

bool audioOpen = false;
std::vector<Sound> sounds;
int channelsInUse = 0;

}  // namespace

namespace kit {

void StartSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log("sound: no audio (%s); the game runs silent", SDL_GetError());
        return;
    }
    // 512 frames at 44.1 kHz keep a swing's sound within 12 ms of the swing.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        Log("sound: the audio device does not open (%s); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audioOpen = true;
    channelsInUse = 0;
}

void StopSound() {
    if (!audioOpen) return;
    Mix_HaltChannel(-1);
    for (const Sound& sound : sounds) Mix_FreeChunk(sound.chunk);
    sounds.clear();
    channelsInUse = 0;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
}

}  // namespace kit

int LoadSoundFile(const char* path, int bufferCount, int) {
    if (!audioOpen || path == nullptr) return -1;
    const std::string nativePath = kit::ShiftJisPathToNative(path);
    Mix_Chunk* chunk = kit::LoadWavChunk(nativePath);
    if (chunk == nullptr) return -1;
    // Fewer than one buffer would be no sound at all; take at least one.
    const int buffers = std::clamp(bufferCount, 1, kMaxBuffers);
    const int firstChannel = channelsInUse;
    if (Mix_AllocateChannels(firstChannel + buffers) < firstChannel + buffers) {
        kit::Log("sound: no mixer channels for %s", nativePath.c_str());
        Mix_AllocateChannels(firstChannel);
        Mix_FreeChunk(chunk);
        return -1;
    }
    for (int channel = firstChannel; channel < firstChannel + buffers; ++channel) {
        Mix_Volume(channel, MIX_MAX_VOLUME);
    }
    channelsInUse = firstChannel + buffers;
    sounds.push_back({chunk, firstChannel, buffers, 0});
    return static_cast<int>(sounds.size()) - 1;
}

int PlaySoundHandle(int sound, int, int) {
    if (!audioOpen || sound < 0 || sound >= static_cast<int>(sounds.size())) return -1;
    Sound& played = sounds[sound];
    const int channel = played.firstChannel + played.nextBuffer;
    played.nextBuffer = (played.nextBuffer + 1) % played.bufferCount;
    // On a channel still sounding, SDL_mixer stops the old play and starts
    // this one from the beginning.
    return Mix_PlayChannel(channel, played.chunk, 0) == channel ? 0 : -1;
}

namespace kit_testing {
int SoundBufferCount(int sound) {
    if (sound < 0 || sound >= static_cast<int>(sounds.size())) return 0;
    return sounds[sound].bufferCount;
}
int SoundChannel(int sound, int buffer) {
    if (buffer < 0 || buffer >= SoundBufferCount(sound)) return -1;
    return sounds[sound].firstChannel + buffer;
}
}  // namespace kit_testing

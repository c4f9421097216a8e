// What the kit's own tests may ask of its sounds.
#pragma once

#include <vector>

namespace kit_testing {

// The playback buffers of a loaded sound, and the mixer channel that plays
// each; 0 and -1 for a value that names no sound.
int SoundBufferCount(int sound);
int SoundChannel(int sound, int buffer);

bool IsChannelSounding(int channel);

// While one of these lives, the mixer's report of every play stopped before
// its end (a restart is one) is collected, whichever thread stops it.
class CutOffWatch {
  public:
    CutOffWatch();
    ~CutOffWatch();
    CutOffWatch(const CutOffWatch&) = delete;
    CutOffWatch& operator=(const CutOffWatch&) = delete;
    // The channels cut off since the last call, in order.
    std::vector<int> Take();
};

}  // namespace kit_testing

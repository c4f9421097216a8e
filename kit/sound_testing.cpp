/*
 * Collects, for tests, the channels SDL_mixer reports as finished while a CutOffWatch lives. The
 * mixer's callback may run on another thread, so a mutex guards the list.
 */
#include "sound_testing.h"

#include <SDL_mixer.h>

#include <mutex>
#include <utility>

namespace {
std::mutex cutOffMutex;
std::vector<int> cutOffChannels;

void RecordCutOff(int channel) {
    std::lock_guard lock(cutOffMutex);
    cutOffChannels.push_back(channel);
}
}  // namespace

namespace kit_testing {

bool IsChannelSounding(int channel) {
    return channel >= 0 && Mix_Playing(channel) != 0;
}

CutOffWatch::CutOffWatch() {
    // Drops any reports left over from an earlier watch.
    Take();
    Mix_ChannelFinished(&RecordCutOff);
}
CutOffWatch::~CutOffWatch() {
    Mix_ChannelFinished(nullptr);
}
std::vector<int> CutOffWatch::Take() {
    std::lock_guard lock(cutOffMutex);
    return std::exchange(cutOffChannels, {});
}

}  // namespace kit_testing

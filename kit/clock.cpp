#include <ctime>

#include "internal.h"

// The system's monotonic clock, in milliseconds since boot, wrapping at 2^32.
std::int32_t GetMilliseconds(int) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

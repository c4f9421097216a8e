// Reading the files the game names: pictures and sounds arrive whole, as
// bytes, and their formats are read from those bytes little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// Reads a regular file of at most 256 MB into `bytes`. Returns nullptr, or
// why the file cannot be had. A FIFO or a device in the file's place is
// refused without waiting on it.
const char* ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

inline std::uint16_t ReadLe16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t ReadLe32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

}  // namespace kit

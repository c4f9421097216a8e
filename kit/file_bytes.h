// Reading the files the game names: pictures arrive whole, as bytes; sounds
// a piece at a time, their samples only once the rest has been checked. Their
// formats are read from those bytes little-endian.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit {

// Opens a regular file for reading; a FIFO or a device in the file's place is
// refused without waiting on it. Returns the descriptor and fills `size`, or
// returns -1 with why in `error`.
int OpenRegularFile(const std::string& path, std::uint64_t& size, const char*& error);

// Fills `out` from the file at `offset`. Returns nullptr, or why it cannot.
const char* ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out);

// Reads a regular file of at most 256 MB into `bytes`. Returns nullptr, or
// why the file cannot be had.
const char* ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

inline std::uint16_t ReadLe16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t ReadLe32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

}  // namespace kit

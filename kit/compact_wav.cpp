/*
 * Presents SDL with a read-only stream shaped like a minimal WAV file. Compact builds the RIFF
 * header, the format chunk and the data chunk header in memory. CompactWavReader wraps them in an
 * SDL_RWops whose callbacks share one CompactWav through data1. Reads take the head from memory,
 * the samples from the file at their own offset, and a zero pad byte after an odd-length data
 * chunk.
 */
#include "compact_wav.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "file_bytes.h"

namespace {

// One reader's state: the built head, the descriptor, where the samples lie in the file, the total
// size presented, and a read position that a seek may leave past that size.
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
    // Counts everything after this field: "WAVE", both chunk headers, and both bodies with their
    // pad bytes. A 16-byte format with 1001 sample bytes gives 4 + 8 + 16 + 0 + 8 + 1001 + 1 =
    // 1038.
    PutLe32(wav.head, 4 + 8 + formatSize + (formatSize & 1) + 8 + dataSize + (dataSize & 1));
    PutId(wav.head, "WAVE");
    PutId(wav.head, "fmt ");
    PutLe32(wav.head, formatSize);
    wav.head.insert(wav.head.end(), samples.format.begin(), samples.format.end());
    if (formatSize & 1) wav.head.push_back(0);
    PutId(wav.head, "data");
    PutLe32(wav.head, dataSize);
    // With a 16-byte format the head is 44 bytes, so 1001 sample bytes give 44 + 1001 + 1 = 1046.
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
    // Never reads beyond the presented size. The loop below serves the request in up to three
    // parts, one per region.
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
            // Reached only when dataSize is odd, since only then does size end one byte past
            // dataEnd.
            part = 1;
            out[done] = 0;  // the pad byte
        }
        done += part;
    }
    wav.position += done;
    // Whole items only; the bytes of a partial item still move the position.
    return done / size;
}

size_t RefuseWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("read only");
    return 0;
}

int CompactClose(SDL_RWops* rw) {
    // Frees the state that CompactWavReader allocated with new.
    delete &Of(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

namespace kit {

SDL_RWops* CompactWavReader(const WavSamples& samples, int fd) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->size = CompactSize;
    rw->seek = CompactSeek;
    rw->read = CompactRead;
    rw->write = RefuseWrite;
    rw->close = CompactClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new CompactWav(Compact(samples, fd));
    return rw;
}

}  // namespace kit

#include "score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The score goes through the system's own file calls rather than stdio: a
// save must reach the disk whole or not at all, which needs fsync and rename.

namespace {

constexpr char kScoreFile[] = "save.save";
// Only one copy of the game runs at a time, so one fixed name suffices; a
// leftover from a run killed mid-save is simply replaced.
constexpr char kTempFile[] = "save.save.tmp";
constexpr std::size_t kScoreBytes = 4;

// Stops at the end of the file or at the first error, keeping what came in.
void ReadUpTo(int fd, unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        done += static_cast<std::size_t>(got);
    }
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// A file without any write bit is the player's way of freezing the score,
// so it counts as read-only even for root, whom access() lets write anywhere.
bool MayReplace(const struct stat& existing) {
    return S_ISREG(existing.st_mode) && (existing.st_mode & 0222) != 0 &&
           access(kScoreFile, W_OK) == 0;
}

enum class Replace { kDone, kNoTempFile, kFailed };

// Writes the new file beside the old one and renames it over, so a crash, a
// kill or a full disk leaves either the old four bytes or the new ones.
// `existing` is null when there is no file yet: the kernel then gives the new
// one the ordinary 0666 less umask; a replaced file keeps its owner and mode.
Replace ReplaceAtomically(const unsigned char* bytes, const struct stat* existing) {
    unlink(kTempFile);
    int fd = open(kTempFile, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return Replace::kNoTempFile;
    if (existing != nullptr) {
        // Both may fail for an ordinary user (chown) and that is fine: the
        // file is still the player's and readable as before.
        (void)fchown(fd, existing->st_uid, existing->st_gid);
        (void)fchmod(fd, existing->st_mode & 0777);
    }
    bool written = WriteAll(fd, bytes, kScoreBytes) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (written && rename(kTempFile, kScoreFile) == 0) return Replace::kDone;
    unlink(kTempFile);
    return Replace::kFailed;
}

// For a writable file in a folder that takes no new files (no write access
// to it), where a rename cannot work but the player's score must still be
// kept: the new bytes go over the old ones before the file is cut to four
// bytes, so it is never left empty.
void OverwriteInPlace(const unsigned char* bytes) {
    int fd = open(kScoreFile, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    if (WriteAll(fd, bytes, kScoreBytes) && ftruncate(fd, kScoreBytes) == 0) fsync(fd);
    close(fd);
}

}  // namespace

bool LoadHighScore(GameState& state) {
    // Non-blocking so that a FIFO of that name cannot hang the start.
    int fd = open(kScoreFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    // Bytes the file does not have stay 0: a short file gives the unsigned
    // value of the bytes it has, an empty one 0.
    unsigned char bytes[kScoreBytes] = {};
    ReadUpTo(fd, bytes, kScoreBytes);
    close(fd);
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < kScoreBytes; ++k) value |= std::uint32_t{bytes[k]} << (8 * k);
    state.highScore = static_cast<std::int32_t>(value);
    return true;
}

void SaveHighScore(const GameState& state) {
    const auto value = static_cast<std::uint32_t>(state.highScore);
    unsigned char bytes[kScoreBytes];
    for (std::size_t k = 0; k < kScoreBytes; ++k) bytes[k] = (value >> (8 * k)) & 0xFF;

    struct stat existing;
    if (stat(kScoreFile, &existing) != 0) {
        if (errno == ENOENT) ReplaceAtomically(bytes, nullptr);
        return;
    }
    if (!MayReplace(existing)) return;
    if (ReplaceAtomically(bytes, &existing) == Replace::kNoTempFile) OverwriteInPlace(bytes);
}

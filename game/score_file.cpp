#include "score_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// The score goes through the system's own file calls rather than stdio: a
// save must reach the disk whole or not at all, which needs fsync and rename.

namespace {

constexpr char kScoreFile[] = "save.save";
// Only one copy of the game runs at a time, so one fixed name beside the
// score file suffices; a leftover from a run killed mid-save is replaced.
constexpr char kTempSuffix[] = ".tmp";
constexpr std::size_t kScoreBytes = 4;
// As many links as the kernel follows in one path before it calls it a loop.
constexpr int kMostLinks = 40;

// Stops at the end of the file or at the first error, keeping what came in.
// False on an error.
bool ReadUpTo(int fd, unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        done += static_cast<std::size_t>(got);
    }
    return true;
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

// The file that save.save stands for. Players keep it in a synced folder
// through a symbolic link, so a save must replace the file at the end of
// the link chain, never the link itself.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat info {};
};

// Follows save.save's links one by one: a relative link is read against the
// folder of the link that holds it, as the kernel does. A dangling link ends
// at the file it names, which a save then creates. False on a loop or a
// link that cannot be read.
bool FindTarget(Target& target) {
    std::filesystem::path path = kScoreFile;
    for (int links = 0; links <= kMostLinks; ++links) {
        if (lstat(path.c_str(), &target.info) != 0) {
            target.path = path;
            target.exists = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.path = path;
            target.exists = true;
            return true;
        }
        char linked[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), linked, sizeof linked);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof linked) return false;
        path = path.parent_path() / std::string_view(linked, static_cast<std::size_t>(length));
    }
    return false;
}

// A file without any write bit is the player's way of freezing the score,
// so it counts as read-only even for root, whom access() lets write anywhere.
bool MayReplace(const Target& target) {
    return S_ISREG(target.info.st_mode) && (target.info.st_mode & 0222) != 0 &&
           access(target.path.c_str(), W_OK) == 0;
}

// Makes a finished rename last through a power cut. A folder that cannot be
// synced only loses that guarantee, not the score already written.
void SyncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

enum class Replace { kDone, kNoTempFile, kFailed };

// Writes the new file beside the old one and renames it over, so a crash, a
// kill or a full disk leaves either the old four bytes or the new ones.
// Without an existing file the kernel gives the new one the ordinary 0666
// less umask; a replaced file keeps its owner and mode.
Replace ReplaceAtomically(const Target& target, const unsigned char* bytes) {
    // The name is ours even in someone else's folder, so a leftover may go;
    // unlink and O_EXCL never follow a link planted under it.
    const std::string temp = target.path.string() + kTempSuffix;
    unlink(temp.c_str());
    int fd =
        open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return Replace::kNoTempFile;
    if (target.exists) {
        // Both may fail for an ordinary user (chown) and that is fine: the
        // file is still the player's and readable as before.
        (void)fchown(fd, target.info.st_uid, target.info.st_gid);
        (void)fchmod(fd, target.info.st_mode & 0777);
    }
    bool written = WriteAll(fd, bytes, kScoreBytes) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (written && rename(temp.c_str(), target.path.c_str()) == 0) {
        SyncFolderOf(target.path);
        return Replace::kDone;
    }
    unlink(temp.c_str());
    return Replace::kFailed;
}

// For a writable file in a folder that takes no new files (no write access
// to it), where a rename cannot work but the player's score must still be
// kept: the new bytes go over the old ones before the file is cut to four
// bytes, so it is never left empty.
bool OverwriteInPlace(const Target& target, const unsigned char* bytes) {
    int fd = open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    bool written =
        WriteAll(fd, bytes, kScoreBytes) && ftruncate(fd, kScoreBytes) == 0 && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    return written;
}

}  // namespace

bool LoadHighScore(GameState& state) {
    // Non-blocking so that a FIFO of that name cannot hang the start.
    int fd = open(kScoreFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only a missing file (or a link to one) is free to be written.
        state.scoreFileUnreadable = errno != ENOENT;
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        state.scoreFileUnreadable = true;
        return false;
    }
    // Bytes the file does not have stay 0: a short file gives the unsigned
    // value of the bytes it has, an empty one 0, and so does a read error
    // for the bytes after it.
    unsigned char bytes[kScoreBytes] = {};
    state.scoreFileUnreadable = !ReadUpTo(fd, bytes, kScoreBytes);
    close(fd);
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < kScoreBytes; ++k) value |= std::uint32_t{bytes[k]} << (8 * k);
    state.highScore = static_cast<std::int32_t>(value);
    return true;
}

bool SaveHighScore(const GameState& state) {
    if (state.scoreFileUnreadable) return false;
    const auto value = static_cast<std::uint32_t>(state.highScore);
    unsigned char bytes[kScoreBytes];
    for (std::size_t k = 0; k < kScoreBytes; ++k) bytes[k] = (value >> (8 * k)) & 0xFF;

    Target target;
    if (!FindTarget(target)) return false;
    if (target.exists && !MayReplace(target)) return false;
    switch (ReplaceAtomically(target, bytes)) {
        case Replace::kDone:
            return true;
        case Replace::kNoTempFile:
            // A missing file has nothing to overwrite.
            return target.exists && OverwriteInPlace(target, bytes);
        case Replace::kFailed:
            return false;
    }
    return false;
}

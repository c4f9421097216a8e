/*
 * Opens and reads files through POSIX descriptors. OpenRegularFile refuses anything but a regular
 * file. ReadAt repeats pread until its span is full. ReadWholeFile joins the two under a size cap.
 * Failures come back as strerror text or fixed messages.
 */
#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// No picture or sound file the kit reads whole is larger than this.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

}  // namespace

namespace kit {

int OpenRegularFile(const std::string& path, std::uint64_t& size, const char*& error) {
    // Non-blocking so that a FIFO in place of a picture or sound cannot hang the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
    } else {
        // The size is taken only once, here. A file that shrinks later makes ReadAt report it
        // short.
        size = static_cast<std::uint64_t>(info.st_size);
        return fd;
    }
    close(fd);
    return -1;
}

const char* ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        // A read interrupted by a signal is retried. A read of zero bytes before the span is full
        // means the file ended early.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got < 0 ? std::strerror(errno) : "shorter than its size";
        done += static_cast<std::size_t>(got);
    }
    return nullptr;
}

const char* ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::uint64_t size = 0;
    const char* error = nullptr;
    const int fd = OpenRegularFile(path, size, error);
    if (fd < 0) return error;
    // Files above 256 MB are refused before any buffer is allocated.
    if (size > kMaxFileBytes) {
        error = "too large";
    } else {
        bytes.resize(static_cast<std::size_t>(size));
        error = ReadAt(fd, 0, bytes);
    }
    close(fd);
    return error;
}

}  // namespace kit

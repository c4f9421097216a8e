#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// No picture or sound file the kit accepts is larger than this.
constexpr off_t kMaxFileBytes = off_t{256} << 20;

}  // namespace

namespace kit {

const char* ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Non-blocking so that a FIFO in place of a picture or sound cannot hang the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    const char* error = nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
    } else if (info.st_size > kMaxFileBytes) {
        error = "too large";
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                error = got < 0 ? std::strerror(errno) : "shorter than its size";
                break;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    close(fd);
    return error;
}

}  // namespace kit

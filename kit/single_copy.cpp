#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core.h"
#include "internal.h"

// One copy at a time, per user: an flock on a file named after the window
// class. The system drops the lock with the process, so a crash never leaves
// a stale one, and the file is never removed (removing a lock file races with
// a copy that has just opened it).
namespace {

int lockFd = -1;

// A folder only this user can write to, and not a link someone else planted.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    if (path.empty() || path[0] != '/' || lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 022) == 0;
}

bool MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsPrivateFolder(path);
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

}  // namespace

namespace kit {

std::string LockDirectory() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        if (IsPrivateFolder(runtime)) return runtime;
    }
    // No usable runtime folder (a bare X server, su, cron): a private folder
    // in the user's cache, never a guessable name in a shared folder.
    std::string cache;
    if (const char* xdgCache = std::getenv("XDG_CACHE_HOME");
        xdgCache != nullptr && xdgCache[0] == '/') {
        cache = xdgCache;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        cache = home + "/.cache";
        mkdir(cache.c_str(), 0700);
    }
    const std::string folder = cache + "/kit-locks";
    return MakePrivateFolder(folder) ? folder : std::string{};
}

// Bytes of the class that are not plain letters or digits are spelled out as
// %XX, so that any class names one file in the lock folder and nothing else.
std::string LockFileName(const std::string& windowClass) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string name = "window-class-";
    for (const unsigned char c : windowClass) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 0xF];
        }
    }
    return name + ".lock";
}

LockResult AcquireSingleCopyLock(const std::string& windowClass) {
    ReleaseSingleCopyLock();
    const std::string folder = LockDirectory();
    if (folder.empty()) {
        Log("Single copy: no private folder for the lock; starting without it");
        return LockResult::kUnavailable;
    }
    const std::string path = folder + "/" + LockFileName(windowClass);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log("Single copy: cannot open %s (%s); starting without it", path.c_str(),
            std::strerror(errno));
        return LockResult::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return LockResult::kHeldElsewhere;
        Log("Single copy: cannot lock %s (%s); starting without it", path.c_str(),
            std::strerror(error));
        return LockResult::kUnavailable;
    }
    lockFd = fd;
    return LockResult::kAcquired;
}

void ReleaseSingleCopyLock() {
    if (lockFd < 0) return;
    close(lockFd);
    lockFd = -1;
}

}  // namespace kit

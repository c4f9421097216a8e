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
// a copy that has just opened it). Where the user has no private folder for
// that file, the working folder itself is locked instead: copies that share
// it share the score file, and those must never run side by side.
namespace {

int lockFd = -1;

// A folder only this user can write to, and not a link someone else planted.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    if (path.empty() || path[0] != '/' || lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 022) == 0;
}

// Empty when the folder is ours alone, else why it cannot be used.
std::string MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return path + " cannot be made (" + std::strerror(errno) + ")";
    }
    return IsPrivateFolder(path) ? std::string{} : path + " is not private to the user";
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

// Keeps the lock on `fd` for the process's life; on failure the descriptor
// is closed, and `why` says what went wrong unless another copy holds it.
kit::LockResult HoldLock(int fd, const std::string& what, std::string& why) {
    if (fd < 0) {
        why = "cannot open " + what + " (" + std::strerror(errno) + ")";
        return kit::LockResult::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return kit::LockResult::kHeldElsewhere;
        why = "cannot lock " + what + " (" + std::strerror(error) + ")";
        return kit::LockResult::kUnavailable;
    }
    lockFd = fd;
    return kit::LockResult::kAcquired;
}

kit::LockResult LockInPrivateFolder(const std::string& windowClass, std::string& why) {
    const std::string folder = kit::LockDirectory(&why);
    if (folder.empty()) return kit::LockResult::kUnavailable;
    const std::string path = folder + "/" + kit::LockFileName(windowClass);
    return HoldLock(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600), path, why);
}

}  // namespace

namespace kit {

std::string LockDirectory(std::string* whyNone) {
    std::string why = "XDG_RUNTIME_DIR is not set";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        if (IsPrivateFolder(runtime)) return runtime;
        why = std::string("XDG_RUNTIME_DIR (") + runtime + ") is not a folder private to the user";
    }
    // No usable runtime folder (a bare X server, su, cron): a private folder
    // in the user's cache, never a guessable name in a shared folder.
    std::string cache;
    if (const char* xdgCache = std::getenv("XDG_CACHE_HOME");
        xdgCache != nullptr && xdgCache[0] == '/') {
        cache = xdgCache;
    } else if (const std::string home = HomeFolder(); !home.empty()) {
        cache = home + "/.cache";
        mkdir(cache.c_str(), 0700);
    }
    const std::string problem =
        cache.empty() ? "there is no home folder" : MakePrivateFolder(cache + "/kit-locks");
    if (problem.empty()) return cache + "/kit-locks";
    if (whyNone != nullptr) *whyNone = why + ", and " + problem;
    return {};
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
    std::string why;
    const LockResult usual = LockInPrivateFolder(windowClass, why);
    if (usual != LockResult::kUnavailable) return usual;
    Log("Single copy: %s; locking the working folder instead", why.c_str());
    const LockResult folder =
        HoldLock(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), "the working folder", why);
    if (folder == LockResult::kUnavailable) {
        Log("Single copy: %s; starting without a lock", why.c_str());
    }
    return folder;
}

void ReleaseSingleCopyLock() {
    if (lockFd < 0) return;
    close(lockFd);
    lockFd = -1;
}

}  // namespace kit

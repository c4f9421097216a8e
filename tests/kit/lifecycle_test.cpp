#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core.h"
#include "internal.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_testing.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `body` with the process's standard error going to a file, and
// returns what was written there.
template <typename Body>
std::string CaptureStderr(const fs::path& file, Body body) {
    std::fflush(stderr);
    const int saved = dup(2);
    const int sink = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(sink, 2);
    close(sink);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return ReadFile(file);
}

class VideoDriver {
  public:
    explicit VideoDriver(const char* name) { setenv("SDL_VIDEODRIVER", name, 1); }
    ~VideoDriver() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

class LogSwitch {
  public:
    explicit LogSwitch(int enabled) { EnableLogFile(enabled); }
    ~LogSwitch() { EnableLogFile(1); }
};

TEST(Start, VideoThatCannotStartRefusesQuietly) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    const fs::path errors = scratch.path() / "stderr.txt";
    {
        const VideoDriver missing("no-such-driver");
        std::string printed = CaptureStderr(errors, [] { EXPECT_EQ(InitLibrary(), -1); });
        EXPECT_EQ(printed, "");
        EXPECT_NE(ReadFile(scratch.path() / "Log.txt").find("video cannot start"),
                  std::string::npos);
    }
    // A refused start leaves nothing running, and the next one can succeed.
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_EQ(kit::TargetPixels(), nullptr);
    ASSERT_EQ(InitLibrary(), 0);
    EndLibrary();
}

// With no display to show a picture on, the start is refused rather than
// running off screen where nobody sees it.
TEST(Start, NoDisplayRefusesQuietly) {
    if (fs::exists("/dev/dri")) GTEST_SKIP() << "a console display may be reachable here";
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const std::string printed = CaptureStderr(scratch.path() / "stderr.txt", [] {
        EXPECT_EQ(InitLibrary(), -1);
        unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(InitLibrary(), -1);
    });
    EXPECT_EQ(printed, "");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
}

TEST(Start, LogSwitchedOffTouchesNoLogFile) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    const LogSwitch off(0);
    {
        const VideoDriver missing("no-such-driver");
        EXPECT_EQ(InitLibrary(), -1);
    }
    ASSERT_EQ(InitLibrary(), 0);
    kit::Log("a diagnostic line");
    PresentBackScreen();
    ProcessMessage();
    EndLibrary();
    EXPECT_FALSE(fs::exists(scratch.path() / "Log.txt"));

    // An old log stays exactly as it was: not deleted, not emptied.
    std::ofstream(scratch.path() / "Log.txt") << "from an earlier run\n";
    ASSERT_EQ(InitLibrary(), 0);
    kit::Log("a diagnostic line");
    EndLibrary();
    EXPECT_EQ(ReadFile(scratch.path() / "Log.txt"), "from an earlier run\n");
}

TEST(Start, LogOnStartsAfreshAndKeepsTheKitsLines) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    std::ofstream(scratch.path() / "Log.txt") << "from an earlier run\n";
    ASSERT_EQ(InitLibrary(), 0);
    kit::Log("picture %d missing", 3);
    EndLibrary();
    EXPECT_EQ(ReadFile(scratch.path() / "Log.txt").find("earlier"), std::string::npos);
    EXPECT_NE(ReadFile(scratch.path() / "Log.txt").find("picture 3 missing\n"), std::string::npos);
}

TEST(Start, OnlyA640By480ScreenStarts) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    EXPECT_EQ(SetScreenMode(800, 600, 16, 60), 0);
    EXPECT_EQ(InitLibrary(), -1);
    // Bad values are refused and leave the recorded mode alone.
    EXPECT_EQ(SetScreenMode(640, 480, 24, 60), -1);
    EXPECT_EQ(SetScreenMode(0, 480, 16, 60), -1);
    EXPECT_EQ(InitLibrary(), -1);
    EXPECT_EQ(SetScreenMode(640, 480, 16, 60), 0);
    EXPECT_EQ(InitLibrary(), 0);
    EndLibrary();
}

TEST(End, DoesNothingWithoutAStartOrASecondTime) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    EXPECT_EQ(EndLibrary(), 0);
    ASSERT_EQ(InitLibrary(), 0);
    EXPECT_EQ(EndLibrary(), 0);
    EXPECT_EQ(EndLibrary(), 0);
    EXPECT_EQ(kit::TargetPixels(), nullptr);
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_EQ(ProcessMessage(), -1);
    // Everything was let go: the kit starts again in the same process.
    ASSERT_EQ(InitLibrary(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EndLibrary();
}

TEST(End, PutsTheWorkingDirectoryBack) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    ASSERT_EQ(InitLibrary(), 0);
    fs::create_directory(scratch.path() / "elsewhere");
    fs::current_path(scratch.path() / "elsewhere");
    EndLibrary();
    EXPECT_EQ(fs::current_path(), scratch.path());
}

// A copy started by another process holds the lock; ours is refused while it
// lives and starts once it has been killed outright.
TEST(SingleCopy, SecondCopyIsRefusedUntilTheFirstDies) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        close(ready[0]);
        const char started = InitLibrary() == 0 ? 'y' : 'n';
        if (write(ready[1], &started, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(ready[1]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    ASSERT_EQ(started, 'y');

    EXPECT_EQ(InitLibrary(), -1);
    EXPECT_NE(ReadFile(scratch.path() / "Log.txt").find("another copy"), std::string::npos);

    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_EQ(InitLibrary(), 0);
    EndLibrary();
}

TEST(SingleCopy, LockFolderIsAlwaysPrivateToTheUser) {
    kit_test::ScratchDir scratch;
    const fs::path runtime = scratch.path() / "runtime";
    const fs::path home = scratch.path() / "home";
    fs::create_directory(runtime);
    fs::create_directory(home);
    chmod(runtime.c_str(), 0700);
    fs::create_directory_symlink(runtime, scratch.path() / "link");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    const std::string fallback = (home / ".cache/kit-locks").string();

    struct Case {
        const char* name;
        const char* runtimeDir;  // nullptr: unset
        std::string expected;
    };
    const std::string link = (scratch.path() / "link").string();
    const Case cases[] = {
        {"the user's runtime folder", runtime.c_str(), runtime.string()},
        {"no runtime folder", nullptr, fallback},
        {"a shared folder", "/tmp", fallback},
        {"a relative path", "runtime", fallback},
        {"a link", link.c_str(), fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtimeDir != nullptr) {
            setenv("XDG_RUNTIME_DIR", c.runtimeDir, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(kit::LockDirectory(), c.expected);
    }
    struct stat info {};
    ASSERT_EQ(stat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A fallback folder someone else could write to is not used, and the
    // kit can say why.
    chmod(fallback.c_str(), 0777);
    unsetenv("XDG_RUNTIME_DIR");
    std::string why;
    EXPECT_EQ(kit::LockDirectory(&why), "");
    EXPECT_EQ(why, "XDG_RUNTIME_DIR is not set, and " + fallback + " is not private to the user");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// Whether anyone holds an flock on the folder: the probe opens a description
// of its own, so the kit's lock in this same process counts as someone.
bool FolderIsLocked(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return locked;
}

// With no runtime folder and no usable home, copies that share a working
// folder (and so a score file) still keep each other out: by a lock on the
// folder itself, held while the kit runs and let go when it ends.
TEST(SingleCopy, WithoutAPrivateFolderTheWorkingFolderIsLocked) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "/nonexistent", 1);

    ASSERT_EQ(InitLibrary(), 0);
    EXPECT_TRUE(FolderIsLocked(scratch.path()));
    const std::string log = ReadFile(scratch.path() / "Log.txt");
    EXPECT_NE(log.find("XDG_RUNTIME_DIR is not set, and /nonexistent/.cache/kit-locks cannot be "
                       "made (No such file or directory); locking the working folder instead"),
              std::string::npos)
        << log;
    EndLibrary();
    EXPECT_FALSE(FolderIsLocked(scratch.path()));

    const int otherCopy = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(otherCopy, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(InitLibrary(), -1);
    EXPECT_NE(ReadFile(scratch.path() / "Log.txt").find("another copy"), std::string::npos);
    {
        // A copy in another folder has another score file: it may run.
        kit_test::ScratchDir elsewhere;
        EXPECT_EQ(InitLibrary(), 0);
        EndLibrary();
    }
    close(otherCopy);
    EXPECT_EQ(InitLibrary(), 0);
    EndLibrary();
    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
}

TEST(SingleCopy, LockFileIsNamedAfterTheWindowClass) {
    EXPECT_EQ(kit::LockFileName("s"), "window-class-s.lock");
    EXPECT_EQ(kit::LockFileName("../x y"), "window-class-%2E%2E%2Fx%20y.lock");
    EXPECT_EQ(kit::LockFileName("\x83\x5C"), "window-class-%83%5C.lock");
}

}  // namespace

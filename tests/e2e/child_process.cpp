/*
 * Starts each test program and tears it down again. The constructor builds argv and the
 * environment before forking. The child then makes its own process group, arranges to die with the
 * test, closes every descriptor above 2 except passFd, and execs. Reap is the one place waitpid's
 * status is taken and recorded, and running, WaitForExit, Kill and Stop all go through it. The
 * destructor ends in Kill.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

std::string NameOf(const std::string& entry) {
    // A bare NAME has no '=', so find gives npos and substr returns the whole entry.
    return entry.substr(0, entry.find('='));
}

// Everything the child needs is built before the fork: between fork and exec
// only async-signal-safe calls are made.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        bool replaced = false;
        // A same-named extra, set or bare, drops the inherited entry: extra {"LANG"} removes LANG
        // entirely.
        for (const auto& e : extra) replaced = replaced || NameOf(e) == NameOf(text);
        if (!replaced) merged.push_back(text);
    }
    for (const auto& e : extra) {
        // Only NAME=value entries are added back, which is how a bare NAME takes a variable away.
        if (e.find('=') != std::string::npos) merged.push_back(e);
    }
    return merged;
}

// The pointers borrow from strings, which must stay alive and unresized until execvpe.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) {
    std::vector<std::string> argvStrings = launch.argv;
    std::vector<std::string> envStrings = MergedEnvironment(launch.env);
    std::vector<char*> argv = Pointers(argvStrings);
    std::vector<char*> envp = Pointers(envStrings);
    std::string dir = launch.workingDir.string();
    const pid_t parent = getpid();

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);  // the test died before prctl
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        if (launch.passFd >= 0) {
            // Clearing close-on-exec is what lets passFd survive execvpe.
            fcntl(launch.passFd, F_SETFD, 0);
            // With passFd 7, this closes 3 to 6, and the next line closes 8 upward.
            if (launch.passFd > 3) close_range(3, launch.passFd - 1, 0);
            close_range(launch.passFd + 1, ~0U, 0);
        } else {
            close_range(3, ~0U, 0);
        }
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only when exec fails, so the test sees status 127.
        _exit(127);
    }
    // Set it from this side too, so that a Kill right after the fork finds
    // the group whichever process runs first.
    setpgid(pid_, pid_);
}

ChildProcess::~ChildProcess() {
    Kill();
}

bool ChildProcess::Reap(bool block) {
    if (reaped_) return true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    // With WNOHANG, 0 means still running; once reaped, later calls return true without waitpid.
    if (r != pid_) return false;
    reaped_ = true;
    status_ = status;
    signaled_ = WIFSIGNALED(status);
    return true;
}

bool ChildProcess::running() {
    return pid_ > 0 && !Reap(false);
}

std::optional<int> ChildProcess::WaitForExit(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!Reap(false)) {
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
    // Ending by a signal also gives nothing, though the process is gone.
    if (!WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);  // the group: also whatever the child started
    if (!reaped_) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
}

void ChildProcess::Stop(Clock::duration grace) {
    if (pid_ > 0 && !reaped_) {
        kill(-pid_, SIGTERM);
        WaitForExit(grace);
    }
    Kill();
}

long ChildProcess::PeakResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The 6 skips "VmHWM:", and strtol skips the spaces before the kB value.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace e2e

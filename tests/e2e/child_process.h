// A program the tests start, each in a process group of its own, so that
// whatever it starts in turn goes down with it. The child is also told to die
// with the test process, so a test killed by a timeout leaves nothing behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Launch {
    std::vector<std::string> argv = {};
    std::filesystem::path workingDir = {};  // empty: the test's own
    // NAME=value entries added to (or replacing those of) the test's own
    // environment; a bare NAME takes that variable away.
    std::vector<std::string> env = {};
    // A descriptor of the test process that the child gets under the same
    // number; every other descriptor is closed in the child.
    int passFd = -1;
};

class ChildProcess {
  public:
    explicit ChildProcess(const Launch& launch);
    ~ChildProcess();  // kills the whole group if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status once the program has ended by itself within the
    // timeout; nothing if it still runs or was ended by a signal.
    std::optional<int> WaitForExit(Clock::duration timeout);
    // SIGKILL to the whole group, then reaps the child.
    void Kill();
    // SIGTERM first, so a server can remove its lock and socket files; SIGKILL
    // when it takes longer than the grace period.
    void Stop(Clock::duration grace);
    // Whether the program was ended by a signal (known once reaped).
    bool killedBySignal() const { return signaled_; }
    // The high-water mark of its resident memory, from /proc; -1 when gone.
    long PeakResidentKiB() const;

  private:
    bool Reap(bool block);

    pid_t pid_ = -1;
    bool reaped_ = false;
    bool signaled_ = false;
    int status_ = 0;
};

}  // namespace e2e

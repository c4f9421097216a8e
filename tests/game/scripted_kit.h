// A stand-in for the kit that plays a script frame by frame and records
// every call the game makes, with its arguments, so the real RunGame can be
// checked frame by frame without SDL. A frame begins at the game's
// ClearDrawTarget; calls before the first one belong to frame -1 (start-up).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scripted {

// What the player does in one frame.
struct FrameInput {
    std::optional<int> mouseX;  // unset: the mouse stays where it was
    bool leftHeld = false;
    int otherButtons = 0;  // MOUSE_RIGHT, MOUSE_MIDDLE, held with or without the left
    bool escapeHeld = false;
    bool closeWindow = false;  // closed before this frame's ProcessMessage
};

struct Script {
    int initResult = 0;
    bool loadsFail = false;
    // WaitForAnyInput's answer, and whether the window is closed during it.
    int waitResult = -1;
    bool closeDuringWait = false;
    std::vector<FrameInput> frames;
    // The millisecond clock: each reading returns the time and then moves it
    // on by `millisecondsPerRead`; each present moves it on as well.
    std::uint32_t clockStart = 1000;
    std::uint32_t millisecondsPerRead = 1;
    std::uint32_t millisecondsPerPresent = 0;
    // Called right after each present, with the frame it ends (-1 for one
    // during start-up); a test may look at or change the disk here.
    std::function<void(int frame)> afterPresent;
};

struct Call {
    std::string op;
    std::vector<std::int64_t> args;
    std::string text;  // paths, titles, and texts after formatting
    int frame = -1;
};

// Handles the stand-in gives out, in load order, so tests can tell them apart.
constexpr int kFirstPicture = 100;
constexpr int kFirstSound = 200;

struct Transcript {
    int exitStatus = 0;
    bool scriptRanOut = false;
    std::vector<Call> calls;

    std::vector<Call> Named(const std::string& op) const;
    std::vector<Call> InFrame(int frame) const;
    // How many frames reached their present.
    int FramesPresented() const;
};

// Runs the game's RunGame against the script.
Transcript Play(const Script& script);

}  // namespace scripted

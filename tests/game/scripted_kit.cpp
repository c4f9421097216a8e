/*
 * Implements the kit's functions by recording each call into the Transcript that Play is building,
 * with its arguments and the frame it fell in, and by answering from the Script's per-frame inputs
 * and settings. Play resets the one file-level Stand, points it at the script and a fresh
 * Transcript, runs RunGame, then resets it again. Every function here records through stand.run,
 * so they may only be called while Play is running. ClearDrawTarget advances the frame that Record
 * and Input read, and PresentBackScreen and GetMilliseconds move the clock. ProcessMessage ends
 * the run by returning -1 once the window is closed or the script's frames are used up.
 */
#include "scripted_kit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "game.h"
#include "kit.h"

namespace scripted {
namespace {

// A clock read this often without the frame ending means the game's wait
// has stalled; the run is stopped rather than left spinning.
constexpr long kMaxClockReadsPerFrame = 100'000;

// State of one Play run, shared by every function below. frame starts at -1, so calls before the
// first ClearDrawTarget count as start-up. The handle counters start at kFirstPicture and
// kFirstSound and grow by one per successful load.
struct Stand {
    const Script* script = nullptr;
    Transcript* run = nullptr;
    int frame = -1;
    bool closed = false;
    std::uint32_t clock = 0;
    // Clock reads since the last ClearDrawTarget, compared against kMaxClockReadsPerFrame.
    long readsThisFrame = 0;
    int nextPicture = kFirstPicture;
    int nextSound = kFirstSound;
    int mouseX = 0;
    int mouseY = 0;
};

// There is a single instance, so only one Play can run at a time; between runs it is
// default-constructed.
Stand stand;

// Each call is tagged with the current frame. Since frame only grows, the calls end up sorted by
// frame, which Transcript::InFrame relies on.
void Record(std::string op, std::vector<std::int64_t> args = {}, std::string text = {}) {
    stand.run->calls.push_back({std::move(op), std::move(args), std::move(text), stand.frame});
}

FrameInput Input() {
    const auto& frames = stand.script->frames;
    // Start-up (frame -1) and any frame past the script's end read as a default FrameInput: no
    // buttons, no keys, and the mouse unmoved.
    if (stand.frame < 0 || stand.frame >= static_cast<int>(frames.size())) return {};
    return frames[static_cast<std::size_t>(stand.frame)];
}

}  // namespace

std::vector<Call> Transcript::Named(const std::string& op) const {
    std::vector<Call> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const Call& call) { return call.op == op; });
    return found;
}

// Calls are recorded in frame order, so a frame's calls are one run of them.
std::vector<Call> Transcript::InFrame(int frame) const {
    // Two binary searches over the sorted calls. With call frames -1,-1,0,0,1 and frame 0, begin
    // lands at index 2 and end at index 4.
    const auto begin = std::partition_point(calls.begin(), calls.end(),
                                            [&](const Call& call) { return call.frame < frame; });
    const auto end = std::partition_point(begin, calls.end(),
                                          [&](const Call& call) { return call.frame <= frame; });
    return {begin, end};
}

// Presents made during start-up (frame -1) are not counted.
int Transcript::FramesPresented() const {
    const auto presents = Named("PresentBackScreen");
    return static_cast<int>(std::count_if(presents.begin(), presents.end(),
                                          [](const Call& call) { return call.frame >= 0; }));
}

Transcript Play(const Script& script) {
    Transcript run;
    // Starts from a fresh Stand so that handles, frame and mouse position do not carry over from
    // an earlier run.
    stand = Stand{};
    stand.script = &script;
    stand.run = &run;
    stand.clock = script.clockStart;
    run.exitStatus = RunGame();
    // Cleared again so that stand no longer points at the local run or at the caller's script once
    // Play returns.
    stand = Stand{};
    return run;
}

}  // namespace scripted

using scripted::Record;
using scripted::stand;

int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
    Record("SetScreenMode", {width, height, colorBits, refreshRate});
    return 0;
}

int SetWindowTitle(const char* title) {
    Record("SetWindowTitle", {}, title);
    return 0;
}

int EnableLogFile(int enabled) {
    Record("EnableLogFile", {enabled});
    return 0;
}

int InitLibrary() {
    Record("InitLibrary");
    return stand.script->initResult;
}

int EndLibrary() {
    Record("EndLibrary");
    return 0;
}

int ProcessMessage() {
    Record("ProcessMessage");
    if (scripted::Input().closeWindow) stand.closed = true;
    // With three scripted frames (0 to 2), the fourth ClearDrawTarget makes frame 3, and this ends
    // the run. closed is never cleared, so -1 is returned from then on.
    if (stand.frame >= static_cast<int>(stand.script->frames.size())) {
        stand.run->scriptRanOut = true;
        stand.closed = true;
    }
    return stand.closed ? -1 : 0;
}

int SetTransparentColor(int red, int green, int blue) {
    Record("SetTransparentColor", {red, green, blue});
    return 0;
}

int SetDrawTarget(int target) {
    Record("SetDrawTarget", {target});
    return 0;
}

int LoadImageFile(const char* path, int holdMode) {
    // A failed load returns -1 and does not use up a handle number.
    int handle = stand.script->loadsFail ? -1 : stand.nextPicture++;
    Record("LoadImageFile", {holdMode, handle}, path);
    return handle;
}

ColorValue PackColor(int red, int green, int blue) {
    Record("PackColor", {red, green, blue});
    // For example, (255, 128, 0) packs to 0xFF8000.
    return static_cast<ColorValue>(red << 16 | green << 8 | blue);
}

int ClearDrawTarget() {
    // This is the only place a frame begins, which is why calls are grouped by ClearDrawTarget.
    ++stand.frame;
    stand.readsThisFrame = 0;
    Record("ClearDrawTarget");
    return 0;
}

int DrawImage(int x, int y, int picture, int transparent) {
    Record("DrawImage", {x, y, picture, transparent});
    return picture < 0 ? -1 : 0;
}

int DrawDisc(int centerX, int centerY, int radius, ColorValue color, int filled) {
    Record("DrawDisc", {centerX, centerY, radius, color, filled});
    return 0;
}

int DrawTextAt(int x, int y, const char* text, ColorValue color, ColorValue edgeColor) {
    Record("DrawText", {x, y, color, edgeColor}, text);
    return 0;
}

int DrawFormattedText(int x, int y, ColorValue color, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Recorded as the plain text call it amounts to: tests look at what
    // reaches the screen, not at which of the two calls drew it.
    Record("DrawText", {x, y, color, 0}, text);
    return 0;
}

int PresentBackScreen() {
    Record("PresentBackScreen");
    // The clock moves before afterPresent runs, so the callback sees the time after the present.
    stand.clock += stand.script->millisecondsPerPresent;
    if (stand.script->afterPresent) stand.script->afterPresent(stand.frame);
    return 0;
}

int LoadSoundFile(const char* path, int bufferCount, int linkedSound) {
    int handle = stand.script->loadsFail ? -1 : stand.nextSound++;
    Record("LoadSoundFile", {bufferCount, linkedSound, handle}, path);
    return handle;
}

int PlaySoundHandle(int sound, int playType, int fromStart) {
    Record("PlaySoundHandle", {sound, playType, fromStart});
    return sound < 0 ? -1 : 0;
}

int GetMousePosition(int* x, int* y) {
    // Only x is scripted: a set value sticks for later frames, and y keeps whatever
    // SetMousePosition last gave it.
    if (auto scriptedX = scripted::Input().mouseX) stand.mouseX = *scriptedX;
    *x = stand.mouseX;
    *y = stand.mouseY;
    Record("GetMousePosition", {*x, *y});
    return 0;
}

int SetMousePosition(int x, int y) {
    Record("SetMousePosition", {x, y});
    // The recorded arguments are the requested ones, while the stored position is clamped: a
    // request of (700, -5) leaves the mouse at (640, 0).
    stand.mouseX = std::clamp(x, 0, 640);
    stand.mouseY = std::clamp(y, 0, 480);
    return 0;
}

int GetMouseButtons() {
    const scripted::FrameInput input = scripted::Input();
    // leftHeld together with otherButtons = MOUSE_RIGHT yields both bits.
    const int buttons = (input.leftHeld ? MOUSE_LEFT : 0) | input.otherButtons;
    Record("GetMouseButtons", {buttons});
    return buttons;
}

int IsKeyDown(int key) {
    // Only the escape key can read as held; every other key reads 0.
    int held = key == KEY_ESCAPE && scripted::Input().escapeHeld ? 1 : 0;
    Record("IsKeyDown", {key, held});
    return held;
}

int WaitForAnyInput() {
    Record("WaitForAnyInput");
    // Returns 0 here and leaves closed set, so the next ProcessMessage returns -1.
    if (stand.script->closeDuringWait) {
        stand.closed = true;
        return 0;
    }
    return stand.script->waitResult;
}

std::int32_t GetMilliseconds(int unused) {
    // The count is checked before anything is recorded, so the read that goes over the limit
    // throws and leaves no GetMilliseconds call behind.
    if (++stand.readsThisFrame > scripted::kMaxClockReadsPerFrame) {
        throw std::runtime_error("the frame's wait never ended");
    }
    // Each reading returns the time and then advances it. With the defaults (start 1000, 1 per
    // read), successive reads give 1000, 1001, 1002.
    const auto now = static_cast<std::int32_t>(stand.clock);
    Record("GetMilliseconds", {unused, now});
    stand.clock += stand.script->millisecondsPerRead;
    return now;
}

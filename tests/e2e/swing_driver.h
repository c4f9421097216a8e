// Plays the real program the way a player would, through an X server, and
// reads what it shows in the game's own 640x480 picture coordinates.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_assets.h"
#include "x_display.h"

namespace e2e {

// An X screen's size as a test parameter, named "1280x1024" in test names.
struct ScreenSize {
    int width, height;
};
std::string ToString(const ScreenSize& size);
inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << ToString(size);
}

// Where the 640x480 picture lands on a screen: scaled by the largest whole
// factor that fits and centred, with black bars around it.
struct Geometry {
    int scale = 1, offsetX = 0, offsetY = 0;
    bool operator==(const Geometry&) const = default;
    static Geometry ForScreen(int width, int height);
    // The screen pixel at the centre of a picture pixel's block.
    int ScreenX(int x) const { return offsetX + scale * x + scale / 2; }
    int ScreenY(int y) const { return offsetY + scale * y + scale / 2; }
};

// A rectangle of the picture as the screen shows it.
class View {
  public:
    View(Snapshot snapshot, Geometry geometry) : snapshot_(std::move(snapshot)), g_(geometry) {}
    Rgb At(int x, int y) const { return snapshot_.At(g_.ScreenX(x), g_.ScreenY(y)); }
    bool operator==(const View&) const = default;

  private:
    Snapshot snapshot_;
    Geometry g_;
};

// Channels of 0 and 255 survive 16-bit colour exactly; the tolerance only
// forgives however the low bits get filled on the way back to 24 bits.
bool Near(const Rgb& a, const Rgb& b);

enum class GameScreen { kTitle, kPlay, kResult, kOther };
std::string ToString(GameScreen screen);

bool WaitUntil(Clock::duration timeout, const std::function<bool()>& done);

// A run of mouse positions for one play, in picture pixels: moves of 14
// and 15 pixels both ways, moves past both ends of 160..220 and to the
// screen's edges, full swings, and a drift of one pixel a frame.
std::vector<int> SwingScript();
constexpr int kSwingScriptPoints = 29;  // counted by hand, move by move

// The game's swing rules over the positions that frames saw, from the
// reference 170 of a fresh play.
int PointsFor(const std::vector<int>& seenX);
int Clamp(int x);

std::filesystem::path ProgramPath();

// The first file mapped into the process whose path holds one of these;
// empty when there is none.
std::string MappedFileWith(pid_t pid, std::initializer_list<const char*> fragments);

struct GameOptions {
    // KIT_RENDERER for the program: empty leaves the choice to the kit,
    // whatever the test's own environment says.
    std::string renderer = {};
    // A command and its arguments to start the program through (its path
    // is added last); empty starts it directly.
    std::vector<std::string> launcher = {};
    // Entries that replace the program's usual environment settings of the
    // same name, as a Launch's do (a bare NAME removes it).
    std::vector<std::string> env = {};
};

class Game {
  public:
    // Starts the program in dir, on this X display.
    Game(XDisplay& x, const GameDir& dir, const GameOptions& options = {});
    ChildProcess& process() { return *process_; }
    const Geometry& geometry() const { return geometry_; }

    View Grab(int x, int y, int width, int height);
    // The one window titled "s" that is showing, once the game shows a
    // screen (SDL may replace the window it first made while it starts).
    std::optional<WindowInfo> Window();
    // The last thing the game does before its first frame is to put the
    // cursor at (170, 0) of the picture: seeing it there means it is running.
    bool WaitForFrames(Clock::duration timeout);
    // WaitForFrames, then the title screen.
    bool WaitForTitle();
    GameScreen Current();
    bool WaitForScreen(GameScreen screen, Clock::duration timeout);

    // The clamped mouse x that the shown play frame drew the sprite at.
    std::optional<int> SpriteX();
    // The result disc's radius, measured along its row to the left of the
    // centre, where no text lies; nothing when no disc shows.
    std::optional<int> DiscRadius();

    void PointAt(int x);
    // Moves to x and waits until a frame has drawn the sprite there, so every
    // move is seen in a frame of its own. A move that lands on the clamped
    // position already shown cannot be told apart on screen and cannot change
    // the score; it gets a few frames' time instead. False when no frame
    // showed the move in time (the play is over, or the game is stuck).
    bool SwingTo(int x);
    // SwingTo each position in turn; false at the first move not seen.
    bool SwingThrough(const std::vector<int>& xs);
    // Holds the left button until `until` holds (or a second has passed),
    // then lets go and gives the game a few frames to see the release.
    bool Click(const std::function<bool()>& until);
    // Holds Escape until the program ends; its exit status.
    std::optional<int> PressEscapeToQuit();

  private:
    XDisplay& x_;
    Geometry geometry_;
    std::unique_ptr<ChildProcess> process_;
    int lastSpriteX_ = -1;
};

}  // namespace e2e

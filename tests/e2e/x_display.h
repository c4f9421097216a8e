// A private X server (Xvfb) on a display number of its own, and the test's
// connection to it: real input through XTest (the same events xdotool sends),
// the screen read back from the server, and the game's window found by name.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace e2e {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::string ToString(const Rgb& c);

// A rectangle of the screen read back, one Rgb per pixel, row after row.
class Snapshot {
  public:
    Snapshot(int x, int y, int width, int height, std::vector<Rgb> pixels)
        : x_(x), y_(y), width_(width), height_(height), pixels_(std::move(pixels)) {}
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // In screen coordinates; the point must lie inside the rectangle.
    Rgb At(int screenX, int screenY) const {
        return pixels_[(screenY - y_) * width_ + (screenX - x_)];
    }
    bool operator==(const Snapshot&) const = default;

  private:
    int x_, y_, width_, height_;
    std::vector<Rgb> pixels_;
};

struct WindowInfo {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // relative to the root
    bool viewable = false;
    std::string className;  // WM_CLASS, the class part
};

class XDisplay {
  public:
    // Starts Xvfb with one screen of this size at depth 24 and connects.
    XDisplay(int width, int height);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& displayName() const { return displayName_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void MovePointer(int x, int y);
    // Where the pointer is on the screen, wherever it was put from.
    std::pair<int, int> PointerPosition();
    void Button(int button, bool down);
    // A key by its X keysym name, such as "Escape" or "a".
    void Key(const char* keysymName, bool down);

    Snapshot Grab(int x, int y, int width, int height);

    // Top-level windows whose WM_NAME is this title.
    std::vector<WindowInfo> WindowsTitled(const std::string& title);
    // What a window manager sends when the player closes a window.
    void RequestClose(Window window);

  private:
    std::unique_ptr<ChildProcess> server_;
    Display* display_ = nullptr;
    std::string displayName_;
    int width_, height_;
};

}  // namespace e2e

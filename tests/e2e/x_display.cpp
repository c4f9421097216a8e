/*
 * Starts a private Xvfb and drives it for the end-to-end tests. The constructor hands Xvfb the
 * write end of a pipe through -displayfd, reads the display number from the read end, connects
 * with Xlib and insists on the XTEST extension. The input methods inject events through XTest and
 * then XSync, so the server has handled each event before the call returns. Grab and WindowsTitled
 * read state back from the server. The destructor closes the connection before it stops the
 * server.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace e2e {
namespace {

// The display number Xvfb writes to the descriptor given with -displayfd,
// once it is ready for clients.
std::string ReadDisplayNumber(int fd, Clock::duration timeout) {
    // Xvfb writes the number followed by a newline. Bytes are gathered until that newline arrives
    // or the deadline passes.
    const auto deadline = Clock::now() + timeout;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) throw std::runtime_error("Xvfb did not report a display in time");
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll loops back, and the deadline is checked again at the
        // top.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // End of file means every write end is closed. That happens only if Xvfb exits, because
        // the constructor closes its own copy before reading.
        if (n <= 0) throw std::runtime_error("Xvfb ended before it reported a display");
        text.append(buffer, static_cast<size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

// Counts the zero bits below the lowest set bit of a channel mask, so 0xFF0000 gives 16. A zero
// mask gives 0.
int ChannelShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

std::string ToString(const Rgb& c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}

XDisplay::XDisplay(int width, int height) : width_(width), height_(height) {
    int fds[2];
    // O_CLOEXEC keeps both ends out of any program started later. The write end reaches Xvfb only
    // because passFd names it.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    try {
        server_ = std::make_unique<ChildProcess>(
            Launch{.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                            "-nolisten", "tcp", "-noreset"},
                   .passFd = fds[1]});
        // The parent's write end must be closed here. Otherwise the read end would never see end
        // of file if Xvfb died before reporting.
        close(fds[1]);
        // Xlib display names take the form ":N", which is what this builds.
        displayName_ = ':';
        displayName_ += ReadDisplayNumber(fds[0], 20s);
    } catch (...) {
        close(fds[0]);
        throw;
    }
    close(fds[0]);
    display_ = XOpenDisplay(displayName_.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot connect to " + displayName_);
    // Xlib's own handler ends the process on any error; a test should fail
    // by its checks instead, with the server's complaint on record.
    XSetErrorHandler([](Display* display, XErrorEvent* error) {
        char text[128];
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
        return 0;
    });
    int event, error, major, minor;
    // MovePointer, Button and Key all inject their input through XTest.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw std::runtime_error("the X server lacks XTEST");
    }
}

// The connection is closed while the server is still running; Xvfb then gets two seconds to stop.
XDisplay::~XDisplay() {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (server_) server_->Stop(2s);
}

// XSync waits for the server to process the motion, so a PointerPosition or Grab right after sees
// the new position.
void XDisplay::MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

// Reports root-window coordinates; the window-relative values and the button mask are discarded.
std::pair<int, int> XDisplay::PointerPosition() {
    Window root, child;
    int x = 0, y = 0, windowX, windowY;
    unsigned mask;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY,
                  &mask);
    return {x, y};
}

void XDisplay::Button(int button, bool down) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XDisplay::Key(const char* keysymName, bool down) {
    const KeySym keysym = XStringToKeysym(keysymName);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // An unknown name gives NoSymbol. A keysym missing from the server's keymap gives keycode 0.
    if (keysym == NoSymbol || code == 0)
        throw std::runtime_error("no key " + std::string(keysymName));
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

// Reading the root window captures whatever is shown on screen. If the rectangle reaches outside
// the screen, the request fails, the logging handler reports it, and the null image leads to the
// throw.
Snapshot XDisplay::Grab(int x, int y, int width, int height) {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) throw std::runtime_error("XGetImage failed");
    // Each channel is masked and shifted down to its own byte. With a red mask of 0xFF0000, pixel
    // 0xFF00FF yields r = 255, g = 0, b = 255.
    const int rs = ChannelShift(image->red_mask), gs = ChannelShift(image->green_mask),
              bs = ChannelShift(image->blue_mask);
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            pixels.push_back({static_cast<std::uint8_t>((p & image->red_mask) >> rs),
                              static_cast<std::uint8_t>((p & image->green_mask) >> gs),
                              static_cast<std::uint8_t>((p & image->blue_mask) >> bs)});
        }
    }
    XDestroyImage(image);
    return Snapshot(x, y, width, height, std::move(pixels));
}

// Only direct children of the root are examined; a window nested any deeper is not found.
std::vector<WindowInfo> XDisplay::WindowsTitled(const std::string& title) {
    std::vector<WindowInfo> found;
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return found;
    // A window may vanish while we look at it; its errors are not ours.
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (XFetchName(display_, children[i], &name) == 0 || name == nullptr) continue;
        const bool match = title == name;
        XFree(name);
        if (!match) continue;
        WindowInfo info;
        info.id = children[i];
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) == 0) continue;
        Window ignored;
        // Converts the window's origin (0, 0) into root coordinates.
        XTranslateCoordinates(display_, children[i], root, 0, 0, &info.x, &info.y, &ignored);
        info.width = attributes.width;
        info.height = attributes.height;
        info.viewable = attributes.map_state == IsViewable;
        XClassHint hint{};
        if (XGetClassHint(display_, children[i], &hint) != 0) {
            if (hint.res_class != nullptr) info.className = hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        found.push_back(info);
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (children != nullptr) XFree(children);
    return found;
}

// Sends the ICCCM WM_DELETE_WINDOW message. With an empty event mask, XSendEvent delivers it to
// the client that created the window.
void XDisplay::RequestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

}  // namespace e2e

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core.h"
#include "internal.h"

namespace {

struct ScreenMode {
    int width = kit::kScreenWidth;
    int height = kit::kScreenHeight;
    int colorBits = 16;
    int refreshRate = 60;
};

ScreenMode mode;
std::string windowTitle = "s";  // Shift-JIS, as the game hands it over
bool started = false;
int startFolder = -1;  // the working directory at the start, set back at the end

// SDL's own messages belong in the kit's log, never on the player's terminal.
void LogSdlMessage(void*, int, SDL_LogPriority, const char* message) {
    kit::Log("SDL: %s", message);
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string TitleUtf8() {
    const bool ascii = std::all_of(windowTitle.begin(), windowTitle.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? windowTitle : EncodeUtf8(kit::DecodeShiftJis(windowTitle.c_str()));
}

// SDL's X11 driver takes the window class from this variable while video
// starts; the variable is put back as it was right after.
class WindowClassVariable {
  public:
    explicit WindowClassVariable(const std::string& windowClass) {
        if (const char* old = std::getenv(kName)) previous_ = old;
        setenv(kName, windowClass.c_str(), 1);
    }
    ~WindowClassVariable() {
        if (previous_) {
            setenv(kName, previous_->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    WindowClassVariable(const WindowClassVariable&) = delete;
    WindowClassVariable& operator=(const WindowClassVariable&) = delete;

  private:
    static constexpr const char* kName = "SDL_VIDEO_X11_WMCLASS";
    std::optional<std::string> previous_;
};

// Undoes a start that got part of the way.
int RefuseStart() {
    kit::CloseAllPads();
    kit::CloseScreen();
    SDL_Quit();
    kit::ReleaseSingleCopyLock();
    kit::CloseLog();
    if (startFolder >= 0) close(startFolder);
    startFolder = -1;
    return -1;
}

}  // namespace

namespace kit {
bool IsStarted() {
    return started;
}
}  // namespace kit

int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
    if (width == 0 || height == 0) return -1;
    if (colorBits != -1 && colorBits != 8 && colorBits != 16 && colorBits != 32) return -1;
    if (width != -1) mode.width = width;
    if (height != -1) mode.height = height;
    if (colorBits != -1) mode.colorBits = colorBits;
    if (refreshRate != -1) mode.refreshRate = refreshRate;
    return 0;
}

int SetWindowTitle(const char* title) {
    if (title == nullptr) return -1;
    windowTitle.assign(title, strnlen(title, 255));
    return 0;
}

int EnableLogFile(int enabled) {
    kit::SetLogEnabled(enabled != 0);
    return 0;
}

int InitLibrary() {
    if (started) return 0;
    kit::OpenLog();
    SDL_LogSetOutputFunction(LogSdlMessage, nullptr);
    startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    // The kit draws 16-bit pictures of 640x480 whatever depth was asked
    // for, and shows them at the display's own mode and rate.
    if (mode.width != kit::kScreenWidth || mode.height != kit::kScreenHeight) {
        kit::Log("Start refused: only a 640x480 screen is supported, not %dx%d", mode.width,
                 mode.height);
        return RefuseStart();
    }
    if (kit::AcquireSingleCopyLock(windowTitle) == kit::LockResult::kHeldElsewhere) {
        kit::Log("Start refused: another copy with the window class \"%s\" is running",
                 windowTitle.c_str());
        return RefuseStart();
    }

    // Unless told otherwise, only drivers that put a picture in front of the
    // player will do: SDL's last resort draws off screen, where a game would
    // run unseen. Wayland is left out where it cannot be reached, as its
    // library then prints a complaint on the terminal.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("XDG_RUNTIME_DIR") != nullptr
                                              ? "x11,wayland,kmsdrm"
                                              : "x11,kmsdrm");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL otherwise drops a click that comes with the window's focus, such as
    // the player's first click right after the game opens.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    {
        const WindowClassVariable windowClass(TitleUtf8());
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            kit::Log("Start refused: video cannot start: %s", SDL_GetError());
            return RefuseStart();
        }
    }
    // Pads are a bonus: a machine without them, or without the means to
    // look for them, still plays with the mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0)
        kit::Log("No game pads: %s", SDL_GetError());

    kit::ResetEvents();
    if (!kit::OpenScreen(TitleUtf8())) {
        kit::Log("Start refused: the screen cannot be set up");
        return RefuseStart();
    }
    int pointerX = 0;
    int pointerY = 0;
    int windowX = 0;
    int windowY = 0;
    SDL_GetGlobalMouseState(&pointerX, &pointerY);
    SDL_GetWindowPosition(kit::Window(), &windowX, &windowY);
    kit::SetMouseWindowPosition(pointerX - windowX, pointerY - windowY);

    started = true;
    kit::ResetTransparentColor();
    kit::StartText();
    kit::StartSound();
    return 0;
}

int EndLibrary() {
    if (!started) return 0;
    kit::ReleaseAllPictures();
    kit::StopText();
    kit::StopSound();
    started = false;
    kit::CloseAllPads();
    kit::CloseScreen();
    SDL_Quit();
    kit::ReleaseSingleCopyLock();
    if (startFolder >= 0 && fchdir(startFolder) != 0)
        kit::Log("The working directory of the start is gone: %s", std::strerror(errno));
    if (startFolder >= 0) close(startFolder);
    startFolder = -1;
    kit::CloseLog();
    return 0;
}

int ProcessMessage() {
    if (!started) return -1;
    kit::PollEvents();
    if (!kit::HoldWhileInactive()) return -1;
    kit::RefreshFrontIfDrawn();
    return 0;
}

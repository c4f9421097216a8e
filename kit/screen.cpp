#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "blit_expand.h"
#include "core.h"
#include "internal.h"
#include "kit_testing.h"
#include "viewport.h"
#include "window_surface.h"

// The game draws into 640x480 RGB565 buffers held in memory; a present shows
// one over the whole window, letterboxed, nearest-neighbour. With a GPU it
// is uploaded to a streaming texture in the window's own pixel format and
// drawn on the vertical blank; without one it is written straight into the
// window's pixels (window_surface.cpp).
//
// There are two buffers. The front one is the picture on the screen; the back
// one is where a frame is drawn, and a present exchanges the two (so the back
// buffer then holds an older frame, which the game clears anyway). Drawing
// aimed at FRONT_SCREEN lands in the front buffer and reaches the screen the
// next time the kit handles messages: soon enough for the notices a game
// might draw there, and free of any cost when nothing is drawn there.
namespace {

SDL_Window* window = nullptr;
// Both null when the picture goes straight to the window's pixels.
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool hidden = false;

std::vector<std::uint16_t> backBuffer(kit::kPixelCount, 0);
std::vector<std::uint16_t> frontBuffer(kit::kPixelCount, 0);
int drawTarget = FRONT_SCREEN;
bool frontDrawn = false;

Uint32 textureFormat = SDL_PIXELFORMAT_RGB565;

// The window's X server connection and X window; a null display under any
// other video driver.
struct X11Window {
    Display* display = nullptr;
    Window id = 0;
};
X11Window X11Handles() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

// Mesa draws OpenGL in software (llvmpipe) on an X server that offers it no
// direct rendering, such as Xvfb or a virtual machine's: a hundred megabytes
// and a dozen threads to stretch one small picture, which SDL's software
// renderer does with a fraction of both. DRI2 and DRI3 are Mesa's hardware
// paths, NV-GLX NVIDIA's. Other video drivers are left to SDL's choice.
// KIT_RENDERER, when set, decides instead.
bool GpuRendererWorthIt() {
    switch (kit::ChosenRenderer()) {
        case kit::RendererChoice::kAccelerated:
            return true;
        case kit::RendererChoice::kSoftware:
            return false;
        case kit::RendererChoice::kAutomatic:
            break;
    }
    Display* display = X11Handles().display;
    if (display == nullptr) return true;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int firstEvent = 0;
        int firstError = 0;
        if (XQueryExtension(display, extension, &opcode, &firstEvent, &firstError)) return true;
    }
    return false;
}

// SDL asks the window manager for full screen once the window shows, then
// waits up to 100 ms for the window to move and change size; one already at
// the display's bounds does neither, so the whole wait is lost, and again on
// the way out. On X11 the wish is written on the window before it is first
// shown, as the window-manager convention (EWMH) allows, and SDL waits for
// nothing. Without a window manager (a kiosk, Xvfb) nobody reads it, and the
// window placed over the display's bounds covers the screen anyway.
void AskForFullScreen() {
    const X11Window x11 = X11Handles();
    if (x11.display == nullptr) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    const Atom state = XInternAtom(x11.display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(x11.display, x11.id, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&fullScreen), 1);
}

// A texture in the window's format is uploaded as it is converted; in any
// other format the renderer converts it again on every present.
bool MakeTexture() {
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    const bool direct =
        windowFormat == SDL_PIXELFORMAT_RGB888 || windowFormat == SDL_PIXELFORMAT_ARGB8888;
    textureFormat = direct ? windowFormat : Uint32{SDL_PIXELFORMAT_RGB565};
    texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                kit::kScreenWidth, kit::kScreenHeight);
    if (texture == nullptr) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return true;
}

// An accelerated renderer, or else the window's own pixels.
bool OpenPresentation() {
    if (GpuRendererWorthIt()) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer != nullptr) return MakeTexture();
        kit::Log("Screen: no accelerated renderer (%s); drawing in software", SDL_GetError());
    }
    // Unless told not to, SDL backs the window's pixels with an OpenGL
    // texture and brings the software OpenGL back in. There is no vertical
    // blank to wait for here; the game's own 17 ms pacing spaces the frames.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return kit::OpenWindowSurface(window);
}

void UploadFront() {
    if (textureFormat == SDL_PIXELFORMAT_RGB565) {
        SDL_UpdateTexture(texture, nullptr, frontBuffer.data(), kit::kScreenWidth * 2);
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    kit::ExpandPicture(frontBuffer.data(), kit::kScreenWidth, kit::kScreenHeight, 1, pixels, pitch);
    SDL_UnlockTexture(texture);
}

void ShowWithRenderer() {
    if (texture == nullptr) return;
    UploadFront();
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    const kit::Viewport view = kit::FitPicture(outputW, outputH);
    const SDL_Rect target{view.x, view.y, view.w, view.h};
    // Black bars and the picture between them cover the window once, with
    // no clear that would write the picture's pixels twice.
    const SDL_Rect bars[] = {
        {0, 0, view.x, outputH},                                       // left
        {view.x + view.w, 0, outputW - view.x - view.w, outputH},      // right
        {view.x, 0, view.w, view.y},                                   // top
        {view.x, view.y + view.h, view.w, outputH - view.y - view.h},  // bottom
    };
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
    }
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
}

void ShowFront() {
    if (window == nullptr || hidden) return;
    if (renderer != nullptr) {
        ShowWithRenderer();
    } else {
        kit::ShowOnWindowSurface(window, frontBuffer.data());
    }
}

}  // namespace

namespace kit {

std::uint16_t* TargetPixels() {
    if (!IsStarted()) return nullptr;
    if (drawTarget == FRONT_SCREEN) {
        frontDrawn = true;
        return frontBuffer.data();
    }
    return backBuffer.data();
}

bool OpenScreen(const std::string& titleUtf8) {
    // The window covers the first display at its own size and mode. SDL's
    // desktop full screen leans on the window manager; placing the window at
    // the display's bounds ourselves covers the screen without one too.
    SDL_Rect bounds{0, 0, kScreenWidth, kScreenHeight};
    SDL_GetDisplayBounds(0, &bounds);
    window = SDL_CreateWindow(titleUtf8.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        Log("Screen: no window: %s", SDL_GetError());
        return false;
    }
    AskForFullScreen();
    SDL_ShowWindow(window);
    if (!OpenPresentation()) {
        Log("Screen: no renderer, texture or window pixels: %s", SDL_GetError());
        CloseScreen();
        return false;
    }
    hidden = false;
    drawTarget = FRONT_SCREEN;
    frontDrawn = false;
    std::fill(backBuffer.begin(), backBuffer.end(), 0);
    std::fill(frontBuffer.begin(), frontBuffer.end(), 0);

    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();  // no input method over a game
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);  // a bare X server has nobody else to give it
    ShowFront();
    return true;
}

void CloseScreen() {
    if (window != nullptr) SDL_ShowCursor(SDL_ENABLE);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    kit::CloseWindowSurface();
    if (window != nullptr) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    hidden = false;
}

SDL_Window* Window() {
    return window;
}

void HideScreen() {
    if (window == nullptr || hidden) return;
    SDL_HideWindow(window);
    hidden = true;
}

void ShowBlackFrame() {
    std::fill(frontBuffer.begin(), frontBuffer.end(), 0);
    ShowFront();
}

void RefreshFrontIfDrawn() {
    if (!frontDrawn) return;
    frontDrawn = false;
    ShowFront();
}

void WindowSizeChanged() {
    kit::RepaintWholeWindowSurface();
}

void WindowExposed() {
    kit::ResendWholeWindowSurface();
}

void RebuildScreenTextures() {
    if (renderer == nullptr) return;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
    if (!MakeTexture()) Log("Screen: texture lost and not made again: %s", SDL_GetError());
}

}  // namespace kit

int SetDrawTarget(int target) {
    if (target != BACK_SCREEN && target != FRONT_SCREEN) return -1;
    drawTarget = target;
    return 0;
}

int ClearDrawTarget() {
    std::uint16_t* pixels = kit::TargetPixels();
    if (pixels == nullptr) return -1;
    std::fill(pixels, pixels + kit::kPixelCount, 0);
    return 0;
}

int PresentBackScreen() {
    if (!kit::IsStarted()) return -1;
    kit::PollEvents();
    if (kit::HoldWhileInactive()) {
        std::swap(backBuffer, frontBuffer);
        frontDrawn = false;
        ShowFront();
    }
    SDL_Delay(1);
    return 0;
}

namespace kit_testing {

const std::uint16_t* BackBuffer() {
    return backBuffer.data();
}
std::uint16_t BackPixel(int x, int y) {
    return backBuffer[y * kit::kScreenWidth + x];
}

void ResizeWindow(int width, int height) {
    if (window == nullptr) return;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, width, height);
    kit::PollEvents();
}

bool ShowsWithoutGpu() {
    return window != nullptr && renderer == nullptr;
}

std::uint32_t WindowPixel(int x, int y) {
    if (window == nullptr) return 0;
    if (renderer == nullptr) return kit::WindowSurfacePixel(window, x, y);
    const SDL_Rect one{x, y, 1, 1};
    std::uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    return pixel & 0xFFFFFF;
}

}  // namespace kit_testing

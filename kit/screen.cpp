#include <algorithm>
#include <utility>
#include <vector>

#include "core.h"
#include "internal.h"
#include "kit_testing.h"
#include "viewport.h"

// The game draws into 640x480 RGB565 buffers held in memory; a present
// uploads one to a streaming texture of the same format and draws it over
// the whole window, letterboxed, nearest-neighbour, on the vertical blank.
//
// There are two buffers. The front one is the picture on the screen; the back
// one is where a frame is drawn, and a present exchanges the two (so the back
// buffer then holds an older frame, which the game clears anyway). Drawing
// aimed at FRONT_SCREEN lands in the front buffer and reaches the screen the
// next time the kit handles messages: soon enough for the notices a game
// might draw there, and free of any cost when nothing is drawn there.
namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool hidden = false;

std::vector<std::uint16_t> backBuffer(kit::kPixelCount, 0);
std::vector<std::uint16_t> frontBuffer(kit::kPixelCount, 0);
int drawTarget = FRONT_SCREEN;
bool frontDrawn = false;

bool MakeTexture() {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                kit::kScreenWidth, kit::kScreenHeight);
    if (texture == nullptr) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return true;
}

void ShowFront() {
    if (renderer == nullptr || texture == nullptr || hidden) return;
    SDL_UpdateTexture(texture, nullptr, frontBuffer.data(), kit::kScreenWidth * 2);
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    const kit::Viewport view = kit::FitPicture(outputW, outputH);
    const SDL_Rect target{view.x, view.y, view.w, view.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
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
                              SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (window == nullptr) {
        Log("Screen: no window: %s", SDL_GetError());
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        Log("Screen: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr || !MakeTexture()) {
        Log("Screen: no renderer or texture: %s", SDL_GetError());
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

std::uint32_t WindowPixel(int x, int y) {
    if (renderer == nullptr) return 0;
    const SDL_Rect one{x, y, 1, 1};
    std::uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    return pixel & 0xFFFFFF;
}

}  // namespace kit_testing

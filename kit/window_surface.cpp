#include "window_surface.h"

#include "blit_expand.h"
#include "internal.h"
#include "viewport.h"

// Every present writes the picture's rectangle and sends only that to the
// window system. The bars around it stay black in the window's pixels, so
// they are painted only when those are new or the window's size changed,
// and sent again only when the window system lost what it showed (the
// window was uncovered). A whole-number scale converts and enlarges in one
// pass; the shrink for screens smaller than the picture, and windows whose
// pixels are not 32-bit RGB, go through SDL's scaling blit, which is slower
// but takes any format.
namespace kit {
namespace {

// The window pixels the bars were last painted on, and their size: SDL makes
// new ones after a resize, possibly at the same address.
SDL_Surface* paintedSurface = nullptr;
int paintedW = 0;
int paintedH = 0;
bool barsStale = true;
bool wholeWindowUnsent = true;

// The picture converted to 32 bits, for SDL's scaling blit; without alpha,
// so that SDL copies rather than blends.
SDL_Surface* converted = nullptr;

bool TakesExpandedPixels(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool NeedsBars(const SDL_Surface* surface) {
    return barsStale || surface != paintedSurface || surface->w != paintedW ||
           surface->h != paintedH;
}

void PaintBars(SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    paintedSurface = surface;
    paintedW = surface->w;
    paintedH = surface->h;
    barsStale = false;
    wholeWindowUnsent = true;
}

void BlitScaled(const std::uint16_t* picture, SDL_Surface* surface, SDL_Rect* target) {
    if (converted == nullptr) {
        converted = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                   SDL_PIXELFORMAT_RGB888);
        if (converted == nullptr) return;
    }
    ExpandPicture(picture, kScreenWidth, kScreenHeight, 1, converted->pixels, converted->pitch);
    SDL_BlitScaled(converted, nullptr, surface, target);
}

void DrawPicture(const std::uint16_t* picture, SDL_Surface* surface, SDL_Rect* target) {
    const int scale = target->w / kScreenWidth;
    if (scale < 1 || !TakesExpandedPixels(surface)) return BlitScaled(picture, surface, target);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* corner = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(target->y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(target->x) * 4;
    ExpandPicture(picture, kScreenWidth, kScreenHeight, scale, corner, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

bool OpenWindowSurface(SDL_Window* window) {
    barsStale = true;
    return SDL_GetWindowSurface(window) != nullptr;
}

void CloseWindowSurface() {
    if (converted != nullptr) SDL_FreeSurface(converted);
    converted = nullptr;
    paintedSurface = nullptr;
    barsStale = true;
}

void ShowOnWindowSurface(SDL_Window* window, const std::uint16_t* picture) {
    // SDL makes the window's pixels again after a resize; asking each time
    // costs nothing while they stay.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    if (NeedsBars(surface)) PaintBars(surface);
    const Viewport view = FitPicture(surface->w, surface->h);
    SDL_Rect target{view.x, view.y, view.w, view.h};
    DrawPicture(picture, surface, &target);
    if (wholeWindowUnsent) {
        SDL_UpdateWindowSurface(window);
        wholeWindowUnsent = false;
    } else {
        SDL_UpdateWindowSurfaceRects(window, &target, 1);
    }
}

void RepaintWholeWindowSurface() {
    barsStale = true;
}

void ResendWholeWindowSurface() {
    wholeWindowUnsent = true;
}

std::uint32_t WindowSurfacePixel(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    const int bytes = surface->format->BytesPerPixel;
    const auto* at = static_cast<const std::uint8_t*>(surface->pixels) +
                     static_cast<std::ptrdiff_t>(y) * surface->pitch + x * bytes;
    Uint32 raw = 0;
    SDL_memcpy(&raw, at, bytes);  // the low bytes on the little-endian machines SDL runs here
    Uint8 red = 0;
    Uint8 green = 0;
    Uint8 blue = 0;
    SDL_GetRGB(raw, surface->format, &red, &green, &blue);
    return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}

}  // namespace kit

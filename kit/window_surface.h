// Showing the picture without a GPU: straight onto the window's own pixels,
// which the window system reads from shared memory, so no renderer stands
// between the picture and the screen.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kit {

// Readies the window's pixels. False, with SDL's error set, when the video
// driver gives the window none.
bool OpenWindowSurface(SDL_Window* window);
void CloseWindowSurface();
// Shows the 640x480 RGB565 picture as large as it fits, centred, with black
// bars around it.
void ShowOnWindowSurface(SDL_Window* window, const std::uint16_t* picture);
// The next frame paints the bars afresh and sends the whole window: the
// window's size changed, and its pixels may be new.
void RepaintWholeWindowSurface();
// The next frame sends the whole window, bars included: the window system
// lost what it showed, though the window's pixels still hold it.
void ResendWholeWindowSurface();
// A window pixel as last shown, 0xRRGGBB; 0 when there is no surface.
std::uint32_t WindowSurfacePixel(SDL_Window* window, int x, int y);

}  // namespace kit

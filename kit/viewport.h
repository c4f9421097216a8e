// Where the 640x480 picture sits in a window of any size, and how points
// travel between the two. Pure arithmetic, shared by presenting and the mouse.
#pragma once

#include <algorithm>
#include <cstdint>

#include "internal.h"

namespace kit {

// The picture's rectangle in window pixels.
struct Viewport {
    int x = 0;
    int y = 0;
    int w = kScreenWidth;
    int h = kScreenHeight;
};

// The picture as large as it fits, centred, with black bars around it. A
// whole-number scale wherever one fits, so that every picture pixel becomes
// a square of the same size; only a screen smaller than the picture gets a
// fractional (shrinking) scale.
constexpr Viewport FitPicture(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0) return {};
    const std::int64_t w = windowW;
    const std::int64_t h = windowH;
    Viewport v;
    const std::int64_t wholeScale = std::min(w / kScreenWidth, h / kScreenHeight);
    if (wholeScale >= 1) {
        v.w = static_cast<int>(wholeScale * kScreenWidth);
        v.h = static_cast<int>(wholeScale * kScreenHeight);
    } else if (w * kScreenHeight <= h * kScreenWidth) {
        v.w = windowW;
        v.h = static_cast<int>(w * kScreenHeight / kScreenWidth);
    } else {
        v.h = windowH;
        v.w = static_cast<int>(h * kScreenWidth / kScreenHeight);
    }
    v.x = (windowW - v.w) / 2;
    v.y = (windowH - v.h) / 2;
    return v;
}

// A window coordinate on one axis to the picture pixel under it; points on
// the bars land on the picture's nearest edge.
constexpr int WindowToPicture(int windowPos, int offset, int size, int pictureSize) {
    const std::int64_t inside = windowPos - offset;
    if (inside <= 0 || size <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(inside * pictureSize / size, pictureSize - 1));
}

// A picture coordinate to the window pixel to put the cursor on: the offset
// plus the product rounded up. Read back through WindowToPicture it gives the
// same coordinate on any scale of 1 or more, where truncating would lose a
// pixel on most points of a non-whole scale.
constexpr int PictureToWindow(int pos, int offset, int size, int pictureSize) {
    const std::int64_t scaled = static_cast<std::int64_t>(pos) * size;
    return offset + static_cast<int>((scaled + pictureSize - 1) / pictureSize);
}

}  // namespace kit

#include <algorithm>

#include "core.h"
#include "internal.h"
#include "kit_testing.h"
#include "viewport.h"

namespace {

// The picture's place in the window as it is now. SDL reports the mouse in
// window pixels, whatever the picture's scale.
kit::Viewport WindowViewport() {
    int w = kit::kScreenWidth;
    int h = kit::kScreenHeight;
    if (kit::Window() != nullptr) SDL_GetWindowSize(kit::Window(), &w, &h);
    return kit::FitPicture(w, h);
}

// The lowest kit key code held, leaving out the toggles; 0 when none is.
int LowestHeldKey() {
    int lowest = 0;
    const auto& keys = kit::Input().keys;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (!keys[scancode]) continue;
        const auto key = static_cast<SDL_Scancode>(scancode);
        const int code = kit::KitKeyCode(key);
        if (code == 0 || kit::IsToggleKey(key)) continue;
        if (lowest == 0 || code < lowest) lowest = code;
    }
    return lowest;
}

bool ButtonOrPadHeld() {
    return kit::Input().mouseButtons != 0 || !kit::Input().padControls.empty();
}

}  // namespace

int GetMousePosition(int* x, int* y) {
    if (!kit::IsStarted()) {
        if (x != nullptr) *x = 0;
        if (y != nullptr) *y = 0;
        return -1;
    }
    kit::PollEvents();
    const kit::Viewport view = WindowViewport();
    const kit::InputState& input = kit::Input();
    const int pictureX =
        kit::WindowToPicture(input.mouseWindowX, view.x, view.w, kit::kScreenWidth);
    const int pictureY =
        kit::WindowToPicture(input.mouseWindowY, view.y, view.h, kit::kScreenHeight);
    if (x != nullptr) *x = pictureX;
    if (y != nullptr) *y = pictureY;
    return 0;
}

int SetMousePosition(int x, int y) {
    if (!kit::IsStarted()) return -1;
    x = std::clamp(x, 0, kit::kScreenWidth);
    y = std::clamp(y, 0, kit::kScreenHeight);
    // Motion the system reported before the move must not be read after it.
    kit::PollEvents();
    const kit::Viewport view = WindowViewport();
    const int windowX = kit::PictureToWindow(x, view.x, view.w, kit::kScreenWidth);
    const int windowY = kit::PictureToWindow(y, view.y, view.h, kit::kScreenHeight);
    if (kit::Window() != nullptr) SDL_WarpMouseInWindow(kit::Window(), windowX, windowY);
    kit::SetMouseWindowPosition(windowX, windowY);
    return 0;
}

int GetMouseButtons() {
    if (!kit::IsStarted()) return 0;
    kit::PollEvents();
    return static_cast<int>(kit::Input().mouseButtons & 0xFF);
}

int IsKeyDown(int key) {
    if (!kit::IsStarted()) return 0;
    kit::PollEvents();
    if (!kit::HoldWhileInactive()) return 0;
    const auto& keys = kit::Input().keys;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (keys[scancode] && key != 0 &&
            kit::KitKeyCode(static_cast<SDL_Scancode>(scancode)) == key)
            return 1;
    }
    return 0;
}

// A fresh press: everything let go first, then something pressed; a press
// already let go again when the kit looks still counts. Caps Lock,
// Kana and Kanji count as let go, since they are toggles that may be
// reported held for as long as they are switched on.
int WaitForAnyInput() {
    if (!kit::IsStarted()) return 0;
    bool allLetGo = false;
    for (;;) {
        if (ProcessMessage() < 0) return 0;
        const int key = LowestHeldKey();
        const bool buttonOrPad = ButtonOrPadHeld();
        if (!allLetGo) {
            allLetGo = key == 0 && !buttonOrPad;
            if (allLetGo) kit::ForgetPresses();
        } else if (key != 0) {
            return key;
        } else if (buttonOrPad) {
            return -1;
        } else if (kit::Input().firstPress != 0) {
            return kit::Input().firstPress;  // pressed and let go between two looks
        }
        kit::Nap();
    }
}

namespace kit_testing {

void MouseWindowPosition(int* x, int* y) {
    *x = kit::Input().mouseWindowX;
    *y = kit::Input().mouseWindowY;
}

}  // namespace kit_testing

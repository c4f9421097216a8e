// What the kit's core modules (life cycle, screen, events, input, single
// copy) share: the SDL window and the input state that its events build.
// Only kit sources and the kit's own tests include it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace kit {

// screen.cpp: the window, its renderer and the two 640x480 buffers.
// Opens a borderless window over the whole first display and shows it black.
// Returns false (after logging why) when SDL refuses the window or renderer.
bool OpenScreen(const std::string& titleUtf8);
void CloseScreen();
SDL_Window* Window();
// Hides the window once the player has closed it; presents then do nothing.
void HideScreen();
// Shows a frame cleared to black, as the kit does on becoming active again.
void ShowBlackFrame();
// Shows the front buffer again if drawing went straight to it.
void RefreshFrontIfDrawn();
// The next frame shows the whole window again, bars included: they are
// painted afresh after a change of size, and sent again once the window
// system has lost what it showed (the window was uncovered).
void WindowSizeChanged();
void WindowExposed();
// SDL lost the renderer's textures (a reset graphics device): make them again.
void RebuildScreenTextures();

// events.cpp: every event the kit sees goes through here, so that tests can
// feed events with SDL_PushEvent and the kit reacts as to the real thing.
struct InputState {
    std::array<bool, SDL_NUM_SCANCODES> keys{};
    std::uint32_t mouseButtons = 0;  // the kit's bit mask, see GetMouseButtons
    int mouseWindowX = 0;            // the cursor in window pixels
    int mouseWindowY = 0;
    // Pad controls held now, per device: buttons, hats off centre and axes
    // pushed past half their travel.
    std::map<SDL_JoystickID, std::set<int>> padControls;
    // The first press since ForgetPresses, kept even once let go again, so
    // that a tap shorter than the wait's look still ends the wait: a kit key
    // code, -1 for a mouse or pad button, 0 for none. Toggles do not count.
    int firstPress = 0;
};
void ResetEvents();  // at the start: nothing held, window open and active
void CloseAllPads();
// Drains SDL's queue into the input state without ever waiting.
void PollEvents();
const InputState& Input();
void SetMouseWindowPosition(int x, int y);
void ForgetPresses();
bool WindowClosed();
bool WindowActive();
// Holds while the window is not the active one: handles events, sleeping a
// millisecond before and after each look, then shows one black frame.
// Returns false when the window was closed meanwhile.
bool HoldWhileInactive();
// The kit's 1 ms sleep between looks while it waits.
void Nap();

// scancodes.cpp: SDL's scancodes in the kit's key numbering (the PC's set-1
// scan codes; keys sent with the E0 prefix are 0x80 | their code). 0 means
// the key has no number.
int KitKeyCode(SDL_Scancode scancode);
// Caps Lock, Kana and Kanji: toggles that never end a wait for a press.
bool IsToggleKey(SDL_Scancode scancode);

// single_copy.cpp: the per-user lock that keeps a second copy from starting;
// without a private folder for it, a lock on the working folder.
enum class LockResult { kAcquired, kHeldElsewhere, kUnavailable };
LockResult AcquireSingleCopyLock(const std::string& windowClass);
void ReleaseSingleCopyLock();
// The folder the lock lives in: $XDG_RUNTIME_DIR when it is the user's own
// private folder, else a private folder the kit makes in the user's cache.
// Empty when neither can be had, with why in `whyNone` if given.
std::string LockDirectory(std::string* whyNone = nullptr);
std::string LockFileName(const std::string& windowClass);

}  // namespace kit

// A narrow seam for the kit's own tests: read back what was drawn and feed
// input as if the system had sent it. The game never includes this.
#pragma once

#include <cstdint>
#include <functional>

namespace kit_testing {

// The back buffer: 640x480 RGB565 pixels, row after row.
const std::uint16_t* BackBuffer();
std::uint16_t BackPixel(int x, int y);

// Events go through SDL's own queue, so the kit handles them exactly as it
// handles the system's. Keys are SDL scancodes (USB usage numbers), mouse
// buttons SDL's (1 left, 2 middle, 3 right, 4 and up the side buttons), pads
// any instance number the test makes up.
void FeedKey(int sdlScancode, bool down);
void FeedMouseButton(int sdlButton, bool down);
void FeedMouseMotion(int windowX, int windowY);
void FeedPadButton(int pad, int button, bool down);  // a game controller's button
void FeedPadAxis(int pad, int axis, int value);      // a game controller's axis
void FeedJoystickHat(int pad, int hat, int value);   // a plain joystick's hat
void FeedFocus(bool gained);
void FeedWindowClose();

// Takes the window out of full screen and gives it this size.
void ResizeWindow(int width, int height);
// Where the kit last saw or put the cursor, in window pixels.
void MouseWindowPosition(int* x, int* y);
// A pixel of the window as last presented, 0xRRGGBB.
std::uint32_t WindowPixel(int x, int y);
// True when the kit shows its frames on the window's own pixels rather than
// through an accelerated renderer.
bool ShowsWithoutGpu();

// Called each time the kit sleeps its millisecond while it waits (for a
// press, or for the window to be active again): a test feeds the next events
// from here. An empty function removes the hook.
void OnNap(std::function<void()> hook);

}  // namespace kit_testing

/*
 * Test helpers that build SDL input events by hand and push them onto SDL's queue. The kit's event
 * handling then takes them exactly as it would take events from the system. Each feeder fills only
 * the fields the kit reads and tags the event with the kit window's id, which is 0 while no window
 * exists. Push stamps each event with the current tick count. Nothing happens until the kit next
 * polls the queue.
 */
#include "core.h"
#include "kit_testing.h"

// Test input goes through SDL's own queue, the way the system's does.
namespace {

Uint32 WindowId() {
    return kit::Window() != nullptr ? SDL_GetWindowID(kit::Window()) : 0;
}

// Takes the event by value, so the stamp goes on the copy that is pushed.
void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

}  // namespace

namespace kit_testing {

void FeedKey(int sdlScancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    Push(event);
}

void FeedMouseButton(int sdlButton, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.button = static_cast<Uint8>(sdlButton);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    int x = 0;
    int y = 0;
    // The press carries the position that MouseWindowPosition reports. Handling the press copies
    // that position into the input state.
    MouseWindowPosition(&x, &y);
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void FeedMouseMotion(int windowX, int windowY) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = windowX;
    event.motion.y = windowY;
    Push(event);
}

void FeedPadButton(int pad, int button, bool down) {
    SDL_Event event{};
    // Pad feeds are game-controller events. events.cpp applies those to any pad id, whether or not
    // it has opened that pad.
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
}

void FeedPadAxis(int pad, int axis, int value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    // In events.cpp the axis counts as held beyond 16384 either way. For example, -20000 holds it
    // and 10000 lets it go.
    event.caxis.value = static_cast<Sint16>(value);
    Push(event);
}

void FeedJoystickHat(int pad, int hat, int value) {
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.which = pad;
    event.jhat.hat = static_cast<Uint8>(hat);
    // Any value but SDL_HAT_CENTERED holds the hat. A hat is heard only for ids not opened as game
    // controllers.
    event.jhat.value = static_cast<Uint8>(value);
    Push(event);
}

void FeedFocus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
}

void FeedWindowClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(event);
}

}  // namespace kit_testing

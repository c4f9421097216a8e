#include <cstdlib>
#include <functional>

#include "core.h"
#include "internal.h"
#include "kit_testing.h"

// The kit learns everything about input from the events it takes off SDL's
// queue, so a test that pushes an event sees the kit react exactly as to one
// from the system. Pads are opened as game controllers where SDL knows their
// layout (so triggers rest at 0 and sticks at the centre) and as plain
// joysticks otherwise.
namespace {

kit::InputState input;
bool closed = false;
bool focusLost = false;
std::function<void()> napHook;

std::map<SDL_JoystickID, SDL_GameController*> controllers;
std::map<SDL_JoystickID, SDL_Joystick*> joysticks;

// Half an axis's travel from where it rests counts as a push.
constexpr int kAxisPush = 16384;

enum ControlKind { kButton = 1, kHat = 2, kAxis = 3 };
int Control(ControlKind kind, int index) {
    return (kind << 16) | index;
}

void NotePress(int code) {
    if (input.firstPress == 0) input.firstPress = code;
}

void SetPadControl(SDL_JoystickID pad, int control, bool held) {
    auto& controls = input.padControls[pad];
    if (held) {
        if (controls.insert(control).second) NotePress(-1);
    } else {
        controls.erase(control);
        if (controls.empty()) input.padControls.erase(pad);
    }
}

int JoystickAxisRest(SDL_JoystickID pad, int axis) {
    const auto found = joysticks.find(pad);
    Sint16 rest = 0;
    if (found != joysticks.end()) SDL_JoystickGetAxisInitialState(found->second, axis, &rest);
    return rest;
}

void OpenPad(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (!controllers.emplace(id, pad).second) SDL_GameControllerClose(pad);
            return;
        }
    }
    if (SDL_Joystick* pad = SDL_JoystickOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        if (controllers.count(id) != 0 || !joysticks.emplace(id, pad).second)
            SDL_JoystickClose(pad);
    }
}

void ClosePad(SDL_JoystickID id) {
    if (const auto found = controllers.find(id); found != controllers.end()) {
        SDL_GameControllerClose(found->second);
        controllers.erase(found);
    }
    if (const auto found = joysticks.find(id); found != joysticks.end()) {
        SDL_JoystickClose(found->second);
        joysticks.erase(found);
    }
    input.padControls.erase(id);
}

// SDL numbers mouse buttons left 1, middle 2, right 3, then the side
// buttons; the kit's mask has left, right and middle in bits 0 to 2 and
// further buttons in bits 3 to 7.
std::uint32_t MouseButtonBit(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MOUSE_LEFT;
        case SDL_BUTTON_RIGHT:
            return MOUSE_RIGHT;
        case SDL_BUTTON_MIDDLE:
            return MOUSE_MIDDLE;
        default:
            return button >= 4 && button <= 8 ? 1u << (button - 1) : 0;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed = true;
            kit::HideScreen();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost = true;
            // What is let go while another window has the keyboard is never
            // reported to us, so nothing counts as held from here on.
            input.keys.fill(false);
            input.mouseButtons = 0;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            kit::WindowSizeChanged();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            kit::WindowExposed();
            break;
        default:
            break;
    }
}

void Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed = true;
            kit::HideScreen();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_RENDER_DEVICE_RESET:
            kit::RebuildScreenTextures();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode scancode = event.key.keysym.scancode;
            if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) break;
            input.keys[scancode] = event.type == SDL_KEYDOWN;
            if (event.type == SDL_KEYDOWN && kit::KitKeyCode(scancode) != 0 &&
                !kit::IsToggleKey(scancode))
                NotePress(kit::KitKeyCode(scancode));
            break;
        }
        case SDL_MOUSEMOTION:
            input.mouseWindowX = event.motion.x;
            input.mouseWindowY = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            input.mouseButtons |= MouseButtonBit(event.button.button);
            NotePress(-1);
            input.mouseWindowX = event.button.x;
            input.mouseWindowY = event.button.y;
            break;
        case SDL_MOUSEBUTTONUP:
            input.mouseButtons &= ~MouseButtonBit(event.button.button);
            break;
        case SDL_JOYDEVICEADDED:
            OpenPad(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            ClosePad(event.jdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            SetPadControl(event.cbutton.which, Control(kButton, event.cbutton.button),
                          event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            SetPadControl(event.caxis.which, Control(kAxis, event.caxis.axis),
                          std::abs(event.caxis.value) > kAxisPush);
            break;
        // A controller also speaks as a joystick; only pads that are not
        // controllers are heard on that channel.
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (controllers.count(event.jbutton.which) == 0)
                SetPadControl(event.jbutton.which, Control(kButton, event.jbutton.button),
                              event.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYHATMOTION:
            if (controllers.count(event.jhat.which) == 0)
                SetPadControl(event.jhat.which, Control(kHat, event.jhat.hat),
                              event.jhat.value != SDL_HAT_CENTERED);
            break;
        case SDL_JOYAXISMOTION:
            if (controllers.count(event.jaxis.which) == 0)
                SetPadControl(
                    event.jaxis.which, Control(kAxis, event.jaxis.axis),
                    std::abs(event.jaxis.value -
                             JoystickAxisRest(event.jaxis.which, event.jaxis.axis)) > kAxisPush);
            break;
        default:
            break;
    }
}

}  // namespace

namespace kit {

void ResetEvents() {
    input = InputState{};
    closed = false;
    focusLost = false;
}

void CloseAllPads() {
    while (!controllers.empty()) ClosePad(controllers.begin()->first);
    while (!joysticks.empty()) ClosePad(joysticks.begin()->first);
    input.padControls.clear();
}

void PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
}

const InputState& Input() {
    return input;
}

void ForgetPresses() {
    input.firstPress = 0;
}

void SetMouseWindowPosition(int x, int y) {
    input.mouseWindowX = x;
    input.mouseWindowY = y;
}

bool WindowClosed() {
    return closed;
}

// Active means: the window has the keyboard, or has never been seen to lose
// it. Without a window manager, and with SDL's headless drivers, no focus
// event may ever come; the game must not stand still for that.
bool WindowActive() {
    return !focusLost;
}

void Nap() {
    SDL_Delay(1);
    if (napHook) napHook();
}

bool HoldWhileInactive() {
    if (closed) return false;
    if (!focusLost) return true;
    while (!closed && focusLost) {
        Nap();
        PollEvents();
        Nap();
    }
    if (closed) return false;
    ShowBlackFrame();
    return true;
}

}  // namespace kit

namespace kit_testing {

void OnNap(std::function<void()> hook) {
    napHook = std::move(hook);
}

}  // namespace kit_testing

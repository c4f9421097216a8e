/*
 * Tests the kit's input side through kit_testing hooks that feed SDL events, resize the window and
 * run a callback at each of the kit's sleeps. Mouse tests check that window coordinates map onto
 * the 640x480 picture placed by FitPicture, that points on the bars clamp to its edges, and that
 * SetMousePosition reads back. Key and button tests check set-1 numbering, and check that only
 * what is held at the moment of a call is seen. WaitForAnyInput and the focus tests move time
 * forward through OnNap scripts, which InputTest clears in TearDown.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit.h"
#include "kit_fixture.h"
#include "kit_testing.h"
#include "viewport.h"

namespace {

using kit_testing::FeedKey;
using kit_testing::FeedMouseButton;
using kit_testing::FeedMouseMotion;

class InputTest : public kit_test::KitTest {
  protected:
    // The nap callbacks in these tests capture test-local variables by reference, so the hook is
    // cleared before the kit is ended and before those variables are gone.
    void TearDown() override {
        kit_testing::OnNap({});
        KitTest::TearDown();
    }
};

struct WindowCase {
    int w, h;
};
// These sizes mix wider and taller shapes than the picture, so the bars fall at the sides for some
// and at the top and bottom for others. 640x480 fits the picture exactly.
const WindowCase kWindows[] = {{1280, 1024}, {1920, 1080}, {800, 600},
                               {1366, 768},  {640, 480},   {1000, 1000}};

TEST_F(InputTest, MousePositionIsInPicturePixelsWhateverTheWindow) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        kit_testing::ResizeWindow(c.w, c.h);
        // v is the picture's rectangle inside the window. Every expected value below is built from
        // it, so these checks hold for any window size.
        const kit::Viewport v = kit::FitPicture(c.w, c.h);
        struct Point {
            int windowX, windowY, x, y;
        };
        // The picture's first pixel, last pixel and middle map to 0,0, 639,479 and 320,240. Points
        // on a bar or in the window's corners clamp to the nearest picture edge.
        const Point points[] = {
            {v.x, v.y, 0, 0},
            {v.x + v.w - 1, v.y + v.h - 1, 639, 479},
            {v.x + v.w / 2, v.y + v.h / 2, 320, 240},
            {0, 0, 0, 0},                  // on a bar or the corner
            {c.w - 1, c.h - 1, 639, 479},  // the far corner
            {c.w - 1, v.y + v.h / 2, 639, 240},
        };
        for (const Point& p : points) {
            FeedMouseMotion(p.windowX, p.windowY);
            int x = -1;
            int y = -1;
            GetMousePosition(&x, &y);
            EXPECT_EQ(x, p.x) << "window " << p.windowX << "," << p.windowY;
            EXPECT_EQ(y, p.y) << "window " << p.windowX << "," << p.windowY;
        }
    }
}

TEST_F(InputTest, SetMousePositionReadsBackAtEveryPointOfEveryWindow) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        kit_testing::ResizeWindow(c.w, c.h);
        for (int p = 0; p < 640; ++p) {
            // q follows the diagonal so that y also covers 0 to 479. For example, p=639 gives
            // q=479 and p=320 gives q=239.
            const int q = p * 479 / 639;
            SetMousePosition(p, q);
            int x = -1;
            int y = -1;
            GetMousePosition(&x, &y);
            // ASSERT stops at the first mismatch instead of reporting hundreds of failures for one
            // window.
            ASSERT_EQ(x, p);
            ASSERT_EQ(y, q);
        }
    }
}

TEST_F(InputTest, SetMousePositionClampsToTheScreenWithBothEnds) {
    kit_testing::ResizeWindow(1920, 1080);
    struct Case {
        int x, y, readX, readY, windowX;
    };
    // At 1920x1080 the expected window X values put picture x 0 at 320, with a scale of 2 (170
    // gives 320+340). Picture x 640 therefore lands at 1600, the picture's far edge, while reading
    // back clamps x to 639 and y to 479.
    const Case cases[] = {
        {-5, -7, 0, 0, 320},
        {-100000, 100000, 0, 479, 320},
        {640, 480, 639, 479, 320 + 1280},  // the far edge itself is allowed
        {700, 500, 639, 479, 320 + 1280},
        {170, 0, 170, 0, 320 + 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        SetMousePosition(c.x, c.y);
        int windowX = -1;
        int windowY = -1;
        kit_testing::MouseWindowPosition(&windowX, &windowY);
        EXPECT_EQ(windowX, c.windowX);
        int x = -1;
        int y = -1;
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, c.readX);
        EXPECT_EQ(y, c.readY);
    }
}

TEST_F(InputTest, MouseButtonsAreTheHeldMask) {
    struct Case {
        int sdlButton;
        int bit;
    };
    // The side buttons take the next two bits, 8 and 16, after the three named ones.
    const Case cases[] = {{SDL_BUTTON_LEFT, MOUSE_LEFT},
                          {SDL_BUTTON_RIGHT, MOUSE_RIGHT},
                          {SDL_BUTTON_MIDDLE, MOUSE_MIDDLE},
                          {SDL_BUTTON_X1, 8},
                          {SDL_BUTTON_X2, 16}};
    for (const Case& c : cases) {
        FeedMouseButton(c.sdlButton, true);
        EXPECT_EQ(GetMouseButtons(), c.bit) << "button " << c.sdlButton;
        FeedMouseButton(c.sdlButton, false);
        EXPECT_EQ(GetMouseButtons(), 0) << "button " << c.sdlButton;
    }
    FeedMouseButton(SDL_BUTTON_LEFT, true);
    FeedMouseButton(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(GetMouseButtons(), MOUSE_LEFT | MOUSE_RIGHT);
    // A click that came and went before the call is not seen.
    FeedMouseButton(SDL_BUTTON_MIDDLE, true);
    FeedMouseButton(SDL_BUTTON_MIDDLE, false);
    EXPECT_EQ(GetMouseButtons(), MOUSE_LEFT | MOUSE_RIGHT);
}

TEST_F(InputTest, KeysAreNumberedByTheirSet1ScanCodes) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_0, 0x52},
        // Keys sent with the E0 prefix: 0x80 | their code.
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    };
    for (const Case& c : cases) {
        // The trace names the key, so a failure says which row of the table broke.
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        FeedKey(c.scancode, true);
        EXPECT_EQ(IsKeyDown(c.code), 1);
        EXPECT_EQ(IsKeyDown(c.code ^ 0x80), 0);  // the key's E0 twin, or its plain one
        // A neighbouring code must stay up, so a table that is off by one fails.
        EXPECT_EQ(IsKeyDown(c.code + 1), 0);
        FeedKey(c.scancode, false);
        EXPECT_EQ(IsKeyDown(c.code), 0);
    }
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenLooksIsNotSeen) {
    FeedKey(SDL_SCANCODE_ESCAPE, true);
    FeedKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
}

// WaitForAnyInput, driven by a script: `before` is fed ahead of the call, and
// step i at the kit's i-th sleep. Once the script is spent the window is
// closed, so a wait that never ends on its own returns 0 instead of hanging.
struct WaitCase {
    const char* name;
    std::function<void()> before;
    std::vector<std::function<void()>> steps;
    // The set-1 code of the fresh key, -1 for any mouse, pad or joystick input, or 0 when the
    // window closes.
    int result;
    std::size_t stepsBeforeReturn;  // how much of the script must have run
};

auto Key(SDL_Scancode scancode, bool down) {
    // The feed is captured by value, so the lambda can sit in the case table and run at a later
    // nap.
    return [=] { FeedKey(scancode, down); };
}
auto Button(int button, bool down) {
    return [=] { FeedMouseButton(button, down); };
}
// Both feeds run within one nap, so both land before the kit's next look.
auto Both(std::function<void()> a, std::function<void()> b) {
    return [=] {
        a();
        b();
    };
}
// An empty step that lets one nap pass with no input.
void Nothing() {}

TEST_F(InputTest, WaitForAnyInputTakesOnlyAFreshPress) {
    const int kPad = 4242;
    // Traced: with A held before the call, naps 1 and 2 feed nothing, nap 3 lets A go and nap 4
    // presses B, so the wait returns B's 0x30 after four steps. S (0x1F) and A (0x1E) pressed
    // together give the lower code, 0x1E. A stick at 8000 does not end the wait, while -30000 does
    // at step 2.
    const WaitCase cases[] = {
        {"a key", Nothing, {Nothing, Key(SDL_SCANCODE_A, true)}, 0x1E, 2},
        {"the lowest of two keys",
         Nothing,
         {Both(Key(SDL_SCANCODE_S, true), Key(SDL_SCANCODE_A, true))},
         0x1E,
         1},
        {"a key held from before must be let go first",
         Key(SDL_SCANCODE_A, true),
         {Nothing, Nothing, Key(SDL_SCANCODE_A, false), Key(SDL_SCANCODE_B, true)},
         0x30,
         4},
        {"a key held from before and pressed again",
         Key(SDL_SCANCODE_A, true),
         {Nothing, Key(SDL_SCANCODE_A, false), Key(SDL_SCANCODE_A, true)},
         0x1E,
         3},
        {"a button held from before must be let go first",
         Button(SDL_BUTTON_LEFT, true),
         {Nothing, Button(SDL_BUTTON_LEFT, false), Nothing, Button(SDL_BUTTON_LEFT, true)},
         -1,
         4},
        {"the right mouse button", Nothing, {Button(SDL_BUTTON_RIGHT, true)}, -1, 1},
        {"a click shorter than a look",
         Nothing,
         {Both(Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false))},
         -1,
         1},
        {"a key tapped between two looks",
         Nothing,
         {Both(Key(SDL_SCANCODE_RETURN, true), Key(SDL_SCANCODE_RETURN, false))},
         0x1C,
         1},
        {"a tap while something is still held is no fresh press",
         Key(SDL_SCANCODE_A, true),
         {Both(Key(SDL_SCANCODE_B, true), Key(SDL_SCANCODE_B, false)), Key(SDL_SCANCODE_A, false),
          Nothing, Key(SDL_SCANCODE_C, true)},
         0x2E,
         4},
        {"a side mouse button", Nothing, {Button(SDL_BUTTON_X1, true)}, -1, 1},
        {"a pad button", Nothing, {[] { kit_testing::FeedPadButton(kPad, 0, true); }}, -1, 1},
        {"a pad stick pushed over half way",
         Nothing,
         {[] { kit_testing::FeedPadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 8000); },
          [] { kit_testing::FeedPadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, -30000); }},
         -1,
         2},
        {"a pad trigger",
         Nothing,
         {[] { kit_testing::FeedPadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); }},
         -1,
         1},
        {"a joystick hat",
         Nothing,
         {[] { kit_testing::FeedJoystickHat(kPad, 0, SDL_HAT_UP); }},
         -1,
         1},
        {"a pad button held from before must be let go first",
         [] { kit_testing::FeedPadButton(kPad, 3, true); },
         {Nothing, [] { kit_testing::FeedPadButton(kPad, 3, false); },
          [] { kit_testing::FeedPadButton(kPad, 1, true); }},
         -1,
         3},
        {"Caps Lock, Kana and Kanji never end it",
         Nothing,
         {Key(SDL_SCANCODE_CAPSLOCK, true), Key(SDL_SCANCODE_LANG3, true),
          Key(SDL_SCANCODE_LANG4, true), Key(SDL_SCANCODE_INTERNATIONAL2, true),
          Key(SDL_SCANCODE_LANG5, true), Key(SDL_SCANCODE_LANG1, true),
          Key(SDL_SCANCODE_LANG2, true)},
         0,
         8},  // the script, then the close
        {"Caps Lock held from before counts as let go",
         Key(SDL_SCANCODE_CAPSLOCK, true),
         {Key(SDL_SCANCODE_SPACE, true)},
         0x39,
         1},
        {"the window closed", Nothing, {Nothing, kit_testing::FeedWindowClose}, 0, 2},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing held and an open window.
        EndLibrary();
        ASSERT_EQ(InitLibrary(), 0);
        std::size_t step = 0;
        // Steps run one per nap, and the nap after the last step closes the window. step keeps
        // counting afterwards, so comparing it with stepsBeforeReturn shows the wait returned at
        // exactly the expected nap.
        kit_testing::OnNap([&] {
            if (step < c.steps.size()) {
                c.steps[step]();
            } else if (step == c.steps.size()) {
                kit_testing::FeedWindowClose();
            }
            ++step;
        });
        // This runs after the hook is set but before the call, so its input is already held when
        // the wait begins.
        c.before();
        EXPECT_EQ(WaitForAnyInput(), c.result);
        EXPECT_EQ(step, c.stepsBeforeReturn);
        // Cleared inside the loop because the hook captures step and c, which change or end with
        // each iteration.
        kit_testing::OnNap({});
    }
}

TEST_F(InputTest, ClosedWindowIsReportedOnEveryCallAfter) {
    // Two ways to close: the kit_testing window close, and a quit event pushed straight onto SDL's
    // queue.
    const std::function<void()> closes[] = {
        kit_testing::FeedWindowClose,
        [] {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        },
    };
    for (const auto& close : closes) {
        EndLibrary();
        ASSERT_EQ(InitLibrary(), 0);
        EXPECT_EQ(ProcessMessage(), 0);
        close();
        // Once closed, the result stays -1 on every later call, not only the first.
        for (int call = 0; call < 3; ++call) EXPECT_EQ(ProcessMessage(), -1);
        // Getting focus back does not reopen a closed window.
        kit_testing::FeedFocus(true);
        EXPECT_EQ(ProcessMessage(), -1);
        // Waiting and holding end at once on a closed window.
        EXPECT_EQ(WaitForAnyInput(), 0);
        EXPECT_EQ(PresentBackScreen(), 0);
        EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
    }
}

// While another window is active, ProcessMessage, PresentBackScreen and
// IsKeyDown stand still, and the kit shows black when it comes back.
TEST_F(InputTest, InactiveWindowHoldsUntilActiveAgain) {
    // Each of the three operations is checked in turn for holding while the window is inactive.
    const std::function<int()> operations[] = {ProcessMessage, PresentBackScreen,
                                               [] { return IsKeyDown(KEY_ESCAPE); }};
    for (const auto& operation : operations) {
        // Something other than black on the screen first.
        std::fill(kit::TargetPixels(), kit::TargetPixels() + kit::kPixelCount, 0xFFFF);
        PresentBackScreen();
        // White in 16 bits: the low bits of the window's 8-bit channels may differ.
        ASSERT_EQ(kit_testing::WindowPixel(512, 384) & 0xF8FCF8u, 0xF8FCF8u);

        int naps = 0;
        // Focus returns only at the 20th nap, so an operation that did not wait would return with
        // fewer naps than the check below expects.
        kit_testing::OnNap([&] {
            if (++naps == 20) kit_testing::FeedFocus(true);
        });
        // Escape is pressed before focus is lost, so the check after the hold shows whether its
        // state survived the time away.
        kit_testing::FeedKey(SDL_SCANCODE_ESCAPE, true);
        kit_testing::FeedFocus(false);
        EXPECT_EQ(operation(), 0);
        EXPECT_GE(naps, 20);
        // The window pixel that was white before is black once the window is active again.
        EXPECT_EQ(kit_testing::WindowPixel(512, 384), 0u);
        // Escape, let go while away, is not held any more.
        EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
        kit_testing::OnNap({});
    }
}

TEST_F(InputTest, WindowClosedWhileInactiveEndsTheHold) {
    // Every nap closes the window, so the hold entered at the next line must end with -1 rather
    // than wait for focus.
    kit_testing::OnNap([] { kit_testing::FeedWindowClose(); });
    kit_testing::FeedFocus(false);
    EXPECT_EQ(ProcessMessage(), -1);
}

}  // namespace

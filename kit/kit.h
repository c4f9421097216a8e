// The game kit: everything the game needs of the screen, pictures, text,
// sounds, input and clock. Texts and paths cross this header as Shift-JIS
// (CP932) byte strings; paths are relative to the working directory and may
// use "\" between folders.
//
// Results follow one convention: 0 for success, -1 for failure, handles are
// non-negative. Colour values are in the screen's pixel format (RGB565).
#pragma once

#include <cstdint>

using ColorValue = std::uint32_t;

constexpr int FRONT_SCREEN = -4;
constexpr int BACK_SCREEN = -2;
constexpr int KEY_ESCAPE = 1;
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_RIGHT = 2;
constexpr int MOUSE_MIDDLE = 4;
constexpr int PLAY_BACKGROUND = 1;

// Settings recorded before the start.
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
int SetWindowTitle(const char* title);
int EnableLogFile(int enabled);

// Life cycle.
int InitLibrary();
int EndLibrary();
int ProcessMessage();

// Pictures and drawing.
int SetTransparentColor(int red, int green, int blue);
int SetDrawTarget(int target);
int LoadImageFile(const char* path, int holdMode);
ColorValue PackColor(int red, int green, int blue);
int ClearDrawTarget();
int DrawImage(int x, int y, int picture, int transparent);
int DrawDisc(int centerX, int centerY, int radius, ColorValue color, int filled);
int DrawTextAt(int x, int y, const char* text, ColorValue color, ColorValue edgeColor);
int DrawFormattedText(int x, int y, ColorValue color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int PresentBackScreen();

// Sounds.
int LoadSoundFile(const char* path, int bufferCount, int linkedSound);
int PlaySoundHandle(int sound, int playType, int fromStart);

// Input.
int GetMousePosition(int* x, int* y);
int SetMousePosition(int x, int y);
int GetMouseButtons();
int IsKeyDown(int key);
int WaitForAnyInput();

// Clock.
std::int32_t GetMilliseconds(int unused);

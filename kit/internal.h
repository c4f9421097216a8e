// What the kit's modules share with one another. Not part of the game's view:
// only kit sources and the kit's own tests include it.
#pragma once

#include <cstdint>
#include <string>

#include "kit.h"

namespace kit {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kPixelCount = kScreenWidth * kScreenHeight;

// 16-bit colour keeps the top 5, 6 and 5 bits of red, green and blue.
constexpr std::uint16_t ToRgb565(int red, int green, int blue) {
    return static_cast<std::uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) |
                                      ((blue & 0xF8) >> 3));
}

// log.cpp: diagnostics go to "Log.txt" unless the game switched the log off.
void SetLogEnabled(bool enabled);
void OpenLog();
void CloseLog();
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// renderer_choice.cpp: what the player asked for in KIT_RENDERER. An
// unknown value is logged and left to the kit's own choice.
enum class RendererChoice { kAutomatic, kAccelerated, kSoftware };
RendererChoice ChosenRenderer();

// screen.cpp
bool IsStarted();
// The current draw target: kPixelCount RGB565 pixels, row after row; nullptr
// while the kit is not running.
std::uint16_t* TargetPixels();

// shift_jis.cpp
// Decodes by the kit's byte rule: 0x81-0x9F and 0xE0-0xFC lead a two-byte
// character, every other byte stands alone. Undecodable characters become
// U+FFFD so that the text keeps its length in characters.
std::u32string DecodeShiftJis(const char* text);
// "素材\EDGE4.bmp" in Shift-JIS becomes "素材/EDGE4.bmp" in UTF-8.
std::string ShiftJisPathToNative(const char* path);

// Module start and stop, called by InitLibrary and EndLibrary.
void ResetTransparentColor();  // pictures.cpp: black, as the start sets it
void ReleaseAllPictures();     // pictures.cpp
void StartText();              // text.cpp: a missing font only leaves texts undrawn
void StopText();
void StartSound();  // sound.cpp: no audio device leaves the kit silent
void StopSound();

}  // namespace kit

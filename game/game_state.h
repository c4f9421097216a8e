// The one record that holds everything the game knows. RunGame owns it for
// the life of the program and hands it to the screen steps and the score
// file, which read and change it in place.
#pragma once

#include <cstdint>

#include "kit.h"

enum Screen : std::int32_t {
    SCREEN_TITLE = 0,
    SCREEN_PLAY = 1,
    SCREEN_RESULT = 2,
};

// Where the mouse is put, and swings are measured from, at each play's start.
constexpr std::int32_t kSwingStartX = 170;
// A play lasts this many seconds of 60 frames each.
constexpr std::int32_t kPlaySeconds = 10;

struct GameState {
    // Picture and sound handles as the kit returned them: -1 for a failed
    // load, which the kit then simply draws or plays nothing for.
    std::int32_t overlayImage = -1;
    std::int32_t spriteImage = -1;
    std::int32_t playImage = -1;
    std::int32_t resultImage = -1;
    std::int32_t titleImage = -1;
    std::int32_t swingSound = -1;
    std::int32_t startEndSound = -1;
    std::int32_t mouseX = kSwingStartX;
    // Where the last point was scored; the next swing is measured from here.
    std::int32_t lastSwingX = kSwingStartX;
    ColorValue black = 0;
    Screen screen = SCREEN_TITLE;
    // 1 from a taken click until a title or result frame sees the button up,
    // so one press counts once.
    std::int32_t clickLatch = 0;
    std::int32_t frameInSecond = 0;
    std::int32_t secondsLeft = kPlaySeconds;
    std::int32_t points = 0;
    std::int32_t highScore = 0;
    // Start-up found a save.save it could not read: the score in it is
    // unknown and may be higher than any of this run, so no save replaces it.
    bool scoreFileUnreadable = false;
    // This result screen has stored its renewed best score. It shows the same
    // total on every frame, so one write that succeeds is enough.
    bool highScoreStored = false;
    ColorValue yellow = 0;
};

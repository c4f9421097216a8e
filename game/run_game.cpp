#include <cstdint>

#include "game.h"
#include "game_state.h"
#include "kit.h"
#include "score_file.h"
#include "screens.h"
#include "texts.h"

namespace {

constexpr std::int32_t kFrameMilliseconds = 17;

// Milliseconds from `start` to `now` on a clock that wraps at 2^32: the
// subtraction wraps in unsigned arithmetic and is read back as signed, so a
// wrap between the two readings neither stalls nor skips the wait.
std::int32_t ElapsedMilliseconds(std::int32_t start, std::int32_t now) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                     static_cast<std::uint32_t>(start));
}

void LoadAssets(GameState& state) {
    state.overlayImage = LoadImageFile(texts::kOverlayPicture, 0);
    state.spriteImage = LoadImageFile(texts::kSpritePicture, 0);
    state.playImage = LoadImageFile(texts::kPlayPicture, 0);
    state.resultImage = LoadImageFile(texts::kResultPicture, 0);
    state.titleImage = LoadImageFile(texts::kTitlePicture, 0);
    // Three buffers each, so quick repeats of a sound overlap.
    state.swingSound = LoadSoundFile(texts::kSwingSound, 3, -1);
    state.startEndSound = LoadSoundFile(texts::kStartEndSound, 3, -1);
}

// Without a score file the player is told so and the game waits for a fresh
// press. The notice is shown over the title picture, on white where that
// picture is missing, so the black text can always be read: the disc is the
// one kit drawing that fills with a colour, and this one reaches every
// corner of the screen from its centre.
void ShowNoSaveDataNotice(const GameState& state) {
    DrawDisc(320, 240, 467, PackColor(255, 255, 255), 1);
    DrawImage(0, 0, state.titleImage, 0);
    DrawTextAt(250, 208, texts::kNoSaveData, state.black, 0);
    PresentBackScreen();
    WaitForAnyInput();
}

void RunFrame(GameState& state) {
    ClearDrawTarget();
    // Only x matters; y is read because the kit hands back both.
    int unusedY = 0;
    GetMousePosition(&state.mouseX, &unusedY);
    // Each step looks at `screen` as the one before left it: the start click
    // is already the first play frame and the time-up frame already the
    // first result frame, while a return to the title shows next frame.
    if (state.screen == SCREEN_TITLE) TitleStep(state);
    if (state.screen == SCREEN_PLAY) PlayStep(state);
    if (state.screen == SCREEN_RESULT) ResultStep(state);
    PresentBackScreen();
}

bool ShouldQuit() {
    return ProcessMessage() < 0 || IsKeyDown(KEY_ESCAPE) != 0;
}

// A busy wait, as a sleep could overshoot the frame; the clock is read at
// least once even when the frame is already late.
void WaitForFrameEnd(std::int32_t frameStart) {
    while (ElapsedMilliseconds(frameStart, GetMilliseconds(0)) < kFrameMilliseconds) {
    }
}

}  // namespace

int RunGame() {
    SetScreenMode(640, 480, 16, 60);
    SetWindowTitle(texts::kWindowTitle);
    EnableLogFile(0);
    if (InitLibrary() == -1) return -1;
    SetTransparentColor(255, 255, 255);
    SetDrawTarget(BACK_SCREEN);

    GameState state;
    LoadAssets(state);
    state.black = PackColor(0, 0, 0);
    state.yellow = PackColor(255, 255, 0);
    if (!LoadHighScore(state)) ShowNoSaveDataNotice(state);
    SetMousePosition(kSwingStartX, 0);

    for (;;) {
        const std::int32_t frameStart = GetMilliseconds(0);
        RunFrame(state);
        if (ShouldQuit()) break;
        WaitForFrameEnd(frameStart);
    }

    EndLibrary();
    return 0;
}

#include "screens.h"

#include "kit.h"
#include "score_file.h"
#include "texts.h"

namespace {

constexpr std::int32_t kFramesPerSecond = 60;
constexpr std::int32_t kLeftmostX = 160;
constexpr std::int32_t kRightmostX = 220;
constexpr std::int32_t kSwingDistance = 15;
constexpr std::int32_t kSpriteY = 370;
constexpr std::int32_t kDiscX = 320;
constexpr std::int32_t kDiscY = 340;

void PlaySound(std::int32_t sound) {
    PlaySoundHandle(sound, PLAY_BACKGROUND, 1);
}

// A click is a press of the left button found held after a title or result
// frame has found it released; the play screen never looks, so the start
// click's latch lasts into the result screen.
bool TakeClick(GameState& state) {
    if ((GetMouseButtons() & MOUSE_LEFT) == 0) {
        state.clickLatch = 0;
        return false;
    }
    if (state.clickLatch == 1) return false;
    state.clickLatch = 1;
    return true;
}

void ScoreSwing(GameState& state) {
    state.points += 1;
    state.lastSwingX = state.mouseX;
    PlaySound(state.swingSound);
}

}  // namespace

void TitleStep(GameState& state) {
    DrawImage(0, 0, state.titleImage, 0);
    DrawTextAt(220, 358, texts::kClickToStart, state.black, 0);
    DrawFormattedText(250, 208, state.black, texts::kHighScore, state.highScore);
    if (TakeClick(state)) {
        state.screen = SCREEN_PLAY;
        PlaySound(state.startEndSound);
    }
}

void PlayStep(GameState& state) {
    state.frameInSecond += 1;
    if (state.frameInSecond == kFramesPerSecond) {
        state.secondsLeft -= 1;
        state.frameInSecond = 0;
    }
    // The last play frame is already the first result frame: the rest of
    // this step still runs, so a swing in it counts and sounds after the end.
    if (state.secondsLeft == 0) {
        state.screen = SCREEN_RESULT;
        state.frameInSecond = 0;
        state.highScoreStored = false;
        PlaySound(state.startEndSound);
    }

    if (state.mouseX >= kRightmostX) state.mouseX = kRightmostX;
    if (state.mouseX <= kLeftmostX) state.mouseX = kLeftmostX;

    // A point on the right leaves lastSwingX at mouseX, so the left test
    // cannot count the same frame again.
    if (state.mouseX >= state.lastSwingX + kSwingDistance) ScoreSwing(state);
    if (state.mouseX <= state.lastSwingX - kSwingDistance) ScoreSwing(state);

    DrawImage(0, 0, state.playImage, 0);
    DrawImage(state.mouseX, kSpriteY, state.spriteImage, 1);
    DrawImage(0, 0, state.overlayImage, 1);
    DrawFormattedText(0, 0, state.black, texts::kPoints, state.points);
    DrawFormattedText(0, 20, state.black, texts::kTimeLeft, state.secondsLeft);
}

void ResultStep(GameState& state) {
    DrawImage(0, 0, state.resultImage, 0);
    DrawDisc(kDiscX, kDiscY, state.points, state.yellow, 1);
    DrawTextAt(320, 335, texts::kThisIsWhatYouGot, state.black, 0);
    DrawTextAt(250, 128, texts::kFinished, state.black, 0);
    DrawFormattedText(250, 208, state.black, texts::kTotalScore, state.points);

    // A tie renews too, and once renewed the rule holds on every frame of
    // this screen with the same total. Rewriting it each frame would sync
    // the disk 60 times a second, so the file is written until one save
    // succeeds: a failed one is tried again on the next frame.
    if (state.points >= state.highScore) {
        DrawTextAt(250, 228, texts::kHighScoreRenewed, state.black, 0);
        state.highScore = state.points;
        if (!state.highScoreStored) state.highScoreStored = SaveHighScore(state);
    }

    if (TakeClick(state)) {
        state.points = 0;
        state.mouseX = kSwingStartX;
        state.lastSwingX = kSwingStartX;
        state.screen = SCREEN_TITLE;
        state.frameInSecond = 0;
        state.secondsLeft = kPlaySeconds;
        SetMousePosition(kSwingStartX, 0);
    }
}

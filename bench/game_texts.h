// The game's own texts and file names, as the Shift-JIS bytes the game hands
// the kit, for benchmarks that draw what the game draws.
#pragma once

namespace bench_texts {

extern const char* const kPoints;     // "ポイント   %d"
extern const char* const kTimeLeft;   // "残り時間 %d"
extern const char* const kHighScore;  // "ハイスコア %d"
extern const char* const kClickToStart;
extern const char* const kThisIsWhatYouGot;
extern const char* const kFinished;
extern const char* const kTotalScore;  // "トータルスコア %d"
extern const char* const kHighScoreRenewed;

extern const char* const kTitlePicture;
extern const char* const kPlayPicture;
extern const char* const kSpritePicture;
extern const char* const kOverlayPicture;
extern const char* const kResultPicture;
extern const char* const kSwingSound;
extern const char* const kStartEndSound;

}  // namespace bench_texts

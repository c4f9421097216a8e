// Compiled with the game's CP932 execution character set, so the literals of
// the game's header arrive here as the same bytes the game sends.
#include "game_texts.h"

#include "texts.h"

namespace bench_texts {

const char* const kPoints = texts::kPoints;
const char* const kTimeLeft = texts::kTimeLeft;
const char* const kHighScore = texts::kHighScore;
const char* const kClickToStart = texts::kClickToStart;
const char* const kThisIsWhatYouGot = texts::kThisIsWhatYouGot;
const char* const kFinished = texts::kFinished;
const char* const kTotalScore = texts::kTotalScore;
const char* const kHighScoreRenewed = texts::kHighScoreRenewed;

const char* const kTitlePicture = texts::kTitlePicture;
const char* const kPlayPicture = texts::kPlayPicture;
const char* const kSpritePicture = texts::kSpritePicture;
const char* const kOverlayPicture = texts::kOverlayPicture;
const char* const kResultPicture = texts::kResultPicture;
const char* const kSwingSound = texts::kSwingSound;
const char* const kStartEndSound = texts::kStartEndSound;

}  // namespace bench_texts

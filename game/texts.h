// Every text and file name the game hands to the kit. This source is UTF-8;
// the game is compiled with a CP932 execution character set, so each literal
// reaches the kit as the Shift-JIS bytes it stands for.
#pragma once

namespace texts {

// Pictures and sounds, relative to the working directory.
inline constexpr char kOverlayPicture[] = "素材\\EDGE4.bmp";
inline constexpr char kSpritePicture[] = "素材\\EDGE5.bmp";
inline constexpr char kPlayPicture[] = "素材\\EDGE2.bmp";
inline constexpr char kResultPicture[] = "素材\\EDGE8.bmp";
inline constexpr char kTitlePicture[] = "素材\\EDGE1.bmp";
inline constexpr char kSwingSound[] = "素材\\1.wav";
inline constexpr char kStartEndSound[] = "素材\\2.wav";

inline constexpr char kWindowTitle[] = "s";

inline constexpr char kNoSaveData[] = "セーブデーターがありません";

inline constexpr char kClickToStart[] = "左クリックで始まります";
inline constexpr char kHighScore[] = "ハイスコア %d";

// Three ASCII blanks before the number, as in the original screen.
inline constexpr char kPoints[] = "ポイント   %d";
inline constexpr char kTimeLeft[] = "残り時間 %d";

inline constexpr char kThisIsWhatYouGot[] = "←これだけとれた";
inline constexpr char kFinished[] = "終了!!!!!";
inline constexpr char kTotalScore[] = "トータルスコア %d";
inline constexpr char kHighScoreRenewed[] = "ハイスコア更新!!!";

}  // namespace texts

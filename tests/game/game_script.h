// What the game tests share: the Shift-JIS bytes the kit must receive, the
// handles the stand-in kit gives out, a way to write a player's frames, and
// questions about what a frame drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit.h"
#include "scripted_kit.h"

namespace game_test {

using scripted::Call;
using scripted::FrameInput;
using scripted::Script;
using scripted::Transcript;

// The game's texts as Shift-JIS (CP932) bytes. Formatted texts are given up
// to their number.
namespace sjis {
// 素材\EDGE4.bmp and the rest of the files
inline const std::string kOverlayPicture = "\x91\x66\x8D\xDE\\EDGE4.bmp";
inline const std::string kSpritePicture = "\x91\x66\x8D\xDE\\EDGE5.bmp";
inline const std::string kPlayPicture = "\x91\x66\x8D\xDE\\EDGE2.bmp";
inline const std::string kResultPicture = "\x91\x66\x8D\xDE\\EDGE8.bmp";
inline const std::string kTitlePicture = "\x91\x66\x8D\xDE\\EDGE1.bmp";
inline const std::string kSwingSound = "\x91\x66\x8D\xDE\\1.wav";
inline const std::string kStartEndSound = "\x91\x66\x8D\xDE\\2.wav";
// セーブデーターがありません
inline const std::string kNoSaveData =
    "\x83\x5A\x81\x5B\x83\x75\x83\x66\x81\x5B\x83\x5E\x81\x5B\x82\xAA\x82\xA0\x82\xE8\x82\xDC"
    "\x82\xB9\x82\xF1";
// 左クリックで始まります
inline const std::string kClickToStart =
    "\x8D\xB6\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5\x8E\x6E\x82\xDC\x82\xE8\x82\xDC\x82\xB7";
// ハイスコア (one blank before the number)
inline const std::string kHighScore = "\x83\x6E\x83\x43\x83\x58\x83\x52\x83\x41 ";
// ポイント (three blanks before the number)
inline const std::string kPoints = "\x83\x7C\x83\x43\x83\x93\x83\x67   ";
// 残り時間
inline const std::string kTimeLeft = "\x8E\x63\x82\xE8\x8E\x9E\x8A\xD4 ";
// ←これだけとれた (the arrow is a double-byte character)
inline const std::string kThisIsWhatYouGot =
    "\x81\xA9\x82\xB1\x82\xEA\x82\xBE\x82\xAF\x82\xC6\x82\xEA\x82\xBD";
// 終了!!!!! (ASCII "!")
inline const std::string kFinished = "\x8F\x49\x97\xB9!!!!!";
// トータルスコア
inline const std::string kTotalScore = "\x83\x67\x81\x5B\x83\x5E\x83\x8B\x83\x58\x83\x52\x83\x41 ";
// ハイスコア更新!!!
inline const std::string kHighScoreRenewed =
    "\x83\x6E\x83\x43\x83\x58\x83\x52\x83\x41\x8D\x58\x90\x56!!!";
}  // namespace sjis

// The stand-in hands out handles in load order.
constexpr int kOverlay = scripted::kFirstPicture;
constexpr int kSprite = kOverlay + 1;
constexpr int kPlay = kOverlay + 2;
constexpr int kResult = kOverlay + 3;
constexpr int kTitle = kOverlay + 4;
constexpr int kSwing = scripted::kFirstSound;
constexpr int kStartEnd = kSwing + 1;

// The stand-in packs colours as 0xRRGGBB.
constexpr std::int64_t kBlack = 0x000000;
constexpr std::int64_t kYellow = 0xFFFF00;
constexpr std::int64_t kWhite = 0xFFFFFF;

// One play, counted in frames from its start click: the click's frame is
// play frame 1 and play frame 600 is already the first result frame.
constexpr int kPlayFrames = 600;

// A player's frames, written as "so many frames of this".
class Player {
  public:
    Player& Then(int count, FrameInput input) {
        frames_.insert(frames_.end(), static_cast<std::size_t>(count), input);
        return *this;
    }
    Player& Then(FrameInput input) { return Then(1, input); }
    // Escape held at the end of the next frame ends the run there.
    std::vector<FrameInput> ThenEscape() {
        frames_.push_back({.escapeHeld = true});
        return frames_;
    }
    std::vector<FrameInput> frames() const { return frames_; }

  private:
    std::vector<FrameInput> frames_;
};

inline FrameInput Held(int mouseX) {
    return {.mouseX = mouseX, .leftHeld = true};
}
inline FrameInput Free(int mouseX) {
    return {.mouseX = mouseX};
}
inline FrameInput Held() {
    return {.leftHeld = true};
}
inline FrameInput Free() {
    return {};
}
// The buttons held, as the kit's MOUSE_* bits; the mouse stays where it was.
inline FrameInput Buttons(int held) {
    return {.leftHeld = (held & MOUSE_LEFT) != 0, .otherButtons = held & ~MOUSE_LEFT};
}

// A call as one readable line, texts with their bytes beyond ASCII escaped,
// so that a sequence of calls compares and prints well.
inline std::string Describe(const Call& call) {
    std::string line = call.op + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) line += ',';
        line += std::to_string(call.args[i]);
    }
    if (!call.text.empty()) {
        line += call.args.empty() ? "\"" : ",\"";
        for (unsigned char c : call.text) {
            static const char kHex[] = "0123456789ABCDEF";
            if (c >= 0x20 && c < 0x7F) {
                line += static_cast<char>(c);
            } else {
                line += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
            }
        }
        line += "\"";
    }
    return line + ")";
}

inline std::vector<std::string> Describe(const std::vector<Call>& calls) {
    std::vector<std::string> lines;
    for (const Call& call : calls) lines.push_back(Describe(call));
    return lines;
}

// The frame's screen: the last opaque picture drawn at (0, 0) in it.
inline int BackgroundOf(const Transcript& run, int frame) {
    int background = -1;
    for (const Call& call : run.InFrame(frame)) {
        if (call.op == "DrawImage" && call.args[0] == 0 && call.args[1] == 0 && call.args[3] == 0) {
            background = static_cast<int>(call.args[2]);
        }
    }
    return background;
}

// The text drawn at (x, y) in the frame, or "" when there is none.
inline std::string TextAt(const Transcript& run, int frame, int x, int y) {
    std::string text;
    for (const Call& call : run.InFrame(frame)) {
        if (call.op == "DrawText" && call.args[0] == x && call.args[1] == y) text = call.text;
    }
    return text;
}

inline std::vector<std::int64_t> SoundsIn(const Transcript& run, int frame) {
    std::vector<std::int64_t> sounds;
    for (const Call& call : run.InFrame(frame)) {
        if (call.op == "PlaySoundHandle") sounds.push_back(call.args[0]);
    }
    return sounds;
}

// The sounds a frame starts, as whole calls, and the call that starts a
// sound as the game always should: in the background, from its beginning.
inline std::vector<std::string> SoundCallsIn(const Transcript& run, int frame) {
    std::vector<Call> calls = run.InFrame(frame);
    std::erase_if(calls, [](const Call& call) { return call.op != "PlaySoundHandle"; });
    return Describe(calls);
}
inline std::string Played(int sound) {
    return Describe(Call{"PlaySoundHandle", {sound, PLAY_BACKGROUND, 1}});
}

// The play text of a frame, read back as the number of points it shows.
inline std::string PointsText(int points) {
    return sjis::kPoints + std::to_string(points);
}
inline std::string TimeText(int seconds) {
    return sjis::kTimeLeft + std::to_string(seconds);
}
inline std::string HighScoreText(int score) {
    return sjis::kHighScore + std::to_string(score);
}
inline std::string TotalText(int points) {
    return sjis::kTotalScore + std::to_string(points);
}

}  // namespace game_test

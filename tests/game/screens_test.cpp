// The three screens, frame by frame: the countdown, the swing rules, the
// click latch, the renewal of the best score and what each screen draws.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_script.h"
#include "kit/kit_fixture.h"
#include "score_files.h"

namespace game_test {
namespace {

class ScreensTest : public ::testing::Test {
  protected:
    kit_test::ScratchDir scratch_;
};

// A start click in frame 0, then the mouse at xs[f] in play frame f + 1 (the
// last position held when xs runs out), the button left alone, and the
// result screen left with a release and a click: the result shows in frames
// 599 to 601 and the title again from frame kPlayFrames + 2.
std::vector<FrameInput> OnePlay(const std::vector<int>& xs) {
    Player player;
    player.Then(Held(xs.front()));
    for (int f = 1; f < kPlayFrames; ++f) {
        player.Then(
            Free(xs[static_cast<std::size_t>(std::min<int>(f, static_cast<int>(xs.size()) - 1))]));
    }
    return player.Then(Free()).Then(Held()).ThenEscape();
}

// Mouse positions that score `points` swings, one a frame from the start.
std::vector<int> SwingsFor(int points) {
    std::vector<int> xs;
    for (int f = 0; f < points; ++f) xs.push_back(f % 2 == 0 ? 220 : 160);
    if (xs.empty()) xs.push_back(170);
    return xs;
}

// The frames' screens as letters: T title, P play, R result.
std::string Timeline(const Transcript& run) {
    const std::map<int, char> letters = {{kTitle, 'T'}, {kPlay, 'P'}, {kResult, 'R'}};
    std::string timeline;
    const int frames = run.FramesPresented();
    for (int frame = 0; frame < frames; ++frame) {
        auto letter = letters.find(BackgroundOf(run, frame));
        timeline += letter == letters.end() ? '?' : letter->second;
    }
    return timeline;
}

std::string Repeat(char letter, int count) {
    return std::string(static_cast<std::size_t>(count), letter);
}

TEST_F(ScreensTest, APlayRunsSixHundredFramesAndCountsDownTenSeconds) {
    WriteBytes(kScoreFile, ScoreBytes(0));
    const Transcript run = scripted::Play({.frames = OnePlay({170})});

    EXPECT_EQ(Timeline(run), Repeat('P', 599) + "RRRT");
    // The play step still draws in its 600th frame, under the result screen.
    const auto playDrawn = std::count_if(run.calls.begin(), run.calls.end(), [](const Call& call) {
        return call.op == "DrawImage" && call.args[2] == kPlay;
    });
    EXPECT_EQ(playDrawn, kPlayFrames);

    std::vector<std::pair<std::string, int>> shown;  // each time text and for how many frames
    for (int frame = 0; frame < kPlayFrames - 1; ++frame) {
        const std::string text = TextAt(run, frame, 0, 20);
        if (shown.empty() || shown.back().first != text) shown.push_back({text, 0});
        ++shown.back().second;
    }
    std::vector<std::pair<std::string, int>> expected = {{TimeText(10), 59}};
    for (int seconds = 9; seconds >= 1; --seconds) expected.push_back({TimeText(seconds), 60});
    EXPECT_EQ(shown, expected);

    const int frames = run.FramesPresented();
    for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE(frame);
        const bool startOrEnd = frame == 0 || frame == kPlayFrames - 1;
        EXPECT_EQ(SoundsIn(run, frame),
                  startOrEnd ? std::vector<std::int64_t>{kStartEnd} : std::vector<std::int64_t>{});
    }
}

TEST_F(ScreensTest, EveryPlayStartsAfresh) {
    WriteBytes(kScoreFile, ScoreBytes(0));
    // The first play ends with a point at 220; the second one holds the
    // mouse at 184, which scores only against a fresh reference of 170.
    std::vector<FrameInput> frames = OnePlay({220});
    frames.pop_back();
    const int secondStart = static_cast<int>(frames.size()) + 1;
    Player player;
    for (const auto& input : frames) player.Then(input);
    player.Then(Free()).Then(Held(184)).Then(kPlayFrames - 1, Free(184)).Then(Free());
    const Transcript run = scripted::Play({.frames = player.ThenEscape()});

    EXPECT_EQ(Timeline(run), Repeat('P', 599) + "RRRT" + Repeat('P', 599) + "RRR");
    EXPECT_EQ(TextAt(run, secondStart - 1, 250, 208), HighScoreText(1));
    EXPECT_EQ(TextAt(run, secondStart, 0, 0), PointsText(0));
    EXPECT_EQ(TextAt(run, secondStart, 0, 20), TimeText(10));
    EXPECT_EQ(TextAt(run, secondStart + 59, 0, 20), TimeText(9)) << "a fresh second of 60 frames";
    EXPECT_EQ(TextAt(run, secondStart + kPlayFrames - 1, 250, 208), TotalText(0));
}

TEST_F(ScreensTest, SwingsOfFifteenPixelsWithinTheRangeScore) {
    WriteBytes(kScoreFile, ScoreBytes(0));
    std::vector<int> drift;  // right by a pixel a frame, to 220 and back to 200
    for (int x = 170; x <= 220; ++x) drift.push_back(x);
    for (int x = 219; x >= 200; --x) drift.push_back(x);
    std::vector<int> lastFrame(kPlayFrames, 170);
    lastFrame.back() = 200;

    struct Case {
        const char* name;
        std::vector<int> xs;
        std::set<int> scoringFrames;  // frames counted from the start click
    };
    std::set<int> everyFrame;
    for (int f = 0; f < kPlayFrames; ++f) everyFrame.insert(f);
    const Case cases[] = {
        {"held still", {170}, {}},
        {"15 to the right at the click", {185}, {0}},
        {"14 to the right", {184}, {}},
        {"the first point never comes from the left", {160, 155, 0, 159}, {}},
        {"beyond the right end counts as 220", {220, 300, 639, 221}, {0}},
        {"beyond the left end counts as 160", {220, 160, 100, 0, 159}, {0, 1}},
        {"a drift counts at 185, 200, 215, then back at 200", drift, {15, 30, 45, 70}},
        {"full swings count every frame", SwingsFor(kPlayFrames), everyFrame},
        {"a swing in the last frame", lastFrame, {kPlayFrames - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript run = scripted::Play({.frames = OnePlay(c.xs)});
        int points = 0;
        for (int f = 0; f < kPlayFrames; ++f) {
            SCOPED_TRACE(f);
            const int x =
                c.xs[static_cast<std::size_t>(std::min<int>(f, static_cast<int>(c.xs.size()) - 1))];
            const bool scores = c.scoringFrames.count(f) > 0;
            points += scores ? 1 : 0;
            std::vector<std::string> sounds;
            if (f == 0 || f == kPlayFrames - 1) sounds.push_back(Played(kStartEnd));
            if (scores) sounds.push_back(Played(kSwing));  // after the end sound in the last frame
            EXPECT_EQ(SoundCallsIn(run, f), sounds);
            EXPECT_EQ(TextAt(run, f, 0, 0), PointsText(points));
            const auto calls = run.InFrame(f);
            const auto sprite = std::find_if(calls.begin(), calls.end(), [](const Call& call) {
                return call.op == "DrawImage" && call.args[2] == kSprite;
            });
            ASSERT_NE(sprite, calls.end());
            EXPECT_EQ(Describe(*sprite),
                      Describe(Call{"DrawImage", {std::clamp(x, 160, 220), 370, kSprite, 1}}));
        }
        // The result screen of the last play frame already shows the total.
        EXPECT_EQ(TextAt(run, kPlayFrames - 1, 250, 208), TotalText(points));
    }
}

// One press counts once: a title or result frame must see the button up
// before a press there is taken, and the play screen never looks.
TEST_F(ScreensTest, TheLatchTakesEachPressOnce) {
    WriteBytes(kScoreFile, ScoreBytes(0));
    Player heldThrough;
    heldThrough.Then(kPlayFrames + 10, Held(170)).Then(Free()).Then(Held()).Then(2, Free());
    Player releasedAtTheEnd;
    releasedAtTheEnd.Then(Held(170)).Then(kPlayFrames - 1, Free()).Then(Held());
    Player pressedAtTheEnd;
    pressedAtTheEnd.Then(Held(170))
        .Then(kPlayFrames - 2, Free())
        .Then(2, Held())
        .Then(Free())
        .Then(Held());
    Player heldAfterTheReturn;
    heldAfterTheReturn.Then(Held(170))
        .Then(kPlayFrames - 1, Free())
        .Then(6, Held())
        .Then(Free())
        .Then(Held());
    Player pressingDuringThePlay;
    pressingDuringThePlay.Then(Held(170));
    for (int f = 1; f < kPlayFrames - 1; ++f)
        pressingDuringThePlay.Then(f % 7 < 3 ? Held() : Free());
    pressingDuringThePlay.Then(Free()).Then(Held());
    // Only the left button clicks, whatever else is held with it.
    Player otherButtonsOnTheResult;
    otherButtonsOnTheResult.Then(Held(170))
        .Then(kPlayFrames - 1, Free())
        .Then(Buttons(MOUSE_RIGHT))
        .Then(Buttons(MOUSE_MIDDLE))
        .Then(Buttons(MOUSE_RIGHT | MOUSE_MIDDLE))
        .Then(Buttons(MOUSE_LEFT | MOUSE_RIGHT));
    Player otherButtonsOnTheTitle;
    otherButtonsOnTheTitle.Then(Held(170))
        .Then(kPlayFrames - 1, Free())
        .Then(Held())
        .Then(Free())
        .Then(Buttons(MOUSE_RIGHT))
        .Then(Buttons(MOUSE_MIDDLE))
        .Then(Buttons(MOUSE_LEFT | MOUSE_MIDDLE));
    Player rightHeldAsTheLeftLetsGo;
    rightHeldAsTheLeftLetsGo.Then(kPlayFrames, Buttons(MOUSE_LEFT | MOUSE_RIGHT))
        .Then(Buttons(MOUSE_RIGHT))
        .Then(Buttons(MOUSE_LEFT | MOUSE_RIGHT));

    struct Case {
        const char* name;
        std::vector<FrameInput> frames;
        std::string timeline;
    };
    const Case cases[] = {
        {"a start click held through the play", heldThrough.ThenEscape(),
         Repeat('P', 599) + Repeat('R', 13) + "TTT"},
        {"released in the first result frame", releasedAtTheEnd.ThenEscape(),
         Repeat('P', 599) + "RRT"},
        {"held into the result screen", pressedAtTheEnd.ThenEscape(), Repeat('P', 599) + "RRRRT"},
        {"held after the return", heldAfterTheReturn.ThenEscape(),
         Repeat('P', 599) + "RR" + Repeat('T', 6) + "PP"},
        {"pressed and released during the play", pressingDuringThePlay.ThenEscape(),
         Repeat('P', 599) + "RRT"},
        {"right and middle presses on the result", otherButtonsOnTheResult.ThenEscape(),
         Repeat('P', 599) + "RRRRRT"},
        {"right and middle presses on the title", otherButtonsOnTheTitle.ThenEscape(),
         Repeat('P', 599) + "RR" + "TTT" + "PP"},
        {"the right held on as the left lets go", rightHeldAsTheLeftLetsGo.ThenEscape(),
         Repeat('P', 599) + "RRRT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript run = scripted::Play({.frames = c.frames});
        const std::string timeline = Timeline(run);
        EXPECT_EQ(timeline, c.timeline);
        EXPECT_EQ(TextAt(run, kPlayFrames - 1, 250, 208), TotalText(0));
        // The return click's frame still shows the result, puts the mouse
        // back and plays nothing.
        for (std::size_t frame = 0; frame + 1 < timeline.size(); ++frame) {
            if (timeline[frame] != 'R' || timeline[frame + 1] != 'T') continue;
            SCOPED_TRACE(frame);
            EXPECT_TRUE(SoundsIn(run, static_cast<int>(frame)).empty());
            const auto moves = Describe(run.InFrame(static_cast<int>(frame)));
            EXPECT_EQ(std::count(moves.begin(), moves.end(), "SetMousePosition(170,0)"), 1);
        }
    }
}

struct FileState {
    std::optional<Bytes> bytes;
    ino_t inode = 0;
};

FileState LookAtScoreFile() {
    struct stat info {};
    return {ReadBytes(kScoreFile), stat(kScoreFile.c_str(), &info) == 0 ? info.st_ino : 0};
}

TEST_F(ScreensTest, AResultThatReachesTheBestScoreRenewsItAndWritesItOnce) {
    struct Case {
        const char* name;
        std::optional<Bytes> stored;
        int points;
        bool renews;
        bool readOnly = false;
    };
    const Case cases[] = {
        {"a first run without a file", std::nullopt, 0, true},
        {"points without a file", std::nullopt, 3, true},
        {"a tie", ScoreBytes(5), 5, true},
        {"one short", ScoreBytes(5), 4, false},
        {"a stored -1", ScoreBytes(-1), 0, true},
        {"the lowest stored value", Bytes{0, 0, 0, 0x80}, 0, true},
        {"600 against 600", ScoreBytes(600), 600, true},
        {"a stored value above 600", ScoreBytes(601), 600, false},
        {"a read-only file", ScoreBytes(2), 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(kScoreFile);
        std::int32_t stored = 0;
        if (c.stored) {
            WriteBytes(kScoreFile, *c.stored);
            for (std::size_t k = 0; k < 4; ++k)
                stored |= static_cast<std::int32_t>((*c.stored)[k]) << (8 * k);
            if (c.readOnly)
                std::filesystem::permissions(kScoreFile, std::filesystem::perms::owner_read);
        }
        const FileState before = LookAtScoreFile();
        std::map<int, FileState> afterFrame;
        const Transcript run =
            scripted::Play({.frames = OnePlay(SwingsFor(c.points)), .afterPresent = [&](int frame) {
                                afterFrame[frame] = LookAtScoreFile();
                            }});
        ASSERT_EQ(Timeline(run), Repeat('P', 599) + "RRRT");

        EXPECT_EQ(TextAt(run, 0, 250, 208), HighScoreText(stored)) << "the title before the click";
        FileState previous = before;
        for (int frame = kPlayFrames - 1; frame <= kPlayFrames + 1; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(TextAt(run, frame, 250, 228), c.renews ? sjis::kHighScoreRenewed : "");
            const auto calls = run.InFrame(frame);
            const auto disc = std::find_if(calls.begin(), calls.end(),
                                           [](const Call& call) { return call.op == "DrawDisc"; });
            ASSERT_NE(disc, calls.end());
            EXPECT_EQ(Describe(*disc),
                      Describe(Call{"DrawDisc", {320, 340, c.points, kYellow, 1}}));
            const FileState& now = afterFrame[frame];
            if (c.renews && !c.readOnly) {
                EXPECT_EQ(now.bytes, ScoreBytes(c.points));
                if (frame == kPlayFrames - 1) {
                    EXPECT_NE(now.inode, previous.inode) << "written in the first result frame";
                } else {
                    EXPECT_EQ(now.inode, previous.inode) << "not written again";
                }
            } else {
                EXPECT_EQ(now.bytes, before.bytes);
                EXPECT_EQ(now.inode, before.inode);
            }
            previous = now;
        }
        EXPECT_TRUE(SoundsIn(run, kPlayFrames).empty()) << "a renewal plays nothing";
        EXPECT_EQ(TextAt(run, kPlayFrames + 2, 250, 208),
                  HighScoreText(c.renews ? c.points : stored));
        const auto names = DirectoryNames();
        EXPECT_EQ(names, c.stored || c.renews ? std::vector<std::string>{"save.save"}
                                              : std::vector<std::string>{});
    }
}

// Bytes put in place after every frame, where the game would never write
// them: any frame after which the file holds something else has written it.
const Bytes kPlanted = {9, 9, 9, 9};

// Each result screen stores its renewed best score once, even when the file
// already holds those bytes, and a later screen does so again.
TEST_F(ScreensTest, EachResultScreenWritesItsBestScoreOnce) {
    const Bytes stored = {0, 0, 0, 0, 7};  // a best score of 0, one byte too long
    WriteBytes(kScoreFile, stored);
    std::vector<FrameInput> frames = OnePlay({170});
    frames.pop_back();
    Player player;
    for (const auto& input : frames) player.Then(input);
    const int secondStart = static_cast<int>(frames.size()) + 1;
    player.Then(Free()).Then(Held(170)).Then(kPlayFrames - 1, Free(170)).Then(Free()).Then(Held());

    std::map<int, std::optional<Bytes>> afterFrame;
    const Transcript run =
        scripted::Play({.frames = player.ThenEscape(), .afterPresent = [&](int frame) {
                            afterFrame[frame] = ReadBytes(kScoreFile);
                            WriteBytes(kScoreFile, kPlanted);
                        }});
    ASSERT_EQ(Timeline(run), Repeat('P', 599) + "RRRT" + Repeat('P', 599) + "RRRT");

    std::map<int, std::optional<Bytes>> written;
    for (const auto& [frame, bytes] : afterFrame) {
        if (bytes != (frame == 0 ? stored : kPlanted)) written[frame] = bytes;
    }
    const std::map<int, std::optional<Bytes>> expected = {
        {kPlayFrames - 1, ScoreBytes(0)},
        {secondStart + kPlayFrames - 1, ScoreBytes(0)},
    };
    EXPECT_EQ(written, expected);
}

// A save that fails leaves the next frame of the same screen to try again,
// and only until one succeeds.
TEST_F(ScreensTest, AFailedSaveIsTriedAgainOnTheNextResultFrame) {
    WriteBytes(kScoreFile, ScoreBytes(2));
    std::filesystem::permissions(kScoreFile, std::filesystem::perms::owner_read);
    std::map<int, std::optional<Bytes>> afterFrame;
    const Transcript run = scripted::Play(
        {.frames = OnePlay(SwingsFor(3)), .afterPresent = [&](int frame) {
             afterFrame[frame] = ReadBytes(kScoreFile);
             if (frame == kPlayFrames - 1) {
                 std::filesystem::permissions(kScoreFile, std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
             }
             if (frame == kPlayFrames) WriteBytes(kScoreFile, kPlanted);
         }});
    ASSERT_EQ(Timeline(run), Repeat('P', 599) + "RRRT");
    EXPECT_EQ(afterFrame[kPlayFrames - 1], ScoreBytes(2)) << "read-only: not written";
    EXPECT_EQ(afterFrame[kPlayFrames], ScoreBytes(3)) << "writable again: written";
    EXPECT_EQ(afterFrame[kPlayFrames + 1], kPlanted) << "stored: not written again";
}

// Each screen's pictures back to front, then its texts, all in black, as
// the Shift-JIS bytes of the game's own texts.
TEST_F(ScreensTest, EachScreenDrawsItsPicturesThenItsTexts) {
    WriteBytes(kScoreFile, ScoreBytes(9));
    const Transcript run = scripted::Play({.frames = OnePlay({170, 170, 190})});
    const auto drawnIn = [](const Transcript& transcript, int frame) {
        std::vector<std::string> lines;
        for (const Call& call : transcript.InFrame(frame)) {
            if (call.op == "DrawImage" || call.op == "DrawDisc" || call.op == "DrawText") {
                lines.push_back(Describe(call));
            }
        }
        return lines;
    };
    const auto text = [](int x, int y, const std::string& bytes) {
        return Describe(Call{"DrawText", {x, y, kBlack, 0}, bytes});
    };
    const std::vector<std::string> title = {
        Describe(Call{"DrawImage", {0, 0, kTitle, 0}}),
        text(220, 358, sjis::kClickToStart),
        text(250, 208, HighScoreText(9)),
    };
    const std::vector<std::string> play = {
        Describe(Call{"DrawImage", {0, 0, kPlay, 0}}),
        Describe(Call{"DrawImage", {190, 370, kSprite, 1}}),
        Describe(Call{"DrawImage", {0, 0, kOverlay, 1}}),
        text(0, 0, PointsText(1)),
        text(0, 20, TimeText(10)),
    };
    const std::vector<std::string> result = {
        Describe(Call{"DrawImage", {0, 0, kResult, 0}}),
        Describe(Call{"DrawDisc", {320, 340, 1, kYellow, 1}}),
        text(320, 335, sjis::kThisIsWhatYouGot),
        text(250, 128, sjis::kFinished),
        text(250, 208, TotalText(1)),
    };
    EXPECT_EQ(drawnIn(run, 2), play);
    EXPECT_EQ(drawnIn(run, kPlayFrames), result);
    EXPECT_EQ(drawnIn(run, kPlayFrames + 2), title);

    // A renewal's note comes last: a disc drawn over it would hide it from
    // a total of about 97 on.
    WriteBytes(kScoreFile, ScoreBytes(1));
    const Transcript renewing = scripted::Play({.frames = OnePlay({170, 170, 190})});
    std::vector<std::string> renewed = result;
    renewed.push_back(text(250, 228, sjis::kHighScoreRenewed));
    EXPECT_EQ(drawnIn(renewing, kPlayFrames), renewed);
}

}  // namespace
}  // namespace game_test

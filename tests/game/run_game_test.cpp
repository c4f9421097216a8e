// The game from start to end against the stand-in kit: the start-up order,
// the notice without a score file, when the program ends, and the pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game_script.h"
#include "kit/kit_fixture.h"
#include "score_files.h"

namespace game_test {
namespace {

class RunGameTest : public ::testing::Test {
  protected:
    kit_test::ScratchDir scratch_;
};

// Every call before the first frame's clear, as lines.
std::vector<std::string> StartUp(const Transcript& run) {
    // Stops at the first ClearDrawTarget; a run with no ClearDrawTarget returns every call.
    std::vector<Call> calls;
    for (const Call& call : run.calls) {
        if (call.op == "ClearDrawTarget") break;
        calls.push_back(call);
    }
    return Describe(calls);
}

// Describe on a nameless call without arguments turns "ab" into ("ab"). Dropping the first
// character leaves "ab"), which closes the expected line it is appended to.
std::string Quoted(const std::string& text) {
    return Describe(Call{"", {}, text}).substr(1, std::string::npos);
}

TEST_F(RunGameTest, StartsUpInOrderWithAndWithoutAScoreFile) {
    // The order of loading fixes the handles, pictures from 100 and sounds from 200, that later
    // calls refer to.
    const std::vector<std::string> loads = {
        "SetScreenMode(640,480,16,60)",
        "SetWindowTitle(\"s\")",
        "EnableLogFile(0)",
        "InitLibrary()",
        "SetTransparentColor(255,255,255)",
        "SetDrawTarget(-2)",
        "LoadImageFile(0,100," + Quoted(sjis::kOverlayPicture),
        "LoadImageFile(0,101," + Quoted(sjis::kSpritePicture),
        "LoadImageFile(0,102," + Quoted(sjis::kPlayPicture),
        "LoadImageFile(0,103," + Quoted(sjis::kResultPicture),
        "LoadImageFile(0,104," + Quoted(sjis::kTitlePicture),
        "LoadSoundFile(3,-1,200," + Quoted(sjis::kSwingSound),
        "LoadSoundFile(3,-1,201," + Quoted(sjis::kStartEndSound),
        "PackColor(0,0,0)",
        "PackColor(255,255,0)",
    };
    // In GetMilliseconds the second argument is the clock reading, as the pacing test shows by
    // collecting it.
    const std::vector<std::string> placeMouse = {"SetMousePosition(170,0)",
                                                 "GetMilliseconds(0,1000)"};
    // The notice over the title picture, on white where that is missing.
    const std::vector<std::string> notice = {
        "PackColor(255,255,255)", "DrawDisc(320,240,467,16777215,1)",
        "DrawImage(0,0,104,0)",   "DrawText(250,208,0,0," + Quoted(sjis::kNoSaveData),
        "PresentBackScreen()",    "WaitForAnyInput()",
    };

    struct Case {
        const char* name;
        bool scoreFile;
        std::vector<std::vector<std::string>> parts;
    };
    // Each expectation joins its parts in order. The notice appears only when no score file
    // exists, between the loads and the mouse placement.
    const Case cases[] = {
        {"with save.save", true, {loads, placeMouse}},
        {"without save.save", false, {loads, notice, placeMouse}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first so that an earlier case's score file cannot leak into this
        // one.
        std::filesystem::remove(kScoreFile);
        if (c.scoreFile) WriteBytes(kScoreFile, ScoreBytes(3));
        std::vector<std::string> expected;
        for (const auto& part : c.parts) expected.insert(expected.end(), part.begin(), part.end());

        // The single scripted frame holds Escape, so the run ends after its first frame. StartUp
        // looks only at the calls before that frame's clear.
        const Transcript run = scripted::Play({.frames = Player().ThenEscape()});
        EXPECT_EQ(StartUp(run), expected);
        EXPECT_EQ(run.exitStatus, 0);
    }
}

TEST_F(RunGameTest, AKitThatCannotStartEndsTheProgramAtOnce) {
    // With InitLibrary failing, nothing past it runs, not even EndLibrary, and the program exits
    // with the kit's -1.
    const Transcript run = scripted::Play({.initResult = -1, .frames = Player().ThenEscape()});
    EXPECT_EQ(run.exitStatus, -1);
    EXPECT_EQ(Describe(run.calls),
              (std::vector<std::string>{"SetScreenMode(640,480,16,60)", "SetWindowTitle(\"s\")",
                                        "EnableLogFile(0)", "InitLibrary()"}));
}

// Without a score file, what ends the start-up wait decides the first frame.
TEST_F(RunGameTest, TheFirstFrameAfterTheNotice) {
    struct Case {
        const char* name;
        Script script;
        int framesPresented;
        int firstScreen;
    };
    const Case cases[] = {
        // The latch starts open, so the click that ended the wait starts a play.
        {"a click still held", {.frames = Player().Then(Held(170)).ThenEscape()}, 2, kPlay},
        {"a key", {.waitResult = 0x39, .frames = Player().Then(Free()).ThenEscape()}, 2, kTitle},
        {"the window closed",
         {.closeDuringWait = true, .frames = Player().Then(3, Free()).ThenEscape()},
         1,
         kTitle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript run = scripted::Play(c.script);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.FramesPresented(), c.framesPresented);
        EXPECT_EQ(BackgroundOf(run, 0), c.firstScreen);
        // However the run ended, EndLibrary is called exactly once, and it is the last call.
        EXPECT_EQ(run.calls.back().op, "EndLibrary");
        EXPECT_EQ(run.Named("EndLibrary").size(), 1u);
    }
}

// The exits are looked at after each present: the window first, and Escape
// only when the window is still open.
TEST_F(RunGameTest, EndsAfterThePresentOfTheFrameThatFindsEscapeOrTheWindowClosed) {
    WriteBytes(kScoreFile, ScoreBytes(0));
    struct Case {
        const char* name;
        std::vector<FrameInput> frames;
        int framesPresented;
        bool escapeLookedAtLast;
    };
    // ThenEscape adds a frame of its own: 5 free frames plus Escape give 6 presents, and a click,
    // 50 frames and Escape give 52. Closing the window with Escape held ends the run without ever
    // checking IsKeyDown.
    const Case cases[] = {
        {"Escape in the first frame", Player().ThenEscape(), 1, true},
        {"Escape on the title", Player().Then(5, Free()).ThenEscape(), 6, true},
        {"Escape during a play", Player().Then(Held(170)).Then(50, Free()).ThenEscape(), 52, true},
        {"the window closed", Player().Then(3, Free()).Then({.closeWindow = true}).frames(), 4,
         false},
        {"closed with Escape held",
         Player().Then({.escapeHeld = true, .closeWindow = true}).frames(), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript run = scripted::Play({.frames = c.frames});
        EXPECT_FALSE(run.scriptRanOut);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.FramesPresented(), c.framesPresented);
        const int last = c.framesPresented - 1;
        const auto lastFrame = Describe(run.InFrame(last));
        // The tail of the last frame must match exactly, and nothing may follow EndLibrary.
        std::vector<std::string> ending = {"PresentBackScreen()", "ProcessMessage()"};
        if (c.escapeLookedAtLast) ending.push_back("IsKeyDown(1,1)");
        ending.push_back("EndLibrary()");
        ASSERT_GE(lastFrame.size(), ending.size());
        EXPECT_EQ(std::vector<std::string>(lastFrame.end() - static_cast<long>(ending.size()),
                                           lastFrame.end()),
                  ending);
        EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(0)) << "a play cut short stores nothing";
    }
}

// Each frame: clear, mouse, the steps, present, the exits; then nothing but
// clock readings until the next frame's start.
TEST_F(RunGameTest, FramesArePacedToAtLeastSeventeenMilliseconds) {
    WriteBytes(kScoreFile, ScoreBytes(0));
    struct Case {
        const char* name;
        std::uint32_t clockStart;
        std::uint32_t millisecondsPerPresent;
        std::uint32_t longestGap;
        int pacingReads;  // clock readings after the exits of a frame
    };
    const Case cases[] = {
        {"a quick frame waits", 1000, 0, 18, 17},
        {"a late frame reads the clock once", 1000, 25, 28, 1},
        {"across the signed wrap", 0x7FFFFF00u, 0, 18, 17},
        {"across the unsigned wrap", 0xFFFFFF00u, 0, 18, 17},
        {"late across the wrap", 0xFFFFFF00u, 30, 33, 1},
    };
    // Both wrap starts lie 256 ms below a boundary, at 2^31 and at 2^32 respectively.
    constexpr int kFrames = 30;  // 30 frames of 17 ms cross both wraps from 256 ms before
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript run =
            scripted::Play({.frames = Player().Then(kFrames - 1, Free()).ThenEscape(),
                            .clockStart = c.clockStart,
                            .millisecondsPerPresent = c.millisecondsPerPresent});
        ASSERT_EQ(run.FramesPresented(), kFrames);

        // A frame's start is the last clock reading taken before its ClearDrawTarget.
        std::vector<std::uint32_t> frameStarts;
        std::uint32_t lastReading = 0;
        for (const Call& call : run.calls) {
            if (call.op == "GetMilliseconds")
                lastReading = static_cast<std::uint32_t>(call.args[1]);
            if (call.op == "ClearDrawTarget") frameStarts.push_back(lastReading);
        }
        for (std::size_t i = 1; i < frameStarts.size(); ++i) {
            // The unsigned subtraction works modulo 2^32. A start of 0xFFFFFFF8 followed by
            // 0x00000009 gives a gap of 17.
            const std::uint32_t gap = frameStarts[i] - frameStarts[i - 1];
            EXPECT_GE(gap, 17u) << "frame " << i;
            EXPECT_LE(gap, c.longestGap) << "frame " << i;
        }
        // The last frame is skipped because it ends in EndLibrary rather than a wait.
        for (int frame = 0; frame + 1 < kFrames; ++frame) {
            SCOPED_TRACE(frame);
            const auto calls = run.InFrame(frame);
            auto exits = std::find_if(calls.begin(), calls.end(),
                                      [](const Call& call) { return call.op == "IsKeyDown"; });
            ASSERT_NE(exits, calls.end());
            // The last reading is the next frame's start.
            const auto readings = std::count_if(exits + 1, calls.end(), [](const Call& call) {
                return call.op == "GetMilliseconds";
            });
            EXPECT_EQ(readings, calls.end() - exits - 1) << "the wait only reads the clock";
            // The extra reading is the next frame's start, so a late frame shows 2 readings and a
            // quick one shows 18.
            EXPECT_EQ(readings, c.pacingReads + 1);
        }
    }
}

}  // namespace
}  // namespace game_test

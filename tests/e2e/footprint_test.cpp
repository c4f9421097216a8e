// What the program holds while it plays on an X server without hardware
// OpenGL, as Xvfb is: SDL's OpenGL renderer would run there on Mesa's
// software rasteriser, with its hundred megabytes and dozen threads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "swing_driver.h"

namespace e2e {
namespace {

// A field of /proc/<pid>/status, such as "VmHWM" (in kB); -1 when missing.
long StatusField(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

// The first file mapped into the process whose path holds one of these.
std::string MappedFileWith(pid_t pid, std::initializer_list<const char*> fragments) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* fragment : fragments) {
            if (line.find(fragment) != std::string::npos) return line.substr(line.rfind(' ') + 1);
        }
    }
    return "";
}

struct ScreenSize {
    int width, height;
};

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

class Footprint : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(Footprint, PlaysWithoutOpenGlInUnderSixtyFourMegabytes) {
    XDisplay x(GetParam().width, GetParam().height);
    GameDir dir(5);
    Game game(x, dir);
    ASSERT_TRUE(game.WaitForTitle());
    ASSERT_TRUE(game.Click([&] { return game.Current() == GameScreen::kPlay; }));
    ASSERT_TRUE(game.SwingThrough({160, 220, 160, 220, 190}));

    const pid_t pid = game.process().pid();
    EXPECT_EQ(MappedFileWith(pid, {"libGL", "_dri.so", "libLLVM"}), "");
    const long peakKb = StatusField(pid, "VmHWM");
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 64 * 1024);
    EXPECT_EQ(game.PressEscapeToQuit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Footprint,
                         ::testing::Values(ScreenSize{1280, 1024}, ScreenSize{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace e2e

/*
 * Checks how the KIT_RENDERER environment value steers the renderer choice. Each case sets or
 * unsets the value, starts and ends the library on headless drivers in a scratch directory, then
 * reads Log.txt for the software fallback line and for a complaint about the value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "kit.h"
#include "kit_fixture.h"

namespace {

struct Setting {
    // When this is nullopt, the test unsets the variable instead of setting it.
    std::optional<std::string> value;  // nothing: KIT_RENDERER unset
    bool triesGpu;
    bool complains;
};

void PrintTo(const Setting& s, std::ostream* out) {
    *out << (s.value ? "\"" + *s.value + "\"" : "unset");
}

class RendererSetting : public ::testing::TestWithParam<Setting> {
  protected:
    // Unsets the variable so that no later test starts with a leftover setting.
    void TearDown() override { unsetenv("KIT_RENDERER"); }
};

// The headless driver has no GPU renderer, so every start that asks for one
// logs its fallback to software: that line tells whether it was asked for.
TEST_P(RendererSetting, DecidesWhetherTheGpuRendererIsTried) {
    kit_test::ScratchDir scratch;
    kit_test::UseHeadlessDrivers(scratch.path());
    if (GetParam().value) {
        setenv("KIT_RENDERER", GetParam().value->c_str(), 1);
    } else {
        unsetenv("KIT_RENDERER");
    }
    ASSERT_EQ(InitLibrary(), 0) << "no value stops the start";
    EndLibrary();

    std::stringstream log;
    log << std::ifstream(scratch.path() / "Log.txt").rdbuf();
    EXPECT_EQ(log.str().find("no accelerated renderer") != std::string::npos, GetParam().triesGpu)
        << log.str();
    EXPECT_EQ(log.str().find("KIT_RENDERER=") != std::string::npos, GetParam().complains)
        << log.str();
}

// Matching ignores case, but not spaces: "software " counts as unknown, so it is logged and the
// GPU is still tried.
INSTANTIATE_TEST_SUITE_P(
    Values, RendererSetting,
    ::testing::Values(Setting{std::nullopt, true, false}, Setting{"", true, false},
                      Setting{"accelerated", true, false}, Setting{"software", false, false},
                      Setting{"Software", false, false}, Setting{"opengl", true, true},
                      Setting{"software ", true, true}));

}  // namespace

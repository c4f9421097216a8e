// Every kit test process gets a working directory and runtime folder of its
// own, so tests may run in parallel without sharing a "Log.txt", a score file
// or the single-copy lock, and SDL runs headless.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit.h"

namespace kit_test {

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

inline void UseHeadlessDrivers(const std::filesystem::path& runtimeDir) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
}

// A started kit in a scratch working directory, drawing to the back buffer.
class KitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseHeadlessDrivers(scratch_.path());
        ASSERT_EQ(InitLibrary(), 0);
        SetDrawTarget(BACK_SCREEN);
    }
    void TearDown() override { EndLibrary(); }
    const std::filesystem::path& dir() const { return scratch_.path(); }

  private:
    ScratchDir scratch_;
};

}  // namespace kit_test

// The cost of the game's texts, drawn every frame: decoding and painting
// glyphs that are already cached.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "kit.h"

namespace {

// トータルスコア 123 and the format of ポイント   45, in Shift-JIS.
const char* const kTotalScore = "\x83\x67\x81\x5b\x83\x5e\x83\x8b\x83\x58\x83\x52\x83\x41 123";
const char* const kPointsFormat = "\x83\x7c\x83\x43\x83\x93\x83\x67   %d";

class StartedKit {
  public:
    StartedKit() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        EnableLogFile(0);
        started_ = InitLibrary() == 0;
        SetDrawTarget(BACK_SCREEN);
    }
    ~StartedKit() { EndLibrary(); }
    bool started() const { return started_; }

  private:
    bool started_ = false;
};

void BM_DrawTextAt(benchmark::State& state) {
    StartedKit kit;
    if (!kit.started()) return state.SkipWithError("the kit does not start");
    const ColorValue black = PackColor(0, 0, 0);
    DrawTextAt(250, 208, kTotalScore, black, 0);  // the first draw rasterises
    for (auto _ : state) benchmark::DoNotOptimize(DrawTextAt(250, 208, kTotalScore, black, 0));
}
BENCHMARK(BM_DrawTextAt);

void BM_DrawFormattedText(benchmark::State& state) {
    StartedKit kit;
    if (!kit.started()) return state.SkipWithError("the kit does not start");
    const ColorValue black = PackColor(0, 0, 0);
    DrawFormattedText(0, 0, black, kPointsFormat, 45);
    int points = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawFormattedText(0, 0, black, kPointsFormat, points));
        points = (points + 1) % 100;
    }
}
BENCHMARK(BM_DrawFormattedText);

}  // namespace

BENCHMARK_MAIN();

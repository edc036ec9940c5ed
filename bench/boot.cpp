// Boot of the game binary to the first interactive frame of the main scene (the tee accepts a
// tap) against a bare SDL program that opens a window and presents one frame, side by side in
// one run. Both use the same video driver (SDL_VIDEODRIVER, dummy unless set). The game runs on
// the real clock, windowed, with a data folder from an earlier launch (no consent panel), and
// its built-in player announces the frame.
//
//   bench_boot    counters: game_ms, bare_ms and ratio (game / bare), means over the iterations
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "PlaneteeProcess.h"

namespace {

constexpr const char* kInteractive = "autoplay: first interactive frame of the main scene";

void BM_BootToFirstInteractiveFrame(benchmark::State& state) {
    const auto dir = bench::ScratchDir("boot");
    const std::vector<std::string> game = {bench::PlaneteeBinary(), "--autoplay", "1", "--data-dir",
                                           (dir / "data").string(), "--seed", "1"};
    const std::vector<std::string> bare = {(bench::BuildDir() / "bench" / "bare_sdl" / "bare_sdl").string()};
    // The first launch answers the consent panel and writes the data folder.
    if (bench::RunProcess(game, kInteractive).exitCode != 0) {
        state.SkipWithError("the game did not reach the main scene");
        return;
    }
    double gameSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        const bench::Outcome b = bench::RunProcess(bare, "presented");
        const bench::Outcome g = bench::RunProcess(game, kInteractive);
        if (b.exitCode != 0 || g.exitCode != 0) {
            state.SkipWithError((b.exitCode != 0 ? b.output : g.output).c_str());
            break;
        }
        bareSeconds += b.wallSeconds;
        gameSeconds += g.wallSeconds;
        state.SetIterationTime(g.wallSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && bareSeconds > 0.0) {
        state.counters["game_ms"] = gameSeconds / n * 1000.0;
        state.counters["bare_ms"] = bareSeconds / n * 1000.0;
        state.counters["ratio"] = gameSeconds / bareSeconds;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToFirstInteractiveFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

// Boot of the game binary to its first drawn frame against a bare SDL program that opens a
// window and presents one frame, side by side in one run. Both use the same video driver
// (SDL_VIDEODRIVER, dummy unless set). The game runs on the real clock, windowed, with a data
// folder from an earlier launch (no consent panel). The authored waits that follow are reported
// apart, from the game's own log: the splash (from the first frame until it is hidden; 0 when
// none is shown) and the arming of the tee (until the built-in player sees the first
// interactive frame).
//
//   bench_boot    counters: first_frame_ms, bare_ms, ratio (first frame / bare), splash_ms,
//                 arming_ms, interactive_ms; means over the iterations
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "PlaneteeProcess.h"

namespace {

constexpr const char* kInteractive = "autoplay: first interactive frame of the main scene";

// Seconds on the game's clock from a log line "<prefix> at S s", or -1.
double LoggedAt(const std::string& output, const std::string& prefix) {
    const std::regex line(prefix + " at ([0-9.e+-]+) s");
    std::smatch m;
    return std::regex_search(output, m, line) ? std::stod(m[1].str()) : -1.0;
}

void BM_BootToFirstFrame(benchmark::State& state) {
    const auto dir = bench::ScratchDir("boot");
    const std::vector<std::string> game = {bench::PlaneteeBinary(), "--autoplay", "1", "--data-dir",
                                           (dir / "data").string(), "--seed", "1"};
    const std::vector<std::string> bare = {(bench::BuildDir() / "bench" / "bare_sdl" / "bare_sdl").string()};
    // The first launch answers the consent panel and writes the data folder.
    if (bench::RunProcess(game, kInteractive).exitCode != 0) {
        state.SkipWithError("the game did not reach the main scene");
        return;
    }
    double firstSeconds = 0.0, bareSeconds = 0.0, splash = 0.0, arming = 0.0, interactive = 0.0;
    for (auto _ : state) {
        const bench::Outcome b = bench::RunProcess(bare, "presented");
        // Until the first frame: the process's own wall time, as for the bare program.
        const bench::Outcome first = bench::RunProcess(game, "first frame presented");
        // The whole boot, for the authored waits on the game's clock.
        const bench::Outcome g = bench::RunProcess(game, kInteractive);
        if (b.exitCode != 0 || first.exitCode != 0 || g.exitCode != 0) {
            state.SkipWithError((b.exitCode != 0 ? b.output : first.exitCode != 0 ? first.output : g.output).c_str());
            break;
        }
        const double drawn = LoggedAt(g.output, "first frame presented");
        // A boot that shows no splash hides none: its arming starts at the first frame.
        double hidden = LoggedAt(g.output, "splash: hidden");
        if (hidden < 0.0) hidden = drawn;
        const double armed = LoggedAt(g.output, kInteractive);
        if (drawn < 0.0 || hidden < drawn || armed < hidden) {
            state.SkipWithError("the game's log lacks the boot's milestones");
            break;
        }
        bareSeconds += b.wallSeconds;
        firstSeconds += first.wallSeconds;
        splash += hidden - drawn;
        arming += armed - hidden;
        interactive += g.wallSeconds;
        state.SetIterationTime(first.wallSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && bareSeconds > 0.0) {
        state.counters["first_frame_ms"] = firstSeconds / n * 1000.0;
        state.counters["bare_ms"] = bareSeconds / n * 1000.0;
        state.counters["ratio"] = firstSeconds / bareSeconds;
        state.counters["splash_ms"] = splash / n * 1000.0;
        state.counters["arming_ms"] = arming / n * 1000.0;
        state.counters["interactive_ms"] = interactive / n * 1000.0;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

// Rendered frames of the main scene as the game draws them: the game binary plays on the
// deterministic clock for 20 s with its built-in player and reports the CPU time of each frame's
// drawing (--stats). Headless, the software renderer on an off-screen surface at 540 x 960 (the
// default) and 1080 x 1920; windowed, under a virtual X server (Xvfb, through xvfb-run) with the
// system's OpenGL in software, where the renderer in use is reported by name. Each figure is a
// ratio against the 16.7 ms budget of a 60 Hz frame (budget_fraction = median / 16.7 ms, of the
// CPU or the wall time, whichever is longer: OpenGL in software draws on threads of its own).
//
//   bench_main_scene_frame    counters: render_median_ms, render_p95_ms, render_wall_median_ms,
//                             update_median_ms,
//                             budget_fraction; the window run labels itself with the renderer
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "PlaneteeProcess.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void Report(benchmark::State& state, const nlohmann::json& s) {
    // The frame's drawing takes the longer of its CPU time and its wall time (a driver's threads).
    const double median =
        std::max(s["renderMs"]["median"].get<double>(), s["renderWallMs"]["median"].get<double>());
    state.counters["render_median_ms"] = s["renderMs"]["median"].get<double>();
    state.counters["render_p95_ms"] = s["renderMs"]["p95"].get<double>();
    state.counters["render_wall_median_ms"] = s["renderWallMs"]["median"].get<double>();
    state.counters["update_median_ms"] = s["updateMs"]["median"].get<double>();
    state.counters["budget_fraction"] = median / kBudgetMs;
    state.SetLabel(s.value("renderer", std::string("?")));
    state.SetIterationTime(median * 1e-3);
}

std::vector<std::string> GameArgs(const std::filesystem::path& dir, const std::string& window) {
    return {"--autoplay", "1000", "--max-seconds", "20", "--fixed-dt", "0.016666667", "--seed", "1", "--window", window,
            "--data-dir", (dir / "data").string(), "--stats", (dir / "stats.json").string()};
}

void BM_HeadlessMainSceneFrame(benchmark::State& state) {
    const auto dir = bench::ScratchDir("frame");
    const std::string window = std::to_string(state.range(0)) + "x" + std::to_string(state.range(0) * 16 / 9);
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "data");
        std::vector<std::string> args = {bench::PlaneteeBinary(), "--headless"};
        for (std::string& a : GameArgs(dir, window)) args.push_back(std::move(a));
        const bench::Outcome o = bench::RunProcess(args);
        const nlohmann::json s = bench::ReadStats(dir / "stats.json");
        if (o.exitCode != 0 || !s.contains("renderMs")) {
            state.SkipWithError(o.output.c_str());
            break;
        }
        Report(state, s);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessMainSceneFrame)->Arg(540)->Arg(1080)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowMainSceneFrame(benchmark::State& state) {
    const char* xvfbRun = "/usr/bin/xvfb-run";
    if (!std::filesystem::exists(xvfbRun)) {
        state.SkipWithError("xvfb-run is not installed (apt-get install xvfb)");
        return;
    }
    const auto dir = bench::ScratchDir("window");
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "data");
        // The window's own video driver, with Mesa's software rasterizer behind OpenGL and no
        // wait for a vertical blank inside the measured present.
        std::vector<std::string> args = {xvfbRun, "-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/env",
                                         "SDL_VIDEODRIVER=x11", "LIBGL_ALWAYS_SOFTWARE=1", "SDL_RENDER_VSYNC=0",
                                         bench::PlaneteeBinary()};
        for (std::string& a : GameArgs(dir, "540x960")) args.push_back(std::move(a));
        const bench::Outcome o = bench::RunProcess(args);
        const nlohmann::json s = bench::ReadStats(dir / "stats.json");
        if (o.exitCode != 0 || !s.contains("renderMs")) {
            state.SkipWithError(o.output.c_str());
            break;
        }
        Report(state, s);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowMainSceneFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

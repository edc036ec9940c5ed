// Headless play with rendering off: the game binary's built-in player plays one hour of game
// time from a fresh data folder on the deterministic clock (--fixed-dt 0.016666667, 60 frames per
// game second). Game seconds and rounds per CPU second of the child (its rusage, boot included),
// and game seconds per CPU second of the frame loop alone (the frames' CPU time from --stats),
// each a ratio against real time; `goal_ratio` is the first against the 1,000 x goal.
//
//   bench_headless_round    counters: sim_s_per_cpu_s, goal_ratio, sim_s_per_wall_s,
//                           loop_sim_s_per_cpu_s, rounds_per_cpu_s, rounds, sim_s, cpu_s,
//                           update_median_us
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlaneteeProcess.h"

namespace {

constexpr double kGameSeconds = 3600.0;
constexpr double kGoal = 1000.0;  // times real time

void BM_HeadlessRounds(benchmark::State& state) {
    const auto dir = bench::ScratchDir("round");
    const auto stats = dir / "stats.json";
    const auto report = dir / "report.json";
    double simulated = 0.0, cpu = 0.0, wall = 0.0, loopCpu = 0.0, median = 0.0;
    int rounds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "data");
        const bench::Outcome o = bench::RunProcess(
            {bench::PlaneteeBinary(), "--headless", "--no-render", "--autoplay", "100000", "--max-seconds",
             std::to_string(kGameSeconds), "--fixed-dt", "0.016666667", "--seed", "1", "--data-dir",
             (dir / "data").string(), "--stats", stats.string(), "--report", report.string()});
        const nlohmann::json s = bench::ReadStats(stats);
        if (o.exitCode != 0 || !s.contains("updateMs") || !s.contains("clockSeconds")) {
            state.SkipWithError("the built-in player did not finish its hour");
            break;
        }
        simulated += s["clockSeconds"].get<double>();
        cpu += o.cpuSeconds;
        wall += o.wallSeconds;
        loopCpu += s["updateMs"]["total"].get<double>() * 1e-3;
        median += s["updateMs"]["median"].get<double>() * 1e3;
        rounds += bench::CountRounds(report);
        state.SetIterationTime(o.cpuSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    if (cpu > 0.0 && loopCpu > 0.0) {
        state.counters["sim_s_per_cpu_s"] = simulated / cpu;
        state.counters["goal_ratio"] = simulated / cpu / kGoal;
        state.counters["sim_s_per_wall_s"] = simulated / wall;
        state.counters["loop_sim_s_per_cpu_s"] = simulated / loopCpu;
        state.counters["rounds_per_cpu_s"] = static_cast<double>(rounds) / cpu;
        state.counters["rounds"] = static_cast<double>(rounds) / n;
        state.counters["sim_s"] = simulated / n;
        state.counters["cpu_s"] = cpu / n;
        state.counters["update_median_us"] = median / n;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRounds)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

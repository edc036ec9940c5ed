// Whole headless rounds with rendering off: the game binary plays 50 rounds with its built-in
// player on the deterministic clock (--fixed-dt 0.016666667, 60 frames per game second). Game
// seconds and rounds per CPU second of the child (its rusage, boot included), and game seconds
// per CPU second of the frame loop alone (the frames' CPU time from --stats), each a ratio
// against real time.
//
//   bench_headless_round    counters: sim_s_per_cpu_s, loop_sim_s_per_cpu_s, rounds_per_cpu_s,
//                           sim_s, cpu_s, update_median_us
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "PlaneteeProcess.h"

namespace {

constexpr int kRounds = 50;

void BM_HeadlessRounds(benchmark::State& state) {
    const auto dir = bench::ScratchDir("round");
    const auto stats = dir / "stats.json";
    double simulated = 0.0, cpu = 0.0, loopCpu = 0.0, median = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "data");
        const bench::Outcome o = bench::RunProcess(
            {bench::PlaneteeBinary(), "--headless", "--no-render", "--autoplay", std::to_string(kRounds), "--max-seconds",
             "6000", "--fixed-dt", "0.016666667", "--seed", "1", "--data-dir", (dir / "data").string(), "--stats",
             stats.string()});
        std::smatch m;
        static const std::regex played("autoplay: ([0-9]+) rounds played in ([0-9.]+) s");
        const nlohmann::json s = bench::ReadStats(stats);
        if (o.exitCode != 0 || !std::regex_search(o.output, m, played) || !s.contains("updateMs")) {
            state.SkipWithError("the built-in player did not finish its rounds");
            break;
        }
        simulated += std::stod(m[2].str());
        cpu += o.cpuSeconds;
        loopCpu += s["updateMs"]["total"].get<double>() * 1e-3;
        median += s["updateMs"]["median"].get<double>() * 1e3;
        state.SetIterationTime(o.cpuSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    if (cpu > 0.0 && loopCpu > 0.0) {
        state.counters["sim_s_per_cpu_s"] = simulated / cpu;
        state.counters["loop_sim_s_per_cpu_s"] = simulated / loopCpu;
        state.counters["rounds_per_cpu_s"] = static_cast<double>(kRounds) * n / cpu;
        state.counters["sim_s"] = simulated / n;
        state.counters["cpu_s"] = cpu / n;
        state.counters["update_median_us"] = median / n;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRounds)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

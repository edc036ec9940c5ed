// Whole headless rounds with rendering off: the game binary plays 10 rounds with its built-in
// player on the deterministic clock; simulated seconds per CPU second of the child (its rusage),
// and rounds per CPU second. The boot is included; it is a small part of ten rounds.
//
//   bench_headless_round    counters: sim_s_per_cpu_s, rounds_per_cpu_s, sim_s, cpu_s
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "PlaneteeProcess.h"

namespace {

constexpr int kRounds = 10;

void BM_HeadlessRounds(benchmark::State& state) {
    const auto dir = bench::ScratchDir("round");
    double simulated = 0.0, cpu = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "data");
        const bench::Outcome o = bench::RunProcess({bench::PlaneteeBinary(), "--headless", "--no-render", "--autoplay",
                                                    std::to_string(kRounds), "--max-seconds", "1200", "--fixed-dt",
                                                    "0.0166", "--seed", "1", "--data-dir", (dir / "data").string()});
        std::smatch m;
        static const std::regex played("autoplay: ([0-9]+) rounds played in ([0-9.]+) s");
        if (o.exitCode != 0 || !std::regex_search(o.output, m, played)) {
            state.SkipWithError("the built-in player did not finish its rounds");
            break;
        }
        simulated += std::stod(m[2].str());
        cpu += o.cpuSeconds;
        state.SetIterationTime(o.cpuSeconds);
    }
    if (cpu > 0.0) {
        state.counters["sim_s_per_cpu_s"] = simulated / cpu;
        state.counters["rounds_per_cpu_s"] = static_cast<double>(kRounds) * static_cast<double>(state.iterations()) / cpu;
        state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
        state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRounds)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

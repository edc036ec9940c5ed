// Peak memory of a 60 s autoplay session: the game binary headless with software rendering on
// the deterministic clock, the built-in player playing until the minute is over; the peak
// resident size comes from the child's rusage (ru_maxrss).
//
//   bench_session_memory    counters: peak_rss_mb, rounds (finished in the minute)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "PlaneteeProcess.h"

namespace {

int CountRounds(const std::string& report) {
    int n = 0;
    for (size_t at = report.find("\"score\""); at != std::string::npos; at = report.find("\"score\"", at + 1)) ++n;
    return n;
}

void BM_AutoplaySessionPeakMemory(benchmark::State& state) {
    const auto dir = bench::ScratchDir("memory");
    const std::string report = (dir / "report.json").string();
    long peakKb = 0;
    int rounds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "data");
        const bench::Outcome o =
            bench::RunProcess({bench::PlaneteeBinary(), "--headless", "--autoplay", "1000", "--max-seconds", "60",
                               "--fixed-dt", "0.0166", "--seed", "1", "--report", report, "--data-dir",
                               (dir / "data").string()});
        if (o.exitCode != 0) {
            state.SkipWithError(o.output.c_str());
            break;
        }
        peakKb = std::max(peakKb, o.maxRssKb);
        std::FILE* f = std::fopen(report.c_str(), "rb");
        std::string text;
        if (f) {
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
            std::fclose(f);
        }
        rounds = CountRounds(text);
        state.SetIterationTime(o.wallSeconds);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["rounds"] = rounds;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySessionPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

// Memory of autoplay sessions of the game binary, headless with software rendering on the
// deterministic clock at the default 540 x 960, the built-in player playing until the time is
// over:
//  - the peak resident size of a 60 s session (the child's rusage, ru_maxrss), against the
//    80 MB ceiling;
//  - a 30-minute session: its peak against the ceiling, and the resident size after 30 minutes
//    against that after 5 (from the game's once-a-minute samples, --stats), which may differ by
//    at most 5 MB.
//
//   bench_session_memory    counters: peak_rss_mb, ceiling_fraction, rounds; rss_5min_mb,
//                           rss_30min_mb, growth_mb (30 min - 5 min), growth (30 min / 5 min),
//                           rss_highest_after_5min_mb, peak_rss_mb, ceiling_fraction
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "PlaneteeProcess.h"

namespace {

constexpr double kCeilingMb = 80.0;

bench::Outcome Session(const std::filesystem::path& dir, double seconds, const std::string& window) {
    std::filesystem::remove_all(dir / "data");
    return bench::RunProcess({bench::PlaneteeBinary(), "--headless", "--autoplay", "100000", "--max-seconds",
                              std::to_string(seconds), "--fixed-dt", "0.016666667", "--seed", "1", "--window", window,
                              "--report", (dir / "report.json").string(), "--stats", (dir / "stats.json").string(),
                              "--data-dir", (dir / "data").string()});
}

void BM_AutoplaySessionPeakMemory(benchmark::State& state) {
    const auto dir = bench::ScratchDir("memory");
    long peakKb = 0;
    int rounds = 0;
    for (auto _ : state) {
        const bench::Outcome o = Session(dir, 60.0, "540x960");
        if (o.exitCode != 0) {
            state.SkipWithError(o.output.c_str());
            break;
        }
        peakKb = std::max(peakKb, o.maxRssKb);
        rounds = bench::CountRounds(dir / "report.json");
        state.SetIterationTime(o.wallSeconds);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["ceiling_fraction"] = static_cast<double>(peakKb) / 1024.0 / kCeilingMb;
    state.counters["rounds"] = rounds;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySessionPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The sample taken at or just after `minute` minutes, in MB; -1 without one.
double SampleAt(const nlohmann::json& stats, double minute) {
    if (!stats.contains("residentMbByMinute")) return -1.0;
    for (const auto& s : stats["residentMbByMinute"])
        if (s[0].get<double>() >= minute * 60.0 - 1.0) return s[1].get<double>();
    return -1.0;
}

void BM_LongSessionGrowth(benchmark::State& state) {
    const auto dir = bench::ScratchDir("growth");
    for (auto _ : state) {
        const bench::Outcome o = Session(dir, 30.0 * 60.0 + 1.0, "540x960");
        const nlohmann::json s = bench::ReadStats(dir / "stats.json");
        const double at5 = SampleAt(s, 5.0), at30 = SampleAt(s, 30.0);
        if (o.exitCode != 0 || at5 <= 0.0 || at30 <= 0.0) {
            state.SkipWithError(o.output.c_str());
            break;
        }
        state.counters["rss_5min_mb"] = at5;
        state.counters["rss_30min_mb"] = at30;
        state.counters["growth"] = at30 / at5;
        state.counters["growth_mb"] = at30 - at5;
        state.counters["peak_rss_mb"] = static_cast<double>(o.maxRssKb) / 1024.0;
        state.counters["ceiling_fraction"] = static_cast<double>(o.maxRssKb) / 1024.0 / kCeilingMb;
        double highest = 0.0;  // between the two samples, in case the end hides a peak
        for (const auto& sample : s["residentMbByMinute"])
            if (sample[0].get<double>() >= 5.0 * 60.0 - 1.0) highest = std::max(highest, sample[1].get<double>());
        state.counters["rss_highest_after_5min_mb"] = highest;
        state.counters["rounds"] = bench::CountRounds(dir / "report.json");
        state.SetIterationTime(o.wallSeconds);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LongSessionGrowth)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGameBenchmarks(argc, argv); }

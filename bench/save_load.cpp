// Saving and loading a large realistic record here against the runtime's BinaryFormatter (mono)
// on the same record, measured side by side in one run and reported as a ratio.
//
//   bench_save_load                          both, with the ratio in the counters
//   bench_save_load --benchmark_filter=Here  this implementation only
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameDatas.h"

namespace {

using SavedDatas = Game::GameDatas::SavedDatas;

// 10 planets, every mission, 50 characters, every ball.
SavedDatas LargeRecord() {
    SavedDatas d;
    // Clearing first leaves exactly the ids 0 to 49, whatever a fresh record starts with. The
    // worlds below are treated alike.
    d.unlockedCharacters.clear();
    for (int i = 0; i < 50; ++i) d.unlockedCharacters.push_back(i);
    for (int i = 0; i < 6; ++i) d.unlockedMissionCharacters.push_back(i);
    d.unlockedBalls = {0, 1, 2, 3, 4, 5};
    for (int b = 1; b <= 5; ++b) d.temporaryBallLaunches[b] = 3 * b;
    d.unlockedWorlds.clear();
    for (int w = 0; w < 10; ++w) {
        d.unlockedWorlds.push_back(w);
        SavedDatas::WorldData world(w + 1, 7, 1500 + 100 * w);
        // The factor is widened to 64 bits before multiplying; the last world, w = 9, gets
        // 1234567890 coins.
        world.coins = 123456789ull * static_cast<uint64_t>(w + 1);
        world.strengthLevel = 40 + w;
        world.speedLevel = 35 + w;
        world.bounceLevel = 30 + w;
        d.worldDatas[w] = world;
    }
    for (int m = 0; m < 20; ++m) {
        // Ids 9 and 18 are left out, so the record holds 18 missions with gaps in their numbering.
        if (m == 9 || m == 18) continue;
        // The remainders vary the flags from one mission to the next: m = 14 gives 2, 238, true,
        // true, false.
        d.missions[m] = {m % 4, 17 * m, m % 2 == 0, m % 7 == 0, m % 3 == 0};
    }
    d.scoreWithCharactersMissionIDs = {0, 3, 7, 12, 19, 25, 31};
    d.selectedWorldId = 9;
    d.lifetimeShots = 48213;
    d.sessionCount = 311;
    d.diamonds = 950;
    return d;
}

// Goes through bytes in memory only, so no disk time is measured. The result is handed to
// DoNotOptimize to keep the compiler from dropping the work.
void RoundTrip(const SavedDatas& d) {
    const std::vector<uint8_t> bytes = d.Serialize();
    auto back = SavedDatas::Deserialize(bytes);
    benchmark::DoNotOptimize(back);
}

// Returns what the command wrote to standard output, or an empty string if it could not be
// started. The exit status is not passed on, so callers judge success by the text; their commands
// end in 2>&1 to have error messages in it too.
std::string Run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

// Compiles the reference program and has it time `iterations` round trips of the text record.
double MonoNanosPerRoundTrip(const std::string& recordText, int iterations, std::string& error) {
    // The process id in the name keeps two benchmarks running at once out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("planetee-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string exe = (dir / "Planetee.exe").string();
    const std::string text = (dir / "record.txt").string();
    // The stream is a temporary that closes at the end of this statement, so the record is fully
    // written before mono opens it.
    std::ofstream(text) << recordText;
    const std::string built =
        Run("mcs -nowarn:414 -out:" + exe + " " PLANETEE_SOURCE_DIR "/tests/game/save/SaveInterop.cs 2>&1");
    // This runs even when the compile failed. The marker searched for below is then missing, and
    // the error text joins both outputs, so the compiler's messages are not lost.
    const std::string out = Run("mono " + exe + " bench " + text + " " + std::to_string(iterations) + " 2>&1");
    // Removed before the output is examined, so the failure return below leaves no folder behind
    // either.
    std::filesystem::remove_all(dir);
    const auto at = out.find("ns_per_round_trip=");
    if (at == std::string::npos) {
        error = "mono benchmark failed: " + built + out;
        return 0;
    }
    // The marker is 18 characters long, so parsing starts at the first digit after the equals sign
    // and stops at the first character that is not part of the number. The 0 returned above is the
    // failure signal the caller tests for.
    return std::stod(out.substr(at + 18));
}

// Declared ahead because the benchmark below calls it before its definition.
std::string Text(const SavedDatas& d);

void BM_SaveLoadHere(benchmark::State& state) {
    const SavedDatas d = LargeRecord();
    for (auto _ : state) RoundTrip(d);
    // The extra Serialize runs after the timed loop and does not count towards the round trip.
    state.counters["bytes"] = static_cast<double>(d.Serialize().size());
}
BENCHMARK(BM_SaveLoadHere)->Unit(benchmark::kMicrosecond);

// One side-by-side run: this implementation's and mono's time per round trip, and mono / here.
void BM_SaveLoadAgainstMono(benchmark::State& state) {
    constexpr int kIterations = 3000;
    const SavedDatas d = LargeRecord();
    for (auto _ : state) {
        // 300 untimed trips come first, and the clock starts only after them.
        for (int i = 0; i < kIterations / 10; ++i) RoundTrip(d);  // warm up, as the mono side does
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kIterations; ++i) RoundTrip(d);
        const double hereNs =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kIterations;
        std::string error;
        const double monoNs = MonoNanosPerRoundTrip(Text(d), kIterations, error);
        if (monoNs <= 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Nanoseconds become microseconds here, while the ratio uses the raw values: 2000 ns here
        // and 50000 ns in mono would give 2, 50 and 25. Above 1 means this implementation is
        // faster. The benchmark's own time column also includes compiling and starting the
        // reference program, so only the counters are comparable.
        state.counters["here_us"] = hereNs / 1000;
        state.counters["mono_us"] = monoNs / 1000;
        state.counters["mono_over_here"] = monoNs / hereNs;
    }
}
BENCHMARK(BM_SaveLoadAgainstMono)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reference program's text form of the record (see SaveInterop.cs).
std::string Text(const SavedDatas& d) {
    // The comma goes before every element but the first, so three ids give [0,1,2] and an empty
    // list gives [].
    auto list = [](const std::vector<int32_t>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
        return s + "]";
    };
    // A stream would print a bool as 1 or 0 by default; the text form uses words.
    auto b = [](bool v) { return v ? "true" : "false"; };
    std::ostringstream s;
    s << "unlockedCharacters=" << list(d.unlockedCharacters) << "\n"
      << "unlockedMissionCharacters=" << list(d.unlockedMissionCharacters) << "\n"
      << "unlockedBalls=" << list(d.unlockedBalls) << "\n"
      << "unlockedWorlds=" << list(d.unlockedWorlds) << "\n"
      << "scoreWithCharactersMissionIDs=" << list(d.scoreWithCharactersMissionIDs) << "\n"
      << "selectedWorldId=" << d.selectedWorldId << "\nlifetimeShots=" << d.lifetimeShots
      << "\nsessionCount=" << d.sessionCount << "\ndiamonds=" << d.diamonds << "\ntemporaryBallLaunches={";
    // The exchange yields true once and clears the flag in the same step, so only the first entry
    // goes without a comma. The flag must be set again before each further map. Ball 1 with 3
    // launches is written as 1:3.
    bool first = true;
    for (const auto& [k, v] : d.temporaryBallLaunches) s << (std::exchange(first, false) ? "" : ",") << k << ":" << v;
    s << "}\nworldDatas={";
    first = true;
    // The eight values carry no names, so their order is the format: a reader can tell them apart
    // only by position. The same holds for the five values of a mission below.
    for (const auto& [k, w] : d.worldDatas) {
        s << (std::exchange(first, false) ? "" : ",") << k << ":(" << w.coins << "," << w.goldMultiplier << ","
          << w.currentGoal << "," << w.finishedGoal << "," << w.highScore << "," << w.strengthLevel << ","
          << w.speedLevel << "," << w.bounceLevel << ")";
    }
    s << "}\nmissions={";
    first = true;
    for (const auto& [k, m] : d.missions) {
        s << (std::exchange(first, false) ? "" : ",") << k << ":(" << m.level << "," << m.progression << ","
          << b(m.canBeClaimed) << "," << b(m.completed) << "," << b(m.pushed) << ")";
    }
    s << "}\n";
    return s.str();
}

}  // namespace

BENCHMARK_MAIN();

// Time to build the largest planet: its objects, then the first frame (meshes and colliders are
// generated when they first run) and the decoration walk, as the round controller does.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Game/PlanetManager.h"
#include "World/PlanetBuilder.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {
const std::vector<std::string> kPlanets{"planet_0", "planet_1", "planet_2", "planet_3"};

// The planet with the most pieces (greens, hills, ponds, obstacles).
std::string Largest() {
    std::string best;
    size_t most = 0;
    for (const std::string& name : kPlanets) {
        const PlanetData* d = PlanetBuilder::Find(name);
        const size_t n = d->greens.size() + d->hills.size() + d->ponds.size() + d->obstacles.size();
        if (n > most) {
            most = n;
            best = name;
        }
    }
    return best;
}

void BM_BuildLargestPlanet(benchmark::State& state) {
    std::string error;
    if (!PlanetBuilder::LoadPlanets(kPlanets, PLANETEE_SOURCE_DIR "/GameAssets/Data", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string name = Largest();
    state.SetLabel(name);
    for (auto _ : state) {
        engine::Random::InitState(1);
        PlanetManager* planet = PlanetBuilder::Create(name, nullptr);
        engine::Runtime::Instance().Frame(1.0 / 60.0);
        planet->PlaceDecorations();
        benchmark::DoNotOptimize(planet);
        state.PauseTiming();
        engine::Runtime::Instance().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLargestPlanet)->Unit(benchmark::kMillisecond);

void BM_LoadPlanetFiles(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(PlanetBuilder::LoadPlanets(kPlanets, PLANETEE_SOURCE_DIR "/GameAssets/Data", error));
    }
}
BENCHMARK(BM_LoadPlanetFiles)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

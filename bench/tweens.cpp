// Per-frame cost of the tween engine with 10,000 live tweens, next to a bare loop that computes
// the same eased values and writes them directly (the floor any tween engine has to pay).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.f / 60.f;
constexpr engine::Ease kEases[] = {engine::Ease::Linear, engine::Ease::OutQuad, engine::Ease::OutBack,
                                   engine::Ease::InOutSine, engine::Ease::OutElastic};

// Durations cycle through seven values from 0.5 s to 2 s, which spreads out the frames on which
// tweens end: i = 3 gives 1.25 s, and i = 7 is back at 0.5 s.
float Duration(int i) { return 0.5f + static_cast<float>(i % 7) * 0.25f; }

void BM_TweenManagerUpdate(benchmark::State& state) {
    auto& manager = engine::TweenManager::Instance();
    // Sized once and not resized while tweens exist: the getters and setters hold raw pointers
    // into it, which a reallocation would leave dangling.
    std::vector<float> values(kTweens, 0.f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 10.f, Duration(i))
            .SetEase(kEases[i % 5])
            .SetLoops(-1, engine::Tween::LoopType::Yoyo)
            .SetUpdate(i % 4 == 0)
            .SetTarget(v);
    }
    for (auto _ : state) {
        manager.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
    // The manager is a singleton that outlives this function, while its tweens write into the
    // local vector, so they have to be killed before it goes.
    manager.KillAll();
    manager.Update(0.f, 0.f);
}
BENCHMARK(BM_TweenManagerUpdate)->Unit(benchmark::kMicrosecond);

void BM_BareEasingLoop(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.f);
    std::vector<float> elapsed(kTweens, 0.f);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            const float d = Duration(i);
            elapsed[i] += kFrame;
            // One subtraction is enough, since a frame of about 0.017 s is shorter than the
            // shortest duration of 0.5 s. It keeps the remainder, as in 0.51 s becoming 0.01 s,
            // and holds the ratio below 1.
            if (elapsed[i] >= d) elapsed[i] -= d;
            values[i] = 10.f * engine::Easing::Evaluate(kEases[i % 5], elapsed[i] / d);
        }
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_BareEasingLoop)->Unit(benchmark::kMicrosecond);

// The same 10,000 value tweens, grouped ten to a looping sequence.
void BM_SequencesUpdate(benchmark::State& state) {
    auto& manager = engine::TweenManager::Instance();
    std::vector<float> values(kTweens, 0.f);
    for (int s = 0; s < kTweens / 10; ++s) {
        engine::Sequence seq = engine::Sequence::Create();
        for (int k = 0; k < 10; ++k) {
            // Each tween owns one slot: tween 4 of sequence 3 writes values[34].
            float* v = &values[s * 10 + k];
            // Start offsets run from 0 to 0.9 s and each tween lasts 0.5 s, so neighbours overlap
            // and one pass of the sequence spans 1.4 s.
            seq.Insert(
                0.1f * static_cast<float>(k),
                engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f).SetEase(kEases[k % 5]));
        }
        seq.SetLoops(-1);
    }
    for (auto _ : state) {
        manager.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    manager.KillAll();
    manager.Update(0.f, 0.f);
}
BENCHMARK(BM_SequencesUpdate)->Unit(benchmark::kMicrosecond);

// Creating a tween per target and killing them all by target, as objects come and go.
void BM_CreateAndKillByTarget(benchmark::State& state) {
    auto& manager = engine::TweenManager::Instance();
    std::vector<float> values(1000, 0.f);
    for (auto _ : state) {
        for (float& v : values) {
            float* p = &v;
            engine::Tween::To([p] { return *p; }, [p](float x) { *p = x; }, 1.f, 1.f).SetTarget(p);
        }
        manager.Update(kFrame, kFrame);
        // The address is the key, the same one given to SetTarget above, so each round kills the
        // tweens it made.
        for (float& v : values) manager.KillByTarget(&v);
        manager.Update(kFrame, kFrame);
    }
}
BENCHMARK(BM_CreateAndKillByTarget)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Per-frame cost of the runtime over a scene of 1,000 objects with one component each.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {
struct Spinner : engine::Component {
    float angle = 0.f;
    void Update() override {
        angle += 90.f * engine::Time::deltaTime();
        transform()->SetLocalRotation(angle);
    }
};

void BM_FrameLoop1000(benchmark::State& state) {
    auto& rt = engine::Runtime::Instance();
    rt.Reset();
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    rt.Frame(1.0 / 60.0);
    for (auto _ : state) rt.Frame(1.0 / 60.0);
    rt.Reset();
}
BENCHMARK(BM_FrameLoop1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

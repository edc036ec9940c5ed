#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
    s_time = s_fixedTime = s_unscaledTime = s_realtime = s_accumulator = 0.0;
    s_deltaTime = s_unscaledDeltaTime = 0.f;
    s_inFixedStep = false;
    s_frameCount = 0;
    timeScale = 1.f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.f / 3.f;
}

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    s_realtime += realDelta;
    const double clamped = std::min(realDelta, static_cast<double>(maximumDeltaTime));
    s_unscaledDeltaTime = static_cast<float>(clamped);
    s_unscaledTime += clamped;
    const double scaled = clamped * std::max(0.f, timeScale);
    s_deltaTime = static_cast<float>(scaled);
    s_time += scaled;
    s_accumulator += scaled;
    ++s_frameCount;
}

int Time::TakeFixedSteps() {
    if (fixedDeltaTime <= 0.f) return 0;
    // A small tolerance keeps float drift from skipping a step on exact multiples.
    const double step = fixedDeltaTime;
    const int steps = static_cast<int>((s_accumulator + 1e-9) / step);
    s_accumulator = std::max(0.0, s_accumulator - steps * step);
    return steps;
}

void Time::BeginFixedStep() {
    s_inFixedStep = true;
    s_fixedTime += fixedDeltaTime;
}

void Time::EndFixedStep() { s_inFixedStep = false; }

}  // namespace engine

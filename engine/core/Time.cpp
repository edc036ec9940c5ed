#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::Reset() {
    s_time = s_fixedTime = s_unscaledTime = s_realtime = s_accumulator = 0.0;
    s_deltaTime = s_unscaledDeltaTime = 0.f;
    s_inFixedStep = false;
    s_frameCount = 0;
    timeScale = 1.f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.f / 3.f;
    maximumFixedStepsPerFrame = 25;
}

namespace {
// The physics step length, or 0 when it cannot be stepped with (zero, negative, not finite).
double StepLength() {
    const double step = Time::fixedDeltaTime;
    return std::isfinite(step) && step > 0.0 ? step : 0.0;
}
}  // namespace

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    s_realtime += realDelta;
    const double clamped = std::min(realDelta, static_cast<double>(maximumDeltaTime));
    s_unscaledDeltaTime = static_cast<float>(clamped);
    s_unscaledTime += clamped;
    double scaled = clamped * std::max(0.f, timeScale);
    // Scaled time never runs ahead of what the frame's physics steps can follow.
    const double step = StepLength();
    const double stepsRoom = std::max(0.0, std::max(0, maximumFixedStepsPerFrame) * step - s_accumulator);
    if (!std::isfinite(scaled) || (step > 0.0 && scaled > stepsRoom)) scaled = step > 0.0 ? stepsRoom : 0.0;
    s_deltaTime = static_cast<float>(scaled);
    s_time += scaled;
    s_accumulator += scaled;
    ++s_frameCount;
}

int Time::TakeFixedSteps() {
    const double step = StepLength();
    if (step <= 0.0) return 0;
    // A small tolerance keeps float drift from skipping a step on exact multiples.
    const double due = std::floor((s_accumulator + 1e-9) / step);
    const int cap = std::max(0, maximumFixedStepsPerFrame);
    if (due > cap) {
        // The step shrank during the frame: run what the cap allows and drop the rest.
        s_accumulator = 0.0;
        return cap;
    }
    const int steps = static_cast<int>(due);
    s_accumulator = std::max(0.0, s_accumulator - steps * step);
    return steps;
}

void Time::BeginFixedStep() {
    s_inFixedStep = true;
    s_fixedTime += fixedDeltaTime;
}

void Time::EndFixedStep() { s_inFixedStep = false; }

}  // namespace engine

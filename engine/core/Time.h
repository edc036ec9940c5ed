#pragma once

namespace engine {

// The frame clock. Scaled time advances by the (clamped) real delta times `timeScale`; inside a
// physics step `deltaTime` is the step length, as components expect in FixedUpdate.
class Time {
public:
    static float time() { return static_cast<float>(s_inFixedStep ? s_fixedTime : s_time); }
    static double timeAsDouble() { return s_inFixedStep ? s_fixedTime : s_time; }
    static float deltaTime() { return s_inFixedStep ? fixedDeltaTime : s_deltaTime; }
    static float unscaledTime() { return static_cast<float>(s_unscaledTime); }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_realtime); }
    static double realtimeAsDouble() { return s_realtime; }
    static float fixedTime() { return static_cast<float>(s_fixedTime); }
    static bool inFixedTimeStep() { return s_inFixedStep; }
    static long frameCount() { return s_frameCount; }

    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    // A frame never advances scaled time by more than this, so a stall does not explode physics.
    static inline float maximumDeltaTime = 1.f / 3.f;
    // Nor by more physics steps than this: a time scale driven far up or a step length driven
    // far down would otherwise make one frame run an unbounded number of steps. The excess time
    // is dropped, scaled and physics time alike. A frame of maximumDeltaTime at the usual steps
    // (1/60 s and up) stays below it.
    static inline int maximumFixedStepsPerFrame = 25;

    // Used by the runtime only.
    static void Reset();
    static void BeginFrame(double realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    // Whole physics steps due this frame; consumes them from the accumulator.
    static int TakeFixedSteps();

private:
    static inline double s_time = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_realtime = 0.0;
    static inline double s_accumulator = 0.0;
    static inline float s_deltaTime = 0.f;
    static inline float s_unscaledDeltaTime = 0.f;
    static inline bool s_inFixedStep = false;
    static inline long s_frameCount = 0;
};

}  // namespace engine

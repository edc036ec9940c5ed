// The frame clock: physics steps follow scaled time, and no frame ever runs more than the cap of
// steps however far the time scale or the step length are driven.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using engine::Time;

namespace {

class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Runtime::Instance().Reset(); }
    void TearDown() override { engine::Runtime::Instance().Reset(); }
    // One frame of `realDelta` seconds; the physics steps it runs.
    static int Frame(double realDelta) {
        Time::BeginFrame(realDelta);
        const int steps = Time::TakeFixedSteps();
        for (int i = 0; i < steps; ++i) {
            Time::BeginFixedStep();
            Time::EndFixedStep();
        }
        return steps;
    }
};

TEST_F(FrameClockTest, StepsPerFrameFollowScaledTimeUpToTheCap) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float timeScale, fixedDt;
        double frame;
        int steps;
    };
    const Case cases[] = {
        {"a frame at the game's step", 1.f, 1.f / 60.f, 1.0 / 60.0, 1},
        {"a stall, clamped to a third of a second (a hair under 20 steps)", 1.f, 1.f / 60.f, 2.0, 19},
        {"slow motion at its deepest", 0.01f, 0.001f, 0.1, 1},
        {"a time scale driven far up", 1e6f, 1.f / 60.f, 1.0 / 60.0, 25},
        {"an infinite time scale", inf, 1.f / 60.f, 1.0 / 60.0, 25},
        {"a step driven down to almost nothing", 1.f, 1e-7f, 1.0 / 60.0, 25},
        {"a step that is not a number", 1.f, nan, 1.0 / 60.0, 0},
        {"no step", 1.f, 0.f, 1.0 / 60.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDt;
        EXPECT_EQ(Frame(c.frame), c.steps);
        ASSERT_TRUE(std::isfinite(Time::timeAsDouble()));
        if (c.steps > 0) {
            // Scaled time drops what the steps did not run: it stays with physics time.
            EXPECT_NEAR(Time::timeAsDouble(), Time::fixedTime(), c.fixedDt);
        }
    }
}

TEST_F(FrameClockTest, AStepShrunkDuringTheFrameRunsTheCapAndDropsTheRest) {
    Time::fixedDeltaTime = 1.f / 60.f;
    Time::BeginFrame(1.0 / 3.0);   // twenty steps due at the step of the frame's start
    Time::fixedDeltaTime = 1e-6f;  // a start-up hook shrinks the step before they run
    EXPECT_EQ(Time::TakeFixedSteps(), Time::maximumFixedStepsPerFrame);
    EXPECT_EQ(Time::TakeFixedSteps(), 0) << "the excess is dropped, not carried over";
    Time::fixedDeltaTime = 1.f / 60.f;
    EXPECT_EQ(Frame(1.0 / 60.0), 1) << "back to one step a frame";
}

}  // namespace

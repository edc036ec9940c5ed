#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using LoopType = Tween::LoopType;

namespace {

TEST_F(TweenTest, SequenceLayoutWithAppendJoinInsertIntervalsAndCallbacks) {
    float x = 0.f, y = 0.f, z = 0.f;
    std::vector<std::string> log;
    Sequence s = Sequence::Create();
    s.Append(FloatTo(x, 10.f, 1.f))                            // 0.5 .. 1.5 (all times after the prepend)
        .Join(FloatTo(y, 5.f, 0.5f))                           // 0.5 .. 1.0
        .AppendInterval(0.5f)                                  // 1.5 .. 2.0
        .Insert(0.25f, FloatTo(z, 1.f, 0.5f).SetDelay(0.25f))  // 0.75 .. 1.5, moving from 1.0
        .InsertCallback(0.5f, [&] { log.push_back("mid"); })   // 1.0
        .AppendCallback([&] { log.push_back("end"); })         // 2.0
        .PrependInterval(0.5f)
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.f);
    Step(0.25f);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(y, 0.f);
    Step(0.5f);  // 0.75
    EXPECT_NEAR(x, 2.5f, 1e-5f);
    EXPECT_NEAR(y, 2.5f, 1e-5f);
    EXPECT_EQ(z, 0.f);  // its delay runs until 1.0
    EXPECT_TRUE(log.empty());
    Step(0.5f);  // 1.25
    EXPECT_NEAR(x, 7.5f, 1e-5f);
    EXPECT_EQ(y, 5.f);
    EXPECT_NEAR(z, 0.5f, 1e-5f);
    EXPECT_EQ(log, std::vector<std::string>{"mid"});
    Step(0.5f);  // 1.75
    EXPECT_EQ(x, 10.f);
    EXPECT_EQ(z, 1.f);
    Step(0.125f);  // 1.875: in the trailing interval
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(s.IsPlaying());
    Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LoopingSequenceHandsOverOnOnePropertyAndRewindsEachLoop) {
    // A star pops out and back in, then waits: to 0 over 0.1 s, back to 1 over 0.4 s, 0.5 s pause.
    float scale = 1.f;
    int ticks = 0, steps = 0;
    Sequence s = Sequence::Create();
    s.Insert(0.f, FloatTo(scale, 0.f, 0.1f))
        .Insert(0.1f, FloatTo(scale, 1.f, 0.4f).SetEase(Ease::OutElastic, 1.3f))
        .InsertCallback(0.f, [&] { ++ticks; })
        .AppendInterval(0.5f)
        .SetLoops(-1)
        .OnStepComplete([&] { ++steps; });
    Step(0.05f);
    EXPECT_NEAR(scale, 0.5f, 1e-5f);
    Step(0.05f);
    EXPECT_NEAR(scale, 0.f, 1e-5f);
    Step(0.4f);
    EXPECT_EQ(scale, 1.f);
    Step(0.5f, 2);  // 1.5: half way into the second loop's pause
    EXPECT_EQ(scale, 1.f);
    EXPECT_EQ(steps, 1);
    Step(0.55f);  // 2.05: third loop, first tween half way
    EXPECT_NEAR(scale, 0.5f, 1e-4f);
    EXPECT_EQ(ticks, 3);  // the callback at 0 runs once per loop
    s.Kill();
    EXPECT_FALSE(TweenManager::Instance().IsTweening(nullptr));
}

TEST_F(TweenTest, YoyoSequencePlaysForwardThenBackward) {
    // A lever: both parts move together, then spring back.
    float stick = 1.f, knob = 10.f;
    int completes = 0;
    Sequence s = Sequence::Create();
    s.Insert(0.f, FloatTo(stick, -1.f, 0.5f).SetEase(Ease::InOutCubic))
        .Insert(0.f, FloatTo(knob, knob * -12.f, 0.5f).SetEase(Ease::InOutCubic))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Step(0.25f);
    EXPECT_NEAR(stick, 0.f, 1e-5f);
    Step(0.25f);
    EXPECT_EQ(stick, -1.f);
    EXPECT_EQ(knob, -120.f);
    Step(0.125f);
    EXPECT_NEAR(stick, -1.f + 2.f * 0.0625f, 1e-4f);  // InOutCubic(0.75) = 0.9375 on the way back
    Step(0.375f);
    EXPECT_EQ(stick, 1.f);
    EXPECT_EQ(knob, 10.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, NestedSequencesDelaysAndChildLoopsCountInTheLayout) {
    float a = 0.f, b = 0.f;
    Sequence inner = Sequence::Create();
    inner.Append(FloatTo(b, 1.f, 1.f).SetLoops(2, LoopType::Yoyo));
    Sequence outer = Sequence::Create();
    outer.Append(FloatTo(a, 1.f, 1.f).SetDelay(0.5f)).Append(inner).Append(FloatTo(a, 0.f, 1.f).SetLoops(-1));
    EXPECT_FLOAT_EQ(outer.Duration(), 4.5f);  // 0.5 + 1, 2 yoyo loops, the endless child counts once
    Step(1.f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    Step(1.f);  // 2.0: inner at 0.5
    EXPECT_EQ(a, 1.f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    Step(1.f);  // 3.0: inner's yoyo half way back
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    Step(1.f);  // 4.0
    EXPECT_EQ(b, 0.f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    Step(1.f);
    EXPECT_EQ(a, 0.f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, PausedReusableSequenceWithFromTweens) {
    float alpha = 0.8f, x = 100.f;
    int completes = 0;
    Sequence open = Sequence::Create();
    open.Insert(0.f, FloatTo(alpha, 0.f, 0.5f).From())
        .Insert(0.f, FloatTo(x, x + 500.f, 0.5f).From())
        .SetAutoKill(false)
        .Pause()
        .OnComplete([&] { ++completes; });
    EXPECT_EQ(alpha, 0.f);  // the from values apply as soon as the sequence is built
    EXPECT_EQ(x, 600.f);
    Step(1.f);
    EXPECT_EQ(alpha, 0.f);  // paused
    for (int round = 0; round < 2; ++round) {
        open.Restart();
        Step(0.25f);
        EXPECT_NEAR(alpha, 0.4f, 1e-5f);
        EXPECT_NEAR(x, 350.f, 1e-3f);
        Step(0.25f);
        EXPECT_EQ(alpha, 0.8f);
        EXPECT_EQ(x, 100.f);
        EXPECT_TRUE(open.IsComplete());
        alpha = 0.3f;  // the restart replays from the from values, not from here
    }
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(open.IsActive());
}

TEST_F(TweenTest, NestedTweensBelongToTheirSequence) {
    int owner = 0;
    float x = 0.f, y = 0.f;
    Tween child = FloatTo(x, 1.f, 1.f).SetTarget(&owner);
    Sequence s = Sequence::Create();
    s.Append(child);
    child.Kill();  // ignored: the sequence drives it
    child.SetLoops(5);
    EXPECT_FALSE(TweenManager::Instance().IsTweening(&owner));  // only top-level tweens are found
    EXPECT_EQ(TweenManager::Instance().KillByTarget(&owner), 0);
    Step(0.5f);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    // A started tween cannot join, and a started sequence takes nothing more.
    Tween running = FloatTo(y, 1.f, 1.f);
    Step(0.1f);
    Sequence other = Sequence::Create();
    other.Append(running);
    s.Append(FloatTo(y, 5.f, 1.f));
    EXPECT_EQ(other.Duration(), 0.f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    s.SetTarget(&owner);
    EXPECT_EQ(TweenManager::Instance().KillByTarget(&owner), 1);
    EXPECT_FALSE(child.IsActive());
    Step(1.f);
    EXPECT_NEAR(x, 0.6f, 1e-5f);
}

TEST_F(TweenTest, SequenceCallbackThatKillsItsSequenceStopsIt) {
    float x = 0.f, y = 0.f;
    Sequence s = Sequence::Create();
    s.Append(FloatTo(x, 1.f, 1.f)).InsertCallback(0.5f, [&] { s.Kill(); }).Insert(0.5f, FloatTo(y, 1.f, 1.f));
    Step(0.75f);
    EXPECT_NEAR(x, 0.75f, 1e-5f);  // updated before the callback
    EXPECT_EQ(y, 0.f);             // not after it
    EXPECT_FALSE(s.IsActive());
    Step(1.f);
    EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST_F(TweenTest, CompletingASequenceRunsItsCallbacksOnlyWhenAsked) {
    float x = 0.f;
    int calls = 0;
    auto build = [&] {
        Sequence s = Sequence::Create();
        s.Append(FloatTo(x, 1.f, 1.f).OnComplete([&] { ++calls; })).AppendCallback([&] { ++calls; });
        return s;
    };
    build().Complete(false);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(calls, 0);
    x = 0.f;
    build().Complete(true);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(calls, 2);
}

}  // namespace

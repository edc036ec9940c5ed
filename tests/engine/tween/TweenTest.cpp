/*
 * Checks tweens by advancing the shared TweenManager by hand and comparing the animated variables
 * after chosen frames. A tween reads and writes its variable through lambdas that capture it by
 * reference, so the new value can be checked as soon as Step returns. The linear default easing
 * from the fixture turns expectations without an explicit ease into plain proportions of elapsed
 * time. On animated values, EXPECT_EQ marks points that must land exactly, such as ends and rest
 * positions, while EXPECT_NEAR allows for rounding in interpolated ones.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Random.h"

using engine::AnimationCurve;
using engine::Ease;
using engine::Tween;
using engine::TweenManager;
using engine::Vector2;
using engine::Vector3;
using LoopType = Tween::LoopType;

namespace {

TEST_F(TweenTest, FloatTweenReachesItsEndExactlyAndThenDies) {
    float x = 0.1f;
    int completes = 0;
    // Linear from 0.1 to 0.3 over one second: 0.25 s gives 0.1 + 0.2 * 0.25 = 0.15, and 0.75 s
    // gives 0.25.
    Tween t = FloatTo(x, 0.3f, 1.f).OnComplete([&] { ++completes; });
    Step(0.25f);
    EXPECT_NEAR(x, 0.15f, 1e-6f);
    Step(0.25f, 2);
    EXPECT_NEAR(x, 0.25f, 1e-6f);
    EXPECT_TRUE(t.IsPlaying());
    // The clock reaches 1.05, past the duration, so this also checks that the excess does not
    // carry x beyond its end.
    Step(0.3f);
    EXPECT_EQ(x, 0.3f);  // exactly, not 0.1 + 0.2
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // A dead handle ignores everything.
    t.Restart().Complete().SetLoops(3).Play();
    t.Kill();
    Step(1.f);
    EXPECT_EQ(x, 0.3f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
    // A default-constructed handle refers to no tween, yet chained calls on it must still return
    // and do nothing.
    Tween none;
    none.SetEase(Ease::OutBack).Pause().Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, VectorAndColourTweensWithEasing) {
    Vector2 p{0.f, 0.f};
    // InQuad squares the progress, so halfway gives 0.5 * 0.5 = 0.25 of the distance: 2.5 and
    // -2.5.
    Tween::To([&] { return p; }, [&](Vector2 v) { p = v; }, {10.f, -10.f}, 1.f).SetEase(Ease::InQuad);
    engine::Color c = engine::Color::black();
    // This one lasts 2 s with linear easing, so 0.5 s is a quarter of the way. The channels rise
    // to 0.25 while alpha falls from 1 to 0.75.
    Tween::To([&] { return c; }, [&](engine::Color v) { c = v; }, engine::Color::white().WithAlpha(0.f), 2.f);
    Step(0.5f);
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    EXPECT_NEAR(p.y, -2.5f, 1e-5f);
    EXPECT_NEAR(c.r, 0.25f, 1e-6f);
    EXPECT_NEAR(c.a, 0.75f, 1e-6f);
    Step(2.f);
    EXPECT_EQ(p, Vector2(10.f, -10.f));
    EXPECT_EQ(c, engine::Color(1.f, 1.f, 1.f, 0.f));
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelayAndRelativeAddsToIt) {
    float x = 0.f;
    // With SetRelative the 10 is an offset from the start value. That value is read when the delay
    // ends, giving a run from 100 to 110, not from 0 to 10.
    FloatTo(x, 10.f, 1.f).SetDelay(0.5f).SetRelative();
    Step(0.25f);
    x = 100.f;  // changed during the delay: the tween starts from here
    // The delay ends exactly here with no time left over, so the tween is still at its start
    // value.
    Step(0.25f);
    EXPECT_EQ(x, 100.f);
    Step(0.5f);
    EXPECT_NEAR(x, 105.f, 1e-4f);
    Step(0.5f);
    EXPECT_EQ(x, 110.f);
}

TEST_F(TweenTest, FromTweenJumpsNowAndReturnsToTheOriginalValue) {
    float scale = 1.f;
    // From swaps the roles: the given end becomes the starting point at once, without waiting for
    // an update, and the value held before the call becomes the destination.
    FloatTo(scale, 0.f, 1.f).From();
    EXPECT_EQ(scale, 0.f);
    Step(0.5f);
    EXPECT_NEAR(scale, 0.5f, 1e-6f);
    Step(0.5f);
    EXPECT_EQ(scale, 1.f);

    float x = 20.f;
    // With true the 500 is taken as an offset from the current value, so x jumps to 20 + 500 = 520
    // and then returns to 20.
    FloatTo(x, 500.f, 1.f).From(true);
    EXPECT_EQ(x, 520.f);
    Step(1.f);
    EXPECT_EQ(x, 20.f);
}

TEST_F(TweenTest, CurveEasing) {
    float x = 0.f;
    // Goes up to 2 halfway and back to 1.
    AnimationCurve curve({{0.f, 0.f, 0.f, 0.f}, {0.5f, 2.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
    // The curve's output is used as the fraction of the distance and is not clamped to 1, so a key
    // of 2 puts x at 20, twice the end value.
    FloatTo(x, 10.f, 1.f).SetEase(curve);
    Step(0.5f);
    EXPECT_NEAR(x, 20.f, 1e-4f);
    Step(0.5f);
    EXPECT_EQ(x, 10.f);
}

TEST_F(TweenTest, RestartYoyoAndIncrementalLoops) {
    float restart = 0.f, yoyo = 0.f, incremental = 0.f;
    int steps = 0;
    FloatTo(restart, 10.f, 1.f).SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
    FloatTo(yoyo, 10.f, 1.f).SetLoops(2, LoopType::Yoyo);
    FloatTo(incremental, 10.f, 1.f).SetLoops(3, LoopType::Incremental);
    // In the second loop Restart runs 0 to 10 again, Yoyo runs back from 10 to 0, and Incremental
    // starts from the 10 it had reached, giving 5, 5 and 15.
    Step(0.5f, 3);  // 1.5: second loop, halfway
    EXPECT_NEAR(restart, 5.f, 1e-5f);
    EXPECT_NEAR(yoyo, 5.f, 1e-5f);
    EXPECT_NEAR(incremental, 15.f, 1e-5f);
    Step(0.25f);  // 1.75
    EXPECT_NEAR(restart, 7.5f, 1e-5f);
    EXPECT_NEAR(yoyo, 2.5f, 1e-5f);  // coming back
    EXPECT_NEAR(incremental, 17.5f, 1e-5f);
    // Brings the clock to 4.25 s, past the last loop of the longest tween. The third step callback
    // shows that the final loop counts as a step too.
    Step(0.25f, 10);
    EXPECT_EQ(restart, 10.f);
    EXPECT_EQ(yoyo, 0.f);  // a yoyo with an even loop count ends where it began
    EXPECT_EQ(incremental, 30.f);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, InfiniteIncrementalRotationKeepsTurning) {
    float angle = 0.f;
    int steps = 0;
    Tween t =
        FloatTo(angle, -360.f, 3.6f).SetRelative().SetLoops(-1, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    // The turn is 100 degrees per second, so 9 s gives -900. Only the two finished loops have
    // fired a step.
    Step(0.9f, 10);  // 9 s = 2.5 loops
    EXPECT_NEAR(angle, -900.f, 1e-2f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.Duration(), INFINITY);
    // One frame that spans several loops still counts them all.
    Step(3.6f * 3.f);
    EXPECT_EQ(steps, 5);
    EXPECT_NEAR(angle, -900.f - 3.f * 360.f, 0.1f);
}

TEST_F(TweenTest, CompleteOnAnEndlessTweenStopsAtTheEndOfItsLoop) {
    float x = 0.f;
    bool completed = false;
    // After 2.3 s the tween is in its third loop with x near 3. There is no last loop to jump to,
    // so Complete uses the end of the current one and still fires OnComplete.
    Tween t = FloatTo(x, 10.f, 1.f).SetLoops(-1, LoopType::Restart).OnComplete([&] { completed = true; });
    Step(2.3f);
    t.Complete();
    EXPECT_EQ(x, 10.f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
}

// Update takes the scaled delta first and the unscaled delta second. SetUpdate(true) makes a tween
// follow the second one, so different values for the two show which clock drives which tween.
TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0.f, unscaled = 0.f;
    FloatTo(scaled, 1.f, 1.f);
    FloatTo(unscaled, 1.f, 1.f).SetUpdate(true);
    TweenManager::Instance().Update(0.f, 0.5f);  // time scale 0: game time frozen
    EXPECT_EQ(scaled, 0.f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6f);
    TweenManager::Instance().Update(0.05f, 0.5f);  // slow motion
    EXPECT_NEAR(scaled, 0.05f, 1e-6f);
    EXPECT_EQ(unscaled, 1.f);
}

TEST_F(TweenTest, CallbacksRunInOrder) {
    std::vector<std::string> log;
    float x = 0.f;
    FloatTo(x, 1.f, 1.f)
        .SetDelay(0.5f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Step(0.25f);
    EXPECT_TRUE(log.empty());  // still in the delay
    Step(0.5f, 2);             // 0.25 into loop 0, then 0.75
    Step(0.5f);                // crosses into loop 1
    Step(1.f);                 // past the end
    // With one update per frame, the frame that crosses into loop 1 logs step before update. The
    // last frame logs update first, then step, complete and kill.
    const std::vector<std::string> expected = {"start",  "update", "update",   "step", "update",
                                               "update", "step",   "complete", "kill"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, PauseRestartAndReuseWithoutAutoKill) {
    float x = 0.f;
    int starts = 0;
    // Without auto-kill the finished tween stays registered and its handle stays usable, which the
    // restarts below depend on. It has to be killed by hand at the end.
    Tween t = FloatTo(x, 10.f, 1.f).SetDelay(1.f).SetAutoKill(false).OnStart([&] { ++starts; });
    Step(1.5f);
    EXPECT_NEAR(x, 5.f, 1e-5f);
    t.Pause();
    Step(1.f);
    EXPECT_NEAR(x, 5.f, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(1.f);
    EXPECT_EQ(x, 10.f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept for reuse
    // Restart puts the start value back at once, before the next update, so x drops from 10 to 0
    // here.
    t.Restart(false);           // without the delay
    EXPECT_EQ(x, 0.f);
    Step(0.25f);
    EXPECT_NEAR(x, 2.5f, 1e-5f);
    t.Restart();  // with the delay again
    Step(0.5f);
    EXPECT_EQ(x, 0.f);
    Step(1.f);
    EXPECT_NEAR(x, 5.f, 1e-5f);
    // OnStart fires once in the tween's life; neither restart fires it again.
    EXPECT_EQ(starts, 1);
    t.Kill();
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteWithAndWithoutCallbacks) {
    float a = 0.f, b = 0.f;
    int calls = 0;
    Tween ta = FloatTo(a, 5.f, 1.f).OnComplete([&] { ++calls; });
    Tween tb = FloatTo(b, 5.f, 1.f).OnComplete([&] { ++calls; });
    // Complete(false) jumps to the end without callbacks, while Kill(true) completes normally
    // first. Only the second adds to calls, which is why the count is 1.
    ta.Complete(false);
    tb.Kill(true);
    EXPECT_EQ(a, 5.f);
    EXPECT_EQ(b, 5.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenTest, KillAndCompleteByTargetAndId) {
    int owner1 = 0, owner2 = 0;
    float a = 0.f, b = 0.f, c = 0.f;
    int completes = 0;
    FloatTo(a, 1.f, 1.f).SetTarget(&owner1).OnComplete([&] { ++completes; });
    // An endless tween is included in CompleteByTarget: it is counted, stops at its loop end and
    // no longer makes the target count as tweening.
    FloatTo(b, 1.f, 1.f).SetTarget(&owner1).SetLoops(-1);
    FloatTo(c, 1.f, 1.f).SetTarget(&owner2).SetId("fade");
    Step(0.5f);
    EXPECT_TRUE(TweenManager::Instance().IsTweening(&owner1));
    EXPECT_FALSE(TweenManager::Instance().IsTweening(nullptr));
    EXPECT_EQ(TweenManager::Instance().CompleteByTarget(&owner1), 2);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(TweenManager::Instance().IsTweening(&owner1));
    EXPECT_EQ(TweenManager::Instance().KillById("fade"), 1);
    Step(1.f);
    EXPECT_NEAR(c, 0.5f, 1e-6f);  // killed where it was
    EXPECT_FALSE(TweenManager::Instance().IsTweening(&owner2));

    FloatTo(a, 3.f, 1.f).SetTarget(&owner2);
    FloatTo(b, 3.f, 1.f).SetTarget(&owner2);
    // Passing true completes the tweens before removing them, so both values reach 3. The repeated
    // call below finds nothing left and returns 0.
    EXPECT_EQ(TweenManager::Instance().KillByTarget(&owner2, true), 2);
    EXPECT_EQ(a, 3.f);
    EXPECT_EQ(b, 3.f);
    EXPECT_EQ(TweenManager::Instance().KillByTarget(&owner2), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    // Declared before the callback that captures it by reference and assigned after b's tween is
    // made. This places c's tween later in the update order while the callback can still reach it.
    Tween later;
    Tween earlier = FloatTo(a, 10.f, 10.f);
    FloatTo(b, 1.f, 0.5f).OnComplete([&] {
        earlier.Kill();                      // already updated this frame
        later.Kill();                        // not yet updated this frame
        TweenManager::Instance().KillAll();  // including the running tween itself
        FloatTo(d, 1.f, 1.f);                // waits for the next frame
    });
    later = FloatTo(c, 10.f, 10.f);
    Step(0.5f);
    // The first tween had already moved by 10 * 0.5 / 10 = 0.5 before it was killed, and it keeps
    // that value. The one after b was killed before its turn, so c stays 0.
    EXPECT_NEAR(a, 0.5f, 1e-6f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(c, 0.f);
    EXPECT_EQ(d, 0.f);
    Step(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-6f);
    EXPECT_NEAR(d, 0.5f, 1e-6f);  // created by the callback, starts on the next frame
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);
}

TEST_F(TweenTest, ATweenMayKillRestartOrCompleteItselfFromItsOwnCallbacks) {
    float x = 0.f, y = 0.f;
    int updates = 0;
    // The handle must exist before the lambda is built, because the callback reaches its own tween
    // through this variable.
    Tween self;
    self = FloatTo(x, 10.f, 1.f).OnUpdate([&] {
        if (++updates == 2) self.Kill();
    });
    Tween other;
    int restarts = 0;
    other = FloatTo(y, 10.f, 1.f).SetAutoKill(false).OnComplete([&] {
        if (restarts++ == 0) other.Restart();
    });
    Step(0.25f, 3);
    EXPECT_NEAR(x, 5.f, 1e-5f);
    EXPECT_EQ(updates, 2);
    // This takes y's clock from 0.75 to 1.75 s. The restart inside OnComplete discards the excess
    // 0.75 s, so y is back at 0 instead of partway into the new run.
    Step(1.f);
    EXPECT_EQ(y, 0.f);  // restarted by its own OnComplete
    Step(0.5f);
    EXPECT_NEAR(y, 5.f, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(restarts, 2);
    EXPECT_TRUE(other.IsComplete());
}

TEST_F(TweenTest, PunchAndShakeEndExactlyAtTheirStartValue) {
    engine::Random::InitState(42);
    Vector3 scale{1.f, 1.f, 1.f};
    Vector3 pos{3.f, -2.f, 0.5f};
    float angle = 33.f;
    float maxScale = 0.f, minScale = 9.f, maxPosDev = 0.f, maxAngleDev = 0.f;
    Tween::Punch([&] { return scale; }, [&](Vector3 v) { scale = v; }, {1.f, 1.f, 1.f}, 1.f, 3, 1.f);
    Tween::Shake([&] { return pos; }, [&](Vector3 v) { pos = v; }, 0.7f, {1.5f, 1.5f, 0.f}, 10, 90.f, true)
        .SetEase(Ease::OutCirc);
    Tween::Shake([&] { return angle; }, [&](float v) { angle = v; }, 0.3f, 13.f, 10, 90.f, true)
        .SetEase(Ease::InSine)
        .SetLoops(10, LoopType::Incremental);
    // 400 frames are about 6.7 s, longer than the longest motion here, the ten loops of 0.3 s. All
    // three have therefore finished before the final checks.
    for (int i = 0; i < 400; ++i) {
        Step(1.f / 60.f);
        maxScale = std::max(maxScale, scale.x);
        minScale = std::min(minScale, scale.x);
        maxPosDev = std::max(maxPosDev, Vector3::Distance(pos, {3.f, -2.f, 0.5f}));
        maxAngleDev = std::max(maxAngleDev, std::fabs(angle - 33.f));
        ASSERT_EQ(pos.z, 0.5f);  // zero strength on z
    }
    EXPECT_GT(maxScale, 1.8f);  // hit towards (2, 2, 2)
    EXPECT_LT(minScale, 0.9f);  // elasticity 1 swings back past the start
    EXPECT_GT(maxPosDev, 0.5f);
    // Strength 1.5 on both x and y allows a distance of up to 1.5 times the square root of 2,
    // about 2.12; 1.4143 is that root rounded up.
    EXPECT_LE(maxPosDev, 1.5f * 1.4143f);
    EXPECT_GT(maxAngleDev, 3.f);
    EXPECT_LE(maxAngleDev, 13.f);
    EXPECT_EQ(scale, Vector3(1.f, 1.f, 1.f));
    EXPECT_EQ(pos, Vector3(3.f, -2.f, 0.5f));
    EXPECT_EQ(angle, 33.f);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, LoopingPunchAndKilledShakeRestExactlyAtStartWhenCompleted) {
    float r = 0.f;
    Tween punch =
        Tween::Punch([&] { return r; }, [&](float v) { r = v; }, 5.f, 2.f, 3, 0.5f).SetDelay(1.f).SetLoops(-1);
    // 2.5 s is the 1 s delay plus 1.5 s of a 2 s loop, so the punch is caught in mid-swing.
    Step(0.1f, 25);
    EXPECT_NE(r, 0.f);
    punch.Kill(true);  // complete and stop: back at rest
    EXPECT_EQ(r, 0.f);

    // Without randomness the same seed gives the same shake.
    auto run = [&](uint32_t seed) {
        // Seeding right before the shake is created makes the run depend on the seed alone,
        // whatever random numbers earlier tests used.
        engine::Random::InitState(seed);
        Vector2 p{};
        std::vector<float> xs;
        Tween::Shake([&] { return p; }, [&](Vector2 v) { p = v; }, 0.5f, {1.f, 1.f}, 20);
        // Ten steps of 0.05 s span the whole 0.5 s shake, so the runs are compared, float for
        // float, over their full path.
        for (int i = 0; i < 10; ++i) {
            Step(0.05f);
            xs.push_back(p.x);
        }
        return xs;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

}  // namespace

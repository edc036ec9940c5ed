/*
 * Checks particle emission, timing, lifetimes and shapes by counting live particles, reading their
 * bounds and, for fading, a drawn pixel. MakeSystem hands out a stopped, empty system with no
 * emission of its own; a test sets its modules, usually calls Play, and steps it by hand with
 * Advance or Run, so simulated time comes from the steps and not from a clock. The frame loop test
 * goes through Runtime::Frame instead, which steps playing systems itself. Clearing a system and
 * playing it again starts its cycle from time 0.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
constexpr float kDt = 0.02f;

class ParticlesTest : public RenderFixture {
protected:
    // The long lifetime keeps particles from expiring during a count, and the zero rate leaves
    // bursts as the only source unless a test sets one.
    ParticleSystem* MakeSystem() {
        ParticleSystem* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);  // played on awake
        ps->main.startLifetime = 10.f;
        ps->emission.rateOverTime = 0.f;
        return ps;
    }
    // Adding 0.5 rounds to the nearest step count, since a float quotient such as 0.2 / 0.02 may
    // fall just under 10 and lose a step.
    static void Run(ParticleSystem* ps, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) ps->Advance(kDt);
    }
};
}  // namespace

TEST_F(ParticlesTest, BurstsFireAtTheirTimesAndCycles) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 1.f;
    ps->main.loop = false;
    ps->emission.bursts = {{0.f, 12.f}, {0.5f, 5.f}, {0.2f, 3.f, 3, 0.1f}};  // the last fires at 0.2, 0.3, 0.4
    ps->Play();
    // This single step shifts the later checks to 0.22, 0.42 and 0.62, clear of the burst times.
    // The counts grow by 3 (at 0.2), by 2 * 3 (at 0.3 and 0.4) and by 5 (at 0.5).
    ps->Advance(kDt);
    EXPECT_EQ(ps->particleCount(), 12);
    Run(ps, 0.2f);
    EXPECT_EQ(ps->particleCount(), 15);
    Run(ps, 0.2f);
    EXPECT_EQ(ps->particleCount(), 21);
    Run(ps, 0.2f);
    EXPECT_EQ(ps->particleCount(), 26);
    Run(ps, 1.f);  // past the duration: no burst repeats without looping
    EXPECT_EQ(ps->particleCount(), 26);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // particles still alive
}

TEST_F(ParticlesTest, RateOverTimeEmitsPerSecondAndLoopsRepeatBursts) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 1.f;
    ps->emission.rateOverTime = 25.f;
    ps->emission.bursts = {{0.f, 4.f}};
    ps->Play();
    Run(ps, 2.f);
    // Two loops of 25 plus the burst at the start of each make 58; the burst of the third loop,
    // due at 2.0, must not be counted yet.
    EXPECT_EQ(ps->particleCount(), 2 * 25 + 2 * 4);
    // Another second would add about 29 to the 58, so the cap is what stops the count at 60.
    ps->main.maxParticles = 60;
    Run(ps, 1.f);
    EXPECT_EQ(ps->particleCount(), 60);
}

TEST_F(ParticlesTest, StartDelayHoldsEmissionBack) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startDelay = 0.3f;
    ps->emission.bursts = {{0.f, 7.f}};
    ps->Play();
    // 14 steps end at 0.28, short of the delay; the two below reach 0.32. A waiting system already
    // counts as playing.
    Run(ps, 0.28f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    Run(ps, 0.04f);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticlesTest, StopLetsParticlesFadeOutThenTheSystemIsStopped) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1.f;
    ps->main.startSpeed = 0.f;
    ps->main.startColor = Color(1.f, 0.f, 0.f);
    ps->main.startSize = 2.f;
    // With no shape and no speed the particle stays at the origin, where the pixel is read.
    ps->shape.enabled = false;
    ps->emission.bursts = {{0.f, 1.f}};
    ps->Play();
    ps->Advance(kDt);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // Drawn at the origin: full red while young, dimmer near the end of its life, then gone.
    RenderSystem::Instance().Render();
    EXPECT_EQ(PixelAt({0.f, 0.f}), 0xFF0000u);
    // Age is now about 0.86 of a lifetime of 1. The test sets no life curve, so the dimming comes
    // from the default settings.
    Run(ps, 0.84f);
    RenderSystem::Instance().Render();
    const uint32_t fading = PixelAt({0.f, 0.f}) >> 16;
    EXPECT_GT(fading, 0u);
    EXPECT_LT(fading, 0xFFu);
    // Brings the age to about 1.06, past the lifetime; losing the last particle is what turns a
    // stopped emitter into a stopped system.
    Run(ps, 0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    // Playing again restarts the cycle, bursts included.
    ps->Play();
    ps->Advance(kDt);
    EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticlesTest, PlayWhilePlayingDoesNotRestartAndChildrenFollow) {
    ParticleSystem* ps = MakeSystem();
    ParticleSystem* child = GameObject::Create("child", ps->gameObject())->AddComponent<ParticleSystem>();
    // The child is not from MakeSystem and plays on awake, so it is stopped here; otherwise its
    // playing state would prove nothing about the parent's Play.
    child->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->emission.bursts = {{0.f, 3.f}};
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    ps->Advance(kDt);
    // A restart here would fire the burst at 0 a second time.
    ps->Play();
    ps->Advance(kDt);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticlesTest, TheFrameLoopStepsPlayingSystemsAndGravityPulls) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startSpeed = 0.f;
    ps->main.gravityModifier = 1.f;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->shape.enabled = false;
    ps->emission.bursts = {{0.f, 1.f}};
    ps->Play();
    // 50 frames of 0.02 make one second. The 0.3 tolerance below covers the stepping error: adding
    // velocity before position gives 9.81 * 0.02 * 0.02 * 1275 = 5.0 instead of 4.905.
    for (int i = 0; i < 50; ++i) Runtime::Instance().Frame(kDt);
    // About g t^2 / 2 below the start after one second.
    const Bounds b = ps->bounds();
    EXPECT_NEAR(b.center().y, -0.5f * 9.81f, 0.3f);
    // A paused system holds still; the runtime reset leaves no stale hook behind.
    ps->Pause();
    Runtime::Instance().Frame(kDt);
    EXPECT_NEAR(ps->bounds().center().y, b.center().y, 1e-4f);
    Runtime::Instance().Reset();
    ParticleSystem* again = GameObject::Create("again")->AddComponent<ParticleSystem>();
    // Relies on play on awake: there is no Play call, and the settings are in place before the
    // first frame steps the system.
    again->emission.bursts = {{0.f, 2.f}};
    again->emission.rateOverTime = 0.f;
    Runtime::Instance().Frame(kDt);
    EXPECT_EQ(again->particleCount(), 2);
}

TEST_F(ParticlesTest, ShapesAimParticles) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startSpeed = 1.f;
    ps->main.startLifetime = 100.f;
    ps->emission.bursts = {{0.f, 200.f}};
    ps->shape.type = ParticleSystem::ShapeModule::Type::Cone;
    ps->shape.radius = 0.f;
    ps->shape.angle = 10.f;
    ps->Play();
    Run(ps, 1.f);
    // Up to 10 degrees either side of straight up, one unit out.
    const Bounds cone = ps->bounds();
    // The bounds reach past the particle centres to allow for their size, hence the 0.8. The
    // centres themselves lie at least cos 10 = 0.98 up and at most sin 10 = 0.17 aside.
    EXPECT_GT(cone.min.y, 0.9f - 0.8f);
    EXPECT_LT(cone.max.x, 0.18f + 0.8f);
    // Cone particles live for 100 seconds and would widen the ring's bounds if they were not
    // cleared.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->shape.type = ParticleSystem::ShapeModule::Type::Circle;
    ps->shape.radius = 1.f;
    ps->shape.radiusThickness = 0.f;  // from the rim, outwards
    ps->main.startSpeed = 0.f;
    ps->Play();
    ps->Advance(kDt);
    const Bounds ring = ps->bounds();
    // 0.05 admits particles up to about 18 degrees off the axis (cos 18 = 0.95), a tenth of the
    // rim, so 200 scattered ones practically ensure a hit.
    EXPECT_NEAR(ring.min.x, -1.f - 0.75f, 0.05f);
    EXPECT_NEAR(ring.max.y, 1.f + 0.75f, 0.05f);
}

// What another drawer (an interface graphic) reads: each live particle with the life curves
// applied, and nothing for particles that have faded out.
TEST_F(ParticlesTest, LooksGiveLiveParticlesWithTheirLifeCurves) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1.f;
    ps->main.startSize = 2.f;
    ps->main.startSpeed = 0.f;
    ps->main.startColor = MinMaxGradient(Color{1.f, 0.5f, 0.f, 1.f});
    ps->colorOverLifetime.color = Gradient({{Color::white(), 0.f}}, {{1.f, 0.f}, {0.f, 1.f}});  // alpha 1 to 0
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = AnimationCurve({{0.f, 1.f}, {1.f, 0.f}});
    // Adds three particles directly, with no Play and no burst.
    ps->Emit(3);
    std::vector<ParticleSystem::ParticleLook> looks;
    ps->GetParticles(looks);
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_FLOAT_EQ(looks[0].size, 2.f);
    EXPECT_FLOAT_EQ(looks[0].color.g, 0.5f);
    // Half the lifetime: alpha falls to 0.5 and size to 2 * 0.5 = 1. The list still holds 3 looks
    // because GetParticles replaces its contents.
    ps->Advance(0.5f);
    ps->GetParticles(looks);
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_NEAR(looks[0].color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(looks[0].size, 1.f, 1e-3f);
    // No step follows, so the empty result shows that the curves are applied when the looks are
    // read, not when particles are emitted or advanced.
    ps->colorOverLifetime.color = Gradient({{Color::white(), 0.f}}, {{0.f, 0.f}, {0.f, 1.f}});
    ps->GetParticles(looks);
    EXPECT_TRUE(looks.empty()) << "invisible particles are left out";
}

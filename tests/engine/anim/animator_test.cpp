/*
 * Drives an Animator through small hand-built controllers and checks which state it is in, which
 * events fired, and the pose it left on the objects. Most tests share a golfer object carrying a
 * Recorder, which logs the animation hooks, and an Animator. Time moves in two ways: Frames runs
 * the whole Runtime at a fixed step, so frame numbers and the time scale count, while Step
 * advances one animator directly by a given number of seconds. The Runtime is a singleton, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;
using Property = AnimationClip::Property;

namespace {

// Records each hook call with the frame it happened in.
struct Recorder : Component, AnimationEventReceiver {
    // Each hook captures its own copy of the name, since the vector is gone once the constructor
    // returns. It also captures this, so a recorder must stay where it was built.
    explicit Recorder(std::vector<std::string> names) {
        for (auto& n : names) RegisterAnimationHook(n, [this, n] { calls.emplace_back(n, Time::frameCount()); });
    }
    std::vector<std::pair<std::string, long>> calls;
    // Drops the frame numbers, for tests that care only about the order or that use Step, where no
    // Runtime frame passes.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.first);
        return out;
    }
};

constexpr double kDt = 1.0 / 16.0;  // exact in binary, so event frames are exact

// The golfer's shape: a looping idle, a swing with its hooks, back to idle when the swing ends.
std::shared_ptr<AnimatorController> SwingController() {
    // Idle rotates the Club child from 0 to 90 over one second and then starts again.
    auto idle = std::make_shared<AnimationClip>("Idle", 1.f, true);
    idle->AddCurve("Club", Property::RotationZ, AnimationClip::LinearCurve({{0.f, 0.f}, {1.f, 90.f}}));
    auto swing = std::make_shared<AnimationClip>("PerfectShoot", 1.f);
    // The events are added out of time order (0.5, 0.25, 0.375), so the tests also show that they
    // fire by time and not by order of adding.
    swing->AddEvent(0.5f, "Shoot").AddEvent(0.25f, "PreparePefectShotClub").AddEvent(0.375f, "PreparePefectShotBall");
    swing->AddEvent(0.25f, "Woosh");  // same time as the club hook: fires after it
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("PerfectShoot");
    c->AddTrigger("Restart");
    c->AddFloat("PerfectShotSpeed", 1.f);
    c->AddState("Idle", idle);
    // The state's own speed of 1 is multiplied by the PerfectShotSpeed parameter, which lets a
    // test slow or freeze the swing while it plays.
    c->AddState("PerfectShoot", swing, 1.f, "PerfectShotSpeed");
    c->AddState("Wait", nullptr);
    c->AddTransition("Idle", "PerfectShoot").If("PerfectShoot");
    // No condition goes with the exit time: the swing leaves for Wait once its normalized time has
    // reached 1, which is 16 frames of kDt at normal speed.
    c->AddTransition("PerfectShoot", "Wait").ExitTime(1.f);
    c->AddTransition("Wait", "Idle").If("Restart");
    return c;
}

// Serves both as the hooks a Recorder registers and as the expected firing order: by time, with
// the two events at 0.25 in the order they were added.
const std::vector<std::string> kSwingHooks{"PreparePefectShotClub", "Woosh", "PreparePefectShotBall", "Shoot"};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().Reset();
        golfer = GameObject::Create("golfer");
        club = GameObject::Create("Club", golfer);
        recorder = golfer->AddComponent<Recorder>(kSwingHooks);
        animator = golfer->AddComponent<Animator>();
        animator->SetController(SwingController());
    }
    void TearDown() override { Runtime::Instance().Reset(); }
    // Runs whole frames of 1/16 s, so 16 calls make exactly one second with no rounding to shift
    // an event into the next frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Instance().Frame(kDt);
    }

    GameObject* golfer = nullptr;
    GameObject* club = nullptr;
    Recorder* recorder = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsTheSwingWhoseEventsFireInOrderAtTheirTimes) {
    Frames(3);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Idle"));
    animator->SetTrigger("PerfectShoot");
    animator->SetTrigger("PerfectShoot");  // set twice, still one swing
    Frames(1);  // the transition fires, then the swing advances 1/16 s
    EXPECT_TRUE(animator->GetCurrentState().IsName("PerfectShoot"));
    Frames(20);
    using Call = std::pair<std::string, long>;
    // The swing starts in frame 4 and stands at (frame - 3) / 16 s after each frame: 0.25 s is
    // 4/16, so frame 7; 0.375 s is 6/16, frame 9; 0.5 s is 8/16, frame 11.
    EXPECT_EQ(recorder->calls, (std::vector<Call>{{"PreparePefectShotClub", 7}, {"Woosh", 7}, {"PreparePefectShotBall", 9}, {"Shoot", 11}}));
    EXPECT_TRUE(animator->GetCurrentState().IsName("Wait"));
    Frames(40);  // the trigger was consumed: no second swing
    EXPECT_EQ(recorder->calls.size(), 4u);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Wait"));
}

TEST_F(AnimatorTest, ALongFrameFiresEveryPassedEventOnce) {
    animator->Play("PerfectShoot");
    // One step from 0 to 0.9 passes all four events, and they must come out in time order, as if
    // played in small frames.
    animator->Step(0.9f);
    EXPECT_EQ(recorder->Names(), kSwingHooks);
    animator->Step(0.05f);
    // A step of no length passes nothing, so an event already behind the playhead isn't repeated.
    animator->Step(0.f);
    EXPECT_EQ(recorder->calls.size(), 4u);
}

// An event at time 0 has no earlier moment from which it could be passed. It has to fire on
// entering the state, even when the first step is 0, and the later steps must not fire it again.
TEST_F(AnimatorTest, EventsAtTheEntryTimeFireOnceEvenWithoutTimeAdvancing) {
    auto clip = std::make_shared<AnimationClip>("Start", 1.f);
    clip->AddEvent(0.f, "Shoot");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Start", clip);
    animator->SetController(c);
    animator->Step(0.f);
    animator->Step(0.f);
    animator->Step(0.1f);
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"Shoot"});
}

TEST_F(AnimatorTest, LoopingStateWrapsItsPoseAndFiresEachEventOncePerPass) {
    auto loop = std::make_shared<AnimationClip>("Loop", 1.f, true);
    loop->AddCurve("", Property::PositionX, AnimationClip::LinearCurve({{0.f, 0.f}, {1.f, 4.f}}));
    loop->AddEvent(0.f, "Woosh").AddEvent(0.5f, "Shoot").AddEvent(1.f, "PreparePefectShotBall");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", loop);
    animator->SetController(c);
    // 2.25 s covers two whole passes and a quarter of a third. Passes 0 and 1 give three events
    // each, and pass 2 has so far given only its event at 0, which makes seven.
    animator->Step(2.25f);
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"Woosh", "Shoot", "PreparePefectShotBall", "Woosh", "Shoot",
                                                           "PreparePefectShotBall", "Woosh"}));
    // The pose uses the time within the pass, 0.25, so x is 0.25 * 4 = 1. The normalized time
    // isn't wrapped and keeps counting passes.
    EXPECT_FLOAT_EQ(golfer->transform()->localPosition().x, 1.f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 2.25f);
    recorder->calls.clear();
    animator->Step(0.75f);  // reaches 3.0: the end of pass 2 and the start of pass 3 coincide
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"Shoot", "PreparePefectShotBall", "Woosh"}));
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScalePlayback) {
    animator->Play("PerfectShoot");
    animator->SetFloat("PerfectShotSpeed", 0.5f);
    Frames(8);  // 0.5 s at half speed
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    // The playhead has landed exactly on 0.25, and the events there have fired: the end of a step
    // belongs to that step.
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"PreparePefectShotClub", "Woosh"}));
    animator->speed = 2.f;
    Frames(4);  // 0.25 s at 2 × 0.5
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_EQ(recorder->calls.back().first, "Shoot");
    animator->SetFloat("PerfectShotSpeed", 0.f);  // a freeze holds the swing
    Frames(10);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionConsumesThemOrTheyAreReset) {
    animator->SetTrigger("Restart");  // nothing uses it from Idle: it stays set
    animator->SetTrigger("PerfectShoot");
    // Sixteen frames bring the swing to 16/16. Transitions are checked before time advances, so
    // the exit to Wait comes in the 17th.
    Frames(17);  // swing over: Wait is entered and consumes Restart on the next frame
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Idle"));

    animator->SetTrigger("PerfectShoot");
    animator->ResetTrigger("PerfectShoot");
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Idle"));
}

// Walks one controller from A to E, changing a single parameter at a time. All the conditions on a
// transition must hold together, and the comparisons are strict: a power of 0.5 isn't greater than
// 0.5.
TEST_F(AnimatorTest, ConditionsOnBoolsFloatsAndIntegers) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("grounded");
    c->AddFloat("power");
    c->AddInt("level");
    for (const char* s : {"A", "B", "C", "D", "E"}) c->AddState(s, nullptr);
    c->AddTransition("A", "B").If("grounded").Greater("power", 0.5f);
    c->AddTransition("B", "C").Less("power", 0.2f).IfNot("grounded");
    c->AddTransition("C", "D").Equals("level", 3);
    c->AddTransition("D", "E").NotEqual("level", 3).ExitTime(0.5f);
    animator->SetController(c);
    // One float carries all three kinds of value: the loop turns it into a bool or an int
    // according to the parameter's name.
    struct Step { const char* what; float value; const char* state; };
    const Step steps[] = {
        {"grounded", 1.f, "A"}, {"power", 0.5f, "A"}, {"power", 0.6f, "B"}, {"power", 0.1f, "B"},
        {"grounded", 0.f, "C"}, {"level", 2.f, "C"}, {"level", 3.f, "D"}, {"level", 4.f, "D"},  // exit time not reached yet
    };
    for (const Step& s : steps) {
        const std::string what = s.what;
        if (what == "grounded") animator->SetBool(what, s.value != 0.f);
        if (what == "power") animator->SetFloat(what, s.value);
        if (what == "level") animator->SetInteger(what, static_cast<int>(s.value));
        // A zero step checks the transitions without moving time, so D is still at 0 when level
        // becomes 4 and its exit time holds it back.
        animator->Step(0.f);
        EXPECT_EQ(animator->GetCurrentState().name, s.state) << what << " = " << s.value;
    }
    animator->Step(0.5f);  // D's normalized time reaches 0.5
    // The step before checked D's transition at time 0 and only then advanced to 0.5, so a second
    // check is needed to leave for E.
    animator->Step(0.f);
    EXPECT_EQ(animator->GetCurrentState().name, "E");
    EXPECT_EQ(animator->GetInteger("level"), 4);
}

TEST_F(AnimatorTest, EventsReachEveryReceiverOnTheObjectAndOnlyThere) {
    // This recorder joins the same object as the first one, and the next sits on a child. Both
    // recorders on the golfer must hear Shoot, the child's must not.
    auto* second = golfer->AddComponent<Recorder>(std::vector<std::string>{"Shoot"});
    auto* onChild = club->AddComponent<Recorder>(kSwingHooks);
    auto clip = std::make_shared<AnimationClip>("Swing", 1.f);
    clip->AddEvent(0.1f, "Shoot").AddEvent(0.2f, "Unheard").AddEvent(0.3f, "Unheard");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Swing", clip);
    animator->SetController(c);
    // The test compares with the count taken here, as warnings may have been logged already.
    const int warnings = Log::CountOf(Log::Level::Warning);
    animator->Step(1.f);
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"Shoot"});
    EXPECT_EQ(second->Names(), std::vector<std::string>{"Shoot"});
    EXPECT_TRUE(onChild->calls.empty());
    EXPECT_EQ(Log::CountOf(Log::Level::Warning), warnings + 1);  // one line for the unheard event
}

TEST_F(AnimatorTest, AHookThatSwitchesStateEndsTheOldPass) {
    // Registering a name again replaces its hook, so this event now switches the state and is no
    // longer recorded. The switch happens in the middle of the step, with the later events of the
    // swing still to come.
    recorder->RegisterAnimationHook("PreparePefectShotClub", [this] { animator->Play("Idle"); });
    animator->Play("PerfectShoot");
    animator->Step(1.f);
    EXPECT_TRUE(recorder->calls.empty());  // Woosh, Ball and Shoot belonged to the abandoned swing
    EXPECT_TRUE(animator->GetCurrentState().IsName("Idle"));
}

TEST_F(AnimatorTest, CurvesDriveChildTransformsActiveFlagsAndCustomProperties) {
    // Starts outside the curve's range of 0 to 1, so a setter that never ran would show. The curve
    // below writes to it by reference.
    float alpha = -1.f;
    auto clip = std::make_shared<AnimationClip>("Pose", 1.f);
    clip->AddCurve("Arm", Property::PositionY, AnimationClip::LinearCurve({{0.f, 0.f}, {0.5f, 2.f}, {1.f, 0.f}}));
    clip->AddCurve("Arm/Ball", Property::ScaleX, AnimationClip::LinearCurve({{0.f, 1.f}, {1.f, 3.f}}));
    clip->AddCurve("Arm/Ball", Property::Active, AnimationClip::StepCurve({{0.f, 1.f}, {0.8f, 0.f}}));
    clip->AddCustomCurve("Club", [&](GameObject&, float v) { alpha = v; }, AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f));
    // No object has this path. The curve must be passed over without disturbing the others.
    clip->AddCurve("Missing/Path", Property::PositionX, AnimationClip::LinearCurve({{0.f, 5.f}}));
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Pose", clip);
    animator->SetController(c);
    GameObject* arm = GameObject::Create("Arm", golfer);  // children may come after the controller
    GameObject* ball = GameObject::Create("Ball", arm);
    animator->Step(0.75f);
    // At 0.75 the arm is halfway down from 2 to 0, so y is 1. The ball's scale is 1 + 0.75 * 2 =
    // 2.5, and its active flag holds 1 until 0.8.
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 1.f);
    EXPECT_FLOAT_EQ(ball->transform()->localScale().x, 2.5f);
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_FLOAT_EQ(alpha, 0.75f);
    animator->Step(0.5f);  // past the end: the last pose holds
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 0.f);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.25f);
}

// Both animators play the one-second idle for four frames. With the time scale at 0 the fixture's
// stays at 0, while the unscaled one reaches 4/16 = 0.25.
TEST_F(AnimatorTest, UnscaledModeIgnoresTheTimeScale) {
    GameObject* other = GameObject::Create("other");
    auto* unscaled = other->AddComponent<Animator>();
    unscaled->updateMode = Animator::UpdateMode::UnscaledTime;
    unscaled->SetController(SwingController());
    Time::timeScale = 0.f;
    Frames(4);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.f);
    EXPECT_FLOAT_EQ(unscaled->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, ReenablingRestartsFromTheDefaultStateUnlessKept) {
    animator->SetFloat("PerfectShotSpeed", 0.5f);
    animator->Play("PerfectShoot");
    golfer->SetActive(false);
    golfer->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Idle"));
    // The restart resets parameters as well as the state: the 0.5 set above is back to the
    // controller's default of 1.
    EXPECT_FLOAT_EQ(animator->GetFloat("PerfectShotSpeed"), 1.f);

    animator->keepAnimatorStateOnDisable = true;
    animator->Play("PerfectShoot");
    // This time the component alone is switched off, not the whole object, so both ways of
    // disabling are covered.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetCurrentState().IsName("PerfectShoot"));
    Frames(1);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.f / 16.f);  // one hook, not two
}

}  // namespace

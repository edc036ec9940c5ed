/*
 * Steps the runtime by hand, one Frame(dt) at a time, and checks when coroutines resume, what
 * stops them and how many fixed steps a frame runs. The routines append words to the log of a Host
 * component, so comparing the log with an expected list checks the order of events as well as
 * their presence. The runtime and its clock are shared by the whole process, so a test starts and
 * ends with a reset. With the default frame of 0.1 s, a wait of 0.25 s ends in the third frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Host : Component {
    std::vector<std::string> log;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().Reset();
        Time::fixedDeltaTime = 0.02f;
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { Runtime::Instance().Reset(); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Runtime::Instance().Frame(dt);
    }
    Host* host = nullptr;
};

// The text is taken by value because a coroutine copies its parameters into its frame. A reference
// would dangle once the caller's temporary string is gone, long before the wait ends.
Routine WaitThenLog(Host* h, float seconds, std::string text) {
    co_await WaitForSeconds{seconds};
    h->log.push_back(text);
}

Routine RealtimeThenLog(Host* h, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    h->log.push_back("real");
}
}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    // The host comes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, while captures stay in the closure and die with it.
    auto r = [](Host* h) -> Routine {
        h->log.push_back("before");
        co_await NextFrame{};
        h->log.push_back("after");
    };
    host->StartCoroutine(r(host));
    EXPECT_EQ(host->log, std::vector<std::string>{"before"});
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndRealtimeIgnoresIt) {
    Time::timeScale = 0.5f;
    host->StartCoroutine(WaitThenLog(host, 1.f, "scaled"));
    host->StartCoroutine(RealtimeThenLog(host, 1.f));
    Frames(10);  // 1 s real, 0.5 s scaled
    EXPECT_EQ(host->log, std::vector<std::string>{"real"});
    // Twenty frames make 20 * 0.1 * 0.5 = 1 s of scaled time, which releases the second routine.
    Frames(10);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    host->StartCoroutine(WaitThenLog(host, 0.3f, "a"));
    host->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(host->log, std::vector<std::string>{"a"});

    host->SetEnabled(true);
    host->StartCoroutine(WaitThenLog(host, 0.3f, "b"));
    // Deactivation ends the routine for good: reactivating the object at once does not resume it,
    // and Count() must be back at zero.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Frames(5);
    EXPECT_EQ(host->log, std::vector<std::string>{"a"});
    EXPECT_EQ(Runtime::Instance().routines().Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(WaitThenLog(host, 0.f, "x")));
}

TEST_F(RoutineTest, AwaitingAChildRoutineAndStopByHandle) {
    auto parent = [](Host* h) -> Routine {
        h->log.push_back("p1");
        co_await WaitThenLog(h, 0.25f, "child");
        h->log.push_back("p2");
    };
    host->StartCoroutine(parent(host));
    // The child's 0.25 s run out in the third frame, and the parent has to go on in that same
    // frame for "p2" to be logged.
    Frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"p1", "child", "p2"}));

    RoutineHandle h = host->StartCoroutine(WaitThenLog(host, 0.25f, "stopped"));
    host->StopCoroutine(h);
    host->StopCoroutine(h);  // twice is harmless
    Frames(5);
    // The three entries come from the first half; a fourth would mean that the stopped routine
    // outlived its 0.25 s.
    EXPECT_EQ(host->log.size(), 3u);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrameAndRoutineStoppingItself) {
    bool flag = false;
    auto until = [](Host* h, bool* f) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        h->log.push_back("until");
        co_await EndOfFrame{};
        h->log.push_back("eof");
        // Stopping does not cut off the code that is running: the routine goes on to its next
        // co_await and is not resumed from there.
        h->StopAllCoroutines();
        h->log.push_back("continues to its next wait");
        co_await NextFrame{};
        h->log.push_back("never");
    };
    host->StartCoroutine(until(host, &flag));
    Frames(2);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    Frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"until", "eof", "continues to its next wait"}));
}

TEST(TimeTest, FixedStepsPerFrameAndDeltaClamp) {
    Runtime::Instance().Reset();
    struct Counter : Component {
        int fixed = 0;
        float seenDelta = 0.f;
        void FixedUpdate() override {
            ++fixed;
            // Inside a fixed update the delta is the step length, 0.02, and not the 0.05 of the
            // frame around it.
            seenDelta = Time::deltaTime();
        }
    };
    Counter* c = GameObject::Create("c")->AddComponent<Counter>();
    Time::fixedDeltaTime = 0.02f;
    Runtime::Instance().Frame(0.05);  // 2 steps, 0.01 carried over
    EXPECT_EQ(c->fixed, 2);
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
    // The 0.01 left over from the last frame and this 0.01 make one full step.
    Runtime::Instance().Frame(0.01);
    EXPECT_EQ(c->fixed, 3);
    Runtime::Instance().Frame(10.0);  // a stall counts as maximumDeltaTime
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 3.f, 1e-6);
    // The clamped third of a second holds 16 whole steps of 0.02, since 0.3333 / 0.02 = 16.7.
    EXPECT_EQ(c->fixed, 3 + 16);
    Time::timeScale = 0.f;
    Runtime::Instance().Frame(0.1);
    EXPECT_EQ(c->fixed, 19);
    // Real time is neither clamped nor scaled: 0.05 + 0.01 + 10 + 0.1 = 10.16.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 10.16f, 1e-4);
    Runtime::Instance().Reset();
}

// GCC 12 destroys a closure in a co_await expression twice: an owning capture would be released
// once too often. The routine's frame owns, the predicate points.
static_assert(TrivialPredicate<decltype([p = static_cast<int*>(nullptr)] { return *p > 0; })>);
static_assert(!TrivialPredicate<decltype([p = std::shared_ptr<int>()] { return *p > 0; })>);

TEST_F(RoutineTest, WaitUntilPredicateWatchesWhatItsRoutineOwns) {
    auto owning = [](Host* h) -> Routine {
        auto flag = std::make_shared<int>(0);
        h->log.push_back("start");
        // The predicate counts its own calls and turns true on the third, well within the five
        // frames. A use count of 1 afterwards shows that the routine's frame is still the sole
        // owner.
        co_await WaitUntil{[f = flag.get()] { return ++*f > 2; }};
        h->log.push_back(flag.use_count() == 1 && *flag > 2 ? "done" : "owner disturbed");
    };
    host->StartCoroutine(owning(host));
    Frames(5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "done"}));
}

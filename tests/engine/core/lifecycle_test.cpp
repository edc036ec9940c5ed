/*
 * Pins down the order in which the engine calls components: from Awake to OnDestroy, within a
 * frame, across scene loads, and when objects are added, disabled or destroyed in the middle of a
 * callback. Probe components append a tagged line to one shared log as they are called, and each
 * test advances the runtime by hand and compares that log with an exact sequence. Frame length and
 * fixedDeltaTime together decide whether FixedUpdate lines appear, so tests that index into the
 * log set the step first. Objects are followed by instance id wherever their pointer may have
 * died.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// One log for all probes, so that calls on different components can be compared in a single order.
// Tests clear it again to drop set-up lines they do not check.
std::vector<std::string> g_log;

// Logs each lifecycle and per-frame callback under its tag. A lower execution order runs earlier;
// the default 0 leaves creation order to decide.
class Probe : public Component {
public:
    explicit Probe(std::string tag = "p", int order = 0) : m_tag(std::move(tag)), m_order(order) {}
    int executionOrder() const override { return m_order; }
    void Awake() override { g_log.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(m_tag + ".OnEnable"); }
    void Start() override { g_log.push_back(m_tag + ".Start"); }
    void Update() override { g_log.push_back(m_tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(m_tag + ".LateUpdate"); }
    void FixedUpdate() override { g_log.push_back(m_tag + ".FixedUpdate"); }
    void OnDisable() override { g_log.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(m_tag + ".OnDestroy"); }

private:
    std::string m_tag;
    int m_order;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The reset comes before the clear, so that lines logged by components it tears down do not
    // leak into the test.
    void SetUp() override {
        Runtime::Instance().Reset();
        g_log.clear();
    }
    void TearDown() override { Runtime::Instance().Reset(); }
    static void Frame(double dt = 0.02) { Runtime::Instance().Frame(dt); }
};
}  // namespace

TEST_F(LifecycleTest, ActiveObjectRunsTheWholeLifecycleInOrder) {
    struct SelfDestroyer : Component {
        int frames = 0;
        void Update() override {
            // The request comes in the second Update, so the log holds one undisturbed frame and
            // then the frame in which the object goes.
            if (++frames == 2) {
                Object::Destroy(gameObject());
                g_log.push_back("destroy requested");
            }
        }
    };
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    go->AddComponent<SelfDestroyer>();
    // 0.02f is slightly below the double 0.02, so each frame of 0.02 has exactly one physics step
    // due. Start comes before that first step, and Update after it.
    Time::fixedDeltaTime = 0.02f;
    Frame(0.02);
    Frame(0.02);
    // Destroying the whole object leaves its components running: LateUpdate still comes after the
    // request, and OnDisable and OnDestroy only close the frame.
    const std::vector<std::string> expected = {"a.Awake",           "a.OnEnable",   "a.Start",       "a.FixedUpdate",
                                               "a.Update",          "a.LateUpdate", "a.FixedUpdate", "a.Update",
                                               "destroy requested", "a.LateUpdate", "a.OnDisable",   "a.OnDestroy"};
    EXPECT_EQ(g_log, expected) << "the object keeps working until the end of the frame";
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is active itself, but an inactive ancestor is enough to hold back Awake, OnEnable
    // and Start.
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    Frame();
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // Activation delivers Awake and OnEnable inside the SetActive call; Start waits for the next
    // frame, where it is the first line logged.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Frame();
    EXPECT_EQ(g_log[2], "c.Start");
    parent->SetActive(false);
    EXPECT_EQ(g_log.back(), "c.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(g_log.back(), "c.OnEnable") << "Awake only once";
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsNextFrame) {
    class Adder : public Component {
    public:
        void Update() override {
            if (!added) gameObject()->AddComponent<Probe>("late");
            added = true;
        }
        bool added = false;
    };
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Adder>();
    // A frame far shorter than the step runs no FixedUpdate, which keeps Start and Update next to
    // each other at indices 2 and 3.
    Time::fixedDeltaTime = 1.f;
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}))
        << "Awake and OnEnable at once; Start waits for the next frame";
    Frame();
    EXPECT_EQ(g_log[2], "late.Start");
    EXPECT_EQ(g_log[3], "late.Update");
}

TEST_F(LifecycleTest, ConstructionScopeDefersAwakeUntilFieldsAreSet) {
    struct Reader : Component {
        int value = 0;
        // Starts at -1 so the result tells the cases apart: -1 if Awake never ran, 0 if it ran
        // before the field was set, 7 if it waited for the scope to end.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Reader* r;
    {
        // Without the scope, AddComponent would run Awake before it returns, too early for the
        // caller to set fields. The closing brace delivers the held callbacks, so the check must
        // come after it.
        ConstructionScope scope;
        r = GameObject::Create("r")->AddComponent<Reader>();
        r->value = 7;
    }
    EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(LifecycleTest, ExecutionOrderDecidesWhoRunsFirst) {
    // Created in the opposite order to the one expected, so creation order alone could not produce
    // the result. Each phase finishes for both components before the next begins: both Starts come
    // before the first Update.
    GameObject::Create("a")->AddComponent<Probe>("late", 10);
    GameObject::Create("b")->AddComponent<Probe>("early", -10);
    g_log.clear();
    Time::fixedDeltaTime = 1.f;  // no physics step this frame
    Frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update",
                                               "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentKeepsAwakeButSkipsUpdates) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>("a");
    // Switched off before its first frame, so Awake and OnEnable have run but Start is still owed.
    // It is paid in the first frame after the component is enabled again.
    p->SetEnabled(false);
    Time::fixedDeltaTime = 1.f;
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(g_log[3], "a.OnEnable");
    EXPECT_EQ(g_log[4], "a.Start");
}

TEST_F(LifecycleTest, SetActivePropagatesAndDestroyTakesChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    leaf->AddComponent<Probe>("leaf");
    mid->SetActive(false);
    EXPECT_TRUE(root->activeInHierarchy());
    // Switching mid off changes only what leaf's ancestors allow; leaf's own flag stays true, so
    // it comes back when mid does.
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    mid->SetActive(true);
    // The id is taken while leaf still exists, because its pointer is dead once root is destroyed.
    // Outside a frame the destroy is complete when the call returns.
    const uint64_t leafId = leaf->GetInstanceID();
    Object::Destroy(root);
    EXPECT_FALSE(Object::IsAlive(leafId));
    EXPECT_EQ(g_log.back(), "leaf.OnDestroy");
}

TEST_F(LifecycleTest, SingleSceneLoadKeepsOnlyPersistentObjects) {
    auto& sm = SceneManager::Instance();
    GameObject* kept = nullptr;
    GameObject* dropped = nullptr;
    // The builder runs inside LoadScene, so both pointers are set by the time that call returns
    // outside a frame.
    sm.Register("A", [&](Scene&) {
        kept = GameObject::Create("kept");
        Object::DontDestroyOnLoad(kept);
        dropped = GameObject::Create("dropped");
    });
    sm.Register("B", [](Scene&) { GameObject::Create("b"); });
    int loads = 0;
    sm.sceneLoaded.Add([&](Scene*, LoadSceneMode) { ++loads; });
    sm.LoadScene("A");
    const uint64_t keptId = kept->GetInstanceID();
    const uint64_t droppedId = dropped->GetInstanceID();
    // The async load leaves the old scene whole until a frame has run. That frame then drops its
    // objects, except those marked with DontDestroyOnLoad.
    auto op = sm.LoadSceneAsync("B");
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(Object::IsAlive(droppedId));
    Frame();
    EXPECT_TRUE(op->isDone()) << "a background load completes at the end of a later frame";
    EXPECT_TRUE(Object::IsAlive(keptId));
    EXPECT_FALSE(Object::IsAlive(droppedId));
    // One notification for A and one for B: the async load reports through the same event.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(sm.GetActiveScene()->name(), "B");
}

// A scene goes as one batch: each OnDestroy may still reach the objects of the other roots (a
// manager killing the tweens on the screens it drives), none of them freed before the last one.
TEST_F(LifecycleTest, SceneUnloadKeepsEveryObjectOfTheSceneUntilTheLastOnDestroy) {
    struct Peer : Component {
        // An id rather than a pointer, so it can be asked about even if the other object were
        // already gone.
        uint64_t other = 0;
        std::vector<bool>* seen = nullptr;
        void OnDestroy() override { seen->push_back(Object::IsAlive(other)); }
    };
    auto& sm = SceneManager::Instance();
    std::vector<bool> seen;
    sm.Register("A", [&](Scene&) {
        GameObject* first = GameObject::Create("first");
        GameObject* second = GameObject::Create("second");
        GameObject* child = GameObject::Create("child");
        // Parented to second, so the two peers sit under different roots, one of them a level
        // down. Freeing root by root would make the later peer see false.
        child->transform()->SetParent(second->transform());
        auto* a = first->AddComponent<Peer>();
        auto* b = child->AddComponent<Peer>();
        a->other = child->GetInstanceID();
        b->other = first->GetInstanceID();
        a->seen = b->seen = &seen;
    });
    sm.Register("B", [](Scene&) {});
    sm.LoadScene("A");
    sm.LoadScene("B");
    // Both answers are true only if neither object is freed before both OnDestroy calls have run.
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_EQ(GameObject::Find("first"), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadAskedForWhileBuildingWaitsForTheBuildToEnd) {
    struct Loader : Component {
        // Runs while the builder of First is still adding components, so the request is queued. It
        // is served before the outer LoadScene returns, which is why Next is already active below.
        void Awake() override { SceneManager::Instance().LoadScene("Next"); }
    };
    auto& sm = SceneManager::Instance();
    sm.Register("First", [](Scene&) { GameObject::Create("loader")->AddComponent<Loader>(); });
    sm.Register("Next", [](Scene&) { GameObject::Create("next"); });
    sm.LoadScene("First");
    EXPECT_EQ(sm.GetActiveScene()->name(), "Next");
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    EXPECT_NE(GameObject::Find("next"), nullptr);
}

// Outside a frame a destroy completes at once, but one asked for inside a callback waits for the
// callback to return: the asking component (or a sibling the engine still walks over) would
// otherwise be freed under its own call.
TEST_F(LifecycleTest, DestroyAskedInsideACallbackOutsideAFrameWaitsForItToReturn) {
    struct Duplicate : Component {
        void Awake() override {
            g_log.push_back("dup.Awake");
            // Awake is on the stack here, so the component lives until it returns. It is then
            // removed without OnEnable ever being called.
            Object::Destroy(this);
        }
        void OnEnable() override { g_log.push_back("dup.OnEnable"); }
    };
    struct SiblingKiller : Component {
        Component* victim = nullptr;
        // The victim was added after this component, so the engine has yet to reach it in the same
        // walk over the object's components.
        void OnDisable() override { Object::Destroy(victim); }
    };
    struct ObjectKiller : Component {
        void Awake() override { Object::Destroy(gameObject()); }
    };
    GameObject* a = GameObject::Create("a");
    // AddComponent returns null rather than a pointer to a freed component, so callers whose
    // component may remove itself must check the result.
    EXPECT_EQ(a->AddComponent<Duplicate>(), nullptr) << "it removed itself in Awake";
    EXPECT_EQ(g_log, (std::vector<std::string>{"dup.Awake"}));
    EXPECT_EQ(a->GetComponent<Duplicate>(), nullptr);

    GameObject* b = GameObject::Create("b");
    auto* killer = b->AddComponent<SiblingKiller>();
    killer->victim = b->AddComponent<Probe>("victim");
    b->SetActive(false);
    EXPECT_EQ(g_log.back(), "victim.OnDestroy");
    EXPECT_EQ(b->GetComponent<Probe>(), nullptr);

    // The killer's Awake runs either inside its own AddComponent call or, with a scope, when the
    // scope closes and delivers the held callbacks together.
    const struct {
        const char* name;
        bool inScope;
    } cases[] = {{"alone", false}, {"built", true}};
    for (const auto& c : cases) {
        GameObject* parent = GameObject::Create(c.name);
        GameObject* child = GameObject::Create("child", parent);
        const uint64_t parentId = parent->GetInstanceID();
        {
            // Optional, so that one block serves both cases: its destructor does nothing for the
            // first and delivers the callbacks for the second.
            std::optional<ConstructionScope> scope;
            if (c.inScope) scope.emplace();
            child->AddComponent<Probe>("sibling");
            child->AddComponent<ObjectKiller>();
            // Only in the scoped case is child still alive at this point. In the other one the
            // killer has already destroyed it, and the pointer must not be used.
            if (c.inScope) child->AddComponent<Probe>("after");  // delivered after the killer's Awake
        }
        EXPECT_TRUE(Object::IsAlive(parentId)) << c.name;
        EXPECT_EQ(GameObject::Find("child"), nullptr) << c.name;
    }
}

namespace {
// Logs its per-frame callbacks, tagged; no FixedUpdate, so the frame's physics step stays quiet.
class FrameProbe : public Component {
public:
    explicit FrameProbe(std::string tag) : m_tag(std::move(tag)) {}
    void Awake() override { g_log.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(m_tag + ".OnEnable"); }
    void Start() override { g_log.push_back(m_tag + ".Start"); }
    void Update() override { g_log.push_back(m_tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(m_tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(m_tag + ".OnDestroy"); }

private:
    std::string m_tag;
};
}  // namespace

TEST_F(LifecycleTest, ChangesDuringAFrameTakeEffectFromTheRightFrame) {
    // Runs first; in its second frame it enables, re-enables, disables, destroys and adds
    // components that come after it in the same Update walk.
    struct Director : Component {
        FrameProbe *fresh = nullptr, *resumed = nullptr, *stopped = nullptr, *doomed = nullptr;
        int frame = 0;
        // Puts the director ahead of the probes, which keep the default order, so its changes meet
        // components that this frame's walk has not reached.
        int executionOrder() const override { return -10; }
        void Update() override {
            // The first frame passes untouched, so that resumed, stopped and doomed have had their
            // Start before anything changes.
            if (++frame != 2) return;
            fresh->SetEnabled(true);
            resumed->SetEnabled(true);
            stopped->SetEnabled(false);
            Object::Destroy(doomed);
            gameObject()->AddComponent<FrameProbe>("added");
        }
    };
    GameObject* go = GameObject::Create("a");
    auto* director = go->AddComponent<Director>();
    director->fresh = go->AddComponent<FrameProbe>("fresh");
    director->fresh->SetEnabled(false);  // never started
    director->resumed = go->AddComponent<FrameProbe>("resumed");
    director->stopped = go->AddComponent<FrameProbe>("stopped");
    director->doomed = go->AddComponent<FrameProbe>("doomed");
    Frame();
    director->resumed->SetEnabled(false);  // started, then off between frames
    g_log.clear();
    Frame();
    // Only resumed updates in this frame, because it had already started. fresh and added still
    // owe a Start and wait for the next frame. doomed gets neither Update nor LateUpdate: a
    // destroyed component stops at once, unlike those of a destroyed object, though its OnDisable
    // and OnDestroy still wait for the end of the frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"fresh.OnEnable", "resumed.OnEnable", "stopped.OnDisable", "added.Awake",
                                               "added.OnEnable", "resumed.Update", "resumed.LateUpdate",
                                               "doomed.OnDisable", "doomed.OnDestroy"}));
    g_log.clear();
    Frame();
    // The two waiting Starts run before the first Update. From here the three probes follow
    // creation order, with added last.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"fresh.Start", "added.Start", "fresh.Update", "resumed.Update", "added.Update",
                                        "fresh.LateUpdate", "resumed.LateUpdate", "added.LateUpdate"}));
}

namespace {
struct UpdatingBase : Component {
    void Update() override { g_log.push_back("base.Update"); }
};
// Declares no callback of its own; the override it inherits must still be found.
struct InheritsUpdate : UpdatingBase {};
// The override is private here, which must not hide it from the engine.
class PrivateUpdate : public Component {
    void Update() override { g_log.push_back("private.Update"); }
};
struct OnlyLate : Component {
    void LateUpdate() override { g_log.push_back("late.LateUpdate"); }
};
struct OnlyFixed : Component {
    void FixedUpdate() override { g_log.push_back("fixed.FixedUpdate"); }
};
// Has no per-frame callback at all, yet its Start must still be delivered.
struct Quiet : Component {
    void Start() override { g_log.push_back("quiet.Start"); }
};
}  // namespace

TEST_F(LifecycleTest, EachFrameCallbackReachesTheClassesThatDefineIt) {
    // The set of callbacks is worked out from the type at compile time. A class missing from it
    // would never be called for that phase, so a wrong answer stops the build here.
    static_assert(FrameCallbacksOf<InheritsUpdate>() == Component::kUpdate);
    static_assert(FrameCallbacksOf<PrivateUpdate>() == Component::kUpdate);
    static_assert(FrameCallbacksOf<OnlyLate>() == Component::kLateUpdate);
    static_assert(FrameCallbacksOf<OnlyFixed>() == Component::kFixedUpdate);
    static_assert(FrameCallbacksOf<Quiet>() == 0);
    static_assert(FrameCallbacksOf<Probe>() == Component::kAllFrameCallbacks);
    GameObject* go = GameObject::Create("a");
    go->AddComponent<InheritsUpdate>();
    go->AddComponent<PrivateUpdate>();
    go->AddComponent<OnlyLate>();
    go->AddComponent<OnlyFixed>();
    go->AddComponent<Quiet>();
    Time::fixedDeltaTime = 0.02f;
    Frame(0.02);
    // Start leads, the physics step follows, then the updates, then the late ones. The two
    // updating components share order 0 and so run as they were created.
    EXPECT_EQ(g_log, (std::vector<std::string>{"quiet.Start", "fixed.FixedUpdate", "base.Update", "private.Update",
                                               "late.LateUpdate"}));
}

// Components join over several frames, with mixed orders, while others leave: each frame's
// updates still run by execution order, then by creation.
TEST_F(LifecycleTest, ComponentsAddedAndRemovedOverFramesKeepTheUpdateOrder) {
    Time::fixedDeltaTime = 1.f;
    // One round of changes: components to add with their orders, tags to destroy, and the update
    // order expected once the round has settled.
    struct Wave {
        std::vector<std::pair<std::string, int>> added;
        std::vector<std::string> destroyed;
        std::vector<std::string> updates;
    };
    // In the second wave d goes first at -3, b stays ahead of the newer f at 0, and e joins behind
    // a and c at 5. In the fourth, h follows d, j follows f, and i closes the list at 9.
    const Wave waves[] = {
        {{{"a", 5}, {"b", 0}, {"c", 5}}, {}, {"b", "a", "c"}},
        {{{"d", -3}, {"e", 5}, {"f", 0}}, {}, {"d", "b", "f", "a", "c", "e"}},
        {{{"g", 1}}, {"b", "c"}, {"d", "f", "g", "a", "e"}},
        {{{"h", -3}, {"i", 9}, {"j", 0}}, {"a"}, {"d", "h", "f", "j", "g", "e", "i"}},
    };
    // Pointers of destroyed objects stay in the map; no tag is used again in a later wave, so they
    // are not looked up afterwards.
    std::map<std::string, GameObject*> objects;
    for (const Wave& w : waves) {
        for (const auto& [tag, order] : w.added)
            (objects[tag] = GameObject::Create(tag))->AddComponent<Probe>(tag, order);
        for (const std::string& tag : w.destroyed) Object::Destroy(objects[tag]);
        Frame();  // starts the newcomers, frees the destroyed
        g_log.clear();
        // Only this second frame is compared, after the one that took in the changes.
        Frame();
        std::vector<std::string> updates;
        // The dot in the suffix keeps LateUpdate and FixedUpdate lines out; the 7 characters cut
        // off are ".Update", which leaves the tag.
        for (const std::string& line : g_log)
            if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
        EXPECT_EQ(updates, w.updates);
    }
}

namespace {
struct Tagged {
    virtual ~Tagged() = default;
    // A known value to read through the cast pointer: one that was not moved to the Tagged part
    // would not be expected to find 7 there.
    int tag = 7;
};
// Tagged sits after Component in this class, so reaching it moves the pointer.
class TaggedProbe : public Probe, public Tagged {};
}  // namespace

TEST_F(LifecycleTest, ComponentCastReachesABaseThatIsNotFirst) {
    GameObject* go = GameObject::Create("o");
    auto* plain = go->AddComponent<Probe>();
    auto* tagged = go->AddComponent<TaggedProbe>();
    for (int i = 0; i < 2; ++i) {  // the first answer per class is worked out, the second remembered
        // dynamic_cast from the same Component pointer is the reference: the remembered result
        // must include the shift to the second base, not just a yes or no.
        EXPECT_EQ(ComponentCast<Tagged>(tagged), dynamic_cast<Tagged*>(static_cast<Component*>(tagged)));
        EXPECT_EQ(ComponentCast<Tagged>(tagged)->tag, 7);
        // A class without that base must give null both times, so the negative answer has to be
        // remembered correctly too.
        EXPECT_EQ(ComponentCast<Tagged>(plain), nullptr);
        EXPECT_EQ(go->GetComponent<TaggedProbe>(), tagged);
    }
}

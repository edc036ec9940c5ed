/*
 * Covers the event list and the transform hierarchy. Events are tested for removing one handler by
 * identity and for changes made to the list while it is being invoked. Transforms are tested for
 * composing position, rotation and scale through parents, for keeping the world pose on
 * reparenting, and for refusing cycles. The transform tests reset the shared runtime at both ends,
 * because the objects they create live there.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
struct Listener {
    int a = 0;
    int b = 0;
    void OnA(int v) { a += v; }
    void OnB(int v) { b += v; }
};
}  // namespace

TEST(EventTest, RemovalByIdentityRemovesOnlyThatHandler) {
    Event<int> e;
    Listener x, y;
    e.Add(&x, &Listener::OnA);
    e.Add(&x, &Listener::OnB);
    e.Add(&y, &Listener::OnA);
    // A handler is identified by owner and method together: x keeps OnB, and y keeps the same
    // method that x loses.
    e.Remove(&x, &Listener::OnA);
    e.Invoke(2);
    EXPECT_EQ(x.a, 0);
    EXPECT_EQ(x.b, 2);
    EXPECT_EQ(y.a, 2);
    e.RemoveOwner(&y);
    e.Remove(&y, &Listener::OnA);  // nothing left to remove
    e.Invoke(1);
    EXPECT_EQ(y.a, 2);
    // The handler left is x's OnB.
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, HandlersChangingTheListDuringInvokeTakeEffectNextTime) {
    Event<> e;
    int calls = 0;
    // Captured by reference, because the first handler is added before the second one has an id.
    Event<>::Id second = 0;
    e.Add([&] {
        ++calls;
        e.Remove(second);
    });
    second = e.Add([&] { ++calls; });
    e.Invoke();
    // The removed handler still runs in the call that removed it. The next call runs only the
    // first, giving 3, and its repeated removal of the same id does nothing.
    EXPECT_EQ(calls, 2);
    e.Invoke();
    EXPECT_EQ(calls, 3);
    Event<> empty;
    empty.Invoke();  // no handlers: nothing happens
}

TEST(TransformTest, WorldPoseThroughRotatedScaledParents) {
    Runtime::Instance().Reset();
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({10.f, 0.f, 1.f});
    parent->transform()->SetLocalRotation(90.f);
    parent->transform()->SetLocalScale({2.f, 2.f, 1.f});
    GameObject* child = GameObject::Create("child", parent);
    child->transform()->SetLocalPosition({1.f, 0.f, 0.5f});
    // The local (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2), then moved by the
    // parent to (10, 2). Depth adds up as 1 + 0.5, since the z scale is 1.
    const Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10.f, 1e-5);
    EXPECT_NEAR(p.y, 2.f, 1e-5);
    EXPECT_NEAR(p.z, 1.5f, 1e-5);
    EXPECT_NEAR(child->transform()->rotation(), 90.f, 1e-5);

    child->transform()->SetPosition({0.f, 0.f, 0.f});
    EXPECT_NEAR(child->transform()->position().x, 0.f, 1e-4);
    EXPECT_NEAR(child->transform()->position().y, 0.f, 1e-4);

    // Reparenting keeps the world pose when asked to.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 0.f, 1e-4);
    EXPECT_NEAR(child->transform()->rotation(), 90.f, 1e-4);
    // Without a parent, the inherited scale of 2 has to move into the local scale to keep the same
    // world size.
    EXPECT_NEAR(child->transform()->localScale().x, 2.f, 1e-5);

    const Vector3 back = parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({3.f, 4.f, 0.f}));
    EXPECT_NEAR(back.x, 3.f, 1e-4);
    EXPECT_NEAR(back.y, 4.f, 1e-4);
    // The child was detached above, so the search under its former parent finds nothing.
    EXPECT_EQ(parent->transform()->Find("child"), nullptr);
    Runtime::Instance().Reset();
}

TEST(TransformTest, ParentingUnderInactiveDeactivatesAndCyclesAreRefused) {
    Runtime::Instance().Reset();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    b->transform()->SetParent(off->transform());
    EXPECT_FALSE(b->activeInHierarchy());
    // Allowed, since b has already left a. The chain is now a under b under off, which is what
    // makes the next call a cycle.
    a->transform()->SetParent(b->transform());
    b->transform()->SetParent(a->transform());  // would make a cycle: refused
    EXPECT_EQ(b->transform()->parent(), off->transform());
    Runtime::Instance().Reset();
}

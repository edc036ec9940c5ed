/*
 * Checks how a world element is switched off and back on, which way its destruction effect faces,
 * and what angles and heights it reports. The tests build their elements with Element() in the
 * fixture's fresh runtime and call the methods directly, running Frame() where pending work must
 * take effect. They share the static deactivatedElements list, which outlives a single test, so
 * SetUp empties it before the sizes are checked.
 */
#include "Game/Entities/WorldElement.h"
#include "World/PlaygroundMesh.h"
#include "World/WaterMesh.h"
#include "WorldFixture.h"

using Type = WorldElement::WorldElementType;

class WorldElementTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WorldElement::deactivatedElements.clear();
    }
    WorldElement* Element(Type type, const char* name = "element") {
        auto* e = Make(name)->AddComponent<WorldElement>();
        e->SetWorldElementType(type);
        return e;
    }
};

TEST_F(WorldElementTest, DeactivateReactivateAll) {
    WorldElement* a = Element(Type::Obstacle);
    WorldElement* b = Element(Type::Bird);
    WorldElement* c = Element(Type::Obstacle);
    Frame();
    EXPECT_FALSE(a->isDestroyed());
    a->Deactivate({1.f, 0.f});
    b->Deactivate({1.f, 0.f});
    EXPECT_TRUE(a->isDestroyed());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(WorldElement::deactivatedElements.size(), 2u);
    EXPECT_TRUE(c->gameObject()->activeSelf());

    // An element destroyed with its planet leaves the list, so the reset skips it.
    engine::Object::Destroy(b->gameObject());
    // The check waits for a frame so the destruction can run; the count then drops from 2 to 1.
    Frame();
    EXPECT_EQ(WorldElement::deactivatedElements.size(), 1u);

    WorldElement::ReactivateALL();
    EXPECT_TRUE(WorldElement::deactivatedElements.empty());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->isDestroyed());
    WorldElement::ReactivateALL();  // an empty list does nothing
}

TEST_F(WorldElementTest, DestructionEffectFacesTheBall) {
    WorldElement* e = Element(Type::Obstacle);
    e->transform()->SetPosition({3.f, 4.f, 1.f});
    e->transform()->SetRotation(90.f);  // local +x points up
    std::vector<engine::GameObject*> made;
    e->SetDestructionFxTemplate(Game::Helpers::ObjectTemplate("fx", [&](engine::Transform* parent) {
        made.push_back(engine::GameObject::Create("fx", parent));
        return made.back();
    }));
    e->Deactivate({0.f, -2.f});  // against the element's +x: mirrored
    // Puts the element back between the hits, so each hit adds its own effect to made, in order.
    e->Reactivate();
    e->Deactivate({0.f, 2.f});
    ASSERT_EQ(made.size(), 2u);
    const engine::Transform* t = made[0]->transform();
    EXPECT_NEAR(t->position().x, 3.f, 1e-5f);
    // The effect stands at the element's place but half a unit further along z: 1 + 0.5 = 1.5.
    EXPECT_NEAR(t->position().z, 1.5f, 1e-5f);
    EXPECT_NEAR(t->rotation(), 90.f, 1e-4f);
    // At 90 degrees local +x is world +y, so (0, -2) points against it and flips the x scale,
    // while (0, 2) keeps scale one.
    EXPECT_EQ(t->localScale(), engine::Vector3(-1.f, 1.f, 1.f));
    EXPECT_EQ(made[1]->transform()->localScale(), engine::Vector3::one());
}

TEST_F(WorldElementTest, AnglesAndHeights) {
    WorldElement* hill = Element(Type::Fair, "hill");
    auto* g = hill->gameObject()->AddComponent<PlaygroundMesh>();
    g->startAngle = -100.f;
    g->angle = 20.f;
    g->SetWave(engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {0.5f, 2.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}));
    // Mesh angles run the opposite way from -90: -90 - (-100) = 10, and the mesh's 20 degrees lead
    // down to 10 - 20 = -10.
    EXPECT_FLOAT_EQ(hill->GetStartAngle(), 10.f);
    EXPECT_FLOAT_EQ(hill->GetEndAngle(), -10.f);
    // Angle 0 is halfway from 10 to -10, so the wave is read at 0.5, where its key holds 2.
    EXPECT_NEAR(hill->GetHeightAtAngle(0.f), 2.f, 1e-4f);  // the middle of the hill

    WorldElement* pond = Element(Type::Water, "pond");
    auto* w = pond->gameObject()->AddComponent<WaterMesh>();
    w->startAngle = -80.f;
    w->angle = 5.f;
    EXPECT_FLOAT_EQ(pond->GetStartAngle(), -10.f);
    EXPECT_FLOAT_EQ(pond->GetEndAngle(), -15.f);
    EXPECT_FLOAT_EQ(pond->GetHeightAtAngle(-12.f), 0.f);

    for (Type t : {Type::Obstacle, Type::Hole, Type::Bird, Type::Rebound, Type::SlowMo}) {
        WorldElement* other = Element(t);
        // These kinds report zero even with a mesh attached.
        other->gameObject()->AddComponent<PlaygroundMesh>();
        EXPECT_FLOAT_EQ(other->GetStartAngle(), 0.f);
        EXPECT_FLOAT_EQ(other->GetEndAngle(), 0.f);
        EXPECT_FLOAT_EQ(other->GetHeightAtAngle(0.f), 0.f);
    }
    EXPECT_FLOAT_EQ(Element(Type::Fair, "ground")->GetStartAngle(), 0.f);  // no green on it
}

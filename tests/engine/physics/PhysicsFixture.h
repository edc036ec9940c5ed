/*
 * Gives physics tests a fresh world, ready-made bodies and a log of what the bodies hear. The
 * runtime and the physics world are reset before and after each test. The builders put objects
 * into that world, and Frames then drives it through whole runtime frames. A ball carries its own
 * Recorder, so a test fetches that component and reads its lists after the frames have run.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {
using namespace engine;

// Remembers every notification it hears, with the world state at that moment.
struct Recorder : Component {
    std::vector<Collision2D> enters, exits;
    std::vector<Collider2D*> triggerEnters, triggerExits;
    std::vector<Vector2> velocityAtEnter;
    std::vector<bool> steppingAtEnter;
    void OnCollisionEnter2D(const Collision2D& c) override {
        enters.push_back(c);
        steppingAtEnter.push_back(PhysicsWorld::Instance().stepping());
        // Only an object with its own Rigidbody2D adds an entry, so indexes here match those of
        // enters for a ball but not for static ground.
        if (auto* rb = GetComponent<Rigidbody2D>()) velocityAtEnter.push_back(rb->velocity());
    }
    void OnCollisionExit2D(const Collision2D& c) override { exits.push_back(c); }
    void OnTriggerEnter2D(Collider2D* other) override { triggerEnters.push_back(other); }
    void OnTriggerExit2D(Collider2D* other) override { triggerExits.push_back(other); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Tests also call this directly inside a loop to start each case from an empty world.
    void SetUp() override {
        Runtime::Instance().Reset();
        PhysicsWorld::Reset();
    }
    void TearDown() override {
        Runtime::Instance().Reset();
        PhysicsWorld::Reset();
    }

    // Bounciness comes first here, while the PhysicsMaterial2D constructor takes friction first.
    static std::shared_ptr<PhysicsMaterial2D> Material(float bounciness, float friction = 0.4f) {
        return std::make_shared<PhysicsMaterial2D>(friction, bounciness);
    }
    // A static polygon ground whose top edge is y = 0 between x = -20 and 20, with a notch
    // below the surface so the outline is concave (built as a loop of two-sided edges).
    static PolygonCollider2D* Ground(float bounciness = 0.f, int layer = 0, float thickness = 2.f) {
        GameObject* go = GameObject::Create("ground");
        go->SetLayer(layer);
        auto* poly = go->AddComponent<PolygonCollider2D>();
        // The notch peaks halfway up, at y = -1 for the default thickness of 2, so the top edge
        // stays flat.
        poly->SetPath(0, {{-20.f, -thickness},
                          {-1.f, -thickness},
                          {0.f, -thickness * 0.5f},
                          {1.f, -thickness},
                          {20.f, -thickness},
                          {20.f, 0.f},
                          {-20.f, 0.f}});
        poly->SetSharedMaterial(Material(bounciness));
        return poly;
    }
    // The collider is added before the body and joins it when the body arrives.
    static Rigidbody2D* Ball(Vector2 at, float radius = 0.25f, float bounciness = 0.f) {
        GameObject* go = GameObject::Create("ball");
        go->transform()->SetPosition(at);
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        circle->SetSharedMaterial(Material(bounciness));
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetCollisionDetectionMode(Rigidbody2D::CollisionDetectionMode::Continuous);
        go->AddComponent<Recorder>();
        return rb;
    }
    // dt is the length of a frame, not of a step: Time::timeScale and Time::fixedDeltaTime decide
    // how many steps each frame runs.
    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Runtime::Instance().Frame(dt);
    }
};

}  // namespace physics_test

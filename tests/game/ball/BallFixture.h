#pragma once
// A small world on the real engine, headless: the planet centre at (0, -500) with radius 500, so
// the surface runs along y = 0 near the origin and "up" is +y. Grounds are flat polygons tagged
// with a WorldElement; the ball is a dynamic circle of radius 0.1 carrying the Ball component.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "Game/Entities/Ball.h"
#include "Game/Entities/WorldElement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenManager.h"

namespace balltest {

using engine::Vector2;
using Type = WorldElement::WorldElementType;

class BallFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    void SetUp() override {
        engine::Runtime::Instance().Reset();
        engine::Time::Reset();
        engine::PhysicsWorld::Reset();
        engine::TweenManager::Instance().KillAll();
        engine::Physics2D::SetGravity({0.f, -9.81f});
        WorldElement::deactivatedElements.clear();
        Ball::onMissionUpdate.Clear();
        Ball::onMissionUpdate.Add([this](int m, int v, bool add) { missions.emplace_back(m, v, add); });
    }
    void TearDown() override {
        Ball::onMissionUpdate.Clear();
        engine::TweenManager::Instance().KillAll();
        engine::Runtime::Instance().Reset();
        engine::PhysicsWorld::Reset();
        engine::Time::Reset();
    }

    // A box from (x0, y0) to (x1, y1), tagged with `type`.
    engine::GameObject* Ground(Type type, float x0, float y0, float x1, float y1, float bounciness = 0.f,
                               bool trigger = false) {
        engine::GameObject* go = engine::GameObject::Create("Ground");
        auto* poly = go->AddComponent<engine::PolygonCollider2D>();
        poly->SetPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        poly->SetIsTrigger(trigger);
        poly->SetSharedMaterial(std::make_shared<engine::PhysicsMaterial2D>(0.4f, bounciness));
        go->AddComponent<WorldElement>()->SetWorldElementType(type);
        return go;
    }
    // A ground surface tilted by `degrees` around the origin (x along the slope).
    engine::GameObject* Slope(float degrees) {
        engine::GameObject* go = Ground(Type::Fair, -20.f, -2.f, 20.f, 0.f);
        go->transform()->SetRotation(degrees);
        return go;
    }

    Ball* MakeBall(Vector2 position, Vector2 velocity = {}) {
        engine::GameObject* go = engine::GameObject::Create("Ball");
        go->transform()->SetPosition({position.x, position.y, 0.f});
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
        ball = go->AddComponent<Ball>();
        holder = engine::GameObject::Create("Visuals");
        ball->m_rendererContainer = holder;
        ball->SetGravityCenter({0.f, -500.f});
        ball->Setup(500.f);
        ball->onStop.Add([this] { log.push_back("stop"); });
        ball->onPlayground.Add([this](PlaygroundMesh*) { log.push_back("playground"); });
        ball->onStopInHole.Add([this](float t) {
            log.push_back("hole");
            holeTime = t;
        });
        ball->onLand.Add([this](Type t) { lands.push_back(t); });
        Frame();  // Awake and Start: ResetBall
        rb->SetPosition(position);
        rb->SetVelocity(velocity);
        return ball;
    }

    void Frame() { engine::Runtime::Instance().Frame(kFrame); }
    // Runs frames until `done` or `limit` frames; returns the frames run.
    template <class F>
    int RunUntil(F done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frame();
        }
        return limit;
    }
    // Frames in which the stop timer grew (slow contact) until `events` ball events were raised.
    int SlowStepsUntil(size_t events) {
        int slow = 0;
        for (int i = 0; i < 400 && log.size() < events; ++i) {
            const float before = ball->stopedTimer();
            Frame();
            if (ball->stopedTimer() > before || log.size() >= events) ++slow;
        }
        return slow;
    }
    // Tweens advance only when a test asks for it (the app's frame loop does it in a game).
    void DriveTweens() {
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
    }
    engine::Rigidbody2D* body() const { return ball->body; }

    Ball* ball = nullptr;
    engine::GameObject* holder = nullptr;
    std::vector<const char*> log;
    std::vector<Type> lands;
    std::vector<std::tuple<int, int, bool>> missions;
    float holeTime = -1.f;
};

}  // namespace balltest

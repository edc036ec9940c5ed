// The camera rig over a ball held in place: a pivot at the planet centre (0, -500), the camera
// inside it, the ball's height set by moving it along +y above the surface of radius 500.
#include <gtest/gtest.h>

#include <string>

#include "Game/CameraManager.h"
#include "Game/Entities/Ball.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Vector2;

// Wires the ball, pivot, camera and manager by hand and lets one frame start them. Ball and camera
// fields are set before that frame because the manager reads the start height in it. Tweens stand
// still unless a test adds a hook that drives them.
class CameraTest : public ::testing::Test {
protected:
    static constexpr float kStartHeight = 2.f;

    void SetUp() override {
        engine::Runtime::Instance().Reset();
        engine::Time::Reset();
        engine::PhysicsWorld::Reset();
        engine::TweenManager::Instance().KillAll();

        engine::GameObject* ballObject = engine::GameObject::Create("Ball");
        ballObject->transform()->SetPosition({0.f, kStartHeight, 0.f});
        // A kinematic body is not moved by forces or contacts, so the height changes only through
        // SetHeight.
        ballObject->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
        ballObject->AddComponent<engine::CircleCollider2D>();
        ball = ballObject->AddComponent<Ball>();
        ball->SetGravityCenter({0.f, -500.f});
        ball->Setup(500.f);

        engine::GameObject* pivot = engine::GameObject::Create("Pivot");
        pivot->transform()->SetPosition({0.f, -500.f, 0.f});
        engine::GameObject* camObject = engine::GameObject::Create("Camera", pivot);
        camObject->SetTag("MainCamera");
        camObject->transform()->SetLocalPosition({0.f, 500.f, -10.f});
        camera = camObject->AddComponent<engine::Camera>();
        cam = camObject->AddComponent<CameraManager>();
        cam->m_ball = ball;
        cam->m_cameraPivot = pivot->transform();
        cam->m_ortographicSizePerHeight = 0.5f;
        cam->m_translationSpeed = 0.2f;
        cam->m_rotationSpeed = 0.25f;
        Frame();
        ball->useGravity = false;  // the ball stays where the test puts it
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        engine::Runtime::Instance().Reset();
        engine::PhysicsWorld::Reset();
        engine::Time::Reset();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Instance().Frame(0.02);
    }
    // The surface lies at y = 0 above the origin, so y is also the height over the planet.
    void SetHeight(float h) { ball->body->SetPosition({0.f, h}); }

    Ball* ball = nullptr;
    engine::Camera* camera = nullptr;
    CameraManager* cam = nullptr;
};

// The camera's local height of 500 is captured first; StartGame lowers it to 498, the base to
// which the later position checks add their offsets.
TEST_F(CameraTest, FirstRunCapturesTheStartHeightAndTheTeeView) {
    EXPECT_NEAR(cam->ballStartHeight(), kStartHeight, 1e-3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.f);
    EXPECT_FLOAT_EQ(cam->cameraHeight(), 500.f);
    cam->StartGame();
    EXPECT_FLOAT_EQ(cam->cameraHeight(), 498.f);
}

struct ZoomCase {
    float gain;  // height above the start height
    float size;  // expected zoom target
};

class ZoomTest : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, TargetFollowsTheHeightGainBetweenTheLimits) {
    const ZoomCase c = GetParam();
    cam->StartGame();
    SetHeight(kStartHeight + c.gain);
    Frame(40);
    EXPECT_NEAR(cam->targetOrthographicSize, c.size, 1e-3f) << c.gain;
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-2f) << c.gain;
}

// A gain of (5 + x) / 1.1 adds 0.5 x, from 5 up to 15.
INSTANTIATE_TEST_SUITE_P(Table, ZoomTest,
                         ::testing::Values(ZoomCase{-1.f, 5.f}, ZoomCase{0.f, 5.f}, ZoomCase{5.f / 1.1f, 5.f},
                                           ZoomCase{9.f / 1.1f, 7.f}, ZoomCase{25.f / 1.1f, 15.f},
                                           ZoomCase{100.f, 15.f}));

// Height 1 is raised to the start height 2, so the lead is 1: x = 1 - 1.7 = -0.7 and y = 498 + 1 =
// 499. The camera then eases there in local coordinates, relative to the pivot.
TEST_F(CameraTest, AtTheStartHeightThePositionTargetLeadsByHalfTheHeight) {
    cam->StartGame();
    SetHeight(kStartHeight - 1.f);  // below the start height counts as the start height
    Frame();
    const engine::Vector3 t = cam->targetPosition();
    EXPECT_NEAR(t.x, 0.5f * kStartHeight - 1.7f, 1e-3f);
    EXPECT_NEAR(t.y, 498.f + 0.5f * kStartHeight, 1e-3f);
    EXPECT_FLOAT_EQ(t.z, -10.f);
    Frame(200);
    EXPECT_NEAR(cam->transform()->localPosition().x, t.x, 1e-2f);
    EXPECT_NEAR(cam->transform()->localPosition().y, t.y, 1e-2f);
}

TEST_F(CameraTest, PerfectOffsetsAddToTheTargets) {
    // The offsets are tweened, so without this hook they would stay at their starting values.
    engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
        engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    });
    cam->StartGame();
    cam->SetPerfectZoomDelta(-0.8f, 0.2f);
    cam->SetPerfectYDelta(10.f, 0.2f);
    // Twice the 0.2 s the offsets take, so both have arrived: zoom 4.2 and y 509.
    Frame(20);
    EXPECT_NEAR(cam->targetOrthographicSize, 5.f - 0.8f, 1e-3f);
    EXPECT_NEAR(cam->targetPosition().y, 498.f + 0.5f * kStartHeight + 10.f, 1e-3f);
    // No frame runs between the reset and the checks, so the offsets must drop to 0 at once and
    // not by a tween.
    cam->ResetGame();
    EXPECT_FLOAT_EQ(cam->perfectZoomDelta(), 0.f);
    EXPECT_FLOAT_EQ(cam->perfectYDelta(), 0.f);
}

// Angle following: each physics step covers the rotation speed's fraction of the remaining turn.
TEST_F(CameraTest, AngleFollowsWhileFollowingAndIgnoresTargetsOnAGreen) {
    // `sent` is the angle handed to SetTargetAngle, `target` what the manager must then hold. The
    // green row passes its 12 through SetPlaygroundView and leaves `sent` unused.
    struct Step {
        const char* action;
        float sent;
        float target;
    };
    cam->StartGame();
    const Step steps[] = {
        {"follow", -40.f, -40.f},
        {"follow", -400.f, -400.f},  // no wrapping: a second lap keeps turning
        {"green", 0.f, 12.f},        // SetPlaygroundView(angle 12)
        {"follow", -500.f, 12.f},    // ignored while framing the green
    };
    // The rows build on each other, so their order matters: the last is ignored only because the
    // green view precedes it. The first frame from 0 to -40 ends at -10, a quarter of the way; 150
    // more let the angle settle, and the pivot must show the same value.
    for (const Step& s : steps) {
        if (std::string(s.action) == "green")
            cam->SetPlaygroundView({}, 12.f, 10.f, false);
        else
            cam->SetTargetAngle(s.sent);
        EXPECT_FLOAT_EQ(cam->targetAngle, s.target) << s.action << " " << s.sent;
        const float before = cam->currentAngle;
        Frame();
        EXPECT_NEAR(cam->currentAngle, before + (s.target - before) * 0.25f, 1e-3f);
        Frame(150);
        EXPECT_NEAR(cam->currentAngle, s.target, 1e-2f);
        EXPECT_NEAR(cam->m_cameraPivot->rotation(), cam->currentAngle, 1e-3f);
    }
}

// Half of the width 20, scaled by the screen's height to width ratio and a 1.1 margin, gives 11 *
// ratio. The green view also slows the zoom to 0.3 of its speed, and ResetGame must undo both.
TEST_F(CameraTest, TheGreenViewFitsTheWidthWithAMargin) {
    cam->StartGame();
    cam->SetPlaygroundView({}, 0.f, 20.f, false);
    const float ratio = static_cast<float>(camera->pixelHeight()) / static_cast<float>(camera->pixelWidth());
    EXPECT_NEAR(cam->targetOrthographicSize, 20.f * 0.5f * ratio * 1.1f, 1e-3f);
    EXPECT_NEAR(cam->targetPosition().y, 498.f + 2.f, 1e-3f);
    EXPECT_NEAR(cam->m_zoomSpeed, 0.9f * 0.3f, 1e-6f);
    cam->ResetGame();
    EXPECT_FLOAT_EQ(cam->m_zoomSpeed, 0.9f);
    EXPECT_FLOAT_EQ(cam->targetOrthographicSize, 5.f);
    Frame(20);
    EXPECT_FALSE(cam->followBall());  // idle until the start view is asked for
    cam->SetStartView();
    // Nine frames are 0.18 s and two more make 0.22 s, so the checks stand on either side of the
    // 0.2 s delay and avoid the frame that falls right on it.
    Frame(9);
    EXPECT_FALSE(cam->followBall());
    Frame(2);  // 0.2 s of game time later following resumes
    EXPECT_TRUE(cam->followBall());
}

// The flag is set by hand, with no slow-motion area involved. From 5 towards 25 at 0.9 / 15 =
// 0.06, one frame moves the size by 1.2 to 6.2.
TEST_F(CameraTest, SlowMotionHeadsForTheWideZoomAtAFifteenthOfTheRate) {
    cam->StartGame();
    Frame(40);
    ball->isSlowMo = true;
    // In slow motion the manager leaves this target alone, so the test has to supply it.
    cam->targetOrthographicSize = 25.f;
    const float before = camera->orthographicSize;
    Frame();
    EXPECT_NEAR(camera->orthographicSize, before + (25.f - before) * 0.9f / 15.f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->targetOrthographicSize, 25.f);  // not recomputed from the height
    EXPECT_NEAR(cam->targetPosition().x, 10.f, 1e-4f);
}

// The angle sent while following is off is kept but not acted on: after the restart the camera
// turns towards it without being told again. Size 900 lies far outside the normal 5 to 15, so any
// zoom step would show.
TEST_F(CameraTest, StopFollowingFreezesAngleAndZoom) {
    cam->StartGame();
    cam->StopFollowingBall();
    cam->SetTargetAngle(-90.f);
    camera->orthographicSize = 900.f;
    Frame(10);
    EXPECT_FLOAT_EQ(cam->currentAngle, 0.f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 900.f);
    cam->StartFollowingBall();
    Frame();
    EXPECT_LT(cam->currentAngle, 0.f);
    EXPECT_LT(camera->orthographicSize, 900.f);
}

}  // namespace

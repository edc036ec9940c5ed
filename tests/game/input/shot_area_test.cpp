// The touch area fed through the real UI event system: a full-screen raycast target on a canvas.
#include <gtest/gtest.h>

#include <vector>

#include "Game/InputManager.h"
#include "Game/MobileInputs.h"
#include "Game/ShotArea.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::EventSystem;
using engine::Vector2;
using MobileJoyPad::ShotArea;

namespace {

// Each test feeds pointer positions into the event system and reads the result from the area, from
// the order of its events in log and from the values it reported.
class ShotAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runtime, clock and event system are shared by the whole process, so objects, time and
        // fingers of the previous test are cleared before the canvas is made.
        engine::Runtime::Instance().Reset();
        engine::Time::Reset();
        EventSystem::Instance().Reset();
        canvas = engine::Canvas::Create("Canvas");
        engine::RectTransform* rt = engine::RectTransform::Create("ShotArea", canvas->rectTransform());
        // Anchors from corner to corner with no extra size make the area cover the whole canvas,
        // so any test position hits it.
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rt->SetSizeDelta({0.f, 0.f});
        // The image is what the raycast finds. Without it the presses would not reach the area on
        // the same object.
        rt->gameObject()->AddComponent<engine::Image>();
        area = rt->gameObject()->AddComponent<ShotArea>();
        area->onPress.Add([this] { log.push_back("press"); });
        area->onRelease.Add([this] { log.push_back("release"); });
        area->onValueChangeScreen.Add([this](Vector2 v) { screenValues.push_back(v); });
        engine::Runtime::Instance().Frame(1.0 / 60.0);  // lays the canvas out
    }
    void TearDown() override {
        engine::Runtime::Instance().Reset();
        EventSystem::Instance().Reset();
    }
    // Reference pixels: origin top left, y down, as the app feeds them.
    static void Down(Vector2 p, int id = 0) { EventSystem::Instance().PointerDown(p, id); }
    static void Move(Vector2 p, int id = 0) { EventSystem::Instance().PointerMove(p, id); }
    static void Up(Vector2 p, int id = 0) { EventSystem::Instance().PointerUp(p, id); }

    engine::Canvas* canvas = nullptr;
    ShotArea* area = nullptr;
    std::vector<const char*> log;
    std::vector<Vector2> screenValues;
};

TEST_F(ShotAreaTest, DragTenPercentLeftGivesPlusATenthAndReleaseClears) {
    Down({540, 1000});
    Move({500, 1000});  // past the drag threshold
    Move({432, 1000});  // 108 px = 10% of the width, left of the press
    // The axis is start minus current position: 540 - 432 = 108, and 108 of 1080 is 0.1. Dragging
    // left therefore gives a positive x, like pulling back a sling.
    EXPECT_NEAR(area->axisScreen.x, 0.1f, 1e-5f);
    EXPECT_NEAR(area->axisScreen.y, 0.f, 1e-6f);
    EXPECT_NEAR(area->axis.x, 108.f, 1e-3f);
    EXPECT_TRUE(area->Moved());
    ASSERT_FALSE(screenValues.empty());
    EXPECT_NEAR(screenValues.back().x, 0.1f, 1e-5f);

    // Pulling down on the screen (y down) points the pull up in canvas space.
    Move({432, 1192});
    // Each direction is divided by its own screen size: 192 of 1920 is 0.1, just as 108 of 1080 is
    // for the width.
    EXPECT_NEAR(area->axisScreen.y, 0.1f, 1e-5f);

    Up({432, 1192});
    EXPECT_EQ(area->axis, Vector2::zero());
    EXPECT_EQ(area->axisScreen, Vector2::zero());
    EXPECT_FALSE(area->Moved());
    EXPECT_EQ(log, (std::vector<const char*>{"press", "release"}));
}

TEST_F(ShotAreaTest, ASecondFingerKeepsTheStartButItsDragsMoveTheAxis) {
    Down({540, 1000}, 0);
    // Remembered because a second press elsewhere must not move the origin from which the pull is
    // measured.
    const Vector2 start = area->StartPos();
    Down({200, 400}, 1);
    EXPECT_EQ(area->StartPos(), start);
    EXPECT_EQ(area->touches(), 2);
    Move({260, 400}, 1);
    Move({300, 400}, 1);
    // The pull runs from the first finger's start to the second finger's position, 540 - 300 =
    // 240. Where the second finger went down, at 200, plays no part.
    EXPECT_NEAR(area->axis.x, 540.f - 300.f, 1e-3f);

    // Lifting one of the two fingers is not a release.
    Up({300, 400}, 1);
    EXPECT_EQ(log, (std::vector<const char*>{"press"}));
    EXPECT_TRUE(area->Moved());
    // Lifting the last finger is what ends the touch: it sends the single release and clears the
    // axis.
    Up({540, 1000}, 0);
    EXPECT_EQ(log, (std::vector<const char*>{"press", "release"}));
    EXPECT_EQ(area->axis, Vector2::zero());
}

TEST_F(ShotAreaTest, APressWithoutDragKeepsTheClearedAxis) {
    Down({540, 1000});
    Move({600, 1000});
    Up({600, 1000});
    Down({100, 100});
    // A press sets a new start but no pull. The axis stays zero until a drag arrives and does not
    // measure from the old start at 540.
    EXPECT_EQ(area->axis, Vector2::zero());
    EXPECT_EQ(log, (std::vector<const char*>{"press", "release", "press"}));
}

TEST_F(ShotAreaTest, AfterAPauseWithAFingerDownTheNextPressIsAFirstPress) {
    Down({540, 1000});
    engine::Runtime::Instance().SendApplicationPause(true);
    EventSystem::Instance().Reset();  // the release never arrives
    engine::Runtime::Instance().SendApplicationPause(false);
    // The pause has to drop the count, since the lift is lost. Left at one, the next press would
    // pass for a second finger, send no press event and keep the old start.
    EXPECT_EQ(area->touches(), 0);
    Down({100, 300});
    EXPECT_EQ(log, (std::vector<const char*>{"press", "press"}));
    // The start is stored in canvas space, so the screen position is converted before the
    // comparison.
    EXPECT_EQ(area->StartPos(), engine::Canvas::CanvasPoint({100, 300}));
}

TEST_F(ShotAreaTest, InputManagerReadsTheAreaAndReadsZeroWhenInactive) {
    engine::GameObject* holder = engine::GameObject::Create("MobileInputs");
    auto* inputs = holder->AddComponent<MobileInputs>();
    inputs->_shotArea = area;
    engine::GameObject* managerObject = engine::GameObject::Create("InputManager");
    auto* manager = managerObject->AddComponent<InputManager>();
    manager->m_mobileInputs = inputs;
    manager->m_canvas = canvas;
    // A second instance removes itself and leaves the first in charge.
    engine::GameObject::Create("Other")->AddComponent<InputManager>();
    // Gives the extra manager a frame to remove itself before the singleton is read.
    engine::Runtime::Instance().Frame(1.0 / 60.0);
    EXPECT_EQ(InputManager::singleton(), manager);

    Down({540, 1000});
    Move({600, 1000});
    Move({648, 1000});
    EXPECT_TRUE(InputManager::IsMoving());
    // Dragging right gives the negative side: 540 - 648 = -108, a tenth of the width.
    EXPECT_NEAR(InputManager::AxisScreen().x, -0.1f, 1e-5f);
    EXPECT_NEAR(InputManager::AxisRaw().x, -108.f, 1e-3f);
    EXPECT_EQ(InputManager::Axis(), InputManager::AxisRaw());  // canvas scale 1

    InputManager::SetActive(false);
    EXPECT_FALSE(holder->activeSelf());
    // With the inputs off the manager answers zero, although the finger is still down and the area
    // itself still holds its pull.
    EXPECT_FALSE(InputManager::IsMoving());
    EXPECT_EQ(InputManager::AxisScreen(), Vector2::zero());
    EXPECT_EQ(InputManager::LastPos(), Vector2::zero());
    InputManager::SetActive(true);
    // The same pull is back without a new move, so switching off hides the values and does not
    // erase them.
    EXPECT_NEAR(InputManager::AxisScreen().x, -0.1f, 1e-5f);
}

}  // namespace

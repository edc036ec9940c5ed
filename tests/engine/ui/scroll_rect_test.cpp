#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

class ScrollRectTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        view = Box("view", root, {540, 960}, {600, 600});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = RectTransform::Create("content", view);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.f});
        content->SetSizeDelta({0, 1800});  // three views tall
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        Frame();
    }
    void Drag(float fromY, float toY, int steps) {
        EventSystem& es = EventSystem::Instance();
        es.PointerDown(Ref({540, fromY}));
        for (int i = 1; i <= steps; ++i) {
            es.PointerMove(Ref({540, fromY + (toY - fromY) * i / steps}));
            Frame();
        }
        es.PointerUp(Ref({540, toY}));
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, InertiaCarriesAFlickAndThenStops) {
    Drag(700, 1000, 10);  // upwards: content moves up, showing what is below
    const float released = content->anchoredPosition().y;
    EXPECT_NEAR(released, 270.f, 1.f);  // the drag starts from the first move past the threshold
    EXPECT_GT(scroll->velocity().y, 100.f);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->velocity(), Vector2{});
    const float rest = content->anchoredPosition().y;
    EXPECT_GT(rest, released);
    EXPECT_LE(rest, 1200.f + 0.5f);  // never past the end once settled
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndClampedContentStops) {
    Drag(1000, 700, 10);  // pulls the top of the content down past its edge
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.f);
    EXPECT_GT(pulled, -300.f);  // the rubber band gives less than the finger moved
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag(1000, 700, 10);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.2f);
    Drag(700, 1250, 10);  // far past the bottom end
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 1200.f, 0.01f);
}

TEST_F(ScrollRectTest, NormalizedPositionReadsAndScrolls) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);  // the top shows
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(content->anchoredPosition().y, 1200.f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 600.f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

}  // namespace

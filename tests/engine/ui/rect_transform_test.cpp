/*
 * Checks how anchors, pivot, anchored position and size delta turn into a local rect, canvas
 * corners and a Transform position, and back again. The tests hang a child under a parent of known
 * size, or straight under the fixture's root, set the layout values and compare with figures
 * worked out by hand. On each axis the size is the parent's size times the anchor span plus the
 * size delta, and the pivot sits at the anchor reference plus the anchored position.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

class RectTransformTest : public uitest::UITest {};

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedRect;         // local
    Vector2 expectedLowerLeft;  // canvas space
};

// Parent: 1000 x 500 centred on the canvas, so its lower-left corner is (40, 710).
TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndCorners) {
    // In the full stretch case the size is 1000 - 20 = 980 by 500 - 40 = 460. The pivot stays at
    // (540, 960), so the lower-left corner is (540 - 490, 960 - 230) = (50, 730).
    const Case cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.f, 20.f}, {100.f, 50.f},
         {-50.f, -25.f, 100.f, 50.f}, {540.f + 10.f - 50.f, 960.f + 20.f - 25.f}},
        {"top-left point, top-left pivot", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {10.f, -10.f}, {100.f, 50.f},
         {0.f, -50.f, 100.f, 50.f}, {40.f + 10.f, 1210.f - 10.f - 50.f}},
        {"full stretch with margins", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -40.f},
         {-490.f, -230.f, 980.f, 460.f}, {50.f, 730.f}},
        {"horizontal stretch along the bottom", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 30.f}, {0.f, 80.f},
         {-500.f, 0.f, 1000.f, 80.f}, {40.f, 740.f}},
        {"right edge, pivot right", {1.f, 0.5f}, {1.f, 0.5f}, {1.f, 0.5f}, {-5.f, 0.f}, {200.f, 100.f},
         {-200.f, -50.f, 200.f, 100.f}, {1040.f - 5.f - 200.f, 910.f}},
    };
    RectTransform* parent = RectTransform::Create("parent", root);
    parent->SetSizeDelta({1000.f, 500.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = RectTransform::Create(c.name, parent);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt->rect(), c.expectedRect);
        ExpectNear(rt->GetWorldCorners()[0], c.expectedLowerLeft);
        ExpectNear(rt->anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, TransformAndAnchoredPositionStayInStep) {
    RectTransform* parent = RectTransform::Create("parent", root);
    parent->SetSizeDelta({400.f, 400.f});
    RectTransform* rt = RectTransform::Create("child", parent);
    rt->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    rt->SetAnchoredPosition({-50.f, -50.f});
    // The anchor reference is the parent's top-right corner (200, 200) in its local space.
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().x, 150.f);
    Vector3 p = rt->transform()->localPosition();
    p.x += 30.f;
    rt->transform()->SetLocalPosition(p);  // moving the Transform moves the anchored position
    ExpectNear(rt->anchoredPosition(), {-20.f, -50.f});
    // Growing the parent keeps the child at its anchor.
    parent->SetSizeDelta({600.f, 400.f});
    // The parent's right edge is now 300 from its centre instead of 200, so the child has to land
    // at 300 - 20 = 280. Sync runs before the Transform is read.
    rt->Sync();
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().x, 280.f);
    ExpectNear(rt->anchoredPosition(), {-20.f, -50.f});
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheTransformApplyToCorners) {
    RectTransform* rt = Box("box", root, {540.f, 960.f}, {100.f, 50.f});
    rt->transform()->SetLocalScale({2.f, 2.f, 1.f});
    ExpectNear(rt->GetWorldCorners()[0], {440.f, 910.f});
    rt->transform()->SetLocalScale({1.f, 1.f, 1.f});
    // The scale is back at 1, so only the turn counts: the corner offset (-50, -25) from the pivot
    // becomes (25, -50).
    rt->transform()->SetLocalRotation(90.f);
    ExpectNear(rt->GetWorldCorners()[0], {565.f, 910.f});  // lower-left turned to the lower-right
    EXPECT_TRUE(rt->ContainsCanvasPoint({540.f, 1000.f}));   // inside once turned, outside before
    // This point is 40 to the right of the pivot, within the unturned half width of 50 but outside
    // the turned one of 25.
    EXPECT_FALSE(rt->ContainsCanvasPoint({580.f, 960.f}));
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* parent = RectTransform::Create("parent", root);
    parent->SetSizeDelta({1000.f, 500.f});
    RectTransform* rt = RectTransform::Create("child", parent);
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
    rt->SetOffsetMin({10.f, 20.f});
    rt->SetOffsetMax({-30.f, -40.f});
    EXPECT_EQ(rt->rect().size(), Vector2(960.f, 440.f));
    ExpectNear(rt->GetWorldCorners()[0], {50.f, 730.f});
    // The anchors still span the parent's 1000, so the size delta has to become -700 to give a
    // width of 300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.f);
    EXPECT_FLOAT_EQ(rt->rect().width, 300.f);
}

}  // namespace

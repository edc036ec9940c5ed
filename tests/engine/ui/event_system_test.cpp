/*
 * Drives the shared EventSystem with simulated presses, moves and releases, and checks which
 * widgets react. The tests build a small hierarchy on the fixture's canvas, send points through
 * Ref, and then compare recorded clicks, logs or values. Input is handled inside the pointer
 * calls, so no frame is run between an action and its check. The cases cover which object is hit,
 * which handler receives the event, what cancels a click, and what happens when a target is
 * destroyed during a press or a click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Adds buttons that report into one shared list, so a single comparison checks both who was
// clicked and in what order. Tests that tap several times rely on that: a tap that reaches no
// working button leaves no entry.
class EventSystemTest : public uitest::UITest {
protected:
    // The center is measured from the parent's lower-left corner, as in Box. The listener keeps
    // only the name pointer, so the string must outlive the button; the tests pass literals.
    Button* MakeButton(const char* name, RectTransform* parent, Vector2 center, Vector2 size = {200.f, 100.f}) {
        RectTransform* rt = Box(name, parent, center, size);
        rt->gameObject()->AddComponent<Image>();
        Button* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
    // Presses and releases at the same point without a move, so the drag threshold plays no part.
    void Tap(Vector2 canvasPoint) {
        EventSystem::Instance().PointerDown(Ref(canvasPoint));
        EventSystem::Instance().PointerUp(Ref(canvasPoint));
    }
    std::vector<std::string> clicks;
};

// Records the notifications it receives.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData& d) override { log.push_back("down " + std::to_string(static_cast<int>(d.position.y))); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TheTopMostTargetTakesTheClick) {
    MakeButton("under", root, {540, 960});
    // With the default width of 200, "under" covers x 440 to 640 and "over" covers 460 to 660.
    // Both 600 and 545 fall on "over", while 445 is left of it.
    MakeButton("over", root, {560, 960});  // later sibling: drawn on top
    Tap({600, 960});                         // only "over" reaches here
    Tap({545, 960});                         // both overlap: the top one wins
    Tap({445, 960});                         // only "under"
    Tap({100, 100});                         // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "over", "under"}));
}

TEST_F(EventSystemTest, AHigherCanvasSortingOrderWinsOverHierarchy) {
    Canvas* top = Canvas::Create("Popup", 10);
    MakeButton("popup", top->rectTransform(), {540, 960});
    MakeButton("screen", root, {540, 960});  // created later, but on the lower canvas
    Tap({540, 960});
    // The new order must count for the very next press, without a frame in between. It drops the
    // popup below the fixture's canvas, and the same point then reaches "screen".
    top->SetSortingOrder(-1);
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup", "screen"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestParentHandler) {
    RectTransform* panel = Box("panel", root, {540, 960}, {600, 600});
    auto* recorder = panel->gameObject()->AddComponent<Recorder>();
    // (300, 300) is the middle of the 600 x 600 panel, which is canvas point (540, 960). The tap
    // hits the label, and its events go up to the panel's Recorder.
    RectTransform* label = Box("label", panel, {300, 300}, {100, 100});
    label->gameObject()->AddComponent<Image>();  // a target without handlers of its own
    Tap({540, 960});
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down 960", "up", "click"}));
}

TEST_F(EventSystemTest, ADragThatLeavesTheButtonCancelsItsClick) {
    Button* b = MakeButton("b", root, {540, 960});
    EventSystem& es = EventSystem::Instance();
    es.PointerDown(Ref({540, 960}));
    // The button covers x 440 to 640, so 900 is well outside. Once cancelled, the click is not
    // restored by coming back before the release.
    es.PointerMove(Ref({900, 960}));  // off the button
    es.PointerMove(Ref({540, 960}));  // and back
    es.PointerUp(Ref({540, 960}));
    EXPECT_TRUE(clicks.empty());
    // A small jitter inside the threshold still clicks.
    es.PointerDown(Ref({540, 960}));
    // The pointer moves 5 across and 3 up, about 5.8 units, and stays on the button.
    es.PointerMove(Ref({545, 963}));
    es.PointerUp(Ref({545, 963}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
    // Releasing elsewhere never clicks.
    es.PointerDown(Ref({540, 960}));
    // There is no move event here: the release position alone is enough to prevent the click.
    es.PointerUp(Ref({1000, 100}));
    EXPECT_EQ(clicks.size(), 1u);
    (void)b;
}

TEST_F(EventSystemTest, ANonInteractableButtonGetsNoClickAndStillBlocks) {
    MakeButton("behind", root, {540, 960});
    Button* front = MakeButton("front", root, {540, 960});
    // A disabled button still takes the hit. If it were skipped in the search, "behind" would be
    // clicked by the first tap.
    front->SetInteractable(false);
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
    front->SetInteractable(true);
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(EventSystemTest, CanvasGroupsBlockRaycastsAndInteraction) {
    MakeButton("behind", root, {540, 960});
    // The overlay is 1080 x 1920 around (540, 960), so its lower-left corner is the canvas origin.
    // The same coordinates therefore place "front" exactly over "behind".
    RectTransform* overlay = Box("overlay", root, {540, 960}, {1080, 1920});
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    MakeButton("front", overlay, {540, 960});
    group->blocksRaycasts = false;  // the overlay lets presses through to what is under it
    Tap({540, 960});
    group->blocksRaycasts = true;
    group->interactable = false;    // the group's buttons catch presses but do nothing
    Tap({540, 960});
    group->interactable = true;
    Tap({540, 960});
    overlay->gameObject()->SetActive(false);  // inactive objects are skipped
    Tap({540, 960});
    // Four taps give three entries. The second tap is swallowed by "front" while its group is not
    // interactable, and reaches neither button.
    EXPECT_EQ(clicks, (std::vector<std::string>{"behind", "front", "behind"}));
    EXPECT_TRUE(EventSystem::Instance().Raycast({540, 960}) != nullptr);
}

TEST_F(EventSystemTest, MasksClipTheirChildrenForPresses) {
    RectTransform* view = Box("view", root, {540, 960}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    // The button is centred in the 200 x 200 view and covers x 240 to 840, but the mask leaves
    // only 440 to 640 open to presses. So 700 misses and 600 hits.
    MakeButton("wide", view, {100, 100}, {600, 100});
    Tap({700, 960});  // on the button but outside the mask
    Tap({600, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"wide"}));
}

TEST_F(EventSystemTest, ADragTakenByAScrollViewCancelsTheButtonUnderIt) {
    RectTransform* view = Box("view", root, {540, 960}, {600, 600});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Box("content", view, {300, 300}, {600, 1200});
    // The content is twice as high as the view, so there is something to scroll, and horizontal
    // scrolling is off. The item's center (300, 600) is the middle of the content, right under the
    // press.
    scroll->content = content;
    scroll->horizontal = false;
    MakeButton("item", content, {300, 600});
    EventSystem& es = EventSystem::Instance();
    es.PointerDown(Ref({540, 960}));
    // The drag goes down in two moves, 20 and then 60 units from the press. The scroll view takes
    // it over, and the pressed item loses its click.
    es.PointerMove(Ref({540, 940}));
    es.PointerMove(Ref({540, 900}));
    es.PointerUp(Ref({540, 900}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(EventSystem::Instance().Raycast({540, 960}) != nullptr);
}

TEST_F(EventSystemTest, SlidersFollowThePointerAndTogglesFlip) {
    RectTransform* track = Box("track", root, {540, 960}, {400, 40});
    track->gameObject()->AddComponent<Image>();
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("fill", track);
    fill->SetSizeDelta({0, 0});
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    EventSystem& es = EventSystem::Instance();
    // The track covers x 340 to 740, so 440 gives 100 / 400 = 0.25 and 640 gives 300 / 400 = 0.75.
    // The press already sets a value, and the release adds no third notification.
    es.PointerDown(Ref({440, 960}));   // a quarter of the way
    es.PointerMove(Ref({640, 960}));   // three quarters
    es.PointerUp(Ref({640, 960}));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4f);
    EXPECT_NEAR(values[1], 0.75f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4f);

    RectTransform* box = Box("toggle", root, {540, 500}, {100, 100});
    box->gameObject()->AddComponent<Image>();
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    std::vector<bool> states;
    toggle->onValueChanged.Add([&](bool on) { states.push_back(on); });
    Tap({540, 500});
    Tap({540, 500});
    // The first tap reports false, so a new toggle starts switched on.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
}

TEST_F(EventSystemTest, PointerOverUIAndDestroyedTargets) {
    Button* b = MakeButton("b", root, {540, 960});
    EventSystem& es = EventSystem::Instance();
    es.PointerDown(Ref({540, 960}));
    EXPECT_TRUE(es.IsPointerOverGameObject());
    Object::Destroy(b->gameObject());  // gone while pressed: the release must not reach it
    es.PointerUp(Ref({540, 960}));
    EXPECT_TRUE(clicks.empty());
    // Pressing an empty spot must replace the earlier result, so the pointer no longer counts as
    // over the interface.
    es.PointerDown(Ref({100, 100}));
    EXPECT_FALSE(es.IsPointerOverGameObject());
    es.PointerUp(Ref({100, 100}));
}

}  // namespace

namespace {

// A click handler after the button on the same object: it is not reached once the object is gone.
class LateClick : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ADD_FAILURE() << "a destroyed object got a click"; }
};

TEST_F(EventSystemTest, AButtonThatDestroysItsObjectOutsideAFrameEndsTheClickThere) {
    Button* b = MakeButton("closes", root, {540, 960});
    // This listener is added after the one from MakeButton, so the click is recorded before the
    // object goes away. That is why "closes" still appears in the list.
    b->onClick.Add([b] { Object::Destroy(b->gameObject()); });
    b->gameObject()->AddComponent<LateClick>();
    // The id is read before the tap because b must not be used once its object has been destroyed.
    const uint64_t id = b->gameObject()->GetInstanceID();
    Tap({540, 960});  // outside a frame the destroy completes at once
    EXPECT_FALSE(Object::IsAlive(id));
    EXPECT_EQ(clicks, (std::vector<std::string>{"closes"}));
}

}  // namespace

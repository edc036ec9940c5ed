// Pointer input that arrives between frames (the device, a script).
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// Counts the clicks that reach it.
class ClickCounter : public Component, public IPointerClickHandler {
public:
    static inline int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST(InjectPointerTest, AClickThatDestroysItsButtonIsDeliveredWholeFirst) {
    Runtime::Instance().Reset();
    EventSystem::Instance().Reset();
    ClickCounter::clicks = 0;
    GameObject* object = nullptr;
    {
        ConstructionScope scope;
        Canvas* canvas = Canvas::Create("Canvas");
        RectTransform* rect = RectTransform::Create("Close", canvas->rectTransform());
        rect->SetSizeDelta({400.f, 200.f});
        object = rect->gameObject();
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        button->onClick.Add([object] { Object::Destroy(object); });
        object->AddComponent<ClickCounter>();
    }
    const uint64_t id = object->GetInstanceID();
    App::InjectPointer(PointerPhase::Down, {540.f, 960.f});
    App::InjectPointer(PointerPhase::Up, {540.f, 960.f});
    EXPECT_EQ(ClickCounter::clicks, 1);  // the component after the button still heard the click
    EXPECT_FALSE(Object::IsAlive(id));   // and the object went right after
    Runtime::Instance().Reset();
    EventSystem::Instance().Reset();
}

}  // namespace

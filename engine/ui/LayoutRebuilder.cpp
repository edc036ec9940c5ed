#include "engine/ui/LayoutRebuilder.h"

#include <cstdint>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// What a component's class takes part in. A cross-cast to the layout interfaces walks the class
// hierarchy comparing names, and the canvases run their layout every frame over every object, so
// the answer is worked out once per component and kept on it.
enum Role : uint8_t { kKnown = 1, kElement = 2, kController = 4, kFitter = 8 };

uint8_t RolesOf(Component* c) {
    uint8_t r = c->classRoles();
    if (r & kKnown) return r;
    r = kKnown;
    if (dynamic_cast<ILayoutElement*>(c)) r |= kElement;
    if (dynamic_cast<ILayoutController*>(c)) r |= kController;
    if (dynamic_cast<ContentSizeFitter*>(c)) r |= kFitter;
    c->SetClassRoles(r);
    return r;
}

template <class I>
constexpr uint8_t RoleOf() {
    if constexpr (std::is_same_v<I, ILayoutElement>)
        return kElement;
    else if constexpr (std::is_same_v<I, ContentSizeFitter>)
        return kFitter;
    else
        return kController;
}

template <class I, class F>
void ForEachOn(GameObject* go, F f) {
    for (const auto& owned : go->components()) {
        if (!(RolesOf(owned.get()) & RoleOf<I>())) continue;
        if (!owned->isActiveAndEnabled()) continue;
        if (auto* i = dynamic_cast<I*>(owned.get())) f(*i);
    }
}

void Calculate(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Transform* child : t->children()) Calculate(child, axis);
    ForEachOn<ILayoutElement>(go, [&](ILayoutElement& e) {
        if (axis == 0)
            e.CalculateLayoutInputHorizontal();
        else
            e.CalculateLayoutInputVertical();
    });
}

void Apply(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    auto set = [&](ILayoutController& c) {
        if (axis == 0)
            c.SetLayoutHorizontal();
        else
            c.SetLayoutVertical();
    };
    // An object sizes itself before it places its children.
    ForEachOn<ContentSizeFitter>(go, set);
    for (const auto& owned : go->components()) {
        const uint8_t r = RolesOf(owned.get());
        if (!(r & kController) || (r & kFitter) || !owned->isActiveAndEnabled()) continue;
        if (auto* c = dynamic_cast<ILayoutController*>(owned.get())) set(*c);
    }
    for (Transform* child : t->children()) Apply(child, axis);
}
}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root->transform(), axis);
        Apply(root->transform(), axis);
    }
}

}  // namespace engine

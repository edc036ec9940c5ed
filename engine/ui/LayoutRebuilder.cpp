#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class I, class F>
void ForEachOn(GameObject* go, F f) {
    for (const auto& owned : go->components())
        if (auto* i = dynamic_cast<I*>(owned.get()); i && owned->isActiveAndEnabled()) f(*i);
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
    ForEachOn<ILayoutController>(go, [&](ILayoutController& c) {
        if (!dynamic_cast<ContentSizeFitter*>(&c)) set(c);
    });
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

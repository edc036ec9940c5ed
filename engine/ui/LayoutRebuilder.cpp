#include "engine/ui/LayoutRebuilder.h"

#include <cstdint>
#include <iterator>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// What a component's class takes part in. A cross-cast to the layout interfaces walks the class
// hierarchy comparing names, and the canvases run their layout every frame over every object, so
// the answer is worked out once per component and kept on it, with which of the engine's layout
// classes it is: from that class the interfaces are reached without a cast at run time.
enum Role : uint8_t { kKnown = 1, kElement = 2, kController = 4, kFitter = 8 };
enum Kind : uint8_t { kOther = 0, kImage, kText, kLayoutElement, kLayoutGroup, kSizeFitter };
constexpr int kKindShift = 4;

uint8_t RolesOf(Component* c) {
    uint8_t r = c->classRoles();
    if (r & kKnown) return r;
    r = kKnown;
    if (dynamic_cast<ILayoutElement*>(c)) r |= kElement;
    if (dynamic_cast<ILayoutController*>(c)) r |= kController;
    if (dynamic_cast<ContentSizeFitter*>(c)) r |= kFitter;
    if (r != kKnown) {
        // Only a class that is exactly one of them; anything else keeps the checked cast.
        const Kind kinds[] = {kImage, kText, kLayoutElement, kLayoutGroup, kSizeFitter};
        const bool is[] = {dynamic_cast<Image*>(c) != nullptr, dynamic_cast<Text*>(c) != nullptr,
                           dynamic_cast<LayoutElement*>(c) != nullptr, dynamic_cast<LayoutGroup*>(c) != nullptr,
                           dynamic_cast<ContentSizeFitter*>(c) != nullptr};
        int count = 0;
        Kind kind = kOther;
        for (size_t i = 0; i < std::size(kinds); ++i)
            if (is[i]) {
                ++count;
                kind = kinds[i];
            }
        if (count == 1) r |= static_cast<uint8_t>(kind << kKindShift);
    }
    c->SetClassRoles(r);
    return r;
}

ILayoutElement* AsElement(Component* c, uint8_t roles) {
    switch (roles >> kKindShift) {
        case kImage:
            return static_cast<Image*>(c);
        case kText:
            return static_cast<Text*>(c);
        case kLayoutElement:
            return static_cast<LayoutElement*>(c);
        case kLayoutGroup:
            return static_cast<LayoutGroup*>(c);
        default:
            return dynamic_cast<ILayoutElement*>(c);
    }
}

ILayoutController* AsController(Component* c, uint8_t roles) {
    switch (roles >> kKindShift) {
        case kLayoutGroup:
            return static_cast<LayoutGroup*>(c);
        case kSizeFitter:
            return static_cast<ContentSizeFitter*>(c);
        default:
            return dynamic_cast<ILayoutController*>(c);
    }
}

// Calls f on each active component of the object that plays `role`, in component order.
template <class F>
void ForEachOn(GameObject* go, uint8_t role, F f) {
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        const uint8_t r = RolesOf(c);
        if (!(r & role) || !c->isActiveAndEnabled()) continue;
        if constexpr (std::is_invocable_v<F, ILayoutElement&>) {
            if (ILayoutElement* e = AsElement(c, r)) f(*e);
        } else {
            if (ILayoutController* l = AsController(c, r)) f(*l, r);
        }
    }
}

void Calculate(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Transform* child : t->children()) Calculate(child, axis);
    ForEachOn(go, kElement, [&](ILayoutElement& e) {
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
    ForEachOn(go, kFitter, [&](ILayoutController& c, uint8_t) { set(c); });
    ForEachOn(go, kController, [&](ILayoutController& c, uint8_t r) {
        if (!(r & kFitter)) set(c);
    });
    for (Transform* child : t->children()) Apply(child, axis);
}

// Whether an element's CalculateLayoutInput does anything: the engine's images, texts and layout
// elements answer their sizes when asked and gather nothing beforehand.
bool GathersInput(uint8_t roles) {
    switch (roles >> kKindShift) {
        case kImage:
        case kText:
        case kLayoutElement:
            return false;
        default:
            return true;
    }
}

template <class F>
void ForEachPart(GameObject* go, uint8_t role, F f) {
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        const uint8_t r = RolesOf(c);
        if (r & role) f(c, r);
    }
}

template <class Gather, class Apply>
void Walk(Transform* t, Gather& gather, Apply& apply) {
    GameObject* go = t->gameObject();
    ForEachPart(go, kFitter, [&](Component* c, uint8_t r) { apply(c, r, true); });
    ForEachPart(go, kController, [&](Component* c, uint8_t r) {
        if (!(r & kFitter)) apply(c, r, false);
    });
    for (Transform* child : t->children()) Walk(child, gather, apply);
    ForEachPart(go, kElement, [&](Component* c, uint8_t r) {
        if (GathersInput(r)) gather(c, r);
    });
}
}  // namespace

void LayoutRebuilder::Plan::Build(RectTransform* root) {
    m_gather.clear();
    m_apply.clear();
    auto gather = [&](Component* c, uint8_t r) {
        if (ILayoutElement* e = AsElement(c, r)) m_gather.push_back({c, e, false});
    };
    auto apply = [&](Component* c, uint8_t r, bool fitter) {
        if (ILayoutController* l = AsController(c, r)) m_apply.push_back({c, l, fitter});
    };
    Walk(root->transform(), gather, apply);
    m_root = root;
    m_stamp = root->transform()->structureStamp();
    ++m_builds;
}

void LayoutRebuilder::Plan::Run(RectTransform* root) {
    if (!root) return;
    if (root != m_root || root->transform()->structureStamp() != m_stamp || m_builds == 0) Build(root);
    // A component inside an inactive object is itself inactive, so its own state says whether
    // the walk of the whole subtree would have reached it.
    for (int axis = 0; axis < 2; ++axis) {
        for (const auto& s : m_gather) {
            if (!s.component->isActiveAndEnabled()) continue;
            if (axis == 0)
                s.part->CalculateLayoutInputHorizontal();
            else
                s.part->CalculateLayoutInputVertical();
        }
        for (const auto& s : m_apply) {
            if (!s.component->isActiveAndEnabled()) continue;
            if (axis == 0)
                s.part->SetLayoutHorizontal();
            else
                s.part->SetLayoutVertical();
        }
    }
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root->transform(), axis);
        Apply(root->transform(), axis);
    }
}

}  // namespace engine

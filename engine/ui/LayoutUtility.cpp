/*
 * Works out the size an object offers on an axis by scanning its components afresh on each call.
 * The size queries differ in the getter they hand to Property, which picks the winning value.
 * Layout groups answer from stored totals, so those must be gathered for the axis first.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class Get>
float Property(const RectTransform* rect, Get get, float fallback) {
    if (!rect) return fallback;
    float best = fallback;
    // Lies below ordinary priorities, so the first usable value replaces the fallback even at a
    // negative priority.
    int bestPriority = -1 << 30;
    for (const auto& owned : rect->gameObject()->components()) {
        auto* element = ComponentCast<ILayoutElement>(owned.get());
        if (!element || !owned->isActiveAndEnabled()) continue;
        const float value = get(*element);
        // A negative size must not win on priority: a LayoutElement at priority 1 left at -1 keeps
        // another element's 80 at priority 0. Zero does count and would override that 80.
        if (value < 0.f) continue;
        const int priority = element->layoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float preferred = axis == 0 ? Property(
                                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.f)
                                      : Property(
                                            rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.f);
    // Minimum and preferred may come from different components: 120 and 80 give 120.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    // Unlike the size queries, this needs a non-null rect.
    for (LayoutElement* e : rect->gameObject()->GetComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout) return true;
    return false;
}

}  // namespace engine

/*
 * Answers what the groups above an object do to it by walking from the object to the root,
 * stopping after a group that ignores its parents; with no enabled group the answers are 1 and
 * true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Calls `visit` for every enabled group from `object` upwards until one ignores its parents or
// `visit` returns false.
template <class Visit>
void ForGroups(const GameObject* object, Visit visit) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // The ignoring group itself still counts, since it is visited before the walk stops.
            if (!visit(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) { m_alpha = Mathf::Clamp01(alpha); }

float CanvasGroup::AlphaOf(const GameObject* object) {
    float a = 1.f;
    ForGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject* object) {
    bool on = true;
    // The assignment records the flag, and returning it ends the walk at the first false.
    ForGroups(object, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool on = true;
    ForGroups(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

}  // namespace engine

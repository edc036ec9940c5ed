#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and locks a whole subtree: alpha multiplies down the hierarchy, and interactable and
// blocksRaycasts both have to hold on every group above an object (up to a group that ignores
// its parents).
class CanvasGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group on `object` and its ancestors.
    static float AlphaOf(const GameObject* object);
    static bool IsInteractable(const GameObject* object);
    static bool BlocksRaycasts(const GameObject* object);

private:
    float m_alpha = 1.f;
};

}  // namespace engine

#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Base of the layout groups: places the active children of its rectangle (those not ignoring
// layout) and offers the space they need to its own parent. A child is re-placed only when the
// group's result for it changes, so a tween may move a child until the layout changes.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const;
    const std::vector<RectTransform*>& rectChildren() const { return m_rectChildren; }

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return m_totalMin[0]; }
    float preferredWidth() const override { return m_totalPreferred[0]; }
    float flexibleWidth() const override { return m_totalFlexible[0]; }
    float minHeight() const override { return m_totalMin[1]; }
    float preferredHeight() const override { return m_totalPreferred[1]; }
    float flexibleHeight() const override { return m_totalFlexible[1]; }

protected:
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return m_totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_totalFlexible[axis]; }
    // Offset from the start edge that aligns content of this size inside the padding.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Puts the child at `pos` from the top-left edge along the axis, with `size` (a negative
    // size keeps the child's own).
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1.f);

private:
    struct Driven {
        float pos[2] = {0.f, 0.f};
        float size[2] = {0.f, 0.f};
        bool set[2] = {false, false};
    };

    std::vector<RectTransform*> m_rectChildren;
    float m_totalMin[2] = {0.f, 0.f};
    float m_totalPreferred[2] = {0.f, 0.f};
    float m_totalFlexible[2] = {0.f, 0.f};
    std::unordered_map<uint64_t, Driven> m_driven;
};

}  // namespace engine

/*
 * Gathers the children a layout group may place, works out where its content starts and writes
 * positions and sizes to those children. The horizontal calculation refreshes the child list,
 * which stays in use until the next one, so it has to run before children are placed. Results are
 * remembered per child and axis, and unchanged ones are not written again.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_rectChildren.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (rt && !LayoutUtility::IgnoresLayout(rt)) m_rectChildren.push_back(rt);
    }
    // Forget children that left, so one that comes back is placed again.
    std::erase_if(m_driven, [&](const auto& entry) {
        for (const RectTransform* rt : m_rectChildren)
            if (rt->GetInstanceID() == entry.first) return false;
        return true;
    });
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionY(childAlignment);
}

// With width 500, padding 10 on both sides, content 200 and an alignment fraction of 0.5, the
// surplus is 280 and the offset 10 + 140 = 150. Content that is too large makes the surplus
// negative, so a nonzero fraction starts it before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const RectTransform* rt = rectTransform();
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.f;
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    Driven& d = m_driven[child->GetInstanceID()];
    const float current = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    const float wanted = size >= 0.f ? size : current;
    // A child that keeps its own size is still placed again once that size changes, because
    // `wanted` then differs.
    if (d.set[axis] && d.pos[axis] == pos && d.size[axis] == wanted) return;
    d.set[axis] = true;
    d.pos[axis] = pos;
    d.size[axis] = wanted;
    // Children are placed from the group's top-left corner.
    child->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    Vector2 sd = child->sizeDelta();
    Vector2 ap = child->anchoredPosition();
    if (axis == 0) {
        sd.x = wanted;
        ap.x = pos + wanted * child->pivot().x;
    } else {
        sd.y = wanted;
        // y points up while pos counts down from the top: pos 20, size 40 and pivot 0.5 give -40,
        // which puts the top edge at -20.
        ap.y = -pos - wanted * (1.f - child->pivot().y);
    }
    child->SetSizeDelta(sd);
    child->SetAnchoredPosition(ap);
}

}  // namespace engine

/*
 * Measures and places children along a row or a column. CalcAlongAxis folds the sizes of the
 * children into minimum, preferred and flexible totals for one axis; SetChildrenAlongAxis later
 * reads those totals to divide the real size, so it must run after the other for that axis. Both
 * get the child sizes from GetChildSizes and treat the stacking axis, where sizes add up,
 * differently from the cross axis, where the largest counts.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts with its present size as both minimum and
    // preferred, so it is neither shrunk nor stretched.
    if (!controlSize) {
        min = AxisOf(child->sizeDelta(), axis);
        preferred = min;
        flexible = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.f;
    // True on the cross axis: a column (isVertical) gives true for axis 0 and false for axis 1, a
    // row the reverse.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (const RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a spacing, but there is none after the last: 3 children with spacing 10
    // need 20, not 30.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may prefer less than its minimum; the total must not, since the placement
    // interpolates from one to the other.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = AxisOf(rt->rect().size(), axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : rectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With size 200, padding 20 and a child of minimum 50 and preferred 100, a rigid child
            // gets 100 and a flexible one the full inner 180.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.f ? size : preferred);
            const float start = GetStartOffset(axis, required);
            // An uncontrolled child keeps its size and is shifted inside its slot: a 100 wide
            // child in a 180 slot at alignment 0.5 moves by 40.
            if (controlSize)
                SetChildAlongAxis(child, axis, start, required);
            else
                SetChildAlongAxis(child, axis, start + (required - AxisOf(child->sizeDelta(), axis)) * alignment);
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0.f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.f) {
        // Nobody takes the surplus, so the whole block is aligned instead. The total includes the
        // padding, which is taken off for GetStartOffset.
        if (GetTotalFlexibleSize(axis) == 0.f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        else
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.f;
    // Equal totals would divide by zero. Below the minimum the clamp gives 0, so children keep
    // their minimum sizes and run past the edge.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // With totals of 100 and 200 and a size of 150 the factor is 0.5, so a child of 50 to 100
        // gets 75. A surplus of 60 over a flexible total of 3 adds 20 per unit of flexible size.
        const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize)
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - AxisOf(child->sizeDelta(), axis)) * alignment);
        pos += childSize + spacing;
    }
}

}  // namespace engine

#pragma once

namespace engine {

class RectTransform;

// The sizes an object offers to layouts, combined over its enabled ILayoutElement components
// (highest priority wins, then the largest value). Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);  // never below the minimum
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // True when a LayoutElement on the object asks layout groups to leave it alone.
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine

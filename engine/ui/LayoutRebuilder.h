#pragma once

namespace engine {

class RectTransform;

// Runs the layout of a subtree: sizes are gathered bottom-up and applied top-down, the
// horizontal axis first (heights of wrapped text depend on widths), then the vertical one.
class LayoutRebuilder {
public:
    static void Rebuild(RectTransform* root);
};

}  // namespace engine

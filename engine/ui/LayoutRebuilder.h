#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class GameObject;
class ILayoutController;
class ILayoutElement;
class RectTransform;

// Runs the layout of a subtree: sizes are gathered bottom-up and applied top-down, the
// horizontal axis first (heights of wrapped text depend on widths), then the vertical one.
class LayoutRebuilder {
public:
    static void Rebuild(RectTransform* root);

    // The layout work of one subtree, kept between runs: only the components that gather sizes
    // or set them, in the order a walk of the whole subtree would reach them. Worked out again
    // when the subtree's shape changes (children or components added, removed or reordered);
    // which of them are active is read on each run.
    class Plan {
    public:
        void Run(RectTransform* root);
        // Subtree walks so far, for tests.
        int builds() const { return m_builds; }

    private:
        template <class Part>
        struct Step {
            Component* component;
            Part* part;
            bool fitter;
        };
        void Build(RectTransform* root);

        const RectTransform* m_root = nullptr;
        uint64_t m_stamp = 0;
        int m_builds = 0;
        // Bottom-up: the elements whose sizes depend on their children.
        std::vector<Step<ILayoutElement>> m_gather;
        // Top-down: per object its size fitters, then its other controllers.
        std::vector<Step<ILayoutController>> m_apply;
    };
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes set by hand for layout groups, overriding what the object's graphics offer; -1 leaves
// a size to them. `ignoreLayout` takes the object out of its parent's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    void SetMinWidth(float v) { m_min[0] = v; }
    void SetMinHeight(float v) { m_min[1] = v; }
    void SetPreferredWidth(float v) { m_preferred[0] = v; }
    void SetPreferredHeight(float v) { m_preferred[1] = v; }
    void SetFlexibleWidth(float v) { m_flexible[0] = v; }
    void SetFlexibleHeight(float v) { m_flexible[1] = v; }
    void SetLayoutPriority(int p) { m_priority = p; }

    float minWidth() const override { return m_min[0]; }
    float minHeight() const override { return m_min[1]; }
    float preferredWidth() const override { return m_preferred[0]; }
    float preferredHeight() const override { return m_preferred[1]; }
    float flexibleWidth() const override { return m_flexible[0]; }
    float flexibleHeight() const override { return m_flexible[1]; }
    int layoutPriority() const override { return m_priority; }

private:
    float m_min[2] = {-1.f, -1.f};
    float m_preferred[2] = {-1.f, -1.f};
    float m_flexible[2] = {-1.f, -1.f};
    int m_priority = 1;
};

}  // namespace engine

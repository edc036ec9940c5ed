#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"

namespace engine {

// Base of everything the cameras draw. Draw order: sorting layer, then sortingOrder, then depth
// (the transform's z: larger z is farther from the camera and drawn first), then creation order.
// Renderers register themselves on construction; only active and enabled ones are drawn.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int sortingLayerID() const { return m_sortingLayer; }
    void SetSortingLayerID(int id) { m_sortingLayer = id; }
    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& name);
    int sortingOrder = 0;

    std::shared_ptr<Material> sharedMaterial;
    // Drawn by the last frame (inside some camera's view).
    bool isVisible() const { return m_visible; }
    uint64_t creationIndex() const { return m_creationIndex; }
    float depth() const;

    // World-space box around what Draw covers; an empty box draws nothing.
    virtual Bounds bounds() const = 0;
    virtual void Draw(RenderContext& context) = 0;

private:
    friend class RenderSystem;
    int m_sortingLayer;
    uint64_t m_creationIndex;
    bool m_visible = false;
};

}  // namespace engine

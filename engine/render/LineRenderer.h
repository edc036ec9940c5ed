#pragma once
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Ribbon.h"

namespace engine {

// A polyline drawn as a ribbon: positions in world space (or in the object's space when
// `useWorldSpace` is false), width = `widthMultiplier` x `widthCurve` along the line (0 at the
// first point, 1 at the last), colour from `colorGradient` along the line.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float widthMultiplier = 1.f;
    AnimationCurve widthCurve;
    Gradient colorGradient;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, Vector3 p);
    void SetColors(Color start, Color end);

    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

private:
    Vector2 WorldPoint(size_t i) const;

    std::vector<RibbonPoint> m_ribbon;
    std::vector<RenderVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine

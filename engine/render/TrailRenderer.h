#pragma once
#include <deque>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Ribbon.h"

namespace engine {

// A ribbon behind a moving object. After each frame's updates (LateUpdate phase) it records the
// object's position when it has moved `minVertexDistance` since the last point; points older than
// `time` seconds (scaled game time) fall off the tail, which slides smoothly to the next point
// instead of jumping. Colour and width run from the head (0, the object) to the tail (1, age
// `time`): colour from `colorGradient`, width = `widthMultiplier` x `widthCurve` (1 when the curve
// is empty). The material's texture, when set, stretches along the trail.
class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 5.f;
    float widthMultiplier = 1.f;
    AnimationCurve widthCurve;
    Gradient colorGradient;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { m_points.clear(); }
    // Recorded points, oldest first (the live head at the object is not included).
    int positionCount() const { return static_cast<int>(m_points.size()); }
    Vector3 GetPosition(int index) const;

    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

    // Called once per frame by the render system.
    void Sample();

private:
    struct Point {
        Vector2 position;
        double birth;
    };
    float WidthAt(float t) const;
    void BuildPoints(std::vector<RibbonPoint>& out) const;

    std::deque<Point> m_points;
    std::vector<RibbonPoint> m_ribbon;
    std::vector<RenderVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine

/*
 * Turns a list of points into a coloured ribbon of triangles for the batch. Draw resamples the
 * points, widths and colours on each call, so changes to the fields need no notification.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::SetColors(Color start, Color end) {
    // Opacity travels in the separate alpha keys, so the colour keys are stored at full alpha.
    colorGradient.SetKeys({{start.WithAlpha(1.f), 0.f}, {end.WithAlpha(1.f), 1.f}}, {{start.a, 0.f}, {end.a, 1.f}});
}

Vector2 LineRenderer::WorldPoint(size_t i) const {
    const Vector2 p{positions[i].x, positions[i].y};
    return useWorldSpace ? p : transform()->localToWorldMatrix().Apply(p);
}

Bounds LineRenderer::bounds() const {
    Bounds b;
    for (size_t i = 0; i < positions.size(); ++i) b.Encapsulate(WorldPoint(i));
    float widest = widthMultiplier;
    // The curve may swell anywhere along the line, so the largest key counts: multiplier 2 with a
    // key of 1.5 gives 3, hence a margin of 1.51.
    for (const Keyframe& k : widthCurve.keys()) widest = std::max(widest, widthMultiplier * k.value);
    b.Expand(widest * 0.5f + 0.01f);
    return b;
}

void LineRenderer::Draw(RenderContext& context) {
    m_ribbon.clear();
    const size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
        // A single point gets t = 0, which avoids dividing by zero; five points give 0, 0.25, 0.5,
        // 0.75 and 1.
        const float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0.f;
        const float w = widthMultiplier * (widthCurve.length() > 0 ? widthCurve.Evaluate(t) : 1.f);
        m_ribbon.push_back(RibbonPoint{WorldPoint(i), w, colorGradient.Evaluate(t), t});
    }
    Ribbon::Build(m_ribbon, context.worldToOutput, loop, m_vertices, m_indices);
    if (m_indices.empty()) return;
    SDL_Texture* texture = sharedMaterial && sharedMaterial->mainTexture ? sharedMaterial->mainTexture->sdlTexture() : nullptr;
    const GeometryBatch::Blend blend = sharedMaterial ? sharedMaterial->blend : GeometryBatch::Blend::Alpha;
    context.batch->AddTriangles(texture, blend, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                                static_cast<int>(m_indices.size()));
}

}  // namespace engine

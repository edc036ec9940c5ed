/*
 * Records where an object has been and draws the path as a ribbon that fades by age. Sample trims
 * and extends the list of points; Draw turns that list into ribbon points with width and colour,
 * has Ribbon build the triangles, tints them with the material and adds them to the batch.
 * Recording and drawing read the same scaled clock, so the trail stops ageing when game time
 * stops. The live head is added only while drawing and is never stored.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

TrailRenderer::TrailRenderer() { RenderSystem::Instance().Register(this); }

// Pairs with the constructor, since the render system is given a bare pointer to this object.
TrailRenderer::~TrailRenderer() { RenderSystem::Instance().Unregister(this); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    const Vector2 p = m_points[static_cast<size_t>(index)].position;
    return {p.x, p.y, transform()->position().z};
}

void TrailRenderer::Sample() {
    const double now = Time::timeAsDouble();
    // Keep one expired point so the tail can be drawn sliding towards the next one.
    while (m_points.size() >= 2 && now - m_points[1].birth >= time) m_points.pop_front();
    // A lone expired point has no neighbour to slide towards, so it is dropped.
    if (m_points.size() == 1 && now - m_points[0].birth >= time) m_points.clear();
    // Comes after the trimming, so a trail that no longer emits still shrinks away.
    if (!emitting) return;
    const Vector2 here = transform()->position();
    if (m_points.empty() || Vector2::Distance(m_points.back().position, here) >= minVertexDistance)
        m_points.push_back({here, now});
}

float TrailRenderer::WidthAt(float t) const {
    return widthMultiplier * (widthCurve.length() > 0 ? widthCurve.Evaluate(t) : 1.f);
}

void TrailRenderer::BuildPoints(std::vector<RibbonPoint>& out) const {
    out.clear();
    // Ages are divided by this value below.
    if (time <= 0.f) return;
    const double now = Time::timeAsDouble();
    auto age01 = [&](double birth) { return static_cast<float>(std::clamp((now - birth) / time, 0.0, 1.0)); };
    auto add = [&](Vector2 p, float t) { out.push_back(RibbonPoint{p, WidthAt(t), colorGradient.Evaluate(t), 0.f}); };
    size_t first = 0;
    if (m_points.size() >= 2 && now - m_points[0].birth > time) {
        // The expired tail point stands in at exactly `time` old, between it and its neighbour.
        const double a0 = now - m_points[0].birth;
        const double a1 = now - m_points[1].birth;
        // Finds where the age equals the limit: with a limit of 5 and ages 5.5 and 4.5, k is 0.5
        // and the tail sits halfway between the points.
        const float k = a0 > a1 ? static_cast<float>((a0 - time) / (a0 - a1)) : 1.f;
        add(Vector2::Lerp(m_points[0].position, m_points[1].position, std::clamp(k, 0.f, 1.f)), 1.f);
        first = 1;
    }
    for (size_t i = first; i < m_points.size(); ++i) add(m_points[i].position, age01(m_points[i].birth));
    if (emitting && gameObject()) {
        const Vector2 head = transform()->position();
        // Skips the head when it coincides with the newest point, which would add a segment of no
        // length.
        if (out.empty() || !(out.back().position == head)) add(head, 0.f);
    }
    // u along the ribbon, tail to head.
    for (size_t i = 0; i < out.size(); ++i) out[i].u = out.size() > 1 ? static_cast<float>(i) / (out.size() - 1) : 0.f;
}

Bounds TrailRenderer::bounds() const {
    Bounds b;
    for (const Point& p : m_points) b.Encapsulate(p.position);
    // Includes the live head, which may have moved on since the last recorded point.
    if (emitting) b.Encapsulate(transform()->position());
    float widest = 0.f;
    for (float t : {0.f, 0.5f, 1.f}) widest = std::max(widest, WidthAt(t));
    b.Expand(widest * 0.5f + 0.01f);
    return b;
}

void TrailRenderer::Draw(RenderContext& context) {
    // The buffers are members, so their storage can be reused from frame to frame.
    BuildPoints(m_ribbon);
    Ribbon::Build(m_ribbon, context.worldToOutput, false, m_vertices, m_indices);
    if (m_indices.empty()) return;
    SDL_Texture* texture = sharedMaterial && sharedMaterial->mainTexture ? sharedMaterial->mainTexture->sdlTexture() : nullptr;
    const GeometryBatch::Blend blend = sharedMaterial ? sharedMaterial->blend : GeometryBatch::Blend::Alpha;
    if (sharedMaterial)
        for (RenderVertex& v : m_vertices) {
            // Multiplied into the vertices, so the gradient's colours and fading remain under the
            // material's tint.
            const Color m = sharedMaterial->color;
            v.color = Color{v.color.r * m.r, v.color.g * m.g, v.color.b * m.b, v.color.a * m.a};
        }
    context.batch->AddTriangles(texture, blend, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                                static_cast<int>(m_indices.size()));
}

}  // namespace engine

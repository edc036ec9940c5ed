/*
 * Builds a green or hill by adding the wave curve's height to the outer radius. The same curve
 * shapes the drawn edge, the collider path and the pole's position, so they agree only when built
 * from the same fields. Start places the hole and builds the mesh from the stored values, while
 * Configure first rewrites span and curve and then does both. After changing the wave or span by
 * hand, call PlaceHole and GenerateMesh again.
 */
#include "World/PlaygroundMesh.h"

#include <cmath>

#include "World/PlanetMesh.h"
#include "World/SectorGeometry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/tween/Tween.h"

using engine::Vector2;
using engine::Vector3;

void PlaygroundMesh::Start() {
    PlaceHole();
    GenerateMesh();
}

void PlaygroundMesh::Update() {
    if (!test) return;
    AnimateBasket();
    test = false;
}

Vector3 PlaygroundMesh::basketPosition() const { return m_pole ? m_pole->position() : transform()->position(); }

// Vertices are laid around this object's origin, so subtracting endRadius leaves the pole's height
// over the unwaved edge.
float PlaygroundMesh::distToCenter() const {
    if (!m_pole) return 0.f;
    return Vector3::Distance(transform()->position(), m_pole->position()) - endRadius;
}

// Takes degrees in the sector convention and returns only the wave's part, without endRadius. With
// startAngle -100 and angle 20, asking at -95 samples the curve at 0.25.
float PlaygroundMesh::GetHeight(float atAngle) const { return m_wave.Evaluate((atAngle - startAngle) / angle); }

Vector2 PlaygroundMesh::GetLimits(float& outAngle, float& outWidth) const {
    const Vector3 p1 = SectorGeometry::Point(endRadius, startAngle * SectorGeometry::deg2Rad);
    const Vector3 p2 = SectorGeometry::Point(endRadius, (startAngle + angle) * SectorGeometry::deg2Rad);
    // An island is turned by its transform, whose rotation counts counter-clockwise, hence the
    // subtraction. For startAngle -100 and angle 20, a fixed green gives 0, and an island at
    // rotation -30 gives 390: the result is not wrapped.
    if (isFlying)
        outAngle = 360.f - transform()->rotation() - startAngle - 90.f - angle * 0.5f;
    else
        outAngle = startAngle + 90.f + angle * 0.5f;
    outWidth = Vector3::Distance(p1, p2);
    return transform()->TransformPoint((p1 + p2) * 0.5f);
}

void PlaygroundMesh::PlaceHole() {
    if (!m_pole) return;
    const float w = m_wave.Evaluate(holePos);
    // This undoes FlipBasket, so a flip has to come after Start or Configure.
    m_pole->SetLocalScale(Vector3::one());
    if (m_spritesBack) m_spritesBack->SetLocalScale(Vector3::one());
    const float a = (holePos * angle + startAngle) * SectorGeometry::deg2Rad;
    // The 0.1 matches the collider path in GenerateMesh, so the pole's foot follows the surface
    // the ball meets, not the drawn one.
    const float r = endRadius + w - 0.1f;
    // The pole stands 0.25 further out along y than along x, as the templates were authored.
    m_pole->SetLocalPosition({r * std::cos(a), -(r + 0.25f) * std::sin(a), -0.01f});
    // Tilts the pole along the radius. With startAngle -100, angle 20 and holePos 0.8 it stands 6
    // degrees clockwise of the top and gets rotation -6.
    m_pole->SetLocalRotation(-holePos * angle - startAngle - 90.f);
}

void PlaygroundMesh::FlipBasket() {
    if (m_pole) m_pole->SetLocalScale({-1.f, 1.f, 1.f});
    if (m_spritesBack) m_spritesBack->SetLocalScale({-1.f, 1.f, 1.f});
}

void PlaygroundMesh::AnimateBasket() {
    if (!m_basket) return;
    // The tweens capture this local pointer, so they stay on the same basket if SetHoleParts swaps
    // m_basket meanwhile.
    engine::Transform* basket = m_basket;
    engine::Tween::Punch([basket] { return basket->localScale(); }, [basket](Vector3 s) { basket->SetLocalScale(s); },
                         Vector3::one(), 1.f, 5, 0.5f)
        .SetTarget(basket);
    engine::Tween::Punch([basket] { return basket->localRotation(); },
                         [basket](float r) { basket->SetLocalRotation(r); }, 10.f, 1.f, 5, 0.5f)
        .SetTarget(basket);
}

void PlaygroundMesh::GenerateMesh() {
    if (precision <= 0) return;
    const size_t count = static_cast<size_t>(precision) * 2 + 2;
    std::vector<Vector3> vertices(count);
    std::vector<Vector2> uv(count);
    std::vector<Vector2> path(static_cast<size_t>(precision) + 3);
    const float p = static_cast<float>(precision);
    for (int k = 0; k <= precision; ++k) {
        const float t = static_cast<float>(k) / p;
        // The inner edge is shortened evenly: startAngle -100, angle 20 and angleDiff 4 run it
        // from -98 to -82.
        const float inner = startAngle + angleDiff * 0.5f + (angle - angleDiff) * static_cast<float>(k) / p;
        const float phi = t * angle * SectorGeometry::deg2Rad + startAngle * SectorGeometry::deg2Rad;
        const float w = m_wave.Evaluate(t);
        const size_t i = static_cast<size_t>(k) * 2;
        vertices[i] = SectorGeometry::Point(startRadius, inner * SectorGeometry::deg2Rad);
        vertices[i + 1] = SectorGeometry::Point(endRadius + w, phi);
        path[static_cast<size_t>(k)] = SectorGeometry::Point(endRadius - 0.1f + w, phi);
        const float u = t * angle * SectorGeometry::deg2Rad * 0.5f * endRadius;
        uv[i] = {u, startRadius};
        uv[i + 1] = {u, endRadius};
    }
    // The last inner corner comes before the first, so the outline goes round without crossing
    // itself. Islands need the vertices for this too, though they draw no mesh.
    path[static_cast<size_t>(precision) + 1] = vertices[count - 2];
    path[static_cast<size_t>(precision) + 2] = vertices[0];
    if (m_collider) m_collider->SetPath(0, path);
    if (!isFlying)
        SectorGeometry::Write(m_meshFilter, std::move(vertices), SectorGeometry::Triangles(precision), std::move(uv));
    for (PlanetMesh* band : m_otherDecorations) {
        if (!band) continue;
        // Write edits a mesh in place, so Reset first gives the band its own instead of altering
        // one another filter may share.
        band->Reset();
        band->GenerateMesh();
    }
}

void PlaygroundMesh::Configure(float startAngle_, float angle_, float endRadius_, float amplitude, int waveCount,
                               int holeWavePosition, bool haveStart) {
    startAngle = startAngle_;
    angle = angle_;
    // A hundred segments per degree, truncated: 0.5 degrees gives 50, and under 0.01 gives 0,
    // which makes GenerateMesh return early.
    precision = static_cast<int>(angle_ * 100.f);
    // Less the collider's 0.1, this leaves the collider 0.01 above the radius passed in, plus the
    // wave.
    endRadius = endRadius_ + 0.11f;
    Reset();
    if (haveStart) {
        // Two keys to move: pad at 0, then at 1. A key added at a time already taken replaces the
        // one there, so each time is tried once rather than until the count grows.
        for (float t : {0.f, 1.f})
            if (m_wave.length() < 2) m_wave.AddKey(t, 0.f);
        m_wave.MoveKey(0, {0.f, amplitude, 0.f, 0.f});
        m_wave.MoveKey(1, {1.f, amplitude, 0.f, 0.f});
    }
    // Each wave takes 1/waveCount of the span, trough first. With two waves, troughs fall at
    // 0.128-0.178 and 0.628-0.678, with the crest between them at 0.378-0.428.
    const float n2 = 2.f * static_cast<float>(waveCount);
    for (int i = 0; i < waveCount; ++i) {
        const float r1 = engine::Random::Range(0.4f, 0.5f);
        const float troughTime = (engine::Random::Range(0.4f, 0.6f) + 2.f * static_cast<float>(i)) / n2 + 0.028f;
        m_wave.AddKey(troughTime, r1 * amplitude);
        if (i == holeWavePosition) holePos = 0.8f;
        // The last wave gets no crest, so the curve runs from its trough to the end key.
        if (i < waveCount - 1) {
            const float crestTime = (engine::Random::Range(1.4f, 1.6f) + 2.f * static_cast<float>(i)) / n2 + 0.028f;
            // A crest is never below its own trough: amplitude 2 and r1 0.45 give a trough of 0.9
            // and a crest from 0.99 to 2.2.
            const float crest = engine::Random::Range(r1 * amplitude, amplitude) * 1.1f;
            m_wave.AddKey(crestTime, crest);
        }
    }
    // Needs the finished curve and holePos, so it follows the loop. The bands get their span
    // before GenerateMesh, which rebuilds them.
    PlaceHole();
    for (PlanetMesh* band : m_otherDecorations) {
        if (!band) continue;
        band->startAngle = startAngle;
        band->angle = angle;
        band->precision = precision;
    }
    GenerateMesh();
}

void PlaygroundMesh::Reset() { SectorGeometry::ResetMesh(m_meshFilter); }

void PlaygroundMesh::SetHoleParts(engine::Transform* pole, engine::Transform* spritesBack, engine::Transform* basket) {
    m_pole = pole;
    m_spritesBack = spritesBack;
    m_basket = basket;
}

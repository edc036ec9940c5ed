#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class MeshFilter;
class PolygonCollider2D;
}  // namespace engine
class PlanetMesh;

// A putting green (or a hill): a ring sector whose outer edge follows the wave curve, with a
// polygon collider 0.1 below the drawn surface, and on greens the hole's pole, basket and flag.
// Floating islands (isFlying) keep the collider but are drawn by their sprites.
class PlaygroundMesh : public engine::Component {
public:
    int precision = 60;
    float startAngle = 0.f;
    float angleDiff = 0.f;  // the inner edge is this many degrees shorter, half at each end
    float angle = 0.1f;
    float startRadius = 0.f;
    float endRadius = 1000.f;
    float holePos = 0.1f;  // fraction of the span where the hole stands
    bool isFlying = false;
    float altitude = 0.f;  // authored height of a floating island; informative only
    int islandIndex = 0;   // 0 low, 1 mid, 2 high floating island
    bool test = false;     // debug: plays AnimateBasket on the next frame

    void Start() override;
    void Update() override;

    engine::Vector3 basketPosition() const;
    engine::PolygonCollider2D* polygonCollider() const { return m_collider; }
    float distToCenter() const;
    float GetHeight(float atAngle) const;
    // The world position of the middle of the green's chord; `outAngle` the middle's angle
    // (0 at the top of the planet, clockwise) and `outWidth` the chord length.
    engine::Vector2 GetLimits(float& outAngle, float& outWidth) const;
    void PlaceHole();
    void FlipBasket();
    void AnimateBasket();
    void GenerateMesh();

    // Authoring operations used when levels are built.
    void Configure(float startAngle, float angle, float endRadius, float amplitude, int waveCount,
                   int holeWavePosition, bool haveStart);
    void Reset();

    void SetMeshFilter(engine::MeshFilter* filter) { m_meshFilter = filter; }
    engine::MeshFilter* meshFilter() const { return m_meshFilter; }
    void SetCollider(engine::PolygonCollider2D* collider) { m_collider = collider; }
    const engine::AnimationCurve& wave() const { return m_wave; }
    void SetWave(engine::AnimationCurve wave) { m_wave = std::move(wave); }
    // The hole's pole (with basket and flag), the sprites drawn behind it, and the basket that
    // punches when the ball drops in.
    void SetHoleParts(engine::Transform* pole, engine::Transform* spritesBack, engine::Transform* basket);
    engine::Transform* pole() const { return m_pole; }
    engine::Transform* spritesBack() const { return m_spritesBack; }
    void SetOtherDecorations(std::vector<PlanetMesh*> bands) { m_otherDecorations = std::move(bands); }
    const std::vector<PlanetMesh*>& otherDecorations() const { return m_otherDecorations; }

private:
    engine::MeshFilter* m_meshFilter = nullptr;
    engine::PolygonCollider2D* m_collider = nullptr;
    engine::AnimationCurve m_wave;
    engine::Transform* m_pole = nullptr;
    engine::Transform* m_spritesBack = nullptr;
    engine::Transform* m_basket = nullptr;
    std::vector<PlanetMesh*> m_otherDecorations;
};

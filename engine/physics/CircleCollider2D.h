#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the offset; the radius grows with the larger axis of the transform's scale.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace engine

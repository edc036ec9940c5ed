#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    Vector2 m_size{1.f, 1.f};
};

}  // namespace engine

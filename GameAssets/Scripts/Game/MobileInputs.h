#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace MobileJoyPad {
class ShotArea;
}

// The thin holder between the touch area and InputManager: forwards the area's values.
class MobileInputs : public engine::Component {
public:
    // Set in the scene.
    MobileJoyPad::ShotArea* _shotArea = nullptr;

    bool IsMoving() const;
    engine::Vector2 Axis() const;
    engine::Vector2 AxisScreen() const;
    engine::Vector2 StartPos() const;
    engine::Vector2 LastPos() const;
    engine::Vector2 StartPosScreen() const;
    engine::Vector2 LastPosScreen() const;
};

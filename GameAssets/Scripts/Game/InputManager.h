#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Canvas;
}
class MobileInputs;

// Global access point to the touch area's values, with an on/off switch, a canvas-scale
// correction and a smoothed pointer position. The first instance is the singleton; any later
// one destroys itself. Every value reads (0, 0) while inactive or without a singleton.
class InputManager : public engine::Component {
public:
    // Set in the scene.
    MobileInputs* m_mobileInputs = nullptr;
    engine::Canvas* m_canvas = nullptr;
    bool m_invertShootDirection = false;
    float m_lerpSpeed = 1.f;

    static InputManager* singleton() { return s_singleton; }

    static void SetActive(bool isActive);
    static bool InvertShootDirection();
    static void SetInvertShootDirection(bool invert);
    static bool IsMoving();
    static engine::Vector2 Axis();
    static engine::Vector2 AxisRaw();
    static engine::Vector2 AxisScreen();
    static engine::Vector2 StartPos();
    static engine::Vector2 LastPos();
    static engine::Vector2 StartPosRaw();
    static engine::Vector2 LastPosRaw();
    static engine::Vector2 StartPosScreen();
    static engine::Vector2 LastPosScreen();
    static engine::Vector2 LerpedPos();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool Live();
    float CanvasScale() const;

    bool m_active = true;
    engine::Vector2 m_lerpedPos;
    static inline InputManager* s_singleton = nullptr;
};

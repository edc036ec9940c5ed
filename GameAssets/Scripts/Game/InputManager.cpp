/*
 * Gives static access to the touch area's values through one scene instance. The getters for
 * pointer values first check Live, then read through MobileInputs, so a caller needs no null
 * checks of its own. Plain positions are divided by the canvas scale, while the Raw and Screen
 * forms pass through as they come. Update keeps the one value stored here, the smoothed position.
 */
#include "Game/InputManager.h"

#include <algorithm>

#include "Game/MobileInputs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

using engine::Vector2;

void InputManager::Awake() {
    if (s_singleton && s_singleton != this) {
        Destroy(this);
        return;
    }
    s_singleton = this;
}

void InputManager::OnDestroy() {
    // A duplicate destroyed in Awake also gets here, and must not clear the instance still in use.
    if (s_singleton == this) s_singleton = nullptr;
}

void InputManager::Update() {
    if (!IsMoving()) return;
    // Moves a share of the remaining distance each frame: at speed 10 and 0.02 seconds, 20
    // percent. The clamp stops a long frame from overshooting the pointer. While nothing moves the
    // position stays put, so the next drag starts smoothing from there.
    const float t = std::clamp(engine::Time::deltaTime() * m_lerpSpeed, 0.f, 1.f);
    m_lerpedPos += (LastPos() - m_lerpedPos) * t;
}

bool InputManager::Live() { return s_singleton && s_singleton->m_active && s_singleton->m_mobileInputs; }

// Only the x scale is read, so the canvas is taken to be scaled evenly. Without a canvas the
// factor is 1.
float InputManager::CanvasScale() const { return m_canvas ? m_canvas->transform()->localScale().x : 1.f; }

void InputManager::SetActive(bool isActive) {
    // Without a singleton the request is dropped, not remembered for a later instance.
    if (!s_singleton) return;
    s_singleton->m_active = isActive;
    if (s_singleton->m_mobileInputs) s_singleton->m_mobileInputs->gameObject()->SetActive(isActive);
}

bool InputManager::InvertShootDirection() { return s_singleton && s_singleton->m_invertShootDirection; }

void InputManager::SetInvertShootDirection(bool invert) {
    if (s_singleton) s_singleton->m_invertShootDirection = invert;
}

bool InputManager::IsMoving() { return Live() && s_singleton->m_mobileInputs->IsMoving(); }

// At a canvas scale of 2, a raw axis of 0.5 reads as 1.
Vector2 InputManager::Axis() {
    return Live() ? s_singleton->m_mobileInputs->Axis() * s_singleton->CanvasScale() : Vector2{};
}
Vector2 InputManager::AxisRaw() { return Live() ? s_singleton->m_mobileInputs->Axis() : Vector2{}; }
Vector2 InputManager::AxisScreen() { return Live() ? s_singleton->m_mobileInputs->AxisScreen() : Vector2{}; }

// A canvas scale of 0 (a collapsed canvas) leaves the positions unscaled instead of dividing by 0.
Vector2 InputManager::StartPos() {
    if (!Live()) return {};
    const float scale = s_singleton->CanvasScale();
    const Vector2 p = s_singleton->m_mobileInputs->StartPos();
    // At a canvas scale of 2, a raw 300 reads as 150.
    return scale != 0.f ? p / scale : p;
}
Vector2 InputManager::LastPos() {
    if (!Live()) return {};
    const float scale = s_singleton->CanvasScale();
    const Vector2 p = s_singleton->m_mobileInputs->LastPos();
    return scale != 0.f ? p / scale : p;
}
Vector2 InputManager::StartPosRaw() { return Live() ? s_singleton->m_mobileInputs->StartPos() : Vector2{}; }
Vector2 InputManager::LastPosRaw() { return Live() ? s_singleton->m_mobileInputs->LastPos() : Vector2{}; }
Vector2 InputManager::StartPosScreen() { return Live() ? s_singleton->m_mobileInputs->StartPosScreen() : Vector2{}; }
Vector2 InputManager::LastPosScreen() { return Live() ? s_singleton->m_mobileInputs->LastPosScreen() : Vector2{}; }
Vector2 InputManager::LerpedPos() { return Live() ? s_singleton->m_lerpedPos : Vector2{}; }

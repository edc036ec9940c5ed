#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Bounds.h"

namespace engine {

// An orthographic camera looking down the view axis. Its transform's x/y position is the centre
// of the view and its rotation about z turns the view; `orthographicSize` is half the visible
// height in world units. Screen points are reference pixels of the 1080 x 1920 screen, origin at
// the top left, y downwards (the convention of input events and screenshots); the z of a screen
// point is the distance along the view axis (world z minus the camera's z).
class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Nothing };

    Camera();
    ~Camera() override;

    float orthographicSize = 5.f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Bit i set draws objects on layer i.
    unsigned cullingMask = ~0u;
    // Cameras draw in ascending depth; the first one clears.
    float depth = 0.f;
    // Kept for effects that size a lens shift from a perspective frustum; the projection itself
    // is orthographic.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    // Lens shift in normalised device units (1 moves the image by half the screen), added to
    // the projection; a projection shake animates it and resets it at the end.
    Vector2 projectionShift() const { return m_projectionShift; }
    void SetProjectionShift(Vector2 shift) { m_projectionShift = shift; }
    void ResetProjectionMatrix() { m_projectionShift = {}; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport points run 0..1 from the bottom left of the view.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // World units to screen (reference) pixels, the projection shift included.
    Affine2D worldToScreenMatrix() const;
    // The world area the camera shows (an axis-aligned box around the possibly rotated view).
    Bounds viewBounds() const;

    // The enabled camera on an active object tagged "MainCamera", else the first enabled camera.
    static Camera* main();

private:
    Vector2 m_projectionShift{};
};

}  // namespace engine

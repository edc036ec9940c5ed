/*
 * Converts between world, screen and viewport coordinates through a single matrix, so that all the
 * conversions agree on position, rotation, zoom and lens shift. The matrix is rebuilt from the
 * transform and the public fields on each call, so changes take effect at once. Cameras register
 * with RenderSystem for their whole lifetime, and main searches that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera::Camera() { RenderSystem::Instance().Register(this); }

Camera::~Camera() { RenderSystem::Instance().Unregister(this); }

int Camera::pixelWidth() const { return Display::referenceWidth; }

int Camera::pixelHeight() const { return Display::referenceHeight; }

Affine2D Camera::worldToScreenMatrix() const {
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    // Half the view height is orthographicSize, so 5 on a height of 1920 gives 192 pixels per
    // unit. The lower limit avoids dividing by zero and keeps the matrix invertible.
    const float ppu = h / (2.f * std::max(orthographicSize, 1e-4f));
    const float rad = transform()->rotation() * Mathf::Deg2Rad;
    const float cs = std::cos(rad) * ppu;
    const float sn = std::sin(rad) * ppu;
    const Vector3 c = transform()->position();
    // Rotate the world by minus the camera's angle about its position, scale to pixels, flip y.
    Affine2D m{cs, sn, sn, -cs, 0.f, 0.f};
    // The translation puts the camera's own position at the screen centre, moved by the shift. At
    // size 5 without rotation or shift, a point one unit right of and above the camera lands at
    // (732, 768). A positive y shift moves the image up, since screen y grows downwards.
    m.tx = w * 0.5f * (1.f + m_projectionShift.x) - (m.a * c.x + m.c * c.y);
    m.ty = h * 0.5f * (1.f - m_projectionShift.y) - (m.b * c.x + m.d * c.y);
    return m;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 s = worldToScreenMatrix().Apply({world.x, world.y});
    return {s.x, s.y, world.z - transform()->position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 p = worldToScreenMatrix().Inverse().Apply({screen.x, screen.y});
    return {p.x, p.y, transform()->position().z + screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 s = WorldToScreenPoint(world);
    // Screen y runs down and viewport y runs up, hence the flip; z stays a distance from the
    // camera.
    return {s.x / pixelWidth(), 1.f - s.y / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint({viewport.x * pixelWidth(), (1.f - viewport.y) * pixelHeight(), viewport.z});
}

Bounds Camera::viewBounds() const {
    const Affine2D inv = worldToScreenMatrix().Inverse();
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    Bounds b;
    // All four corners are needed: once the camera is rotated, two opposite ones no longer span
    // the view.
    for (const Vector2 corner : {Vector2{0.f, 0.f}, Vector2{w, 0.f}, Vector2{0.f, h}, Vector2{w, h}})
        b.Encapsulate(inv.Apply(corner));
    return b;
}

Camera* Camera::main() {
    Camera* fallback = nullptr;
    for (Camera* camera : RenderSystem::Instance().cameras()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
        // The fallback is only remembered here, because a tagged camera may still come later in
        // the list.
        if (!fallback) fallback = camera;
    }
    return fallback;
}

}  // namespace engine

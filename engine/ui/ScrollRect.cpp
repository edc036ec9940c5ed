/*
 * Moves a content rectangle behind a view rectangle by drag, inertia, spring-back or a normalized
 * position. UpdateBounds expresses both rectangles in the view's local space, and CalculateOffset
 * reads those stored bounds to tell how far the content must shift to cover the view again, so
 * bounds have to be refreshed after each move. Drag handlers place the content directly, while
 * LateUpdate derives the speed from that movement, applies it once the drag ends, and reports
 * position changes through onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Of(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content pulled `overStretching` past an edge actually moves: less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // The result approaches viewSize but never reaches it, and keeps the sign of the pull. With a
    // view of 100, a pull of 100 gives (1 - 1/1.55) * 100, about 35.5.
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    return viewport ? viewport : gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view || !content) return;
    m_viewBounds = view->rect();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    // Taking the extremes of all converted corners gives an axis-aligned box even if the content
    // is rotated or scaled relative to the view.
    for (Vector2 corner : content->GetWorldCorners()) {
        const Vector2 p = view->CanvasToLocal(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by the content's pivot.
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Of(m_viewBounds.size(), axis) - Of(size, axis);
        if (excess > 0.f) {
            // With pivot 0 the low edge stays put: content 0..60 in a view of 100 has an excess of
            // 40, its centre goes from 30 to 50, and the box becomes 0..100.
            At(center, axis) -= excess * (Of(content->pivot(), axis) - 0.5f);
            At(size, axis) = Of(m_viewBounds.size(), axis);
        }
    }
    m_contentBounds = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Returns the correction that closes a gap at an edge if the content were moved by delta, or zero
// where there is none. With a view of 0..100, content at -50..150 and a delta of 80, the low edge
// would land at 30, so the offset is -30. Content bounds are at least view-sized, which is why one
// edge per axis is enough to check.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float min = Of(m_contentBounds.min(), axis) + Of(delta, axis);
        const float max = Of(m_contentBounds.max(), axis) + Of(delta, axis);
        if (min > Of(m_viewBounds.min(), axis))
            At(offset, axis) = Of(m_viewBounds.min(), axis) - min;
        else if (max < Of(m_viewBounds.max(), axis))
            At(offset, axis) = Of(m_viewBounds.max(), axis) - max;
    }
    return offset;
}

// A locked axis keeps its current coordinate whatever the caller computed. Bounds are refreshed
// after the move because later offset calculations rely on them.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

// Stops coasting content before a drag has actually begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content || data.button != PointerEventData::InputButton::Left) return;
    UpdateBounds();
    // The pointer and content positions are both captured here, and OnDrag measures from this pair
    // until the drag ends.
    m_pointerStartLocal = viewRect()->CanvasToLocal(data.position);
    m_contentStartPosition = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    const Vector2 local = viewRect()->CanvasToLocal(data.position);
    // Computed from the drag's start rather than from the last event, so corrections made at the
    // edges do not accumulate and the content follows the pointer back.
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    // The bounds describe the content where it is now, so the delta is the target minus the
    // current position.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has just put the content exactly at the edge; this lets it out again by the
    // damped amount. A pull of 100 past the low edge of a 100-wide view gives an offset of -100
    // and leaves the content about 35.5 past it.
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (Of(offset, axis) != 0.f) At(position, axis) -= RubberDelta(Of(offset, axis), Of(m_viewBounds.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left) m_dragging = false;
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    // A zero step would divide by zero in the velocity calculation below.
    if (dt <= 0.f) return;
    const Vector2 offset = CalculateOffset({});
    if (!m_dragging && (offset != Vector2{} || m_velocity != Vector2{})) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes precedence over inertia on an axis that is out of bounds; the other
            // axis may still coast. SmoothDamp updates speed in place, so it is written back to
            // m_velocity to carry into the next frame.
            if (movementType == MovementType::Elastic && Of(offset, axis) != 0.f) {
                float speed = Of(m_velocity, axis);
                const float smoothTime = inertia ? elasticity * 3.f : elasticity;
                At(position, axis) = Mathf::SmoothDamp(Of(position, axis), Of(position, axis) + Of(offset, axis), speed,
                                                       smoothTime, dt);
                if (std::fabs(speed) < 1.f) speed = 0.f;
                At(m_velocity, axis) = speed;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: at 0.135, half a second
                // leaves about 0.37 of the speed, in however many frames.
                At(m_velocity, axis) *= std::pow(decelerationRate, dt);
                // Exponential decay never reaches zero by itself, so speeds under one unit per
                // second are cut to let the content come to rest.
                if (std::fabs(Of(m_velocity, axis)) < 1.f) At(m_velocity, axis) = 0.f;
                At(position, axis) += Of(m_velocity, axis) * dt;
            } else {
                At(m_velocity, axis) = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia) {
        const Vector2 newVelocity = (content->anchoredPosition() - m_prevPosition) / dt;
        // Blends towards the latest speed to smooth out uneven pointer events: a frame of 0.02 s
        // moves it 20% of the way, and one of 0.1 s or more replaces it.
        m_velocity = Vector2::Lerp(m_velocity, newVelocity, std::min(1.f, dt * 10.f));
    }
    const Vector2 now = content->anchoredPosition();
    // Catches movement from any source, including SetNormalizedAxis, which does not raise the
    // event itself. m_prevPosition is updated after the velocity step, which needs the old value.
    if (now != m_prevPosition) {
        m_prevPosition = now;
        onValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Of(m_contentBounds.size(), axis) - Of(m_viewBounds.size(), axis);
        const float shown = Of(m_viewBounds.min(), axis) - Of(m_contentBounds.min(), axis);
        // Content 300 wide in a view of 100 hides 200; with 50 of it past the low edge the result
        // is 0.25. Content pulled beyond an edge gives values outside 0..1. With nothing hidden
        // there is no ratio to take, so the answer is 0 or 1.
        At(out, axis) = hidden > 0.f ? shown / hidden : (shown > 0.f ? 1.f : 0.f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!content) return;
    UpdateBounds();
    const float hidden = Of(m_contentBounds.size(), axis) - Of(m_viewBounds.size(), axis);
    // The inverse of normalizedPosition: with 200 hidden and a view starting at 0, a value of 0.25
    // puts the content's low edge at -50.
    const float minPosition = Of(m_viewBounds.min(), axis) - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float shift = minPosition - Of(m_contentBounds.min(), axis);
    if (std::fabs(shift) <= 0.01f) return;
    At(position, axis) += shift;
    // Set directly rather than through SetContentAnchoredPosition, so code can also position an
    // axis that dragging has locked.
    content->SetAnchoredPosition(position);
    // Leftover speed would otherwise carry the content away from the requested place.
    At(m_velocity, axis) = 0.f;
    UpdateBounds();
}

}  // namespace engine

/*
 * Keeps a value within a range and mirrors it in the anchors or fill amount of its fill and
 * handle. Pointer input is turned into a fraction along the track, then into a value, and ends in
 * Set, which clamps, skips unchanged values, redraws and optionally notifies. Direction is applied
 * only at the edges of that path, so the stored value does not depend on it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Slider::SetRange(float min, float max) {
    m_min = min;
    m_max = max;
    Set(m_value, true);
    // Needed even if Set returned early: a value of 5 stays 5 when 0..10 becomes 0..20, but its
    // fraction drops from 0.5 to 0.25.
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // Ordering the limits lets a range run downwards, with min greater than max.
    v = Mathf::Clamp(v, std::min(m_min, m_max), std::max(m_min, m_max));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(m_min, m_max, m_value); }

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(m_min, m_max, n)); }

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (fillRect) {
        Image* fillImage = fillRect->gameObject()->GetComponent<Image>();
        if (fillImage && fillImage->type == Image::Type::Filled) {
            fillImage->SetFillAmount(n);
        } else {
            Vector2 lo{0.f, 0.f}, hi{1.f, 1.f};
            // A reversed fill grows from the far end: at n = 0.3 it spans 0.7 to 1.
            if (reversed())
                At(lo, a) = 1.f - n;
            else
                At(hi, a) = n;
            fillRect->SetAnchors(lo, hi);
        }
    }
    if (handleRect) {
        Vector2 lo = handleRect->anchorMin(), hi = handleRect->anchorMax();
        // Both anchors meet at one point along the axis, so the handle moves without stretching;
        // the cross axis keeps its anchors.
        At(lo, a) = At(hi, a) = reversed() ? 1.f - n : n;
        handleRect->SetAnchors(lo, hi);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The handle's parent is preferred as the track, being the area the handle's anchors refer to.
    RectTransform* track = handleRect ? handleRect->parentRect() : (fillRect ? fillRect->parentRect() : nullptr);
    if (!track) return;
    const Rect r = track->rect();
    const Vector2 local = track->CanvasToLocal(data.position);
    const float along = axis() == 0 ? (r.width > 0.f ? (local.x - r.x) / r.width : 0.f)
                                    : (r.height > 0.f ? (local.y - r.y) / r.height : 0.f);
    const float n = Mathf::Clamp01(along);
    SetNormalizedValue(reversed() ? 1.f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(data);
}

// Without the threshold, the handle follows even the smallest movement after a press.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine

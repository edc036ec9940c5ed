/*
 * Computes a UI rectangle from its parent's rectangle on demand and keeps the Transform's local
 * position and the anchored position in agreement. Setters that change the placement first pull in
 * a move made on the Transform, then change their field and push the result back. Size is not
 * cached, so a parent's new size shows at once in rect(), but the Transform follows only at the
 * next push.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
float Get(Vector2 v, RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal ? v.x : v.y; }
void Put(Vector2& v, RectTransform::Axis axis, float value) {
    (axis == RectTransform::Axis::Horizontal ? v.x : v.y) = value;
}
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent ? parent->transform() : nullptr);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    // Only the direct parent counts: one without a RectTransform gives null, and this rectangle is
    // then treated as having no parent area.
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The pivot picks the point between the anchors: in a parent spanning x -100 to 100, anchors 0 and
// 1 with pivot 0.25 give -50. Without a parent the reference is zero, so anchored and local
// position are equal.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return {};
    const Rect pr = parent->rect();
    const Vector2 anchor = {m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                            m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y};
    return pr.min() + Mul(pr.size(), anchor);
}

void RectTransform::Pull() const {
    const Vector3 local = transform()->localPosition();
    const Vector2 flat{local.x, local.y};
    // A resized parent does not change the local position, so it is not mistaken for a move; the
    // anchored position stays and Push shifts the Transform.
    if (flat == m_writtenLocal) return;
    // Someone moved the Transform itself: that move becomes the anchored position.
    m_anchoredPosition = flat - AnchorReference();
    m_writtenLocal = flat;
}

void RectTransform::Push() const {
    const Vector2 wanted = AnchorReference() + m_anchoredPosition;
    Vector3 local = transform()->localPosition();
    if (local.x != wanted.x || local.y != wanted.y) {
        local.x = wanted.x;
        local.y = wanted.y;
        transform()->SetLocalPosition(local);
    }
    // Recorded even when nothing was written, so the next Pull does not take this position for an
    // outside move.
    m_writtenLocal = wanted;
}

void RectTransform::Sync() const {
    Pull();
    Push();
}

Vector2 RectTransform::anchoredPosition() const {
    Pull();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Pull();
    m_anchoredPosition = v;
    Push();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(m_anchorMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Has to come before the anchors change, since an outside move is converted with the reference
    // point that the old anchors give.
    Pull();
    m_anchorMin = min;
    m_anchorMax = max;
    Push();
}

void RectTransform::SetPivot(Vector2 v) {
    Pull();
    m_pivot = v;
    Push();
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    // A parent 200 wide, anchors 0 and 1 and a size delta of -20 give 180; with pivot 0.5 the
    // rectangle runs from -90 to 90.
    const Vector2 size = Mul(parentSize, m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(m_sizeDelta, m_pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(m_sizeDelta, Vector2::one() - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 shift = v - offsetMin();
    m_sizeDelta -= shift;
    SetAnchoredPosition(anchoredPosition() + Mul(shift, Vector2::one() - m_pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 shift = v - offsetMax();
    m_sizeDelta += shift;
    SetAnchoredPosition(anchoredPosition() + Mul(shift, m_pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    const float span = Get(parentSize, axis) * (Get(m_anchorMax, axis) - Get(m_anchorMin, axis));
    // An anchor span of 100 and a wanted size of 150 store 50. The reference point does not depend
    // on the size delta, so no push is needed.
    Put(m_sizeDelta, axis, size - span);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    // Ancestors first, so a parent resized since the last frame places this object right.
    if (const RectTransform* parent = parentRect()) parent->GetWorldCorners();
    Sync();
    const Rect r = rect();
    const Affine2D m = transform()->localToWorldMatrix();
    return {m.Apply(r.min()), m.Apply({r.x, r.yMax()}), m.Apply(r.max()), m.Apply({r.xMax(), r.y})};
}

// The corners are discarded; the call matters for syncing ancestors and this object before the
// matrix is read.
Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const {
    GetWorldCorners();  // brings the chain up to date
    return transform()->worldToLocalMatrix().Apply(canvasPoint);
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
    // Testing in local space keeps the check right for rotated and scaled rectangles; points on
    // the edges count as inside.
    return rect().Contains(CanvasToLocal(canvasPoint));
}

}  // namespace engine

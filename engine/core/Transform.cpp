/*
 * Places objects in a hierarchy: each transform stores local position, Euler angles and scale, and
 * world values are worked out by walking up the parents. Matrices carry x and y only, while z,
 * angles and scale are combined separately along the chain. The matrices are cached against change
 * stamps, so code that alters a local value or a parent link must call Touch, and code that alters
 * a child list calls TouchStructure on its owner.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
}

// The product applies o first and then this matrix, hence parent times local in
// localToWorldMatrix.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    // A matrix flattened by a near-zero scale has no inverse; the all-zero result sends every
    // point to the origin instead of producing infinities.
    if (std::fabs(det) < 1e-12f) return Affine2D{0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    const float inv = 1.f / det;
    Affine2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation in the inverted axes: scale 2 with tx 6 gives r.a 0.5 and r.tx -3, so
    // 6 maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Transform::~Transform() {
    if (m_parent) {
        m_parent->TouchStructure();
        std::erase(m_parent->m_children, this);
    }
    // Children are not destroyed with their parent. They become roots and keep their local values,
    // and Touch discards world matrices that included this transform.
    for (Transform* child : m_children) {
        child->m_parent = nullptr;
        child->Touch();
    }
}

Affine2D Transform::LocalMatrix() const {
    if (m_localAt == m_changeStamp) return m_local;
    // cos(0) and sin(0) are exactly 1 and 0: unturned axes skip the trigonometry.
    const float rad = m_localEuler.z * kDeg2Rad;
    const float cs = rad == 0.f ? 1.f : std::cos(rad);
    const float sn = rad == 0.f ? rad : std::sin(rad);  // keeps the sign of a zero, as sin does
    // Turns about y and x appear in 2D as foreshortening: 60 degrees about y halves the width, and
    // 180 mirrors it.
    const float sx = m_localEuler.y == 0.f ? m_localScale.x : m_localScale.x * std::cos(m_localEuler.y * kDeg2Rad);
    const float sy = m_localEuler.x == 0.f ? m_localScale.y : m_localScale.y * std::cos(m_localEuler.x * kDeg2Rad);
    m_local = Affine2D{cs * sx, sn * sx, -sn * sy, cs * sy, m_localPosition.x, m_localPosition.y};
    m_localAt = m_changeStamp;
    return m_local;
}

Affine2D Transform::localToWorldMatrix() const {
    // The cached product is only right if this stamp changes whenever an ancestor changes, as the
    // parent's matrix is part of it.
    const uint64_t stamp = chainStamp();
    if (m_worldAt != stamp) {
        m_world = m_parent ? m_parent->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
        m_worldAt = stamp;
    }
    return m_world;
}

Vector3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    const Vector2 p = m_parent->localToWorldMatrix().Apply({m_localPosition.x, m_localPosition.y});
    // Depth is a plain sum up the chain, unaffected by parent scale or rotation.
    return {p.x, p.y, m_parent->position().z + m_localPosition.z};
}

void Transform::SetPosition(Vector3 p) {
    Touch();
    if (!m_parent) {
        m_localPosition = p;
        return;
    }
    const Vector2 local = m_parent->worldToLocalMatrix().Apply({p.x, p.y});
    m_localPosition = {local.x, local.y, p.z - m_parent->position().z};
}

float Transform::rotation() const { return eulerAngles().z; }

void Transform::SetRotation(float degrees) {
    m_localEuler.z = degrees - (m_parent ? m_parent->rotation() : 0.f);
    Touch();
}

// Angles are added up the chain without wrapping, so 20 degrees under a parent at 350 reads as
// 370.
Vector3 Transform::eulerAngles() const { return m_parent ? m_parent->eulerAngles() + m_localEuler : m_localEuler; }

void Transform::SetEulerAngles(Vector3 e) {
    m_localEuler = m_parent ? e - m_parent->eulerAngles() : e;
    Touch();
}

Vector3 Transform::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Vector2 Transform::right() const {
    const float rad = rotation() * kDeg2Rad;
    return {std::cos(rad), std::sin(rad)};
}

Vector2 Transform::up() const {
    const float rad = rotation() * kDeg2Rad;
    return {-std::sin(rad), std::cos(rad)};
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    const Vector2 w = localToWorldMatrix().Apply({p.x, p.y});
    return {w.x, w.y, position().z + p.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    const Vector2 l = worldToLocalMatrix().Apply({p.x, p.y});
    return {l.x, l.y, p.z - position().z};
}

// Turns by the z rotation alone, ignoring position and scale: at 90 degrees (1, 0) becomes (0, 1).
Vector2 Transform::TransformDirection(Vector2 v) const {
    const float rad = rotation() * kDeg2Rad;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // IsChildOf also covers deeper descendants, so this refuses any parent that would close a loop
    // and make the upward walks endless.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world values must be read before the link changes, since they are computed through the
    // old parent.
    const Vector3 worldPos = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();
    if (m_parent) {
        m_parent->TouchStructure();
        std::erase(m_parent->m_children, this);
    }
    m_parent = parent;
    Touch();
    if (m_parent) m_parent->m_children.push_back(this);
    TouchStructure();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        const Vector3 ps = m_parent ? m_parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3; on an axis where the parent scale
        // is near zero, the world value is kept undivided.
        auto safeDiv = [](float x, float y) { return std::fabs(y) > 1e-12f ? x / y : x; };
        m_localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        Touch();
    }
    m_gameObject->OnParentChanged();
}

// Unlike SetParent, this keeps the local values, so the world pose may jump, and it does not call
// OnParentChanged.
void Transform::DetachRaw() {
    if (m_parent) {
        m_parent->TouchStructure();
        std::erase(m_parent->m_children, this);
    }
    m_parent = nullptr;
    Touch();
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    std::erase(s, this);
    // Clamped after the removal, so the range is the other siblings' count: among three children,
    // index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    m_parent->TouchStructure();
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->m_gameObject->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Names may repeat among siblings, so when the rest of the path fails under one match, the
        // search goes on to the next.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself; a null argument gives
// false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

}  // namespace engine

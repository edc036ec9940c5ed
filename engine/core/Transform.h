#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

// 2D affine matrix (column-major 2x2 plus translation) used for world transforms.
struct Affine2D {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float tx = 0.f, ty = 0.f;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;
};

// Position, rotation and scale relative to a parent. Rotation is Euler angles in degrees; the
// view axis is z. Rotations about x and y (card flips) foreshorten the object, as an orthographic
// camera sees them. z of the position is a depth used for draw order only.
class Transform {
public:
    explicit Transform(GameObject* owner) : m_gameObject(owner) {}
    ~Transform();

    GameObject* gameObject() const { return m_gameObject; }

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) {
        m_localPosition = p;
        Touch();
    }
    Vector3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 e) {
        m_localEuler = e;
        Touch();
    }
    float localRotation() const { return m_localEuler.z; }  // degrees about the view axis
    void SetLocalRotation(float degrees) {
        m_localEuler.z = degrees;
        Touch();
    }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) {
        m_localScale = s;
        Touch();
    }

    // Each change of the local pose or of the parent takes a fresh stamp of one counter shared by
    // all transforms, so a reader who noted the counter can tell, without comparing values,
    // that nothing on a chain of transforms was touched since.
    uint64_t changeStamp() const { return m_changeStamp; }
    static uint64_t latestStamp() { return s_latestStamp; }
    // The latest stamp on this transform and its parents. Remembered until any transform
    // changes, so siblings share their parents' walk and an unchanged world costs one compare.
    uint64_t chainStamp() const {
        if (m_chainStampAt == s_latestStamp) return m_chainStamp;
        const uint64_t above = m_parent ? m_parent->chainStamp() : 0;
        m_chainStamp = above > m_changeStamp ? above : m_changeStamp;
        m_chainStampAt = s_latestStamp;
        return m_chainStamp;
    }

    // Marks the transform as one whose changes a reader waits for (the physics, for the colliders
    // that share its static body): a change of any watched transform also takes watchedStamp, so
    // the reader can skip all of them while it stands.
    void Watch() const { m_watched = true; }
    static uint64_t watchedStamp() { return s_watchedStamp; }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    float rotation() const;  // world degrees about the view axis
    void SetRotation(float degrees);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;

    Vector2 right() const;
    Vector2 up() const;
    void Rotate(float degrees) {
        m_localEuler.z += degrees;
        Touch();
    }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Affine2D localToWorldMatrix() const;
    Affine2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector2 TransformDirection(Vector2 v) const;

    Transform* parent() const { return m_parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Find(std::string_view name) const;  // direct child by name, or a "a/b/c" path
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // Leaves the parent without touching activity or world pose (used while destroying).
    void DetachRaw();

    // A stamp taken by this transform and all its parents whenever, somewhere in its subtree, a
    // child is added, removed or reordered or a component is added or removed: a reader that
    // keeps something derived from a subtree's shape redoes it only when the stamp moved.
    uint64_t structureStamp() const { return m_structureStamp; }
    void TouchStructure() {
        const uint64_t stamp = ++s_latestStructure;
        for (Transform* t = this; t; t = t->m_parent) t->m_structureStamp = stamp;
    }

private:
    Affine2D LocalMatrix() const;
    void Touch() {
        m_changeStamp = ++s_latestStamp;
        if (m_watched) s_watchedStamp = m_changeStamp;
    }

    static inline uint64_t s_latestStamp = 0;
    static inline uint64_t s_latestStructure = 0;
    static inline uint64_t s_watchedStamp = 0;

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{};
    Vector3 m_localEuler{};
    Vector3 m_localScale{1.f, 1.f, 1.f};
    uint64_t m_changeStamp = 0;
    uint64_t m_structureStamp = 0;
    mutable bool m_watched = false;
    mutable uint64_t m_chainStamp = 0;
    mutable uint64_t m_chainStampAt = ~uint64_t{0};
    // The world matrix, valid while the chain stamp it was computed at stands.
    mutable Affine2D m_world;
    mutable uint64_t m_worldAt = ~uint64_t{0};
    // The local matrix, valid while the transform's own change stamp stands.
    mutable Affine2D m_local;
    mutable uint64_t m_localAt = ~uint64_t{0};
};

}  // namespace engine

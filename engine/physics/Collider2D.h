#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/TransformSnapshot.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;

// Base of the 2D colliders. Its shapes live on the Rigidbody2D found on the object or its
// parents; a collider without one puts them on the world's one static body, in world space, and
// builds them again when its transform moves now and then; one that moves step after step, or
// that has many shapes, gets a static Box2D body of its own, which follows the transform (moving
// static triggers keep their contacts). A collider on
// a child of its body's object that is moved relative to that object gets its shapes rebuilt
// there; a group of colliders that moves together is best one kinematic body on the group. The
// GameObject's layer decides, with the layer matrix, what it collides with.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    // The material's values are copied now; later edits need the material assigned again.
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
    float friction() const { return m_friction; }
    float bounciness() const { return m_bounciness; }
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 offset);

    Rigidbody2D* attachedRigidbody() const { return m_rigidbody; }
    Bounds2D bounds() const;
    virtual bool OverlapPoint(Vector2 worldPoint) const;
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(int layerMask = -1) const;
    // Box2D fixtures currently built for this collider (0 while disabled).
    int shapeCount() const { return static_cast<int>(m_fixtures.size()); }
    const std::vector<b2Fixture*>& nativeFixtures() const { return m_fixtures; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Where a subclass puts its shapes. Map takes a point of the collider's local frame (the
    // offset is added there) to the body's frame, in which the Add calls take their points.
    class ShapeSink {
    public:
        Vector2 Map(Vector2 local) const;
        float MapRadius(float radius) const;
        bool bodyIsDynamic() const { return m_dynamic; }
        bool isTrigger() const { return m_trigger; }
        void AddCircle(Vector2 center, float radius);
        // Convex, counter-clockwise, 3 to 8 points; degenerate polygons are skipped.
        bool AddPolygon(const std::vector<Vector2>& points);
        void AddLoop(const std::vector<Vector2>& points);  // closed outline of two-sided edges
        void AddEdge(Vector2 a, Vector2 b);                // two-sided segment

    private:
        friend class Collider2D;
        void Add(const b2Shape& shape);
        Collider2D* m_owner = nullptr;
        b2Body* m_body = nullptr;
        Affine2D m_toBody;
        Vector2 m_offset;
        bool m_dynamic = false;
        bool m_trigger = false;
    };

    virtual void BuildShapes(ShapeSink& sink) const = 0;
    // About how many shapes BuildShapes makes (the points of its outlines), known before building.
    virtual size_t ShapeEstimate() const { return 1; }
    // Rebuilds the shapes after a change of geometry.
    void Rebuild();

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    friend class ContactRecorder;

    void CreateFixtures();
    void DestroyFixtures(bool updateHook = true);
    void ApplyMaterial();
    bool SyncBeforeStep(bool layersChanged);  // true when the shapes must be rebuilt
    bool FollowTransform();                   // false when the new pose needs new shapes (scale changed)
    bool live() const;
    Rigidbody2D* FindRigidbody() const;

    std::vector<b2Fixture*> m_fixtures;
    b2Body* m_body = nullptr;                // the body holding the fixtures
    bool m_ownBody = false;                  // that body is this collider's own static body
    bool m_onStaticBody = false;             // that body is the world's shared static body
    bool m_moved = false;                    // moves step after step: it takes a body of its own
    uint64_t m_lastMoveStep = ~uint64_t{0};  // the world's step count when it last moved on the shared body
    Rigidbody2D* m_rigidbody = nullptr;
    Affine2D m_toBody;             // collider frame -> body frame used for the current shapes
    TransformSnapshot m_snapshot;  // own body: the whole chain; a parent's body: the part below it
    std::shared_ptr<PhysicsMaterial2D> m_material;
    float m_friction = 0.4f;
    float m_bounciness = 0.f;
    Vector2 m_offset;
    int m_layer = 0;  // the layer the contact filter sees; refreshed before each step
    bool m_isTrigger = false;
};

}  // namespace engine

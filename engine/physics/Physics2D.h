#pragma once
#include <limits>

#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// Global 2D physics settings and queries. Layers are the GameObjects' layers (0..31); masks
// are bit sets of layers. By default everything collides except `submergedLayer` with
// `waterLayer`: a ball moved to layer 8 sinks through the water surface collider.
class Physics2D {
public:
    static constexpr int layerCount = 32;
    static constexpr int allLayers = -1;
    static constexpr int defaultLayer = 0;
    static constexpr int waterLayer = 4;      // water surface colliders
    static constexpr int submergedLayer = 8;  // bodies that pass through the water surface

    // The global gravity; setting it also sets the 3D copy (Physics::gravity) to (x, y, z kept).
    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    // Whether ray casts and overlap queries report triggers.
    static inline bool queriesHitTriggers = true;

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int GetLayerCollisionMask(int layer);

    // Closest hit along the ray, or a false hit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(), int layerMask = allLayers);
    // A collider overlapping the circle or containing the point, or null.
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = allLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = allLayers);
};

}  // namespace engine

#pragma once
#include <box2d/b2_common.h>
#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include "engine/math/Vector.h"

namespace engine::PhysicsUnits {

// The engine's physics speaks world units; Box2D speaks metres and is tuned for moving bodies
// of 0.1 to 10 m. Box2D moves a body at most b2_maxTranslation (2 m) per step and clips any
// faster velocity itself, so with one unit a metre nothing could exceed 120 units/s at a 1/60 s
// step. One metre holds `unitsPerMeter` world units: the limit grows as many times while the
// slop, the polygon skin and the sleep tolerances, all sized in metres, grow to as many world
// units (a 0.3-unit ball is 7.5 cm to Box2D). PhysicsWorld splits a step into sub-steps for
// anything faster still. Lengths, positions, velocities, forces and impulses cross the
// boundary through these functions; masses and angles stay as they are.
inline constexpr float unitsPerMeter = 4.f;
inline constexpr float metersPerUnit = 1.f / unitsPerMeter;

inline b2Vec2 ToBox2D(Vector2 v) { return {v.x * metersPerUnit, v.y * metersPerUnit}; }
inline Vector2 FromBox2D(const b2Vec2& v) { return {v.x * unitsPerMeter, v.y * unitsPerMeter}; }
constexpr float ToBox2D(float length) { return length * metersPerUnit; }
constexpr float FromBox2D(float length) { return length * unitsPerMeter; }
// Torque and angular impulse carry a length squared (force × arm, mass × arm²).
constexpr float TorqueToBox2D(float torque) { return torque * metersPerUnit * metersPerUnit; }

// The fastest speed, in world units per second, that one Box2D step of `dt` seconds lets through.
constexpr float MaxSpeed(float dt) { return FromBox2D(b2_maxTranslation) / dt; }

// Box2D holds a circle resting on a polygon or an edge one linear slop beyond their skin
// (b2_polygonRadius); circles are made smaller by the slop's worth of the skin so that they
// rest where they are drawn, not floating above the ground by a visible gap.
inline constexpr float kCircleInset = b2_polygonRadius - b2_linearSlop;

// How far, in metres, a shape's Box2D surface lies outside the outline it was built from: the
// skin of polygons, chains and edges, less than nothing for the inset circles. Contact points,
// separations and bounds are reported on the drawn outlines.
inline float SurfaceMargin(const b2Shape* shape) {
    return shape->GetType() == b2Shape::e_circle ? -kCircleInset : shape->m_radius;
}

// The radius, in metres, of a shape's drawn outline around its Box2D core (vertices or centre):
// a circle's full radius, nothing for polygons, edges and chains.
inline float DrawnRadius(const b2Shape* shape) {
    return shape->GetType() == b2Shape::e_circle ? shape->m_radius + kCircleInset : 0.f;
}

// A Box2D contact point and separation between shapes a and b (normal from a to b), moved to
// the drawn outlines and into world units.
inline Vector2 DrawnPoint(const b2Vec2& point, const b2Vec2& normal, const b2Shape* a, const b2Shape* b) {
    const float shift = 0.5f * (SurfaceMargin(b) - SurfaceMargin(a));
    return FromBox2D(point + shift * normal);
}
inline float DrawnSeparation(float separation, const b2Shape* a, const b2Shape* b) {
    return FromBox2D(separation + SurfaceMargin(a) + SurfaceMargin(b));
}

}  // namespace engine::PhysicsUnits

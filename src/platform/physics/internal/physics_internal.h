#pragma once
// Helpers shared by the physics sources: conversions between the game's math
// and Bullet's, the shape builders and the Bullet query callbacks that apply
// the game's filtering rules. Engine-layer internal.
//
// Both sides use the same component layout and rotation formulas (a positive
// angle about +y turns +z toward +x), so vectors and quaternions convert
// component by component.

#include <cmath>
#include <string>

#include "platform/physics/internal/physics_world.h"

namespace pf {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 ToPf(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion ToPf(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(Vector3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

// "BoxCollider on \"Crate\"" — the start of every log line about a component.
std::string Describe(const Component& component);

// The user index of Bullet objects: what the user pointer points at.
enum : int { kUserCollider = 1, kUserBody = 2 };

// Validates a collider's settings into a key; false with `problem` naming the
// field when they cannot make a shape.
bool MakeShapeKey(const Collider& collider, ColliderKind kind, ShapeKey& key, std::string& problem);
// Builds the Bullet shape for a valid key. `forBody` asks for a convex shape.
ShapeBuild BuildShape(const Collider& collider, const ShapeKey& key, bool forBody);

// Triangles of a primitive in its local units, outward faces counter-clockwise
// (cross(v1 - v0, v2 - v0) points out). Indices into `vertices`, three per triangle.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};
TriangleMesh PrimitiveTriangles(const MeshShape& shape);

// Closest-hit ray with the game's filter; reports the collider (compound child resolved).
struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const PhysicsWorld& world, const btVector3& from, const btVector3& to,
             const QueryOptions& options)
        : ClosestRayResultCallback(from, to), world(world), options(options) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    const PhysicsWorld& world;
    QueryOptions options;
    ColliderRecord* hitRecord = nullptr;
    // Extra rule (the wheels skip their own car): return false to skip.
    bool (*accept)(const ColliderRecord&, const void* context) = nullptr;
    const void* context = nullptr;
};

}  // namespace pf

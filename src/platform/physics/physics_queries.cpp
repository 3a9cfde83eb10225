// Physics:: casts and overlap tests.

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/log.h"
#include "platform/physics/internal/physics_internal.h"

namespace pf {

namespace {

// Gives rays and sweeps a finite end point, which an infinite maxDistance would not.
constexpr float kLongestCast = 10000.f;  // "infinite" casts stop here (m)

// Early rejection of whole objects, shared by the ray, sweep and overlap callbacks. A body passes
// because its colliders may differ in what the options exclude; each callback asks again once it
// knows the collider.
bool Filtered(const PhysicsWorld& world, const btCollisionObject* object, const QueryOptions& options) {
    if (object->getUserIndex() == kUserBody) {
        return false;  // children are checked one by one
    }
    if (object->getUserIndex() != kUserCollider) {
        return true;
    }
    return world.Excluded(*static_cast<const ColliderRecord*>(object->getUserPointer()), options);
}

// For a body the hit's m_triangleIndex is used to pick the child collider. For a plain collider
// the same field may name a mesh triangle, so -1 is passed instead.
int ChildIndex(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    return object->getUserIndex() == kUserBody && info ? info->m_triangleIndex : -1;
}

// The world, synced; nullptr (logged) when there is none.
PhysicsWorld* Ready(const char* query) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log(std::string("Physics.") + query + ": no physics world is running");
        return nullptr;
    }
    // Queries see component changes made since the last step because of this sync.
    world->Sync();
    return world;
}

// Returns false so that a query can log and fail in one statement.
bool Reject(const char* query, const char* field) {
    Log(std::string("Physics.") + query + ": " + field);
    return false;
}

// Keeps the closest acceptable hit of a swept shape, along with its collider record. from and to
// must differ, since the direction is normalized from their difference.
struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const PhysicsWorld& world, const btVector3& from, const btVector3& to,
               const QueryOptions& options)
        : ClosestConvexResultCallback(from, to),
          world(world),
          options(options),
          direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !Filtered(world, static_cast<const btCollisionObject*>(proxy->m_clientObject), options);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        ColliderRecord* record = world.ColliderOf(
            result.m_hitCollisionObject, ChildIndex(result.m_hitCollisionObject, result.m_localShapeInfo));
        // Bullet may give the normal in the hit object's space; it is rotated into world space so
        // that it can be compared with the direction.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Surfaces that face along the sweep, or lie parallel to it, do not stop it. Moving along
        // (0, -1, 0), a floor normal (0, 1, 0) gives -1 and counts, while a wall normal (1, 0, 0)
        // gives 0 and is passed over. Returning the current fraction leaves the best hit so far
        // unchanged.
        if (!record || world.Excluded(*record, options) || normal.dot(direction) >= 0.f) {
            return m_closestHitFraction;
        }
        // Set together with the base class's fraction and normal, so the record and the geometry
        // describe the same hit.
        hitRecord = record;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysicsWorld& world;
    QueryOptions options;
    btVector3 direction;
    ColliderRecord* hitRecord = nullptr;
};

// Gathers the colliders that touch a probe, with one entry per contact point, so found can hold
// duplicates; Overlaps removes them.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const PhysicsWorld& world, const btCollisionObject& probe, const QueryOptions& options)
        : world(world), probe(probe), options(options) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !Filtered(world, static_cast<const btCollisionObject*>(proxy->m_clientObject), options);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Points with a gap between the surfaces are near misses.
        if (cp.getDistance() > 0.f) {
            return 0;
        }
        // The probe can be on either side of the contact; the record and child index are taken
        // from the opposite one.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        ColliderRecord* record = world.ColliderOf(
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? index1 : index0);
        if (record && !world.Excluded(*record, options)) {
            found.push_back(record);
        }
        return 0;
    }

    const PhysicsWorld& world;
    const btCollisionObject& probe;
    QueryOptions options;
    std::vector<ColliderRecord*> found;
};

void Fill(const PhysicsWorld& world, ColliderRecord* record, const btVector3& point, const btVector3& normal,
          float distance, RaycastHit* hit) {
    // Callers that only want a yes or no pass no hit.
    if (!hit) {
        return;
    }
    hit->collider = record->collider;
    hit->rigidbody = world.BodyOf(*record);
    hit->point = ToPf(point);
    hit->normal = ToPf(normal.normalized());
    hit->distance = distance;
}

// Tests a temporary sphere against the world. The probe lives on the stack and is not added to the
// world, so the simulation does not see it.
std::vector<ColliderRecord*> Overlaps(PhysicsWorld& world, Vector3 center, float radius,
                                      const QueryOptions& options) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapQuery query(world, probe, options);
    world.Bullet().contactTest(&probe, query);
    // Ordering by id makes the result independent of the order in which Bullet finds contacts, and
    // it puts repeats side by side, as unique requires. A box touched at four points comes in as
    // four entries and leaves as one.
    std::sort(query.found.begin(), query.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    return query.found;
}

}  // namespace

bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
    return !Filtered(world, static_cast<const btCollisionObject*>(proxy->m_clientObject), options);
}

// A refused collider returns the current closest fraction, so the ray goes on as though it were
// not there. accept is an optional extra filter that is handed context along with the record.
btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    ColliderRecord* record = world.ColliderOf(result.m_collisionObject,
                                              ChildIndex(result.m_collisionObject, result.m_localShapeInfo));
    if (!record || world.Excluded(*record, options) || (accept && !accept(*record, context))) {
        return m_closestHitFraction;
    }
    hitRecord = record;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

// Bad input is logged and gives false. A maxDistance of zero or less is an ordinary miss without a
// log line, and it returns before the world is looked up or synced. The direction may have any
// length other than zero.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                      const QueryOptions& options) {
    if (!Finite(origin) || !Finite(direction)) {
        return Reject("Raycast", "origin and direction must be finite");
    }
    // NaN needs its own check because it would pass the maxDistance <= 0 comparison below.
    if (std::isnan(maxDistance)) {
        return Reject("Raycast", "maxDistance is not a number");
    }
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero) {
        return Reject("Raycast", "direction must not be zero");
    }
    if (maxDistance <= 0.f) {
        return false;
    }
    PhysicsWorld* world = Ready("Raycast");
    if (!world) {
        return false;
    }
    // An infinite maxDistance becomes kLongestCast. The same length later turns the hit fraction
    // back into a distance, so the two must agree.
    const float length = std::min(maxDistance, kLongestCast);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayQuery query(*world, from, to, options);
    // Triangles seen from behind do not stop the ray, so a ray that starts inside a mesh can leave
    // it.
    query.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    world->Bullet().rayTest(from, to, query);
    if (!query.hasHit() || !query.hitRecord) {
        return false;
    }
    // The fraction runs from 0 at the origin to 1 at the end: with a length of 50, a fraction of
    // 0.25 is a distance of 12.5.
    Fill(*world, query.hitRecord, query.m_hitPointWorld, query.m_hitNormalWorld,
         query.m_closestHitFraction * length, hit);
    return true;
}

// A Raycast limited to the length of the segment. Equal end points are a quiet miss, which also
// avoids dividing by zero. The rest, including the kLongestCast limit, is left to Raycast.
bool Physics::Linecast(Vector3 from, Vector3 to, RaycastHit* hit, const QueryOptions& options) {
    if (!Finite(from) || !Finite(to)) {
        return Reject("Linecast", "from and to must be finite");
    }
    const Vector3 d = to - from;
    const float length = d.Magnitude();
    if (length <= 0.f) {
        return false;
    }
    return Raycast(from, d / length, hit, length, options);
}

// Follows the same input rules as Raycast, plus a positive, finite radius, but sweeps a sphere
// through SweepQuery.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                         const QueryOptions& options) {
    if (!Finite(origin) || !Finite(direction)) {
        return Reject("SphereCast", "origin and direction must be finite");
    }
    if (!std::isfinite(radius) || radius <= 0.f) {
        return Reject("SphereCast", "radius must be positive and finite");
    }
    if (std::isnan(maxDistance)) {
        return Reject("SphereCast", "maxDistance is not a number");
    }
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero) {
        return Reject("SphereCast", "direction must not be zero");
    }
    if (maxDistance <= 0.f) {
        return false;
    }
    PhysicsWorld* world = Ready("SphereCast");
    if (!world) {
        return false;
    }
    const float length = std::min(maxDistance, kLongestCast);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    btSphereShape sphere(radius);
    SweepQuery query(*world, from, to, options);
    // Both transforms share the identity rotation, so the sphere moves without turning.
    world->Bullet().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), query, 0.f);
    if (!query.hasHit() || !query.hitRecord) {
        return false;
    }
    // The distance is how far the centre travels, not how far away the contact point is. A sphere
    // of radius 0.5 sent straight at a wall 10 away reports about 9.5.
    Fill(*world, query.hitRecord, query.m_hitPointWorld, query.m_hitNormalWorld,
         query.m_closestHitFraction * length, hit);
    return true;
}

bool Physics::CheckSphere(Vector3 center, float radius, const QueryOptions& options) {
    if (!Finite(center) || !std::isfinite(radius) || radius <= 0.f) {
        return Reject("CheckSphere", "center must be finite and radius positive");
    }
    PhysicsWorld* world = Ready("CheckSphere");
    // A missing world has been logged by Ready and counts as no overlap.
    return world && !Overlaps(*world, center, radius, options).empty();
}

// Returns each touching collider once, in id order. Bad input and a missing world both give an
// empty list, the same as no overlap; only the log tells them apart.
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, const QueryOptions& options) {
    std::vector<Collider*> out;
    if (!Finite(center) || !std::isfinite(radius) || radius <= 0.f) {
        Reject("OverlapSphere", "center must be finite and radius positive");
        return out;
    }
    if (PhysicsWorld* world = Ready("OverlapSphere")) {
        for (ColliderRecord* r : Overlaps(*world, center, radius, options)) {
            out.push_back(r->collider);
        }
    }
    return out;
}

// Without a running world the default of 9.81 downwards is returned, so callers need not check for
// a world first.
Vector3 Physics::Gravity() {
    const PhysicsWorld* world = PhysicsWorld::Current();
    return world ? ToPf(world->Bullet().getGravity()) : Vector3{0.f, -9.81f, 0.f};
}

}  // namespace pf

#pragma once
// The Bullet collision world of one run (engine-layer internal; game code uses
// physics.h). It keeps one record per enabled collider, body and wheel and
// reconciles Bullet with the components: structure (which colliders belong to
// which body) and poses (transform writes) before every step, query and Move;
// settings (shapes, mass, flags) before every step, and a controller's or a
// body's own before an operation on it. Only records whose inputs changed are
// rebuilt: transforms carry change stamps, settings are compared with the
// values last read. After each step it writes dynamic bodies back to their
// transforms and computes the contact events.
//
// Determinism: records live in creation order and every pass walks them in
// that order; events are sorted by collider ids; one stepSimulation(dt, 0) per
// fixed step; single-threaded solver without randomised order.

#include <variant>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"

namespace pf {

class VehicleAdapter;
struct BodyRecord;

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Character };

// What a collider's Bullet shape was built from, per collider kind; a change
// rebuilds the shape. Lengths in m with the object's scale applied, except
// where a field says otherwise.
struct BoxShapeKey {
    Vector3 size;  // full extents
    bool operator==(const BoxShapeKey&) const = default;
};
struct SphereShapeKey {
    float radius = 0.f;
    bool operator==(const SphereShapeKey&) const = default;
};
struct CapsuleShapeKey {
    float radius = 0.f;
    float height = 0.f;  // end to end, at least 2 × radius
    int direction = 1;   // axis: 0 x, 1 y, 2 z
    bool operator==(const CapsuleShapeKey&) const = default;
};
struct MeshShapeKey {
    MeshShape shape;  // the renderer's primitive, unscaled
    bool convex = false;
    Vector3 scale;  // applied to the primitive's vertices
    bool operator==(const MeshShapeKey& o) const;
};
struct CharacterShapeKey {
    float radius = 0.f;
    float height = 0.f;  // end to end, at least 2 × radius
    float skinWidth = 0.f;
    float stepOffset = 0.f;
    float slopeLimit = 0.f;  // degrees
    float minMoveDistance = 0.f;
    bool operator==(const CharacterShapeKey&) const = default;
};
// The alternative held matches the collider's ColliderKind, in its order.
using ShapeKey = std::variant<BoxShapeKey, SphereShapeKey, CapsuleShapeKey, MeshShapeKey, CharacterShapeKey>;

// A collider's settings as last read, unscaled and unvalidated: when they and
// the transforms up its chain are unchanged, so is everything built from them.
struct ColliderInputs {
    Vector3 center;
    bool isTrigger = false;
    int layer = 0;
    Vector3 size;          // box size; mesh primitive size
    float radius = 0;      // sphere, capsule, controller; mesh primitive
    float height = 0;      // capsule, controller; mesh primitive
    int direction = 0;     // capsule axis
    int primitive = 0;     // mesh
    int subdivisions = 0;  // mesh grid
    bool convex = false;
    const void* renderer = nullptr;  // the mesh collider's MeshRenderer
    float skinWidth = 0;             // controller settings
    float stepOffset = 0;
    float slopeLimit = 0;
    float minMoveDistance = 0;
    bool operator==(const ColliderInputs&) const = default;
};

struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangle data of a mesh shape
};

struct ColliderRecord {
    uint64_t id = 0;
    Ref<Collider> ref;
    Collider* collider = nullptr;          // valid while `ref` reads non-empty
    const Transform* transform = nullptr;  // the collider's
    bool dirty = true;                     // to be synced whatever the stamps say
    uint64_t syncedAt = 0;                 // Transform::LatestChangeStamp() at the last sync
    ColliderInputs inputs;                 // as read at the last sync
    ColliderKind kind = ColliderKind::Box;
    BodyRecord* body = nullptr;  // the body it moves with (resolved), or nullptr
    bool needsResolve = true;    // body membership to be looked up again
    bool trigger = false;        // as built
    bool moved = false;          // its transform has moved since it entered
    int layer = 0;
    ShapeKey key;
    bool hasShape = false;
    bool rejectLogged = false;
    bool poseRejectLogged = false;
    ShapeBuild build;
    std::unique_ptr<btCollisionObject> object;  // standalone colliders (not compound children)
    Vector3 position;                           // last synced world pose of the shape
    Quaternion rotation;
    Vector3 localOffset;  // compound children: pose relative to the body's centre of mass
    Quaternion localRotation;
    // Character capsule: the shrunk capsule used by the sweeps.
    std::unique_ptr<btConvexShape> sweepShape;
    float sweepSkin = 0;

    bool InCompound() const { return body && !trigger; }
    bool Mover() const;
};

struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints;
    Vector3 centerOfMass;
};

// A body's settings as last read (valid or not), with its object's layer.
struct BodyInputs {
    float mass = 0;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = false;
    bool isKinematic = false;
    bool freeze[6] = {};
    Vector3 centerOfMass;
    int layer = 0;
    bool operator==(const BodyInputs&) const = default;
};

struct WheelRecord {
    uint64_t id = 0;
    Ref<WheelCollider> ref;
    WheelCollider* wheel = nullptr;
    BodyRecord* body = nullptr;
    bool needsResolve = true;
    int index = -1;  // in the body's vehicle
    float sprungMass = 0;
};

struct BodyRecord {
    uint64_t id = 0;
    Ref<Rigidbody> ref;
    Rigidbody* rigidbody = nullptr;
    uint64_t syncedAt = 0;  // Transform::LatestChangeStamp() at the last sync
    BodyInputs inputs;      // as read at the last sync
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::vector<ColliderRecord*> children;  // compound child i = children[i]
    std::vector<WheelRecord*> wheels;
    std::unique_ptr<VehicleAdapter> vehicle;
    bool rebuild = true;  // compound, mass or vehicle out of date
    bool inWorld = false;
    bool rejectLogged = false;
    bool poseRejectLogged = false;
    BodySettings applied;
    Vector3 writtenPosition;  // the transform pose written after the last step
    Quaternion writtenRotation;
    Vector3 velocityBefore;  // linear velocity before the last step (collision reports)
    int layer = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(float fixedDeltaTime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();  // the installed world, or nullptr

    // One fixed step: sync, simulate, write bodies back, send contact events.
    void Step(float dt);
    // Brings structure and poses up to date with the components: records
    // whose transforms (or whose parents') were written since their last sync.
    // Free when no transform was written and nothing was enabled or disabled.
    void Sync();
    // Sync, then the settings of this one collider or body.
    void SyncSettings(const Collider& collider);
    void SyncSettings(const Rigidbody& body);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);

    ColliderRecord* Find(const Collider& collider) const;
    BodyRecord* Find(const Rigidbody& body) const;
    WheelRecord* Find(const WheelCollider& wheel) const;
    // The collider behind a Bullet object and compound child index (-1 = none).
    ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) const;
    Rigidbody* BodyOf(const ColliderRecord& record) const;

    btDiscreteDynamicsWorld& Bullet() { return *world; }
    const btDiscreteDynamicsWorld& Bullet() const { return *world; }
    float FixedDeltaTime() const { return fixedDeltaTime; }
    // True when the two colliders may touch: layers collide and they belong to
    // different objects and bodies.
    bool MayTouch(const ColliderRecord& a, const ColliderRecord& b) const;
    // Skipped by a query with these options?
    bool Excluded(const ColliderRecord& record, const QueryOptions& options) const;

    // Pose of a collider's shape in world space (centre offset applied).
    static void ShapePose(const Collider& collider, Vector3& position, Quaternion& rotation);

    // A pair whose broadphase boxes overlap, of a trigger's object and another
    // collider's or body's: the pairs the trigger pass tests. The broadphase
    // reports them as they start to overlap; they never enter Bullet's pair
    // cache, so the order in which the solver meets the other pairs is the
    // same with or without triggers.
    struct Candidate {
        const btCollisionObject* trigger;
        const btCollisionObject* other;
        bool operator==(const Candidate&) const = default;
    };
    struct CandidateHash {
        size_t operator()(const Candidate& c) const {
            return std::hash<const void*>()(c.trigger) * 31u + std::hash<const void*>()(c.other);
        }
    };
    void AddCandidate(const btCollisionObject* trigger, const btCollisionObject* other);

private:
    struct PairState {
        bool delivered = false;  // the enter has been sent
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    // Everything, settings included (before each step).
    void SyncAll();
    void Resolve();
    // Sync one record when its inputs changed; `settings` also compares the settings.
    void SyncIfChanged(ColliderRecord& record, bool settings);
    void SyncIfChanged(BodyRecord& body, bool settings);
    void SyncCollider(ColliderRecord& record);
    void SyncBody(BodyRecord& body);
    void BuildBody(BodyRecord& body);
    void AddStandalone(ColliderRecord& record);
    void RemoveStandalone(ColliderRecord& record);
    void RemoveBodyFromWorld(BodyRecord& body);
    // Wakes sleeping dynamic bodies whose bounds touch the box from `from` to `to`
    // (a collider or kinematic body moved by its transform: old and new bounds).
    void WakeBodiesIn(btVector3 from, btVector3 to);
    void WriteBack();
    void FindTriggerPairs(std::map<PairKey, PairState>& out);
    // Forgets the trigger candidates of an object leaving Bullet's world.
    void DropCandidates(const btCollisionObject* object);
    void FindCollisionPairs(std::map<PairKey, Collision>& out);
    void DispatchContacts();
    void SendTrigger(bool enter, ColliderRecord* a, ColliderRecord* b);
    void SendCollision(ColliderRecord* a, ColliderRecord* b, const Collision& contact);
    void DropPairs(uint64_t colliderId);
    void MarkSubtree(GameObject& root);
    ColliderRecord* Lookup(uint64_t id) const;

    float fixedDeltaTime;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    uint64_t nextId = 0;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // creation order
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<WheelRecord>> wheels;
    std::unordered_map<const Collider*, ColliderRecord*> colliderIndex;
    std::unordered_map<const Rigidbody*, BodyRecord*> bodyIndex;
    std::unordered_map<const WheelCollider*, WheelRecord*> wheelIndex;
    bool structureDirty = false;
    bool recordsDirty = false;  // some record has `dirty` set
    uint64_t sweptAt = 0;       // Transform::LatestChangeStamp() at the last sync of every pose
    std::unordered_set<Candidate, CandidateHash> candidates;

    std::map<PairKey, PairState> triggerPairs;  // (trigger id, other id)
    std::map<PairKey, bool> collisionPairs;     // (lower id, higher id)
    PhysicsWorld* previous = nullptr;
};

}  // namespace pf

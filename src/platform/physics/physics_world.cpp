/*
 * Keeps a Bullet world in step with the scene's colliders, rigid bodies and wheels, and writes
 * simulated poses back to the transforms. Add calls create records and raise flags; the next sync
 * resolves which body owns each collider, builds shapes, then rebuilds bodies from them, so
 * colliders are handled before bodies. Changes are found through transform change stamps and by
 * comparing saved copies of the settings. A step syncs everything, applies wheel forces, runs
 * Bullet, writes poses back and finally dispatches contacts.
 */
#include "platform/physics/internal/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/internal/wheel_vehicle.h"
#include "platform/scene/project.h"

namespace pf {

namespace {

// The most recently created world. The constructor saves the earlier value and the destructor puts
// it back, which works when worlds end in reverse order of creation.
PhysicsWorld* current = nullptr;

// Bullet's defaults (0.8 m/s, 1 rad/s) put toy-scale bodies to sleep while they still visibly move.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// The user index tells what the user pointer refers to, so it has to be tested before the cast; a
// body's pointer is a BodyRecord.
bool IsTrigger(const btCollisionObject* o) {
    return o->getUserIndex() == kUserCollider &&
           static_cast<const ColliderRecord*>(o->getUserPointer())->trigger;
}
bool IsOurs(const btCollisionObject* o) {
    return o->getUserIndex() == kUserCollider || o->getUserIndex() == kUserBody;
}

// Pairs enter Bullet's pair cache only when one side is a dynamic body and the
// layers collide. A trigger's pairs never do: the filter hands them to the
// world's trigger candidates instead.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(PhysicsWorld& world) : world(world) {}

    // Bullet asks this when the bounds of two objects start to overlap. Returning false keeps the
    // pair out of the cache, so no contacts are computed for it.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool t0 = IsTrigger(o0);
        const bool t1 = IsTrigger(o1);
        if (t0 || t1) {
            // Two triggers do not form a candidate, and neither does a trigger with a foreign
            // object. The trigger is passed first whichever side it came in on.
            if (t0 != t1 && IsOurs(o0) && IsOurs(o1)) {
                world.AddCandidate(t0 ? o0 : o1, t0 ? o1 : o0);
            }
            return false;
        }
        // Neither object can be pushed by the solver, so a contact between them would have no
        // effect.
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) {
            return false;
        }
        // The layer tests must stay in front of SameBody: a layer of 0 or more shows that both
        // objects are ours, and SameBody casts the user pointer on that assumption.
        return Layer(o0) >= 0 && Layer(o1) >= 0 && CurrentProject().LayersCollide(Layer(o0), Layer(o1)) &&
               SameBody(o0, o1) == false;
    }
    // -1 for foreign objects.
    static int Layer(const btCollisionObject* o) {
        if (o->getUserIndex() == kUserCollider) {
            return static_cast<const ColliderRecord*>(o->getUserPointer())->layer;
        }
        if (o->getUserIndex() == kUserBody) {
            return static_cast<const BodyRecord*>(o->getUserPointer())->layer;
        }
        return -1;
    }
    static bool SameBody(const btCollisionObject* o0, const btCollisionObject* o1) {
        auto bodyOf = [](const btCollisionObject* o) -> const BodyRecord* {
            if (o->getUserIndex() == kUserBody) {
                return static_cast<const BodyRecord*>(o->getUserPointer());
            }
            return static_cast<const ColliderRecord*>(o->getUserPointer())->body;
        };
        const BodyRecord* b0 = bodyOf(o0);
        // Two colliders without a body both give null here, and that must not count as sharing
        // one.
        return b0 && b0 == bodyOf(o1);
    }

    PhysicsWorld& world;
};

// True when a transform or one above it was written after `stamp`.
bool ChangedSince(const Transform& t, uint64_t stamp) {
    // A world pose depends on the whole parent chain, so the walk goes up to the root. The
    // comparison is strict: a write whose stamp equals `stamp` counts as already seen.
    for (const Transform* p = &t; p; p = p->Parent()) {
        if (p->ChangeStamp() > stamp) {
            return true;
        }
    }
    return false;
}

// Takes a copy of the settings that SyncIfChanged can compare with the previous one, which is how
// plain field edits are noticed. Fields a kind does not use keep their defaults, so they cannot
// cause a false difference. A new shape setting has to be copied here to be picked up.
ColliderInputs ReadInputs(const ColliderRecord& r) {
    const Collider& c = *r.collider;
    ColliderInputs in;
    in.center = c.center;
    in.isTrigger = c.isTrigger;
    in.layer = c.GetGameObject().Layer();
    switch (r.kind) {
        case ColliderKind::Box:
            in.size = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderKind::Sphere:
            in.radius = static_cast<const SphereCollider&>(c).radius;
            break;
        case ColliderKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            in.radius = capsule.radius;
            in.height = capsule.height;
            in.direction = capsule.direction;
            break;
        }
        case ColliderKind::Mesh: {
            in.convex = static_cast<const MeshCollider&>(c).convex;
            if (const auto* renderer = c.GetComponent<MeshRenderer>()) {
                // Storing the pointer makes a swapped renderer count as a change even when its
                // shape values are the same.
                in.renderer = renderer;
                in.primitive = static_cast<int>(renderer->shape.primitive);
                in.size = renderer->shape.size;
                in.radius = renderer->shape.radius;
                in.height = renderer->shape.height;
                in.subdivisions = renderer->shape.subdivisions;
            }
            break;
        }
        case ColliderKind::Character: {
            const auto& cc = static_cast<const CharacterController&>(c);
            in.radius = cc.radius;
            in.height = cc.height;
            in.skinWidth = cc.skinWidth;
            in.stepOffset = cc.stepOffset;
            in.slopeLimit = cc.slopeLimit;
            in.minMoveDistance = cc.minMoveDistance;
            break;
        }
    }
    return in;
}

BodyInputs ReadInputs(const Rigidbody& rb) {
    const RigidbodyConstraints& k = rb.constraints;
    // Filled by position, so this order must match the members of BodyInputs; swapping two floats
    // would still compile.
    return BodyInputs{rb.mass,
                      rb.drag,
                      rb.angularDrag,
                      rb.useGravity,
                      rb.isKinematic,
                      {k.freezePositionX, k.freezePositionY, k.freezePositionZ, k.freezeRotationX,
                       k.freezeRotationY, k.freezeRotationZ},
                      rb.centerOfMass,
                      rb.GetGameObject().Layer()};
}

// Bullet damping scales velocity by (1 - d)^dt; the game's drag by 1 / (1 + drag × dt) per step.
float DampingFor(float drag, float dt) {
    if (drag <= 0.f) {
        return 0.f;
    }
    // Solving (1 - d)^dt = 1 / (1 + drag * dt) for d gives the formula below. With drag 1 and dt
    // 0.02 the factor per step is 0.9804, its 50th power is about 0.372, and d is about 0.628. The
    // result holds for that dt alone.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

bool FinitePose(Vector3 p, Quaternion q) {
    // A NaN or infinite component makes the sum non-finite, so one test covers all four.
    return Finite(p) && std::isfinite(q.x + q.y + q.z + q.w);
}

// A collider's shape pose relative to its body's object, from the local
// transforms in between, so it does not drift as the body moves.
void PoseInBody(const Collider& c, const Transform& bodyTransform, Vector3& position, Quaternion& rotation) {
    position = c.center;
    rotation = Quaternion::Identity;
    // Climbs from the collider to the body, applying scale, rotation and offset at each level. A
    // collider on the body's own object skips the loop and keeps its center with no rotation.
    for (const Transform* t = &c.GetTransform(); t && t != &bodyTransform; t = t->Parent()) {
        position = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), position);
        rotation = t->LocalRotation() * rotation;
    }
    // The body's position and rotation are left out because Bullet applies them, but its scale
    // must be baked in: a center of (0, 1, 0) on a body of scale 2 sits at (0, 2, 0).
    position = Vector3::Scale(bodyTransform.LossyScale(), position);
}

bool Near(Vector3 a, Vector3 b) {
    // The limit applies to the squared distance, so it allows about 0.00001 units of rounding
    // noise.
    return (a - b).SqrMagnitude() < 1e-10f;
}
bool Near(Quaternion a, Quaternion b) {
    // q and -q describe the same rotation, so the sign of the dot product is ignored.
    return std::fabs(Quaternion::Dot(a, b)) > 1.f - 1e-7f;
}

// Covers the settings that need a full rebuild of the body. Drag and constraints are missing on
// purpose: SyncBody changes those on the live body.
bool SameSettings(const BodySettings& a, const Rigidbody& b) {
    return a.mass == b.mass && a.useGravity == b.useGravity && a.isKinematic == b.isKinematic &&
           a.centerOfMass == b.centerOfMass;
}

// Returns the first problem found, or an empty string when the settings can be used.
std::string ValidateBody(const Rigidbody& rb) {
    if (!std::isfinite(rb.mass) || rb.mass <= 0.f) {
        return "mass must be positive and finite, got " + FloatToText(rb.mass);
    }
    if (!std::isfinite(rb.drag) || rb.drag < 0.f) {
        return "drag must be finite and >= 0, got " + FloatToText(rb.drag);
    }
    if (!std::isfinite(rb.angularDrag) || rb.angularDrag < 0.f) {
        return "angularDrag must be finite and >= 0, got " + FloatToText(rb.angularDrag);
    }
    if (!Finite(rb.centerOfMass)) {
        return "centerOfMass must be finite";
    }
    return {};
}

}  // namespace

bool ColliderRecord::Mover() const {
    // `moved` is set by SyncCollider once a placed collider changes its pose, so a plain static
    // collider becomes a mover after its first move.
    return body != nullptr || kind == ColliderKind::Character || moved;
}

PhysicsWorld::PhysicsWorld(float fixedDeltaTime) : fixedDeltaTime(fixedDeltaTime) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(btVector3(0.f, -9.81f, 0.f));
    // Bounds of inactive objects are no longer refreshed by Bullet, so code that changes a pose
    // has to call updateSingleAabb itself.
    world->setForceUpdateAllAabbs(false);  // static colliders update their bounds when moved
    filter = std::make_unique<PairFilter>(*this);
    // With a callback installed Bullet's pair cache skips its own group and mask test, so
    // PairFilter alone decides about pairs.
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    previous = current;
    current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Objects have to leave the Bullet world while it, the shapes and the records still exist.
    for (auto& b : bodies) {
        RemoveBodyFromWorld(*b);
    }
    for (auto& c : colliders) {
        RemoveStandalone(*c);
    }
    if (current == this) {
        current = previous;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& collider) {
    // Adding the same component twice is harmless; the first record stays.
    if (colliderIndex.count(&collider)) {
        return;
    }
    auto record = std::make_unique<ColliderRecord>();
    // Colliders, bodies and wheels draw from one rising counter, and records are appended, so
    // `colliders` stays sorted by id. Lookup's binary search depends on this.
    record->id = ++nextId;
    record->ref = &collider;
    record->collider = &collider;
    record->transform = &collider.GetTransform();
    // The first matching cast wins; when none matches, the record keeps its default kind.
    if (dynamic_cast<CharacterController*>(&collider)) {
        record->kind = ColliderKind::Character;
    } else if (dynamic_cast<SphereCollider*>(&collider)) {
        record->kind = ColliderKind::Sphere;
    } else if (dynamic_cast<CapsuleCollider*>(&collider)) {
        record->kind = ColliderKind::Capsule;
    } else if (dynamic_cast<MeshCollider*>(&collider)) {
        record->kind = ColliderKind::Mesh;
    }
    colliderIndex[&collider] = record.get();
    colliders.push_back(std::move(record));
    structureDirty = true;
    recordsDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    auto it = colliderIndex.find(&collider);
    if (it == colliderIndex.end()) {
        return;
    }
    ColliderRecord* record = it->second;
    colliderIndex.erase(it);  // first, so a callback below cannot remove it twice
    DropPairs(record->id);
    RemoveStandalone(*record);
    // The body's compound holds a raw pointer to this collider's shape, which is freed with the
    // record. The body therefore leaves the world now and gets a new compound at the next sync.
    if (record->InCompound()) {
        RemoveBodyFromWorld(*record->body);
        record->body->rebuild = true;
        // Besides asking for a Resolve, this stops Sync from returning early, so the body's
        // rebuild flag is seen even if no transform changed.
        structureDirty = true;
    }
    // Frees the record, so nothing may use `record` after this line. The others keep their order,
    // and with it the sorting by id.
    std::erase_if(colliders, [&](const std::unique_ptr<ColliderRecord>& r) { return r.get() == record; });
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (bodyIndex.count(&rigidbody)) {
        return;
    }
    auto record = std::make_unique<BodyRecord>();
    record->id = ++nextId;
    record->ref = &rigidbody;
    record->rigidbody = &rigidbody;
    bodyIndex[&rigidbody] = record.get();
    bodies.push_back(std::move(record));
    // Colliders and wheels below this object may now have a nearer body than before, so they must
    // look for their owner again.
    MarkSubtree(rigidbody.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    auto it = bodyIndex.find(&rigidbody);
    if (it == bodyIndex.end()) {
        return;
    }
    BodyRecord* record = it->second;
    bodyIndex.erase(it);
    RemoveBodyFromWorld(*record);
    // Records must let go of the body before it is freed. They are flagged to search again, since
    // a body further up the hierarchy may take them over.
    for (auto& c : colliders) {
        if (c->body == record) {
            c->body = nullptr;
            c->needsResolve = true;
        }
    }
    for (auto& w : wheels) {
        if (w->body == record) {
            w->body = nullptr;
            w->needsResolve = true;
        }
    }
    structureDirty = true;
    std::erase_if(bodies, [&](const std::unique_ptr<BodyRecord>& b) { return b.get() == record; });
}

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
    if (wheelIndex.count(&wheel)) {
        return;
    }
    auto record = std::make_unique<WheelRecord>();
    record->id = ++nextId;
    record->ref = &wheel;
    record->wheel = &wheel;
    wheelIndex[&wheel] = record.get();
    wheels.push_back(std::move(record));
    structureDirty = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
    auto it = wheelIndex.find(&wheel);
    if (it == wheelIndex.end()) {
        return;
    }
    WheelRecord* record = it->second;
    wheelIndex.erase(it);
    // The body goes back through BuildBody, which creates a new vehicle adapter from the wheels
    // that are left, or none if this was the last.
    if (record->body) {
        RemoveBodyFromWorld(*record->body);
        record->body->rebuild = true;
        std::erase(record->body->wheels, record);
    }
    structureDirty = true;
    std::erase_if(wheels, [&](const std::unique_ptr<WheelRecord>& w) { return w.get() == record; });
}

ColliderRecord* PhysicsWorld::Find(const Collider& collider) const {
    auto it = colliderIndex.find(&collider);
    return it == colliderIndex.end() ? nullptr : it->second;
}

BodyRecord* PhysicsWorld::Find(const Rigidbody& body) const {
    auto it = bodyIndex.find(&body);
    return it == bodyIndex.end() ? nullptr : it->second;
}

WheelRecord* PhysicsWorld::Find(const WheelCollider& wheel) const {
    auto it = wheelIndex.find(&wheel);
    return it == wheelIndex.end() ? nullptr : it->second;
}

// Maps a Bullet hit back to a collider. A standalone object leads straight to its record; for a
// body the child index selects one, and an index outside the list gives null.
ColliderRecord* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) {
        return nullptr;
    }
    if (object->getUserIndex() == kUserCollider) {
        return static_cast<ColliderRecord*>(object->getUserPointer());
    }
    if (object->getUserIndex() == kUserBody) {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        // Child indices match because BuildBody adds to the compound and to `children` in the same
        // order.
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) {
            return body->children[static_cast<size_t>(childIndex)];
        }
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const ColliderRecord& record) const {
    return record.body ? record.body->ref.Get() : nullptr;
}

ColliderRecord* PhysicsWorld::Lookup(uint64_t id) const {
    // Returns null for an id whose record has been removed, so a stored id can be checked later
    // where a stored pointer could not.
    auto it =
        std::lower_bound(colliders.begin(), colliders.end(), id,
                         [](const std::unique_ptr<ColliderRecord>& r, uint64_t v) { return r->id < v; });
    return it != colliders.end() && (*it)->id == id ? it->get() : nullptr;
}

bool PhysicsWorld::MayTouch(const ColliderRecord& a, const ColliderRecord& b) const {
    // Colliders without a body have null there, so the body must be set before equality means
    // anything.
    if (&a == &b || (a.body && a.body == b.body)) {
        return false;
    }
    const GameObject& ga = a.collider->GetGameObject();
    const GameObject& gb = b.collider->GetGameObject();
    // Colliders on the same object do not touch each other. The layers come from the records and
    // are those of the last sync.
    return &ga != &gb && CurrentProject().LayersCollide(a.layer, b.layer);
}

bool PhysicsWorld::Excluded(const ColliderRecord& record, const QueryOptions& options) const {
    if (!options.layers.Contains(record.layer)) {
        return true;
    }
    if (record.trigger && options.triggers == QueryTriggers::Ignore) {
        return true;
    }
    // The ignored object takes the colliders in its subtree with it, so a query from a vehicle can
    // skip all of the vehicle's parts.
    return options.ignore && record.collider->GetTransform().IsChildOf(options.ignore->GetTransform());
}

void PhysicsWorld::ShapePose(const Collider& collider, Vector3& position, Quaternion& rotation) {
    const Transform& t = collider.GetTransform();
    // The center goes through the full transform, so the object's scale and rotation move it, for
    // a character too.
    position = t.TransformPoint(collider.center);
    // The character capsule stays upright whatever its object's rotation.
    rotation = dynamic_cast<const CharacterController*>(&collider) ? Quaternion::Identity : t.Rotation();
}

void PhysicsWorld::MarkSubtree(GameObject& root) {
    for (auto& c : colliders) {
        if (c->collider->GetTransform().IsChildOf(root.GetTransform())) {
            c->needsResolve = true;
        }
    }
    for (auto& w : wheels) {
        if (w->wheel->GetTransform().IsChildOf(root.GetTransform())) {
            w->needsResolve = true;
        }
    }
    structureDirty = true;
}

// ---- reconciliation ----

void PhysicsWorld::Sync() {
    // No transform was written since the last sweep if the stamps match. Field edits such as a new
    // radius do not show up here; SyncAll and SyncSettings look for those.
    if (!structureDirty && !recordsDirty && Transform::LatestChangeStamp() == sweptAt) {
        return;
    }
    Resolve();
    // Colliders go first because syncing one can flag its body for a rebuild, and the body pass
    // below then carries it out with the new shape.
    for (auto& c : colliders) {
        SyncIfChanged(*c, false);
    }
    for (auto& b : bodies) {
        SyncIfChanged(*b, false);
    }
    sweptAt = Transform::LatestChangeStamp();
    recordsDirty = false;
}

void PhysicsWorld::SyncAll() {
    // Has no early exit and compares each record's settings as well, so field edits made since the
    // last step take effect before the simulation runs.
    Resolve();
    for (auto& c : colliders) {
        SyncIfChanged(*c, true);
    }
    for (auto& b : bodies) {
        SyncIfChanged(*b, true);
    }
    sweptAt = Transform::LatestChangeStamp();
    recordsDirty = false;
}

void PhysicsWorld::SyncSettings(const Collider& collider) {
    Sync();
    if (ColliderRecord* r = Find(collider)) {
        SyncIfChanged(*r, true);
        // A changed child shape has already taken its body out of the world, so the body is
        // rebuilt right away and not left missing until the next sync.
        if (r->body && r->body->rebuild) {
            SyncIfChanged(*r->body, false);
        }
    }
}

void PhysicsWorld::SyncSettings(const Rigidbody& body) {
    Sync();
    if (BodyRecord* b = Find(body)) {
        SyncIfChanged(*b, true);
    }
}

void PhysicsWorld::SyncIfChanged(ColliderRecord& r, bool settings) {
    ColliderInputs inputs;
    const bool moved = r.dirty || ChangedSince(*r.transform, r.syncedAt);
    if (moved || settings) {
        inputs = ReadInputs(r);
    }
    // Without a move, the work is skipped unless settings were requested and differ from the saved
    // copy.
    if (!moved && (!settings || inputs == r.inputs)) {
        return;
    }
    // Saved before the settings are validated, so a rejected value is not tried again until
    // something changes.
    r.inputs = inputs;
    r.dirty = false;
    r.syncedAt = Transform::LatestChangeStamp();
    SyncCollider(r);
}

void PhysicsWorld::SyncIfChanged(BodyRecord& b, bool settings) {
    // A pending rebuild counts as a change, which is how the flags set by colliders and wheels
    // reach SyncBody.
    const bool moved = b.rebuild || ChangedSince(b.rigidbody->GetTransform(), b.syncedAt);
    BodyInputs inputs;
    if (moved || settings) {
        inputs = ReadInputs(*b.rigidbody);
    }
    if (!moved && (!settings || inputs == b.inputs)) {
        return;
    }
    b.inputs = inputs;
    b.syncedAt = Transform::LatestChangeStamp();
    SyncBody(b);
}

void PhysicsWorld::Resolve() {
    if (!structureDirty) {
        return;
    }
    // Cleared before the loops.
    structureDirty = false;
    auto nearestBody = [&](const Component& c) -> BodyRecord* {
        // The search starts at the component's own object and goes up, so the closest body wins.
        // Bodies that are not registered here are passed over.
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
            for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>()) {
                if (BodyRecord* b = Find(*rb)) {
                    return b;
                }
            }
        }
        return nullptr;
    };
    for (auto& c : colliders) {
        if (!c->needsResolve) {
            continue;
        }
        c->needsResolve = false;
        // Set even if the owner turns out to be the same, so the collider is synced again in
        // either case.
        c->dirty = true;
        recordsDirty = true;
        BodyRecord* body = nearestBody(*c->collider);
        if (body == c->body) {
            continue;
        }
        // Both the old and the new owner have a compound that no longer fits, so each leaves the
        // world and is rebuilt.
        if (c->body) {
            RemoveBodyFromWorld(*c->body);
            c->body->rebuild = true;
        }
        RemoveStandalone(*c);  // placed again by its sync
        c->body = body;
        if (body) {
            RemoveBodyFromWorld(*body);
            body->rebuild = true;
        }
    }
    for (auto& w : wheels) {
        if (!w->needsResolve) {
            continue;
        }
        w->needsResolve = false;
        BodyRecord* body = nearestBody(*w->wheel);
        if (body == w->body) {
            continue;
        }
        if (w->body) {
            RemoveBodyFromWorld(*w->body);
            w->body->rebuild = true;
            std::erase(w->body->wheels, w.get());
        }
        w->body = body;
        if (body) {
            RemoveBodyFromWorld(*body);
            body->rebuild = true;
            body->wheels.push_back(w.get());
            // Sorting by id keeps the wheel order independent of the order in which wheels were
            // attached.
            std::sort(body->wheels.begin(), body->wheels.end(),
                      [](const WheelRecord* x, const WheelRecord* y) { return x->id < y->id; });
        }
    }
}

void PhysicsWorld::SyncCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    // A character ignores isTrigger and stays solid.
    const bool trigger = r.kind != ColliderKind::Character && c.isTrigger;
    const int layer = c.GetGameObject().Layer();
    ShapeKey key;
    std::string problem;
    if (!MakeShapeKey(c, r.kind, key, problem)) {
        // Logged once; the flag is cleared when the settings become valid, so a later mistake is
        // reported again.
        if (!r.rejectLogged) {
            Log(Describe(c) + ": " + problem +
                (r.hasShape ? "; keeping the previous shape" : "; not simulated"));
            r.rejectLogged = true;
        }
        return;  // the previous shape stays, where it was
    } else {
        r.rejectLogged = false;
        if (!r.hasShape || !(key == r.key)) {
            if (r.InCompound()) {
                RemoveBodyFromWorld(*r.body);  // the old compound points at the old shape
                r.body->rebuild = true;
            }
            // The standalone object points at the shape that the next line replaces, so it has to
            // go first.
            RemoveStandalone(r);
            r.build = BuildShape(c, key, r.body && !trigger);
            r.key = key;
            r.hasShape = true;
            if (r.kind == ColliderKind::Character) {
                const auto& character = std::get<CharacterShapeKey>(key);
                r.sweepSkin = character.skinWidth;
                // Shrinks the capsule by the skin on all sides: radius 0.5, height 2 and skin 0.08
                // give radius 0.42 and cylinder length 1, a total of 1.84, which is 0.08 less at
                // each end.
                r.sweepShape = std::make_unique<btCapsuleShape>(character.radius - character.skinWidth,
                                                                character.height - 2.f * character.radius);
            }
        }
    }
    if (trigger != r.trigger || layer != r.layer) {
        // Tests for any body, not for being in the compound, so a trigger that turns solid also
        // gets its body rebuilt to take it in.
        if (r.body) {
            RemoveBodyFromWorld(*r.body);
            r.body->rebuild = true;
        }
        // Collision flags and group are set when the object is added, so a change of trigger or
        // layer requires adding it again.
        RemoveStandalone(r);
        r.trigger = trigger;
        r.layer = layer;
    }
    if (r.InCompound()) {
        // A collider inside a compound must not also exist as its own object, or it would collide
        // twice.
        RemoveStandalone(r);
        // With a rebuild pending the offsets are computed anew anyway, so the comparison is needed
        // just for a finished body.
        if (!r.body->rebuild && r.body->body) {
            // A child moved relative to its body: rebuild the compound.
            Vector3 p;
            Quaternion q;
            PoseInBody(c, r.body->rigidbody->GetTransform(), p, q);
            if (FinitePose(p, q) &&
                (!Near(p - r.body->applied.centerOfMass, r.localOffset) || !Near(q, r.localRotation))) {
                RemoveBodyFromWorld(*r.body);
                r.body->rebuild = true;
            }
        }
        return;
    }
    Vector3 p;
    Quaternion q;
    ShapePose(c, p, q);
    if (!FinitePose(p, q)) {
        if (!r.poseRejectLogged) {
            Log(Describe(c) +
                ": the transform's position or rotation is not finite; the collider stays where it was");
            r.poseRejectLogged = true;
        }
        return;
    }
    r.poseRejectLogged = false;
    if (!r.object) {
        AddStandalone(r);
        return;
    }
    // An unchanged pose is skipped, so a static collider wakes no bodies when only its settings
    // were checked.
    if (!(p == r.position) || !(q == r.rotation)) {
        btVector3 oldMin, oldMax, newMin, newMax;
        r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), oldMin, oldMax);
        r.object->setWorldTransform(ToBt(p, q));
        world->updateSingleAabb(r.object.get());
        r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), newMin, newMax);
        // The box is grown to cover the old and the new place: bodies that rested on the collider
        // lose their support, and bodies at the new place get hit. A move from x 0..1 to 3..4
        // wakes sleepers in 0..4.
        oldMin.setMin(newMin);
        oldMax.setMax(newMax);
        WakeBodiesIn(oldMin, oldMax);
        r.position = p;
        r.rotation = q;
        r.moved = true;
    }
}

void PhysicsWorld::AddStandalone(ColliderRecord& r) {
    Vector3 p;
    Quaternion q;
    ShapePose(*r.collider, p, q);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.build.shape.get());
    object->setWorldTransform(ToBt(p, q));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // A character is moved by code, so it is kinematic and kept from falling asleep.
    if (r.kind == ColliderKind::Character) {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    }
    if (r.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    // Pointer, index, shape and pose have to be set before the object is added, because adding can
    // already run PairFilter on overlapping neighbours.
    object->setUserPointer(&r);
    object->setUserIndex(kUserCollider);
    // The group is one bit per layer, wrapped to 0..31: layer 3 gives 8.
    world->addCollisionObject(object.get(), static_cast<int>(1u << (r.layer & 31)), -1);
    r.object = std::move(object);
    r.position = p;
    r.rotation = q;
}

void PhysicsWorld::RemoveStandalone(ColliderRecord& r) {
    if (r.object) {
        // Trigger candidates refer to this object, so they are dropped before it is destroyed.
        DropCandidates(r.object.get());
        world->removeCollisionObject(r.object.get());
        r.object.reset();
    }
}

// Brings one body up to date by the cheapest route: a rebuild for settings Bullet takes at
// creation, otherwise direct changes to the live body. Invalid settings are skipped, but the pose
// is still followed.
void PhysicsWorld::SyncBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    const std::string problem = ValidateBody(rb);
    if (!problem.empty()) {
        if (!b.rejectLogged) {
            Log(Describe(rb) + ": " + problem + "; keeping the previous settings");
            b.rejectLogged = true;
        }
    } else {
        b.rejectLogged = false;
        if (!SameSettings(b.applied, rb) || b.layer != rb.GetGameObject().Layer()) {
            RemoveBodyFromWorld(b);
            b.rebuild = true;
        }
    }
    const Transform& t = rb.GetTransform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    if (!FinitePose(position, rotation)) {
        if (!b.poseRejectLogged) {
            Log(Describe(rb) +
                ": the transform's position or rotation is not finite; the body stays where it was");
            b.poseRejectLogged = true;
        }
        return;
    }
    b.poseRejectLogged = false;
    if (b.rebuild) {
        BuildBody(b);
        return;
    }
    btRigidBody& body = *b.body;
    if (problem.empty()) {
        if (b.applied.drag != rb.drag || b.applied.angularDrag != rb.angularDrag) {
            body.setDamping(DampingFor(rb.drag, fixedDeltaTime), DampingFor(rb.angularDrag, fixedDeltaTime));
            b.applied.drag = rb.drag;
            b.applied.angularDrag = rb.angularDrag;
        }
        const RigidbodyConstraints& k = rb.constraints;
        const RigidbodyConstraints& a = b.applied.constraints;
        if (k.freezePositionX != a.freezePositionX || k.freezePositionY != a.freezePositionY ||
            k.freezePositionZ != a.freezePositionZ || k.freezeRotationX != a.freezeRotationX ||
            k.freezeRotationY != a.freezeRotationY || k.freezeRotationZ != a.freezeRotationZ) {
            // A factor of 0 cancels movement along that axis, and 1 leaves it free.
            body.setLinearFactor(btVector3(k.freezePositionX ? 0.f : 1.f, k.freezePositionY ? 0.f : 1.f,
                                           k.freezePositionZ ? 0.f : 1.f));
            body.setAngularFactor(btVector3(k.freezeRotationX ? 0.f : 1.f, k.freezeRotationY ? 0.f : 1.f,
                                            k.freezeRotationZ ? 0.f : 1.f));
            b.applied.constraints = k;
            // A sleeping body would not react to an axis that was just released.
            body.activate(true);
        }
    }
    // A transform write moves the body (a teleport for a dynamic one; kinematic ones follow it every step).
    if (!(position == b.writtenPosition) || !(rotation == b.writtenRotation)) {
        // Bullet places a body by its centre of mass: position (0, 1, 0) with a centre at (0,
        // -0.5, 0) gives (0, 0.5, 0). WriteBack reverses this.
        const btTransform pose = ToBt(position + rotation * b.applied.centerOfMass, rotation);
        btVector3 oldMin, oldMax;
        body.getAabb(oldMin, oldMax);
        body.setWorldTransform(pose);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation pose
        // and its new pose, so that gap is kept. A teleported dynamic body gets both poses and
        // gains no such motion.
        if (!body.isKinematicObject()) {
            body.setInterpolationWorldTransform(pose);
        }
        body.activate(true);
        world->updateSingleAabb(&body);
        // Sleeping bodies that this one carried or now reaches have to notice the move, as with a
        // moved standalone collider.
        if (body.isKinematicObject()) {
            btVector3 newMin, newMax;
            body.getAabb(newMin, newMax);
            oldMin.setMin(newMin);
            oldMax.setMax(newMax);
            WakeBodiesIn(oldMin, oldMax);
        }
        b.writtenPosition = position;
        b.writtenRotation = rotation;
    }
}

void PhysicsWorld::WakeBodiesIn(btVector3 from, btVector3 to) {
    constexpr btScalar kMargin = 0.05f;  // m: bodies resting on the surface count as touching
    from -= btVector3(kMargin, kMargin, kMargin);
    to += btVector3(kMargin, kMargin, kMargin);
    for (const auto& b : bodies) {
        btRigidBody* body = b->body.get();
        // Leaves just dynamic bodies that are asleep and in the world.
        if (!body || body->isStaticOrKinematicObject() || body->isActive() || !body->isInWorld()) {
            continue;
        }
        btVector3 min, max;
        body->getAabb(min, max);
        if (TestAabbAgainstAabb2(from, to, min, max)) {
            body->activate(true);
        }
    }
}

void PhysicsWorld::BuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    RemoveBodyFromWorld(b);
    // Invalid settings leave `applied` as it was, so the body is built from the last accepted
    // values.
    if (ValidateBody(rb).empty()) {
        b.applied.mass = rb.mass;
        b.applied.drag = rb.drag;
        b.applied.angularDrag = rb.angularDrag;
        b.applied.useGravity = rb.useGravity;
        b.applied.isKinematic = rb.isKinematic;
        b.applied.constraints = rb.constraints;
        b.applied.centerOfMass = rb.centerOfMass;
    }
    const BodySettings& s = b.applied;
    b.layer = rb.GetGameObject().Layer();
    const Transform& t = rb.GetTransform();
    const Vector3 origin = t.Position();
    const Quaternion rotation = t.Rotation();

    b.children.clear();
    auto compound = std::make_unique<btCompoundShape>(true, 4);
    for (auto& c : colliders) {
        if (c->body != &b || !c->hasShape || c->trigger) {
            continue;
        }
        // A concave triangle mesh cannot be part of a moving body. One that was built as triangles
        // before it joined is replaced by its hull here, after its standalone object is gone.
        if (c->kind == ColliderKind::Mesh && !std::get<MeshShapeKey>(c->key).convex &&
            !dynamic_cast<btConvexShape*>(c->build.shape.get())) {
            RemoveStandalone(*c);
            c->build = BuildShape(*c->collider, c->key, true);
        }
        Vector3 p;
        PoseInBody(*c->collider, t, p, c->localRotation);
        // Stored on the record so that SyncCollider can later tell whether the child moved within
        // the body.
        c->localOffset = p - s.centerOfMass;
        compound->addChildShape(ToBt(c->localOffset, c->localRotation), c->build.shape.get());
        b.children.push_back(c.get());
    }
    btVector3 inertia(0.f, 0.f, 0.f);
    btCollisionShape* shape = nullptr;
    if (b.children.empty()) {
        b.emptyShape = std::make_unique<btEmptyShape>();
        shape = b.emptyShape.get();
        // Follows 2/5 * m * r * r with r = 0.5, which is 0.1 * m; a mass of 10 gives 1 on each
        // axis.
        inertia =
            btVector3(1.f, 1.f, 1.f) * (0.1f * s.mass);  // a 0.5 m sphere's, for a body without colliders
    } else {
        compound->calculateLocalInertia(s.mass, inertia);
        shape = compound.get();
    }

    Vector3 linear, angular;
    // Velocities are read before the old body is destroyed, so changing the mass or adding a
    // collider in flight does not stop the motion.
    if (b.body) {
        linear = ToPf(b.body->getLinearVelocity());
        angular = ToPf(b.body->getAngularVelocity());
    }
    // The vehicle goes before the body it drives, and the body before the compound it points to.
    // The `shape` pointer stays valid, since moving the unique_ptr does not move the compound.
    b.vehicle.reset();
    b.body.reset();
    b.compound = std::move(compound);

    // Bullet expects mass 0 for a kinematic body, which the solver cannot push.
    btRigidBody::btRigidBodyConstructionInfo info(s.isKinematic ? 0.f : s.mass, nullptr, shape,
                                                  s.isKinematic ? btVector3(0, 0, 0) : inertia);
    info.m_startWorldTransform = ToBt(origin + rotation * s.centerOfMass, rotation);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserPointer(&b);
    body.setUserIndex(kUserBody);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.setDamping(DampingFor(s.drag, fixedDeltaTime), DampingFor(s.angularDrag, fixedDeltaTime));
    body.setLinearFactor(btVector3(s.constraints.freezePositionX ? 0.f : 1.f,
                                   s.constraints.freezePositionY ? 0.f : 1.f,
                                   s.constraints.freezePositionZ ? 0.f : 1.f));
    body.setAngularFactor(btVector3(s.constraints.freezeRotationX ? 0.f : 1.f,
                                    s.constraints.freezeRotationY ? 0.f : 1.f,
                                    s.constraints.freezeRotationZ ? 0.f : 1.f));
    if (s.isKinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        if (!s.useGravity) {
            // Has to be set before addRigidBody, which otherwise gives the body the world's
            // gravity.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        body.setLinearVelocity(ToBt(linear));
        body.setAngularVelocity(ToBt(angular));
    }
    world->addRigidBody(&body, static_cast<int>(1u << (b.layer & 31)), -1);
    if (!s.isKinematic && !s.useGravity) {
        body.setGravity(btVector3(0, 0, 0));
    }
    b.inWorld = true;
    b.rebuild = false;
    // Records the pose just applied, so the next SyncBody does not mistake it for a transform
    // write.
    b.writtenPosition = origin;
    b.writtenRotation = rotation;
    if (!b.wheels.empty()) {
        if (!s.isKinematic) {
            body.setActivationState(DISABLE_DEACTIVATION);  // a parked car must still answer its wheels
        }
        // Comes last, when the body is complete and in the world.
        b.vehicle = std::make_unique<VehicleAdapter>(*this, b);
    }
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord& b) {
    // Makes repeated calls harmless, which callers rely on when several changes hit one body. The
    // Bullet body itself stays alive so that BuildBody can still read its velocities.
    if (!b.inWorld) {
        return;
    }
    DropCandidates(b.body.get());
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// ---- stepping ----

void PhysicsWorld::Step(float dt) {
    SyncAll();
    for (auto& b : bodies) {
        // Taken before wheels and solver change it; a body that is not built yet counts as at
        // rest.
        b->velocityBefore = b->body ? ToPf(b->body->getLinearVelocity()) : Vector3{};
        // Wheels push before the integration (Bullet's actions run after it, which
        // would leave a body at rest reporting the upward push as its velocity).
        if (b->vehicle && b->inWorld) {
            b->vehicle->updateVehicle(dt);
        }
    }
    // Zero substeps makes Bullet advance by exactly dt in a single step, without collecting
    // leftover time or interpolating poses.
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    // Has to follow WriteBack, which moves the transforms these colliders hang from, and precede
    // the contact dispatch, which would otherwise see them one step behind.
    for (auto& c : colliders) {
        if (c->body && c->object) {
            SyncIfChanged(*c, false);  // triggers riding on a body follow it
        }
    }
    DispatchContacts();
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies) {
        // Kinematic bodies take their pose from the transform, not the reverse, and a sleeping
        // body has not moved. Skipping them also leaves their change stamps alone.
        if (!b->inWorld || b->applied.isKinematic || !b->body->isActive()) {
            continue;
        }
        const btTransform& pose = b->body->getWorldTransform();
        const Quaternion rotation = ToPf(pose.getRotation());
        // Goes from the centre of mass back to the object's origin: (0, 0.5, 0) with a centre at
        // (0, -0.5, 0) gives (0, 1, 0).
        const Vector3 origin = ToPf(pose.getOrigin()) - rotation * b->applied.centerOfMass;
        Transform& t = b->rigidbody->GetTransform();
        t.SetPositionAndRotation(origin, rotation);
        // Read back from the transform and not copied from `origin`, because SyncBody compares
        // exactly and the transform may round what it was given.
        b->writtenPosition = t.Position();
        b->writtenRotation = t.Rotation();
        b->syncedAt = Transform::LatestChangeStamp();  // Bullet already holds this pose
    }
}

void PhysicsWorldDeleter::operator()(PhysicsWorld* world) const {
    delete world;
}

PhysicsWorldPtr CreatePhysicsWorld(float fixedDeltaTime) {
    // The caller owns the result. Construction also makes it the current world until it is
    // destroyed or another is created.
    return PhysicsWorldPtr(new PhysicsWorld(fixedDeltaTime));
}

void StepPhysicsWorld(PhysicsWorld& world, float dt) {
    world.Step(dt);
}

}  // namespace pf

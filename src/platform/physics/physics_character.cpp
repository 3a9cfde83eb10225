// CharacterController::Move: collide and slide on Bullet convex sweeps.
//
// The sweeps use the capsule shrunk by the skin width and stop a skin width
// short of what they hit, so the capsule itself ends exactly touching; a
// contact within the skin counts as a touch (a resting capsule pressed down
// stays grounded). A move runs in three phases: up (the rise, plus the step
// offset while grounded), sideways, then down (the fall, plus the step lift).
// A stepped move that does not end on walkable ground is redone without the
// step, so steps are climbed and steep slopes are not.

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/internal/physics_internal.h"

namespace pf {

namespace {

// One touch found during a Run, in the order the sweeps met it. The record is never null, because
// a sweep reports a hit only for a surface that Blocks resolved to a collider. The same collider
// can appear several times; Move thins the list before it calls listeners.
struct Contact {
    ColliderRecord* record = nullptr;
    Vector3 point;
    Vector3 normal;
};

// Result of one Sweep; the defaults mean nothing was hit. The distance includes the skin reach, so
// it can exceed the length that was asked for.
struct SweepHit {
    bool hit = false;
    float distance = 0;  // travelled by the shrunk capsule until the touch (m)
    Vector3 normal;
    Vector3 point;
    ColliderRecord* record = nullptr;
};

// Everything one Run produces. It is a plain value, so Move can drop a stepped attempt whole,
// flags and contacts included, and replace it with a second one.
struct Attempt {
    Vector3 end;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<Contact> contacts;
    bool landed = false;  // the down phase ended on walkable ground
    float landingY = 0;   // height of that ground contact
};

// An edge under the capsule holds it while the contact is within this of straight below.
const float kEdgeSupport = std::cos(75.f * Mathf::Deg2Rad);

// Exact test for one touched shape: resolves the object and child index to a collider, then
// refuses triggers and layer pairs that may not touch. `out` is written only when the result is
// true.
bool Blocks(const PhysicsWorld& world, const ColliderRecord& self, const btCollisionObject* object, int child,
            ColliderRecord** out) {
    ColliderRecord* r = world.ColliderOf(object, child);
    if (!r || r->trigger || !world.MayTouch(self, *r)) {
        return false;
    }
    *out = r;
    return true;
}

// Coarse test per broadphase object, shared by the sweep and the overlap test. A rigid body passes
// unchecked because the child shape is not known yet; Blocks settles that for each hit. The
// controller's own object is refused, or each sweep would start inside it.
bool MayBlock(const PhysicsWorld& world, const ColliderRecord& self, btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self.object.get()) {
        return false;
    }
    if (object->getUserIndex() == kUserBody) {
        return true;
    }
    if (object->getUserIndex() != kUserCollider) {
        return false;
    }
    const auto* r = static_cast<const ColliderRecord*>(object->getUserPointer());
    return !r->trigger && world.MayTouch(self, *r);
}

// Keeps the nearest blocking surface along one sweep, with its collider. `from` and `to` must
// differ because the direction is normalised; Slide ensures this by not sweeping lengths under
// 1e-6.
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
    CapsuleSweep(const PhysicsWorld& world, const ColliderRecord& self, const btVector3& from,
                 const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          world(world),
          self(self),
          direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(world, self, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        // On a compound shape Bullet passes the index of the child in the triangle index; -1
        // stands for no child.
        const int child = object->getUserIndex() == kUserBody && result.m_localShapeInfo
                              ? result.m_localShapeInfo->m_triangleIndex
                              : -1;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        ColliderRecord* r = nullptr;
        // Surfaces the capsule moves away from or along do not stop it.
        if (!Blocks(world, self, object, child, &r) || normal.dot(direction) > -1e-4f) {
            // Returning the unchanged fraction leaves the search range as it was, so a blocking
            // surface farther on is still found. Walking over level floor gives normal · direction
            // = 0, which is above -1e-4, so the floor does not stop the sideways phase.
            return m_closestHitFraction;
        }
        hitRecord = r;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysicsWorld& world;
    const ColliderRecord& self;
    btVector3 direction;
    ColliderRecord* hitRecord = nullptr;
};

// Remembers the deepest overlap between the probe and the blocking colliders. `deepest` starts at
// 0 and overlaps have negative distances, so contacts that are merely near are ignored.
struct PenetrationTest : btCollisionWorld::ContactResultCallback {
    PenetrationTest(const PhysicsWorld& world, const ColliderRecord& self, const btCollisionObject& probe)
        : world(world), self(self), probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(world, self, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may report the pair in either order. Its normal points from the second object to
        // the first, so it is negated when the probe comes second.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        ColliderRecord* r = nullptr;
        if (!Blocks(world, self, probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                    probeFirst ? index1 : index0, &r)) {
            return 0;
        }
        if (cp.getDistance() < deepest) {
            deepest = cp.getDistance();
            normal = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;  // toward the capsule
        }
        return 0;
    }

    const PhysicsWorld& world;
    const ColliderRecord& self;
    const btCollisionObject& probe;
    float deepest = 0;
    btVector3 normal{0, 1, 0};
};

struct SupportFilter {
    const PhysicsWorld* world;
    const ColliderRecord* self;
};

// The record's key must hold a CharacterShapeKey, so pass only a controller's own record.
const CharacterShapeKey& Key(const ColliderRecord& record) {
    return std::get<CharacterShapeKey>(record.key);
}

// Computes where the capsule would go without writing the transform, the record or the collision
// object, which lets Move run it twice from one start. Shape settings are copied in the
// constructor, so build it after SyncSettings.
class CapsuleMover {
public:
    CapsuleMover(PhysicsWorld& world, ColliderRecord& self)
        : world(world),
          self(self),
          halfSegment(Key(self).height * 0.5f - Key(self).radius),
          skin(Key(self).skinWidth),
          cosSlope(std::cos(Key(self).slopeLimit * Mathf::Deg2Rad)) {}

    // Pushes the shrunk capsule out of whatever it overlaps, deepest contact first: a depth of
    // -0.05 with normal (1, 0, 0) moves it 0.05 along +x. Each push can cause another overlap,
    // hence the repeats; after four the position is returned as it is.
    Vector3 Depenetrate(Vector3 p) const {
        btCollisionObject probe;
        probe.setCollisionShape(self.sweepShape.get());
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
            PenetrationTest test(world, self, probe);
            world.Bullet().contactTest(&probe, test);
            if (test.deepest > -1e-4f) {
                break;
            }
            p += ToPf(test.normal.normalized()) * -test.deepest;
        }
        return p;
    }

    // Plays the three phases from `start`, each continuing where the last one ended. For delta
    // (0.1, -0.02, 0) and a step of 0.3 under a ceiling that allows only 0.1 of lift, the down
    // phase covers 0.02 + 0.1 = 0.12.
    Attempt Run(Vector3 start, Vector3 delta, float stepUp) const {
        Attempt a;
        Vector3 pos = start;
        const float up = std::max(delta.y, 0.f) + stepUp;
        if (up > 0.f) {
            Slide(pos, {0.f, up, 0.f}, Phase::Up, a);
        }
        // Only the height really gained by a step is taken back. Without a step this is 0, so the
        // rise of a jump is kept.
        const float raised = stepUp > 0.f ? std::max(pos.y - start.y, 0.f) : 0.f;
        Slide(pos, {delta.x, 0.f, delta.z}, Phase::Side, a);
        const float down = std::max(-delta.y, 0.f) + raised;
        if (down > 0.f) {
            Slide(pos, {0.f, -down, 0.f}, Phase::Down, a);
        }
        a.end = pos;
        return a;
    }

private:
    enum class Phase { Up, Side, Down };

    SweepHit Sweep(Vector3 from, Vector3 dir, float length) const {
        SweepHit out;
        // The shrunk capsule rests a skin width above the floor, so the sweep must look that much
        // farther to feel it. With skin 0.08, a fall of 0.01 sweeps 0.09 and meets the floor at
        // 0.08.
        const float reach = length + skin;
        const btVector3 a = ToBt(from);
        const btVector3 b = ToBt(from + dir * reach);
        CapsuleSweep sweep(world, self, a, b);
        world.Bullet().convexSweepTest(self.sweepShape.get(), btTransform(btQuaternion::getIdentity(), a),
                                       btTransform(btQuaternion::getIdentity(), b), sweep, 0.f);
        if (!sweep.hasHit() || !sweep.hitRecord) {
            return out;
        }
        out.hit = true;
        out.distance = sweep.m_closestHitFraction * reach;
        out.normal = ToPf(sweep.m_hitNormalWorld.normalized());
        out.point = ToPf(sweep.m_hitPointWorld);
        out.record = sweep.hitRecord;
        return out;
    }

    // The normal of the surface just inside a contact, found by a short ray
    // straight down; nullopt when there is none. At an edge (a step's corner)
    // it differs from the contact normal.
    std::optional<Vector3> SurfaceUnder(const SweepHit& h) const {
        const Vector3 inward = Vector3{-h.normal.x, 0.f, -h.normal.z}.Normalized();
        // The ray starts 1 cm past the contact and 10 cm above it, and ends 10 cm below it, so at
        // a step's corner it meets the tread instead of the edge.
        const Vector3 origin = h.point + inward * 0.01f + Vector3::Up * 0.1f;
        const btVector3 from = ToBt(origin);
        const btVector3 to = ToBt(origin + Vector3::Down * 0.2f);
        const SupportFilter filter{&world, &self};
        RayQuery ray(world, from, to, QueryOptions{});
        ray.accept = [](const ColliderRecord& r, const void* context) {
            const auto* f = static_cast<const SupportFilter*>(context);
            return f->world->MayTouch(*f->self, r);
        };
        ray.context = &filter;
        world.Bullet().rayTest(from, to, ray);
        if (!ray.hasHit() || !ray.hitRecord) {
            return std::nullopt;
        }
        return ToPf(ray.m_hitNormalWorld.normalized());
    }

    // Sideways the capsule walks up real slopes only; climbing edges is the
    // step offset's job.
    bool WalkableSlope(const SweepHit& h) const {
        if (h.normal.y < cosSlope) {
            return false;
        }
        const auto surface = SurfaceUnder(h);
        // 0.99 allows about 8 degrees between the two normals. A corner touched with a normal 30
        // degrees off vertical over a level tread gives 0.87, so it is treated as a wall.
        return surface && Vector3::Dot(*surface, h.normal) > 0.99f;
    }

    // Landing holds on walkable slopes and on edges with walkable ground under them.
    bool WalkableGround(const SweepHit& h) const {
        if (h.normal.y >= cosSlope) {
            return true;
        }
        if (h.normal.y < kEdgeSupport) {
            return false;
        }
        // A corner touched 60 degrees off vertical has y = 0.5, too steep for a 45 degree limit
        // but above kEdgeSupport (about 0.26), so the level tread under it still holds the
        // capsule.
        const auto surface = SurfaceUnder(h);
        return surface && surface->y >= cosSlope;
    }

    // Sorts a touch by the height of its point against the straight part of the capsule. With the
    // centre at 1 and halfSegment 0.5, points under 0.499 are Below, points over 1.501 are Above,
    // and the rest are Sides. `centre` must be the position after the travel.
    void Note(const SweepHit& h, Vector3 centre, Attempt& a) const {
        if (h.point.y < centre.y - halfSegment - 1e-3f) {
            a.flags = a.flags | CollisionFlags::Below;
        } else if (h.point.y > centre.y + halfSegment + 1e-3f) {
            a.flags = a.flags | CollisionFlags::Above;
        } else {
            a.flags = a.flags | CollisionFlags::Sides;
        }
        a.contacts.push_back({h.record, h.point, h.normal});
    }

    // Moves `pos` along `motion`, turning what is left along each surface it meets. Motion still
    // left after four hits is dropped.
    void Slide(Vector3& pos, Vector3 motion, Phase phase, Attempt& a) const {
        Vector3 firstPlane;
        bool hasPlane = false;
        Vector3 remaining = motion;
        for (int i = 0; i < 4; ++i) {
            const float length = remaining.Magnitude();
            if (length < 1e-6f) {
                return;
            }
            const Vector3 dir = remaining / length;
            const SweepHit h = Sweep(pos, dir, length);
            if (!h.hit) {
                pos += remaining;
                return;
            }
            // Stop a skin width short of the surface along its normal.
            const float approach = std::max(-Vector3::Dot(dir, h.normal), 1e-3f);
            // Head on, a hit at 0.5 with skin 0.08 allows 0.42 of travel; at approach 0.5 the
            // capsule stops 0.16 short along its path. The lower clamp prevents backing away when
            // already within the skin, the upper one prevents using the extra reach as motion.
            const float travel = std::clamp(h.distance - skin / approach, 0.f, length);
            pos += dir * travel;
            Note(h, pos, a);
            Vector3 n = h.normal;
            const bool walkable = phase == Phase::Side   ? WalkableSlope(h)
                                  : phase == Phase::Down ? WalkableGround(h)
                                                         : false;
            // The rest of the fall is discarded here; projecting it would make the capsule creep
            // down slopes it can stand on.
            if (phase == Phase::Down && walkable) {
                a.landed = true;
                a.landingY = h.point.y;
                return;
            }
            if (phase == Phase::Side && !walkable) {
                // A wall or a too steep slope: slide along it without climbing.
                const Vector3 flat = Vector3{n.x, 0.f, n.z}.Normalized();
                // A vertical normal has no horizontal part to slide along, so it is kept
                // unchanged.
                if (!(flat == Vector3::Zero)) {
                    n = flat;
                }
            }
            Vector3 left = dir * (length - travel);
            // Removes the part that runs into the surface. On a walkable 30 degree slope with n =
            // (-0.5, 0.87, 0), a remainder of (1, 0, 0) becomes about (0.75, 0.43, 0), which
            // climbs; a flattened wall normal adds no height.
            left -= n * Vector3::Dot(left, n);
            if (hasPlane && Vector3::Dot(left, firstPlane) < 0.f) {
                // Wedged between two surfaces: follow their crease.
                const Vector3 crease = Vector3::Cross(firstPlane, n).Normalized();
                // Where two upright walls meet the crease is vertical, so a horizontal remainder
                // becomes zero and the capsule stops in the corner instead of bouncing between
                // them.
                left = crease * Vector3::Dot(left, crease);
            }
            // Overwritten at every hit, so the crease test compares each surface with the one just
            // before it.
            firstPlane = n;
            hasPlane = true;
            remaining = left;
        }
    }

    PhysicsWorld& world;
    ColliderRecord& self;
    float halfSegment;
    float skin;
    float cosSlope;
};

}  // namespace

// Frees the capsule from overlaps, tries the motion with and if needed without a step, then
// publishes the new pose, velocity and flags before calling listeners. Calls rejected for a
// missing world, a non-finite delta or a missing record leave the flags and velocity of the
// previous Move.
CollisionFlags CharacterController::Move(Vector3 delta) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log(Describe(*this) + ": Move needs a running physics world");
        return flags;
    }
    if (!Finite(delta)) {
        Log(Describe(*this) + ": Move delta must be finite; not moved");
        return flags;
    }
    // Must come before the record is read, so that fields written since the last step or Move
    // already count.
    world->SyncSettings(*this);
    ColliderRecord* self = world->Find(*this);
    if (!self || !self->object || !self->sweepShape) {
        Log(Describe(*this) +
            ": Move on a controller that is not in the physics world (disabled or invalid)");
        return flags;
    }
    // The flags are kept, so a grounded controller that is asked for a tiny move stays grounded.
    if (delta.Magnitude() < Key(*self).minMoveDistance) {
        velocity = Vector3::Zero;
        return flags;
    }
    const CapsuleMover mover(*world, *self);
    const Vector3 start = self->position;
    const Vector3 from = mover.Depenetrate(start);
    // IsGrounded still reports the previous Move here. A rising or purely vertical move gets no
    // lift, so a jump is not raised by the step offset as well.
    const bool stepping = IsGrounded() && delta.y <= 0.f && (delta.x != 0.f || delta.z != 0.f);
    Attempt result = mover.Run(from, delta, stepping ? Key(*self).stepOffset : 0.f);
    // A step must end on walkable ground no higher than the step offset above the feet.
    const float feet = from.y - Key(*self).height * 0.5f;
    // With the feet at 0 and an offset of 0.3, landing at 0.25 is kept and landing at 0.35 is
    // redone. The second run starts from the same freed position, so nothing of the first remains.
    if (stepping && (!result.landed || result.landingY > feet + Key(*self).stepOffset + 1e-3f)) {
        result = mover.Run(from, delta, 0.f);
    }

    // Measured from the position before the overlap was resolved, so the push out moves the object
    // and counts in the velocity too.
    const Vector3 moved = result.end - start;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + moved);
    Vector3 p;
    Quaternion q;
    // The capsule's pose is derived again from the moved transform, and the collision object and
    // the record both take it, so the three stay in agreement.
    PhysicsWorld::ShapePose(*this, p, q);
    self->object->setWorldTransform(ToBt(p, q));
    // Refreshes the bounds in the broadphase; otherwise queries made before the next step would
    // look for the capsule at its old place.
    world->Bullet().updateSingleAabb(self->object.get());
    self->position = p;
    self->rotation = q;

    const float dt = Time::DeltaTime();
    velocity = dt > 0.f ? moved / dt : Vector3::Zero;
    flags = result.flags;

    // One call per touched collider, after the capsule is in place.
    std::vector<Contact> touched;
    // The first contact with each collider wins, so its point and normal are the ones reported, in
    // the order of touching.
    for (const Contact& c : result.contacts) {
        if (std::none_of(touched.begin(), touched.end(),
                         [&](const Contact& x) { return x.record == c.record; })) {
            touched.push_back(c);
        }
    }
    // All hits are filled in before any listener runs, because a listener may destroy colliders.
    // The references beside them, one per hit at the same index, tell whether the raw pointers can
    // still be handed out.
    std::vector<ControllerColliderHit> hits;
    std::vector<Ref<Collider>> hitRefs;
    const Vector3 direction = delta.Normalized();
    for (const Contact& c : touched) {
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = c.record->collider;
        hit.rigidbody = world->BodyOf(*c.record);
        hit.gameObject = &c.record->collider->GetGameObject();
        hit.point = c.point;
        hit.normal = c.normal;
        hit.moveDirection = direction;
        hit.moveLength = delta.Magnitude();
        hits.push_back(hit);
        hitRefs.emplace_back(c.record->collider);
    }
    if (!hits.empty()) {
        const Ref<CharacterController> me = this;
        // A snapshot, so listeners may add or remove components without disturbing the iteration;
        // one added during the calls is first notified by a later Move.
        std::vector<Ref<Component>> listeners;
        for (const auto& c : GetGameObject().Components()) {
            if (dynamic_cast<ControllerHitListener*>(c.get())) {
                listeners.emplace_back(c.get());
            }
        }
        for (size_t i = 0; i < hits.size() && me; ++i) {
            for (auto& ref : listeners) {
                Component* c = ref.Get();
                // Checked before each call, since an earlier listener may have disabled or
                // destroyed this one, or the collider that was hit.
                if (c && c->IsActiveAndEnabled() && hitRefs[i]) {
                    dynamic_cast<ControllerHitListener*>(c)->OnControllerColliderHit(hits[i]);
                }
            }
        }
    }
    return flags;
}

}  // namespace pf

// Contact events after each step: trigger overlaps from a contact test of
// each trigger candidate pair (broadphase boxes overlap), collisions from
// Bullet's manifolds, both diffed against the previous step and sent in
// collider-id order.

#include <algorithm>

#include "platform/physics/internal/physics_internal.h"

namespace pf {

namespace {

// A body contact counts while its points are at most this far apart (m).
constexpr float kTouchDistance = 0.01f;

// Callback for one contact test of a trigger. Filtering happens twice: needsCollision rejects
// whole objects before the costly test, and addSingleResult judges the exact collider behind each
// contact. A collider can appear in found several times, once per contact point.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
    TriggerTest(const PhysicsWorld& world, const ColliderRecord& trigger) : world(world), trigger(trigger) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The trigger must not report itself.
        if (object == trigger.object.get()) {
            return false;
        }
        if (object->getUserIndex() == kUserBody) {
            return true;  // children are checked one by one below
        }
        if (object->getUserIndex() != kUserCollider) {
            return false;
        }
        const auto* other = static_cast<const ColliderRecord*>(object->getUserPointer());
        return Accept(*other);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance is a gap,
        // not an overlap.
        if (cp.getDistance() > 0.f) {
            return 0;
        }
        // Bullet may pass the two objects in either order, so the side that is not the trigger is
        // worked out here. The index on that side selects the child when the object is a body made
        // of several colliders.
        const bool triggerFirst = w0->getCollisionObject() == trigger.object.get();
        const btCollisionObject* other = triggerFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRecord* record = world.ColliderOf(other, triggerFirst ? index1 : index0);
        if (record && Accept(*record)) {
            found.push_back(record->id);
        }
        return 0;
    }

    // Two triggers do not report each other, and at least one side must be able to move, so a
    // static trigger around static scenery stays silent.
    bool Accept(const ColliderRecord& other) const {
        return !other.trigger && world.MayTouch(trigger, other) && (trigger.Mover() || other.Mover());
    }

    const PhysicsWorld& world;
    const ColliderRecord& trigger;
    std::vector<uint64_t> found;
};

// The objects whose components hear about a collider: its own and its body's.
std::vector<GameObject*> Listeners(const ColliderRecord& r, const PhysicsWorld& world) {
    std::vector<GameObject*> out{&r.collider->GetGameObject()};
    // The body's object is added only if it differs from the collider's own; otherwise its
    // components would be called twice.
    if (Rigidbody* rb = world.BodyOf(r); rb && &rb->GetGameObject() != out.front()) {
        out.push_back(&rb->GetGameObject());
    }
    return out;
}

// Takes a snapshot of the components as weak references before the first call, since a callback
// may add, remove or destroy components. Each one is checked again right before its turn: one
// disabled by an earlier callback is skipped, and one added meanwhile is not called.
template <class F>
void CallComponents(const std::vector<GameObject*>& objects, F&& call) {
    std::vector<Ref<Component>> targets;
    for (GameObject* o : objects) {
        for (const auto& c : o->Components()) {
            targets.emplace_back(c.get());
        }
    }
    for (auto& ref : targets) {
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) {
            call(*c);
        }
    }
}

}  // namespace

// The order matters: FindTriggerPairs reads the first object's user pointer as the ColliderRecord
// of a trigger.
void PhysicsWorld::AddCandidate(const btCollisionObject* trigger, const btCollisionObject* other) {
    candidates.insert({trigger, other});
}

// Candidates hold raw pointers that FindTriggerPairs follows, so an object's entries must go
// before the object itself does.
void PhysicsWorld::DropCandidates(const btCollisionObject* object) {
    std::erase_if(candidates, [&](const Candidate& c) { return c.trigger == object || c.other == object; });
}

// The broadphase reports a pair whenever one side's box grows or moves into the
// other's, so every pair of overlapping boxes is a candidate; a pair whose boxes
// have parted is dropped here. Neither box is ever smaller than its object's
// bounds, so these candidates hold every pair a contact test of the trigger
// could find.
void PhysicsWorld::FindTriggerPairs(std::map<PairKey, PairState>& out) {
    for (auto it = candidates.begin(); it != candidates.end();) {
        const auto* a = static_cast<const btDbvtProxy*>(it->trigger->getBroadphaseHandle());
        const auto* b = static_cast<const btDbvtProxy*>(it->other->getBroadphaseHandle());
        // A missing handle means the object has no place in the broadphase at the moment, so the
        // pair cannot overlap.
        if (!a || !b || !Intersect(a->leaf->volume, b->leaf->volume)) {
            it = candidates.erase(it);
            continue;
        }
        auto* trigger = const_cast<btCollisionObject*>(it->trigger);
        auto* other = const_cast<btCollisionObject*>(it->other);
        // Advanced before the test, so the continue below cannot skip or repeat an entry.
        ++it;
        const auto& record = *static_cast<const ColliderRecord*>(trigger->getUserPointer());
        TriggerTest test(*this, record);
        if (!test.needsCollision(other->getBroadphaseHandle())) {
            continue;  // static–static pairs stop here
        }
        world->contactPairTest(trigger, other, test);
        for (uint64_t found : test.found) {
            // emplace keeps one entry per pair, however many contact points were found.
            out.emplace(PairKey{record.id, found}, PairState{});
        }
    }
}

// Reads the contacts Bullet already has from the step and keeps one per collider pair, in contrast
// to triggers, which need a test of their own.
void PhysicsWorld::FindCollisionPairs(std::map<PairKey, Collision>& out) {
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Manifolds keep points that are slightly apart. A gap of 0.008 still counts as
            // touching, 0.012 does not, and a negative distance is penetration.
            if (pt.getDistance() > kTouchDistance) {
                continue;
            }
            // The indices find the child collider within a body, so the pair names colliders and
            // not whole bodies.
            ColliderRecord* a = ColliderOf(m->getBody0(), pt.m_index0);
            ColliderRecord* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a->trigger || b->trigger || !MayTouch(*a, *b)) {
                continue;
            }
            // Stored as seen by the lower id: the normal points toward it.
            Vector3 normal = ToPf(pt.m_normalWorldOnB);  // from b toward a
            // Ordering by id gives a pair the same key whichever way Bullet lists it. With a = 7
            // and b = 3 the key becomes (3, 7) and the normal is turned round.
            if (a->id > b->id) {
                std::swap(a, b);
                normal = -normal;
            }
            Collision contact;
            contact.point = ToPf(pt.getPositionWorldOnB());
            contact.normal = normal;
            // The first touching point of a pair wins; later ones do not replace it.
            out.emplace(PairKey{a->id, b->id}, contact);
        }
    }
}

// Compares this step's pairs with the last step's and sends trigger exits, then trigger enters,
// then collision enters. Both searches finish before the first callback, because callbacks may
// change the world. A trigger pair (4, 9) that overlaps for three steps gets one enter after the
// first, nothing after the next two, and one exit after the step in which it has parted.
void PhysicsWorld::DispatchContacts() {
    std::map<PairKey, PairState> nowTriggers;
    FindTriggerPairs(nowTriggers);
    std::map<PairKey, Collision> nowCollisions;
    FindCollisionPairs(nowCollisions);

    // Exits first, each removed from the live set before its call, so a
    // collider removed by a callback cannot send the same exit again.
    std::vector<PairKey> exits;
    for (const auto& [key, state] : triggerPairs) {
        if (!nowTriggers.count(key)) {
            exits.push_back(key);
        }
    }
    for (const PairKey& key : exits) {
        auto it = triggerPairs.find(key);
        if (it == triggerPairs.end()) {
            continue;
        }
        // Copied before the erase invalidates the iterator. A pair whose enter was not sent gets
        // no exit either.
        const bool delivered = it->second.delivered;
        triggerPairs.erase(it);
        if (delivered) {
            SendTrigger(false, Lookup(key.first), Lookup(key.second));
        }
    }

    std::vector<PairKey> enters;
    for (const auto& [key, state] : nowTriggers) {
        // Looked up again because an exit callback may have removed one of the colliders after the
        // search.
        if (!triggerPairs.count(key) && Lookup(key.first) && Lookup(key.second)) {
            // Entered as undelivered: if an earlier callback removes a collider, DropPairs takes
            // the pair out without sending an exit nobody expects.
            triggerPairs.emplace(key, PairState{});
            enters.push_back(key);
        }
    }
    std::vector<std::pair<PairKey, Collision>> collisionEnters;
    std::map<PairKey, bool> liveCollisions;
    for (const auto& [key, contact] : nowCollisions) {
        if (!collisionPairs.count(key)) {
            collisionEnters.emplace_back(key, contact);
        }
        liveCollisions.emplace(key, true);
    }
    // Replaced before any enter is sent, so that DropPairs, called from within a callback, works
    // on the new set.
    collisionPairs = std::move(liveCollisions);

    for (const PairKey& key : enters) {
        auto it = triggerPairs.find(key);
        if (it == triggerPairs.end() || it->second.delivered) {
            continue;
        }
        // Set before the call. If the callback removes one of the colliders, DropPairs then knows
        // that an exit is owed.
        it->second.delivered = true;
        SendTrigger(true, Lookup(key.first), Lookup(key.second));
    }
    for (const auto& [key, contact] : collisionEnters) {
        // The pair is gone if an earlier callback removed one of its colliders.
        if (collisionPairs.count(key)) {
            SendCollision(Lookup(key.first), Lookup(key.second), contact);
        }
    }
}

// Tells the trigger's side about the other collider, then the other side about the trigger.
// References and listeners are gathered before the first call, as a callback may destroy either
// record.
void PhysicsWorld::SendTrigger(bool enter, ColliderRecord* trigger, ColliderRecord* other) {
    if (!trigger || !other) {
        return;
    }
    const Ref<Collider> triggerRef = trigger->ref;
    const Ref<Collider> otherRef = other->ref;
    const auto triggerSide = Listeners(*trigger, *this);
    const auto otherSide = Listeners(*other, *this);
    auto send = [enter](const std::vector<GameObject*>& objects, const Ref<Collider>& what) {
        CallComponents(objects, [&](Component& c) {
            // Checked at each call, because the previous component may have destroyed the collider
            // being reported.
            if (Collider* collider = what.Get()) {
                enter ? c.OnTriggerEnter(*collider) : c.OnTriggerExit(*collider);
            }
        });
    };
    send(triggerSide, otherRef);
    send(otherSide, triggerRef);
}

void PhysicsWorld::SendCollision(ColliderRecord* a, ColliderRecord* b, const Collision& contact) {
    if (!a || !b) {
        return;
    }
    // A collider without a body counts as standing still.
    auto velocity = [](const ColliderRecord& r) { return r.body ? r.body->velocityBefore : Vector3{}; };
    Collision forA = contact;
    forA.collider = b->collider;
    forA.gameObject = &b->collider->GetGameObject();
    forA.rigidbody = BodyOf(*b);
    // Velocity of the other side as seen from this one. If a falls at (0, -5, 0) onto a fixed b, a
    // is told (0, 5, 0) and b is told (0, -5, 0).
    forA.relativeVelocity = velocity(*b) - velocity(*a);
    Collision forB = contact;
    forB.collider = a->collider;
    forB.gameObject = &a->collider->GetGameObject();
    forB.rigidbody = BodyOf(*a);
    forB.normal = -contact.normal;
    forB.relativeVelocity = -forA.relativeVelocity;
    const Ref<Collider> aRef = a->ref;
    const Ref<Collider> bRef = b->ref;
    const auto aSide = Listeners(*a, *this);
    const auto bSide = Listeners(*b, *this);
    CallComponents(aSide, [&](Component& c) {
        // The event carries plain pointers to the other side, so it is withheld once that collider
        // is gone.
        if (bRef) {
            c.OnCollisionEnter(forA);
        }
    });
    CallComponents(bSide, [&](Component& c) {
        if (aRef) {
            c.OnCollisionEnter(forB);
        }
    });
}

// Forgets the pairs of a collider that is leaving. Collisions end silently, while triggers that
// had an enter get their exit. The exits need both ids to be found by Lookup, so this has to run
// while the collider's record is still registered.
void PhysicsWorld::DropPairs(uint64_t colliderId) {
    std::erase_if(collisionPairs, [&](const auto& entry) {
        return entry.first.first == colliderId || entry.first.second == colliderId;
    });
    std::vector<PairKey> exits;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.first == colliderId || it->first.second == colliderId) {
            if (it->second.delivered) {
                exits.push_back(it->first);
            }
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    // Sent only after the loop has erased the pairs, so a callback that changes triggerPairs
    // cannot disturb the iteration or cause the same exit twice.
    for (const PairKey& key : exits) {
        SendTrigger(false, Lookup(key.first), Lookup(key.second));
    }
}

}  // namespace pf

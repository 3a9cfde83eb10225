// Physics components: registration with the world, body and wheel accessors,
// scene fields.

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/internal/wheel_vehicle.h"

namespace pf {

namespace {

// The body record with a live Bullet body, synced; nullptr when there is none.
BodyRecord* LiveBody(const Rigidbody& rb) {
    // Syncing comes before the lookup, so callers work with a body that already has rb's current
    // settings. The returned record belongs to the world.
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        return nullptr;
    }
    world->SyncSettings(rb);
    BodyRecord* b = world->Find(rb);
    // A record can exist without a Bullet body. Treating that case like no record lets callers use
    // b->body after a single null check.
    return b && b->body ? b : nullptr;
}

// Returns true when v was refused, so a setter can log and leave in one if. The old value stays in
// place.
bool RejectVector(const Component& c, const char* what, Vector3 v) {
    if (Finite(v)) {
        return false;
    }
    Log(Describe(c) + ": " + what + " must be finite; ignored");
    return true;
}

// Finds the wheel's state inside its vehicle, or nullptr while the wheel has no record, no body,
// no vehicle or no slot in it (index below 0). recordOut is filled even when the result is
// nullptr, so callers must test the result and not the record. Nothing is synced here, unlike in
// SprungMass.
const VehicleAdapter::WheelState* WheelStateOf(const WheelCollider& w, WheelRecord** recordOut = nullptr) {
    PhysicsWorld* world = PhysicsWorld::Current();
    WheelRecord* r = world ? world->Find(w) : nullptr;
    if (recordOut) {
        *recordOut = r;
    }
    if (!r || !r->body || !r->body->vehicle || r->index < 0) {
        return nullptr;
    }
    return &r->body->vehicle->State(r->index);
}

}  // namespace

// ---- colliders ----

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->AddCollider(*this);
    }
}

// Without a current world there is nothing to leave, so shutdown order between components and
// world does not matter here.
void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->RemoveCollider(*this);
    }
}

// Repeats the removal, so destruction takes the collider out of the world whether or not OnDisable
// ran before it. RemoveCollider can therefore be asked about a collider that has already left.
void Collider::OnDestroy() {
    OnDisable();
}

Rigidbody* Collider::AttachedRigidbody() const {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        return nullptr;
    }
    // Sync first: the collider's record and its link to a body may depend on changes not yet
    // passed to the world.
    w->Sync();
    const ColliderRecord* r = w->Find(*this);
    return r ? w->BodyOf(*r) : nullptr;
}

// The quoted names are the keys of the scene fields, so renaming one cuts it off from scenes that
// use the old key. The explicit type arguments let a pointer to an inherited member convert to one
// of this class; deduction would pick the base class instead.
void BoxCollider::Reflect(Fields<BoxCollider>& f) {
    f.Add<bool>("isTrigger", &BoxCollider::isTrigger)
        .Add<Vector3>("center", &BoxCollider::center)
        .Add("size", &BoxCollider::size);
}

void SphereCollider::Reflect(Fields<SphereCollider>& f) {
    f.Add<bool>("isTrigger", &SphereCollider::isTrigger)
        .Add<Vector3>("center", &SphereCollider::center)
        .Add("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(Fields<CapsuleCollider>& f) {
    f.Add<bool>("isTrigger", &CapsuleCollider::isTrigger)
        .Add<Vector3>("center", &CapsuleCollider::center)
        .Add("radius", &CapsuleCollider::radius)
        .Add("height", &CapsuleCollider::height)
        .Add("direction", &CapsuleCollider::direction);
}

void MeshCollider::Reflect(Fields<MeshCollider>& f) {
    f.Add<bool>("isTrigger", &MeshCollider::isTrigger).Add("convex", &MeshCollider::convex);
}

// isTrigger is not listed here, unlike for the other collider shapes, so a scene cannot set it
// through these fields.
void CharacterController::Reflect(Fields<CharacterController>& f) {
    f.Add("height", &CharacterController::height)
        .Add("radius", &CharacterController::radius)
        .Add<Vector3>("center", &CharacterController::center)
        .Add("stepOffset", &CharacterController::stepOffset)
        .Add("slopeLimit", &CharacterController::slopeLimit)
        .Add("skinWidth", &CharacterController::skinWidth)
        .Add("minMoveDistance", &CharacterController::minMoveDistance);
}

// ---- rigid bodies ----

void RigidbodyConstraints::Reflect(Fields<RigidbodyConstraints>& f) {
    f.Add("freezePositionX", &RigidbodyConstraints::freezePositionX)
        .Add("freezePositionY", &RigidbodyConstraints::freezePositionY)
        .Add("freezePositionZ", &RigidbodyConstraints::freezePositionZ)
        .Add("freezeRotationX", &RigidbodyConstraints::freezeRotationX)
        .Add("freezeRotationY", &RigidbodyConstraints::freezeRotationY)
        .Add("freezeRotationZ", &RigidbodyConstraints::freezeRotationZ);
}

// constraints is a struct with fields of its own, whose keys come from
// RigidbodyConstraints::Reflect.
void Rigidbody::Reflect(Fields<Rigidbody>& f) {
    f.Add("mass", &Rigidbody::mass)
        .Add("drag", &Rigidbody::drag)
        .Add("angularDrag", &Rigidbody::angularDrag)
        .Add("useGravity", &Rigidbody::useGravity)
        .Add("isKinematic", &Rigidbody::isKinematic)
        .Add("constraints", &Rigidbody::constraints)
        .Add("centerOfMass", &Rigidbody::centerOfMass)
        .Add("interpolation", &Rigidbody::interpolation);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->AddBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->RemoveBody(*this);
    }
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

Vector3 Rigidbody::Velocity() const {
    const BodyRecord* b = LiveBody(*this);
    return b ? ToPf(b->body->getLinearVelocity()) : Vector3{};
}

// Has no effect on a kinematic body or without a live one. The check reads the applied settings,
// meaning what the Bullet body currently has, and not the component's field.
void Rigidbody::SetVelocity(Vector3 v) {
    if (RejectVector(*this, "velocity", v)) {
        return;
    }
    if (BodyRecord* b = LiveBody(*this); b && !b->applied.isKinematic) {
        // Bullet scales forces by the linear factor but stores a velocity as given, so the factor
        // is applied here to keep locked axes still. With factor (1, 0, 1), a request for (3, 2,
        // 1) becomes (3, 0, 1).
        b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
        // A sleeping body is not moved by the simulation, so a new velocity would have no effect
        // until something else woke it.
        b->body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    const BodyRecord* b = LiveBody(*this);
    return b ? ToPf(b->body->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (RejectVector(*this, "angular velocity", v)) {
        return;
    }
    if (BodyRecord* b = LiveBody(*this); b && !b->applied.isKinematic) {
        // Same masking as in SetVelocity, here for locked rotation axes.
        b->body->setAngularVelocity(ToBt(v) * b->body->getAngularFactor());
        b->body->activate(true);
    }
}

// Turns the four modes into Bullet's two calls: forces gather until the next step, impulses change
// the velocity at once. Modes that ignore mass are multiplied by it first, since Bullet divides by
// it. For a mass of 2 and an input of 10, Force gives an acceleration of 5 and Acceleration gives
// 10; Impulse adds 5 to the velocity and VelocityChange adds 10.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (RejectVector(*this, "force", force)) {
        return;
    }
    BodyRecord* b = LiveBody(*this);
    if (!b || b->applied.isKinematic) {
        return;
    }
    btRigidBody& body = *b->body;
    const float m = b->applied.mass;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(ToBt(force * m));
            break;
    }
    body.activate(true);
}

// The turning counterpart of AddForce, with the inertia tensor in the place of mass. The input is
// a world-space vector, so the world-space tensor is used.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (RejectVector(*this, "torque", torque)) {
        return;
    }
    BodyRecord* b = LiveBody(*this);
    if (!b || b->applied.isKinematic) {
        return;
    }
    btRigidBody& body = *b->body;
    const btVector3 t = ToBt(torque);
    // Acceleration and VelocityChange ignore the inertia: scale by it first.
    const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Adds to the angular velocity directly, so no inertia is involved. The factor has to
            // be applied by hand because setAngularVelocity does not do it.
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

// Without a live body the answer comes from the centerOfMass field, taken as a local point of the
// transform.
Vector3 Rigidbody::WorldCenterOfMass() const {
    const BodyRecord* b = LiveBody(*this);
    return b ? ToPf(b->body->getCenterOfMassPosition()) : GetTransform().TransformPoint(centerOfMass);
}

bool Rigidbody::IsSleeping() const {
    const BodyRecord* b = LiveBody(*this);
    // A body that Bullet has merely marked as ready to sleep still counts as awake.
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    // Kinematic bodies and bodies with wheels are left as they are.
    if (BodyRecord* b = LiveBody(*this); b && !b->applied.isKinematic && b->wheels.empty()) {
        // Velocities are cleared first; otherwise the body would carry on with its old motion once
        // woken.
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        // The forced form is needed because setActivationState leaves a body in
        // DISABLE_DEACTIVATION unchanged.
        b->body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (BodyRecord* b = LiveBody(*this)) {
        // Forcing ACTIVE_TAG onto a body that is set never to sleep would lose that setting, so
        // such a body skips this step.
        if (b->body->getActivationState() != DISABLE_DEACTIVATION) {
            b->body->forceActivationState(ACTIVE_TAG);
        }
        // Also resets Bullet's sleep timer, so the body does not doze off again on time gathered
        // earlier.
        b->body->activate(true);
    }
}

// ---- wheels ----

void JointSpring::Reflect(Fields<JointSpring>& f) {
    f.Add("spring", &JointSpring::spring)
        .Add("damper", &JointSpring::damper)
        .Add("targetPosition", &JointSpring::targetPosition);
}

void WheelFrictionCurve::Reflect(Fields<WheelFrictionCurve>& f) {
    f.Add("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Add("extremumValue", &WheelFrictionCurve::extremumValue)
        .Add("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Add("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Add("stiffness", &WheelFrictionCurve::stiffness);
}

// Motor torque, brake torque and steer angle are left out: they are run-time inputs, given through
// the setters below.
void WheelCollider::Reflect(Fields<WheelCollider>& f) {
    f.Add("radius", &WheelCollider::radius)
        .Add("mass", &WheelCollider::mass)
        .Add("suspensionDistance", &WheelCollider::suspensionDistance)
        .Add("center", &WheelCollider::center)
        .Add("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Add("suspensionSpring", &WheelCollider::suspensionSpring)
        .Add("forwardFriction", &WheelCollider::forwardFriction)
        .Add("sidewaysFriction", &WheelCollider::sidewaysFriction);
}

void WheelCollider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->AddWheel(*this);
    }
}

void WheelCollider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->RemoveWheel(*this);
    }
}

void WheelCollider::OnDestroy() {
    OnDisable();
}

// Negative torque is accepted. A refused value leaves the last good one in force, so one bad input
// does not reach the simulation as NaN.
void WheelCollider::SetMotorTorque(float torque) {
    if (!std::isfinite(torque)) {
        Log(Describe(*this) + ": motor torque must be finite; ignored");
        return;
    }
    motorTorque = torque;
}

// Unlike motor torque, braking has no direction, so a value such as -5 is refused and the earlier
// torque stays.
void WheelCollider::SetBrakeTorque(float torque) {
    if (!std::isfinite(torque) || torque < 0.f) {
        Log(Describe(*this) + ": brake torque must be finite and >= 0, got " + FloatToText(torque) +
            "; ignored");
        return;
    }
    brakeTorque = torque;
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (!std::isfinite(degrees)) {
        Log(Describe(*this) + ": steer angle must be finite; ignored");
        return;
    }
    steerAngle = degrees;
}

void WheelCollider::ConfigureVehicleSubsteps(float, int, int) {}

bool WheelCollider::IsGrounded() const {
    const auto* s = WheelStateOf(*this);
    return s && s->grounded;
}

// hit is written only on success. Its collider comes from a weak reference and can be null if the
// ground object has been destroyed since the state was recorded.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    const auto* s = WheelStateOf(*this);
    if (!s || !s->grounded) {
        return false;
    }
    hit.collider = s->ground.Get();
    hit.point = s->point;
    hit.normal = s->normal;
    hit.force = s->force;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    WheelRecord* r = nullptr;
    // The result is tested, not r, because r can be set for a wheel that has no vehicle yet.
    if (WheelStateOf(*this, &r)) {
        r->body->vehicle->WheelPose(r->index, position, rotation);
        return;
    }
    // Fallback for a wheel outside a vehicle: its rest position from the transform, with no
    // suspension, steering or roll.
    position = GetTransform().TransformPoint(center);
    rotation = GetTransform().Rotation();
}

float WheelCollider::Rpm() const {
    const auto* s = WheelStateOf(*this);
    return s ? s->rpm : 0.f;
}

float WheelCollider::SprungMass() const {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        // The share of mass is read after a sync, so changes to the body or its wheels are taken
        // in. It is 0 until the wheel belongs to a vehicle.
        w->Sync();
        WheelRecord* r = w->Find(*this);
        return r && r->body && r->body->vehicle ? r->sprungMass : 0.f;
    }
    return 0.f;
}

// Makes the components available by name. RigidbodyConstraints, JointSpring and WheelFrictionCurve
// are absent because they are field structs, not components.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<CharacterController>("CharacterController");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<WheelCollider>("WheelCollider");
}

}  // namespace pf

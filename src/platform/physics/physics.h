#pragma once
// Physics components and queries for game code: colliders, rigid bodies, the
// character capsule, wheels, and casts against the collision world.
//
// Units: metres, seconds, kilograms, degrees (angular velocity: rad/s).
// Components enter the collision world when enabled and leave it when
// disabled or destroyed. Their settings fields are read before every physics
// step, so writing a field (size, mass, isKinematic, …) takes effect at the
// next step; a controller's own fields also at its next Move, and a body's at
// the next call on that body (AddForce, Velocity, …). Transforms are the truth
// for everything that is not a dynamic body: writing a transform moves its
// colliders at once (the next query sees it), and writing a dynamic body's
// transform teleports the body.
//
// Contact events: after each physics step the world finds which collider
// pairs touch and calls OnTriggerEnter / OnTriggerExit / OnCollisionEnter on
// the enabled components of both objects (and of the rigid body's object for
// a child collider), once per pair until the pair separates, in the order of
// collider creation. Trigger events need a trigger and a non-trigger collider
// of which at least one moves (a rigid body, a character capsule, or a
// collider whose transform has been moved). A collider that is disabled or
// destroyed while touching a trigger sends the exit at once, so enter and
// exit counts always balance.
//
// Pointers in hits and events are valid until the end of the frame; keep a
// pf::Ref to hold on to an object longer.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/engine_types.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pf {

class Rigidbody;
class TypeRegistry;

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags bit) {
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(bit)) != 0;
}

// How AddForce / AddTorque values act (m = mass, dt = the fixed step):
//   Force           N, integrated over the next step (dv = F / m * dt)
//   Acceleration    m/s², integrated over the next step, mass ignored
//   Impulse         N·s, at once (dv = F / m)
//   VelocityChange  m/s, at once, mass ignored
enum class ForceMode : int32_t { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyInterpolation : int32_t { None, Interpolate, Extrapolate };
inline constexpr EnumEntry<RigidbodyInterpolation> kRigidbodyInterpolationNames[] = {
    {"none", RigidbodyInterpolation::None},
    {"interpolate", RigidbodyInterpolation::Interpolate},
    {"extrapolate", RigidbodyInterpolation::Extrapolate}};
constexpr std::span<const EnumEntry<RigidbodyInterpolation>> EnumNames(RigidbodyInterpolation) {
    return kRigidbodyInterpolationNames;
}

// Whether casts and overlap tests report trigger colliders.
enum class QueryTriggers : int32_t { Ignore, Collide };

struct QueryOptions {
    LayerMask layers = LayerMask::Everything();
    QueryTriggers triggers = QueryTriggers::Ignore;
    const GameObject* ignore = nullptr;  // colliders on this object and below it are skipped
};

// ---- colliders ----

class Collider : public Component {
public:
    bool isTrigger = false;  // reports overlaps, takes no contact response
    Vector3 center;          // offset of the shape in the object's local space (m)

    // The rigid body this collider moves with (itself or the nearest parent's), or nullptr.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
};

// A box of `size` (local units, scaled by the object's scale).
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::One;
    static void Reflect(Fields<BoxCollider>& f);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale
    static void Reflect(Fields<SphereCollider>& f);
};

// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z); `height` is end
// to end, at least 2 × radius (shorter is a sphere).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int32_t direction = 1;
    static void Reflect(Fields<CapsuleCollider>& f);
};

// The shape of the object's MeshRenderer primitive. Non-convex meshes are
// static triangle meshes; on a rigid body the convex hull is used instead.
class MeshCollider : public Collider {
public:
    bool convex = false;
    static void Reflect(Fields<MeshCollider>& f);
};

// ---- rigid bodies ----

struct RigidbodyConstraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    static void Reflect(Fields<RigidbodyConstraints>& f);
};

// Simulates its object with the colliders on it and on its children (down to
// a child with its own Rigidbody). A kinematic body is moved by its transform
// and pushes dynamic bodies; a dynamic body writes its transform after every step.
class Rigidbody : public Component {
public:
    float mass = 1.f;           // kg, > 0
    float drag = 0.f;           // 1/s: velocity shrinks by 1 / (1 + drag × dt) per step
    float angularDrag = 0.05f;  // 1/s, same rule for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints;
    Vector3 centerOfMass;  // in the object's local axes, unscaled (m)
    RigidbodyInterpolation interpolation =
        RigidbodyInterpolation::None;  // stored; transforms show the last step

    Vector3 Velocity() const;  // m/s
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(Vector3 velocity);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    Vector3 WorldCenterOfMass() const;
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();  // every write above wakes the body too

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(Fields<Rigidbody>& f);
};

// A collision as a receiving component sees it: the other side and the first contact.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other's body, if any
    Vector3 point;                     // world contact point
    Vector3 normal;                    // unit, pointing from the other toward the receiver
    Vector3 relativeVelocity;          // the other's velocity minus the receiver's before the step (m/s)
};

// ---- character capsule ----

class CharacterController;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // may be absent; check its isKinematic before pushing
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;         // unit, pointing away from the touched surface
    Vector3 moveDirection;  // the requested motion of the Move, normalised
    float moveLength = 0;   // length of the requested motion (m)
};

// Implemented by components on a controller's object that want a call for
// every collider the capsule touches during a Move (one per collider per Move,
// the ground included), after the Move has placed the capsule.
class ControllerHitListener {
public:
    virtual ~ControllerHitListener() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

// An upright capsule moved only by Move: it slides along walls, climbs steps up
// to stepOffset, refuses slopes steeper than slopeLimit and keeps skinWidth of
// clearance (the capsule itself rests exactly on the ground). Rigid bodies see
// it as a moving obstacle; triggers see it as a mover.
class CharacterController : public Collider {
public:
    float height = 2.f;              // end to end (m), >= 2 × radius
    float radius = 0.5f;             // m, > 0
    float stepOffset = 0.3f;         // highest step climbed while grounded (m)
    float slopeLimit = 45.f;         // steepest walkable slope (degrees)
    float skinWidth = 0.08f;         // clearance kept by the sweeps (m), < radius
    float minMoveDistance = 0.001f;  // shorter moves do nothing (m)

    // Moves the capsule by `delta` (m) and its object's transform with it.
    // Returns where it touched: Below for touches under the bottom hemisphere
    // (steep slopes included; the capsule slides down those), Above over the
    // top one, Sides between. The ground flag and velocity follow this call.
    CollisionFlags Move(Vector3 delta);
    CollisionFlags Flags() const { return flags; }
    bool IsGrounded() const { return HasFlag(flags, CollisionFlags::Below); }
    // Actual displacement of the last Move divided by the frame time (m/s).
    Vector3 Velocity() const { return velocity; }

    static void Reflect(Fields<CharacterController>& f);

private:
    CollisionFlags flags = CollisionFlags::None;
    Vector3 velocity;
};

// ---- wheels ----

// A joint spring: force = spring × compression, damper × compression speed;
// targetPosition is the rest point as a fraction of the travel (0 = fully extended).
struct JointSpring {
    float spring = 35000.f;  // N/m
    float damper = 4500.f;   // N·s/m
    float targetPosition = 0.5f;
    static void Reflect(Fields<JointSpring>& f);
};

// Tyre grip over the contact's slip speed (m/s): extremumValue up to
// extremumSlip, then linearly to asymptoteValue at asymptoteSlip and flat
// beyond, times stiffness, as a friction coefficient on the suspension force.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.f;
    // The friction coefficient at a slip speed (m/s, either sign), stiffness included.
    float Grip(float slip) const;
    static void Reflect(Fields<WheelFrictionCurve>& f);
};

struct WheelHit {
    Collider* collider = nullptr;  // nullptr when the ground has no collider record
    Vector3 point;
    Vector3 normal;
    float force = 0;  // suspension force (N)
};

// A suspended wheel of the nearest parent Rigidbody. The wheel hangs from its
// position (+ center) down along the body's -y by up to suspensionDistance.
class WheelCollider : public Component {
public:
    float radius = 0.5f;
    float mass = 20.f;
    float suspensionDistance = 0.3f;  // m
    Vector3 center;
    // Where suspension forces act, measured up from the bottom of the wheel
    // placed at its position (m).
    float forceAppPointDistance = 0.f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.f, 0.5f, 0.75f, 1.f};

    // Applied at the next physics step. Torques in N·m, the angle in degrees
    // (positive turns toward the body's +x). Non-finite values are rejected.
    void SetMotorTorque(float torque);
    void SetBrakeTorque(float torque);  // >= 0
    void SetSteerAngle(float degrees);
    float MotorTorque() const { return motorTorque; }
    float BrakeTorque() const { return brakeTorque; }
    float SteerAngle() const { return steerAngle; }

    // Stored only: the wheel is simulated once per physics step.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

    bool IsGrounded() const;
    bool GetGroundHit(WheelHit& hit) const;
    // World pose of the wheel centre, with suspension compression, steering and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    float Rpm() const;
    float SprungMass() const;  // share of the body's mass carried by this wheel (kg)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(Fields<WheelCollider>& f);

private:
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;
};

// ---- queries ----

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // from the origin along the cast (m)
};

struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // First hit along the ray within maxDistance (an infinite one stops at
    // 10 km). Rays starting inside a convex shape do not hit it; mesh back
    // faces are not hit. Triggers are ignored unless the options ask for them.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, const QueryOptions& options = {});
    static bool Linecast(Vector3 from, Vector3 to, RaycastHit* hit = nullptr,
                         const QueryOptions& options = {});
    // Sweeps a sphere; a shape it already overlaps at the start counts only
    // when the sweep moves into it (at distance 0).
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit = nullptr,
                           float maxDistance = kInfinity, const QueryOptions& options = {});
    static bool CheckSphere(Vector3 center, float radius, const QueryOptions& options = {});
    // Every collider touching the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                const QueryOptions& options = {});

    static Vector3 Gravity();  // (0, -9.81, 0) m/s²
};

// Registers the components above with the scene type registry.
void RegisterPhysicsTypes(TypeRegistry& registry);

// The simulation one run owns. The runtime creates it (it installs itself as
// the current world) and steps it once per fixed step (dt in seconds).
class PhysicsWorld;
struct PhysicsWorldDeleter {
    void operator()(PhysicsWorld* world) const;
};
using PhysicsWorldPtr = std::unique_ptr<PhysicsWorld, PhysicsWorldDeleter>;
PhysicsWorldPtr CreatePhysicsWorld(float fixedDeltaTime);
void StepPhysicsWorld(PhysicsWorld& world, float dt);

}  // namespace pf

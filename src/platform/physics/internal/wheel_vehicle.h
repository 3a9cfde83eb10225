#pragma once
// The adapter between WheelCollider settings and Bullet's raycast vehicle
// (engine-layer internal). Every unit conversion between the two lives in
// wheel_vehicle.cpp, documented there.

#include <vector>

#include "platform/physics/internal/physics_world.h"

namespace pf {

// Finds the ground under a wheel: triggers and the car's own colliders are
// not ground, and the layer matrix applies.
class WheelGroundCaster : public btVehicleRaycaster {
public:
    WheelGroundCaster(PhysicsWorld& world, const BodyRecord& body) : world(world), body(body) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    std::vector<ColliderRecord*> hits;  // one per cast since the last clear, in wheel order

private:
    PhysicsWorld& world;
    const BodyRecord& body;
};

class VehicleAdapter : private WheelGroundCaster, public btRaycastVehicle {
public:
    struct WheelState {
        bool grounded = false;
        Vector3 point;
        Vector3 normal;
        float force = 0;  // N
        float rpm = 0;
        Ref<Collider> ground;  // empty when the ground has no collider or is gone
    };

    // Builds one Bullet wheel per record of `body.wheels` (in that order) and
    // their sprung masses. The chassis is `body.body`.
    VehicleAdapter(PhysicsWorld& world, BodyRecord& body);

    void updateVehicle(btScalar step) override;
    // Tyre forces of one step (see wheel_vehicle.cpp): grip from the whole
    // friction curves, drive and brake pushed at the axle.
    void updateFriction(btScalar step) override;

    const WheelState& State(int wheel) const { return states[static_cast<size_t>(wheel)]; }
    void WheelPose(int wheel, Vector3& position, Quaternion& rotation);

private:
    void ApplySettings(int wheel, const WheelCollider& settings, btScalar step);
    btVector3 ConnectionPoint(const WheelCollider& wheel) const;

    BodyRecord& record;
    std::vector<WheelState> states;
    float chassisMass;
};

// Shares `total` over wheels at body-space (x, z) positions relative to the
// centre of mass so that the shares balance about it, as evenly as possible.
std::vector<float> SprungMasses(const std::vector<Vector2>& positions, float total);

}  // namespace pf

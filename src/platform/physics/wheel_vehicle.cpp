// WheelCollider ⇄ btRaycastVehicle. All unit conversions are here:
//
//   axes          Bullet vehicle frame = the body's: right +x, up +y, forward +z
//                 (setCoordinateSystem(0, 1, 2)); wheels hang along -y with the
//                 axle along -x, so Bullet's forward (up × axle) is +z and a
//                 positive steer angle turns toward +x.
//   chassis space Bullet's chassis frame is the centre of mass: a wheel's
//                 connection point = its position (+ center) in body axes − centerOfMass.
//   suspension    the connection point is the wheel centre at full compression;
//                 Bullet's zero-force rest length = suspensionDistance and its travel
//                 (± centimetres around the rest length) = suspensionDistance × 100, so
//                 the spring pushes from full extension and a car settles with its
//                 springs compressed by sprung mass × g / spring.
//   spring/damper Bullet multiplies stiffness and damping by the chassis mass M:
//                 stiffness = spring / M, compression and relaxation damping = damper / M.
//   motor         Bullet's engine force (N) = motorTorque / radius. The tyre pushes
//                 the chassis at the wheel centre (the axle), not at the contact
//                 point, so driving and braking do not pitch the car.
//   brake         Bullet's brake is the largest impulse per step that stops the wheel,
//                 and Bullet ignores it on a wheel with engine force. Here motor and
//                 brake combine into one net torque: while brakeTorque >= |motorTorque|
//                 the wheel brakes with (brake − |motor|) / radius × dt, otherwise it
//                 drives with (|motor| − brake) / radius. The brake impulse is capped
//                 by tyre grip (friction × last suspension force × dt), so a very large
//                 brake torque stops the wheel without throwing the car.
//   grip          each curve gives a friction coefficient over the contact's slip speed
//                 (m/s): extremumValue up to extremumSlip, falling linearly to
//                 asymptoteValue at asymptoteSlip and flat beyond, times stiffness.
//                 Side slip = the contact's sideways speed; forward slip = its forward
//                 speed while the brake holds the wheel (a rolling or driven wheel has
//                 none, the wheel having no inertia). Limits are grip × suspension
//                 force × dt: the side impulse takes up to its limit first and the
//                 drive or brake gets what the friction ellipse leaves, so a spinning
//                 driven wheel keeps its cornering grip. The brake cap uses the
//                 forward extremum.
//   force point   Bullet pushes the suspension at the contact point; a correcting
//                 torque moves that push to forceAppPointDistance above the bottom of
//                 the wheel placed at its position. Side grip acts at the same height
//                 through Bullet's roll influence.
//   rpm           from Bullet's wheel rotation per step (the wheel has no inertia).
//   sub-steps     ConfigureVehicleSubsteps is stored only: one vehicle update per step.

#include "platform/physics/internal/wheel_vehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btContactConstraint.h>

#include "platform/physics/internal/physics_internal.h"
#include "platform/scene/project.h"

namespace pf {

namespace {

constexpr float kNoForceCap = 1e9f;  // Bullet caps suspension force at 6000 N by default

float Grip(const WheelFrictionCurve& curve) {
    return std::max(curve.extremumValue * curve.stiffness, 0.f);
}

// The forward impulse that brings the contact's forward speed to 0, split over
// the grounded wheels and capped at ±maxImpulse (Bullet's rolling friction).
btScalar RollingImpulse(btRigidBody& chassis, btRigidBody& ground, const btVector3& point,
                        const btVector3& dir, btScalar maxImpulse, int grounded) {
    const btVector3 rel1 = point - chassis.getCenterOfMassPosition();
    const btVector3 rel2 = point - ground.getCenterOfMassPosition();
    const btScalar denom =
        chassis.computeImpulseDenominator(point, dir) + ground.computeImpulseDenominator(point, dir);
    if (denom <= 0 || grounded <= 0) {
        return 0;
    }
    const btScalar vrel =
        dir.dot(chassis.getVelocityInLocalPoint(rel1) - ground.getVelocityInLocalPoint(rel2));
    return std::clamp(-vrel / denom / static_cast<btScalar>(grounded), -maxImpulse, maxImpulse);
}

}  // namespace

float WheelFrictionCurve::Grip(float slip) const {
    slip = std::fabs(slip);
    float value = extremumValue;
    if (slip > extremumSlip) {
        value = slip >= asymptoteSlip
                    ? asymptoteValue
                    : extremumValue + (asymptoteValue - extremumValue) * (slip - extremumSlip) /
                                          (asymptoteSlip - extremumSlip);
    }
    return std::max(value * stiffness, 0.f);
}

void* WheelGroundCaster::castRay(const btVector3& from, const btVector3& to,
                                 btVehicleRaycasterResult& result) {
    RayQuery query(world, from, to, QueryOptions{});
    query.accept = [](const ColliderRecord& r, const void* context) {
        return r.body != static_cast<const BodyRecord*>(context) &&
               CurrentProject().LayersCollide(r.layer, static_cast<const BodyRecord*>(context)->layer);
    };
    query.context = &body;
    world.Bullet().rayTest(from, to, query);
    hits.push_back(query.hitRecord);
    if (!query.hasHit()) {
        return nullptr;
    }
    result.m_hitPointInWorld = query.m_hitPointWorld;
    result.m_hitNormalInWorld = query.m_hitNormalWorld.normalized();
    result.m_distFraction = query.m_closestHitFraction;
    return const_cast<btCollisionObject*>(query.m_collisionObject);
}

VehicleAdapter::VehicleAdapter(PhysicsWorld& world, BodyRecord& body)
    : WheelGroundCaster(world, body),
      btRaycastVehicle(btVehicleTuning(), body.body.get(), static_cast<WheelGroundCaster*>(this)),
      record(body),
      chassisMass(body.applied.mass) {
    setCoordinateSystem(0, 1, 2);
    std::vector<Vector2> positions;
    for (size_t i = 0; i < body.wheels.size(); ++i) {
        WheelRecord& w = *body.wheels[i];
        const WheelCollider& settings = *w.wheel;
        const btVector3 point = ConnectionPoint(settings);
        addWheel(point, btVector3(0, -1, 0), btVector3(-1, 0, 0), settings.suspensionDistance,
                 settings.radius, btVehicleTuning(), point.z() > 0);
        w.index = static_cast<int>(i);
        positions.push_back({point.x(), point.z()});
    }
    const std::vector<float> shares = SprungMasses(positions, chassisMass);
    for (size_t i = 0; i < body.wheels.size(); ++i) {
        body.wheels[i]->sprungMass = shares[i];
        ApplySettings(static_cast<int>(i), *body.wheels[i]->wheel, world.FixedDeltaTime());
    }
    states.resize(body.wheels.size());
}

btVector3 VehicleAdapter::ConnectionPoint(const WheelCollider& wheel) const {
    const Transform& bodyTransform = record.rigidbody->GetTransform();
    const Vector3 world = wheel.GetTransform().TransformPoint(wheel.center);
    const Vector3 local = Quaternion::Inverse(bodyTransform.Rotation()) * (world - bodyTransform.Position());
    return ToBt(local - record.applied.centerOfMass);
}

void VehicleAdapter::ApplySettings(int index, const WheelCollider& w, btScalar step) {
    btWheelInfo& info = m_wheelInfo[index];
    const float travel = std::max(w.suspensionDistance, 0.f);
    info.m_chassisConnectionPointCS = ConnectionPoint(w);
    info.m_suspensionRestLength1 = travel;
    info.m_maxSuspensionTravelCm = travel * 100.f;
    info.m_wheelsRadius = std::max(w.radius, 1e-3f);
    info.m_suspensionStiffness = std::max(w.suspensionSpring.spring, 0.f) / chassisMass;
    info.m_wheelsDampingCompression = std::max(w.suspensionSpring.damper, 0.f) / chassisMass;
    info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
    info.m_maxSuspensionForce = kNoForceCap;
    info.m_frictionSlip = Grip(w.sidewaysFriction);

    // Side grip at the force point: Bullet scales the contact's height above the
    // centre of mass by the roll influence.
    const float r = info.m_wheelsRadius;
    const float pointY = info.m_chassisConnectionPointCS.y() - r + w.forceAppPointDistance;
    const float contactY = info.m_chassisConnectionPointCS.y() - info.m_raycastInfo.m_suspensionLength - r;
    info.m_rollInfluence = contactY < 0.f && pointY < 0.f ? std::clamp(pointY / contactY, 0.f, 1.f) : 0.f;

    setSteeringValue(w.SteerAngle() * Mathf::Deg2Rad, index);
    const float motor = w.MotorTorque();
    const float brake = w.BrakeTorque();
    if (brake >= std::fabs(motor) && brake > 0.f) {
        applyEngineForce(0.f, index);
        const float impulse = (brake - std::fabs(motor)) / r * step;
        const float grip = Grip(w.forwardFriction) * std::max(info.m_wheelsSuspensionForce, 0.f) * step;
        setBrake(std::min(impulse, grip), index);
    } else {
        const float net = (std::fabs(motor) - brake) / r;
        applyEngineForce(motor < 0.f ? -net : net, index);
        setBrake(0.f, index);
    }
}

void VehicleAdapter::updateVehicle(btScalar step) {
    if (getRigidBody()->isStaticOrKinematicObject()) {
        return;  // Bullet's friction solve divides by the chassis mass
    }
    for (size_t i = 0; i < record.wheels.size(); ++i) {
        if (const WheelCollider* w = record.wheels[i]->ref.Get()) {
            ApplySettings(static_cast<int>(i), *w, step);
        }
    }
    hits.clear();
    btRaycastVehicle::updateVehicle(step);

    btRigidBody& chassis = *getRigidBody();
    const btTransform& frame = chassis.getCenterOfMassTransform();
    const btVector3 up = frame.getBasis().getColumn(1);
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& info = m_wheelInfo[i];
        WheelState& s = states[static_cast<size_t>(i)];
        s.grounded = info.m_raycastInfo.m_isInContact;
        s.point = ToPf(info.m_raycastInfo.m_contactPointWS);
        s.normal = ToPf(info.m_raycastInfo.m_contactNormalWS);
        s.force = s.grounded ? std::min(info.m_wheelsSuspensionForce, kNoForceCap) : 0.f;
        s.rpm = info.m_deltaRotation / step * 60.f / (2.f * Mathf::PI);
        s.ground = static_cast<size_t>(i) < hits.size() && hits[static_cast<size_t>(i)]
                       ? hits[static_cast<size_t>(i)]->collider
                       : nullptr;
        if (!s.grounded || s.force <= 0.f) {
            continue;
        }
        const WheelCollider* w = record.wheels[static_cast<size_t>(i)]->ref.Get();
        const float lift = w ? w->forceAppPointDistance - info.m_wheelsRadius : -info.m_wheelsRadius;
        const btVector3 forcePoint = frame * (info.m_chassisConnectionPointCS) + up * lift;
        const btVector3 impulse = info.m_raycastInfo.m_contactNormalWS * (s.force * step);
        chassis.applyTorqueImpulse((forcePoint - info.m_raycastInfo.m_contactPointWS).cross(impulse));
    }
}

void VehicleAdapter::updateFriction(btScalar step) {
    btRigidBody& chassis = *getRigidBody();
    const int n = getNumWheels();
    int grounded = 0;
    for (int i = 0; i < n; ++i) {
        grounded += m_wheelInfo[i].m_raycastInfo.m_groundObject ? 1 : 0;
    }
    struct Push {
        btVector3 axle, forward;
        btScalar side = 0, drive = 0;
    };
    std::vector<Push> pushes(static_cast<size_t>(n));
    // All impulses come from the velocities before any of them is applied, so
    // the wheel order does not matter.
    for (int i = 0; i < n; ++i) {
        btWheelInfo& info = m_wheelInfo[i];
        info.m_skidInfo = 1;
        auto* ground = static_cast<btRigidBody*>(info.m_raycastInfo.m_groundObject);
        const WheelCollider* w = record.wheels[static_cast<size_t>(i)]->ref.Get();
        if (!ground || !w) {
            continue;
        }
        Push& p = pushes[static_cast<size_t>(i)];
        const btVector3& normal = info.m_raycastInfo.m_contactNormalWS;
        const btVector3& contact = info.m_raycastInfo.m_contactPointWS;
        p.axle = -info.m_worldTransform.getBasis().getColumn(0);
        p.axle -= normal * p.axle.dot(normal);
        if (p.axle.length2() < 1e-12f) {
            continue;  // the wheel lies flat on the ground: no tyre contact
        }
        p.axle.normalize();
        p.forward = normal.cross(p.axle).normalized();

        resolveSingleBilateral(chassis, contact, *ground, contact, 0, p.axle, p.side, step);
        const bool braking = info.m_engineForce == 0 && info.m_brake > 0;
        p.drive = info.m_engineForce != 0
                      ? info.m_engineForce * step
                      : RollingImpulse(chassis, *ground, contact, p.forward, info.m_brake, grounded);

        // Side grip first; the drive or brake gets what the friction ellipse leaves.
        const btVector3 velocity =
            chassis.getVelocityInLocalPoint(contact - chassis.getCenterOfMassPosition());
        const btScalar load = std::max(info.m_wheelsSuspensionForce, btScalar(0)) * step;
        const btScalar sideLimit = w->sidewaysFriction.Grip(velocity.dot(p.axle)) * load;
        const btScalar forwardLimit = w->forwardFriction.Grip(braking ? velocity.dot(p.forward) : 0.f) * load;
        btScalar used = 0;
        if (std::fabs(p.side) > sideLimit) {
            info.m_skidInfo = sideLimit > 0 ? sideLimit / std::fabs(p.side) : 0;
            p.side = std::copysign(sideLimit, p.side);
            used = 1;
        } else if (sideLimit > 0) {
            used = p.side / sideLimit;
        }
        const btScalar room = forwardLimit * btSqrt(std::max(btScalar(0), 1 - used * used));
        if (std::fabs(p.drive) > room) {
            info.m_skidInfo = std::min(info.m_skidInfo, room / std::fabs(p.drive));
            p.drive = std::copysign(room, p.drive);
        }
    }

    const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& info = m_wheelInfo[i];
        const Push& p = pushes[static_cast<size_t>(i)];
        if (p.drive != 0) {
            // At the axle: a push at the contact point would pitch the car.
            chassis.applyImpulse(p.forward * p.drive,
                                 info.m_worldTransform.getOrigin() - chassis.getCenterOfMassPosition());
        }
        if (p.side != 0) {
            // At the force point: the roll influence scales the contact's height
            // above the centre of mass.
            btVector3 rel = info.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
            rel -= up * (up.dot(rel) * (1 - info.m_rollInfluence));
            chassis.applyImpulse(p.axle * p.side, rel);
        }
    }
}

void VehicleAdapter::WheelPose(int wheel, Vector3& position, Quaternion& rotation) {
    updateWheelTransform(wheel, false);  // clears Bullet's contact flag; State() keeps its own copy
    const btTransform& t = getWheelTransformWS(wheel);
    position = ToPf(t.getOrigin());
    rotation = ToPf(t.getRotation());
}

std::vector<float> SprungMasses(const std::vector<Vector2>& positions, float total) {
    const size_t n = positions.size();
    std::vector<float> out(n, n ? total / static_cast<float>(n) : 0.f);
    if (n < 2) {
        return out;
    }
    // Minimum change from an even share subject to: sum = total, moments about
    // the centre of mass = 0. Solved through the normal equations of the
    // constraint rows that are independent for this layout.
    const std::vector<std::vector<int>> rowSets = {{0, 1, 2}, {0, 2}, {0, 1}};
    for (const auto& rows : rowSets) {
        const size_t k = rows.size();
        auto row = [&](int r, size_t i) -> double {
            return r == 0 ? 1.0 : r == 1 ? positions[i].x : positions[i].y;
        };
        double m[3][4] = {};
        for (size_t a = 0; a < k; ++a) {
            for (size_t b = 0; b < k; ++b) {
                for (size_t i = 0; i < n; ++i) {
                    m[a][b] += row(rows[a], i) * row(rows[b], i);
                }
            }
            double residual = rows[a] == 0 ? total : 0.0;
            for (size_t i = 0; i < n; ++i) {
                residual -= row(rows[a], i) * out[i];
            }
            m[a][k] = residual;
        }
        bool singular = false;
        for (size_t c = 0; c < k && !singular; ++c) {
            size_t pivot = c;
            for (size_t r = c + 1; r < k; ++r) {
                if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) {
                    pivot = r;
                }
            }
            if (std::fabs(m[pivot][c]) < 1e-9) {
                singular = true;
                break;
            }
            std::swap(m[c], m[pivot]);
            for (size_t r = 0; r < k; ++r) {
                if (r != c) {
                    const double f = m[r][c] / m[c][c];
                    for (size_t x = c; x <= k; ++x) {
                        m[r][x] -= f * m[c][x];
                    }
                }
            }
        }
        if (singular) {
            continue;
        }
        std::vector<float> shares(out);
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            double add = 0;
            for (size_t a = 0; a < k; ++a) {
                add += row(rows[a], i) * m[a][k] / m[a][a];
            }
            shares[i] = static_cast<float>(std::max(0.0, shares[i] + add));
            sum += shares[i];
        }
        if (sum > 0) {
            for (float& s : shares) {
                s = static_cast<float>(s * total / sum);
            }
            return shares;
        }
    }
    return out;
}

}  // namespace pf

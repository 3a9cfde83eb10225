#pragma once
// One description of a small level — a triangle-mesh ground, a character
// capsule, loose crates and a car on four wheels — built both through the
// engine layer (components in the current world) and straight on Bullet with
// the layer's own conversions (the same shapes, masses, damping, sleeping
// thresholds, wheel tuning and order of insertion). The physics test checks
// that the two agree step by step; the physics benchmark times both.
//
// The one difference left is the tyre model: the layer's wheels use its own
// friction curves (wheel_vehicle.cpp), the raw car Bullet's stock friction,
// so the car is compared only while it stands without drive.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/physics.h"

namespace pondhop::twin {

struct Description {
    float step = 0.02f;      // s
    float groundSize = 100;  // m, a square grid at y = 0
    int groundCells = 64;    // per side: 64 × 64 × 2 = 8192 triangles
    pf::Vector3 capsuleFeet{0, 0, -5};
    int crates = 30;  // in rows of ten, stacked three high
    float crateSize = 0.5f;
    float crateMass = 1;
    bool car = true;
    pf::Vector3 carAt{5, 0.3f, 0};
    float carMass = 10;
    pf::Vector3 carBox{0.6f, 0.15f, 1};
    float wheelRadius = 0.15f;
    float suspensionDistance = 0.2f;
    pf::JointSpring spring{250, 40, 0.5f};
    float rearTorque = 0;  // N·m on the two rear wheels

    pf::Vector3 CratePosition(int i) const {
        return {-10.f + 1.5f * static_cast<float>(i % 10),
                crateSize * 0.5f + 0.6f * static_cast<float>(i / 10), 5.f};
    }
    static constexpr pf::Vector3 kWheelAt[4] = {
        {-0.35f, 0, 0.4f}, {0.35f, 0, 0.4f}, {-0.35f, 0, -0.4f}, {0.35f, 0, -0.4f}};
};

// Built through the engine layer, in the world of the running runtime.
struct LayerTwin {
    pf::CharacterController* capsule = nullptr;
    std::vector<pf::Rigidbody*> crates;
    pf::Rigidbody* car = nullptr;

    explicit LayerTwin(const Description& d) {
        pf::GameObject& ground = pf::GameObject::Create("Ground");
        auto& mesh = ground.AddComponent<pf::MeshRenderer>();
        mesh.shape.primitive = pf::Primitive::Grid;
        mesh.shape.size = {d.groundSize, 0, d.groundSize};
        mesh.shape.subdivisions = d.groundCells;
        ground.AddComponent<pf::MeshCollider>();

        pf::GameObject& frog = pf::GameObject::Create("Frog");
        frog.GetTransform().SetPosition(d.capsuleFeet);
        capsule = &frog.AddComponent<pf::CharacterController>();
        capsule->center = {0, 1, 0};

        if (d.car) {
            pf::GameObject& o = pf::GameObject::Create("Car");
            o.GetTransform().SetPosition(d.carAt);
            car = &o.AddComponent<pf::Rigidbody>();
            car->mass = d.carMass;
            o.AddComponent<pf::BoxCollider>().size = d.carBox;
            for (const pf::Vector3& at : Description::kWheelAt) {
                pf::GameObject& w = pf::GameObject::Create("Wheel");
                w.GetTransform().SetParent(&o.GetTransform(), false);
                w.GetTransform().SetLocalPosition(at);
                auto& wheel = w.AddComponent<pf::WheelCollider>();
                wheel.radius = d.wheelRadius;
                wheel.suspensionSpring = d.spring;
                wheel.suspensionDistance = d.suspensionDistance;
                wheel.SetMotorTorque(at.z < 0 ? d.rearTorque : 0.f);
            }
        }
        for (int i = 0; i < d.crates; ++i) {
            pf::GameObject& o = pf::GameObject::Create("Crate");
            o.GetTransform().SetPosition(d.CratePosition(i));
            const float s = d.crateSize;
            o.AddComponent<pf::BoxCollider>().size = {s, s, s};
            crates.push_back(&o.AddComponent<pf::Rigidbody>());
            crates.back()->mass = d.crateMass;
        }
    }
};

// The same level in raw Bullet calls. Objects enter the world in the order the
// layer adds them (standalone colliders in creation order, then bodies).
class RawTwin {
public:
    explicit RawTwin(const Description& d)
        : step(d.step),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          capsuleShape(0.5f, 1.f),
          crateShape(pf::ToBt(pf::Vector3::One * (d.crateSize * 0.5f))),
          carShape(pf::ToBt(d.carBox * 0.5f)),
          raycaster(&world) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        pf::MeshShape grid;
        grid.primitive = pf::Primitive::Grid;
        grid.size = {d.groundSize, 0, d.groundSize};
        grid.subdivisions = d.groundCells;
        const pf::TriangleMesh tris = pf::PrimitiveTriangles(grid);
        for (size_t i = 0; i + 2 < tris.indices.size(); i += 3) {
            groundMesh.addTriangle(pf::ToBt(tris.vertices[tris.indices[i]]),
                                   pf::ToBt(tris.vertices[tris.indices[i + 1]]),
                                   pf::ToBt(tris.vertices[tris.indices[i + 2]]));
        }
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        ground.setCollisionShape(groundShape.get());
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground);

        capsule.setCollisionShape(&capsuleShape);
        capsule.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        capsule.setActivationState(DISABLE_DEACTIVATION);
        capsule.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), pf::ToBt(d.capsuleFeet + pf::Vector3::Up)));
        // Like the layer's pair filter: no pairs between static and kinematic objects.
        world.addCollisionObject(&capsule, btBroadphaseProxy::KinematicFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter ^
                                     btBroadphaseProxy::StaticFilter);

        if (d.car) {
            carCompound.addChildShape(btTransform::getIdentity(), &carShape);
            car = AddBody(carCompound, d.carMass, d.carAt);
            car->setActivationState(DISABLE_DEACTIVATION);
            btRaycastVehicle::btVehicleTuning tuning;
            vehicle = std::make_unique<btRaycastVehicle>(tuning, car, &raycaster);
            vehicle->setCoordinateSystem(0, 1, 2);
            for (const pf::Vector3& at : Description::kWheelAt) {
                btWheelInfo& w = vehicle->addWheel(pf::ToBt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                   d.suspensionDistance, d.wheelRadius, tuning, at.z > 0);
                // The layer's conversions (wheel_vehicle.cpp): Bullet scales by the chassis mass.
                w.m_maxSuspensionTravelCm = d.suspensionDistance * 100.f;
                w.m_suspensionStiffness = d.spring.spring / d.carMass;
                w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = d.spring.damper / d.carMass;
                w.m_maxSuspensionForce = 1e9f;
            }
            for (int i = 2; i < 4; ++i) {
                vehicle->applyEngineForce(d.rearTorque / d.wheelRadius, i);
            }
        }
        crateCompounds.reserve(static_cast<size_t>(d.crates));
        for (int i = 0; i < d.crates; ++i) {
            crateCompounds.push_back(std::make_unique<btCompoundShape>(true, 4));
            crateCompounds.back()->addChildShape(btTransform::getIdentity(), &crateShape);
            crates.push_back(AddBody(*crateCompounds.back(), d.crateMass, d.CratePosition(i)));
        }
    }
    ~RawTwin() {
        for (auto& b : bodies) {
            world.removeRigidBody(b.get());
        }
        world.removeCollisionObject(&capsule);
        world.removeCollisionObject(&ground);
    }
    RawTwin(const RawTwin&) = delete;
    RawTwin& operator=(const RawTwin&) = delete;

    // One fixed step as the layer takes it: the wheels push before the integration.
    void Step() {
        if (vehicle) {
            vehicle->updateVehicle(step);
        }
        world.stepSimulation(step, 0, step);
    }

    float step;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btTriangleMesh groundMesh;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    btCollisionObject ground;
    btCapsuleShape capsuleShape;
    btCollisionObject capsule;
    btBoxShape crateShape;
    std::vector<std::unique_ptr<btCompoundShape>> crateCompounds;
    std::vector<btRigidBody*> crates;
    btBoxShape carShape;
    btCompoundShape carCompound{true, 4};
    btRigidBody* car = nullptr;
    btDefaultVehicleRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

private:
    // As the layer builds a body: a compound shape, its inertia, the default
    // angular drag of 0.05 1/s as Bullet damping, toy-scale sleeping thresholds.
    btRigidBody* AddBody(btCompoundShape& shape, float mass, pf::Vector3 at) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), pf::ToBt(at));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setSleepingThresholds(0.05f, 0.05f);
        constexpr float kAngularDrag = 0.05f;  // Rigidbody's default, as a float like the layer reads it
        const double perStep = 1.0 / (1.0 + static_cast<double>(kAngularDrag) * step);
        body->setDamping(0.f, static_cast<float>(1.0 - std::pow(perStep, 1.0 / step)));
        world.addRigidBody(body);
        return body;
    }

    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

}  // namespace pondhop::twin

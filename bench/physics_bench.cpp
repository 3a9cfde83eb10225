// One physics step of a level-sized world — an 8192-triangle ground, the
// character capsule, a four-wheeled car and 30 loose crates — through the
// engine layer and, for the overhead ratio, the same world built with raw
// Bullet calls. Also one capsule Move on that ground.
//
// Needs Bullet's include directory (the raw half calls Bullet directly).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 0.02f;
constexpr int kCrates = 30;
constexpr int kGroundCells = 64;  // 64 × 64 × 2 = 8192 triangles
constexpr float kGroundSize = 100.f;

pf::Vector3 CratePosition(int i) {
    return {-10.f + 1.5f * (i % 10), 0.25f + 0.6f * (i / 10), 5.f};
}
const pf::Vector3 kWheelAt[4] = {{-0.35f, 0, 0.4f}, {0.35f, 0, 0.4f}, {-0.35f, 0, -0.4f}, {0.35f, 0, -0.4f}};

// A runtime over a throw-away content folder, with the level built in it.
class LayerWorld {
public:
    LayerWorld() {
        std::string pattern = (fs::temp_directory_path() / "physics_bench_XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::create_directories(dir + "/scenes");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "scenes": [{"name": "Init", "file": "scenes/Init.json"}]})";
        std::ofstream(dir + "/scenes/Init.json")
            << R"({"format": "pondhop-scene/1", "scene": "Init", "objects": []})";
        std::vector<std::string> errors;
        runtime = pf::Runtime::Create(dir, 1, errors);
        runtime->Boot("");

        pf::GameObject& ground = pf::GameObject::Create("Ground");
        auto& mesh = ground.AddComponent<pf::MeshRenderer>();
        mesh.shape.primitive = pf::Primitive::Grid;
        mesh.shape.size = {kGroundSize, 0, kGroundSize};
        mesh.shape.subdivisions = kGroundCells;
        ground.AddComponent<pf::MeshCollider>();

        pf::GameObject& frog = pf::GameObject::Create("Frog");
        controller = &frog.AddComponent<pf::CharacterController>();
        controller->center = {0, 1, 0};

        pf::GameObject& car = pf::GameObject::Create("Car");
        car.GetTransform().SetPosition({5, 0.3f, 0});
        car.AddComponent<pf::Rigidbody>().mass = 10;
        car.AddComponent<pf::BoxCollider>().size = {0.6f, 0.15f, 1.f};
        for (const pf::Vector3& at : kWheelAt) {
            pf::GameObject& w = pf::GameObject::Create("Wheel");
            w.GetTransform().SetParent(&car.GetTransform(), false);
            w.GetTransform().SetLocalPosition(at);
            auto& wheel = w.AddComponent<pf::WheelCollider>();
            wheel.radius = 0.15f;
            wheel.suspensionSpring = {250, 40, 0.5f};
            wheel.suspensionDistance = 0.2f;
            wheel.SetMotorTorque(at.z < 0 ? 1.f : 0.f);
        }
        for (int i = 0; i < kCrates; ++i) {
            pf::GameObject& crate = pf::GameObject::Create("Crate");
            crate.GetTransform().SetPosition(CratePosition(i));
            crate.AddComponent<pf::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
            crate.AddComponent<pf::Rigidbody>();
        }
        pf::PhysicsWorld::Current()->Sync();
    }
    ~LayerWorld() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string dir;
    std::unique_ptr<pf::Runtime> runtime;
    pf::CharacterController* controller = nullptr;
};

// The same level straight on Bullet.
class RawWorld {
public:
    RawWorld()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          capsuleShape(0.5f, 1.f),
          crateShape(btVector3(0.25f, 0.25f, 0.25f)),
          carShape(btVector3(0.3f, 0.075f, 0.5f)),
          raycaster(&world) {
        world.setGravity(btVector3(0, -9.81f, 0));
        pf::MeshShape grid;
        grid.primitive = pf::Primitive::Grid;
        grid.size = {kGroundSize, 0, kGroundSize};
        grid.subdivisions = kGroundCells;
        const pf::TriangleMesh tris = pf::PrimitiveTriangles(grid);
        for (size_t i = 0; i + 2 < tris.indices.size(); i += 3) {
            groundMesh.addTriangle(pf::ToBt(tris.vertices[tris.indices[i]]),
                                   pf::ToBt(tris.vertices[tris.indices[i + 1]]),
                                   pf::ToBt(tris.vertices[tris.indices[i + 2]]));
        }
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        ground.setCollisionShape(groundShape.get());
        world.addCollisionObject(&ground);

        capsule.setCollisionShape(&capsuleShape);
        capsule.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
        world.addCollisionObject(&capsule, btBroadphaseProxy::KinematicFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter);

        for (int i = 0; i < kCrates; ++i) {
            btVector3 inertia;
            crateShape.calculateLocalInertia(1.f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &crateShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), pf::ToBt(CratePosition(i)));
            crates.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(crates.back().get());
        }

        carCompound.addChildShape(btTransform::getIdentity(), &carShape);
        btVector3 inertia;
        carCompound.calculateLocalInertia(10.f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(10.f, nullptr, &carCompound, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(5, 0.3f, 0));
        car = std::make_unique<btRigidBody>(info);
        car->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(car.get());
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, car.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const pf::Vector3& at : kWheelAt) {
            btWheelInfo& w = vehicle->addWheel(pf::ToBt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f,
                                               0.15f, tuning, at.z > 0);
            w.m_suspensionStiffness = 25.f;
            w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = 4.f;
        }
        for (int i = 2; i < 4; ++i) {
            vehicle->applyEngineForce(1.f / 0.15f, i);
        }
        world.addAction(vehicle.get());
    }
    ~RawWorld() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(car.get());
        for (auto& c : crates) {
            world.removeRigidBody(c.get());
        }
        world.removeCollisionObject(&capsule);
        world.removeCollisionObject(&ground);
    }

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
    std::vector<std::unique_ptr<btRigidBody>> crates;
    btBoxShape carShape;
    btCompoundShape carCompound;
    std::unique_ptr<btRigidBody> car;
    btDefaultVehicleRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

void BM_LayerStep(benchmark::State& state) {
    LayerWorld level;
    pf::PhysicsWorld& physics = *pf::PhysicsWorld::Current();
    for (auto _ : state) {
        physics.Step(kStep);
    }
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    RawWorld level;
    for (auto _ : state) {
        level.world.stepSimulation(kStep, 0, kStep);
    }
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// A grounded walking Move on the 8192-triangle ground (three phases, a step attempt).
void BM_CapsuleMove(benchmark::State& state) {
    LayerWorld level;
    level.controller->Move({0, -0.02f, 0});
    float x = 0.05f;
    for (auto _ : state) {
        level.controller->Move({x, -0.02f, 0});
        x = -x;
    }
}
BENCHMARK(BM_CapsuleMove)->Unit(benchmark::kMicrosecond);

}  // namespace

// Bad input is refused with one log line naming the object and the field,
// leaves the world as it was, and never aborts.

#include <cmath>
#include <limits>

#include "physics_fixture.h"
#include "platform/core/log.h"

namespace pondhop::test {
namespace {

using pf::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PhysicsBadInput : public PhysicsTest {};

// Each round builds a new level with one good unit crate, lets it settle for a step, then spoils
// one value. Three steps follow but one line is expected, so a fault that persists must not be
// reported again on every step.
TEST_F(PhysicsBadInput, DegenerateShapesAreRefusedOnceAndKeepThePreviousShape) {
    struct Case {
        const char* name;
        void (*spoil)(pf::GameObject&);
        const char* field;
    };
    const Case cases[] = {
        {"box size 0",
         [](pf::GameObject& o) {
             o.GetComponent<pf::BoxCollider>()->size = {1, 0, 1};
         },
         "size"},
        {"box scale -0",
         [](pf::GameObject& o) {
             // A zero scale flattens the box just as a zero size does, so the report is expected
             // under the same field, size.
             o.GetTransform().SetLocalScale({1, 0, 1});
         },
         "size"},
        {"sphere radius", [](pf::GameObject& o) { o.AddComponent<pf::SphereCollider>().radius = -1; },
         "radius"},
        {"capsule NaN", [](pf::GameObject& o) { o.AddComponent<pf::CapsuleCollider>().height = kNaN; },
         "height"},
        {"mesh without renderer", [](pf::GameObject& o) { o.AddComponent<pf::MeshCollider>(); },
         "MeshRenderer"},
        {"controller skin",
         [](pf::GameObject& o) { o.AddComponent<pf::CharacterController>().skinWidth = 0.6f; }, "skinWidth"},
        {"center infinite", [](pf::GameObject& o) { o.GetComponent<pf::BoxCollider>()->center.x = kInf; },
         "center"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        auto& box = Box("Crate", {0, 0, 0}, {1, 1, 1});
        Steps(1);
        // Created after the setup step and anew in each round, so the count covers only what the
        // spoiling causes.
        pf::LogCapture log;
        c.spoil(box.GetGameObject());
        Steps(3);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("\"Crate\"")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.field)) << log.Lines()[0];
        pf::RaycastHit hit;
        // The crate is 1 high and centred at y = 0, so a ray from y = 5 meets its top at 0.5. A
        // miss would mean the bad value had replaced or removed the old shape.
        ASSERT_TRUE(pf::Physics::Raycast({0, 5, 0}, Vector3::Down, &hit));  // the good box is still there
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    }
}

TEST_F(PhysicsBadInput, BadBodySettingsAndForcesLeaveTheBodyAsItWas) {
    auto& body = Box("Crate", {0, 5, 0}, {1, 1, 1}).GetGameObject().AddComponent<pf::Rigidbody>();
    // Without gravity the body has no reason to move, so any drift in height or velocity below
    // comes from the bad input.
    body.useGravity = false;
    Steps(1);
    pf::LogCapture log;
    body.mass = 0;
    body.AddForce({kNaN, 0, 0});
    body.SetVelocity({0, kInf, 0});
    Steps(5);
    // One line each for mass, force and velocity. The mass stays at 0 through all five steps and
    // still counts once.
    EXPECT_EQ(log.Count("\"Crate\""), 3);
    EXPECT_TRUE(log.Contains("mass"));
    EXPECT_TRUE(log.Contains("force"));
    EXPECT_TRUE(log.Contains("velocity"));
    EXPECT_EQ(body.Velocity(), Vector3::Zero);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 5.f);
    // Drops the three earlier lines so that the next count sees only the transform report.
    log.Clear();
    body.GetTransform().SetPosition({kNaN, 0, 0});
    Steps(1);
    EXPECT_EQ(log.Count("transform"), 1);
    // A finite position must be accepted again after the refused one, with the body back at y = 5
    // and not stuck on NaN.
    body.GetTransform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 5.f);
}

TEST_F(PhysicsBadInput, BadMovesCastsAndWheelInputsAreIgnored) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& frog = Frog({0, 0, 0});
    // Walker is switched off before the first step, so the final position check rests on the
    // explicit Move below.
    frog.GetGameObject().GetComponent<Walker>()->SetEnabled(false);
    pf::GameObject& car = Object("Car", {0, 3, 0});
    auto& wheel = car.AddComponent<pf::WheelCollider>();
    Steps(1);
    pf::LogCapture log;
    frog.Move({kNaN, 0, 0});
    EXPECT_FALSE(pf::Physics::Raycast({0, 0, 0}, {0, kNaN, 0}));
    // A zero vector is finite but has no direction, so it is refused as well.
    EXPECT_FALSE(pf::Physics::Raycast({0, 1, 0}, Vector3::Zero));
    EXPECT_FALSE(pf::Physics::SphereCast({0, 1, 0}, -1.f, Vector3::Down));
    EXPECT_FALSE(pf::Physics::CheckSphere({kInf, 0, 0}, 1.f));
    wheel.SetMotorTorque(kNaN);
    wheel.SetBrakeTorque(-5);
    wheel.SetSteerAngle(kInf);
    // One line per bad call: one Move, four queries and three wheel setters.
    EXPECT_EQ(log.Lines().size(), 8u);
    EXPECT_TRUE(log.Contains("\"Frog\""));
    EXPECT_TRUE(log.Contains("Physics.Raycast"));
    EXPECT_EQ(log.Count("\"Car\""), 3);
    EXPECT_EQ(frog.GetTransform().Position(), Vector3::Zero);
    // The setters must drop the bad value, not store or clamp it: each getter still returns the 0
    // it had before.
    EXPECT_EQ(wheel.MotorTorque(), 0.f);
    EXPECT_EQ(wheel.BrakeTorque(), 0.f);
    EXPECT_EQ(wheel.SteerAngle(), 0.f);
}

}  // namespace
}  // namespace pondhop::test

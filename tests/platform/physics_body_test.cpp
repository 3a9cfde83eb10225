// Rigid bodies: resting, the kinematic switch, force modes, sleeping and
// waking, teleports, constraints, drag, gravity switch and centre of mass.

#include <cmath>

#include "physics_fixture.h"

namespace pondhop::test {
namespace {

using pf::Vector3;

class PhysicsBody : public PhysicsTest {
protected:
    // The size is the full edge length, so the default crate rests with its centre at y = 0.25 on
    // a floor whose top is at 0. The body is added after the box, on the same object.
    pf::Rigidbody& Crate(Vector3 position, float size = 0.5f) {
        return Box("Crate", position, {size, size, size}).GetGameObject().AddComponent<pf::Rigidbody>();
    }
};

TEST_F(PhysicsBody, FallsRestsOnTheFloorAndFallsAsleep) {
    Floor();
    auto& body = Crate({0, 3, 0});
    // 25 steps of 0.02 s are half a second: the speed is then about -4.9 m/s and the crate has
    // dropped about 1.2 m of its 3, so it is still in the air.
    Steps(25);
    EXPECT_LT(body.Velocity().y, -3.f);  // free fall under (0, -9.81, 0)
    Steps(250);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.25f, 0.01f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(PhysicsBody, TheKinematicSwitchTakesEffectBothWays) {
    Floor();
    auto& body = Crate({0, 2, 0});
    // Set before the first step, so the crate must hang at y = 2 from the start, with no fall to
    // undo.
    body.isKinematic = true;
    Steps(20);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 2.f);
    body.isKinematic = false;
    Steps(100);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.25f, 0.01f);
    // Switched back after the crate has come to rest on the floor. The write to y = 3 must then
    // hold for 20 steps without gravity pulling it down.
    body.isKinematic = true;
    body.GetTransform().SetPosition({0, 3, 0});
    Steps(20);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 3.f);
}

TEST_F(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        pf::ForceMode mode;
        float expectedVy;  // after one 0.02 s step, mass 2, push 300 up, gravity -9.81
    };
    // Gravity takes 0.196 m/s in the one step. Force then gives 3 - 0.196 = 2.804, Acceleration
    // 5.804, Impulse 149.804 and VelocityChange 299.804: only Force and Impulse divide by the
    // mass, and only Force and Acceleration scale with the step.
    const float g = 9.81f * kFixedStep;
    for (const Case c :
         {Case{pf::ForceMode::Force, 300.f / 2.f * kFixedStep - g},
          Case{pf::ForceMode::Acceleration, 300.f * kFixedStep - g},
          Case{pf::ForceMode::Impulse, 300.f / 2.f - g}, Case{pf::ForceMode::VelocityChange, 300.f - g}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Start();
        auto& body = Crate({0, 10, 0});
        body.mass = 2.f;
        body.AddForce({0, 300, 0}, c.mode);
        Steps(1);
        // The tolerance grows with the expected speed, about 0.004 for Force and 0.3 for
        // VelocityChange, because float error grows with it too.
        EXPECT_NEAR(body.Velocity().y, c.expectedVy, 1e-3f * std::fabs(c.expectedVy) + 1e-3f);
    }
}

TEST_F(PhysicsBody, EveryWriteWakesASleepingBody) {
    Floor();
    auto& body = Crate({0, 0.25f, 0});
    Steps(200);
    ASSERT_TRUE(body.IsSleeping());
    body.SetVelocity({2, 0, 0});
    // Checked before any step runs: the write itself has to wake the body.
    EXPECT_FALSE(body.IsSleeping());
    Steps(5);
    EXPECT_GT(body.GetTransform().Position().x, 0.05f);

    // Long enough for the sliding crate to stop and sleep again, so that AddForce is also tried on
    // a sleeping body.
    Steps(300);
    ASSERT_TRUE(body.IsSleeping());
    body.AddForce({0, 300, 0});
    Steps(5);
    // The resting height is 0.25, so passing 0.3 shows that the push lifted the crate.
    EXPECT_GT(body.GetTransform().Position().y, 0.3f);
}

TEST_F(PhysicsBody, WritingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    auto& body = Crate({0, 10, 0});
    body.useGravity = false;
    body.SetVelocity({1, 0, 0});
    Steps(1);
    body.GetTransform().SetPosition({-5, 2, 0});
    Steps(1);
    // The step starts from the written position and adds 1 m/s * 0.02 s, giving x = -4.98. Staying
    // near x = 0 would mean the simulation had overwritten the transform.
    EXPECT_NEAR(body.GetTransform().Position().x, -5.f + kFixedStep, 1e-4f);
    EXPECT_NEAR(body.GetTransform().Position().y, 2.f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.f, 1e-4f);
}

TEST_F(PhysicsBody, ConstraintsFreezeAxes) {
    auto& body = Crate({0, 5, 0});
    // Gravity stays on, so the frozen y axis has a real load to resist, while the free x axis
    // covers 1 m in the 50 steps.
    body.constraints.freezePositionY = true;
    body.constraints.freezeRotationZ = true;
    body.SetVelocity({1, 0, 0});
    body.SetAngularVelocity({0, 0, 3});
    Steps(50);
    EXPECT_NEAR(body.GetTransform().Position().y, 5.f, 1e-4f);
    EXPECT_NEAR(body.GetTransform().Position().x, 1.f, 1e-3f);
    EXPECT_NEAR(body.AngularVelocity().z, 0.f, 1e-5f);
}

TEST_F(PhysicsBody, DragShrinksVelocityByOneOverOnePlusDragTimesStep) {
    auto& body = Crate({0, 5, 0});
    body.useGravity = false;
    body.drag = 2.f;
    body.SetVelocity({10, 0, 0});
    Steps(10);
    // Each step divides the speed by 1.04, so ten steps leave 10 / 1.04^10, about 6.76 m/s.
    EXPECT_NEAR(body.Velocity().x, 10.f * std::pow(1.f / (1.f + 2.f * kFixedStep), 10.f), 1e-2f);
    body.useGravity = true;
    body.drag = 0.f;
    const float before = body.Velocity().y;
    Steps(1);
    EXPECT_NEAR(body.Velocity().y - before, -9.81f * kFixedStep, 1e-4f);
}

TEST_F(PhysicsBody, CentreOfMassIsInBodySpaceAndTheTransformStaysTheOrigin) {
    auto& body = Crate({1, 5, 0});
    body.useGravity = false;
    body.centerOfMass = {0, -0.2f, 0.1f};
    Steps(1);
    // The offset is added to the body's position, (1, 5, 0) + (0, -0.2, 0.1), as the body is not
    // rotated yet.
    const Vector3 com = body.WorldCenterOfMass();
    EXPECT_NEAR(com.x, 1.f, 1e-5f);
    EXPECT_NEAR(com.y, 4.8f, 1e-5f);
    EXPECT_NEAR(com.z, 0.1f, 1e-5f);
    EXPECT_NEAR(body.GetTransform().Position().y, 5.f, 1e-5f);
    // Spinning about the centre of mass swings the origin around it.
    body.SetAngularVelocity({0, 0, 3.14159265f});
    Steps(50);  // half a turn
    // The origin starts 0.2 above the centre of mass at 4.8 and ends 0.2 below it, at 4.6, while
    // the centre itself stays put.
    EXPECT_NEAR(body.GetTransform().Position().y, 4.6f, 0.01f);
    EXPECT_NEAR(body.WorldCenterOfMass().y, 4.8f, 1e-3f);
}

TEST_F(PhysicsBody, CollidersOfChildrenFormOneBody) {
    Floor();
    pf::GameObject& root = Object("Bench", {0, 2, 0});
    auto& body = root.AddComponent<pf::Rigidbody>();
    for (float x : {-1.f, 1.f}) {
        pf::GameObject& leg = Object("Leg", {x, 2, 0});
        // The leg has no Rigidbody of its own, so its box counts toward the one on the root. Its
        // world position is already set and must survive the parenting, as the last check shows.
        leg.GetTransform().SetParent(&root.GetTransform());
        leg.AddComponent<pf::BoxCollider>().size = {0.2f, 1, 0.2f};
    }
    Steps(150);
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.01f);  // both legs stand on the floor
    // A w near 1 means no rotation: if only one leg carried the bench, it would tip over.
    EXPECT_NEAR(root.GetTransform().Rotation().w, 1.f, 1e-3f);
    EXPECT_NEAR(root.GetTransform().Child(0)->Position().x, -1.f, 1e-3f);
    (void)body;
}

// A crate asleep on a platform is woken when the platform is moved by its
// transform: a static collider dropping away, or a kinematic body carrying it.
TEST_F(PhysicsBody, ABodyAsleepOnAMovedColliderWakesUp) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic body" : "static collider");
        Start();
        pf::BoxCollider& platform = Box("Platform", {0, -0.5f, 0}, {4, 1, 4});
        if (kinematic) {
            platform.GetGameObject().AddComponent<pf::Rigidbody>().isKinematic = true;
        }
        pf::GameObject& crate = Object("Crate", {0, 0.5f, 0});
        crate.AddComponent<pf::BoxCollider>();
        auto& body = crate.AddComponent<pf::Rigidbody>();
        Steps(200);
        if (!kinematic) {
            ASSERT_TRUE(body.IsSleeping());  // on a kinematic body the crate may stay awake
        }
        platform.GetTransform().SetPosition({0, -1.5f, 0});  // the floor drops by 1 m
        // Falling 1 m takes about 0.45 s and these steps last 0.8 s, so the crate has landed but
        // has not lain still long enough to sleep again. The platform's top is now at -1, which
        // puts the crate's centre at -0.5.
        Steps(40);
        EXPECT_FALSE(body.IsSleeping());
        EXPECT_NEAR(crate.GetTransform().Position().y, -0.5f, 0.05f)
            << "the crate fell onto the lowered platform";
    }
}

}  // namespace
}  // namespace pondhop::test

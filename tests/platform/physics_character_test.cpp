// The character capsule: resting, steps, slopes, walls, ceilings, teleports,
// hits and velocity, each on a little course built in an empty level.

#include <cmath>

#include "physics_fixture.h"
#include "platform/core/time.h"

namespace pondhop::test {
namespace {

using pf::Vector3;

class PhysicsCharacter : public PhysicsTest {};

TEST_F(PhysicsCharacter, RestsExactlyOnTheFloorAndStaysGroundedUnderThePress) {
    Floor();
    auto& frog = Frog({0, 0.6f, 0});
    Steps(30);
    ASSERT_TRUE(frog.IsGrounded());
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_TRUE(frog.IsGrounded()) << "frame " << i;
        EXPECT_NEAR(frog.GetTransform().Position().y, 0.f, 1e-3f);
    }
    EXPECT_TRUE(pf::HasFlag(frog.Flags(), pf::CollisionFlags::Below));
    EXPECT_NEAR(frog.Velocity().y, 0.f, 1e-3f);
}

TEST_F(PhysicsCharacter, ClimbsStepsUpToTheStepOffsetOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.45f, false}}) {
        SCOPED_TRACE(c.height);
        Start();
        Floor();
        Box("Step", {0, c.height * 0.5f, 7}, {4, c.height, 10});
        auto& frog = Frog({0, 0, 0}, {0, 0, 3});
        Steps(100);
        const Vector3 p = frog.GetTransform().Position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.height, 2e-3f);
            EXPECT_GT(p.z, 2.5f);
        } else {
            EXPECT_NEAR(p.y, 0.f, 2e-3f);
            // Held at the step's edge: the capsule overlaps it by at most its skin.
            EXPECT_GT(p.z, 2.f - 0.5f - 1e-3f);
            EXPECT_LT(p.z, 2.f - 0.5f + 0.08f);
        }
        EXPECT_TRUE(frog.IsGrounded());
    }
}

// A ramp: a wedge rising toward +z, built as a mesh collider from its primitive.
pf::GameObject& Ramp(float angleDegrees, float length) {
    pf::GameObject& o = pf::GameObject::Create("Ramp");
    const float height = length * std::tan(angleDegrees * pf::Mathf::Deg2Rad);
    o.GetTransform().SetPosition({0, height * 0.5f, length * 0.5f + 1.f});
    auto& mesh = o.AddComponent<pf::MeshRenderer>();
    mesh.shape.primitive = pf::Primitive::Wedge;
    mesh.shape.size = {4, height, length};
    o.AddComponent<pf::MeshCollider>();
    return o;
}

TEST_F(PhysicsCharacter, WalksUpAGentleRampButCannotClimbASteepOne) {
    Floor();
    Ramp(25, 6);
    auto& frog = Frog({0, 0, 0}, {0, 0, 3});
    Steps(75);  // 1.5 s: well onto the ramp
    const Vector3 p = frog.GetTransform().Position();
    const float surface = (p.z - 1.f) * std::tan(25.f * pf::Mathf::Deg2Rad);
    EXPECT_GT(p.z, 3.f);
    EXPECT_NEAR(p.y, surface, 0.08f);  // the bottom sphere touches the slope slightly above its foot
    EXPECT_TRUE(frog.IsGrounded());

    Start();
    Floor();
    Ramp(60, 3);
    auto& blocked = Frog({0, 0, 0}, {0, 0, 3});
    Steps(100);
    EXPECT_LT(blocked.GetTransform().Position().y, 0.35f);  // no higher than a step
    EXPECT_LT(blocked.GetTransform().Position().z, 1.2f);
}

TEST_F(PhysicsCharacter, SlidesDownASteepRampItStandsOn) {
    Floor();
    Ramp(55, 4);
    // Drop the capsule onto the middle of the slope.
    auto& frog = Frog({0, 4.5f, 3}, {});
    Steps(20);
    const Vector3 early = frog.GetTransform().Position();
    Steps(100);
    const Vector3 late = frog.GetTransform().Position();
    EXPECT_LT(late.y, early.y - 0.5f);
    EXPECT_LT(late.z, early.z - 0.3f);  // carried down the slope, toward -z
}

TEST_F(PhysicsCharacter, SlidesAlongAWallItWalksIntoDiagonally) {
    Floor();
    Box("Wall", {0, 1.5f, 2}, {20, 3, 1});
    auto& frog = Frog({0, 0, 0}, {2, 0, 2});
    Steps(100);
    const Vector3 p = frog.GetTransform().Position();
    EXPECT_NEAR(p.z, 1.5f - 0.5f, 2e-3f);
    EXPECT_GT(p.x, 3.5f);  // kept sliding sideways along the wall
    EXPECT_TRUE(pf::HasFlag(frog.Flags(), pf::CollisionFlags::Sides));
    EXPECT_NEAR(frog.Velocity().z, 0.f, 1e-3f);
    EXPECT_NEAR(frog.Velocity().x, 2.f, 0.05f);
}

TEST_F(PhysicsCharacter, ReportsTheCeilingAboveAJump) {
    Floor();
    Box("Ceiling", {0, 2.75f, 0}, {4, 0.5f, 4});
    auto& frog = Frog({0, 0, 0});
    Steps(5);
    const pf::CollisionFlags flags = frog.Move({0, 0.6f, 0});
    EXPECT_TRUE(pf::HasFlag(flags, pf::CollisionFlags::Above));
    EXPECT_NEAR(frog.GetTransform().Position().y, 0.5f, 2e-3f);  // head at the ceiling's underside
    EXPECT_FALSE(frog.IsGrounded());
}

TEST_F(PhysicsCharacter, TransformWritesTeleportTheCapsule) {
    Floor();
    auto& frog = Frog({0, 0, 0});
    Steps(5);
    frog.GetTransform().SetPosition({5, 0, 0});
    pf::RaycastHit hit;
    ASSERT_TRUE(pf::Physics::Raycast({5, 5, 0}, Vector3::Down, &hit));
    EXPECT_EQ(hit.collider, &frog);
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    // A lane pin after the move: the next Move starts from the written position.
    frog.Move({0, 0, 0.1f});
    EXPECT_NEAR(frog.GetTransform().Position().x, 5.f, 1e-5f);
    EXPECT_NEAR(frog.GetTransform().Position().z, 0.1f, 1e-5f);
}

TEST_F(PhysicsCharacter, ReportsEachTouchedColliderOnceWithTheBodyAndMoveDirection) {
    Floor();
    auto& crate = Box("Crate", {0, 0.5f, 1.1f}, {1, 1, 1});
    auto& body = crate.GetGameObject().AddComponent<pf::Rigidbody>();
    auto& frog = Frog({0, 0, 0});
    Steps(10);
    auto& walker = *frog.GetComponent<Walker>();
    walker.hits.clear();
    frog.Move({0, -0.02f, 0.2f});
    ASSERT_EQ(walker.hits.size(), 2u);  // the floor and the crate, one call each
    const pf::ControllerColliderHit* crateHit = nullptr;
    for (const auto& h : walker.hits) {
        if (h.collider == &crate) {
            crateHit = &h;
        }
    }
    ASSERT_NE(crateHit, nullptr);
    EXPECT_EQ(crateHit->rigidbody, &body);
    EXPECT_FALSE(crateHit->rigidbody->isKinematic);
    EXPECT_NEAR(crateHit->moveDirection.z, 0.995f, 1e-3f);
    EXPECT_NEAR(crateHit->normal.z, -1.f, 1e-3f);
    EXPECT_LT(frog.GetTransform().Position().z, 0.1f + 1e-3f);  // stopped at the crate
}

TEST_F(PhysicsCharacter, PushesItselfOutOfAColliderItStartsIn) {
    Floor();
    Box("Pillar", {0.7f, 1, 0}, {0.6f, 2, 0.6f});
    auto& frog = Frog({0, 0, 0});
    frog.Move({0, -0.01f, 0});
    // The capsule (x up to 0.5) overlapped the pillar (x from 0.4) by more than its skin:
    // pushed back until only the skin overlaps.
    EXPECT_LE(frog.GetTransform().Position().x, 0.4f - 0.42f + 1e-3f);
    EXPECT_GT(frog.GetTransform().Position().x, -0.2f);
}

TEST_F(PhysicsCharacter, VelocityIsTheActualDisplacementOverTheFrameTime) {
    Floor();
    Box("Wall", {0, 1.5f, 1.2f}, {4, 3, 1});
    auto& frog = Frog({0, 0, 0});
    Steps(5);
    frog.Move({0.1f, -0.02f, 0.5f});  // z is blocked after 0.2 m
    EXPECT_NEAR(frog.Velocity().x, 0.1f / pf::Time::DeltaTime(), 1e-2f);
    EXPECT_NEAR(frog.Velocity().z, 0.2f / pf::Time::DeltaTime(), 1e-2f);
    EXPECT_NEAR(frog.Velocity().y, 0.f, 1e-3f);
}

}  // namespace
}  // namespace pondhop::test

// Casts and overlap tests: hits, layer masks, the trigger option, skipping
// the caster, compound children, and mesh colliders built from primitives.

#include "physics_fixture.h"

namespace pondhop::test {
namespace {

using pf::Vector3;

// SetUp boots an empty level before each test, so a query can meet only the colliders the test
// itself places. No test here takes a step: the queries must see new colliders at once.
class PhysicsQuery : public PhysicsTest {};

TEST_F(PhysicsQuery, RaycastReportsTheFirstHitWithDistancePointAndNormal) {
    auto& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    Box("Behind", {0, 0, 8}, {4, 4, 1});
    pf::RaycastHit hit;
    // The direction has length 2, yet the distance is expected in metres along the ray: the wall's
    // near face is at 5 - 0.5 = 4.5, not at 2.25 lengths of the vector.
    ASSERT_TRUE(pf::Physics::Raycast({0, 0, 0}, {0, 0, 2}, &hit));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // A limit of 4.4 ends the ray 0.1 short of the face at 4.5. The hit pointer may be null when
    // only the answer matters.
    EXPECT_FALSE(pf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 4.4f));
    // The limit of 2 ends this ray at z = 7, before the near face of Behind at 7.5, so a hit could
    // come only from the wall around the origin.
    EXPECT_FALSE(pf::Physics::Raycast({0, 0, 5}, {0, 0, 1}, &hit, 2.f));  // starts inside the wall
}

TEST_F(PhysicsQuery, MasksTriggersAndTheIgnoredObjectFilterHits) {
    auto& zone = Box("Zone", {0, 0, 2}, {4, 4, 1}, true);
    auto& water = Box("Water", {0, 0, 4}, {4, 4, 1});
    water.GetGameObject().SetLayer(4);
    auto& wall = Box("Wall", {0, 0, 6}, {4, 4, 1});
    auto& self = Box("Self", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    struct Case {
        pf::QueryOptions options;
        pf::Collider* expected;
    };
    // Near faces along the ray are Self -0.1, Zone 1.5, Water 3.5 and Wall 5.5. Each case removes
    // or admits one obstacle, so the expected collider is the nearest one left. By default the
    // trigger is passed over, which is why the second case reaches Water.
    const Case cases[] = {
        {{}, &self},
        {{.ignore = &self.GetGameObject()}, &water},
        {{.triggers = pf::QueryTriggers::Collide, .ignore = &self.GetGameObject()}, &zone},
        {{.layers = {~(1u << 4)}, .ignore = &self.GetGameObject()}, &wall},
        {{.layers = pf::LayerMask::Nothing()}, nullptr},
    };
    for (const Case& c : cases) {
        pf::RaycastHit hit;
        const bool found = pf::Physics::Raycast({0, 0, -1}, Vector3::Forward, &hit, 20.f, c.options);
        EXPECT_EQ(found, c.expected != nullptr);
        // The collider is read only after a hit, so a miss compares null with null.
        EXPECT_EQ(found ? hit.collider : nullptr, c.expected);
    }
}

TEST_F(PhysicsQuery, LinecastHitsTheChildColliderOfABody) {
    pf::GameObject& car = Object("Car", {0, 0, 0});
    auto& body = car.AddComponent<pf::Rigidbody>();
    body.isKinematic = true;
    pf::GameObject& roof = Object("Roof", {0, 1, 0});
    roof.GetTransform().SetParent(&car.GetTransform());
    auto& roofBox = roof.AddComponent<pf::BoxCollider>();
    car.AddComponent<pf::BoxCollider>().size = {2, 0.5f, 2};
    pf::RaycastHit hit;
    ASSERT_TRUE(pf::Physics::Linecast({0, 5, 0}, {0, -5, 0}, &hit));
    // The roof box has its top at 1.5, above the car's own box at 0.25. The hit names the child's
    // collider, but the body is the one on the parent, as Roof has no Rigidbody.
    EXPECT_EQ(hit.collider, &roofBox);
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    // This line ends at y = 2, half a metre above the roof.
    EXPECT_FALSE(pf::Physics::Linecast({0, 5, 0}, {0, 2, 0}));
}

TEST_F(PhysicsQuery, SphereTestsMatchTheGroundLatchDistances) {
    Floor().GetGameObject().SetLayer(8);
    const pf::QueryOptions ground{.layers = {1u << 8}};
    // The sphere reaches down to 0.15 - 0.16 = -0.01, just into the floor; from 0.17 it stops at
    // 0.01 and misses.
    EXPECT_TRUE(pf::Physics::CheckSphere({0, 0.15f, 0}, 0.16f, ground));
    EXPECT_FALSE(pf::Physics::CheckSphere({0, 0.17f, 0}, 0.16f, ground));
    EXPECT_FALSE(pf::Physics::CheckSphere({0, 0.15f, 0}, 0.16f, {.layers = {1u << 0}}));
    Box("Zone", {0, 0.5f, 0}, {1, 1, 1}, true);
    // The sphere spans y 0.5 to 0.7, wholly inside the trigger and clear of the floor, so the
    // trigger option alone decides the result.
    EXPECT_FALSE(pf::Physics::CheckSphere({0, 0.6f, 0}, 0.1f));
    EXPECT_TRUE(pf::Physics::CheckSphere({0, 0.6f, 0}, 0.1f, {.triggers = pf::QueryTriggers::Collide}));
}

TEST_F(PhysicsQuery, OverlapSphereListsCollidersInCreationOrder) {
    auto& b = Box("B", {1, 0, 0}, {1, 1, 1});
    auto& a = Box("A", {-1, 0, 0}, {1, 1, 1});
    Box("Far", {9, 0, 0}, {1, 1, 1});
    // B is created first although A comes first by name and by x, so neither of those sort orders
    // would pass. Both boxes begin 0.5 from the centre, within the radius of 0.8.
    EXPECT_EQ(pf::Physics::OverlapSphere({0, 0, 0}, 0.8f), (std::vector<pf::Collider*>{&b, &a}));
}

TEST_F(PhysicsQuery, SphereCastStopsWhereTheSphereTouches) {
    auto& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    pf::RaycastHit hit;
    ASSERT_TRUE(pf::Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::Forward, &hit, 10.f));
    EXPECT_EQ(hit.collider, &wall);
    // The distance is how far the sphere's centre travels, 4.5 - 0.5 = 4, not how far away the
    // touched face is.
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
}

TEST_F(PhysicsQuery, MeshCollidersFollowTheirPrimitive) {
    struct Case {
        pf::Primitive primitive;
        Vector3 size;
        float x;          // where a ray comes down
        float expectedY;  // the surface there
    };
    const Case cases[] = {
        {pf::Primitive::Grid, {10, 0, 10}, 2.f, 0.f},
        {pf::Primitive::Plane, {10, 0, 10}, -3.f, 0.f},
        {pf::Primitive::Box, {2, 1, 2}, 0.5f, 0.5f},
        {pf::Primitive::Wedge, {2, 2, 2}, 0.f, 0.f},  // halfway up the slope (z = 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.primitive));
        // Each case needs a fresh level: the shapes all sit at the origin, and one left from an
        // earlier case could stop the ray first.
        Start();
        pf::GameObject& o = Object("Shape", {0, 0, 0});
        auto& mesh = o.AddComponent<pf::MeshRenderer>();
        mesh.shape.primitive = c.primitive;
        mesh.shape.size = c.size;
        auto& collider = o.AddComponent<pf::MeshCollider>();
        pf::RaycastHit hit;
        ASSERT_TRUE(pf::Physics::Raycast({c.x, 5, 0}, Vector3::Down, &hit));
        EXPECT_EQ(hit.collider, &collider);
        EXPECT_NEAR(hit.point.y, c.expectedY, 1e-3f);
        // The wedge is as high as it is deep, so its slope is 45° and its normal has y of about
        // 0.71; the flat tops give 1.
        EXPECT_GT(hit.normal.y, 0.5f);
        // Faces point outward: a ray from below a flat mesh passes its back face.
        if (c.primitive == pf::Primitive::Grid) {
            EXPECT_FALSE(pf::Physics::Raycast({c.x, -5, 0}, Vector3::Up));
        }
    }
}

}  // namespace
}  // namespace pondhop::test

// Baking the mesh from marked scene geometry, bad bake input, and the
// queries on the mesh (sampling, paths, raycasts, random points).

#include <gtest/gtest.h>

#include <cmath>

#include "navigation_level.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

using pondhop::test::AddFloor;
using pondhop::test::AddShape;
using pondhop::test::AddSurface;
using pondhop::test::FlatDistance;
using pondhop::test::NavLevel;
using pondhop::test::Scenario;
using pondhop::test::TempContent;

// Bakes meshes from scene objects marked walkable or blocking, then asks them for nearby points,
// paths, raycasts and random points. The first tests look at what a bake includes, refuses and
// leaves in place, the later ones at the queries on a floor with a wall. Geometry has to exist
// before the surface is added, because adding it bakes at once; settings changed afterwards count
// only from the next Bake call. The queries are static and use the current mesh, so no agent is
// needed.
TEST(NavigationBake, SceneFileGeometryBakesWhenTheSurfaceIsFirstEnabled) {
    TempContent content;
    content.WriteProject({"Init"});
    // A floor, a solid crate on it, a ramp up to a ledge, and a hidden helper
    // floor that deactivates itself: hidden geometry still counts.
    content.WriteScene("Init", R"([
        {"name": "Floor", "nav": "walkable", "mesh": {"primitive": "plane", "size": [10, 1, 10]}},
        {"name": "Crate", "nav": "blocking", "mesh": {"primitive": "box", "size": [2, 1, 2]},
         "transform": {"position": [2, 0.5, 2]}},
        {"name": "Ramp", "nav": "walkable", "mesh": {"primitive": "wedge", "size": [2, 1, 4]},
         "transform": {"position": [-3, 0.5, 7]}},
        {"name": "Ledge", "nav": "walkable", "mesh": {"primitive": "box", "size": [4, 1, 4]},
         "transform": {"position": [-3, 0.5, 11]}},
        {"name": "Helper", "active": false, "nav": "walkable", "mesh": {"primitive": "plane", "size": [4, 1, 4]},
         "transform": {"position": [8, 0, 0]}},
        {"name": "Navigation", "components": [{"type": "NavMeshSurface", "settings": {"maxSlope": 30}}]}
    ])");
    Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot("Init"));
    ASSERT_TRUE(pf::NavMesh::IsBaked()) << "baked during the load, before any frame";

    const auto floor = pf::NavMesh::SamplePosition({0.f, 0.3f, 0.f}, 0.5f);
    ASSERT_TRUE(floor);
    EXPECT_NEAR(floor->position.y, 0.f, 0.06f) << "within a cell height above the floor";
    EXPECT_TRUE(pf::NavMesh::SamplePosition({8.f, 0.f, 0.f}, 0.3f)) << "the hidden helper floor";
    EXPECT_FALSE(pf::NavMesh::SamplePosition({2.f, 1.f, 2.f}, 0.3f)) << "no mesh on the crate";
    const auto beside = pf::NavMesh::SamplePosition({2.f, 0.f, 2.f}, 3.f);
    ASSERT_TRUE(beside);
    // The crate's half width of 1 plus the 0.5 m radius makes a square of half width 1.5. The
    // larger of the two axis offsets measures the distance from a square's centre, whichever side
    // the nearest point is on.
    EXPECT_GE(std::max(std::fabs(beside->position.x - 2.f), std::fabs(beside->position.z - 2.f)), 1.4f)
        << "the crate carves its footprint grown by the agent radius";

    // The ramp (14°) joins the floor to the ledge on top.
    const pf::NavPath up = pf::NavMesh::CalculatePath({-3.f, 0.f, 3.f}, {-3.f, 1.f, 11.f});
    // A rise of 1 over 4 m is within the maxSlope of 30 set in the scene. The ramp covers z from 5
    // to 9 and meets both the floor and the ledge at its ends.
    EXPECT_EQ(up.status, pf::NavPathStatus::Complete);
    // Fatal on failure, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(up.corners.empty());
    EXPECT_NEAR(up.corners.back().y, 1.f, 0.06f);
}

TEST(NavigationBake, SteepRampsAndEnclosedFloorsAreNotWalked) {
    NavLevel level;
    AddFloor();
    AddShape("Steep", "walkable", pf::Primitive::Wedge, {-3.f, 1.f, 0.f}, {2.f, 2.f, 2.f});  // 45°
    AddShape("Tower", "walkable", pf::Primitive::Box, {4.f, 1.5f, 0.f}, {4.f, 3.f, 4.f});
    // This first bake still uses the default slope limit, hence the explicit second one after the
    // field is set.
    pf::NavMeshSurface& surface = AddSurface();
    surface.maxSlope = 40.f;
    ASSERT_TRUE(surface.Bake());
    EXPECT_FALSE(pf::NavMesh::SamplePosition({-3.f, 1.f, 0.f}, 0.3f)) << "45° is above maxSlope 40°";
    // The search reaches from y = 0.5 down past the floor at 0, so a mesh left inside the solid
    // box would be found.
    EXPECT_FALSE(pf::NavMesh::SamplePosition({4.f, 0.5f, 0.f}, 0.6f))
        << "no mesh on the floor inside the tower";
    EXPECT_TRUE(pf::NavMesh::SamplePosition({4.f, 3.f, 0.f}, 0.3f)) << "its top is walkable";
}

TEST(NavigationBake, BadInputIsRefusedWithALineNamingTheObjectAndKeepsTheOldMesh) {
    NavLevel level;
    {
        pf::LogCapture log;
        pf::NavMeshSurface& empty = AddSurface("EmptyLevel");
        // With nothing walkable the bake is refused as a whole, whereas the unusable shapes
        // further down are merely skipped and the floor still bakes.
        EXPECT_TRUE(log.Contains("NavMeshSurface \"EmptyLevel\": no walkable geometry"));
        EXPECT_FALSE(pf::NavMesh::IsBaked());
        pf::Destroy(&empty.GetGameObject());
    }
    AddFloor();
    AddShape("Flat", "walkable", pf::Primitive::Box, {3.f, 0.f, 3.f}, {0.f, 1.f, 1.f});
    AddShape("Plain", "blocking", pf::Primitive::None, {}, {});
    pf::LogCapture log;
    pf::NavMeshSurface& surface = AddSurface();
    EXPECT_TRUE(pf::NavMesh::IsBaked());
    EXPECT_TRUE(
        log.Contains("object \"Flat\" (nav \"walkable\"): its mesh size.x must be > 0 (got 0); left out"));
    EXPECT_TRUE(
        log.Contains("object \"Plain\" (nav \"blocking\"): its mesh has no primitive shape; left out"));

    // Pointing to a member lets one loop spoil a different setting each time.
    struct Bad {
        float pf::NavMeshSurface::*field;
        float value;
        const char* line;
    };
    // The last value is positive but far too fine: a 20 m floor would need 20,000 cells along each
    // side.
    for (const Bad& bad : {Bad{&pf::NavMeshSurface::cellSize, 0.f, "cellSize 0 must be > 0"},
                           Bad{&pf::NavMeshSurface::maxSlope, 90.f, "maxSlope 90 must be in [0, 90)"},
                           Bad{&pf::NavMeshSurface::agentHeight, NAN, "agentHeight NaN must be > 0"},
                           Bad{&pf::NavMeshSurface::cellSize, 0.001f, "cells of cellSize"}}) {
        // Kept and put back at the end of the round, so each case has exactly one bad setting and
        // its one log line can only concern that.
        const float good = surface.*bad.field;
        surface.*bad.field = bad.value;
        log.Clear();
        EXPECT_FALSE(surface.Bake()) << bad.line;
        EXPECT_EQ(log.Count("NavMeshSurface \"Navigation\": "), 1) << bad.line;
        EXPECT_TRUE(log.Contains(bad.line)) << bad.line;
        surface.*bad.field = good;
        EXPECT_TRUE(pf::NavMesh::SamplePosition({0.f, 0.f, 0.f}, 0.5f)) << "the old mesh stays: " << bad.line;
    }
}

TEST(NavigationBake, DestroyingTheSurfaceDropsItsMesh) {
    NavLevel level;
    AddFloor();
    pf::NavMeshSurface& surface = AddSurface();
    ASSERT_TRUE(pf::NavMesh::IsBaked());
    pf::Destroy(&surface.GetGameObject());
    // The mesh is expected to be gone once a frame has passed after the destroy call.
    level.Run().Step();
    EXPECT_FALSE(pf::NavMesh::IsBaked());
}

// Shares a floor and a wall across x = 0 between the query tests, baked anew for each.
class NavigationQuery : public ::testing::Test {
protected:
    void SetUp() override {
        AddFloor();
        AddShape("Wall", "blocking", pf::Primitive::Box, {0.f, 1.f, 0.f}, {1.f, 2.f, 8.f});
        AddSurface();
        // A fatal failure in SetUp keeps the test body from running, so no query is tried without
        // a mesh.
        ASSERT_TRUE(pf::NavMesh::IsBaked());
    }
    NavLevel level{3};
};

TEST_F(NavigationQuery, SamplePositionFindsTheNearestPointWithinTheDistance) {
    const auto hit = pf::NavMesh::SamplePosition({-5.f, 0.8f, 2.f}, 1.f);
    ASSERT_TRUE(hit);
    EXPECT_LT(FlatDistance(hit->position, {-5.f, 0.f, 2.f}), 1e-4f);
    // The distance is the straight line to the point found. The point lies directly below, so only
    // the height difference remains.
    EXPECT_NEAR(hit->distance, 0.8f - hit->position.y, 1e-4f);
    EXPECT_FALSE(pf::NavMesh::SamplePosition({-5.f, 0.8f, 12.f}, 1.f)) << "2.5 m past the edge";
    pf::LogCapture log;
    EXPECT_FALSE(pf::NavMesh::SamplePosition({NAN, 0.f, 0.f}, 1.f));
    EXPECT_FALSE(pf::NavMesh::SamplePosition({0.f, 0.f, 0.f}, -1.f));
    // One line for each bad argument; the plain miss before it happened outside the capture, and a
    // miss is not an error.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(NavigationQuery, PathsGoAroundTheWallAndRaycastsStopAtIt) {
    const pf::NavPath path = pf::NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    EXPECT_EQ(path.status, pf::NavPathStatus::Complete);
    // One corner at each side of the wall's end plus start and goal makes four, and a length of
    // about 14 m.
    EXPECT_GE(path.corners.size(), 4u) << "start, round the wall's end, end";
    EXPECT_GT(path.Length(), 12.f);

    // A result means the ray was blocked, and an empty one that the way is clear, the reverse of
    // SamplePosition.
    const auto hit = pf::NavMesh::Raycast({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.x, -1.f, 0.15f) << "the wall's side less the agent radius";
    EXPECT_FALSE(pf::NavMesh::Raycast({-5.f, 0.f, 6.f}, {5.f, 0.f, 6.f})) << "clear past the wall's end";
}

TEST_F(NavigationQuery, RandomPointsLieOnTheMeshNearTheCentreAndRepeatForASeed) {
    pf::Random::Seed(11);
    std::vector<pf::Vector3> first;
    for (int i = 0; i < 20; ++i) {
        const auto p = pf::NavMesh::RandomPoint({-5.f, 0.f, 0.f}, 3.f);
        ASSERT_TRUE(p);
        // Allows a metre more than the radius asked for, so a point may lie somewhat outside the
        // circle.
        EXPECT_LE(FlatDistance(*p, {-5.f, 0.f, 0.f}), 4.f);
        EXPECT_TRUE(pf::NavMesh::SamplePosition(*p, 0.01f));
        first.push_back(*p);
    }
    // Seeding again right before the second series makes it draw the same numbers; any other draw
    // in between would shift the points.
    pf::Random::Seed(11);
    for (const pf::Vector3& expected : first) {
        EXPECT_EQ(*pf::NavMesh::RandomPoint({-5.f, 0.f, 0.f}, 3.f), expected);
    }
    // Comes last because it is 50 m above the mesh and uses up draws without finding a point.
    EXPECT_FALSE(pf::NavMesh::RandomPoint({0.f, 50.f, 0.f}, 3.f)) << "30 misses";
}

}  // namespace

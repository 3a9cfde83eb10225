// Agents walking a small level: planning, walking around a blocking wall,
// braking and stopping, the stopped flag, pause, warps and bad requests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "navigation_level.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

using pondhop::test::AddAgent;
using pondhop::test::AddFloor;
using pondhop::test::AddShape;
using pondhop::test::AddSurface;
using pondhop::test::FlatDistance;
using pondhop::test::NavLevel;

// Walks a single agent over a flat floor split by a wall, one 1/60 s frame at a time, and checks
// its path state, speed, heading and position. The fixture lays down floor and wall, then each
// test adds a surface, which bakes at once, so extra geometry has to come before it. A destination
// set by a test is planned in the next frame, and most walks then run until the agent is at rest
// within its stopping distance with a path still held. The last test repeats one walk from scratch
// and compares a hash of the two trajectories.
bool Arrived(const pf::NavMeshAgent& a) {
    // The pending test comes first because the remaining distance is infinite until a path is
    // planned. Speed is tested too, so an agent still moving through its goal does not count as
    // arrived.
    return !a.PathPending() && a.HasPath() && a.RemainingDistance() <= a.stoppingDistance + 0.01f &&
           a.Velocity().Magnitude() < 1e-3f;
}

// Floor with a blocking wall across x = 0 from z = -4 to z = 4.
class NavigationAgent : public ::testing::Test {
protected:
    // Adds no surface: the bake takes only geometry that already exists, and one test still has an
    // island to add.
    void SetUp() override {
        AddFloor();
        // Spans x -0.5 to 0.5 and y 0 to 2. The floor reaches z = ±10, so there are 6 m of open
        // floor past each end of the wall.
        AddShape("Wall", "blocking", pf::Primitive::Box, {0.f, 1.f, 0.f}, {1.f, 2.f, 8.f});
    }
    // Constructed before SetUp runs, so a scene is already booted when the floor and wall are
    // created.
    NavLevel level;
};

// The goal lies straight through the wall, so a path that ignored it would measure only 10 m.
TEST_F(NavigationAgent, AgentPlansAfterOneUpdateAndWalksAroundTheWall) {
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-5.f, 0.f, 0.f});
    ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 0.f}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_TRUE(std::isinf(agent.RemainingDistance())) << "unknown while pending";

    // The request only queues the planning; this one frame carries it out and turns the distance
    // finite.
    level.Run().Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.PathStatus(), pf::NavPathStatus::Complete);
    // With a 0.5 m agent radius the path bends near (-1, ±4.5) and (1, ±4.5): about 6.02 + 2 +
    // 6.02 = 14.04 m, comfortably over 12.
    const float firstRemaining = agent.RemainingDistance();
    EXPECT_GT(firstRemaining, 12.f) << "around the wall, longer than the 10 m straight line";

    const pf::Transform& tr = agent.GetTransform();
    float previousRemaining = firstRemaining;
    bool remainingGrew = false;
    bool throughWall = false;
    ASSERT_TRUE(level.StepUntil([&] { return Arrived(agent); }, 10.0,
                                [&] {
                                    const pf::Vector3 p = tr.Position();
                                    // The wall's half sizes 0.5 and 4 grow by the 0.5 m radius to
                                    // 1.0 and 4.5; 0.2 m of slack leaves 0.8 and 4.3. The |= keeps
                                    // a single bad frame from being overwritten by later good
                                    // ones.
                                    throughWall |= std::fabs(p.x) < 0.8f && std::fabs(p.z) < 4.3f;
                                    // Compares with the frame before, so the previous value must
                                    // be updated after this line. The 1e-3 absorbs rounding.
                                    remainingGrew |= agent.RemainingDistance() > previousRemaining + 1e-3f;
                                    previousRemaining = agent.RemainingDistance();
                                }));
    EXPECT_FALSE(throughWall) << "the centre kept the agent radius (less slack) from the wall";
    EXPECT_FALSE(remainingGrew);
    EXPECT_LT(FlatDistance(tr.Position(), {5.f, 0.f, 0.f}), 0.02f);
    EXPECT_NEAR(tr.Position().y, 0.f, 0.1f);
    EXPECT_NEAR(agent.RemainingDistance(), 0.f, 0.01f);
    EXPECT_TRUE(agent.HasPath()) << "arriving keeps the path";
}

struct BrakeCase {
    const char* name;
    bool autoBraking;
    float stoppingDistance;
};

// Inherits the floor and wall from NavigationAgent. WithParamInterface adds only the parameter;
// TestWithParam would bring in a second ::testing::Test base.
class NavigationBraking : public NavigationAgent, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(NavigationBraking, StopsAtItsStoppingDistanceAndBrakesOnlyWhenAsked) {
    const BrakeCase& c = GetParam();
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-8.f, 0.f, 6.f});
    agent.autoBraking = c.autoBraking;
    agent.stoppingDistance = c.stoppingDistance;
    const pf::Vector3 goal{8.f, 0.f, 6.f};  // a straight 16 m past the wall's end
    ASSERT_TRUE(agent.SetDestination(goal));
    // Ends up holding the speed of the last frame in which the agent still moved, since the frame
    // that finds it at rest does not overwrite it. That is what tells a gradual stop from an
    // abrupt one.
    float lastMovingSpeed = 0.f;
    ASSERT_TRUE(level.StepUntil([&] { return Arrived(agent); }, 10.0,
                                [&] {
                                    if (agent.Velocity().Magnitude() > 1e-3f) {
                                        lastMovingSpeed = agent.Velocity().Magnitude();
                                    }
                                }));
    EXPECT_NEAR(FlatDistance(agent.GetTransform().Position(), goal), c.stoppingDistance, 0.02f);
    // The remaining distance is measured to the goal, not to the stopping point: with a stopping
    // distance of 2 the agent halts near x = 6 and still reports 2 m.
    EXPECT_NEAR(agent.RemainingDistance(), c.stoppingDistance, 0.02f);
    if (c.autoBraking) {
        EXPECT_LT(lastMovingSpeed, 1.f) << "slowed down on the final approach";
    } else {
        EXPECT_GT(lastMovingSpeed, agent.speed * 0.5f) << "full speed up to the stop";
    }
    // Another half second shows that the agent neither creeps on towards the goal nor drifts back.
    level.Run().Step(30);
    EXPECT_NEAR(FlatDistance(agent.GetTransform().Position(), goal), c.stoppingDistance, 0.02f)
        << "stays stopped";
}

// The generator turns each case's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NavigationBraking,
                         ::testing::Values(BrakeCase{"Braking", true, 0.f},
                                           BrakeCase{"BrakingShort", true, 2.f},
                                           BrakeCase{"NoBraking", false, 0.f},
                                           BrakeCase{"NoBrakingShort", false, 2.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationAgent, SpeedRisesAtTheAccelerationAndTheAgentTurnsAtItsAngularSpeed) {
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-8.f, 0.f, 6.f});
    agent.acceleration = 2.f;
    agent.angularSpeed = 90.f;
    // Yaw 90 looks along +x, so starting at 180 leaves a quarter turn, which 60 frames at 90°/s
    // just complete.
    agent.GetTransform().SetEulerAngles({0.f, 180.f, 0.f});  // facing away from the goal (+x)
    ASSERT_TRUE(agent.SetDestination({8.f, 0.f, 6.f}));
    level.Run().Step(60);
    EXPECT_NEAR(agent.Velocity().Magnitude(), 2.f, 0.05f) << "one second at 2 m/s²";
    EXPECT_NEAR(agent.GetTransform().EulerAngles().y, 90.f, 1.f) << "a quarter turn at 90°/s takes 1 s";
    // The top speed of 3.5 m/s is reached after 1.75 s at 2 m/s². These 90 frames bring the total
    // to 2.5 s, when roughly 10 m are left and braking has not begun.
    level.Run().Step(90);
    EXPECT_NEAR(agent.Velocity().Magnitude(), agent.speed, 0.01f);
    EXPECT_NEAR(agent.GetTransform().Forward().x, 1.f, 1e-3f) << "faces its movement";
}

TEST_F(NavigationAgent, StoppedAgentHaltsButKeepsItsPathAndPauseFreezesIt) {
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-8.f, 0.f, 6.f});
    ASSERT_TRUE(agent.SetDestination({8.f, 0.f, 6.f}));
    level.Run().Step(60);
    agent.SetStopped(true);
    // Gives the agent a second to slow down, so that the position sampled next is one at rest and
    // can be compared exactly.
    level.Run().Step(60);
    const pf::Vector3 held = agent.GetTransform().Position();
    level.Run().Step(10);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.RemainingDistance(), 1.f);

    // Clearing the flag is enough to resume later: the kept path is walked without a new
    // SetDestination.
    agent.SetStopped(false);
    pf::Time::SetTimeScale(0.f);
    level.Run().Step(30);
    EXPECT_EQ(agent.GetTransform().Position(), held) << "no game time passes while paused";
    // Must be restored before the final wait. StepUntil counts frames rather than game time, so at
    // scale 0 it would run out with the agent still in place.
    pf::Time::SetTimeScale(1.f);
    EXPECT_TRUE(level.StepUntil([&] { return Arrived(agent); }, 10.0));
}

TEST_F(NavigationAgent, UnreachableDestinationGivesAPartialPathWhoseRemainingDistanceRunsOut) {
    AddShape("Island", "walkable", pf::Primitive::Box, {0.f, 0.f, 15.f},
             {4.f, 1.f, 4.f});  // apart, top at 0.5
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-5.f, 0.f, 0.f});
    // Accepted because the point is on the mesh; that no path leads there shows only after
    // planning. The island starts at z = 13, 3 m beyond the floor.
    ASSERT_TRUE(agent.SetDestination({0.f, 0.5f, 15.f}));
    level.Run().Step();
    EXPECT_EQ(agent.PathStatus(), pf::NavPathStatus::Partial);
    // The routine pattern "wait while the remaining distance is at least d" ends.
    EXPECT_TRUE(level.StepUntil([&] { return agent.RemainingDistance() < 0.5f; }, 10.0));
    // The wait ended with up to half a metre to go; this second lets the agent finish it. The
    // eroded floor ends at z = 9.5.
    level.Run().StepSeconds(1.0);
    EXPECT_GT(agent.GetTransform().Position().z, 9.3f) << "went to the floor's edge nearest the island";
}

TEST_F(NavigationAgent, BadRequestsAreRefusedWithALineNamingTheAgent) {
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-5.f, 0.f, 0.f});
    pf::LogCapture log;
    EXPECT_FALSE(agent.SetDestination({100.f, 0.f, 100.f}));
    EXPECT_FALSE(agent.SetDestination({NAN, 0.f, 0.f}));
    EXPECT_FALSE(agent.Warp({0.f, 50.f, 0.f}));
    agent.SetVelocity({INFINITY, 0.f, 0.f});
    // One line for each of the four refused calls: off the mesh, not a number, a warp 50 m up, an
    // infinite velocity.
    EXPECT_EQ(log.Count("NavMeshAgent \"Creature\""), 4);
    EXPECT_FALSE(agent.PathPending());

    log.Clear();
    agent.GetTransform().SetPosition({NAN, 0.f, 0.f});
    level.Run().Step(5);
    EXPECT_EQ(log.Count("NavMeshAgent \"Creature\": position (NaN"), 1) << "one line, not one per frame";
    agent.GetTransform().SetPosition({-5.f, 0.f, 0.f});
    ASSERT_TRUE(agent.SetDestination({-3.f, 0.f, 0.f}));
    EXPECT_TRUE(level.StepUntil([&] { return Arrived(agent); }, 5.0))
        << "recovers once the position is usable";
}

TEST_F(NavigationAgent, DestinationsAreProjectedOntoTheMesh) {
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-5.f, 0.f, 0.f});
    // Projection happens inside the call, so Destination can be read without stepping a frame.
    ASSERT_TRUE(agent.SetDestination({-5.f, 1.5f, 15.f})) << "above and beyond the floor's edge";
    EXPECT_NEAR(agent.Destination().z, 10.f - 0.5f, 0.15f) << "nearest point of the eroded floor";
    EXPECT_NEAR(agent.Destination().y, 0.f, 0.1f);
    ASSERT_TRUE(agent.SetDestination({0.f, 2.f, 0.f})) << "on top of the wall";
    // The wall's half width of 0.5 plus the 0.5 m radius puts the nearest mesh at x = ±1.
    EXPECT_GT(std::fabs(agent.Destination().x), 0.9f) << "the wall's top is not walkable";
}

TEST_F(NavigationAgent, WarpsOutsideMovesAndSimulationOnly) {
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-5.f, 0.f, 0.f});
    ASSERT_TRUE(agent.SetDestination({-5.f, 0.f, 8.f}));
    level.Run().Step(10);
    // A warp acts at once and drops the path, unlike the move through the transform further down.
    ASSERT_TRUE(agent.Warp({5.f, 0.f, -5.f}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {5.f, 0.f, -5.f}), 0.01f);

    // Moving the object from outside moves the agent there; it keeps its destination.
    ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 5.f}));
    level.Run().Step(10);
    agent.GetTransform().SetPosition({8.f, 0.f, 0.f});
    level.Run().Step();
    EXPECT_LT(FlatDistance(agent.NextPosition(), {8.f, 0.f, 0.f}), 0.1f);
    EXPECT_TRUE(level.StepUntil([&] { return Arrived(agent); }, 5.0));

    agent.updatePosition = false;
    // A copy, so it still holds the old position when the simulation has run on without writing to
    // the object.
    const pf::Vector3 object = agent.GetTransform().Position();
    ASSERT_TRUE(agent.SetDestination({5.f, 0.f, -5.f}));
    level.Run().Step(30);
    EXPECT_EQ(agent.GetTransform().Position(), object);
    EXPECT_GT(FlatDistance(agent.NextPosition(), object), 1.f);
}

TEST_F(NavigationAgent, DisablingTheAgentForgetsItsPath) {
    AddSurface();
    pf::NavMeshAgent& agent = AddAgent("Creature", {-5.f, 0.f, 0.f});
    ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 0.f}));
    level.Run().Step(20);
    agent.SetEnabled(false);
    const pf::Vector3 held = agent.GetTransform().Position();
    level.Run().Step(20);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    EXPECT_FALSE(agent.HasPath());
    pf::LogCapture log;
    EXPECT_FALSE(agent.SetDestination({5.f, 0.f, 0.f}));
    EXPECT_TRUE(log.Contains("NavMeshAgent \"Creature\": is not active and enabled"));
}

// Walks one agent round the wall and past a growing obstacle in a fresh level, and folds its pose
// and remaining distance over 300 frames into one number.
uint64_t WalkHash() {
    NavLevel level(7);
    AddFloor();
    AddShape("Wall", "blocking", pf::Primitive::Box, {0.f, 1.f, 0.f}, {1.f, 2.f, 8.f});
    AddSurface();
    auto& obstacle = pf::GameObject::Create("Frog").AddComponent<pf::NavMeshObstacle>();
    obstacle.GetTransform().SetPosition({3.f, 0.f, 2.f});
    pf::NavMeshAgent& agent = AddAgent("Creature", {-5.f, 0.f, 0.f});
    EXPECT_TRUE(agent.SetDestination({5.f, 0.f, 2.f}));
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float v) {
        uint32_t bits = 0;
        // Takes the exact bits, so even a difference in the last place changes the hash. Xor
        // followed by multiply makes the order of the values count as well.
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (int frame = 0; frame < 300; ++frame) {
        // Grows by 0.2 m per second, from 0 to just under 1 m at frame 299, so avoidance has to
        // react to a changing obstacle.
        obstacle.radius = 0.2f * static_cast<float>(frame) / 60.f;
        level.Run().Step();
        const pf::Vector3 p = agent.GetTransform().Position();
        const pf::Quaternion q = agent.GetTransform().Rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, agent.RemainingDistance()}) {
            mix(v);
        }
    }
    return hash;
}

TEST(NavigationDeterminism, TheSameWalkGivesTheSameTrajectory) {
    // The level is local to WalkHash, so the first run is torn down before the second one boots.
    const uint64_t first = WalkHash();
    EXPECT_EQ(first, WalkHash());
}

}  // namespace

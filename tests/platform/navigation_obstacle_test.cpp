// Obstacle circles: agents walk around them, never enter them (grown by the
// agent's radius), wait at the rim when the goal is inside, and leave a
// circle that grows over them.

#include <gtest/gtest.h>

#include "navigation_level.h"

namespace {

using pondhop::test::AddAgent;
using pondhop::test::AddFloor;
using pondhop::test::AddSurface;
using pondhop::test::FlatDistance;
using pondhop::test::NavLevel;

class NavigationObstacle : public ::testing::Test {
protected:
    void SetUp() override {
        AddFloor();
        AddSurface();
        obstacle = &pf::GameObject::Create("Frog").AddComponent<pf::NavMeshObstacle>();
        obstacle->GetTransform().SetPosition({0.f, 0.f, 0.f});
        obstacle->radius = 1.f;
        agent = &AddAgent("Creature", {-6.f, 0.f, 0.f});
    }
    float Reach() const { return obstacle->radius + agent->radius; }
    float Clearance() const {
        return FlatDistance(agent->GetTransform().Position(), obstacle->WorldCenter());
    }

    NavLevel level;
    pf::NavMeshObstacle* obstacle = nullptr;
    pf::NavMeshAgent* agent = nullptr;
};

struct Approach {
    const char* name;
    float goalZ;    // goal at (6, 0, goalZ): straight through the circle or past its edge
    float centerZ;  // obstacle offset from its object, in z
};

class NavigationObstacleApproach : public NavigationObstacle,
                                   public ::testing::WithParamInterface<Approach> {};

TEST_P(NavigationObstacleApproach, AgentWalksAroundTheCircleWithoutEnteringIt) {
    obstacle->center = {0.f, 0.f, GetParam().centerZ};
    const pf::Vector3 goal{6.f, 0.f, GetParam().goalZ};
    ASSERT_TRUE(agent->SetDestination(goal));
    float closest = 1e9f;
    ASSERT_TRUE(level.StepUntil([&] { return FlatDistance(agent->GetTransform().Position(), goal) < 0.02f; },
                                10.0, [&] { closest = std::min(closest, Clearance()); }));
    EXPECT_GE(closest, Reach() - 1e-3f);
    EXPECT_LT(closest, Reach() + 0.3f) << "it went round close by, not far away";
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationObstacleApproach,
                         ::testing::Values(Approach{"HeadOn", 0.f, 0.f}, Approach{"OffCentre", 0.f, 0.4f},
                                           Approach{"Grazing", 1.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationObstacle, GoalInsideTheCircleMakesTheAgentWaitAtTheRim) {
    ASSERT_TRUE(agent->SetDestination({0.5f, 0.f, 0.f}));
    level.Run().StepSeconds(5.0);
    EXPECT_NEAR(Clearance(), Reach(), 0.01f);
    EXPECT_GT(agent->RemainingDistance(), 0.5f) << "honest: it did not get there";
    obstacle->SetEnabled(false);
    EXPECT_TRUE(level.StepUntil([&] { return agent->RemainingDistance() < 0.01f; }, 5.0))
        << "goes on once it is gone";
}

TEST_F(NavigationObstacle, GrowingCircleIsAvoidedAndPushesOutAnAgentItCovers) {
    // The frog's obstacle after death: radius 0 growing at 0.2 m/s up to 1.5.
    obstacle->radius = 0.f;
    ASSERT_TRUE(agent->SetDestination({6.f, 0.f, 0.f}));
    bool entered = false;
    float before = Clearance();
    ASSERT_TRUE(level.StepUntil([&] { return agent->RemainingDistance() < 0.01f; }, 15.0,
                                [&] {
                                    // This frame's step saw the current radius: starting outside it, the
                                    // agent must end outside.
                                    entered |= before >= Reach() - 1e-3f && Clearance() < Reach() - 1e-3f;
                                    before = Clearance();
                                    obstacle->radius = std::min(
                                        1.5f, obstacle->radius + 0.2f * pondhop::test::Scenario::kStep);
                                }));
    EXPECT_FALSE(entered);

    // An agent standing where the circle grows walks out of it.
    ASSERT_TRUE(agent->Warp({0.3f, 0.f, 0.f}));
    obstacle->radius = 1.5f;
    level.Run().StepSeconds(1.0);
    EXPECT_NEAR(Clearance(), Reach(), 0.01f);
}

}  // namespace

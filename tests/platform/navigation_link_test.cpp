// Off-mesh links from a scene file: two platforms across a gap joined by a
// placed link, crossed by hand (the agent stops, a component moves it, the
// link is completed) or by the agent itself.

#include <gtest/gtest.h>

#include "navigation_level.h"
#include "platform/core/log.h"

namespace {

using pondhop::test::FlatDistance;
using pondhop::test::Scenario;
using pondhop::test::TempContent;

// Loads two platforms with a gap between them from scene text and sends an agent over the link
// that joins them. These settings fill in the text, the fixture boots it, and the bake during
// loading takes in the link. Once planned, a path over the gap leads the agent to the link, where
// it either waits to be moved and released by CompleteOffMeshLink or crosses by itself. The other
// tests cover direction, a link end off the mesh, and a new bake after things moved.
struct LinkSetup {
    const char* end = "[2, 0, 0]";
    bool biDirectional = false;
    bool autoTraverse = false;
};

// Platforms x in [-8, -2] and [2, 8] (tops at y = 0), the link from x = -2 to
// its end, a creature at x = -6 that floats 0.25 above the mesh.
std::string LinkScene(const LinkSetup& s) {
    // The end is pasted in as it stands, so it has to be valid JSON. "@jumpStart" and "@jumpEnd"
    // refer to the children by their id.
    return std::string(R"([
        {"name": "Left", "nav": "walkable", "mesh": {"primitive": "box", "size": [6, 1, 6]},
         "transform": {"position": [-5, -0.5, 0]}},
        {"name": "Right", "nav": "walkable", "mesh": {"primitive": "box", "size": [6, 1, 6]},
         "transform": {"position": [5, -0.5, 0]}},
        {"name": "Jump", "components": [{"type": "OffMeshLink", "settings":
            {"start": "@jumpStart", "end": "@jumpEnd", "biDirectional": )") +
           (s.biDirectional ? "true" : "false") + R"(}}],
         "children": [{"id": "jumpStart", "name": "Start", "transform": {"position": [-2, 0, 0]}},
                      {"id": "jumpEnd", "name": "End", "transform": {"position": )" +
           s.end + R"(}}]},
        {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
        {"name": "Creature", "transform": {"position": [-6, 0.25, 0]},
         "components": [{"type": "NavMeshAgent", "settings": {"baseOffset": 0.25, "autoTraverseOffMeshLink": )" +
           (s.autoTraverse ? "true" : "false") + R"(}}]}
    ])";
}

class NavigationLink : public ::testing::Test {
protected:
    // Can be called again within a test, but that destroys the previous scene, so an agent
    // reference from an earlier call must not be used afterwards.
    pf::NavMeshAgent& Boot(const LinkSetup& setup) {
        content.WriteProject({"Init"});
        content.WriteScene("Init", LinkScene(setup));
        // Assigning alone would construct the new scenario while the old one still existed.
        scenario.reset();  // one run at a time
        scenario = std::make_unique<Scenario>(content.Dir());
        EXPECT_TRUE(scenario->Boot("Init"));
        EXPECT_TRUE(pf::NavMesh::IsBaked());
        return *pf::Find("Creature")->GetComponent<pf::NavMeshAgent>();
    }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += Scenario::kStep) {
            scenario->Step();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // Declared before the scenario and so destroyed after it: the content outlives the run that
    // was started from it.
    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

TEST_F(NavigationLink, AgentStopsOnTheLinkIsMovedByHandAndWalksOnAfterCompletingIt) {
    pf::NavMeshAgent& agent = Boot({});
    const pf::Vector3 goal{6.f, 0.f, 0.f};
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(StepUntil([&] { return agent.IsOnOffMeshLink(); }, 5.0));

    // A copy, because completing the link makes the agent's own data invalid and the positions are
    // still needed after that.
    const pf::OffMeshLinkData link = agent.CurrentOffMeshLinkData();
    ASSERT_TRUE(link.valid);
    EXPECT_EQ(link.link.Get(), pf::Find("Jump")->GetComponent<pf::OffMeshLink>());
    EXPECT_NEAR(link.startPos.x, -2.5f, 0.15f) << "the start snapped onto the eroded mesh";
    EXPECT_NEAR(link.endPos.x, 2.5f, 0.15f);
    // About 5 m over the link plus 3.5 m from x = 2.5 to the goal, 8.5 m in all.
    EXPECT_NEAR(agent.RemainingDistance(), (link.endPos.x - link.startPos.x) + (goal.x - link.endPos.x),
                0.1f);
    pf::Transform& tr = agent.GetTransform();
    EXPECT_LT(FlatDistance(tr.Position(), link.startPos), 0.03f);
    EXPECT_NEAR(tr.Position().y, link.startPos.y + 0.25f, 1e-4f);

    // The agent waits on the link while a component moves its object along an arc.
    const pf::Vector3 from = tr.Position();
    // Link positions lie on the mesh, while the object floats baseOffset above it. Leaving the
    // offset out would land the creature 0.25 m too low.
    const pf::Vector3 to = link.endPos + pf::Vector3::Up * agent.baseOffset;
    for (int frame = 1; frame <= 30; ++frame) {
        const float t = static_cast<float>(frame) / 30.f;
        // The added height 8(t - t²) peaks at 2 m when t = 0.5 and is zero at t = 1, so frame 30
        // lands exactly on the end.
        tr.SetPosition(pf::Vector3::Lerp(from, to, t) + pf::Vector3::Up * (8.f * (t - t * t)));
        scenario->Step();
        ASSERT_TRUE(agent.IsOnOffMeshLink());
        EXPECT_EQ(agent.Velocity(), pf::Vector3::Zero);
    }
    EXPECT_EQ(tr.Position(), to) << "the agent did not fight the component";

    // Releases the agent at the far end; it walks on to the earlier destination without being
    // given it again.
    agent.CompleteOffMeshLink();
    EXPECT_FALSE(agent.IsOnOffMeshLink());
    EXPECT_FALSE(agent.CurrentOffMeshLinkData().valid);
    EXPECT_LT(FlatDistance(tr.Position(), link.endPos), 1e-4f);
    ASSERT_TRUE(StepUntil(
        [&] { return agent.RemainingDistance() < 0.01f && agent.Velocity() == pf::Vector3::Zero; }, 5.0));
    EXPECT_LT(FlatDistance(tr.Position(), goal), 0.02f);
    EXPECT_NEAR(tr.Position().y, 0.25f, 0.06f) << "base offset above the mesh";
}

TEST_F(NavigationLink, AgentCrossesTheLinkByItselfWhenAllowed) {
    pf::NavMeshAgent& agent = Boot({.autoTraverse = true});
    ASSERT_TRUE(agent.SetDestination({6.f, 0.f, 0.f}));
    int framesOnLink = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Counts the frames spent on the link. 5 m at 3.5 m/s take about 1.43 s, or 86 frames,
            // and the tolerance allows 6 either way.
            framesOnLink += agent.IsOnOffMeshLink() ? 1 : 0;
            return agent.RemainingDistance() < 0.01f && agent.Velocity() == pf::Vector3::Zero;
        },
        10.0));
    // 5 m at 3.5 m/s.
    EXPECT_NEAR(framesOnLink * Scenario::kStep, 5.f / 3.5f, 0.1f);
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {6.f, 0.f, 0.f}), 0.02f);
}

TEST_F(NavigationLink, OneWayLinkIsNotTakenBackwards) {
    pf::NavMeshAgent& agent = Boot({});
    ASSERT_TRUE(agent.Warp({6.f, 0.f, 0.f}));
    ASSERT_TRUE(agent.SetDestination({-6.f, 0.f, 0.f}));
    scenario->Step();
    // The link leads only from left to right, so from the right platform the path can get no
    // further than the gap.
    EXPECT_EQ(agent.PathStatus(), pf::NavPathStatus::Partial);

    pf::NavMeshAgent& twoWay = Boot({.biDirectional = true});
    ASSERT_TRUE(twoWay.Warp({6.f, 0.f, 0.f}));
    ASSERT_TRUE(twoWay.SetDestination({-6.f, 0.f, 0.f}));
    scenario->Step();
    EXPECT_EQ(twoWay.PathStatus(), pf::NavPathStatus::Complete);
    ASSERT_TRUE(StepUntil([&] { return twoWay.IsOnOffMeshLink(); }, 5.0));
    // Start and end follow the direction of travel, so the link's placed start is the end here.
    EXPECT_NEAR(twoWay.CurrentOffMeshLinkData().endPos.x, -2.5f, 0.15f) << "the far end seen from this side";
}

TEST_F(NavigationLink, LinkEndingOffTheMeshIsLeftOutWithALineNamingIt) {
    // Has to exist before Boot, since the message is logged during the bake while the scene loads.
    pf::LogCapture log;
    pf::NavMeshAgent& agent = Boot({.end = "[2, 0, 20]"});
    EXPECT_TRUE(log.Contains("OffMeshLink \"Jump\": its end (2, 0, 20) is not within radius 1.00"));
    // Still accepted, as the right platform itself is on the mesh; only the way to it is gone.
    ASSERT_TRUE(agent.SetDestination({6.f, 0.f, 0.f}));
    scenario->Step();
    EXPECT_EQ(agent.PathStatus(), pf::NavPathStatus::Partial);
}

TEST_F(NavigationLink, ARebakeOnRequestTakesTheMovedLinkAndPlatformAndStays) {
    pf::NavMeshAgent& agent = Boot({.autoTraverse = true});
    // The right platform and the link's end move 6 m along z; the old mesh still has them at z = 0.
    pf::Find("Right")->GetTransform().SetPosition({5.f, -0.5f, 6.f});
    pf::Find("Jump")->GetTransform().Find("End")->SetPosition({2.f, 0.f, 6.f});
    // Moving the objects does not change the mesh, so the bake has to be asked for after both
    // moves.
    ASSERT_TRUE(pf::Find("Navigation")->GetComponent<pf::NavMeshSurface>()->Bake());
    // Half a second of frames shows that the new mesh is not replaced by the old one.
    scenario->Step(30);
    // The right platform now covers z from 3 to 9, which leaves nothing within 0.5 m of its former
    // centre.
    EXPECT_FALSE(pf::NavMesh::SamplePosition({5.f, 0.f, 0.f}, 0.5f).has_value());
    ASSERT_TRUE(agent.SetDestination({6.f, 0.f, 6.f}));
    ASSERT_TRUE(StepUntil(
        [&] {
            return FlatDistance(agent.GetTransform().Position(), {6.f, 0.f, 6.f}) < 0.1f;
        },
        10));
    EXPECT_EQ(agent.PathStatus(), pf::NavPathStatus::Complete);
}

}  // namespace

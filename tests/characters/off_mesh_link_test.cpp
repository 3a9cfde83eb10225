// Crossing off-mesh links: teleport, arc (with a one-crossing override),
// height curve, straight move, the earlier form, and auxiliary geometry.

#include <algorithm>
#include <string>

#include "characters/nav_mesh_off_mesh_link.h"
#include "characters/nav_mesh_off_mesh_link_v2.h"
#include "characters/nav_mesh_pomocna_cesta.h"
#include "characters/postava_scena.h"
#include "platform/navigation/navigation.h"

namespace {

using pondhop::test::PostavaScena;

// Three floors along x (top at y = 0) with gaps at x = 0…1.5 and 5…6.5,
// joined by links "L1" and "L2"; `l1` goes into L1's component list. The
// middle floor is auxiliary geometry that hides itself. A creature "Tvor"
// at (-5, 0, 0) carries an agent and `prechod`.
PostavaScena TriOstrovy(const std::string& prechod, const std::string& l1 = "") {
    // The default floor is dropped because its 40 x 40 surface would close the gaps, and the
    // player stands at z = 20, away from the islands.
    PostavaScena s;
    s.podlaha = "";
    s.hrac = {0, 0, 20};
    // The islands span x = -10 to 0, 1.5 to 5 and 6.5 to 15, and each link begins and ends half a
    // unit inside its islands. The text in `l1` lands before another component and must end with a
    // comma; `prechod` comes last in its list and must not.
    s.objekty = R"(
      {"name": "Ostrov A", "nav": "walkable", "transform": {"position": [-5, -0.5, 0]}, "mesh": {"primitive": "box", "size": [10, 1, 6]}},
      {"name": "Ostrov B", "nav": "walkable", "transform": {"position": [3.25, -0.5, 0]}, "mesh": {"primitive": "box", "size": [3.5, 1, 6]},
       "components": [{"type": "NavMesh_PomocnaCesta"}]},
      {"name": "Ostrov C", "nav": "walkable", "transform": {"position": [10.75, -0.5, 0]}, "mesh": {"primitive": "box", "size": [8.5, 1, 6]}},
      {"id": "l1a", "name": "L1 A", "transform": {"position": [-0.5, 0, 0]}},
      {"id": "l1b", "name": "L1 B", "transform": {"position": [2, 0, 0]}},
      {"id": "l2a", "name": "L2 A", "transform": {"position": [4.5, 0, 0]}},
      {"id": "l2b", "name": "L2 B", "transform": {"position": [7, 0, 0]}},
      {"name": "L1", "components": [)" +
                l1 + R"({"type": "OffMeshLink", "settings": {"start": "@l1a", "end": "@l1b"}}]},
      {"name": "L2", "components": [{"type": "OffMeshLink", "settings": {"start": "@l2a", "end": "@l2b"}}]},
      {"name": "Tvor", "transform": {"position": [-5, 0, 0]}, "components": [
        {"type": "NavMeshAgent", "settings": {"speed": 3}}, )" +
                prechod + R"(]},)";
    return s;
}

// The measurements add up over the life of one test and are not reset by Prejdi, so a second
// crossing in the same test keeps the larger height and adds to the frame count.
class OffMeshLinkTest : public pondhop::test::PostavaTest {
protected:
    pf::NavMeshAgent& Agent() { return Na<pf::NavMeshAgent>("/Tvor"); }
    // Walks to (12, 0, 0) and records the highest lift above the floor on each link.
    void Prejdi() {
        // The mesh lies slightly above the boxes, so lifts are measured from a sampled mesh height
        // and not from y = 0.
        const float podlaha =
            pf::NavMesh::SamplePosition({-0.5f, 0, 0}, 1)->position.y;  // a little above the boxes
        ASSERT_TRUE(Agent().SetDestination({12, 0, 0}));
        // The walk is capped at 720 frames, so a creature stuck at a link fails the check below
        // instead of looping on.
        for (int i = 0; i < 60 * 12 && Kde("/Tvor").x < 11.5f; ++i) {
            scenario->Step();
            const pf::Vector3 p = Kde("/Tvor");
            // x = 3 lies between the end of L1 at 2 and the start of L2 at 4.5, so each lift is
            // credited to the right link.
            float& vyska = p.x < 3.f ? vyskaL1 : vyskaL2;
            vyska = std::max(vyska, p.y - podlaha);
            // The agent is examined after the step, so a link entered and finished within one
            // frame is not counted. The teleport test relies on this.
            snimkuNaLinku += Agent().IsOnOffMeshLink() ? 1 : 0;
        }
        EXPECT_GT(Kde("/Tvor").x, 11.f) << "crossed both links";
    }
    float vyskaL1 = 0.f;
    float vyskaL2 = 0.f;
    int snimkuNaLinku = 0;
};

TEST_F(OffMeshLinkTest, ATeleportPlacesTheCreatureAtTheFarEndOnTheFrameTheLinkIsReached) {
    Spust(TriOstrovy(R"({"type": "NavMesh_OffMeshLink_V2", "settings": {"typPrechodu": "Teleport"}})"));
    scenario->Step(2);
    EXPECT_FALSE(Agent().autoTraverseOffMeshLink);
    Prejdi();
    EXPECT_EQ(snimkuNaLinku, 0) << "no frame ends with the agent still on a link";
    EXPECT_LT(vyskaL1, 0.1f);
}

TEST_F(OffMeshLinkTest, AnArcPeaksItsHeightHalfwayAndAnOverrideLastsOneCrossing) {
    // L1 carries the override (height 1, 0.7 s) and L2 does not. The first lift must therefore
    // peak at 1 and the second at the creature's own 2, which shows that the override ended with
    // its crossing.
    Spust(TriOstrovy(
        R"({"type": "NavMesh_OffMeshLink_V2", "settings": {"parabola": {"vyska": 2, "trvani": 0.5}}})",
        R"({"type": "NavMesh_OffMeshLinkOverride_V2", "settings": {"parabola": {"vyska": 1, "trvani": 0.7}}},)"));
    scenario->Step(2);
    Prejdi();
    EXPECT_NEAR(vyskaL1, 1.f, 0.05f) << "the override's arc";
    EXPECT_NEAR(vyskaL2, 2.f, 0.05f) << "the configured arc again";
    // 0.7 s and 0.5 s of arc, one extra frame each.
    EXPECT_NEAR(snimkuNaLinku, 42 + 30 + 2, 6);
    // The creature's own settings must read as configured after both crossings; a value left
    // behind by the override would show here.
    const auto& link = Na<pondhop::NavMesh_OffMeshLink_V2>("/Tvor");
    EXPECT_FLOAT_EQ(link.parabola.vyska, 2.f);
    EXPECT_FLOAT_EQ(link.parabola.trvani, 0.5f);
}

TEST_F(OffMeshLinkTest, ACurveLiftsByItsValueAndAnEmptyCurveNotAtAll) {
    Spust(TriOstrovy(
        R"({"type": "NavMesh_OffMeshLink_V2", "settings": {"typPrechodu": "Krivka", "krivka": {"trvani": 0.4}}})"));
    scenario->Step(2);
    Prejdi();
    EXPECT_LT(vyskaL1, 0.1f);
    EXPECT_LT(vyskaL2, 0.1f);
}

TEST_F(OffMeshLinkTest, ACurveWithKeysLiftsByItsValue) {
    // The curve peaks at 3 halfway through its half second. The tolerance allows for frames that
    // fall just beside the peak.
    Spust(TriOstrovy(R"({"type": "NavMesh_OffMeshLink_V2", "settings": {"typPrechodu": "Krivka",
                         "krivka": {"prubeh": {"keys": [[0, 0], [0.5, 3], [1, 0]]}, "trvani": 0.5}}})"));
    scenario->Step(2);
    Prejdi();
    EXPECT_NEAR(vyskaL1, 3.f, 0.1f);
}

TEST_F(OffMeshLinkTest, AStraightMoveAndTheEarlierFormCrossToo) {
    for (
        const char* prechod :
        {R"({"type": "NavMesh_OffMeshLink_V2", "settings": {"typPrechodu": "Linearni", "linearni": {"rychlost": 0.5}}})",
         R"({"type": "NavMesh_OffMeshLink", "settings": {"typPrechodu": "NormalniRychlost"}})",
         R"({"type": "NavMesh_OffMeshLink", "settings": {"typPrechodu": "Teleport"}})"}) {
        SCOPED_TRACE(prechod);
        Spust(TriOstrovy(prechod));
        scenario->Step(2);
        Prejdi();
        EXPECT_LT(vyskaL1, 0.1f);
        // Assigning a new scenario would construct it before destroying the old one. Resetting
        // first keeps two scenarios from existing at once, since every round boots from the same
        // content folder.
        scenario.reset();
    }
}

TEST_F(OffMeshLinkTest, TheEarlierFormsOverrideLastsOneCrossing) {
    // The override sets only the height, so L1 must peak at 1 and L2 at the configured 2.
    Spust(TriOstrovy(
        R"({"type": "NavMesh_OffMeshLink", "settings": {"parabolaVyska": 2, "parabolaDelkaTrvani": 0.5}})",
        R"({"type": "NavMesh_OffMeshLinkOverride", "settings": {"novaParabolaVyska": 1}},)"));
    scenario->Step(2);
    Prejdi();
    EXPECT_NEAR(vyskaL1, 1.f, 0.05f);
    EXPECT_NEAR(vyskaL2, 2.f, 0.05f);
}

TEST_F(OffMeshLinkTest, AuxiliaryGeometryShapesTheMeshBeforeItHides) {
    Spust(TriOstrovy(R"({"type": "NavMesh_OffMeshLink_V2", "settings": {"typPrechodu": "Teleport"}})"));
    // The object found is already inactive, so the search has to include inactive ones.
    const auto pomocne = pf::FindObjectsOfType<pondhop::NavMesh_PomocnaCesta>(true);
    ASSERT_EQ(pomocne.size(), 1u);
    EXPECT_FALSE(pomocne[0]->GetGameObject().ActiveSelf());
    // The middle island's centre is 3.25 units from the nearest edge of either neighbour, so a hit
    // within 0.5 can only come from the hidden island's own surface.
    EXPECT_TRUE(pf::NavMesh::SamplePosition({3.25f, 0, 0}, 0.5f).has_value());
}

}  // namespace

// First-generation creatures: the manager lookup, routes from the manager,
// the stop near the destination, and the switch with its conversions.

#include <string>

#include "characters/nav_mesh_manager.h"
#include "characters/nav_mesh_postava.h"
#include "characters/nav_mesh_postava_zmena_chovani.h"
#include "characters/postava_scena.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"

namespace {

using pondhop::NavMesh_Manager;
using pondhop::NavMesh_Postava;
using pondhop::NavMesh_PostavaZmenaChovani;
using pondhop::TypChovani;
using pondhop::TypChovaniZmena;
using pondhop::test::PostavaScena;

// SpustS writes this text to the path that the creature's Animator names as its controller. The
// parameter names must match the ones given to Zapisy, which compares write names exactly.
constexpr const char* kAnimator =
    R"({"parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Attack Sort", "type": "float"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})";

// A route manager "Trasa" (two points, 20 s each, `trasa` extra fields) and
// a walk manager "Chozeni", then the creature "Tvor" at the origin.
std::string Managery(const std::string& trasa = "") {
    // `trasa` is pasted straight after the opening brace of the route object, so it has to be
    // empty or consist of whole fields with a closing comma, as in `"prvniBod": "Nejblizsi", `.
    // The returned text ends in a comma too, so that Tvor and further objects can be appended
    // directly.
    return R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_Manager", "settings": {"trasa": {)" +
           trasa +
           R"("body": [{"pozice": ["@a"], "dalsiBodTyp": "Cas", "dalsiBod": [20, 20]}, {"pozice": ["@b"], "dalsiBodTyp": "Cas", "dalsiBod": [20, 20]}]}}}]},
              {"id": "chozeni", "name": "Chozeni", "tag": "MainCamera", "components": [{"type": "NavMesh_Manager", "settings": {"typChovani": "NahodneChozeni"}}]},
              {"id": "a", "name": "A", "transform": {"position": [8, 0, 0]}},
              {"id": "b", "name": "B", "transform": {"position": [-8, 0, 0]}},)";
}

// `postava` must be a complete JSON object, with "{}" leaving every setting at its default.
// `extra` lands in front of the Animator entry, so a non-empty value needs its own trailing comma.
std::string Tvor(const std::string& postava, const std::string& extra = "") {
    return R"({"id": "Tvor", "name": "Tvor", "tag": "Nepritel", "components": [)" + extra +
           R"({"type": "Animator", "settings": {"controller": "asset:assets/animators/tvor.json"}},
              {"type": "NavMeshAgent"}, {"type": "NavMesh_Postava", "settings": )" +
           postava + R"(}]},)";
}

class PrvniGeneraceTest : public pondhop::test::PostavaTest {
protected:
    // The default player position is about 21 m from the origin (15 m along both x and z), well
    // outside the 6 to 8 m within which a default switch draws its threshold.
    void SpustS(const std::string& objekty, pf::Vector3 hrac = {15, 0.5f, 15}) {
        // Written before Spust, because the scene text refers to the controller by this path.
        content.Write("assets/animators/tvor.json", kAnimator);
        PostavaScena s;
        s.hrac = hrac;
        s.objekty = objekty;
        Spust(s);
        // The tests read the agent's destination right after this call, so the creature must
        // already have had steps in which to start its behaviour.
        scenario->Step(3);
    }
    NavMesh_Postava& Postava() { return Na<NavMesh_Postava>("/Tvor"); }
    pf::NavMeshAgent& Agent() { return Na<pf::NavMeshAgent>("/Tvor"); }
    // Counts recorded writes instead of reading the parameter, so a second write of the same value
    // shows up as well. The count covers the whole scene so far.
    int Zapisy(const std::string& jmeno) {
        int n = 0;
        for (const pf::ParameterWrite& w : Na<pf::Animator>("/Tvor").ParameterWrites()) {
            n += w.name == jmeno ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PrvniGeneraceTest, TheManagerIsFoundByTagOrTakenFromTheScene) {
    SpustS(Managery() + Tvor(R"({"manager": {"tag": "MainCamera"}})"));
    EXPECT_EQ(Postava().Manager(), &Na<NavMesh_Manager>("/Chozeni"));
    // Drops the first scene before the second is built; component references taken before this
    // point must not be used after it.
    scenario.reset();
    SpustS(Managery() + Tvor("{}"));
    // Either manager would satisfy the null check. The destination at A then settles which one was
    // taken, as A is a point of the route of "Trasa".
    EXPECT_NE(Postava().Manager(), nullptr) << "\"<off>\" takes any manager of the scene";
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {8, 0, 0}), 0.2f) << "its route runs";
}

TEST_F(PrvniGeneraceTest, ARouteWithoutCyclingBrakesAndAnUnsupportedFirstPointLogsEachPass) {
    // The capture has to exist before SpustS, since the message is logged during the steps taken
    // there.
    pf::LogCapture log;
    SpustS(Managery(R"("prvniBod": "Nejblizsi", )") +
           Tvor(R"({"manager": {"manager": "@trasa#NavMesh_Manager"}, "agent": {"rychlost": [1, 1]}})"));
    EXPECT_TRUE(Agent().autoBraking);
    EXPECT_EQ(log.Count("NENI DODELANO"), 1);
}

TEST_F(PrvniGeneraceTest, StopNearTheDestinationOverridesTheHoldOfTheLevelStart) {
    SpustS(Managery() +
           Tvor(R"({"manager": {"manager": "@trasa#NavMesh_Manager"}, "agent": {"stopAgentVCili": true}})"));
    // At a speed near 3.5 the 8 m to A take a little over two seconds. One second is therefore
    // mid-route and five are past arrival, while the 20 s wait at A keeps the creature from
    // leaving for B.
    Postava().ZastavPohyb();
    scenario->StepSeconds(1);
    EXPECT_GT(Kde("/Tvor").x, 1.f) << "far from its destination it walks anyway";
    scenario->StepSeconds(4);
    EXPECT_TRUE(Agent().IsStopped()) << "stopped on arrival";
}

TEST_F(PrvniGeneraceTest, TheDefaultSwitchAttacksAndDoublesBothSpeedsApartThenRestoresSilently) {
    SpustS(Managery() +
               Tvor(R"({"manager": {"manager": "@trasa#NavMesh_Manager"}, "agent": {"rychlost": [1, 1]},
                        "animace": {"animator": "@Tvor#Animator"}})") +
               R"({"name": "Prepinac", "transform": {"position": [0, 0, 12]}, "components": [
                   {"type": "NavMesh_PostavaZmenaChovani", "settings": {"komponenty": {"postava": "@Tvor#NavMesh_Postava"}}}]},)",
           {0, 0.5f, 20});
    const auto& z = Na<NavMesh_PostavaZmenaChovani>("/Prepinac");
    // No distance is configured, so the threshold comes from the default range. The player starts
    // 8 m from the switch along z (20 - 12), the far end of that range. At z = 14 the gap is 2 m,
    // inside any draw, and at z = 30 it is 18 m, outside any draw.
    EXPECT_GE(z.vzdalenostVysledek, 6.f);
    EXPECT_LE(z.vzdalenostVysledek, 8.f);
    Posun("/Hrac", {0, 0.5f, 14});  // near the switch, far from the creature
    scenario->StepSeconds(0.5);
    EXPECT_EQ(Zapisy("Attack"), 1);
    EXPECT_EQ(Zapisy("Attack Sort"), 0) << "one variant writes none";
    // The creature's own multiplier is pinned to [1, 1], so dividing by the base speeds 3.5 and
    // 120 leaves the switch's factor alone: a speed of 7.35 gives 2.1.
    const float k1 = Agent().speed / 3.5f;
    const float k2 = Agent().angularSpeed / 120.f;
    EXPECT_GE(k1, 1.9f);
    EXPECT_LE(k1, 2.1f);
    EXPECT_GE(k2, 1.9f);
    EXPECT_LE(k2, 2.1f);
    EXPECT_NE(k1, k2) << "drawn separately";
    // Acceleration keeps its base value here, whereas the switch in zmena_chovani_test.cpp scales
    // it along with the speeds.
    EXPECT_FLOAT_EQ(Agent().acceleration, 8.f);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {8, 0, 0}), 0.2f) << "the behaviour is unchanged";
    Posun("/Hrac", {0, 0.5f, 30});
    scenario->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Agent().speed, 3.5f);
    EXPECT_FLOAT_EQ(Agent().angularSpeed, 120.f);
    EXPECT_EQ(Zapisy("Attack"), 1) << "the return fires nothing";
}

TEST_F(PrvniGeneraceTest, ADefaultReturnBecomesTheManagersTypeAndChangesSwitchBehaviourAndManager) {
    SpustS(
        Managery() +
        Tvor(
            R"({"manager": {"manager": "@trasa#NavMesh_Manager"}, "animace": {"animator": "@Tvor#Animator"}})") +
        R"({"name": "Prepinac", "components": [{"type": "NavMesh_PostavaZmenaChovani", "settings": {
                "nastaveni": {"testovani": "Externe"}, "chovani": {"nove": "NahodneChozeni", "zpet": "Defaultni"},
                "manager": {"aktivni": true, "novy": "@chozeni#NavMesh_Manager"},
                "animace": {"stav": {"pocet": 3}}, "komponenty": {"postava": "@Tvor#NavMesh_Postava"}}}]},)");
    auto& z = Na<NavMesh_PostavaZmenaChovani>("/Prepinac");
    // The settings say "Defaultni" for the way back; by now it has been replaced with the type of
    // the creature's starting manager. The manager to return to is filled in likewise, although
    // the settings name just the new one.
    EXPECT_EQ(z.chovani.zpet, TypChovaniZmena::Trasa);
    EXPECT_EQ(z.manager.zpet.Get(), &Na<NavMesh_Manager>("/Trasa"));
    // With "Externe" testing the test makes the calls itself, so the player's position plays no
    // part.
    z.Zmena();
    // Three variants are configured, so the chosen one is written as well, unlike the
    // single-variant default above.
    EXPECT_EQ(Zapisy("Attack Sort"), 1);
    scenario->Step(3);
    EXPECT_GT(pondhop::test::Plocha(Agent().Destination(), {8, 0, 0}), 0.2f) << "walking at random now";
    z.ZmenaZpet();
    scenario->Step(3);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {8, 0, 0}), 0.2f) << "back on the route";
}

TEST_F(PrvniGeneraceTest, TheTypeConversionBothWays) {
    SpustS(Managery() + Tvor(R"({"manager": {"manager": "@chozeni#NavMesh_Manager"}})") +
           R"({"name": "Prepinac", "components": [{"type": "NavMesh_PostavaZmenaChovani", "settings": {
                "nastaveni": {"testovani": "Externe"}, "komponenty": {"postava": "@Tvor#NavMesh_Postava"}}}]},)");
    const auto& z = Na<NavMesh_PostavaZmenaChovani>("/Prepinac");
    // The last three rows share one expected result: "Vypnuto", "Defaultni" and a number outside
    // the enum all give random walking, which is also the type of this creature's manager.
    const struct {
        TypChovaniZmena typ;
        TypChovani ocekavany;
    } pripady[] = {{TypChovaniZmena::Trasa, TypChovani::Trasa},
                   {TypChovaniZmena::NahodneChozeni, TypChovani::NahodneChozeni},
                   {TypChovaniZmena::Vypnuto, TypChovani::NahodneChozeni},
                   {TypChovaniZmena::Defaultni, TypChovani::NahodneChozeni},
                   {static_cast<TypChovaniZmena>(7), TypChovani::NahodneChozeni}};
    for (const auto& p : pripady) {
        EXPECT_EQ(z.ChovaniKonverze(p.typ), p.ocekavany) << static_cast<int>(p.typ);
    }
    // The reverse direction is a static overload chosen by the argument type, so it needs no
    // switch instance.
    EXPECT_EQ(NavMesh_PostavaZmenaChovani::ChovaniKonverze(TypChovani::Trasa), TypChovaniZmena::Trasa);
    EXPECT_EQ(NavMesh_PostavaZmenaChovani::ChovaniKonverze(TypChovani::NahodneChozeni),
              TypChovaniZmena::NahodneChozeni);
}

TEST_F(PrvniGeneraceTest, AManagerPointMarkedOffHidesItsMarkers) {
    // The scene spells out its own manager because `deaktivuj` belongs to a single point inside
    // "body", which Managery does not expose.
    SpustS(R"({"name": "Trasa", "components": [{"type": "NavMesh_Manager", "settings": {"trasa": {
                 "body": [{"deaktivuj": true, "pozice": ["@a"]}, {"pozice": ["@b"], "dalsiBodTyp": "Cas"}]}}}]},
              {"id": "a", "name": "A", "transform": {"position": [8, 0, 0]}},
              {"id": "b", "name": "B", "transform": {"position": [-8, 0, 0]}},)" +
           Tvor("{}"));
    // A hidden marker can no longer be found by path, and the route begins with the next point, B
    // at x = -8.
    EXPECT_EQ(pf::Find("/A"), nullptr);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {-8, 0, 0}), 0.2f);
}

}  // namespace

// Behaviour switches: the change routine (hold, queue, delay, animation,
// speeds, behaviour), and the trigger, sight and distance conditions.

#include <string>

#include "characters/nav_mesh_postava_v2.h"
#include "characters/nav_mesh_zmena_chovani.h"
#include "characters/nav_mesh_zmena_chovani_trigger.h"
#include "characters/nav_mesh_zmena_chovani_viditelnost.h"
#include "characters/nav_mesh_zmena_chovani_vzdalenost.h"
#include "characters/postava_scena.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"

namespace {

using pondhop::NavMesh_Postava_V2;
using pondhop::NavMesh_ZmenaChovani;
using pondhop::test::PostavaScena;
using pondhop::test::Tvor;

// "Attack Sort" is an int in this controller, matching the GetInt call below that reads the chosen
// variant.
constexpr const char* kAnimator =
    R"({"parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Attack Sort", "type": "int"},
    {"name": "Idle Walk", "type": "float"}], "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})";

// A creature "Tvor" at the origin walking a long route to (6, 0, 0), with an
// animator, its speed spread off (speed 3.5), and `prepinac` added as a
// switch component on it.
std::string TvorSPrepinacem(const std::string& prepinac, const std::string& pozice = "[0, 0, 0]") {
    // The 60 s wait at the single target keeps the route's destination at (6, 0, 0) for the length
    // of a test. "Honba" is placed in the scene but not assigned to the creature, so it runs when
    // a switch names it. A comma is added after `prepinac`, which must therefore come without one;
    // it may hold several components separated by commas.
    return R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {"cil": [
               {"pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [60, 60]}}]}}]},
              {"id": "a", "name": "A", "transform": {"position": [6, 0, 0]}},
              {"id": "honba", "name": "Honba", "components": [{"type": "NavMesh_ChovaniNahodneChozeni"}]},)" +
           Tvor("Tvor", pozice,
                R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}, "agent": {"rychlost": [1, 1]},
                    "animace": {"animator": "@Tvor#Animator"}})",
                R"({"type": "Animator", "settings": {"controller": "asset:assets/animators/tvor.json"}},)" +
                    prepinac + ",");
}

// The doubling change used by most cases: speed × 2, "Attack".
constexpr const char* kZdvojnasob =
    R"("aktivni": {"rychlost": {"aktivni": true, "nasobic": [2, 2]}, "chovani": {"nemenit": true},
                                                   "animace": {"animator": {"aktivni": true}}},
                                       "neaktivni": {"chovani": {"nemenit": true}})";

class ZmenaChovaniTest : public pondhop::test::PostavaTest {
protected:
    // `s` is taken by value, so the caller's scene stays as it was. Objects the caller has put in
    // it come before the creature and must end with a comma for the joined text to parse.
    void SpustSPrepinacem(const std::string& prepinac, PostavaScena s = {}) {
        content.Write("assets/animators/tvor.json", kAnimator);
        s.objekty += TvorSPrepinacem(prepinac);
        Spust(s);
        // Gives the components their first steps, so that tests can fetch them and call them
        // directly afterwards.
        scenario->Step(2);
    }
    NavMesh_Postava_V2& Postava() { return Na<NavMesh_Postava_V2>("/Tvor"); }
    pf::NavMeshAgent& Agent() { return Na<pf::NavMeshAgent>("/Tvor"); }
    // The count runs from the start of the scene, so later expectations are totals: 2 after an
    // earlier 1 means one more write.
    int Zapisy(const std::string& jmeno) {
        int n = 0;
        for (const pf::ParameterWrite& w : Na<pf::Animator>("/Tvor").ParameterWrites()) {
            n += w.name == jmeno ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ZmenaChovaniTest, AChangeRequestedWhileSwitchedOffRunsWhenSwitchedOn) {
    SpustSPrepinacem(std::string(R"({"type": "NavMesh_ZmenaChovani", "settings": {"zapnuto": false, )") +
                     kZdvojnasob + "}}");
    auto& z = Na<NavMesh_ZmenaChovani>("/Tvor");
    // The plain switch has no condition of its own, so the test initialises it and requests
    // changes by hand. The trigger, sight and distance switches further down are driven by the
    // scene instead.
    z.Inicializace();
    z.Zmena();
    scenario->Step(10);
    // Ten steps with the switch off leave the base speed alone. The request is held, not dropped,
    // as the next expectations show.
    EXPECT_FLOAT_EQ(Agent().speed, 3.5f);
    z.zapnuto = true;
    scenario->Step(2);
    // The single factor 2 reaches all three agent values: 3.5 becomes 7, 120 becomes 240 and 8
    // becomes 16.
    EXPECT_FLOAT_EQ(Agent().speed, 7.f);
    EXPECT_FLOAT_EQ(Agent().angularSpeed, 240.f);
    EXPECT_FLOAT_EQ(Agent().acceleration, 16.f);
    EXPECT_EQ(Zapisy("Attack"), 1);
}

TEST_F(ZmenaChovaniTest, TwoRequestsQueueAndTheSecondWaitsForTheFirstsDelay) {
    // The delay range [1, 1] makes the wait exactly one second, which the timing below relies on.
    SpustSPrepinacem(R"({"type": "NavMesh_ZmenaChovani", "settings": {
        "aktivni": {"cas": {"aktivni": true, "aktivace": [1, 1]}, "chovani": {"nemenit": true},
                    "animace": {"animator": {"aktivni": true, "varianty": {"aktivni": true, "pocet": 3}}}}}})");
    auto& z = Na<NavMesh_ZmenaChovani>("/Tvor");
    z.Inicializace();
    z.Zmena();
    z.Zmena();
    // Both requests are made at time 0. At 0.9 s neither has run, at 1.1 s the first has, and at
    // 2.1 s the second has too. Delays running side by side would have given two writes at 1.1 s.
    scenario->StepSeconds(0.9);
    EXPECT_EQ(Zapisy("Attack"), 0);
    scenario->StepSeconds(0.2);
    EXPECT_EQ(Zapisy("Attack"), 1);
    // `muzuZmenit` is false while a change is in progress and true again once the queue is empty.
    EXPECT_FALSE(z.muzuZmenit) << "the second change is in its delay";
    scenario->StepSeconds(1);
    EXPECT_EQ(Zapisy("Attack"), 2);
    EXPECT_EQ(Zapisy("Attack Sort"), 2);
    EXPECT_TRUE(z.muzuZmenit);
    const int varianta = Na<pf::Animator>("/Tvor").GetInt("Attack Sort");
    // With `pocet` 3 the variants are numbered from 0, so 2 is the highest value that may be
    // written.
    EXPECT_GE(varianta, 0);
    EXPECT_LE(varianta, 2);
}

TEST_F(ZmenaChovaniTest, AChangeWithEveryFlagOffRestoresBaseSpeedsAndTheStartingBehaviour) {
    // There is no "neaktivni" block, so the change back runs with its defaults. That is the case
    // under test: nothing switched on means a return to the starting state, not a change that does
    // nothing.
    SpustSPrepinacem(R"({"type": "NavMesh_ZmenaChovani", "settings": {
        "aktivni": {"chovani": {"aktivni": true, "chovani": "@honba#NavMesh_ChovaniNahodneChozeni"},
                    "rychlost": {"aktivni": true, "nasobic": [3, 3]}, "animace": {"rychlost": {"aktivni": true, "nasobic": 2}}}}})");
    auto& z = Na<NavMesh_ZmenaChovani>("/Tvor");
    z.Inicializace();
    z.Zmena();
    scenario->Step(3);
    // 3.5 × 3 = 10.5. The animator has a multiplier of its own, which takes its speed from 1 to 2.
    EXPECT_FLOAT_EQ(Agent().speed, 10.5f);
    EXPECT_FLOAT_EQ(Na<pf::Animator>("/Tvor").speed, 2.f);
    EXPECT_GT(pondhop::test::Plocha(Agent().Destination(), {6, 0, 0}), 0.01f) << "the random walk runs";
    z.ZmenaZpet();
    scenario->Step(3);
    // Both speeds return to their base values instead of being multiplied again, so repeated
    // changes do not build up.
    EXPECT_FLOAT_EQ(Agent().speed, 3.5f);
    EXPECT_FLOAT_EQ(Na<pf::Animator>("/Tvor").speed, 1.f);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {6, 0, 0}), 0.01f) << "back on the route";
}

TEST_F(ZmenaChovaniTest, AnEndedCreatureGetsAnimationAndSpeedButNoBehaviour) {
    SpustSPrepinacem(R"({"type": "NavMesh_ZmenaChovani", "settings": {
        "aktivni": {"chovani": {"aktivni": true, "chovani": "@honba#NavMesh_ChovaniNahodneChozeni"},
                    "rychlost": {"aktivni": true, "nasobic": [2, 2]}, "animace": {"animator": {"aktivni": true}}}}})");
    auto& z = Na<NavMesh_ZmenaChovani>("/Tvor");
    z.Inicializace();
    Postava().UkonciPohyb();
    // Cleared by hand after the movement has ended, so that a true value at the end could come
    // only from a behaviour started by the change.
    Postava().cilNastaven = false;
    z.Zmena();
    scenario->Step(3);
    EXPECT_EQ(Zapisy("Attack"), 1);
    EXPECT_FLOAT_EQ(Agent().speed, 7.f);
    EXPECT_FALSE(Postava().CilNastaven());
}

TEST_F(ZmenaChovaniTest, ATriggerZoneChangesOnEntryAndBackOnExitOfTheTaggedOnly) {
    // The zone is an object of its own and reaches the creature through `komponenty`. It spans x
    // from 9 to 11, while the creature's route ends at x = 6, short of it.
    PostavaScena s;
    s.objekty = R"({"name": "Zona", "transform": {"position": [10, 0, 0]}, "components": [
                    {"type": "BoxCollider", "settings": {"isTrigger": true, "size": [2, 2, 2]}},
                    {"type": "NavMesh_ZmenaChovaniTrigger", "settings": {"komponenty": {"postava": "@Tvor#NavMesh_Postava_V2"},
                      "aktivni": {"rychlost": {"aktivni": true, "nasobic": [2, 2]}, "chovani": {"nemenit": true}},
                      "neaktivni": {"chovani": {"nemenit": true}}}}]},
                   {"name": "Bedna", "transform": {"position": [-10, 0, 0]}, "components": [{"type": "SphereCollider"}]},)";
    content.Write("assets/animators/tvor.json", kAnimator);
    s.objekty += TvorSPrepinacem(R"({"type": "SphereCollider", "settings": {"isTrigger": true}})");
    Spust(s);
    scenario->Step(2);
    // The crate has a collider but no tag, and it stays in the zone for the rest of the test. The
    // player's exit still changes the speed back, so the crate is not counted as an occupant
    // either.
    Posun("/Bedna", {10, 0, 0});
    scenario->Step(3);
    EXPECT_FLOAT_EQ(Agent().speed, 3.5f) << "an untagged entry counts for nothing";
    Posun("/Hrac", {10, 0, 0});
    scenario->Step(3);
    EXPECT_FLOAT_EQ(Agent().speed, 7.f);
    Posun("/Hrac", {15, 0, 15});
    scenario->Step(3);
    EXPECT_FLOAT_EQ(Agent().speed, 3.5f);
}

// One row of the sight table. The test builds the scene from it, asks the switch once and compares
// the answer with `videt`.
struct Pohled {
    const char* popis;
    // Pasted in as a JSON value, so it must be a complete object.
    const char* nastaveni;  // the sight switch's `nastaveni`
    pf::Vector3 hrac;       // where the player stands
    bool zed;               // a wall at x = 3 between them
    const char* tagHrace;   // the player's tag
    bool videt;
};

// GoogleTest finds this overload by argument type and prints the description for a failing row;
// without it the struct would be shown as raw bytes.
void PrintTo(const Pohled& p, std::ostream* os) {
    *os << p.popis;
}

// Adds the table parameter to the switch fixture, so its start helper and accessors serve these
// cases too.
class ViditelnostTest : public ZmenaChovaniTest, public ::testing::WithParamInterface<Pohled> {};

TEST_P(ViditelnostTest, TheSightTest) {
    const Pohled& p = GetParam();
    PostavaScena s;
    s.hrac = p.hrac;
    // The wall covers z from -3 to 3 and y from -0.5 to 2.5, so it crosses the line from the
    // creature to a player at (6, 0.5, 0).
    if (p.zed) {
        s.objekty =
            R"({"name": "Zed", "transform": {"position": [3, 1, 0]}, "components": [{"type": "BoxCollider", "settings": {"size": [0.5, 3, 6]}}]},)";
    }
    // The creature also gets a solid sphere of radius 1 around itself. The rows that expect sight
    // therefore also require that its own collider does not block the view.
    SpustSPrepinacem(
        std::string(R"({"type": "NavMesh_ZmenaChovaniViditelnost", "settings": {"nastaveni": )") +
            p.nastaveni + "}}, {\"type\": \"SphereCollider\", \"settings\": {\"radius\": 1}}",
        s);
    // Set once the scene is running, and before the steps below, so that the test sees the row's
    // tag.
    pf::Find("/Hrac")->SetTag(p.tagHrace);
    // Turns the creature to face +x, the direction from which the view angles in the table are
    // measured.
    pf::Find("/Tvor")->GetTransform().SetRotation(pf::Quaternion::LookRotation(pf::Vector3::Right));
    scenario->Step(3);  // the sight routine has found the player
    EXPECT_EQ(Na<pondhop::NavMesh_ZmenaChovaniViditelnost>("/Tvor").TestViditelnosti(), p.videt) << p.popis;
}

// The range rows put the player 6 m away, against limits of 4 and 8. The angle 90 is the full
// width of the view, 45 degrees to each side: (2, 6) lies about 72 degrees off +x and is outside,
// while (6, 2) lies about 18 degrees off and is inside. In the row without the tag nothing stands
// in the way, but the object seen carries another tag than the one asked for.
INSTANTIATE_TEST_SUITE_P(
    Pripady, ViditelnostTest,
    ::testing::Values(
        Pohled{"in the open", R"({"offset": {"agent": [0, 0.5, 0]}})", {6, 0.5f, 0}, false, "Player", true},
        Pohled{"behind a wall", R"({"offset": {"agent": [0, 0.5, 0]}})", {6, 0.5f, 0}, true, "Player", false},
        Pohled{"hit without the tag",
               R"({"tag": "Player", "offset": {"agent": [0, 0.5, 0]}})",
               {6, 0.5f, 0},
               false,
               "MainCamera",
               false},
        Pohled{"beyond the range",
               R"({"offset": {"agent": [0, 0.5, 0]}, "dohled": {"aktivni": true, "vzdalenost": 4}})",
               {6, 0.5f, 0},
               false,
               "Player",
               false},
        Pohled{"within the range",
               R"({"offset": {"agent": [0, 0.5, 0]}, "dohled": {"aktivni": true, "vzdalenost": 8}})",
               {6, 0.5f, 0},
               false,
               "Player",
               true},
        Pohled{"behind the creature",
               R"({"offset": {"agent": [0, 0.5, 0]}, "rozhled": {"aktivni": true}})",
               {-6, 0.5f, 0},
               false,
               "Player",
               false},
        Pohled{"in front",
               R"({"offset": {"agent": [0, 0.5, 0]}, "rozhled": {"aktivni": true}})",
               {6, 0.5f, 1},
               false,
               "Player",
               true},
        Pohled{"outside a narrowed view",
               R"({"offset": {"agent": [0, 0.5, 0]}, "rozhled": {"aktivni": true, "uhel": 90}})",
               {2, 0.5f, 6},
               false,
               "Player",
               false},
        Pohled{"inside a narrowed view",
               R"({"offset": {"agent": [0, 0.5, 0]}, "rozhled": {"aktivni": true, "uhel": 90}})",
               {6, 0.5f, 2},
               false,
               "Player",
               true}));

TEST_F(ZmenaChovaniTest, LosingSightChasesToTheLastSeenPointThenChangesBack) {
    PostavaScena s;
    // No view angle is switched on, so the player is seen whichever way the creature faces.
    s.hrac = {5, 0.5f, 0};
    SpustSPrepinacem(
        std::string(
            R"({"type": "NavMesh_ZmenaChovaniViditelnost", "settings": {"nastaveni": {"offset": {"agent": [0, 0.5, 0]}}, )") +
            kZdvojnasob + "}}",
        s);
    // Long enough for the player to be noticed and the active change to run; both are checked
    // before sight is taken away.
    scenario->StepSeconds(0.5);
    auto& z = Na<pondhop::NavMesh_ZmenaChovaniViditelnost>("/Tvor");
    EXPECT_EQ(z.tam, pondhop::NavMesh_ZmenaChovaniViditelnost::Tam::Videt);
    EXPECT_FLOAT_EQ(Agent().speed, 7.f);
    // Out of sight (no longer carrying the tag) at (0, 0.5, 8): the creature runs there.
    Posun("/Hrac", {0, 0.5f, 8});
    // No step runs between the move and the loss of the tag, so the player is not seen at the new
    // place, yet that place becomes the goal of the chase.
    pf::Find("/Hrac")->SetTag("Untagged");
    ASSERT_TRUE(StepUntil([&] { return !Postava().CilNastaven(); }, 1)) << "the chase stops the route";
    // The speed falls below 7 when the change back runs, so this waits for the end of the chase.
    // The way is under 9 m, which at speed 7 fits easily into the six seconds allowed.
    ASSERT_TRUE(StepUntil([&] { return Agent().speed < 7.f; }, 6));
    EXPECT_LT(pondhop::test::Plocha(Kde("/Tvor"), {0, 0, 8}), 1.5f) << "it reached the last seen point";
    EXPECT_EQ(z.tam, pondhop::NavMesh_ZmenaChovaniViditelnost::Tam::Nevidet);
}

TEST_F(ZmenaChovaniTest, SeenAgainDuringTheChaseChangesToActiveWithoutChangingBackFirst) {
    PostavaScena s;
    s.hrac = {5, 0.5f, 0};
    SpustSPrepinacem(
        std::string(
            R"({"type": "NavMesh_ZmenaChovaniViditelnost", "settings": {"nastaveni": {"offset": {"agent": [0, 0.5, 0]}}, )") +
            kZdvojnasob + "}}",
        s);
    scenario->StepSeconds(0.5);
    // Further off than in the previous test, so that the chase is still under way when the player
    // becomes visible again: half a second at speed 7 covers at most 3.5 m of some 12 m.
    Posun("/Hrac", {0, 0.5f, 12});
    pf::Find("/Hrac")->SetTag("Untagged");
    ASSERT_TRUE(StepUntil([&] { return !Postava().CilNastaven(); }, 1));
    scenario->StepSeconds(0.5);
    pf::Find("/Hrac")->SetTag("Player");
    // Watched for half a second, before the creature runs into the player.
    bool obnoveno = false;
    // Checked after every step, because a change back followed at once by a new active change
    // would have the speed at 7 again by the end of the loop.
    for (int i = 0; i < 30; ++i) {
        scenario->Step();
        obnoveno = obnoveno || Agent().speed < 7.f;
    }
    EXPECT_FALSE(obnoveno) << "the back change never ran";
    // One write for the first sighting and one for the second, so seeing the player again runs the
    // full active change even though the creature never left the active speeds.
    EXPECT_EQ(Zapisy("Attack"), 2);
    EXPECT_EQ(Na<pondhop::NavMesh_ZmenaChovaniViditelnost>("/Tvor").tam,
              pondhop::NavMesh_ZmenaChovaniViditelnost::Tam::Videt);
}

TEST_F(ZmenaChovaniTest, ADistanceSwitchDrawsItsThresholdOnceAndFiresOnTheEdges) {
    PostavaScena s;
    s.hrac = {0, 0, 12};
    // The range [6, 6] fixes the threshold, so the distances below can be placed right next to it.
    SpustSPrepinacem(
        std::string(
            R"({"type": "NavMesh_ZmenaChovaniVzdalenost", "settings": {"nastaveni": {"porovnani": "VetsiNez", "vzdalenost": [6, 6]}, )") +
            kZdvojnasob + "}}",
        s);
    auto& z = Na<pondhop::NavMesh_ZmenaChovaniVzdalenost>("/Tvor");
    // Removes the route and stops the agent, so that the creature stays put and the distances set
    // from its position hold for the whole half second.
    Postava().ZrusChovani();
    Agent().SetStopped(true);
    scenario->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(z.vzdalenostVysledek, 6.f);
    EXPECT_FLOAT_EQ(Agent().speed, 7.f) << "12 m is at least 6 m";
    // The offset is added to the creature's own position, which keeps height and x equal and makes
    // the distance exactly the z offset. 5.9 is below the threshold, so the change back runs.
    Posun("/Hrac", Kde("/Tvor") + pf::Vector3{0, 0, 5.9f});
    scenario->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Agent().speed, 3.5f);
    // Back on the limit itself: "VetsiNez" includes equality, so 6 against 6 counts as met.
    Posun("/Hrac", Kde("/Tvor") + pf::Vector3{0, 0, 6.f});
    scenario->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Agent().speed, 7.f) << "exactly 6 m fires";
    // The condition held for two stretches of many steps and "Attack" was written once for each,
    // so the change runs when the result flips and not on each step while it holds.
    EXPECT_EQ(Zapisy("Attack"), 2);
}

TEST_F(ZmenaChovaniTest, ADistanceThresholdIsDrawnOnceFromItsRange) {
    PostavaScena s;
    SpustSPrepinacem(
        R"({"type": "NavMesh_ZmenaChovaniVzdalenost", "settings": {"nastaveni": {"vzdalenost": [6, 8]}}})",
        s);
    auto& z = Na<pondhop::NavMesh_ZmenaChovaniVzdalenost>("/Tvor");
    // Read right after the start, so the draw has already happened by then and does not wait for
    // the first time the condition is met.
    const float prah = z.vzdalenostVysledek;
    EXPECT_GE(prah, 6.f);
    EXPECT_LE(prah, 8.f);
    scenario->StepSeconds(2);
    // Compared exactly, without tolerance: a second draw from 6 to 8 would almost surely give a
    // different float.
    EXPECT_EQ(z.vzdalenostVysledek, prah);
}

}  // namespace

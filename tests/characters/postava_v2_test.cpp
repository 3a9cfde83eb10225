// The navigation character: speed spread, routes (passes, cycling, braking,
// refills), random walk, flight, manual turning and the end of movement.
// Route points found by tag carry "MainCamera", a tag of the test project
// that nothing else in these scenes uses.

#include <cmath>
#include <string>

#include "characters/nav_mesh_chovani.h"
#include "characters/nav_mesh_postava_v2.h"
#include "characters/postava_scena.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"

namespace {

using pondhop::NavMesh_Postava_V2;
using pondhop::test::PostavaScena;
using pondhop::test::Tvor;

// A route of two targets at (5, 0, 0) and (-5, 0, 0), 0.1 s each.
std::string Trasa(const std::string& prvni, const std::string& cykly) {
    // `prvni` is put between quotes, whereas `cykly` is inserted as raw JSON and must be a
    // complete object. At 0.1 s per target the creature turns back long before reaching either
    // point, so a pass depends on the timers alone and several fit into a few seconds.
    return R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {
                "prvni": ")" +
           prvni + R"(", "cykly": )" + cykly + R"(, "cil": [
                {"pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [0.1, 0.1]}},
                {"pozice": {"pozice": ["@b"]}, "dalsi": {"typ": "Cas", "hodnota": [0.1, 0.1]}}]}}]},
              {"id": "a", "name": "A", "transform": {"position": [5, 0, 0]}},
              {"id": "b", "name": "B", "transform": {"position": [-5, 0, 0]}},)";
}

class PostavaV2Test : public pondhop::test::PostavaTest {
protected:
    NavMesh_Postava_V2& Postava(const std::string& jmeno = "Tvor") {
        return Na<NavMesh_Postava_V2>("/" + jmeno);
    }
    pf::NavMeshAgent& Agent(const std::string& jmeno = "Tvor") { return Na<pf::NavMeshAgent>("/" + jmeno); }
};

TEST_F(PostavaV2Test, TheSpeedSpreadMultipliesAllThreeAgentValuesByOneFactor) {
    // "Pevny" draws from [1, 1], so it shows the unscaled agent values: 3.5, 120 and 8. For
    // "Rozptyl" the drawn factor is recovered from the speed and must explain the other two values
    // as well. A speed of 7, for example, means a factor of 2, which calls for 240 and 16; three
    // separate draws would break this.
    PostavaScena s;
    s.objekty = Tvor("Pevny", "[0, 0, 0]", R"({"agent": {"rychlost": [1, 1]}})") +
                Tvor("Rozptyl", "[2, 0, 0]", R"({"agent": {"rychlost": [0.5, 2]}})");
    Spust(s);
    const pf::NavMeshAgent& pevny = Agent("Pevny");
    EXPECT_FLOAT_EQ(pevny.speed, 3.5f);
    EXPECT_FLOAT_EQ(pevny.angularSpeed, 120.f);
    EXPECT_FLOAT_EQ(pevny.acceleration, 8.f);
    const pf::NavMeshAgent& rozptyl = Agent("Rozptyl");
    const float k = rozptyl.speed / 3.5f;
    EXPECT_GE(k, 0.5f);
    EXPECT_LE(k, 2.f);
    EXPECT_NEAR(rozptyl.angularSpeed, 120.f * k, 1e-3f);
    EXPECT_NEAR(rozptyl.acceleration, 8.f * k, 1e-4f);
}

// Passes are counted by the red line a `Nejblizsi` first choice logs at every pass start.
struct Cyklovani {
    // Raw JSON that Trasa places in the route as it stands.
    const char* cykly;
    int prubehu;  // passes expected in 5 s; -1 = more than five (without end)
};

class PostavaV2Cykly : public PostavaV2Test, public ::testing::WithParamInterface<Cyklovani> {};

TEST_P(PostavaV2Cykly, ARouteRunsItsPassesAndLogsTheUnsupportedFirstChoiceEachPass) {
    PostavaScena s;
    s.objekty = Trasa("Nejblizsi", GetParam().cykly) +
                Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}})");
    // Capturing starts before the boot so that a line logged by the first pass while the level
    // loads is counted too.
    pf::LogCapture log;
    Spust(s);
    scenario->StepSeconds(5);
    const int radku = log.Count("<color=red>!!!!!!!!!!!!!!!!!!!!!! NENI DODELANO</color>");
    if (GetParam().prubehu < 0) {
        EXPECT_GT(radku, 5);
    } else {
        EXPECT_EQ(radku, GetParam().prubehu);
    }
}

// The count gives repeats after the first pass: 2 yields 1 + 2 = 3 passes. Switched off, the count
// is ignored and one pass runs. A count of -1 also yields one pass, while 0 repeats without end.
INSTANTIATE_TEST_SUITE_P(Pocty, PostavaV2Cykly,
                         ::testing::Values(Cyklovani{R"({"aktivni": false, "pocet": 2})", 1},
                                           Cyklovani{R"({"aktivni": true, "pocet": 2})", 3},
                                           Cyklovani{R"({"aktivni": true, "pocet": -1})", 1},
                                           Cyklovani{R"({"aktivni": true, "pocet": 0})", -1}));

TEST_F(PostavaV2Test, TheCycleCountLivesInTheCharacterAndContinuesAfterARestart) {
    PostavaScena s;
    s.objekty = Trasa("Nejblizsi", R"({"aktivni": true, "pocet": 2})") +
                Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}})");
    Spust(s);
    // Three passes of about 0.2 s each are long over after three seconds, so the counter has
    // reached its limit of 2 before the restart.
    scenario->StepSeconds(3);
    EXPECT_EQ(Postava().pocetProvedenychCyklu, 2);
    pf::LogCapture log;
    // Called without an argument, this starts the configured behaviour again but leaves the
    // counter at 2. One pass still runs, since the count limits only the repeats; a reset counter
    // would give three lines here instead of one.
    Postava().NastavChovani();
    scenario->StepSeconds(3);
    EXPECT_EQ(log.Count("NENI DODELANO"), 1) << "the count is already used up: one pass only";
    EXPECT_EQ(Postava().pocetProvedenychCyklu, 2);
}

TEST_F(PostavaV2Test, ARouteOfOnlySkippedTargetsEndsOrRestartsEveryFrameWithoutHanging) {
    PostavaScena s;
    // Both targets are switched off, so a pass contains nothing that waits. The route must still
    // give up the frame between passes, or the first step would not return. One pass per frame
    // gives about 30 lines in 30 steps, and the bound of 28 leaves room for the start.
    s.objekty =
        R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {
                    "prvni": "Konkretni", "cykly": {"aktivni": true},
                    "cil": [{"deaktivuj": true}, {"deaktivuj": true}]}}]},)" +
        Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}})");
    pf::LogCapture log;
    Spust(s);
    scenario->Step(30);
    EXPECT_GE(log.Count("NENI DODELANO"), 28);
    EXPECT_FALSE(Postava().CilNastaven());
}

TEST_F(PostavaV2Test, TheSamePointTwiceSwitchesBrakingOnForTheSecond) {
    PostavaScena s;
    s.objekty =
        R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {"cil": [
                    {"autoZastav": false, "pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [1, 1]}},
                    {"autoZastav": false, "pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [1, 1]}}]}}]},
                   {"id": "a", "name": "A", "transform": {"position": [5, 0, 0]}},)" +
        Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}})");
    Spust(s);
    // Each target holds for 1 s. At 0.5 s the first is current and its own setting keeps braking
    // off; at 1.5 s the second is current. It asks for no braking either, so braking found on then
    // comes from the repeated point.
    scenario->StepSeconds(0.5);
    EXPECT_TRUE(Postava().CilNastaven());
    EXPECT_FALSE(Agent().autoBraking);
    scenario->StepSeconds(1);
    EXPECT_TRUE(Agent().autoBraking);
}

TEST_F(PostavaV2Test, ADistanceTargetGoesOnOnceThePathLeftIsShorterThanTheDrawnValue) {
    PostavaScena s;
    // The range [2, 2] fixes the drawn distance at 2. The second point differs from the first only
    // in z, so a destination with z above 4 marks the moment the route moves on.
    s.objekty =
        R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {"cil": [
                    {"pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Vzdalenost", "hodnota": [2, 2]}},
                    {"pozice": {"pozice": ["@b"]}, "dalsi": {"typ": "Vzdalenost", "hodnota": [2, 2]}}]}}]},
                   {"id": "a", "name": "A", "transform": {"position": [8, 0, 0]}},
                   {"id": "b", "name": "B", "transform": {"position": [8, 0, 8]}},)" +
        Tvor("Tvor", "[0, 0, 0]",
             R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}, "agent": {"rychlost": [1, 1]}})");
    Spust(s);
    ASSERT_TRUE(StepUntil([&] { return Agent().Destination().z > 4.f; }, 10));
    // The creature must be about 2 units from the first point at the switch. The upper bound
    // allows for the frames around the change, and the lower one rules out a switch on arrival.
    EXPECT_LT(pondhop::test::Plocha(Kde("/Tvor"), {8, 0, 0}), 2.3f) << "it went on near the first point";
    EXPECT_GT(pondhop::test::Plocha(Kde("/Tvor"), {8, 0, 0}), 1.f) << "it did not wait for the arrival";
}

TEST_F(PostavaV2Test, ANearestTargetWithOnlyDestroyedEntriesIsRefilledFromItsTagAndSkipped) {
    PostavaScena s;
    s.objekty =
        R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {
                    "cykly": {"aktivni": true}, "cil": [
                    {"pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [0.5, 0.5]}},
                    {"pozice": {"vyber": "Nejblizsi", "tag": "MainCamera"}, "dalsi": {"typ": "Cas", "hodnota": [0.5, 0.5]}}]}}]},
                   {"id": "a", "name": "A", "transform": {"position": [5, 0, 0]}},
                   {"name": "Stary", "tag": "MainCamera", "transform": {"position": [-5, 0, 0]}},)" +
        Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}})");
    Spust(s);
    // A few frames let the route start on its first target before the tagged object is destroyed.
    scenario->Step(5);
    pf::Destroy(pf::Find("/Stary"));
    // The new object appears after the route has started, so it can be reached only through a
    // fresh search by tag.
    pf::GameObject& novy = pf::GameObject::Create("Novy");
    novy.SetTag("MainCamera");
    novy.GetTransform().SetPosition({0, 0, 6});
    // The first target holds 0.5 s; the nearest one is then skipped (destination unchanged) …
    scenario->StepSeconds(0.9);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {5, 0, 0}), 0.2f);
    // … and the next pass's first target, then the refilled point, follow.
    ASSERT_TRUE(StepUntil([&] { return pondhop::test::Plocha(Agent().Destination(), {0, 0, 6}) < 0.2f; }, 3));
}

TEST_F(PostavaV2Test, ADestroyedRandomEntryWaitsInStepsOfAThirdOfASecondForATaggedObject) {
    PostavaScena s;
    s.objekty =
        R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {"cil": [
                    {"pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [0.5, 0.5]}},
                    {"pozice": {"pozice": ["@b"], "tag": "MainCamera"}, "dalsi": {"typ": "Cas", "hodnota": [0.5, 0.5]}}]}}]},
                   {"id": "a", "name": "A", "transform": {"position": [5, 0, 0]}},
                   {"id": "b", "name": "B", "transform": {"position": [-5, 0, 0]}},)" +
        Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}})");
    Spust(s);
    scenario->Step(5);
    // The destroyed entry is this target's only point and nothing carries its tag yet. Two seconds
    // are far more than the first target's 0.5 s, so a destination still at (5, 0, 0) means the
    // route is waiting and has neither ended nor skipped ahead.
    pf::Destroy(pf::Find("/B"));
    scenario->StepSeconds(2);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {5, 0, 0}), 0.2f) << "still waiting for the tag";
    pf::GameObject& novy = pf::GameObject::Create("Novy");
    novy.SetTag("MainCamera");
    novy.GetTransform().SetPosition({0, 0, -6});
    int snimku = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // StepUntil calls this once after each frame, so the counter equals the number of
            // frames since the tagged object appeared. A 0.3 s poll is 18 frames at 60 per second.
            ++snimku;
            return pondhop::test::Plocha(Agent().Destination(), {0, 0, -6}) < 0.2f;
        },
        1));
    EXPECT_LE(snimku, 20 + 2) << "found within one 0.3 s poll and the path-pending frame";
}

TEST_F(PostavaV2Test, ATargetThatCannotYieldAPointIsSkippedWithOneLine) {
    PostavaScena s;
    s.objekty =
        R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {
                    "cykly": {"aktivni": true}, "cil": [
                    {"pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [0.2, 0.2]}},
                    {"pozice": {"vyber": "Nahodny"}}]}}]},
                   {"id": "a", "name": "A", "transform": {"position": [5, 0, 0]}},)" +
        Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}})");
    pf::LogCapture log;
    Spust(s);
    scenario->StepSeconds(2);
    // The route cycles, so the unusable target comes up again on every pass during the two
    // seconds, yet the line may be logged only once. The number in it is a zero-based index:
    // target 1 is the second entry.
    EXPECT_EQ(
        log.Count("NavMesh_Postava_V2: \"Tvor\": route \"Trasa\" target 1 has no points and no tag; skipped"),
        1);
    EXPECT_TRUE(Postava().CilNastaven());
}

TEST_F(PostavaV2Test, ARandomWalkPicksPointsAroundItsCentreAndTheZeroPointAfterThirtyMisses) {
    PostavaScena s;
    // "Chozeni" draws points around (10, 0, 10), well inside the floor. "Mimo" is centred at (500,
    // 0, 500), while the floor ends at 20, so none of its draws can land on the mesh.
    s.objekty =
        R"({"id": "chozeni", "name": "Chozeni", "components": [{"type": "NavMesh_ChovaniNahodneChozeni", "settings": {
                    "hledani": {"rozsah": 3, "pozice": "@stred"}, "dalsi": {"typ": "Cas", "hodnota": [0.5, 0.5]}}}]},
                   {"id": "stred", "name": "Stred", "transform": {"position": [10, 0, 10]}},
                   {"id": "mimo", "name": "Mimo", "components": [{"type": "NavMesh_ChovaniNahodneChozeni", "settings": {
                    "hledani": {"rozsah": 1, "pozice": "@daleko"}}}]},
                   {"id": "daleko", "name": "Daleko", "transform": {"position": [500, 0, 500]}},)" +
        Tvor("Tvor", "[9, 0, 9]", R"({"chovani": {"chovani": "@chozeni#NavMesh_ChovaniNahodneChozeni"}})");
    Spust(s);
    for (int i = 0; i < 4; ++i) {
        // Each wait is slightly longer than the 0.5 s timer, so the destination is renewed between
        // checks. The limit of 4 is the range of 3 plus some room for moving a point onto the
        // mesh.
        scenario->StepSeconds(0.55);
        EXPECT_LE(pondhop::test::Plocha(Agent().Destination(), {10, 0, 10}), 4.f);
    }
    // Passing a definition replaces the running behaviour. The earlier destinations all lay within
    // 4 units of (10, 0, 10), so one at the origin cannot be left over from the first walk.
    Postava().NastavChovani(&Na<pondhop::NavMesh_ChovaniNahodneChozeni>("/Mimo"));
    scenario->Step(2);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {0, 0, 0}), 0.1f);
}

struct Hrozba {
    float vzdalenost;  // of the threat from the creature
    bool utika;
};

class PostavaV2Utek : public PostavaV2Test, public ::testing::WithParamInterface<Hrozba> {};

TEST_P(PostavaV2Utek, AFlightStartsOnlyWhenTheThreatIsWithinItsDistance) {
    PostavaScena s;
    // The creature stands at the origin and the player at the same height along z, so the
    // parameter is exactly the distance between them.
    s.hrac = {0, 0, GetParam().vzdalenost};
    s.objekty =
        R"({"id": "utek", "name": "Utek", "components": [{"type": "NavMesh_ChovaniUtek", "settings": {"vzdalenost": {"utek": 10}}}]},)" +
        Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@utek#NavMesh_ChovaniUtek"}})");
    Spust(s);
    scenario->Step(5);
    EXPECT_EQ(Postava().CilNastaven(), GetParam().utika);
}

// The limit is inclusive: at a distance of exactly 10 the creature still flees, and at 10.05 it
// stays.
INSTANTIATE_TEST_SUITE_P(Vzdalenosti, PostavaV2Utek,
                         ::testing::Values(Hrozba{9.f, true}, Hrozba{10.f, true}, Hrozba{10.05f, false}));

TEST_F(PostavaV2Test, AFlightPointNearTheLastOneIsReplacedByTheDifference) {
    PostavaScena s;
    // The positions are chosen so that their x values cancel in the sum: -4 + 4 = 0. That puts the
    // sum only 0.5 from the last point in the plane. The difference is player minus creature, x =
    // -4 - 4 = -8 and z = 0.5 - 0 = 0.5, and both the stored point and the destination must show
    // it.
    s.hrac = {-4, 0, 0.5f};
    s.objekty = R"({"id": "utek", "name": "Utek", "components": [{"type": "NavMesh_ChovaniUtek"}]},)" +
                Tvor("Tvor", "[4, 0, 0]", R"({"chovani": {"chovani": "@utek#NavMesh_ChovaniUtek"}})");
    Spust(s);
    scenario->Step(2);
    // The sum (0, y, 0.5) lies within 1 of the last point (zero): the difference is taken.
    EXPECT_NEAR(Postava().predchoziPoint.x, -8.f, 1e-3f);
    EXPECT_NEAR(Postava().predchoziPoint.z, 0.5f, 1e-3f);
    EXPECT_LT(pondhop::test::Plocha(Agent().Destination(), {-8, 0, 0.5f}), 0.1f);
}

TEST_F(PostavaV2Test, ManualTurningFacesTheTargetAndHoldsStillNearItOrOnFramesWithoutTime) {
    PostavaScena s;
    s.objekty =
        R"({"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {"cil": [
                    {"pozice": {"pozice": ["@a"]}, "dalsi": {"typ": "Cas", "hodnota": [30, 30]}}]}}]},
                   {"id": "a", "name": "A", "transform": {"position": [6, 0, 0]}},)" +
        Tvor("Tvor", "[0, 0, 0]", R"({"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"},
                                               "manualniOtaceni": {"aktivni": true, "otaceni": "PodleSmeru"}})");
    Spust(s);
    // With manual turning on, the agent must give up its own rotation, otherwise both would turn
    // the creature.
    EXPECT_FALSE(Agent().updateRotation);
    scenario->StepSeconds(1);
    EXPECT_GT(pf::Vector3::Dot(pf::Find("/Tvor")->GetTransform().Forward(), pf::Vector3::Right), 0.9f);

    // Frames without time have no elapsed time and no movement, so a direction or turn worked out
    // from them could become NaN and stay in the rotation. The scale is global and has to go back
    // to 1, or the walk to the target below would not advance.
    pf::Time::SetTimeScale(0.f);
    scenario->Step(10);
    pf::Time::SetTimeScale(1.f);
    const pf::Quaternion q = pf::Find("/Tvor")->GetTransform().Rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));

    ASSERT_TRUE(
        StepUntil([&] { return pf::Vector3::Distance(Kde("/Tvor"), Agent().Destination()) < 0.1f; }, 5));
    scenario->Step();
    const pf::Quaternion u_cile = pf::Find("/Tvor")->GetTransform().Rotation();
    // The nudge points along z, across the walking direction, so any turning towards the movement
    // would alter the rotation. It stays within the 0.1 m in which turning is held, hence the
    // exact comparison.
    Posun("/Tvor", Kde("/Tvor") + pf::Vector3{0.f, 0.f, 0.05f});  // a nudge within 0.1 m
    scenario->Step(10);
    EXPECT_EQ(pf::Find("/Tvor")->GetTransform().Rotation(), u_cile);
}

TEST_F(PostavaV2Test, EndingTheMovementSwitchesOffCollidersAndAgentRetagsPlaysAndIgnoresLaterBehaviours) {
    PostavaScena s;
    s.objekty =
        R"({"id": "chozeni", "name": "Chozeni", "components": [{"type": "NavMesh_ChovaniNahodneChozeni"}]},
                   {"id": "zvuk", "name": "Zvuk", "components": [{"type": "AudioSource"}, {"type": "Zvuk"}]},)" +
        Tvor("Tvor", "[0, 0, 0]",
             R"({"chovani": {"chovani": "@chozeni#NavMesh_ChovaniNahodneChozeni"},
                         "ukonceni": {"tag": {"aktivni": true, "tag": "MainCamera"}, "zvuk": "@zvuk#Zvuk", "collider": ["@Tvor#SphereCollider"]}})",
             R"({"type": "SphereCollider", "settings": {"isTrigger": true}},)");
    Spust(s);
    scenario->Step(3);
    ASSERT_TRUE(Postava().CilNastaven());
    Postava().UkonciPohyb();
    EXPECT_TRUE(Postava().PohybUkoncen());
    EXPECT_FALSE(Na<pf::SphereCollider>("/Tvor").Enabled());
    EXPECT_FALSE(Agent().Enabled());
    EXPECT_TRUE(pf::Find("/Tvor")->CompareTag("MainCamera"));
    // The flag is still set from the walk before the end. Clearing it by hand means that only a
    // newly started behaviour could set it again.
    Postava().cilNastaven = false;
    Postava().NastavChovani();
    scenario->Step(5);
    EXPECT_FALSE(Postava().CilNastaven()) << "no behaviour starts after the end";
}

TEST_F(PostavaV2Test, TheWalkFloatIsTheSpeedOverTheNominalSpeedAndZeroForANominalSpeedOfZero) {
    // The controller must be in the content folder before Spust boots the scene, because both
    // creatures' Animator components refer to it.
    content.Write("assets/animators/tvor.json", R"({"parameters": [{"name": "Idle Walk", "type": "float"}],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})");
    PostavaScena s;
    const std::string animace = R"("animace": {"aktivni": true, "animator": "@ID#Animator"})";
    // Each creature needs a reference to its own Animator, so the placeholder "ID" in the shared
    // settings is replaced by its name. Only the first occurrence is replaced, so the template may
    // hold just one.
    auto tvor = [&](const std::string& jmeno, const std::string& pozice, const std::string& agent) {
        std::string a = animace;
        a.replace(a.find("ID"), 2, jmeno);
        return Tvor(
            jmeno, pozice, R"({"chovani": {"chovani": "@chozeni#NavMesh_ChovaniNahodneChozeni"}, )" + a + "}",
            R"({"type": "Animator", "settings": {"controller": "asset:assets/animators/tvor.json"}},)",
            agent);
    };
    s.objekty =
        R"({"id": "chozeni", "name": "Chozeni", "components": [{"type": "NavMesh_ChovaniNahodneChozeni", "settings": {"hledani": {"rozsah": 8}}}]},)" +
        tvor("Chodi", "[0, 0, 0]", "{}") + tvor("Stoji", "[5, 0, 5]", R"({"speed": 0})");
    Spust(s);
    scenario->StepSeconds(1);
    const float chuze = Na<pf::Animator>("/Chodi").GetFloat("Idle Walk");
    // The lower bound makes sure the creature is really walking; a ratio of zero would pass the
    // next check without proving anything.
    EXPECT_GT(chuze, 0.3f);
    EXPECT_NEAR(chuze, Agent("Chodi").Velocity().Magnitude() / Agent("Chodi").speed, 1e-4f);
    // "Stoji" follows the same walk with a speed of 0, where dividing would give 0 / 0. The exact
    // comparison also fails on NaN.
    EXPECT_EQ(Na<pf::Animator>("/Stoji").GetFloat("Idle Walk"), 0.f);
}

// The struct adds nothing to the route, so only its type sets it apart: a definition must be
// exactly one of the known kinds, and deriving from one is not enough.
struct JinaTrasa : pondhop::NavMesh_ChovaniTrasa {};

TEST_F(PostavaV2Test, ADerivedDefinitionStartsNothing) {
    PostavaScena s;
    s.objekty = Tvor("Tvor", "[0, 0, 0]", "{}");
    Spust(s);
    auto& jina = pf::GameObject::Create("Jina").AddComponent<JinaTrasa>();
    // The route gets a usable point, so the refusal cannot be put down to a target with nowhere to
    // go.
    jina.cil[0].pozice.pozice.emplace_back(&pf::Find("/Hrac")->GetTransform());
    pf::LogCapture log;
    Postava().NastavChovani(&jina);
    scenario->Step(5);
    EXPECT_FALSE(Postava().CilNastaven());
    EXPECT_EQ(log.Count("is not a route, a random walk or a flight; nothing runs"), 1);
}

TEST_F(PostavaV2Test, TheStartingBehaviourIsFoundByTagOrInTheScene) {
    // The scene holds one definition and none of the creatures refers to it directly. "PodleTagu"
    // must find it by its tag and "VeScene" by searching the scene. "Bez" asks for no search and
    // must stay without a destination, which shows that a definition is not picked up unasked.
    PostavaScena s;
    s.objekty =
        R"({"name": "Definice", "tag": "MainCamera", "components": [{"type": "NavMesh_ChovaniNahodneChozeni"}]},)" +
        Tvor("PodleTagu", "[0, 0, 0]", R"({"chovani": {"hledani": {"typ": "Tag", "tag": "MainCamera"}}})") +
        Tvor("VeScene", "[3, 0, 0]", R"({"chovani": {"hledani": {"typ": "Scena"}}})") +
        Tvor("Bez", "[6, 0, 0]", "{}");
    Spust(s);
    scenario->Step(3);
    EXPECT_TRUE(Postava("PodleTagu").CilNastaven());
    EXPECT_TRUE(Postava("VeScene").CilNastaven());
    EXPECT_FALSE(Postava("Bez").CilNastaven());
}

}  // namespace

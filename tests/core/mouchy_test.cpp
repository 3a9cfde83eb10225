// Flies, the frog family at the goal, the VR hand-held HUD and the frog
// model's animation events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/engine.h"
#include "core/engine_ukazatel.h"
#include "core/eventy_animaci.h"
#include "core/moucha.h"
#include "core/zabka_holcicka.h"
#include "frog/platform_kamera.h"
#include "frog/platform_ovladani.h"
#include "input/ovladani_joystick.h"
#include "levels/level_system.h"
#include "platform/input/device.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "platform/ui/ui_canvas.h"
#include "support/game_types_once.h"
#include "support/level_scene.h"
#include "vehicles/animace_transform.h"
#include "vehicles/auto_manager.h"
#include "vehicles/vor_manager.h"
#include "vr/vr_system.h"

namespace {

using pondhop::test::Scenario;
using pondhop::test::TempContent;
using pondhop::test::UrovenNastaveni;

// Builds the JSON of one fly at the given x. The text ends in a comma, so it must be followed by
// another object in the list. The nastaveni argument is the inside of a settings object, without
// the braces, and empty text leaves the settings empty.
std::string Moucha(const std::string& jmeno, float x, const std::string& nastaveni = "") {
    return R"({"name": ")" + jmeno + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 0]}, "components": [{"type": "Moucha", "settings": {)" + nastaveni +
           R"(}}, {"type": "SphereCollider", "settings": {"isTrigger": true, "radius": 0.3}}]},)";
}

// The HUD template, added to a scene next to its list of objects. The "@id" references tie the
// component to its children. The sizes matter: the 20 wide dot takes 10 off the range that the
// tests compute.
const char* kUkazatel = R"("templates": {"Ukazatel": {"name": "Ukazatel",
    "components": [{"type": "RectTransform", "settings": {"sizeDelta": [200, 100]}},
                   {"type": "EngineUkazatel", "settings": {
                      "ovladani": {"ukazatel": "@tecka#RectTransform", "panel": "@stick", "horizontalni": "@osa",
                                   "plny": "@plny", "run": "@run"},
                      "mouchy": {"pocet": "@pocet#Text", "panel": "@mouchyPanel"}}}],
    "children": [{"id": "stick", "name": "Stick", "children": [
                    {"id": "tecka", "name": "Tecka", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [20, 20]}}]},
                    {"id": "osa", "name": "Osa"}, {"id": "plny", "name": "Plny"}, {"id": "run", "name": "Run"}]},
                 {"id": "mouchyPanel", "name": "Mouchy Panel",
                  "children": [{"id": "pocet", "name": "Pocet", "components": [{"type": "Text"}]}]}]}})";

// Like the other level fixtures, but the scene it writes also carries the HUD template. Tests
// describe the level as a UrovenNastaveni, boot it with Spust and then move the frog along x to
// touch things.
class MouchyTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        // Both stores are emptied, since settings are kept in one and the saved scores in the
        // other.
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
    }
    void TearDown() override { pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto; }

    void Spust(UrovenNastaveni u, uint32_t seed = 0) {
        // The running level is torn down before its files are rewritten, because some tests call
        // Spust many times in a loop.
        scenario.reset();
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        content.WriteScene("Level", pondhop::test::UrovenObjekty(u), kUkazatel);
        // The seed fixes the random choices of the level, so a run with the same seed repeats
        // them.
        scenario = std::make_unique<Scenario>(content.Dir(), seed);
        ASSERT_TRUE(scenario->Boot("Level"));
    }
    pondhop::PlatformOvladani& Zabka() { return *pondhop::PlatformOvladani::instance; }
    pondhop::Engine& Engine() { return *pondhop::Engine::instance; }
    // Moves the frog's capsule sideways to x and lets the contacts run.
    void PosunZabku(float x) {
        pf::CharacterController& kapsle = *Zabka().komponenty.controller;
        // Only x is moved. For a frog at 0 and a fly at 3 the offset is 3, while height and depth
        // stay as the level left them.
        kapsle.Move({x - kapsle.GetTransform().Position().x, 0.f, 0.f});
        scenario->Step(2);
    }

    // The scenario is declared after the content, so it is destroyed first, while its files still
    // exist.
    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

TEST_F(MouchyTest, TwoCollidersOfTheFrogEatOneFlyOnce) {
    UrovenNastaveni u;
    u.objekty = Moucha("Moucha", 3.f);
    Spust(u);
    scenario->Step(5);
    pf::GameObject& zabka = Zabka().GetGameObject();
    // A second collider on the frog's own object makes the fly's trigger see the frog twice.
    pf::SphereCollider& druhy = zabka.AddComponent<pf::SphereCollider>();
    druhy.radius = 0.4f;
    // The count is compared with its earlier value, because outside VR it does not start at the
    // number of flies.
    const int pred = Engine().PocetMuch();
    PosunZabku(3.f);
    EXPECT_EQ(Engine().PocetMuch(), pred - 1);
    pondhop::Moucha* moucha = pf::Find("Moucha")->GetComponent<pondhop::Moucha>();
    EXPECT_TRUE(moucha->sebrano);
    // Leaves the fly and comes back while it is still there. The moves take only a few frames of
    // the 2 s before it is removed, so it is the sebrano flag that prevents a second count.
    PosunZabku(0.f);
    PosunZabku(3.f);
    EXPECT_EQ(Engine().PocetMuch(), pred - 1) << "a caught fly counts once";
    scenario->StepSeconds(2.1);
    EXPECT_EQ(pf::Find("Moucha"), nullptr) << "removed 2 s later";
}

TEST_F(MouchyTest, AFlyTouchedWhileTheFrogIsInactiveStays) {
    UrovenNastaveni u;
    u.aktivace = "Neaktivni";
    u.objekty = Moucha("Moucha", 3.f);
    Spust(u);
    scenario->Step(5);
    ASSERT_FALSE(Zabka().Aktivni());
    PosunZabku(3.f);
    // Longer than the 2 s after which a caught fly is removed, so a fly that is still present was
    // never caught.
    scenario->StepSeconds(3.0);
    ASSERT_NE(pf::Find("Moucha"), nullptr);
    EXPECT_FALSE(pf::Find("Moucha")->GetComponent<pondhop::Moucha>()->sebrano);
    EXPECT_EQ(Engine().PocetMuch(), 0);
}

TEST_F(MouchyTest, WithoutAFrogControllerNoFlyIsEaten) {
    content.WriteProject({"Init", "Level"});
    content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
    // No frog controller in this scene, only a raft tagged Player that drops from a height of 3
    // onto the fly at the origin. The tag alone must not be enough to eat it.
    content.WriteScene("Level", R"([
        {"name": "Moucha", "components": [{"type": "Moucha"}, {"type": "SphereCollider", "settings": {"isTrigger": true}}]},
        {"name": "Vor", "tag": "Player", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "settings": {"radius": 0.3}}]}])");
    scenario = std::make_unique<Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Level"));
    scenario->StepSeconds(2.0);
    // Makes sure that the raft really passed the fly. Without this the check below could hold
    // merely because nothing touched it.
    ASSERT_LT(pf::Find("Vor")->GetTransform().Position().y, -1.f) << "fell through the fly";
    EXPECT_FALSE(pf::Find("Moucha")->GetComponent<pondhop::Moucha>()->sebrano);
}

TEST_F(MouchyTest, ACaughtFlyStopsItsCarrierAndPlaysTheAnimations) {
    UrovenNastaveni u;
    // The fly is a child of its carrier, the object whose motion has to stop. The fly's animator
    // sits on a sibling, Kridla, and is passed by reference.
    u.objekty =
        R"({"name": "Nosic", "components": [{"type": "AnimaceTransform", "settings": {"typPosunu": "PingPong"}}],
                    "children": [)" +
        Moucha("Moucha", 3.f, R"("animator": "@moucha#Animator")") +
        R"({"id": "moucha", "name": "Kridla", "components": [{"type": "Animator"}]}]},)";
    Spust(u);
    scenario->Step(5);
    PosunZabku(3.f);
    EXPECT_EQ(pf::Find("Nosic")->GetComponent<pondhop::AnimaceTransform>()->typPosunu,
              pondhop::TypPosunu::Vypnuto);
    bool sebrani = false;
    // The list of writes is searched instead of the current state, since a trigger may already
    // have been used up by the time of the check.
    for (const pf::ParameterWrite& w :
         pf::Find("Nosic/Kridla")->GetComponent<pf::Animator>()->ParameterWrites()) {
        sebrani = sebrani || w.name == "Sebrani";
    }
    EXPECT_TRUE(sebrani);
    bool snezeni = false;
    for (const pf::ParameterWrite& w : Zabka().komponenty.animator->ParameterWrites()) {
        snezeni = snezeni || w.name == "Snezeni";
    }
    EXPECT_TRUE(snezeni);
}

TEST_F(MouchyTest, AFlyTurnsByItsRandomRangeAtStart) {
    UrovenNastaveni u;
    // A range from 30 to 30 leaves one possible angle, so the test holds for any seed.
    u.objekty = Moucha("Moucha", 5.f, R"("rotace": {"aktivni": true, "rozsah": [30, 30]})");
    Spust(u);
    scenario->Step();
    EXPECT_NEAR(pf::Find("Moucha")->GetTransform().EulerAngles().y, 30.f, 1e-3f);
}

TEST_F(MouchyTest, TheGirlInTheLastLevelOnlyAndAtMostOneChildMissing) {
    const std::string deti = R"({"name": "Deti", "components": [{"type": "ZabkaHolcicka", "settings": {
          "holcicka": {"model": "@holka"}, "deti": {"model": ["@d0", "@d1", "@d2", "@d3", "@d4"]}}}],
        "children": [{"id": "holka", "name": "Holka"}, {"id": "d0", "name": "D0"}, {"id": "d1", "name": "D1"},
                     {"id": "d2", "name": "D2"}, {"id": "d3", "name": "D3"}, {"id": "d4", "name": "D4"}]},)";
    int kolaSChybejicim = 0;
    // Twelve seeds, each booted once as the first level and once as the last.
    for (uint32_t seed = 0; seed < 12; ++seed) {
        for (const bool posledni : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (posledni ? " last level" : ""));
            UrovenNastaveni u;
            u.objekty = deti;
            Spust(u, seed);
            pondhop::LevelSystem& levely =
                pf::GameObject::Create("LevelSystem").AddComponent<pondhop::LevelSystem>();
            // The LevelSystem is added after the boot but before the first step, in time for the
            // family to read it. With three levels the last index is 2.
            levely.level.resize(3);
            levely.soucasnyLevelIndex = posledni ? 2 : 0;
            scenario->Step();
            // The last level shows the girl and none of the children, the others show the children
            // without her.
            EXPECT_EQ(pf::Find("Deti/Holka") != nullptr, posledni);
            int ukazane = 0;
            for (const char* dite : {"Deti/D0", "Deti/D1", "Deti/D2", "Deti/D3", "Deti/D4"}) {
                ukazane += pf::Find(dite) ? 1 : 0;
            }
            if (posledni) {
                EXPECT_EQ(ukazane, 0);
            } else {
                EXPECT_GE(ukazane, 4);
                // Counts the rounds in which 4 of the 5 children were shown. Only the twelve runs
                // outside the last level can add to it.
                kolaSChybejicim += ukazane == 4 ? 1 : 0;
            }
        }
    }
    // The count has to lie strictly between 0 and 12, so the seeds must include both a round with
    // a child missing and a round with all five.
    EXPECT_GT(kolaSChybejicim, 0) << "a child is left out now and then";
    EXPECT_LT(kolaSChybejicim, 12);
}

TEST_F(MouchyTest, TheFamilyFreezesTheBubbleAndCelebratesWithEveryChild) {
    UrovenNastaveni u;
    u.objekty = R"({"name": "Deti", "components": [{"type": "ZabkaHolcicka", "settings": {
          "bublina": {"animator": "@bublina2#Animator"}, "deti": {"model": ["@d0", "@d1"]}}}],
        "children": [{"id": "bublina2", "name": "Bublina", "components": [{"type": "Animator"}]},
                     {"id": "d0", "name": "D0", "components": [{"type": "Animator"}]},
                     {"id": "d1", "name": "D1", "components": [{"type": "Animator"}]}]},)";
    Spust(u);
    scenario->Step();
    pondhop::ZabkaHolcicka& rodina = *pf::Find("Deti")->GetComponent<pondhop::ZabkaHolcicka>();
    pf::Animator& bublina = *pf::Find("Deti/Bublina")->GetComponent<pf::Animator>();
    // Speed 0 freezes the bubble's animation at its start, and ZobrazBublinku releases it by
    // setting the speed to 1.
    EXPECT_FLOAT_EQ(bublina.speed, 0.f);
    rodina.ZobrazBublinku();
    EXPECT_FLOAT_EQ(bublina.speed, 1.f);
    rodina.AnimaceKonec();
    // The children are given 0.6 s to receive their trigger before the writes are read.
    scenario->StepSeconds(0.6);
    for (const char* dite : {"Deti/D0", "Deti/D1"}) {
        pf::GameObject* objekt = pf::Find(dite);
        if (!objekt) {
            // At most one child is left out, so with two of them at least one is still checked.
            continue;  // left out at random
        }
        int konec = 0;
        for (const pf::ParameterWrite& w : objekt->GetComponent<pf::Animator>()->ParameterWrites()) {
            konec += w.name == "Konec" ? 1 : 0;
        }
        // Exactly one write for each child: neither skipped nor celebrated twice.
        EXPECT_EQ(konec, 1) << dite;
    }
}

// Adds the VR start to the fixture, for tests of the HUD that the engine creates by itself.
class UkazatelTest : public MouchyTest {
protected:
    // A VR level: the HUD is created once the VR camera is ready.
    void SpustVR(UrovenNastaveni u, int vizualizace) {
        // The mode and the preference are set before the boot, so the level and its HUD start with
        // them.
        pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
        pf::Prefs().SetInt("VRVisualRepresentation", vizualizace);
        // Appended to the caller's objects, which works because each fragment ends in a comma.
        u.objekty += R"({"name": "VR Kamera", "components": [{"type": "VR_Kamera"}]},)";
        Spust(u);
        scenario->Step(5);
        // Hud() dereferences the instance. A failure here leaves only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(pondhop::EngineUkazatel::instance);
    }
    pondhop::EngineUkazatel& Hud() { return *pondhop::EngineUkazatel::instance; }
};

TEST_F(UkazatelTest, FiveFliesCountDownAndTheCountHidesAtTheLast) {
    UrovenNastaveni u;
    for (int i = 0; i < 5; ++i) {
        // Flies at x = 2 to 6, one unit apart, so that each stop of the frog reaches one fly.
        u.objekty += Moucha("Moucha " + std::to_string(i), 2.f + i);
    }
    SpustVR(u, 1);
    EXPECT_EQ(Hud().mouchy.pocet->text, "5");
    EXPECT_TRUE(Hud().mouchy.panel->ActiveSelf());
    EXPECT_TRUE(Hud().ovladani.panel->ActiveSelf());
    for (int i = 0; i < 5; ++i) {
        PosunZabku(2.f + i);
        // The first catch leaves 4 and the fifth leaves 0.
        EXPECT_EQ(Engine().PocetMuch(), 4 - i);
    }
    // The text still goes down to "0" although the object is then hidden, so the number is written
    // for the last fly as well.
    EXPECT_EQ(Hud().mouchy.pocet->text, "0");
    EXPECT_FALSE(Hud().mouchy.pocet->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Hud().mouchy.panel->ActiveSelf());
}

TEST_F(UkazatelTest, WithoutTheVisualPreferenceNeitherPanelShows) {
    UrovenNastaveni u;
    u.objekty = Moucha("Moucha", 2.f);
    // The HUD exists in VR even with the preference at 0, only its parts stay hidden. The fly in
    // the level makes sure that the panel is not hidden merely for lack of flies.
    SpustVR(u, 0);
    EXPECT_FALSE(Hud().mouchy.panel->ActiveSelf());
    EXPECT_FALSE(Hud().ovladani.panel->ActiveSelf());
    EXPECT_FALSE(Hud().ovladani.run->ActiveSelf());
}

TEST_F(UkazatelTest, TheDotFollowsTheFrogsSpeedOverItsTopSpeed) {
    SpustVR({}, 1);
    // This gives a range of 86, the distance of the dot from the centre at full speed.
    EXPECT_FLOAT_EQ(Hud().rozsah, 100.f - 10.f - 4.f);
    EXPECT_TRUE(Hud().ovladani.plny->ActiveSelf()) << "the frog takes depth input: the full pad";
    EXPECT_FALSE(Hud().ovladani.horizontalni->ActiveSelf());
    // The top speed is 5 here, so 2.5 sideways is half of the range, 0.5 * 86 = 43, and -5 in
    // depth is the full -86.
    Zabka().SetVystup({2.5f, 0.f, -5.f});
    Zabka().SetAktivni(true);
    // The update is called directly instead of stepping a frame, so nothing else can change the
    // frog's output before the dot is read.
    Hud().OnUpdate();
    const pf::Vector2 p = Hud().ovladani.ukazatel->AnchoredPosition();
    EXPECT_NEAR(p.x, 43.f, 1e-3f);
    EXPECT_NEAR(p.y, -86.f, 1e-3f);

    // The speed is divided by the top speed, so a top speed of 0 needs its own case.
    Zabka().horizontalni.rychlost.pozitivni = 0.f;
    Hud().OnUpdate();
    EXPECT_FLOAT_EQ(Hud().ovladani.ukazatel->AnchoredPosition().x, 0.f) << "a zero top speed gives 0";
}

TEST_F(UkazatelTest, TheVrCameraSpeedsAndOffsetsOfThePlatformCamera) {
    UrovenNastaveni u;
    // The camera gets no settings from the scene, so the speeds and offsets below are the ones in
    // force after a start in VR.
    u.objekty = R"({"name": "Sledovani", "components": [{"type": "PlatformKamera"}]},)";
    SpustVR(u, 1);
    const pondhop::PlatformKamera& kamera = *pondhop::PlatformKamera::instance;
    EXPECT_FLOAT_EQ(kamera.rychlost.rychlostX, 2.f);
    EXPECT_FLOAT_EQ(kamera.rychlost.rychlostY, 0.8f);
    EXPECT_FLOAT_EQ(kamera.rychlost.rychlostYGravitacni, 0.8f);
    EXPECT_FLOAT_EQ(kamera.offset.offsetY, 1.6f);
    EXPECT_FLOAT_EQ(kamera.offset.offsetZ, -8.f);
}

// A HUD without the level scene: a raft or a car and no frog.
class UkazatelBezZabkyTest : public MouchyTest {
protected:
    // The vehicle text has to end in a comma, because the HUD instance follows it in the list. VR
    // stays off, so the HUD is placed in the scene directly and not created by the engine.
    void SpustHud(const std::string& vozidlo) {
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        content.WriteScene("Level", "[" + vozidlo + R"(
            {"instanceOf": "template:Ukazatel", "name": "Ukazatel"}])",
                           kUkazatel);
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        // Written after the boot but before the first step, which is early enough for the HUD to
        // show its panels.
        pf::Prefs().SetInt("VRVisualRepresentation", 1);
        scenario->Step();
        ASSERT_TRUE(pondhop::EngineUkazatel::instance);
    }
    pondhop::EngineUkazatel& Hud() { return *pondhop::EngineUkazatel::instance; }
    pf::Vector2 Tecka() { return Hud().ovladani.ukazatel->AnchoredPosition(); }
};

TEST_F(UkazatelBezZabkyTest, ARaftLevelUsesTheRaftsSidewaysInput) {
    SpustHud(R"({"name": "Vor", "components": [{"type": "VorManager"}]},
                {"name": "Joystick", "components": [{"type": "OvladaniJoystick"}]},)");
    EXPECT_TRUE(Hud().ovladani.horizontalni->ActiveSelf()) << "sideways only";
    EXPECT_FALSE(Hud().ovladani.plny->ActiveSelf());
    pondhop::VorManager& vor = *pondhop::VorManager::instance;
    // Sideways input on a raft that is not active yet, which the dot has to ignore.
    vor.horizontal = -0.5f;
    scenario->Step();
    EXPECT_FLOAT_EQ(Tecka().x, 0.f) << "the raft is not active yet";
    vor.SetAktivni(true);
    pondhop::OvladaniJoystick::instance->vysledekJoysticku = {-0.5f, 0.f};  // the raft's steering this frame
    scenario->Step();
    // Half of the range to the left: -0.5 * 86 = -43. The vertical part stays at 0 for a raft.
    EXPECT_NEAR(Tecka().x, -43.f, 1e-3f);
    EXPECT_FLOAT_EQ(Tecka().y, 0.f);
}

TEST_F(UkazatelBezZabkyTest, ACarLevelShowsTheFullPadAndTheCutSteering) {
    SpustHud(R"({"name": "Auto", "components": [{"type": "AutoManager"}]},)");
    EXPECT_TRUE(Hud().ovladani.plny->ActiveSelf());
    EXPECT_FALSE(Hud().ovladani.horizontalni->ActiveSelf());
    pondhop::AutoManager& autoManager = *pondhop::AutoManager::instance;
    autoManager.horizontalni.rychlost = 0.f;  // hold the written output: no easing
    autoManager.vertikalni.rychlost = 0.f;
    // The vector (3, 4) has the length 5 and is cut to length 1, which gives (0.6, 0.8). The dot
    // therefore stands at 51.6 and 68.8, inside the pad and still in the same direction.
    autoManager.vystup = {3.f, 4.f};
    autoManager.SetAktivni(true);
    scenario->Step();
    EXPECT_NEAR(Tecka().x, 0.6f * 86.f, 1e-3f);
    EXPECT_NEAR(Tecka().y, 0.8f * 86.f, 1e-3f);
}

TEST_F(MouchyTest, AnimationEventsSwitchTheFaceLayerAndTheSlowFallPose) {
    content.WriteProject({"Init", "Level"});
    content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
    // Mimika is the third layer, so its index is 2. It starts at weight 0.5, so that both the
    // switch to 1 and the switch to 0 are visible changes. ZmenaGravitace is true by default for
    // the same reason.
    content.Write("assets/animators/zabka.json",
                  R"({"parameters": [{"name": "ZmenaGravitace", "type": "bool", "default": true}],
        "layers": [{"name": "Base", "states": [{"name": "A"}]}, {"name": "Oci", "states": [{"name": "A"}]},
                   {"name": "Mimika", "weight": 0.5, "states": [{"name": "A"}]}]})");
    content.WriteScene("Level", R"([{"id": "model", "name": "Model", "components": [
        {"type": "Animator", "settings": {"controller": "asset:assets/animators/zabka.json"}},
        {"type": "EventyAnimaci", "settings": {"animatorZabka": "@model#Animator"}}]}])");
    scenario = std::make_unique<Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Level"));
    scenario->Step();
    pf::GameObject& model = *pf::Find("Model");
    pondhop::EventyAnimaci& eventy = *model.GetComponent<pondhop::EventyAnimaci>();
    pf::Animator& animator = *model.GetComponent<pf::Animator>();
    // The event methods are called directly, as the animation clips would call them, so no clip
    // has to play.
    eventy.ZapniMimiku();
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 1.f);
    eventy.VypniMimiku();
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 0.f);
    // Checks the starting value first, otherwise the false below would prove nothing.
    ASSERT_TRUE(animator.GetBool("ZmenaGravitace"));
    eventy.VypniGravitaci();
    EXPECT_FALSE(animator.GetBool("ZmenaGravitace"));
}

}  // namespace

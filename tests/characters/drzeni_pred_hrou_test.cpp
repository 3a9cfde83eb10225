// The level start holds every creature still, once its behaviour has given
// it a destination, and lets them go when play begins; switch changes asked
// for before play wait for it.

#include <gtest/gtest.h>

#include <memory>

#include "characters/nav_mesh_postava.h"
#include "characters/nav_mesh_postava_v2.h"
#include "characters/nav_mesh_zmena_chovani.h"
#include "core/engine.h"
#include "support/game_types_once.h"
#include "support/level_scene.h"
#include "vr/vr_system.h"

namespace {

// The fixture gives each test its own content folder and scenario. SetUp registers the game types
// and turns the headset off before a scene can boot. The scenario is declared after the folder, so
// it is destroyed first, while the folder's files still exist.
class DrzeniPredHrouTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
    }
    pf::Vector3 Kde(const char* cesta) { return pf::Find(cesta)->GetTransform().Position(); }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(DrzeniPredHrouTest, CreaturesWaitForPlayAndTheirSwitchesWithThem) {
    pondhop::test::UrovenNastaveni u;
    u.aktivace = "AktivniInterakci";
    // Both creatures start at x = -10 with their target at x = 10, in lanes two units apart.
    // "Tvor" takes its route from a behaviour definition, while "Stary" is the earlier form and
    // relies on the manager's route. The 30 s timers outlast the test, so the target stays the
    // same throughout.
    u.objekty = R"(
      {"name": "Podlaha Tvoru", "nav": "walkable", "transform": {"position": [0, -0.5, 20]}, "mesh": {"primitive": "box", "size": [30, 1, 10]}},
      {"name": "Navigace", "components": [{"type": "NavMeshSurface"}]},
      {"id": "trasa", "name": "Trasa", "components": [{"type": "NavMesh_ChovaniTrasa", "settings": {"cil": [
        {"pozice": {"pozice": ["@cil"]}, "dalsi": {"typ": "Cas", "hodnota": [30, 30]}}]}}]},
      {"id": "cil", "name": "Cil Tvora", "transform": {"position": [10, 0, 20]}},
      {"id": "tvor", "name": "Tvor", "tag": "Nepritel", "transform": {"position": [-10, 0, 20]}, "components": [
        {"type": "NavMeshAgent"}, {"type": "NavMesh_Postava_V2", "settings": {"chovani": {"chovani": "@trasa#NavMesh_ChovaniTrasa"}}},
        {"type": "NavMesh_ZmenaChovani", "settings": {"aktivni": {"chovani": {"nemenit": true}, "rychlost": {"aktivni": true, "nasobic": [2, 2]}}}}]},
      {"name": "Manager", "components": [{"type": "NavMesh_Manager", "settings": {"trasa": {"body": [{"pozice": ["@cil"], "dalsiBodTyp": "Cas", "dalsiBod": [30, 30]}]}}}]},
      {"name": "Stary", "tag": "Nepritel", "transform": {"position": [-10, 0, 22]}, "components": [
        {"type": "NavMeshAgent"}, {"type": "NavMesh_Postava"}]},)";
    pondhop::test::ZapisUroven(content, u);
    scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Level"));
    auto& zmena = *pf::Find("/Tvor")->GetComponent<pondhop::NavMesh_ZmenaChovani>();
    zmena.Inicializace();
    scenario->Step(5);
    // The change is requested while play is still off. The two seconds that follow must leave both
    // the position and the agent's speed as they were.
    zmena.Zmena();
    scenario->StepSeconds(2);
    // A destination is already set, so standing at x = -10 is the hold at work and not a creature
    // with nowhere to go.
    EXPECT_TRUE(pf::Find("/Tvor")->GetComponent<pondhop::NavMesh_Postava_V2>()->CilNastaven());
    EXPECT_LT(Kde("/Tvor").x, -9.5f) << "held before play";
    EXPECT_LT(Kde("/Stary").x, -9.5f) << "held before play";
    const float predHrou = pf::Find("/Tvor")->GetComponent<pf::NavMeshAgent>()->speed;  // the change waits
    EXPECT_FLOAT_EQ(predHrou, zmena.puvodniAgentSpeed);

    pondhop::Engine::instance->SetAktivni(true);
    // Passing x = -8 means covering more than two units in this one second. The multiplier range
    // [2, 2] allows only a factor of 2, hence the exact check on the speed below.
    scenario->StepSeconds(1);
    EXPECT_GT(Kde("/Tvor").x, -8.f) << "walks once play begins";
    EXPECT_GT(Kde("/Stary").x, -8.f);
    EXPECT_FLOAT_EQ(pf::Find("/Tvor")->GetComponent<pf::NavMeshAgent>()->speed, 2.f * predHrou)
        << "the change asked for before play ran at its start";
}

}  // namespace

// The scene's VR set-up: the black cover, the VR form (rig from its template,
// menu placement, one recentre per run), the flat form, the refusal on a TV
// and the fall-back when the XR device does not come up.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_events.h"
#include "support/scenario.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_kamera.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace {

using pondhop::VR_Nastaveni;
using pondhop::VR_System;

// Builds the scene as a JSON array, with `rigVeScene` spliced in between the flat camera and the
// menu. The argument must be empty or whole objects that end with a comma, because the menu object
// follows it directly; without that comma the array is malformed. The order of VRKomponenty
// matters too: the OculusGo entry stands before the one with an empty typVR list, so a test can
// tell that the earlier entry is the one taken.
std::string Scena(const std::string& rigVeScene) {
    return R"([
  {"name": "Dialogy", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "DialogManager"}]},
  {"name": "Nastaveni", "components": [{"type": "VR_Nastaveni", "settings": {
      "canvas": "@menu#Canvas", "kamera": "@flat",
      "VRKomponenty": [{"popis": "Go", "typVR": ["OculusGo"], "kameraSystem": "template:Rig Go"},
                       {"popis": "vse", "typVR": [], "kameraSystem": "template:Rig"}],
      "GUITransformace": [{"nazevGUIPozice": "Menu", "position": [0, 1, 3], "scale": 0.01},
                          {"nazevGUIPozice": "Daleko", "position": [0, 0, 10]}]}}]},
  {"id": "flat", "name": "Flat Kamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  )" + rigVeScene +
           R"(
  {"id": "menu", "name": "Menu", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]}])";
}

// This is a bare "templates" member, not a complete JSON document, and it goes to WriteScene as a
// separate argument. The keys must match the names after "template:" in Scena. Both templates use
// the id "hlava", so each rig's camera reference has to resolve inside its own instance.
constexpr const char* kSablony = R"("templates": {
  "Rig": {"name": "Rig", "components": [{"type": "VR_Kamera", "settings": {"kamera": "@hlava#Camera"}}],
          "children": [{"id": "hlava", "name": "Hlava", "components": [{"type": "Camera"}]}]},
  "Rig Go": {"name": "Rig Go", "components": [{"type": "VR_Kamera", "settings": {"kamera": "@hlava#Camera"}}],
             "children": [{"id": "hlava", "name": "Hlava", "components": [{"type": "Camera"}]}]}})";

// Each test picks a mode through Spust, advances the scenario by steps and then reads the live
// scene. The mode is a static of VR_System and outlives both the scene and the scenario, so the
// fixture has to put it back itself.
class VRNastaveniTest : public ::testing::Test {
protected:
    void SetUp() override { pondhop::test::NovyBehVR(); }
    void TearDown() override { VR_System::vr = VR_System::VR::Vypnuto; }

    // The mode is set before Boot so that the first scene already starts in it. The ASSERT only
    // leaves this helper when boot fails, not the test that called it. On a repeated call the new
    // Scenario is built before the assignment destroys the old one, which is why tests that loop
    // reset `scenario` themselves.
    void Spust(VR_System::VR mod, const std::string& rigVeScene = "") {
        VR_System::vr = mod;
        content.WriteProject({"Init", "Scena"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Scena", Scena(rigVeScene), kSablony);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Scena"));
    }

    // Usable only after Spust has booted the scene. Read it afresh after a reload instead of
    // keeping the reference, since the new scene has its own component.
    VR_Nastaveni& Nastaveni() { return *VR_Nastaveni::instance; }
    // Looks the menu up by name on each call, so it still works after a scene reload. It also
    // works while the scene is covered, because covering disables the Canvas component and leaves
    // the object findable.
    pf::Canvas& Menu() { return *pf::Find("Menu")->GetComponent<pf::Canvas>(); }
    bool Zakryto() { return pf::Find("KameraVRCerna") != nullptr; }

    pondhop::test::TempContent content;
    // Declared after `content` so that it is destroyed first: the running scenario goes before the
    // temporary project it was booted from.
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(VRNastaveniTest, InVrTheSceneStartsCoveredThenShowsTheModesRigAndTheMenuInWorldSpace) {
    Spust(VR_System::VR::OculusGo);
    scenario->Step();
    ASSERT_TRUE(Zakryto());
    const pf::Camera& cerna = *pf::Find("KameraVRCerna")->GetComponent<pf::Camera>();
    // The cover works by drawing nothing on top of everything: the high depth puts this camera
    // after the lower ones, and the empty culling mask selects no layer.
    EXPECT_EQ(cerna.depth, 100.f);
    EXPECT_EQ(cerna.cullingMask.bits, 0u);
    EXPECT_FALSE(Menu().Enabled()) << "the menu is hidden while covered";

    scenario->Step(3);
    EXPECT_FALSE(Zakryto());
    EXPECT_TRUE(Menu().Enabled());
    EXPECT_TRUE(Nastaveni().init);
    EXPECT_EQ(pf::Find("Flat Kamera"), nullptr) << "the flat camera is off";
    // OculusGo fits both the entry that names it and the catch-all with the empty list. Only the
    // rig of the earlier entry may be created.
    ASSERT_NE(pf::Find("Rig Go(Clone)"), nullptr) << "the first entry for the mode wins";
    EXPECT_EQ(pf::Find("Rig(Clone)"), nullptr);
    EXPECT_EQ(Menu().RenderMode(), pf::CanvasRenderMode::WorldSpace);
    EXPECT_EQ(Menu().worldCamera.Get(), pf::Find("Rig Go(Clone)/Hlava")->GetComponent<pf::Camera>());
    // Nobody has asked for a placement yet, so these numbers show that the first GUITransformace
    // entry, "Menu", is applied by default: position [0, 1, 3] and scale 0.01.
    const pf::Vector3 pozice = Menu().GetComponent<pf::RectTransform>()->AnchoredPosition3D();
    EXPECT_NEAR(pozice.y, 1.f, 1e-4f);
    EXPECT_NEAR(pozice.z, 3.f, 1e-4f);
    EXPECT_NEAR(Menu().GetTransform().LocalScale().x, 0.01f, 1e-6f);
    EXPECT_EQ(pf::Headset::RecentreCount(), 1);

    Nastaveni().NastavVRGui("Daleko");
    EXPECT_NEAR(Menu().GetComponent<pf::RectTransform>()->AnchoredPosition3D().z, 10.f, 1e-4f);

    // Loading the scene again stays within the same run, so the cover must come and go once more
    // while the recentre count stays at 1.
    pf::SceneManager::LoadScene("Scena");
    scenario->Step(5);
    EXPECT_FALSE(Zakryto());
    EXPECT_EQ(pf::Headset::RecentreCount(), 1) << "recentred once per run";
}

TEST_F(VRNastaveniTest, AVrCanvasTakesTheRigCameraOnceTheRigExists) {
    // Napis has no camera in its settings, and the rig is created only after the scene has loaded.
    // Its world camera can therefore only come from VR_Canvas picking up the rig's camera later.
    Spust(VR_System::VR::OculusGo, R"j({"name": "Napis", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "settings": {"renderMode": "WorldSpace"}}, {"type": "VR_Canvas"}]},)j");
    scenario->Step(3);
    EXPECT_EQ(pf::Find("Napis")->GetComponent<pf::Canvas>()->worldCamera.Get(),
              pf::Find("Rig Go(Clone)/Hlava")->GetComponent<pf::Camera>());
}

TEST_F(VRNastaveniTest, ARigAlreadyInTheSceneIsReused) {
    // The name is the one an instance of the "Rig" template would carry, and OculusQuest is
    // covered only by the catch-all entry that uses that template. The raw string needs the j
    // delimiter because the text contains a closing bracket followed by a quote, which would end a
    // plain one.
    Spust(VR_System::VR::OculusQuest, R"j({"name": "Rig(Clone)", "components": [{"type": "VR_Kamera"}]},)j");
    scenario->Step(3);
    EXPECT_EQ(Nastaveni().instanceKamera.Get(), pf::Find("Rig(Clone)"));
    EXPECT_EQ(pf::FindObjectsOfType<pondhop::VR_Kamera>().size(), 1u);
}

// Dialogs appear where the menu is: in VR the dialogs' canvas copies the
// placed menu canvas; flat it is a screen overlay again, also when the run's
// dialog service kept the VR placement from the scene before.
TEST_F(VRNastaveniTest, TheDialogCanvasFollowsTheMenuInVrAndIsAScreenOverlayFlat) {
    // Goes through the DialogManager instance on every call, so after the reload below it returns
    // the canvas in use then and not the one from the first scene.
    const auto dialogy = [] { return pondhop::DialogManager::instance->canvas.Get(); };
    Spust(VR_System::VR::OculusGo);
    scenario->Step(3);
    ASSERT_EQ(dialogy()->RenderMode(), pf::CanvasRenderMode::WorldSpace);
    EXPECT_EQ(dialogy()->worldCamera.Get(), Menu().worldCamera.Get());
    // This reference belongs to the first scene and must not be used after the LoadScene below.
    const pf::RectTransform& rect = *dialogy()->GetComponent<pf::RectTransform>();
    EXPECT_NEAR(rect.AnchoredPosition3D().y, 1.f, 1e-4f);
    EXPECT_NEAR(rect.AnchoredPosition3D().z, 3.f, 1e-4f);
    EXPECT_NEAR(rect.SizeDelta().x, 600.f, 1e-3f);
    EXPECT_NEAR(rect.SizeDelta().y, 500.f, 1e-3f);
    EXPECT_NEAR(dialogy()->GetTransform().LocalScale().x, 0.01f, 1e-6f);

    // The same scene flat, its dialog canvas still placed in the world.
    std::string plocha = Scena("");
    const std::string dialogy3d = R"({"type": "Canvas", "settings": {"renderMode": "WorldSpace"}})";
    // Changes only the first plain Canvas in the text, which is the one on Dialogy because that
    // object leads the array; the menu's canvas stays as it was. If the spelling in Scena changes,
    // find returns npos and replace throws std::out_of_range.
    plocha.replace(plocha.find(R"({"type": "Canvas"})"), std::string(R"({"type": "Canvas"})").size(),
                   dialogy3d);
    content.WriteScene("Scena", plocha, kSablony);
    VR_System::vr = VR_System::VR::Vypnuto;
    pf::SceneManager::LoadScene("Scena");
    scenario->Step();
    ASSERT_EQ(dialogy()->RenderMode(), pf::CanvasRenderMode::WorldSpace) << "the new scene's dialog canvas";
    // Plants the VR scale on the new canvas before the flat form has reset it. Otherwise the scale
    // could already be 1 and the last check would prove nothing.
    dialogy()->GetTransform().SetLocalScale(pf::Vector3::One * 0.01f);
    scenario->Step(3);
    EXPECT_EQ(dialogy()->RenderMode(), pf::CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_NEAR(dialogy()->GetTransform().LocalScale().x, 1.f, 1e-6f);
}

TEST_F(VRNastaveniTest, FlatModeKeepsTheFlatCameraAndSwitchesTheXrDeviceOff) {
    // Guards the check for a disabled device further down, which says little unless the run begins
    // with XR on or the Oculus device loaded.
    ASSERT_TRUE(pf::XR::Enabled() || pf::XR::LoadedDeviceName() == "Oculus");
    Spust(VR_System::VR::Vypnuto, R"({"name": "Zustava", "components": [{"type": "VR_DontDestroy"}]},)");
    scenario->Step(4);
    EXPECT_EQ(pf::Find("Zustava"), nullptr) << "objects kept for VR are destroyed by the flat form";
    EXPECT_FALSE(Zakryto());
    EXPECT_FALSE(Nastaveni().init);
    EXPECT_NE(pf::Find("Flat Kamera"), nullptr);
    EXPECT_EQ(pf::Find("Rig(Clone)"), nullptr);
    EXPECT_FALSE(pf::XR::Enabled());
    EXPECT_EQ(Menu().RenderMode(), pf::CanvasRenderMode::ScreenSpaceOverlay);
}

TEST_F(VRNastaveniTest, OnATvTheVrFormIsRefusedAndTheSceneUncoversFlat) {
    pondhop::test::NovyBehVR("tv");
    // Opened before Spust so that a refusal logged as early as boot is still caught.
    pf::LogCapture log;
    Spust(VR_System::VR::OculusGo);
    scenario->Step(4);
    EXPECT_TRUE(log.Contains("VR: Nemuze byt aktivovano na TV!"));
    EXPECT_FALSE(Zakryto()) << "not left behind the black cover";
    EXPECT_TRUE(Menu().Enabled());
    EXPECT_FALSE(Nastaveni().init);
    EXPECT_NE(pf::Find("Flat Kamera"), nullptr);
    EXPECT_EQ(pf::Find("Rig Go(Clone)"), nullptr);
}

TEST_F(VRNastaveniTest, AFailedSupportCheckFallsBackToFlatAndShowsTheMessageAfterTheReload) {
    for (const char* zarizeni : {"phone", "tv"}) {
        SCOPED_TRACE(zarizeni);
        pondhop::test::NovyBehVR(zarizeni);
        // Has to follow NovyBehVR, so that the empty profile is the one in force when the scene
        // boots.
        pf::detail::ResetXr(pf::XrProfile{});  // a phone without the viewer device
        // Stored only so that the fall-back has something to delete; the HasKey check below would
        // pass trivially without it.
        pf::Prefs().SetInt("VRSystem", 1);
        Spust(VR_System::VR::GoogleVRTlacitkove);
        if (std::string(zarizeni) == "tv") {
            // The TV refuses the form before any check; run the check itself.
            scenario->Step(4);
            VR_System::vr = VR_System::VR::GoogleVRTlacitkove;
            Nastaveni().StartRoutine(Nastaveni().OvereniPodpory("cardboard", "GOOGLE VR"));
        }
        pf::LogCapture log;
        // The two waits bracket the time limit of the check: after 1.5 seconds the mode still
        // stands, and by 2.5 seconds in total it has been given up.
        scenario->StepSeconds(1.5);
        EXPECT_EQ(VR_System::vr, VR_System::VR::GoogleVRTlacitkove) << "still waiting for the device";
        scenario->StepSeconds(1.0);
        EXPECT_EQ(VR_System::vr, VR_System::VR::Vypnuto);
        EXPECT_FALSE(pf::Prefs().HasKey("VRSystem"));
        scenario->Step(4);
        EXPECT_TRUE(log.Contains("DialogManager: " +
                                 pondhop::GUILokalizaceManager::LokalizaceNeniPodporovanVRMode("GOOGLE VR")))
            << "the reloaded scene shows the message";
        // The message is held in a static so that it survives the reload, and it must be empty
        // once shown or a later scene would show it again.
        EXPECT_TRUE(VR_Nastaveni::odlozenyDialog.empty());
        EXPECT_FALSE(Zakryto());
        EXPECT_FALSE(Nastaveni().init);
        EXPECT_NE(pf::Find("Flat Kamera"), nullptr);
        // Ends this scenario before the next pass starts a new run with another device.
        scenario.reset();
    }
}

TEST_F(VRNastaveniTest, AnUnknownPlacementIndexFallsBackToTheFirst) {
    Spust(VR_System::VR::OculusGo);
    scenario->Step(4);
    // Moves the menu to z = 10 first, so that z = 3 at the end proves index 7 really applied
    // placement 0 and did not just leave the menu where it was.
    Nastaveni().NastavVRGui("Daleko");
    pf::LogCapture log;
    Nastaveni().NastavVRGuiIndex(7);
    EXPECT_TRUE(log.Contains("VR Nastaveni: GUI pozice 7 neexistuje (2 pozic), pouzivam 0"));
    EXPECT_NEAR(Menu().GetComponent<pf::RectTransform>()->AnchoredPosition3D().z, 3.f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(VRNastaveniTest, ViewerModesWithAButtonRemoveTheInputModule) {
    // `modul` says whether the input module must survive. Only the two viewer modes with a button
    // lose it; the buttonless viewer and the headset keep it.
    const struct {
        VR_System::VR vr;
        const char* zarizeni;
        bool modul;
    } pripady[] = {
        {VR_System::VR::GoogleVRTlacitkove, "phone", false},
        {VR_System::VR::OrvinVRTlacitkove, "phone", false},
        {VR_System::VR::GoogleVRBezTlacitek, "phone", true},
        {VR_System::VR::OculusGo, "headset", true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(static_cast<int>(p.vr));
        pondhop::test::NovyBehVR(p.zarizeni);
        Spust(p.vr, R"({"name": "Udalosti", "components": [{"type": "EventSystem"}]},)");
        scenario->Step(2);
        EXPECT_EQ(pf::Find("/Udalosti")->GetComponent<pf::EventSystem>()->HasInputModule(), p.modul);
        scenario.reset();
    }
}

TEST_F(VRNastaveniTest, TheMakersViewerSwitchesTheVrCameraAndItsFlareLayerOff) {
    pondhop::test::NovyBehVR("phone");
    // The rig is part of the scene here, with its own id "hlavaScena" apart from the templates'
    // "hlava". The flare layer sits on the same object as the camera, and the checks expect both
    // components to be disabled while the object itself stays findable.
    Spust(
        VR_System::VR::OrvinVRBezTlacitek,
        R"({"name": "Rig", "components": [{"type": "VR_Kamera", "settings": {"kamera": "@hlavaScena#Camera"}}],
              "children": [{"id": "hlavaScena", "name": "Hlava", "components": [{"type": "Camera"}, {"type": "FlareLayer"}]}]},)");
    scenario->Step(3);
    const pf::GameObject& hlava = *pf::Find("/Rig/Hlava");
    EXPECT_FALSE(hlava.GetComponent<pf::Camera>()->Enabled());
    EXPECT_FALSE(hlava.GetComponent<pf::FlareLayer>()->Enabled());
}

}  // namespace

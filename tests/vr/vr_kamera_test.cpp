// The VR camera: this frame's press classification, the controller pointer
// selecting and activating menu controls by their kind, and the controller
// side the pointer is attached to.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine_types.h"
#include "platform/core/log.h"
#include "platform/input/input_timeline.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"
#include "support/scenario.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace {

using pondhop::VR_Kamera;
using pondhop::VR_System;

// The rig (head camera with the reticle, two hand anchors), the adapter, an
// event system and a world-space menu 2 m ahead: Play Button at x = -1 m,
// Zvuk Toggle at 0, Zamceno Button (not interactable) at +1 m, Hlasitost
// Slider (0..5, whole numbers) at y = +0.6 m.
constexpr const char* kScena = R"([
  {"name": "Kontroler", "components": [{"type": "VR_Kontroler"}, {"type": "KonfigurujJoystickyNastaveni"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Rig", "components": [{"type": "VR_Kamera", "settings": {
      "kamera": "@hlava#Camera", "reticle": {"canvas": "@reticle#Canvas"},
      "oculusGO": {"rightHandAnchor": "@prava", "leftHandAnchor": "@leva", "laser": ["@laserPrava", "@laserLeva"]}}}],
   "children": [
     {"id": "hlava", "name": "Hlava", "tag": "MainCamera", "components": [{"type": "Camera"}],
      "children": [{"id": "reticle", "name": "Reticle", "transform": {"position": [0, 0, 1]},
                    "components": [{"type": "RectTransform"}, {"type": "Canvas", "settings": {"renderMode": "WorldSpace"}}]}]},
     {"id": "prava", "name": "RightHandAnchor", "components": [{"type": "VR_SledovaniOvladace"}],
      "children": [{"id": "laserPrava", "name": "Laser"}]},
     {"id": "leva", "name": "LeftHandAnchor", "components": [{"type": "VR_SledovaniOvladace", "settings": {"ruka": "Leva"}}],
      "children": [{"id": "laserLeva", "name": "Laser"}]}]},
  {"name": "Menu", "transform": {"position": [0, 0, 2], "scale": 0.01},
   "components": [{"type": "RectTransform", "settings": {"sizeDelta": [400, 300]}},
                  {"type": "Canvas", "settings": {"renderMode": "WorldSpace"}}],
   "children": [
     {"name": "Play Button", "components": [{"type": "RectTransform", "settings": {"anchoredPosition": [-100, 0], "sizeDelta": [50, 50]}},
                                             {"type": "Image"}, {"type": "Button"}]},
     {"name": "Zvuk", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [50, 50]}},
                                      {"type": "Image"}, {"type": "Toggle", "settings": {"isOn": false}}]},
     {"name": "Zamceno", "components": [{"type": "RectTransform", "settings": {"anchoredPosition": [100, 0], "sizeDelta": [50, 50]}},
                                         {"type": "Image"}, {"type": "Button", "settings": {"interactable": false}}]},
     {"name": "Hlasitost", "components": [{"type": "RectTransform", "settings": {"anchoredPosition": [0, 60], "sizeDelta": [50, 50]}},
                                           {"type": "Image"},
                                           {"type": "Slider", "settings": {"minValue": 0, "maxValue": 5, "wholeNumbers": true, "value": 4}}]}]}
])";

// The controller turned (Euler degrees) so that its anchor, at the head,
// points at (x, y) on the menu 2 m ahead.
nlohmann::json Miri(float x, float y) {
    constexpr float kStupne = 180.f / 3.14159265f;
    // Yaw turns the aim sideways: x = -1 at 2 m gives atan2(-1, 2), about -26.6 degrees.
    const float yaw = std::atan2(x, 2.f) * kStupne;
    // Pitch is measured against the ground distance after the yaw, hypot(x, 2), not the plain 2 m,
    // so off-centre points are hit too. The minus makes upward aim negative: y = 0.6 at x = 0
    // gives about -16.7 degrees.
    const float pitch = -std::atan2(y, std::hypot(x, 2.f)) * kStupne;
    return {pitch, yaw, 0.f};
}
// Turned away from the menu.
const nlohmann::json kJinam = {0.f, 90.f, 0.f};

// Boots kScena, or a variant of it, with scripted input. Call Spust first, since Kamera() and
// Ovladac() dereference what the booted scene holds. Spust runs no frame itself, so the test's
// first Step is frame 1 and an event at frame 3 shows after the third Step.
class VRKameraTest : public ::testing::Test {
protected:
    void SetUp() override { pondhop::test::NovyBehVR(); }
    // The mode is a static that outlives the test, so it is put back to off for whichever test
    // runs next in this process.
    void TearDown() override { VR_System::vr = VR_System::VR::Vypnuto; }

    void Spust(VR_System::VR mod, const nlohmann::json& udalosti, const std::string& scena = kScena) {
        VR_System::vr = mod;
        content.WriteProject({"Init"});
        content.WriteScene("Init", scena);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        // The previous scenario has been replaced by now, so swapping the timeline here cannot
        // pull it from under a runtime still reading it.
        casovaOsa = std::make_unique<pf::InputTimelineLoad>(
            pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", udalosti}}, "vr.json"));
        ASSERT_TRUE(casovaOsa->timeline) << (casovaOsa->errors.empty() ? "" : casovaOsa->errors[0]);
        scenario->Runtime().GetInput().AddSource(*casovaOsa->timeline);
    }

    VR_Kamera& Kamera() { return *VR_Kamera::instance; }
    template <class T>
    T& Ovladac(const char* cesta) {
        return *pf::Find(cesta)->GetComponent<T>();
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pf::InputTimelineLoad> casovaOsa;  // outlives the scenario that reads it
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

// One letter per frame: D pressed, N released, H held, - none.
std::string Stisky(pondhop::test::Scenario& s, VR_Kamera& k, int snimku) {
    std::string stopa;
    for (int i = 0; i < snimku; ++i) {
        s.Step();
        std::string snimek;
        // The three flags are read independently, so one frame can carry several letters: the
        // frame in which a press begins is both down and held and reads DH.
        snimek += k.StisknutiVRTlacitkaDolu() ? "D" : "";
        snimek += k.StisknutiVRTlacitkaNahoru() ? "N" : "";
        snimek += k.StisknutiVRTlacitkaDrzeni() ? "H" : "";
        stopa += (snimek.empty() ? "-" : snimek) + " ";
    }
    return stopa;
}

// A tap scripted with press is down and held in frame 3 and up in frame 4, giving DH then N. The
// trigger down at 3 and up at 6 gives DH, H, H, N: the release frame no longer counts as held.
TEST_F(VRKameraTest, PressesAreClassifiedDownHeldUpEachForExactlyTheirFrames) {
    const struct {
        const char* popis;
        nlohmann::json udalosti;
        std::string stopa;
    } pripady[] = {
        {"main button tapped", {{{"frame", 3}, {"controller", "One"}, {"press", true}}}, "- - DH N - - "},
        {"trigger held three frames",
         {{{"frame", 3}, {"controller", "Trigger"}, {"down", true}},
          {{"frame", 6}, {"controller", "Trigger"}, {"down", false}}},
         "- - DH H H N - "},
        {"back button is no VR press",
         {{{"frame", 3}, {"controller", "Back"}, {"press", true}}},
         "- - - - - - - "},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        Spust(VR_System::VR::OculusGo, p.udalosti);
        // Seven frames are run, but the trace is cut to the expected length: the first case lists
        // six groups, so its seventh frame is not compared.
        EXPECT_EQ(Stisky(*scenario, Kamera(), 7).substr(0, p.stopa.size()), p.stopa);
        // Destroyed before the next Spust, which would otherwise build the new scenario while the
        // old one still lived, as make_unique runs before the assignment.
        scenario.reset();
    }
}

TEST_F(VRKameraTest, TheBackButtonIsReportedForTheFrameItWentDown) {
    Spust(VR_System::VR::OculusGo, {{{"frame", 3}, {"controller", "Back"}, {"down", true}},
                                    {{"frame", 6}, {"controller", "Back"}, {"down", false}}});
    std::string stopa;
    for (int i = 0; i < 7; ++i) {
        scenario->Step();
        // Read from the adapter, not the camera. The flag marks the edge: down at 3 and released
        // at 6 gives a single Z in the third place, with nothing for the frames it is held or let
        // go.
        stopa += pondhop::VR_Kontroler::instance->StisknutiVRTlacitkaZpet() ? "Z" : "-";
    }
    EXPECT_EQ(stopa, "--Z----");
}

TEST_F(VRKameraTest, PhoneViewerTapsCountOnlyInTheMiddleOfTheScreen) {
    // Starts over as a phone, replacing the run SetUp began. This comes before the width is read,
    // because the touch positions are fractions of it.
    pondhop::test::NovyBehVR("phone");
    const float sirka = static_cast<float>(pf::Screen::Width());
    const struct {
        float podil;
        bool stisk;
    } pripady[] = {{0.05f, false}, {0.5f, true}, {0.95f, false}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.podil);
        Spust(VR_System::VR::GoogleVRTlacitkove,
              {{{"frame", 3}, {"touch", 0}, {"phase", "began"}, {"position", {sirka * p.podil, 100}}},
               {{"frame", 4}, {"touch", 0}, {"phase", "ended"}}});
        const std::string stopa = Stisky(*scenario, Kamera(), 5);
        EXPECT_EQ(stopa.find('D') != std::string::npos, p.stisk) << stopa;
        EXPECT_EQ(stopa.find('N') != std::string::npos, p.stisk) << stopa;
        scenario.reset();
    }
}

// One timeline drives three controls in turn: aim at frame 2 and press at 5 for Play Button, aim
// at 8 and trigger at 10 for Zvuk, aim at 13 and press at 15 for Zamceno, then turn away at 18.
// The steps add up to frames 1, 4, 7, 12, 17 and 20, so each group of checks falls after the event
// it tests and before the next one.
TEST_F(VRKameraTest, TheControllerPointerClicksButtonsAndTogglesButNotADisabledButton) {
    Spust(VR_System::VR::OculusGo, {{{"frame", 2}, {"controllerRotation", Miri(-1.f, 0.f)}},
                                    {{"frame", 5}, {"controller", "One"}, {"press", true}},
                                    {{"frame", 8}, {"controllerRotation", Miri(0.f, 0.f)}},
                                    {{"frame", 10}, {"controller", "Trigger"}, {"press", true}},
                                    {{"frame", 13}, {"controllerRotation", Miri(1.f, 0.f)}},
                                    {{"frame", 15}, {"controller", "One"}, {"press", true}},
                                    {{"frame", 18}, {"controllerRotation", kJinam}}});
    int kliky = 0;
    int zamcene = 0;
    Ovladac<pf::Button>("Menu/Play Button").onClick.AddListener([&] { ++kliky; });
    Ovladac<pf::Button>("Menu/Zamceno").onClick.AddListener([&] { ++zamcene; });
    scenario->Step();
    Kamera().ZobrazKurzor(true);

    scenario->Step(3);
    ASSERT_NE(Kamera().SelectableVybrane(), nullptr);
    EXPECT_EQ(Kamera().SelectableVybrane()->Name(), "Play Button");
    EXPECT_EQ(pf::EventSystem::Current()->CurrentSelectedGameObject(), pf::Find("Menu/Play Button"));
    EXPECT_EQ(kliky, 0) << "a button mode waits for the press";
    scenario->Step(3);
    EXPECT_EQ(kliky, 1);

    scenario->Step(5);
    EXPECT_TRUE(Ovladac<pf::Toggle>("Menu/Zvuk").IsOn()) << "the trigger flips the toggle";
    EXPECT_EQ(kliky, 1);

    scenario->Step(5);
    // By now the pointer has moved from Zvuk to Zamceno, so a null selection also shows that the
    // earlier control was let go.
    EXPECT_EQ(Kamera().SelectableVybrane(), nullptr) << "a control that is not interactable is not selected";
    EXPECT_EQ(zamcene, 0);

    scenario->Step(3);
    EXPECT_EQ(Kamera().SelectableVybrane(), nullptr);
    EXPECT_EQ(pf::EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
}

// The slider sits 60 units up on a menu scaled by 0.01, hence the aim at y = 0.6. Its value goes
// from 4 to 5 after the press at frame 4 and to 0 after the press at frame 6; the checks fall at
// frames 5 and 7.
TEST_F(VRKameraTest, ASliderStepsByAWholeNumberAndWrapsFromItsMaximum) {
    Spust(VR_System::VR::OculusGo, {{{"frame", 2}, {"controllerRotation", Miri(0.f, 0.6f)}},
                                    {{"frame", 4}, {"controller", "One"}, {"press", true}},
                                    {{"frame", 6}, {"controller", "One"}, {"press", true}}});
    scenario->Step();
    Kamera().ZobrazKurzor(true);
    pf::Slider& hlasitost = Ovladac<pf::Slider>("Menu/Hlasitost");
    scenario->Step(4);
    EXPECT_EQ(hlasitost.Value(), 5.f) << "range 5 steps by 1";
    scenario->Step(2);
    EXPECT_EQ(hlasitost.Value(), 0.f) << "from the maximum to the minimum";
}

// No press is scripted, so the click has to come from dwelling. With the aim set at frame 2, 1.9 s
// is still too short and 0.2 s more is enough, which puts the dwell time at roughly 2 s. The count
// of 1 also shows that the dwell does not fire again in that span.
TEST_F(VRKameraTest, InAButtonlessModeDwellingActivatesAfterTheReticleTime) {
    Spust(VR_System::VR::GoogleVRBezTlacitek, {{{"frame", 2}, {"controllerRotation", Miri(-1.f, 0.f)}}});
    int kliky = 0;
    Ovladac<pf::Button>("Menu/Play Button").onClick.AddListener([&] { ++kliky; });
    scenario->Step();
    Kamera().ZobrazKurzor(true);
    scenario->StepSeconds(1.9);
    EXPECT_EQ(kliky, 0);
    scenario->StepSeconds(0.2);
    EXPECT_EQ(kliky, 1);
}

TEST_F(VRKameraTest, ThePointerWaitsForALateControllerAndFollowsItsHand) {
    Spust(VR_System::VR::OculusGo,
          {{{"frame", 0}, {"controllerConnected", false}}, {{"frame", 6}, {"controllerConnected", true}}});
    pf::LogCapture log;
    scenario->Step(3);
    EXPECT_TRUE(log.Contains("VR Kamera [Oculus Go]: Nemam kontroler, cekam ..."));
    EXPECT_FALSE(Kamera().Init());
    // Asking for the pointer while no controller is there must not move the reticle: it stays a
    // child of the head until a hand can take it.
    Kamera().ZobrazKurzor(true);
    EXPECT_EQ(pf::Find("Rig/Hlava/Reticle")->GetTransform().Parent(), &pf::Find("Rig/Hlava")->GetTransform());

    scenario->Step(5);
    EXPECT_TRUE(Kamera().Init());
    EXPECT_TRUE(log.Contains("VR Kamera [Oculus Go]: Mam pravy kontroler"));
    EXPECT_EQ(Kamera().StranaOvladace(), VR_Kamera::StranaOvladaceNastaveni::Prava);
    EXPECT_NE(pf::Find("Rig/RightHandAnchor/Reticle"), nullptr) << "the reticle sits on the right hand";
    EXPECT_NE(pf::Find("Rig/RightHandAnchor/Laser"), nullptr);
    // The scene has a Laser under both anchors, so a lookup that finds one hand's and misses the
    // other's tells which beam is showing.
    EXPECT_EQ(pf::Find("Rig/LeftHandAnchor/Laser"), nullptr) << "the beam shows only on the holding hand";
}

TEST_F(VRKameraTest, WithoutAReticleCanvasThePointerStaysOff) {
    Spust(VR_System::VR::OculusGo, nlohmann::json::array());
    // Dropped after the boot and before the first frame, so kScena needs no variant and the canvas
    // is missing at the moment the pointer is asked for.
    Kamera().reticle.canvas = nullptr;
    pf::LogCapture log;
    Kamera().ZobrazKurzor(true);
    EXPECT_TRUE(log.Contains("VR Kurzor nebyl nalezen"));
    EXPECT_FALSE(Kamera().KurzorZobrazen());
}

}  // namespace

namespace {

// Replaces the first occurrence of co and leaves later ones alone. co has to be in the text:
// otherwise find returns npos and replace throws std::out_of_range, which stops the test instead
// of letting it run on an unchanged scene. The text is a copy, so the caller's scene stays as it
// was.
std::string Nahrad(std::string text, const std::string& co, const std::string& cim) {
    text.replace(text.find(co), co.size(), cim);
    return text;
}

TEST_F(VRKameraTest, ShowingThePointerShowsTheModelsOfBothHandControllers) {
    // The pattern is the whole Laser object, because the bare id also occurs earlier, in the laser
    // list of the VR_Kamera settings.
    std::string scena =
        Nahrad(kScena, R"({"id": "laserPrava", "name": "Laser"})",
               R"({"id": "laserPrava", "name": "Laser"}, {"name": "Model", "mesh": {"primitive": "box"}})");
    scena =
        Nahrad(scena, R"({"id": "laserLeva", "name": "Laser"})",
               R"({"id": "laserLeva", "name": "Laser"}, {"name": "Model", "mesh": {"primitive": "box"}})");
    Spust(VR_System::VR::OculusGo, nlohmann::json::array(), scena);
    scenario->Step(2);
    const auto modely = [] {
        return std::vector<bool>{
            pf::Find("Rig/RightHandAnchor/Model")->GetComponent<pf::MeshRenderer>()->Enabled(),
            pf::Find("Rig/LeftHandAnchor/Model")->GetComponent<pf::MeshRenderer>()->Enabled()};
    };
    // Hiding comes first, so that the later true is a change made by ZobrazKurzor and not the
    // state the models started in.
    Kamera().ZobrazKurzor(false);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(modely(), (std::vector<bool>{false, false}));
    Kamera().ZobrazKurzor(true);
    EXPECT_EQ(modely(), (std::vector<bool>{true, true}));
}

TEST_F(VRKameraTest, WithoutTheAdapterOnlyThePhoneViewersScreenButtonPresses) {
    // The pattern takes in the comma after the adapter, so the component list stays valid JSON and
    // the joystick component beside it remains.
    const std::string bezAdapteru = Nahrad(kScena, R"({"type": "VR_Kontroler"}, )", "");
    const struct {
        VR_System::VR vr;
        const char* zarizeni;
        bool stisk;
    } pripady[] = {
        {VR_System::VR::OculusGo, "headset", false},
        {VR_System::VR::GoogleVRTlacitkove, "phone", true},
        {VR_System::VR::OrvinVRTlacitkove, "phone", true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(static_cast<int>(p.vr));
        pondhop::test::NovyBehVR(p.zarizeni);
        const float stred = static_cast<float>(pf::Screen::Width()) / 2.f;
        // All three presses land in the same frame: two on the controller and a touch at
        // mid-screen. Without the adapter the controller's two have nothing to pass them on, so
        // the touch decides, and it counts in the phone modes but not on the headset.
        Spust(p.vr,
              {{{"frame", 3}, {"controller", "One"}, {"press", true}},
               {{"frame", 3}, {"controller", "Trigger"}, {"press", true}},
               {{"frame", 3}, {"touch", 0}, {"phase", "began"}, {"position", {stred, 100}}}},
              bezAdapteru);
        bool stisknuto = false;
        for (int i = 0; i < 6; ++i) {
            scenario->Step();
            // A press is reported as down for one frame, so it is latched across the loop instead
            // of being read once at the end.
            stisknuto = stisknuto || Kamera().StisknutiVRTlacitkaDolu();
        }
        EXPECT_EQ(stisknuto, p.stisk);
        scenario.reset();
    }
}

}  // namespace

namespace {

// Head and hand take turns as the source of the aim: the touchpad tap at frame 5 moves the reticle
// to the head, checked after frame 8, and the trigger at frame 12 brings it back to the hand,
// checked after frame 14.
TEST_F(VRKameraTest, ATapOnTheHeadsetTouchpadPointsWithTheHeadUntilAControllerButton) {
    Spust(VR_System::VR::OculusGo, {{{"frame", 5}, {"headset", "One"}, {"press", true}},
                                    {{"frame", 12}, {"controller", "Trigger"}, {"press", true}}});
    pf::LogCapture log;
    bool hlavniStisk = false;
    for (int i = 0; i < 8; ++i) {
        scenario->Step();
        hlavniStisk = hlavniStisk || pondhop::VR_Kontroler::instance->StisknutiHlavniTlacitkoDolu();
    }
    EXPECT_TRUE(hlavniStisk) << "the tap is the main button";
    EXPECT_TRUE(log.Contains("VR Kamera [Oculus Go]: Pouzivam touchpad (GearVR)"));
    EXPECT_NE(pf::Find("Rig/Hlava/Reticle"), nullptr) << "the reticle follows the head";
    scenario->Step(6);
    EXPECT_NE(pf::Find("Rig/RightHandAnchor/Reticle"), nullptr)
        << "back on the hand after a controller button";
}

TEST_F(VRKameraTest, TheHeadsetTouchpadsBackButtonIsTheBackFlag) {
    Spust(VR_System::VR::OculusGo, {{{"frame", 4}, {"headset", "Back"}, {"press", true}}});
    bool zpet = false;
    for (int i = 0; i < 6; ++i) {
        scenario->Step();
        zpet = zpet || pondhop::VR_Kontroler::instance->StisknutiVRTlacitkaZpet();
    }
    EXPECT_TRUE(zpet);
}

}  // namespace

namespace {

// The Rift's controller models follow the pointer only with schovejKontroler;
// the Pico's beams show with the pointer in the Pico mode.
TEST_F(VRKameraTest, RiftModelsHideWithThePointerOnlyWhenAskedAndPicoBeamsFollowIt) {
    // The inner replacement adds the Rift and Pico settings in front of oculusGO, the outer one
    // adds the objects they point to. SCHOVEJ is a bare word, so the text is not valid JSON until
    // the loop puts true or false in its place.
    const std::string rig = Nahrad(
        Nahrad(kScena, R"("oculusGO": {)",
               R"("oculusRift": {"rightHandAnchor": "@rift", "schovejKontroler": SCHOVEJ},
                  "picoVR": {"laser": ["@picoLaser"]}, "oculusGO": {)"),
        R"({"name": "EventSystem")",
        R"({"id": "rift", "name": "Rift Ruka", "children": [{"name": "Model", "mesh": {"primitive": "box"}}]},
           {"id": "picoLaser", "name": "Pico Laser"},
           {"name": "EventSystem")");
    // The third case shows that schovejKontroler also hides the Rift model in the Pico mode, so
    // the setting is not tied to the Rift mode.
    const struct {
        VR_System::VR vr;
        const char* schovej;
        bool modelSkryty;  // after ZobrazKurzor(false)
    } pripady[] = {
        {VR_System::VR::OculusRift, "true", true},
        {VR_System::VR::OculusRift, "false", false},
        {VR_System::VR::PicoVR, "true", true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.schovej) + " " + std::to_string(static_cast<int>(p.vr)));
        pondhop::test::NovyBehVR();
        Spust(p.vr, nlohmann::json::array(), Nahrad(rig, "SCHOVEJ", p.schovej));
        scenario->Step(2);
        pf::MeshRenderer& model = *pf::Find("Rift Ruka/Model")->GetComponent<pf::MeshRenderer>();
        // Taken while the beam is still shown and kept, so that its state can be read after hiding
        // without another lookup by path.
        const pf::Ref<pf::GameObject> laser = pf::Find("Pico Laser");
        Kamera().ZobrazKurzor(false);
        EXPECT_EQ(model.Enabled(), !p.modelSkryty);
        // In the two Rift cases hiding the pointer must leave the Pico beam as it is.
        EXPECT_EQ(laser->ActiveSelf(), p.vr != VR_System::VR::PicoVR)
            << "the Pico beam hides with the pointer";
        Kamera().ZobrazKurzor(true);
        EXPECT_TRUE(model.Enabled());
        EXPECT_TRUE(laser->ActiveSelf());
        scenario.reset();
    }
}

}  // namespace

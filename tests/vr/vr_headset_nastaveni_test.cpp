// Headset settings: the display rate toggle and the eye-buffer scale slider.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_widgets.h"
#include "support/scenario.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_oculus_nastaveni.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace pondhop::test {
namespace {

using VR = VR_System::VR;

// The VR settings panel: a VR camera rig, the rate toggle and text, the scale slider (0.5…1.5) and text.
constexpr const char* kPanel = R"([
  {"name": "Dialogy", "components": [{"type": "DialogManager"}]},
  {"id": "hlava", "name": "Rig", "components": [{"type": "Camera"}, {"type": "VR_Kamera", "settings": {"kamera": "@hlava#Camera"}}]},
  {"id": "nastaveni", "name": "Nastaveni", "components": [
     {"type": "VR_OculusNastaveni", "settings": {"frekvence": {"toggle": "@toggle#Toggle", "hodnota": "@frekvence#Text"}}},
     {"type": "VR_RenderScaleNastaveni", "settings": {"slider": "@slider#Slider", "text": "@scale#Text"}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"id": "toggle", "name": "Frekvence Toggle", "components": [{"type": "Image"}, {"type": "Toggle", "settings": {
        "isOn": false, "onValueChanged": [{"target": "@nastaveni#VR_OculusNastaveni", "method": "ProvedNejvyssiFrekvenciToggle"}]}}]},
     {"id": "frekvence", "name": "Frekvence", "components": [{"type": "Text"}]},
     {"id": "slider", "name": "Scale Slider", "components": [{"type": "Image"}, {"type": "Slider", "settings": {
        "minValue": 0.5, "maxValue": 1.5, "value": 1,
        "onValueChanged": [{"target": "@nastaveni#VR_RenderScaleNastaveni", "method": "ProvedSlider"}]}}]},
     {"id": "scale", "name": "Scale", "components": [{"type": "Text"}]}]}])";

// Starts from the stock headset profile and replaces only the supported rates and the current one.
// The list may be empty, which stands for a headset that reports no rates.
pf::XrProfile Headset(std::vector<float> frekvence, float soucasna) {
    pf::XrProfile p = pf::XrProfile::For(*pf::DeviceProfile::ByName("headset"));
    p.refreshRates = std::move(frekvence);
    p.refreshRate = soucasna;
    return p;
}

// Boots the settings panel under a chosen VR mode and headset profile. Spust keeps the preferences
// and the static starting rate, so calling it twice in a test acts as a second start by the same
// player; NovyBehVR begins a fresh run.
class HeadsetNastaveniTest : public ::testing::Test {
protected:
    void SetUp() override {
        NovyBehVR("headset");
        // A static member that keeps the first rate found in the run. Without the reset, a rate
        // found by an earlier test would be the one restored here.
        VR_OculusNastaveni::defaultniFrekvence = 0.f;
    }
    void TearDown() override {
        scenario.reset();
        VR_System::vr = VR::Vypnuto;
    }
    void Spust(VR vr, const pf::XrProfile& xr, const std::string& udalosti = "[]") {
        scenario.reset();
        // The profile and the mode must both be in place before Boot, because the panel reads them
        // while it starts.
        pf::detail::ResetXr(xr);
        VR_System::vr = vr;
        content.WriteProject({"Init", "Nastaveni"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Nastaveni", kPanel);
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": )" + udalosti + "}"), "vstup.json");
        ASSERT_TRUE(load.timeline) << load.errors.front();
        timeline.emplace(std::move(*load.timeline));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Nastaveni"));
        scenario->Runtime().GetInput().AddSource(*timeline);
        scenario->Step(3);
    }
    template <class T>
    static T& Na(const char* rodic, const char* jmeno) {
        // Goes through the parent's transform so that a hidden child is found as well. Both the
        // child and its component must exist, since the results are dereferenced directly.
        return *pf::Find(rodic)->GetTransform().Find(jmeno)->GetGameObject().GetComponent<T>();
    }
    static std::string Text(const char* jmeno) { return Na<pf::Text>("/Canvas", jmeno).text; }

    TempContent content;
    std::optional<pf::InputTimeline> timeline;
    std::unique_ptr<Scenario> scenario;
};

TEST_F(HeadsetNastaveniTest, TheHighestRateIsTheDefaultAndSwitchingItOffRestoresTheRateFoundAtStart) {
    pf::LogCapture log;
    // The scene's toggle is off and nothing is stored yet, so the 72 Hz and the switched-on toggle
    // checked below come from the first-start default and not from the scene.
    Spust(VR::OculusGo, Headset({60.f, 72.f}, 60.f),
          R"([{"frame": 10, "click": "/Canvas/Frekvence Toggle"}])");
    EXPECT_TRUE(log.Contains("VR Oculus Init"));
    EXPECT_TRUE(log.Contains("Frekvence nejvyssi: 72"));
    EXPECT_FLOAT_EQ(pf::Headset::DisplayFrequency(), 72.f);
    EXPECT_EQ(Text("Frekvence"), "72Hz");
    EXPECT_EQ(pf::Prefs().GetInt("VROculusNejvyssiFrekvence", -1), 1);
    EXPECT_EQ(pf::Prefs().GetInt("VROculusNejvyssiFrekvence_defaultNastavena", -1), 1);
    EXPECT_TRUE(Na<pf::Toggle>("/Canvas", "Frekvence Toggle").IsOn());

    // Together with the three frames in Spust this passes the click on frame 10, which switches
    // the toggle off and returns to the 60 Hz found at the start.
    scenario->Step(10);
    EXPECT_TRUE(log.Contains("Frekvence puvodni: 60"));
    EXPECT_FLOAT_EQ(pf::Headset::DisplayFrequency(), 60.f);
    EXPECT_EQ(Text("Frekvence"), "60Hz");
    EXPECT_EQ(pf::Prefs().GetInt("VROculusNejvyssiFrekvence", -1), 0);

    // The next start keeps the player's choice, and the rate found first in the run.
    log.Clear();
    // No fresh run in between, so the stored 0 and the recorded 60 both survive. The profile now
    // starts at 72, which separates the two cases: 60 can only come from the first start.
    Spust(VR::OculusGo, Headset({60.f, 72.f}, 72.f));
    EXPECT_FALSE(Na<pf::Toggle>("/Canvas", "Frekvence Toggle").IsOn());
    EXPECT_TRUE(log.Contains("Frekvence puvodni: 60"));
    EXPECT_FLOAT_EQ(pf::Headset::DisplayFrequency(), 60.f);
}

TEST_F(HeadsetNastaveniTest, AHeadsetWithOneRateKeepsItAndSaysSo) {
    for (const std::vector<float>& frekvence : {std::vector<float>{72.f}, std::vector<float>{}}) {
        SCOPED_TRACE(frekvence.size());
        // Each pass needs its own fresh run, otherwise the choice switched off in the first pass
        // would be flipped back on in the second.
        NovyBehVR("headset");
        VR_OculusNastaveni::defaultniFrekvence = 0.f;
        pf::LogCapture log;
        // With no rates listed the headset reports 0 as its current rate, and the last check
        // expects that to stay untouched too.
        const float soucasna = frekvence.empty() ? 0.f : 72.f;
        Spust(VR::OculusGo, Headset(frekvence, soucasna),
              R"([{"frame": 10, "click": "/Canvas/Frekvence Toggle"}])");
        scenario->Step(10);
        // The fallback of -1 tells a stored 0 apart from a missing value.
        EXPECT_EQ(pf::Prefs().GetInt("VROculusNejvyssiFrekvence", -1), 0) << "the choice still flips";
        EXPECT_TRUE(
            log.Contains("DialogManager: " + GUILokalizaceManager::LokalizaceZarizeniNeniPodporovano()));
        EXPECT_FALSE(log.Contains("Frekvence nejvyssi"));
        EXPECT_FALSE(log.Contains("Frekvence puvodni"));
        EXPECT_FLOAT_EQ(pf::Headset::DisplayFrequency(), soucasna);
    }
}

TEST_F(HeadsetNastaveniTest, TheSliderSnapsNearOneAndShowsPerCent) {
    const struct {
        // The position set on the slider; the second field is the scale expected after snapping.
        // 0.99 and 1.0199 are pulled to 1, while 0.98 is already far enough away to stay as it is.
        float hodnota;
        float meritko;
        const char* text;
    } pripady[] = {
        {0.99f, 1.f, "100%"}, {1.0199f, 1.f, "100%"}, {0.98f, 0.98f, "98%"},
        {1.2f, 1.2f, "120%"}, {0.5f, 0.5f, "50%"},
    };
    Spust(VR::OculusGo, Headset({60.f, 72.f}, 72.f));
    EXPECT_EQ(Text("Scale"), "100%");
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hodnota);
        // Raises onValueChanged, so ProvedSlider does the snapping, applies the scale, stores it
        // and rewrites the text.
        Na<pf::Slider>("/Canvas", "Scale Slider").SetValue(p.hodnota);
        EXPECT_FLOAT_EQ(pf::XR::EyeTextureResolutionScale(), p.meritko);
        // The snapped value is what gets stored: a slider at 0.99 must leave 1 behind, not 0.99.
        EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("VRRenderScale_Nastaveni", -1.f), p.meritko);
        EXPECT_EQ(Text("Scale"), p.text);
    }
}

TEST_F(HeadsetNastaveniTest, AStoredScaleIsAppliedAtStartOnlyWhenItIsUsable) {
    // NaN compares false with everything, so limiting it to the slider's range would not reliably
    // catch it. It needs a check of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float ulozeno;
        float meritko;
        // True where the stored value is rejected with a logged line naming its key. Positive
        // values outside the range are only clamped, without a line: 5 becomes 1.5 and 0.2 becomes
        // 0.5. Zero, negative numbers and NaN fall back to 1.
        bool zalogovano;
    } pripady[] = {
        {0.7f, 0.7f, false}, {5.f, 1.5f, false}, {0.2f, 0.5f, false},
        {0.f, 1.f, true},    {-1.f, 1.f, true},  {nan, 1.f, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.ulozeno);
        NovyBehVR("headset");
        // Set after the fresh run has begun and before Spust, because the panel reads the stored
        // scale only while starting.
        pf::Prefs().SetFloat("VRRenderScale_Nastaveni", p.ulozeno);
        pf::LogCapture log;
        Spust(VR::OculusGo, Headset({60.f, 72.f}, 72.f));
        EXPECT_FLOAT_EQ(pf::XR::EyeTextureResolutionScale(), p.meritko);
        // The slider has to show the scale in use, not the stored one: after a stored 5 it stands
        // at 1.5.
        EXPECT_FLOAT_EQ(Na<pf::Slider>("/Canvas", "Scale Slider").Value(), p.meritko);
        EXPECT_EQ(log.Contains("VRRenderScale_Nastaveni"), p.zalogovano);
    }
}

TEST_F(HeadsetNastaveniTest, TheSliderIsHiddenOnPicoAndOutsideVr) {
    for (VR vr : {VR::PicoVR, VR::Vypnuto}) {
        SCOPED_TRACE(static_cast<int>(vr));
        // The profile is the same in all three boots, so the VR mode alone decides whether the
        // slider shows.
        Spust(vr, Headset({60.f, 72.f}, 72.f));
        // Looked up through the canvas transform, because pf::Find would return null for the
        // hidden slider.
        EXPECT_FALSE(pf::Find("/Canvas")->GetTransform().Find("Scale Slider")->GetGameObject().ActiveSelf());
    }
    Spust(VR::OculusQuest, Headset({60.f, 72.f}, 72.f));
    EXPECT_TRUE(pf::Find("/Canvas/Scale Slider"));
}

TEST_F(HeadsetNastaveniTest, AScriptedSliderClickStoresTheScale) {
    Spust(VR::OculusGo, Headset({60.f, 72.f}, 60.f), R"([{"frame": 8, "click": "/Canvas/Scale Slider"}])");
    // Runs to about frame 11, past the click on frame 8. The resulting 1.1 lies outside the zone
    // that snaps to 1, so the step is kept.
    scenario->Step(8);
    // A click steps a tenth of the range: 1 → 1.1.
    EXPECT_NEAR(pf::Prefs().GetFloat("VRRenderScale_Nastaveni", -1.f), 1.1f, 1e-5f);
    EXPECT_EQ(Text("Scale"), "110%");
}

}  // namespace
}  // namespace pondhop::test

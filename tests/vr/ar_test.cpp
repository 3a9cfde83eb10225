// AR placement: the set-up with AR on and off, the tracking state and its
// visualisation, placing by a tap on the tracked surface, scale and turn
// about the reference point, the remembered point and the stored scale.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_widgets.h"
#include "support/scenario.h"
#include "vr/ar_meritko.h"
#include "vr/ar_nastaveni.h"
#include "vr/ar_point_cloud.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace pondhop::test {
namespace {

// Given in order, leaving out the ones at their defaults.
struct Scena {
    // The three strings are pasted into the scene JSON, which is why the struct takes raw
    // fragments: an empty one adds nothing, and a non-empty one must end in a comma because a
    // fixed key or object always follows it.
    Scena(std::string meritko = "", std::string pointCloud = "", bool reference = true,
          std::string kamera = "[45, 0, 0]", std::string objekty = "")
        : meritko(std::move(meritko)),
          pointCloud(std::move(pointCloud)),
          reference(reference),
          kamera(std::move(kamera)),
          objekty(std::move(objekty)) {}

    std::string meritko;     // extra AR_Meritko settings, each followed by ","
    std::string pointCloud;  // extra AR_PointCloud settings, each followed by ","
    bool reference;          // the level has its reference point
    std::string kamera;      // the AR camera's rotation (default 45° down)
    std::string objekty;     // extra objects, each followed by ","
};

// The AR camera sits 1.5 m above the surface and 2 m behind the offset
// origin; looking 45° down, the screen centre meets the surface at z = -0.5.
std::string Objekty(const Scena& s) {
    // The rig, the AR light, the point cloud, the plane visualiser and the search hint all start
    // inactive, so a test that finds one active knows the code under test switched it on. "@id"
    // points at the object with that id and "#Type" at one of its components. Both sliders call
    // back into AR_Meritko, so setting a slider value in a test runs the same handler as a
    // player's drag.
    return R"([{"name": "AR", "components": [
      {"type": "AR_Nastaveni", "settings": {"komponenty": {"ARCore": {"ARCoreDevice": "@rig", "ostatni": ["@arOstatni"]}},
         "UI": {"hledamTracky": "@hledam", "hledamSchovej": ["@hud"]}}},
      {"type": "AR_Meritko", "settings": {)" +
           s.meritko + R"("nazevKliceScale": "ar_scale",
         "UI": {"aktivaceVyzva": "@vyzva", "scale": "@scale#Slider", "rotace": "@rotace#Slider"}}},
      {"type": "AR_PointCloud", "settings": {)" +
           s.pointCloud + R"("maskaZobrazeniPC": ["UI"],
         "komponenty": {"ARCore": {"pointCloud": "@pc", "trackedPlaneVizualizer": "@tpv"}}}}]},
    {"id": "offset", "name": "AR Offset", "children": [
      {"id": "rig", "name": "ARCore Device", "active": false, "children": [
        {"name": "AR Kamera", "transform": {"position": [0, 1.5, -2], "rotation": )" +
           s.kamera + R"(},
         "components": [{"type": "Camera"}]}]}]},
    {"id": "arOstatni", "name": "AR Svetlo", "active": false},
    {"name": "Flat Kamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    )" +
           (s.reference ? R"({"name": "Reference", "tag": "ARPosun", "transform": {"position": [2, 0, 3]}},)"
                        : "") +
           s.objekty + R"(
    {"id": "pc", "name": "Point Cloud", "active": false},
    {"id": "tpv", "name": "Plane Vizualizer", "active": false},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"id": "hledam", "name": "Hledam", "active": false},
      {"id": "hud", "name": "HUD"},
      {"id": "vyzva", "name": "Vyzva"},
      {"id": "scale", "name": "Scale", "components": [{"type": "Image"}, {"type": "Slider", "settings": {
         "onValueChanged": [{"target": "/AR#AR_Meritko", "method": "ProvedScaleSlider"}]}}]},
      {"id": "rotace", "name": "Rotace", "components": [{"type": "Image"}, {"type": "Slider", "settings": {
         "minValue": -180, "maxValue": 180, "value": 0,
         "onValueChanged": [{"target": "/AR#AR_Meritko", "method": "ProvedRotaciSlider"}]}}]}]}])";
}

// Runs one AR scene at a time. A test describes the scene and its input events, Spust boots it and
// advances three frames, and the test then steps on to the frames it has scripted. Spust may be
// called again within a test; preferences and static members carry over from one boot to the next
// unless the test resets them.
class ARTest : public ::testing::Test {
protected:
    void SetUp() override {
        NovyBehVR("phone");
        // This is a static member, so it outlives the scenario. Left at true by an earlier test,
        // it would let the next scene be placed without its own tap.
        AR_Meritko::predchoziDotykUdelan = false;
        VR_System::ar = VR_System::AR::Zapnuto;
    }
    void TearDown() override {
        // The scenario goes first, so its objects are torn down while the AR mode is still the one
        // they ran under.
        scenario.reset();
        VR_System::ar = VR_System::AR::Vypnuto;
    }
    void Spust(const Scena& s, const std::string& udalosti = "[]") {
        // A previous scenario must end before its scene files are rewritten and before the
        // timeline it was given is replaced further down.
        scenario.reset();
        content.WriteProject({"Init", "AR"});
        content.WriteScene("Init", "[]");
        content.WriteScene("AR", Objekty(s));
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": )" + udalosti + "}"), "vstup.json");
        // The message is evaluated only when the assertion fails, so front() is not called on the
        // empty error list of a good load.
        ASSERT_TRUE(load.timeline) << load.errors.front();
        timeline.emplace(std::move(*load.timeline));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("AR"));
        scenario->Runtime().GetInput().AddSource(*timeline);
        // These three frames count towards the frame numbers in the events: a test that then steps
        // 10 has reached about frame 13.
        scenario->Step(3);
    }
    // A touch at the screen centre on `snimek`, lifted on the next frame.
    static std::string Dotyk(int snimek) {
        // The screen size is read when the test builds its events, which is after SetUp and before
        // the scene boots. Integer division keeps the coordinates whole pixels.
        const std::string stred = "[" + std::to_string(pf::Screen::Width() / 2) + ", " +
                                  std::to_string(pf::Screen::Height() / 2) + "]";
        // Returns two events joined by a comma but without the list brackets, so callers can put
        // other events before or after them. Dotyk(8) gives "began" on frame 8 and "ended" on
        // frame 9.
        return R"({"frame": )" + std::to_string(snimek) + R"(, "touch": 0, "phase": "began", "position": )" +
               stred + R"(}, {"frame": )" + std::to_string(snimek + 1) +
               R"(, "touch": 0, "phase": "ended", "position": )" + stred + "}";
    }
    // This and the next two accessors need a booted scene that holds the component. Call them
    // again after each Spust or scene load instead of keeping the reference, because the instance
    // belongs to the scene that was running.
    AR_Meritko& M() { return *AR_Meritko::instance; }
    AR_Nastaveni& N() { return *AR_Nastaveni::instance; }
    AR_PointCloud& PC() { return *AR_PointCloud::instance; }
    // The parent has to be active, since pf::Find passes over inactive objects; the child is
    // looked up through the transform, which also finds it while inactive. The result is the
    // object's own flag, not whether its parents are active too.
    static bool Aktivni(const char* rodic, const char* jmeno) {
        return pf::Find(rodic)->GetTransform().Find(jmeno)->GetGameObject().ActiveSelf();
    }
    // A root object by name, also while inactive.
    static bool Aktivni(const char* koren) {
        for (const pf::GameObject* o : pf::RootObjects()) {
            if (o->Name() == koren) {
                return o->ActiveSelf();
            }
        }
        // Without this failure a misspelt name would return false and quietly satisfy every
        // EXPECT_FALSE that uses it.
        ADD_FAILURE() << "no root object " << koren;
        return false;
    }
    pf::Vector3 Reference() { return pf::FindWithTag("ARPosun")->GetTransform().Position(); }
    // Compares each axis by itself, so a failure shows which one is off. The tolerance absorbs the
    // rounding that the rig's scaling and turning bring in.
    static void Blizko(pf::Vector3 a, pf::Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }

    // Members are destroyed in reverse order, so the scenario would go before the timeline it
    // reads and the directory it was booted from. Keep it declared last.
    TempContent content;
    std::optional<pf::InputTimeline> timeline;
    std::unique_ptr<Scenario> scenario;
};

TEST_F(ARTest, WithArOffTheRigStaysHiddenAndTheFlatCameraOn) {
    // Overrides the mode from SetUp, and must come before Spust because the scene acts on it while
    // starting.
    VR_System::ar = VR_System::AR::Vypnuto;
    pf::LogCapture log;
    Spust({});
    EXPECT_FALSE(Aktivni("/AR Offset", "ARCore Device"));
    EXPECT_FALSE(Aktivni("AR Svetlo"));
    // pf::Find returns only active objects, so a result here already proves that the flat camera
    // was left on.
    EXPECT_TRUE(pf::Find("/Flat Kamera"));
    EXPECT_FALSE(log.Contains("AR: "));
    EXPECT_EQ(N().ARKamera(), nullptr);
}

TEST_F(ARTest, SearchingThenTrackingThenPlacedByATapOnTheSurface) {
    pf::LogCapture log;
    // The count runs on across tests, so the check further down compares against this starting
    // value.
    const int vibrace = pf::VibrationCount();
    // The click on frame 20 is listed before the tap on frame 15; the checks below expect the
    // frame numbers, not the list order, to decide what happens first.
    Spust({}, R"([{"frame": 10, "arTracking": true}, {"frame": 20, "click": "/Canvas/Scale"}, )" + Dotyk(15) +
                  "]");
    EXPECT_TRUE(Aktivni("/AR Offset", "ARCore Device"));
    EXPECT_TRUE(Aktivni("AR Svetlo"));
    EXPECT_FALSE(Aktivni("Flat Kamera"));
    EXPECT_TRUE(log.Contains("AR: Hledam tracky ..."));
    EXPECT_TRUE(log.Contains("PointCloud: Zobrazuji"));
    EXPECT_TRUE(Aktivni("/Canvas", "Hledam"));
    EXPECT_FALSE(Aktivni("/Canvas", "HUD"));
    EXPECT_FALSE(Aktivni("/Canvas", "Vyzva"));
    EXPECT_TRUE(Aktivni("Point Cloud") && Aktivni("Plane Vizualizer"));
    EXPECT_EQ(N().ARKamera()->cullingMask.bits, 1u << 5) << "the UI layer while the visualisation shows";

    // Reaches about frame 13: past the tracking event on frame 10 but short of the tap on frame
    // 15, so tracking is on and nothing is placed yet.
    scenario->Step(10);
    EXPECT_TRUE(log.Contains("AR: Nasel jsem tracky"));
    EXPECT_TRUE(N().Trackuji());
    EXPECT_FALSE(Aktivni("/Canvas", "Hledam"));
    EXPECT_TRUE(Aktivni("/Canvas", "HUD"));
    EXPECT_TRUE(Aktivni("/Canvas", "Vyzva")) << "the tap prompt while tracking";
    EXPECT_FALSE(M().posunuto);

    // Three more frames take in the tap on frame 15.
    scenario->Step(3);
    ASSERT_TRUE(M().posunuto);
    EXPECT_EQ(pf::VibrationCount(), vibrace + 1);
    EXPECT_TRUE(log.Contains("PointCloud: Schovavam prioritne"));
    EXPECT_FALSE(Aktivni("Point Cloud"));
    EXPECT_FALSE(Aktivni("/Canvas", "Vyzva"));
    EXPECT_EQ(N().ARKamera()->cullingMask.bits, pf::LayerMask::Everything().bits);
    // The tapped point (tracking space) now lies on the reference point, the rig 30 times larger.
    const pf::Transform& offset = *N().AROffsetTransform();
    Blizko(offset.TransformPoint({0.f, 0.f, -0.5f}), Reference());
    EXPECT_NEAR(offset.LossyScale().x, 30.f, 1e-3f);
    EXPECT_FLOAT_EQ(M().posledniScale, 30.f);
    EXPECT_TRUE(AR_Meritko::predchoziDotykUdelan);
    // The slider runs against the scale: 0 stands for 80 and 1 for 10. Scale 30 therefore sits at
    // (80 - 30) / (80 - 10) = 50/70, about 0.714.
    EXPECT_NEAR(pf::Find("/Canvas/Scale")->GetComponent<pf::Slider>()->Value(), 50.f / 70.f, 1e-4f);

    // A click on the slider steps it a tenth; the scale is applied and stored under the scene's key.
    scenario->Step(4);
    // About 0.714 plus the 0.1 step is 0.814, and 80 - 70 * 0.814 gives a scale of about 23.
    const float ocekavane = pf::Mathf::Lerp(80.f, 10.f, 50.f / 70.f + 0.1f);
    EXPECT_NEAR(M().posledniScale, ocekavane, 1e-3f);
    EXPECT_NEAR(pf::Prefs().GetFloat("ar_scale", -1.f), ocekavane, 1e-3f);
}

TEST_F(ARTest, ScaleAndTurnPivotAboutTheReferencePoint) {
    // With the automatic size and turn off, only the explicit calls below change the rig, so the
    // ratios and angles can be checked exactly.
    Spust({R"("velikost": {"automaticky": false}, "rotace": {"automaticky": false}, )"},
          R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
    scenario->Step(10);
    ASSERT_TRUE(M().posunuto);
    const pf::Transform& kamera = *N().ARKameraTransform();
    M().NastavScale(60.f);
    // The camera's distance from the reference point is what shows the pivot: going from 60 to 30
    // must halve this vector exactly. Scaling about the rig's own origin would keep the tapped
    // point off the reference and break the ratio.
    const pf::Vector3 pri60 = kamera.Position() - Reference();
    M().NastavScale(30.f);
    Blizko(kamera.Position() - Reference(), pri60 * 0.5f);
    Blizko(N().AROffsetTransform()->TransformPoint({0.f, 0.f, -0.5f}), Reference());

    const pf::Vector3 predOtocenim = kamera.Position() - Reference();
    M().NastavRotaci(90.f);
    // The turn is still 0 before the call, so setting 90 must rotate the camera's offset from the
    // reference by the full 90° about the vertical axis.
    Blizko(kamera.Position() - Reference(), pf::Quaternion::Euler(0, 90, 0) * predOtocenim);
    EXPECT_FLOAT_EQ(M().posledniRotace, 90.f);
    EXPECT_FLOAT_EQ(pf::Find("/Canvas/Rotace")->GetComponent<pf::Slider>()->Value(), 90.f);
    Blizko(N().AROffsetTransform()->TransformPoint({0.f, 0.f, -0.5f}), Reference());

    pf::LogCapture log;
    // Zero and infinity are each refused with one logged line, and the last valid scale of 30
    // stays in force.
    M().NastavScale(0.f);
    M().NastavScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Count("neplati"), 2);
    EXPECT_FLOAT_EQ(M().posledniScale, 30.f);
}

TEST_F(ARTest, TheSlidersMapOntoTheRigScaleAndStoreIt) {
    Spust({}, R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
    scenario->Step(10);
    // The reference points into the running scene and must not be used once the loop below boots
    // another one.
    pf::Slider& scale = *pf::Find("/Canvas/Scale")->GetComponent<pf::Slider>();
    // SetValue raises onValueChanged, so this goes through ProvedScaleSlider, which applies the
    // scale and also stores it.
    scale.SetValue(0.f);
    EXPECT_FLOAT_EQ(M().posledniScale, 80.f);
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("ar_scale", -1.f), 80.f);
    scale.SetValue(1.f);
    EXPECT_FLOAT_EQ(M().posledniScale, 10.f);
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("ar_scale", -1.f), 10.f);
    pf::Find("/Canvas/Rotace")->GetComponent<pf::Slider>()->SetValue(-45.f);
    // The slider covers -180 to 180, while the turn is kept from 0 up to 360: -45 + 360 = 315.
    EXPECT_FLOAT_EQ(M().posledniRotace, 315.f);

    // The stored choice is used at the next placement, clamped to the slider's range.
    for (const auto& [ulozeno, ocekavano] : {std::pair{10.f, 10.f}, std::pair{500.f, 80.f}}) {
        SCOPED_TRACE(ulozeno);
        pf::Prefs().SetFloat("ar_scale", ulozeno);
        // Forgets the earlier tap, so the new scene waits for its own tap and takes the stored
        // scale at that placement.
        AR_Meritko::predchoziDotykUdelan = false;
        Spust({}, R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
        scenario->Step(10);
        EXPECT_FLOAT_EQ(M().posledniScale, ocekavano);
    }
}

TEST_F(ARTest, BeforePlacementScaleAndTurnAreRefused) {
    Spust({});
    // The capture starts after the boot, so the counts below cover only the three refused calls.
    pf::LogCapture log;
    const pf::Vector3 pred = N().AROffsetTransform()->Position();
    M().NastavScale(60.f);
    M().NastavRotaci(30.f);
    pf::Find("/Canvas/Scale")->GetComponent<pf::Slider>()->SetValue(0.2f);
    // Two refusals: one from the direct NastavScale call and one from the slider's callback, which
    // must not store its value either.
    EXPECT_EQ(log.Count("Nemuzu scale, dokud neposunu"), 2);
    EXPECT_EQ(log.Count("Nemuzu rotovat, dokud neposunu"), 1);
    EXPECT_FALSE(pf::Prefs().HasKey("ar_scale"));
    Blizko(N().AROffsetTransform()->Position(), pred);
    EXPECT_FLOAT_EQ(M().posledniScale, 1.f);
}

TEST_F(ARTest, TheAutomaticTurnFacesTheReferenceAndIsSkippedLookingStraightDown) {
    const std::string otocena =
        R"({"name": "Otocena", "transform": {"position": [2, 0, 3], "rotation": [0, 90, 0]}},)";
    // The target lies at the same spot as the reference point but is turned 90° about the
    // vertical. The camera looks along heading 0, so the automatic turn comes to 90.
    Spust({R"("pozice": {"objekt": "/Otocena"}, )", "", true, "[45, 0, 0]", otocena},
          R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
    scenario->Step(10);
    ASSERT_TRUE(M().posunuto);
    EXPECT_FLOAT_EQ(M().posledniRotace, 90.f);

    AR_Meritko::predchoziDotykUdelan = false;
    // At a pitch of 90° the view direction has no horizontal part and therefore no heading to turn
    // from. The placement still happens, and the turn stays 0.
    Spust({R"("pozice": {"objekt": "/Otocena"}, )", "", true, "[90, 0, 0]", otocena},
          R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
    scenario->Step(10);
    ASSERT_TRUE(M().posunuto);
    EXPECT_FLOAT_EQ(M().posledniRotace, 0.f);
}

TEST_F(ARTest, TrackingFoundTwiceChangesNothingTheSecondTime) {
    Spust({});
    // Starts after the boot because the search at scene start logs the same "Hledam tracky" line,
    // which would make the last count 2.
    pf::LogCapture log;
    N().SetTrackuji(true);
    N().SetTrackuji(true);
    EXPECT_EQ(log.Count("AR: Nasel jsem tracky"), 1);
    N().SetTrackuji(false);
    N().SetTrackuji(false);
    EXPECT_EQ(log.Count("AR: Hledam tracky ..."), 1);
}

TEST_F(ARTest, APriorityShowIsOnlyRemovedByAPriorityHide) {
    Spust({"", "", false});
    // The visualisation is already showing after the boot. Hiding it first makes the priority show
    // below a real change.
    PC().SchovejPointCloud(false);
    pf::LogCapture log;
    PC().ZobrazPointCloud(true);
    EXPECT_TRUE(log.Contains("PointCloud: Zobrazuji prioritne"));
    // A plain hide has to leave a priority show in place; only the call with true further down
    // removes it.
    PC().SchovejPointCloud(false);
    EXPECT_TRUE(PC().zobrazeno);
    EXPECT_TRUE(Aktivni("Point Cloud"));
    PC().SchovejPointCloud(true);
    EXPECT_FALSE(PC().zobrazeno);
    EXPECT_FALSE(Aktivni("Point Cloud"));
    EXPECT_TRUE(log.Contains("PointCloud: Schovavam prioritne"));
}

TEST_F(ARTest, ADelayedHideIsCancelledByALossAndALossShowsTheVisualisationAgain) {
    pf::LogCapture log;
    // No reference point: the placement never starts, so nothing shows with priority.
    Spust({"", "", false}, R"([{"time": 1.0, "arTracking": true}, {"time": 2.0, "arTracking": false},
                                    {"time": 5.0, "arTracking": true}])");
    EXPECT_TRUE(log.Contains("<color=red>AR Meritko: Chybi mi referencni transform!</color>"));
    // About 4.5 s in, the find at 1 s has long passed, so a hide it started would have run unless
    // the loss at 2 s cancelled it. The shorter text searched for also matches "Schovavam
    // prioritne", so neither kind of hide has happened.
    scenario->StepSeconds(4.5);
    EXPECT_FALSE(log.Contains("PointCloud: Schovavam"));
    EXPECT_TRUE(PC().zobrazeno);
    // Reaches about 7 s, which leaves the hide started at 5 s roughly 2 s to run. The delay must
    // be longer than 1 s and shorter than that for both halves of the test to hold.
    scenario->StepSeconds(2.5);
    EXPECT_TRUE(log.Contains("PointCloud: Schovavam"));
    EXPECT_FALSE(PC().zobrazeno);
    EXPECT_FALSE(Aktivni("Plane Vizualizer"));
    EXPECT_EQ(N().ARKamera()->cullingMask.bits, pf::LayerMask::Everything().bits);
}

TEST_F(ARTest, TheRememberedPointPlacesAReloadedSceneUntilItIsReset) {
    Spust({}, R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
    scenario->Step(10);
    ASSERT_TRUE(M().posunuto);
    const pf::Vector3 umisteno = N().AROffsetTransform()->Position();

    // Loads the scene inside the same running scenario, so tracking stays on and the remembered
    // point survives, unlike after a new Spust with the flag cleared.
    pf::SceneManager::LoadScene("AR");
    scenario->Step(3);
    EXPECT_TRUE(M().posunuto) << "placed at once while tracking, without a tap";
    Blizko(N().AROffsetTransform()->Position(), umisteno);

    pf::LogCapture log;
    // The reset has to undo both the remembered point and the placement it caused, which brings
    // the tap prompt back within a few frames.
    M().ProvedResetPredchoziDotyk(true);
    EXPECT_TRUE(log.Contains("AR Meritko: Resetuji pozici dotyku"));
    scenario->Step(5);
    EXPECT_FALSE(AR_Meritko::predchoziDotykUdelan);
    EXPECT_FALSE(M().posunuto);
    EXPECT_TRUE(Aktivni("/Canvas", "Vyzva"));
}

TEST_F(ARTest, APointerPressAtTheCentrePlacesWhenTouchesDoNot) {
    Spust({R"("aktivace": {"dotykem": false, "vibrace": false}, )"},
          R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) +
              R"(, {"frame": 12, "mouseButton": 0, "press": true}])");
    const int vibrace = pf::VibrationCount();
    // Reaches about frame 10, after the touch on frames 8 and 9 but before the pointer press on
    // frame 12, so only the touch could have placed anything.
    scenario->Step(7);
    EXPECT_FALSE(M().posunuto) << "touches do not place";
    scenario->Step(3);
    EXPECT_TRUE(M().posunuto);
    EXPECT_EQ(pf::VibrationCount(), vibrace);
}

TEST_F(ARTest, ATapLandsOnANearerColliderOfTheListedLayers) {
    // A box whose top is 0.5 m above the tracked surface, in the ray's way.
    const std::string krabice =
        R"({"name": "Krabice", "layer": "Ground", "transform": {"position": [0, 0, -1]},
                                     "components": [{"type": "BoxCollider", "settings": {"size": [4, 1, 2]}}]},)";
    Spust({R"("aktivace": {"vrstvaPredAktivaci": ["Ground"]}, "velikost": {"automaticky": false}, )", "",
           true, "[45, 0, 0]", krabice},
          R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
    scenario->Step(10);
    ASSERT_TRUE(M().posunuto);
    // The box spans y from -0.5 to 0.5 and z from -2 to 0. From (0, 1.5, -2) the ray drops 1 for
    // each 1 forward, so it meets the top at y = 0.5, z = -1, before it could reach the surface at
    // z = -0.5.
    Blizko(AR_Meritko::predchoziDotykPozice, {0.f, 0.5f, -1.f});
}

TEST_F(ARTest, EqualSliderBoundsSetTheSliderToZero) {
    // With equal bounds the slider position would be (30 - 30) / (30 - 30), which is not a number;
    // the expected result is a plain 0.
    Spust({R"("velikost": {"minimum": 30, "maximum": 30}, )"},
          R"([{"frame": 5, "arTracking": true}, )" + Dotyk(8) + "]");
    scenario->Step(10);
    ASSERT_TRUE(M().posunuto);
    EXPECT_FLOAT_EQ(pf::Find("/Canvas/Scale")->GetComponent<pf::Slider>()->Value(), 0.f);
}

}  // namespace
}  // namespace pondhop::test

// Dialog windows: display time, closing by key, touch and "Cancel", the OK
// callback run once, the queue, the VR font and the safe callbacks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/render/timeline.h"
#include "platform/ui/ui_events.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "ui/dialog_manager.h"
#include "ui/dialog_okno.h"
#include "vr/vr_system.h"

namespace {

using pondhop::DialogManager;
using pondhop::DialogOkno;

// Each test calls Spust to write a small project, boot it and run one frame, then opens windows
// through Dm() and moves time on with the scenario. The time scale, the VR mode and the queue
// token muzuDalsiDialog are static and outlive a scenario, so SetUp and TearDown both put them
// back.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        pf::SetDevice(*pf::DeviceProfile::ByName("desktop"));
        pf::Time::SetTimeScale(1.f);
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
        DialogOkno::muzuDalsiDialog = true;
    }
    void TearDown() override {
        // The scenario goes first, because removing a window that holds the token writes to
        // muzuDalsiDialog. The resets below then have the last word.
        scenario.reset();
        pf::Time::SetTimeScale(1.f);
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
        DialogOkno::muzuDalsiDialog = true;
    }

    // The dialog service (kept across loads) with an event system and the
    // control scheme, booted into `scena` ("Menu" or "InitVR").
    void Spust(const std::string& scena = "Menu", const std::string& dalsi = "") {
        content.WriteProject({"Init", scena});
        content.WriteScene("Init", "[]");
        // `dalsi` is pasted straight after the last object of the array, so text passed in has to
        // start with a comma.
        content.WriteScene(scena, R"([
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Ovladani", "components": [{"type": "KonfigurujJoystickyNastaveni"}]},
          {"name": "Tlacitko", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "Dialogy", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "DialogManager"}]})" +
                                      dalsi + "]");
        // The old scenario is destroyed before the new one is built. Assigning make_unique alone
        // would construct the second while the first still exists. The token is reset between the
        // two, so a window left over from an earlier round of a loop cannot block the queue.
        scenario.reset();
        DialogOkno::muzuDalsiDialog = true;
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot(scena));
        scenario->Step();
    }
    // Applies `udalost` (a timeline event without its frame) on the next frame, then steps `snimku` frames.
    void Vstup(const std::string& udalost, int snimku = 1) {
        // The event is stamped with the coming frame: at frame count 12 it carries 13 and is due
        // on the first step below.
        const std::string snimek = std::to_string(pf::Time::FrameCount() + 1);
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": [{"frame": )" + snimek + ", " +
                            udalost + "}]}"),
            "vstup.json");
        ASSERT_TRUE(load.timeline) << (load.errors.empty() ? "" : load.errors[0]);
        scenario->Runtime().GetInput().AddSource(*load.timeline);
        scenario->Step(snimku);
        // The timeline belongs to this call's local `load`, so it is taken out of the input before
        // that local goes away.
        scenario->Runtime().GetInput().RemoveSource(*load.timeline);
    }
    void Klavesa() { Vstup(R"("button": "Submit", "press": true)", 2); }

    static DialogManager& Dm() { return *DialogManager::instance; }
    // A Ref tests false once its object is destroyed, so a test can keep the handle and ask later
    // whether the window was removed.
    static bool Existuje(const pf::Ref<DialogOkno>& okno) { return static_cast<bool>(okno); }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(DialogTest, APlainMessageStaysOneSecondPlusItsTimeAlsoWhilePaused) {
    for (const float meritkoCasu : {1.f, 0.f}) {
        Spust();
        pf::Time::SetTimeScale(meritkoCasu);
        pf::Ref<DialogOkno> okno = Dm().ZobrazDialog("AHOJ");
        ASSERT_TRUE(okno);
        EXPECT_EQ(okno->dialogText->text, "AHOJ");
        EXPECT_EQ(okno->dialogText->fontSize, 40);
        EXPECT_EQ(okno->rectTransform->Rect().height, 300.f);
        scenario->StepSeconds(0.2);
        EXPECT_FLOAT_EQ(okno->GetTransform().LocalScale().x, 1.f) << "grown in within 1/8 s";
        scenario->StepSeconds(2.7);
        EXPECT_FALSE(okno->Zavira()) << "time scale " << meritkoCasu;
        scenario->StepSeconds(0.2);
        EXPECT_TRUE(okno->Zavira()) << "time scale " << meritkoCasu;
        scenario->StepSeconds(0.2);
        EXPECT_FLOAT_EQ(okno->GetTransform().LocalScale().x, 0.f) << "shrunk";
        scenario->StepSeconds(2.0);
        EXPECT_FALSE(Existuje(okno)) << "removed 2 s after closing";
    }
}

// The time of 10 s puts the automatic close at about 11 s, so a close seen shortly after 1.1 s can
// only come from the input. The first press lands at about 0.5 s, within the protected second, and
// must have no effect. Time scale 0 shows that this second is also counted in unscaled time.
TEST_F(DialogTest, AKeyOrATouchClosesAMessageOnlyAfterTheFirstSecond) {
    for (const std::string udalost :
         {R"("button": "Submit", "press": true)", R"("touch": 0, "phase": "began", "position": [10, 10])"}) {
        Spust();
        pf::Time::SetTimeScale(0.f);
        pf::Ref<DialogOkno> okno = Dm().ZobrazDialog("ZPRAVA", 10.f);
        scenario->StepSeconds(0.5);
        Vstup(udalost, 2);
        EXPECT_FALSE(okno->Zavira()) << udalost;
        scenario->StepSeconds(0.6);
        Vstup(udalost, 2);
        EXPECT_TRUE(okno->Zavira()) << udalost;
    }
}

TEST_F(DialogTest, AnOkWindowIgnoresTouchesConfirmsByKeyAndCancelSkipsTheCallback) {
    Spust();
    int potvrzeno = 0;
    pf::Ref<DialogOkno> okno = Dm().ZobrazOkDialog("OK?", [&potvrzeno] { ++potvrzeno; });
    ASSERT_TRUE(okno);
    EXPECT_TRUE(okno->okDialog);
    EXPECT_EQ(pf::EventSystem::Current()->CurrentSelectedGameObject(), okno->dialogOKButton.Get())
        << "button control selects the OK button";
    // Five seconds is well past the three after which a plain message with the default time closes
    // by itself.
    scenario->StepSeconds(5.0);
    EXPECT_FALSE(okno->Zavira()) << "an OK window stays";
    Vstup(R"("touch": 0, "phase": "began", "position": [10, 10])", 2);
    EXPECT_FALSE(okno->Zavira()) << "touches are ignored";
    Klavesa();
    EXPECT_TRUE(okno->Zavira());
    EXPECT_EQ(potvrzeno, 1);
    EXPECT_EQ(pf::EventSystem::Current()->CurrentSelectedGameObject(), nullptr) << "selection handed back";

    // The second window opens while the first is still closing, and both callbacks raise the same
    // counter. If Cancel ran the callback, the count would read 2.
    pf::Ref<DialogOkno> druhe = Dm().ZobrazOkDialog("ZRUSIT?", [&potvrzeno] { ++potvrzeno; });
    Vstup(R"("button": "Cancel", "press": true)", 2);
    EXPECT_TRUE(druhe->Zavira());
    EXPECT_EQ(potvrzeno, 1) << "Cancel closes without the callback";
}

TEST_F(DialogTest, AClickAndAKeyInOneFrameRunTheCallbackOnce) {
    Spust();
    int potvrzeno = 0;
    pf::Ref<DialogOkno> okno = Dm().ZobrazOkDialog("JEDNOU", [&potvrzeno] { ++potvrzeno; });
    // Waits out the first second, so that neither input can be dropped for coming too early.
    scenario->StepSeconds(1.2);
    const std::string cesta = "/Dialogy/Dialog OK Okno/OK Button";
    // Checks the path first, because a click on a missing button would leave the key as the sole
    // input and the test would prove nothing.
    ASSERT_NE(pf::Find(cesta), nullptr);
    // Both events get the same frame number, so the click and the key reach the window in one
    // frame and compete to close it.
    const std::string snimek = std::to_string(pf::Time::FrameCount() + 1);
    auto load =
        pf::InputTimeline::FromJson(pf::Json::parse(R"({"format": "pondhop-input/1", "events": [{"frame": )" +
                                                    snimek + R"(, "click": ")" + cesta + R"("}, {"frame": )" +
                                                    snimek + R"(, "button": "Submit", "press": true}]})"),
                                    "vstup.json");
    ASSERT_TRUE(load.timeline);
    scenario->Runtime().GetInput().AddSource(*load.timeline);
    scenario->Step(3);
    scenario->Runtime().GetInput().RemoveSource(*load.timeline);
    EXPECT_TRUE(okno->Zavira());
    EXPECT_EQ(potvrzeno, 1);
    // A direct call is a third way to close. It must find the window already closing and leave the
    // counter at 1.
    okno->SchovejOkno();
    EXPECT_EQ(potvrzeno, 1) << "a window already closing ignores further closes";
}

// The third argument false puts a window into the queue, where it stays at scale 0 until it gets
// the token. With a time of 1 s the first window closes at about 2 s and is removed at about 4 s.
// The second must wait for the removal, not just for the closing. An inactive first window is
// never removed here, yet it must still pass the token on when it is closed.
TEST_F(DialogTest, QueuedWindowsOpenInTurnAlsoWhenTheFirstIsInactive) {
    for (const bool neaktivni : {false, true}) {
        Spust();
        pf::Ref<DialogOkno> prvni = Dm().ZobrazDialog("PRVNI", 1.f, false);
        pf::Ref<DialogOkno> druhe = Dm().ZobrazDialog("DRUHE", 1.f, false);
        scenario->StepSeconds(0.5);
        EXPECT_TRUE(prvni->DrziFrontu());
        EXPECT_FLOAT_EQ(prvni->GetTransform().LocalScale().x, 1.f);
        EXPECT_FLOAT_EQ(druhe->GetTransform().LocalScale().x, 0.f) << "waits for the token";
        if (neaktivni) {
            prvni->GetGameObject().SetActive(false);
            prvni->SchovejOkno(false, false);
            scenario->Step(2);
            EXPECT_TRUE(Existuje(prvni)) << "an inactive window stays in place";
        } else {
            scenario->StepSeconds(2.0);
            EXPECT_TRUE(prvni->Zavira());
            EXPECT_FLOAT_EQ(druhe->GetTransform().LocalScale().x, 0.f) << "the first is not removed yet";
            scenario->StepSeconds(2.0);
            EXPECT_FALSE(Existuje(prvni));
        }
        // 0.3 s is enough for the second window to take the token and finish growing, which takes
        // 1/8 s.
        scenario->StepSeconds(0.3);
        EXPECT_TRUE(druhe->DrziFrontu()) << (neaktivni ? "inactive first" : "removed first");
        EXPECT_FLOAT_EQ(druhe->GetTransform().LocalScale().x, 1.f);
    }
}

TEST_F(DialogTest, AnImmediateWindowNeverTakesTheToken) {
    Spust();
    pf::Ref<DialogOkno> fronta = Dm().ZobrazDialog("FRONTA", 5.f, false);
    // Gives the queued window a frame to itself before the immediate one opens beside it.
    scenario->Step();
    pf::Ref<DialogOkno> hned = Dm().ZobrazDialog("HNED", 5.f, true);
    scenario->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hned->GetTransform().LocalScale().x, 1.f) << "shown beside the queue";
    EXPECT_FALSE(hned->DrziFrontu());
    // Destroys both windows without the closing animation. The token has to come back by this
    // route too, otherwise later queued windows would wait for ever.
    Dm().SchovejDialogyOkamzite();
    scenario->Step(2);
    EXPECT_FALSE(Existuje(fronta));
    EXPECT_FALSE(Existuje(hned));
    EXPECT_TRUE(DialogOkno::muzuDalsiDialog) << "removing the holder released the token";
}

// 70 percent of the normal size 40 is 28, while "InitVR" keeps 40. The scene has no VR camera, so
// the window falls back to a fixed offset of -1 on z.
TEST_F(DialogTest, InVrTheMessageFontIsSeventyPercentOutsideTheBootScenes) {
    pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
    for (const auto& [scena, velikost] : {std::pair{"Menu", 28}, std::pair{"InitVR", 40}}) {
        Spust(scena);
        pf::Ref<DialogOkno> okno = Dm().ZobrazDialog("VR");
        EXPECT_EQ(okno->dialogText->fontSize, velikost) << scena;
        EXPECT_FLOAT_EQ(okno->rectTransform->AnchoredPosition3D().z, -1.f) << "no VR camera: 1 unit nearer";
    }
}

TEST_F(DialogTest, InVrAWindowStandsBetweenTheSelectedControlAndTheCameraFacingIt) {
    pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
    Spust(
        "Menu",
        R"(, {"name": "VR Kamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "VR_Kamera"}]})");
    pf::GameObject* tlacitko = pf::Find("/Tlacitko");
    // With the control at z 0 and the camera at z -10, a fifth of the way is 0 + (-10 - 0) / 5 =
    // -2.
    tlacitko->GetTransform().SetPosition({0.f, 0.f, 0.f});
    // The selection has to be made before the window opens, because the window takes its place
    // from the control selected at that moment.
    pf::EventSystem::Current()->SetSelectedGameObject(tlacitko);
    pf::Ref<DialogOkno> okno = Dm().ZobrazDialog("VR");
    const pf::Vector3 p = okno->GetTransform().Position();
    EXPECT_NEAR(p.z, -2.f, 1e-4f) << "a fifth of the way to the camera";
    // The camera looks at the window along +z, and the window's forward axis must point the same
    // way, not back at the camera.
    const pf::Vector3 dopredu = okno->GetTransform().Forward();
    EXPECT_NEAR(dopredu.z, 1.f, 1e-4f)
        << "turned from the camera by 180 degrees, so its face reads towards it";
}

TEST_F(DialogTest, OkWithoutACallbackShowsNothingAndACallbackIntoADestroyedComponentDoesNothing) {
    Spust();
    // An empty std::function is refused at the start: no window is made and null is returned, so
    // callers must allow for null.
    EXPECT_EQ(Dm().ZobrazOkDialog("NIC", std::function<void()>{}), nullptr);

    pf::GameObject& cil = pf::GameObject::Create("Cil");
    pf::Timeline& casovac = cil.AddComponent<pf::Timeline>();
    // Metoda ties a component to one of its methods. The component is destroyed before the window
    // closes, so the callback has to notice that its target is gone and skip the call.
    pf::Ref<DialogOkno> okno =
        Dm().ZobrazOkDialog("POZDE", DialogManager::Metoda(casovac, &pf::Timeline::Play));
    pf::Destroy(&cil);
    // Runs a frame so that the destruction has taken effect before the window is closed.
    scenario->Step();
    okno->SchovejOkno();  // the sanitizers catch a call into the destroyed timeline
    EXPECT_TRUE(okno->Zavira());
}

}  // namespace

// The VR steering settings panel: the default kind stored once (and forced
// when its toggle is missing), the toggles per headset, choosing a kind, the
// tilt trim.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_widgets.h"
#include "support/scenario.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_ovladani_kontroler_nastaveni.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace pondhop::test {
namespace {

using VR = VR_System::VR;
using Druh = VR_Kontroler::VRKontrolerOvladani;

// Returns one toggle object as JSON. It starts off, and its change event calls `metoda` on the
// component at "/Panel", so the panel must stay a root object of that name or the toggles would
// reach nothing.
std::string Toggle(const char* jmeno, const char* metoda) {
    return std::string(R"({"name": ")") + jmeno +
           R"X(", "components": [{"type": "Image"}, {"type": "Toggle", "settings": {
        "isOn": false, "onValueChanged": [{"target": "/Panel#VR_OvladaniKontrolerNastaveni", "method": ")X" +
           metoda + R"("}]}}]})";
}

// Builds a panel with a chosen set of toggles and boots it. Stored preferences are the link
// between boots: Spust leaves them alone, so a second call behaves like opening the panel again
// with the earlier choice saved.
class KontrolerNastaveniTest : public ::testing::Test {
protected:
    void SetUp() override { NovyBehVR("headset"); }
    void TearDown() override {
        // The scenario goes first, so no live scene is left to see the mode change.
        scenario.reset();
        VR_System::vr = VR::Vypnuto;
    }
    // `toggly`: which toggles the panel has, by the first letter of the kind (d, s, n, t, o = touch).
    void Spust(VR vr, const std::string& toggly, const std::string& nastaveni = "") {
        // Tests call Spust repeatedly, so the previous scenario is ended before the mode changes
        // and the scene files are rewritten.
        scenario.reset();
        VR_System::vr = vr;
        std::string deti;
        // Adds a toggle only if its letter is in `toggly`, with a comma before all but the first.
        // For "ds" the result is Deaktivace, a comma, then Swipe; the order comes from the calls
        // below, not from the letters.
        const auto pridej = [&](char c, const char* jmeno, const char* metoda) {
            if (toggly.find(c) != std::string::npos) {
                deti += (deti.empty() ? "" : ",") + Toggle(jmeno, metoda);
            }
        };
        pridej('d', "Deaktivace", "ProvedDeaktivaci");
        pridej('s', "Swipe", "ProvedSwipe");
        pridej('n', "Naklon", "ProvedNaklonVertikalni");
        pridej('t', "Thumbstick", "ProvedThumbstick");
        pridej('o', "Touch", "ProvedTouch");
        // Gives the panel's reference to a toggle, or an empty string so that the field stays
        // unset when the toggle is left out. For 's' it yields "swipe": "/Canvas/Swipe#Toggle"
        // with a trailing comma, which is valid because another setting always follows.
        const auto ref = [&](char c, const char* pole, const char* jmeno) {
            return toggly.find(c) != std::string::npos
                       ? std::string("\"") + pole + R"(": "/Canvas/)" + jmeno + "#Toggle\", "
                       : std::string();
        };
        content.WriteProject({"Init", "Panel"});
        content.WriteScene("Init", "[]");
        // `nastaveni` lands in the middle of the settings object, so it must be empty or end with
        // a comma. The list of children needs no such care from the caller: its comma is added
        // only when there are toggles, and Offset always follows.
        content.WriteScene("Panel", R"([{"name": "Kontroler", "components": [{"type": "VR_Kontroler"}]},
            {"name": "Panel", "components": [{"type": "VR_OvladaniKontrolerNastaveni", "settings": {)" +
                                        ref('d', "deaktivace", "Deaktivace") + ref('s', "swipe", "Swipe") +
                                        ref('n', "naklonVertikalni", "Naklon") +
                                        ref('t', "thumbstick", "Thumbstick") + ref('o', "touch", "Touch") +
                                        nastaveni + R"(
                "naklonVertikalniOffset": "/Canvas/Offset#Text",
                "zobrazeni": [{"ovladani": "Swipe", "zobraz": ["/Canvas/Swipe Napoveda"]}]}}]},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
                                        deti + (deti.empty() ? "" : ",") + R"(
                {"name": "Offset", "components": [{"type": "Text"}]}, {"name": "Swipe Napoveda"}]}])");
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Panel"));
        scenario->Step(2);
    }
    static int Ulozeny() { return pf::Prefs().GetInt("VRKontrolerOvladani", -1); }
    // Searches through the canvas transform and has to return switched-off children as well, since
    // several checks read ActiveSelf as false on the result.
    static pf::GameObject& Objekt(const char* jmeno) {
        return pf::Find("/Canvas")->GetTransform().Find(jmeno)->GetGameObject();
    }

    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

TEST_F(KontrolerNastaveniTest, TheDefaultIsStoredOnceAndShown) {
    pf::LogCapture log;
    Spust(VR::OculusGo, "dsno", R"("defaultni": "Swipe", )");
    EXPECT_EQ(Ulozeny(), static_cast<int>(Druh::Swipe));
    EXPECT_EQ(pf::Prefs().GetInt("VRKontrolerOvladani_Nastaveno", 0), 1);
    EXPECT_TRUE(log.Contains(" VR Ovladani Kontroler [Nastavuji defaultni]: Swipe"));
    EXPECT_TRUE(Objekt("Swipe").GetComponent<pf::Toggle>()->IsOn());
    EXPECT_FALSE(Objekt("Naklon").GetComponent<pf::Toggle>()->IsOn());
    EXPECT_TRUE(Objekt("Swipe Napoveda").ActiveSelf());
    EXPECT_EQ(VR_Kontroler::instance->kontrolerOvladani, Druh::Swipe);

    // The player's later choice is not overwritten by the default.
    pf::Prefs().SetInt("VRKontrolerOvladani", static_cast<int>(Druh::Touch));
    // Drops the message from the first boot, so the check below sees only what the second one
    // logs.
    log.Clear();
    Spust(VR::OculusGo, "dsno", R"("defaultni": "Swipe", )");
    EXPECT_EQ(Ulozeny(), static_cast<int>(Druh::Touch));
    EXPECT_FALSE(log.Contains("Nastavuji defaultni"));
    EXPECT_FALSE(Objekt("Swipe Napoveda").ActiveSelf());
}

// In each row `ulozeny` is the kind saved beforehand, `vysledek` the kind expected after the panel
// opens, and `znova` whether the default had to be applied again. Take the second row: Touch is
// saved, "dsn" has no 'o', so the touch reference is unset and the saved kind is replaced by
// NaklonVertikalni.
TEST_F(KontrolerNastaveniTest, TheTogglesFollowTheHeadsetAndAMissingToggleForcesTheDefault) {
    const struct {
        const char* popis;
        VR vr;
        const char* toggly;
        Druh ulozeny;
        Druh vysledek;
        bool znova;
    } pripady[] = {
        {"Go: touch stored, touch toggle present", VR::OculusGo, "dsno", Druh::Touch, Druh::Touch, false},
        {"Go: touch stored, no touch toggle", VR::OculusGo, "dsn", Druh::Touch, Druh::NaklonVertikalni, true},
        {"Rift: thumbstick stored, no thumbstick toggle", VR::OculusRift, "dn", Druh::Thumbstick,
         Druh::Deaktivace, true},
        {"Go: tilt stored, no tilt toggle", VR::OculusGo, "ds", Druh::NaklonVertikalni, Druh::Swipe, true},
        {"Go: off stored, no off toggle", VR::OculusGo, "sn", Druh::Deaktivace, Druh::NaklonVertikalni, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        NovyBehVR("headset");
        // Marks the default as already stored, so the first-time path stays out of the way and
        // only a missing toggle can change the saved kind.
        pf::Prefs().SetInt("VRKontrolerOvladani_Nastaveno", 1);
        pf::Prefs().SetInt("VRKontrolerOvladani", static_cast<int>(p.ulozeny));
        pf::LogCapture log;
        // The set-up depends on the wording of `popis`: only the row containing "tilt stored" gets
        // Swipe as its general default. The others set just the Rift default, so on the Go they
        // fall back to the component's own, which the rows expect to be NaklonVertikalni.
        // Rewording a row can change what it tests.
        const std::string vychozi = std::string(p.popis).find("tilt stored") != std::string::npos
                                        ? R"("defaultni": "Swipe", )"
                                        : R"("defaultniRift": "Deaktivace", )";
        Spust(p.vr, p.toggly, vychozi);
        EXPECT_EQ(Ulozeny(), static_cast<int>(p.vysledek));
        EXPECT_EQ(log.Contains("<color=white>VR Ovladani Kontroler: Znova nastavuji default</color>"),
                  p.znova);
    }
    // Which toggles each headset offers.
    Spust(VR::OculusRift, "dsnto");
    EXPECT_FALSE(Objekt("Swipe").ActiveSelf());
    EXPECT_FALSE(Objekt("Touch").ActiveSelf());
    EXPECT_TRUE(Objekt("Thumbstick").ActiveSelf());
    Spust(VR::OculusGo, "dsnto");
    EXPECT_TRUE(Objekt("Swipe").ActiveSelf());
    EXPECT_TRUE(Objekt("Touch").ActiveSelf());
    EXPECT_FALSE(Objekt("Thumbstick").ActiveSelf());
}

TEST_F(KontrolerNastaveniTest, ChoosingAKindStoresItAndTheAdapterReadsIt) {
    Spust(VR::OculusGo, "dsno");
    // Switching the toggle on fires its change event, which calls ProvedSwipe on the panel. No
    // step follows, so the preference, the adapter and the hint must all be updated within that
    // call.
    Objekt("Swipe").GetComponent<pf::Toggle>()->SetIsOn(true);
    EXPECT_EQ(Ulozeny(), static_cast<int>(Druh::Swipe));
    EXPECT_EQ(VR_Kontroler::instance->kontrolerOvladani, Druh::Swipe);
    EXPECT_TRUE(Objekt("Swipe Napoveda").ActiveSelf());
    // Switching a toggle off chooses nothing.
    Objekt("Naklon").GetComponent<pf::Toggle>()->SetIsOn(false);
    EXPECT_EQ(Ulozeny(), static_cast<int>(Druh::Swipe));
}

TEST_F(KontrolerNastaveniTest, TheTiltTrimAddsUpIsStoredAndShown) {
    Spust(VR::OculusGo, "dsno");
    // The label shows the trim minus 30 and not the trim itself: 0 reads "-30", and after two
    // steps of 5 the trim is 10 and the label reads "-20".
    EXPECT_EQ(Objekt("Offset").GetComponent<pf::Text>()->text, "-30");
    auto& panel = *pf::Find("/Panel")->GetComponent<VR_OvladaniKontrolerNastaveni>();
    // The argument is a step added to the current trim, so calling it twice with 5 must give 10
    // and not 5.
    panel.ProvedNaklonVertikalniOffset(5);
    panel.ProvedNaklonVertikalniOffset(5);
    EXPECT_EQ(VR_System::naklonVertikalniOffset, 10);
    EXPECT_EQ(pf::Prefs().GetInt("VRKontrolerOvladaniOffset", 0), 10);
    EXPECT_EQ(Objekt("Offset").GetComponent<pf::Text>()->text, "-20");
}

}  // namespace
}  // namespace pondhop::test

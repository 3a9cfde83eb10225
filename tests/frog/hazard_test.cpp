// Hazards that kill on contact (both versions) and scene bounds that push
// the frog back.

#include <cstdint>
#include <string>
#include <vector>

#include "frog/frog_test_base.h"
#include "frog/platform_manager.h"
#include "frog/platform_scena_omezeni.h"
#include "frog/platform_smrt_v2.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"
#include "platform/render/audio.h"
#include "ui/panel_manager.h"

namespace {

using pondhop::test::UrovenNastaveni;

// A 0.1 s silent mono WAV (16-bit, 8 kHz).
std::string TichyWav() {
    // 800 samples at 8000 Hz last 0.1 s, and at two bytes each they fill 1600 data bytes. The
    // header sizes below are worked out from this count, so a longer sound needs only this number
    // changed.
    const uint32_t vzorku = 800;
    const uint32_t data = vzorku * 2;
    std::string s = "RIFF";
    // Appends the low byte first, as RIFF requires, whatever the byte order of the host: 1600
    // (0x640) becomes 40 06 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The RIFF size leaves out the tag and the size field itself: 36 further header bytes plus
    // 1600 of data give 1636, in a string of 1644 bytes.
    u32(36 + data);
    s += "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, 8000 Hz, 16000 bytes per second, 2
    // bytes per frame, 16 bits. The byte rate is 8000 x 2, so rate, sample width and these two
    // products must change together.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    s += "data";
    u32(data);
    s.append(data, '\0');
    return s;
}

// Counts the matching entries in the animator's list of writes, so a trigger that fires twice
// gives 2 and not merely "set".
int Zapisy(const pf::Animator& animator, const std::string& jmeno) {
    int n = 0;
    for (const pf::ParameterWrite& w : animator.ParameterWrites()) {
        n += w.name == jmeno ? 1 : 0;
    }
    return n;
}

class HazardTest : public pondhop::test::FrogTest {
protected:
    // `hazard` is spliced in as the last component of an object at x = 5, so it must be one JSON
    // object with no comma after it. The trigger box and the Animator stand before it in the list.
    void SpustSHazardem(const std::string& hazard, const char* aktivace = "Aktivni") {
        // Must come before Spust, which boots the level from this content directory.
        content.Write("assets/audio/tichy.wav", TichyWav());
        UrovenNastaveni u;
        u.aktivace = aktivace;
        u.objekty = R"({"name": "Analytika", "components": [{"type": "AnalyticsManager"}]},
                       {"name": "Zvuk", "components": [{"type": "AudioSource"}, {"type": "Zvuk", "settings": {"zvuk": ["asset:assets/audio/tichy.wav"]}}]},
                       {"name": "Hazard", "transform": {"position": [5, 0, 0]},
                        "components": [{"type": "BoxCollider", "settings": {"isTrigger": true}}, {"type": "Animator"}, )" +
                    hazard + "]},";
        Spust(u);
        scenario->Step();
    }
    pf::Animator& HazardAnimator() { return Na<pf::Animator>("/Hazard"); }
    // Gives an empty string when no panel is open, so tests can compare names without a null
    // check.
    std::string SoucasnyPanel() {
        auto* p = Na<pondhop::PanelManager>("/Level").VratSoucasnyPanel();
        return p ? p->panel->Name() : "";
    }
    // SetUp clears the recorded events, so the count covers the current test alone.
    int Udalosti() {
        int n = 0;
        for (const pf::AnalyticsEvent& e : pf::Analytics::Events()) {
            n += e.name == "Platform Smrt" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(HazardTest, TouchingAHazardKillsTheActiveFrog) {
    SpustSHazardem(
        R"({"type": "PlatformSmrt", "settings": {"animace": true, "animaceTrigger": "Kous", "animator": "@zabka#Animator"}})");
    PosunZabku({5.f, 0.f, 0.f});
    EXPECT_FALSE(Zabka().Aktivni());
    EXPECT_TRUE(pondhop::PlatformManager::instance->SmrtProbehla());
    ASSERT_EQ(Udalosti(), 1);
    // The ASSERT above ends the test when no event was recorded, so back() has an element to
    // return.
    const pf::AnalyticsEvent& e = pf::Analytics::Events().back();
    EXPECT_EQ(e.values.at("Level"), pf::AnalyticsValue("Hazard")) << "scene name -> object name";
    // Death shows right after the move, but the panel follows later, so time has to pass before it
    // is checked.
    scenario->StepSeconds(0.6);
    EXPECT_EQ(SoucasnyPanel(), "Umrel Panel");
}

TEST_F(HazardTest, WaitingBeforeDeathFreezesTheFrogFirst) {
    SpustSHazardem(
        R"({"type": "PlatformSmrt", "settings": {"cekejPredSmrti": true, "cekejPredSmrtiCas": 1}})");
    PosunZabku({5.f, 0.f, 0.f});
    // During the wait the two states differ: control is already gone while the death has not yet
    // been recorded.
    EXPECT_FALSE(Zabka().Aktivni());
    EXPECT_FALSE(pondhop::PlatformManager::instance->SmrtProbehla());
    // The wait began within the two steps of PosunZabku, so one more second is enough to complete
    // it.
    scenario->StepSeconds(1.0);
    EXPECT_TRUE(pondhop::PlatformManager::instance->SmrtProbehla());
}

TEST_F(HazardTest, AHarmlessHazardPlaysForAnInactiveFrogAndKillsNobody) {
    // With smrtHrace off the hazard reacts even to a frog that starts inactive; the second-version
    // test below shows a killing hazard ignoring such a frog.
    SpustSHazardem(
        R"({"type": "PlatformSmrt", "settings": {"smrtHrace": false, "animace": true, "animaceTrigger": "Kous",
                        "animator": "/Hazard#Animator", "instance": true, "instanceObjekt": "template:Efekt",
                        "instancePoloha": "/Hazard", "prehrejZvuk": true, "zvuk": "/Zvuk#Zvuk"}})",
        "Neaktivni");
    PosunZabku({5.f, 0.f, 0.f});
    EXPECT_EQ(Zapisy(HazardAnimator(), "Kous"), 1);
    ASSERT_TRUE(pf::Find("/Efekt(Clone)"));
    EXPECT_EQ(pf::Find("/Efekt(Clone)")->GetTransform().Position().x, 5.f);
    EXPECT_EQ(Na<pf::AudioSource>("/Zvuk").OneShotCount(), 1);
    // Long enough for a delayed death or its panel to appear; the first test sees the panel after
    // 0.6 s.
    scenario->StepSeconds(1.0);
    EXPECT_FALSE(pondhop::PlatformManager::instance->SmrtProbehla());
    EXPECT_NE(SoucasnyPanel(), "Umrel Panel");
}

TEST_F(HazardTest, ASecondVersionHazardFiresOnce) {
    SpustSHazardem(
        R"({"type": "PlatformSmrt_V2", "settings": {"animace": {"aktivni": true, "setTrigger": "Kous", "animator": "/Hazard#Animator"},
                        "smrt": {"metody": [{"target": "@pm#PlatformManager", "method": "DvojitySkokSebranoGUI", "args": [true]}]},
                        "analytika": true}})",
        "Neaktivni");
    // An inactive frog does not set off a killing hazard.
    PosunZabku({5.f, 0.f, 0.f});
    EXPECT_EQ(Zapisy(HazardAnimator(), "Kous"), 0);
    // The frog leaves the box before it is made active, so the next move counts as a new entry.
    PosunZabku({0.f, 0.f, 0.f});
    Zabka().SetAktivni(true);
    // Death takes control away, so each round gives it back. Otherwise the second entry would be
    // ignored because the frog is inactive, and the test would not prove that the hazard fires
    // once.
    for (int i = 0; i < 2; ++i) {
        PosunZabku({5.f, 0.f, 0.f});
        PosunZabku({0.f, 0.f, 0.f});
        Zabka().SetAktivni(true);
    }
    EXPECT_EQ(Zapisy(HazardAnimator(), "Kous"), 1);
    EXPECT_EQ(Udalosti(), 1);
    EXPECT_TRUE(Na<pondhop::PlatformSmrt_V2>("/Hazard").smrtVolana);
    EXPECT_TRUE(pondhop::PlatformManager::instance->SmrtProbehla());
}

TEST_F(HazardTest, WithoutAnalyticsTheHazardStillKills) {
    SpustSHazardem(R"({"type": "PlatformSmrt_V2"})");
    // The step after Destroy lets the removal finish before the frog touches the hazard.
    pf::Destroy(pf::Find("/Analytika"));
    scenario->Step();
    PosunZabku({5.f, 0.f, 0.f});
    EXPECT_EQ(Udalosti(), 0);
    EXPECT_TRUE(pondhop::PlatformManager::instance->SmrtProbehla());
}

class SceneBoundTest : public pondhop::test::FrogTest {
protected:
    // A bound over x in [-1, 3] that pushes toward +x.
    void SpustSHranici(const char* aktivace = "Aktivni") {
        UrovenNastaveni u;
        u.aktivace = aktivace;
        u.objekty = R"({"name": "Hranice", "transform": {"position": [1, 0, 0]},
                        "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [4, 2, 2]}},
                                       {"type": "PlatformScenaOmezeni"}]},)";
        Spust(u);
        scenario->Step();
    }
    float X() { return Zabka().GetTransform().Position().x; }
};

TEST_F(SceneBoundTest, StandingInsideTheFrogIsPushedAgainUntilOutside) {
    SpustSHranici();
    PosunZabku({0.5f, 0.f, 0.f});  // enters the bound while active
    auto& hranice = Na<pondhop::PlatformScenaOmezeni>("/Hranice");
    // Times add up from the entry: 0.15 s lies within the 0.2 s delay, 0.30 s within the push,
    // 0.65 s just after its end at 0.6 s, and 0.75 s before the next push at 0.8 s.
    scenario->StepSeconds(0.15);
    EXPECT_TRUE(Zabka().Aktivni()) << "control stays for the first 0.2 s";
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    scenario->StepSeconds(0.15);
    EXPECT_FALSE(Zabka().Aktivni());
    EXPECT_TRUE(Zabka().horizontalni.vstup.overrideVstup.aktivni);
    scenario->StepSeconds(0.35);
    // One push: 0.4 s at 4 m/s, still inside, no control back; the next waits 0.2 s.
    EXPECT_NEAR(X(), 0.5f + 1.6f, 0.1f);
    EXPECT_FALSE(Zabka().Aktivni());
    scenario->StepSeconds(0.1);
    EXPECT_NEAR(X(), 0.5f + 1.6f, 0.1f);
    // A second push of 1.6 leads from 2.1 to about 3.7, past the edge at x = 3 by more than the
    // capsule needs.
    scenario->StepSeconds(2.0);
    EXPECT_GT(X(), 3.3f) << "pushed until the capsule is outside";
    EXPECT_TRUE(hranice.triggerOpusten);
    EXPECT_TRUE(Zabka().Aktivni());
    EXPECT_FALSE(Zabka().horizontalni.vstup.overrideVstup.aktivni);
}

TEST_F(SceneBoundTest, AnInactiveFrogIsNotPushed) {
    SpustSHranici("Neaktivni");
    PosunZabku({0.5f, 0.f, 0.f});
    // Longer than the 0.2 s delay and the 0.4 s push together, so a wrongly started push would
    // show in X.
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
}

TEST_F(SceneBoundTest, AFrogThatDiesDuringThePushStaysInactive) {
    SpustSHranici();
    PosunZabku({2.f, 0.f, 0.f});  // one push takes it out
    // 0.3 s falls between the start of the push at 0.2 s and its end at 0.6 s, so the frog dies in
    // the middle of it.
    scenario->StepSeconds(0.3);
    pondhop::PlatformManager::instance->SmrtHrace();
    scenario->StepSeconds(1.5);
    // The push still runs to its end, from 2 to about 3.6, and the input override is released, but
    // a dead frog does not get control back.
    EXPECT_GT(X(), 3.3f);
    EXPECT_FALSE(Zabka().Aktivni());
    EXPECT_FALSE(Zabka().horizontalni.vstup.overrideVstup.aktivni);
}

}  // namespace

// Sound effects: delays on real time, one-shot volumes, the normal form, no
// clips, named animation sounds and the pitch by speed.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/time.h"
#include "settings/zvuk.h"
#include "settings/zvuk_event.h"
#include "settings/zvuk_podle_rychlosti.h"
#include "settings_test_base.h"

namespace pondhop::test {
namespace {

class ZvukTest : public SettingsTest {};

TEST_F(ZvukTest, ADelayedSoundCountsRealTimeWhilePaused) {
    // With playOnAwake off, a one-shot on this source can only come from the Zvuk component.
    Scenario& s =
        Spust(R"([{"name": "Z", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
      {"type": "Zvuk", "settings": {"zvuk": ["asset:assets/audio/a.wav"], "zpozdeni": 0.5}}]}])");
    auto& zdroj = Na<pf::AudioSource>("/Z");
    // At scale 0 the game time stands still, so a delay counted in game time would never end. The
    // steps reach 0.4 s, short of the 0.5 s delay, and then 0.6 s, past it.
    pf::Time::SetTimeScale(0.f);
    Na<Zvuk>("/Z").Proved();
    EXPECT_EQ(zdroj.OneShotCount(), 0);
    s.StepSeconds(0.4);
    EXPECT_EQ(zdroj.OneShotCount(), 0);
    s.StepSeconds(0.2);
    // The time scale is set by a static call and NovyBeh does not restore it, so the test puts it
    // back itself.
    pf::Time::SetTimeScale(1.f);
    EXPECT_EQ(zdroj.OneShotCount(), 1);
}

TEST_F(ZvukTest, NormalTypeBecomesTheClipAndNoClipsStopTheSource) {
    // "/Z" has a clip and the type Normalni. "/Prazdny" has a source that already loops a clip and
    // a Zvuk with no clips of its own.
    Spust(R"([{"name": "Z", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
      {"type": "Zvuk", "settings": {"zvuk": ["asset:assets/audio/b.wav"], "typZvuku": "Normalni"}}]},
      {"name": "Prazdny", "components": [{"type": "AudioSource", "settings": {"clip": "asset:assets/audio/a.wav", "loop": true}},
      {"type": "Zvuk"}]}])");
    Na<Zvuk>("/Z").Proved();
    EXPECT_TRUE(Na<pf::AudioSource>("/Z").IsPlaying());
    // In the normal form the sound becomes the source's own clip, so it is checked through Clip
    // and IsPlaying and not through the one-shot count. ProvedStop must also take the clip away
    // again.
    EXPECT_EQ(Na<pf::AudioSource>("/Z").Clip()->name, "assets/audio/b.wav");
    Na<Zvuk>("/Z").ProvedStop();
    EXPECT_FALSE(Na<pf::AudioSource>("/Z").IsPlaying());
    EXPECT_EQ(Na<pf::AudioSource>("/Z").Clip(), nullptr);

    // Without a source that is playing at this point, the check after Proved would prove nothing.
    ASSERT_TRUE(Na<pf::AudioSource>("/Prazdny").IsPlaying());
    Na<Zvuk>("/Prazdny").Proved();
    EXPECT_FALSE(Na<pf::AudioSource>("/Prazdny").IsPlaying());
}

TEST_F(ZvukTest, AutomaticRunsFollowTheirMoment) {
    // Neither component is called by hand for the first sound: PriVytvoreni runs at creation and
    // PriKazdemZapnuti at each enabling, the first one included.
    Scenario& s = Spust(R"([
      {"name": "Vytvoreni", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
        {"type": "Zvuk", "settings": {"zvuk": ["asset:assets/audio/a.wav"], "autoProvadeni": "PriVytvoreni"}}]},
      {"name": "Kazde", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
        {"type": "Zvuk", "settings": {"zvuk": ["asset:assets/audio/c.wav"], "autoProvadeni": "PriKazdemZapnuti"}}]}])");
    s.Step();
    EXPECT_EQ(Na<pf::AudioSource>("/Vytvoreni").OneShotCount(), 1);
    EXPECT_EQ(Na<pf::AudioSource>("/Kazde").OneShotCount(), 1);
    // OneShotCount covers the shots still sounding. The clip c.wav lasts 0.5 s, so after 1.2 s the
    // first shot is gone and the 1 below can only be the new one.
    s.StepSeconds(1.2);
    Na<Zvuk>("/Kazde").SetEnabled(false);
    Na<Zvuk>("/Kazde").SetEnabled(true);
    EXPECT_EQ(Na<pf::AudioSource>("/Kazde").OneShotCount(), 1)
        << "the first one ended, the enabling played again";
}

TEST_F(ZvukTest, NamedEventsPlayTheirEntryAndIgnoreUnknownNames) {
    Spust(R"([{"name": "Z", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
      {"type": "ZvukEvent", "settings": {"zvuky": [
        {"jmeno": "Skok", "hlasitost": [0.2, 0.4], "zvuk": ["asset:assets/audio/a.wav", "asset:assets/audio/c.wav"]},
        {"jmeno": "Ticho", "zvuk": []}]}}]}])");
    auto& udalosti = Na<ZvukEvent>("/Z");
    auto& zdroj = Na<pf::AudioSource>("/Z");
    // A name that is not in the list and an entry without clips both have to pass quietly, with no
    // shot played.
    udalosti.ProvedZvukEvent("Neni");
    udalosti.ProvedZvukEvent("Ticho");
    EXPECT_EQ(zdroj.OneShotCount(), 0);
    // No frame passes between the calls, so no shot can end and the count must reach five,
    // whichever of the two clips each call takes.
    for (int i = 0; i < 5; ++i) {
        udalosti.ProvedZvukEvent("Skok");
    }
    EXPECT_EQ(zdroj.OneShotCount(), 5);
}

// Normalizuj is static, so the formula is tested without a scene or the fixture.
TEST(ZvukPodleRychlostiTest, PitchRisesAsTheObjectSlowsDown) {
    // `ocekavana` is the share of pitchModulace added to pitch 1, from 0 for fast to 1 for slow.
    // For speed 0.55 between 0.1 and 1.0 it is (1.0 - 0.55) / (1.0 - 0.1) = 0.5. Equal thresholds
    // leave no span to divide by and must give 0, even for a speed below both.
    struct Pripad {
        float rychlost, min, max, ocekavana;
    };
    const Pripad pripady[] = {
        {1.0f, 0.1f, 1.0f, 0.f},    // at maxRychlost: pitch 1
        {2.0f, 0.1f, 1.0f, 0.f},    // faster still
        {0.1f, 0.1f, 1.0f, 1.f},    // at minRychlost: 1 + pitchModulace
        {0.0f, 0.1f, 1.0f, 1.f},    // slower still
        {0.55f, 0.1f, 1.0f, 0.5f},  // halfway
        {0.3f, 0.5f, 0.5f, 0.f},    // equal thresholds: pitch 1
    };
    for (const Pripad& p : pripady) {
        EXPECT_NEAR(ZvukPodleRychlosti::Normalizuj(p.rychlost, p.min, p.max), p.ocekavana, 1e-6)
            << p.rychlost << " in " << p.min << "…" << p.max;
    }
}

TEST_F(ZvukTest, PitchFollowsTheDistanceMovedPerFrame) {
    Scenario& s =
        Spust(R"([{"name": "Z", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
      {"type": "ZvukPodleRychlosti", "settings": {"pitchModulace": 0.5, "minRychlost": 0, "maxRychlost": 0.2}}]}])");
    // Distance 0 is at minRychlost, so the full modulation applies: 1 + 0.5 = 1.5.
    s.Step(2);
    EXPECT_FLOAT_EQ(Na<pf::AudioSource>("/Z").Pitch(), 1.5f) << "standing still";
    auto& t = pf::Find("/Z")->GetTransform();
    // A move of 0.3 in one frame exceeds maxRychlost 0.2, so the share falls to 0 and the pitch to
    // 1.
    t.SetPosition(t.Position() + pf::Vector3{0.3f, 0, 0});
    s.Step();
    EXPECT_FLOAT_EQ(Na<pf::AudioSource>("/Z").Pitch(), 1.f);
}

}  // namespace
}  // namespace pondhop::test

// The counting number: counting with its ticking sound and the snap near
// the target, the number formats, the bar with equal bounds, a start value,
// the wait after creation and the reset on enable.

#include <string>

#include "platform/render/audio.h"
#include "platform/ui/ui_widgets.h"
#include "ui/gui_zvetsuj_hodnotu.h"
#include "widget_test_base.h"

namespace {

using pondhop::GUIZvetsujHodnotu;

// Builds one counter wired to its own text, sound and bar, so each test only supplies settings and
// reads the results through the short accessors. Z() is the counter itself, and the others look
// their component up anew on each call, so they stay valid after another SpustPocitadlo.
class ZvetsujHodnotuTest : public pondhop::test::WidgetTest {
protected:
    // "/Pocitadlo" with its text, its bar ("/Pocitadlo/Bar") and its sound;
    // `nastaveni` are extra settings, each followed by ",".
    void SpustPocitadlo(const std::string& nastaveni) {
        // The ids "p" and "bar" let the settings point at components of the same scene.
        // `nastaveni` stands in front of "text", which is why each extra setting needs its
        // trailing comma.
        Spust(R"([{"id": "p", "name": "Pocitadlo", "components": [
            {"type": "RectTransform"}, {"type": "Text"}, {"type": "AudioSource"},
            {"type": "GUIZvetsujHodnotu", "settings": {)" +
              nastaveni + R"( "text": "@p#Text", "audioSource": "@p#AudioSource", "progress": "@bar#Image"}}],
          "children": [{"id": "bar", "name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}])");
    }
    GUIZvetsujHodnotu& Z() { return Na<GUIZvetsujHodnotu>("/Pocitadlo"); }
    std::string Text() { return Na<pf::Text>("/Pocitadlo").text; }
    bool Zvuk() { return Na<pf::AudioSource>("/Pocitadlo").Enabled(); }
    float Bar() { return Na<pf::Image>("/Pocitadlo/Bar").FillAmount(); }
};

// The number rises by 100 a second until the rest is at most a tenth of the maximum, here 60, and
// then jumps to the target.
TEST_F(ZvetsujHodnotuTest, CountsFromZeroWithTheSoundOnAndSnapsWithinATenth) {
    SpustPocitadlo(R"("cislo": 600, "cisloMaximum": 600, "zvuk": "Aktivuj",)");
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(Z().CisloPocitadlo(), 100.f, 3.f) << "100 units a second";
    EXPECT_TRUE(Zvuk()) << "ticking while far from the target";
    EXPECT_EQ(Text().substr(0, 7), "KILLED ");
    EXPECT_NE(Text().find("/600"), std::string::npos) << Text();

    // 540 is 60 (a tenth of the maximum) short: the next step snaps.
    while (Z().CisloPocitadlo() < 539.f) {
        scenario->Step();
        // Reaching 539 takes about 5.4 s. The limit of 10 s makes a stalled counter fail instead
        // of looping for ever.
        ASSERT_LT(pf::Time::RealTime(), 10.0);
    }
    EXPECT_LT(Z().CisloPocitadlo(), 600.f);
    // The loop may stop between 539 and 540, just short of the snap, so two steps are allowed: one
    // to cross 540 and one to jump.
    scenario->Step(2);
    EXPECT_EQ(Z().CisloPocitadlo(), 600.f);
    EXPECT_EQ(Text(), "KILLED 600/600");
    EXPECT_FALSE(Zvuk()) << "silent at rest";
    EXPECT_LT(Bar(), 1.f) << "the bar keeps its own speed";
    scenario->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Bar(), 1.f);
}

// In the pattern, * becomes the value and # the maximum. Without decimals 59.7 is cut to 59, not
// rounded to 60, and two places pad it to 59.70. Counting is switched off and no frame is stepped,
// so NastavPocatecniHodnotu has to write the text itself.
TEST_F(ZvetsujHodnotuTest, FormatsTheShownValueByItsDecimalPlaces) {
    const struct {
        const char* mista;
        const char* text;
    } pripady[] = {{"_0", "59 z 600"}, {"_1", "59.7 z 600"}, {"_2", "59.70 z 600"}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.mista);
        SpustPocitadlo(std::string(R"("aktivni": false, "textCisla": "* z #", "pocetDesetinnychMist": ")") +
                       p.mista + "\",");
        Z().NastavPocatecniHodnotu(59.7f);
        EXPECT_EQ(Text(), p.text);
    }
}

TEST_F(ZvetsujHodnotuTest, EqualBarBoundsLeaveTheBarEmpty) {
    // With both bounds at 5 the filled share would be 0 / 0, so the bar has to treat this case
    // apart and show 0. The number itself still counts up to 5.
    SpustPocitadlo(R"("cislo": 5, "cisloMinimum": 5, "cisloMaximum": 5,)");
    scenario->StepSeconds(0.5);
    EXPECT_EQ(Bar(), 0.f);
    EXPECT_EQ(Text(), "KILLED 5/5");
}

TEST_F(ZvetsujHodnotuTest, AStartValueIsNotCountedFromZeroAgainOnEnable) {
    SpustPocitadlo(R"("cislo": 100, "cisloMaximum": 1000,)");
    Z().NastavPocatecniHodnotu(400.f);
    EXPECT_EQ(Z().CisloPocitadlo(), 400.f);
    // Switching the object off and on runs the reset on enable, which without a given start value
    // would begin at 0 again.
    O("/Pocitadlo").SetActive(false);
    O("/Pocitadlo").SetActive(true);
    EXPECT_EQ(Z().CisloPocitadlo(), 400.f) << "the reset keeps a given start value";
    EXPECT_EQ(Bar(), 0.f) << "the bar starts empty";
    // `cislo` is the target and may change while running: one second at 100 a second leads from
    // 400 to about 500.
    Z().cislo = 1000.f;
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(Z().CisloPocitadlo(), 500.f, 3.f);
}

TEST_F(ZvetsujHodnotuTest, WaitsAfterCreationInRealTimeAndCountsWhilePaused) {
    SpustPocitadlo(R"("cislo": 600, "cekani": {"aktivni": true, "cas": 1}, "zvuk": "Deaktivuj",)");
    pf::Time::SetTimeScale(0.f);
    // The wait lasts 1 s, so nothing has moved at 0.9 s. At 1.5 s about half a second of counting
    // has passed, roughly 50 units, and the check asks for more than 30. Time scale 0 shows that
    // both the wait and the counting use unscaled time.
    scenario->StepSeconds(0.9);
    EXPECT_EQ(Z().CisloPocitadlo(), 0.f);
    scenario->StepSeconds(0.6);
    EXPECT_GT(Z().CisloPocitadlo(), 30.f);
    EXPECT_FALSE(Zvuk()) << "Deaktivuj keeps it silent";
}

}  // namespace

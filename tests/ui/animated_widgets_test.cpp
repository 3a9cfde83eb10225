// Animated widgets: fades once and cycling, jumping to the end, staged
// animations and their skip, per-platform placement, the wobble, the key
// that presses a button and tab sub-panels.

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/animator.h"
#include "platform/render/audio.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"
#include "ui/gui_animace_transform.h"
#include "ui/gui_animace_zobrazeni.h"
#include "ui/gui_animator.h"
#include "ui/gui_subpanel.h"
#include "ui/gui_transform.h"
#include "widget_test_base.h"

namespace {

using pondhop::test::kSchema;

// Base for the widget tests below. Alfa reads the alpha an image is drawn with, so the fade tests
// compare the result on the image and not the state of the animation component.
class AnimatedWidgetsTest : public pondhop::test::WidgetTest {
protected:
    static float Alfa(const std::string& cesta) { return Na<pf::Image>(cesta).DrawnAlpha(); }
};

// A fade 1 → 0 over one second.
constexpr const char* kKrivka = R"({"keys": [[0, 1, 0, -1], [1, 0, -1, 0]]})";

// The curve falls in a straight line from 1 to 0 in one second, so alpha is about one minus the
// elapsed time. After 1.1 s a cycling fade is 0.1 s into its second round, near 0.9, while the
// other one has stopped at 0.
TEST_F(AnimatedWidgetsTest, AFadeHoldsItsLastValueUnlessItCycles) {
    for (const bool cykluj : {false, true}) {
        SCOPED_TRACE(cykluj);
        Spust(std::string(
                  R"([{"id": "a", "name": "Anim", "components": [{"type": "GUIAnimaceZobrazeni", "settings": {
            "autoProvadeni": "PriSpusteni", "GUIPrvky": [{"GUI": ["@obr"], "alfa": true, "krivka": )") +
              kKrivka + R"(, "krivkaCykluj": )" + (cykluj ? "true" : "false") + R"(}]}}],
          "children": [{"id": "obr", "name": "Obr", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}])");
        scenario->StepSeconds(0.5);
        // With a slope of -1, the tolerance of 0.05 allows three frames of 1/60 s either way.
        EXPECT_NEAR(Alfa("/Anim/Obr"), 0.5f, 0.05f);
        scenario->StepSeconds(0.6);
        if (cykluj) {
            EXPECT_GT(Alfa("/Anim/Obr"), 0.8f) << "started over";
        } else {
            EXPECT_EQ(Alfa("/Anim/Obr"), 0.f);
            scenario->StepSeconds(1.0);
            EXPECT_EQ(Alfa("/Anim/Obr"), 0.f) << "the last value stays";
        }
    }
}

// Covers two entries that stand still for different reasons. With speed 0 the curve keeps being
// read at its start, where it is 1; the other entry has no curve at all, and cycling does not
// change its 0. Two seconds would be enough for the one-second curve to reach its end if it were
// playing.
TEST_F(AnimatedWidgetsTest, AFadeThatDoesNotPlayHoldsItsFirstValue) {
    Spust(std::string(R"([{"name": "Anim", "components": [{"type": "GUIAnimaceZobrazeni", "settings": {
        "autoProvadeni": "PriSpusteni", "GUIPrvky": [{"GUI": ["@obr"], "alfa": true, "krivkaRychlost": 0, "krivka": )") +
          kKrivka + R"(}, {"GUI": ["@prazdny"], "alfa": true, "krivkaCykluj": true}]}}],
      "children": [{"id": "obr", "name": "Obr", "components": [{"type": "Image"}]},
                   {"id": "prazdny", "name": "Prazdny", "components": [{"type": "Image"}]}]}])");
    scenario->StepSeconds(2.0);
    EXPECT_EQ(Alfa("/Anim/Obr"), 1.f);
    EXPECT_EQ(Alfa("/Anim/Prazdny"), 0.f) << "a curve without keys is 0";
}

// For the first entry that has "zobraz", the later of its two times decides the state after the
// jump: show at 3 and hide at 1 ends shown, show at 1 and hide at 3 ends hidden, and show alone
// ends shown. The fade entry stands before it in the list without taking its place, and the
// "druhy" entry after it must stay untouched.
TEST_F(AnimatedWidgetsTest, JumpingToTheEndSettlesTheFirstShowingEntryByItsLaterTime) {
    const struct {
        const char* prvni;
        bool zobrazeno;
    } pripady[] = {
        {R"("zobraz": true, "zobrazCas": 3, "schovej": true, "schovejCas": 1)", true},
        {R"("zobraz": true, "zobrazCas": 1, "schovej": true, "schovejCas": 3)", false},
        {R"("zobraz": true, "zobrazCas": 5)", true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.prvni);
        Spust(std::string(R"([{"name": "Anim", "components": [{"type": "GUIAnimaceZobrazeni", "settings": {
            "autoProvadeni": "PriSpusteni", "GUIPrvky": [
              {"GUI": ["@alfa"], "alfa": true, "krivka": )") +
              kKrivka + R"(},
              {"GUI": ["@prvni"], )" +
              p.prvni + R"(},
              {"GUI": ["@druhy"], "zobraz": true, "zobrazCas": 5}]}}],
          "children": [{"id": "alfa", "name": "Alfa", "components": [{"type": "Image"}]},
                       {"id": "prvni", "name": "Prvni", "active": false},
                       {"id": "druhy", "name": "Druhy", "active": false}]}])");
        scenario->StepSeconds(0.2);
        // The jump comes at 0.2 s, before the earliest show or hide time of 1 s, so a change in
        // "/Anim/Prvni" can be put down to the jump. The fade is then near 0.8, which is why a
        // value above 0.5 shows that it has not been moved yet.
        Na<pondhop::GUIAnimaceZobrazeni>("/Anim").ProvadeniNaKonec();
        EXPECT_GT(Alfa("/Anim/Alfa"), 0.5f) << "the last value comes at the end of the frame";
        scenario->Step();
        EXPECT_EQ(Alfa("/Anim/Alfa"), 0.f);
        EXPECT_EQ(O("/Anim/Prvni").ActiveSelf(), p.zobrazeno);
        // Six more seconds pass the show and hide times 1, 3 and 5, so a routine that survived the
        // jump would have changed one of the objects by now.
        scenario->StepSeconds(6.0);
        EXPECT_FALSE(O("/Anim/Druhy").ActiveSelf()) << "later entries are left and their routines stopped";
        EXPECT_EQ(O("/Anim/Prvni").ActiveSelf(), p.zobrazeno);
    }
}

// Fixture for staged animators: two children share a one-second state that does not loop and moves
// from y = 0 to y = 10. The end of the animation can thus be read from the position as well as
// from the normalized time.
class GUIAnimatorTest : public AnimatedWidgetsTest {
protected:
    // The controller file has to be in the content tree before SpustAnimator starts a scene that
    // refers to it.
    void SetUp() override {
        AnimatedWidgetsTest::SetUp();
        content.Write("assets/animators/jednou.json", R"({"parameters": [], "layers": [{"name": "Base",
            "defaultState": "Hra", "states": [{"name": "Hra", "length": 1, "loop": false,
              "position": [[0, [0, 0, 0]], [1, [0, 10, 0]]]}], "transitions": []}]})");
    }
    // Start times are the group's "cas" plus "casOffset": A starts at 0.5 + 0.5 = 1 s with speed
    // 2, B at 3 + 0.5 = 3.5 s with the default speed. The show animation on "/Anim" has its time
    // at 9 s, later than these tests run, so "/Anim/Napis" can become active only through the
    // skip.
    void SpustAnimator() {
        Spust(std::string("[") + kSchema + R"(,
          {"name": "Stage", "components": [{"type": "GUIAnimator", "settings": {
            "casOffset": 0.5,
            "interakciNaKonec": {"aktivni": true, "GUIAnimaceZobrazeni": ["@anim#GUIAnimaceZobrazeni"]},
            "GUICasy": [{"GUI": ["@a"], "cas": 0.5, "rychlostAnimace": 2}, {"GUI": ["@b"], "cas": 3}]}}],
           "children": [
             {"id": "a", "name": "A", "components": [{"type": "Animator", "settings": {"controller": "asset:assets/animators/jednou.json"}}]},
             {"id": "b", "name": "B", "components": [{"type": "Animator", "settings": {"controller": "asset:assets/animators/jednou.json"}}]}]},
          {"id": "anim", "name": "Anim", "components": [{"type": "GUIAnimaceZobrazeni", "settings": {
            "GUIPrvky": [{"GUI": ["@napis"], "zobraz": true, "zobrazCas": 9}]}}],
           "children": [{"id": "napis", "name": "Napis", "active": false}]}])");
    }
    static pf::Animator& A(const char* cesta) { return Na<pf::Animator>(cesta); }
};

TEST_F(GUIAnimatorTest, GroupsStartAtTheirTimesInRealTime) {
    SpustAnimator();
    pf::Time::SetTimeScale(0.f);
    EXPECT_EQ(A("/Stage/A").speed, 0.f);
    scenario->StepSeconds(1.1);
    EXPECT_EQ(A("/Stage/A").speed, 2.f) << "0.5 s + the 0.5 s offset, counted while paused";
    EXPECT_EQ(A("/Stage/B").speed, 0.f);
    scenario->StepSeconds(2.5);
    EXPECT_EQ(A("/Stage/B").speed, 1.f);

    // The capture begins after both groups have started, so the check concerns this press alone.
    pf::LogCapture log;
    Stiskni(R"("button": "Submit", "press": true)");
    EXPECT_FALSE(log.Contains("GUIAnimator: Skacu na konec")) << "no skip once every group has started";
}

// The press comes before the first start time of 1 s, while both groups are still waiting. The
// skip has to carry both controllers to their end, finish the listed show animation and cancel the
// waits, and it may be logged just once.
TEST_F(GUIAnimatorTest, APressBeforeTheStartTimesSkipsEverythingToTheEnd) {
    SpustAnimator();
    pf::LogCapture log;
    Stiskni(R"("button": "Submit", "press": true)");
    EXPECT_EQ(log.Count("GUIAnimator: Skacu na konec"), 1);
    EXPECT_TRUE(O("/Anim/Napis").ActiveSelf()) << "the listed show animation jumped to its end";
    // The show animation is settled within the press, but the controllers get one more frame
    // before their time and position are read.
    scenario->Step();
    for (const char* cesta : {"/Stage/A", "/Stage/B"}) {
        SCOPED_TRACE(cesta);
        EXPECT_GE(A(cesta).NormalizedTime(), 1.f);
        EXPECT_NEAR(O(cesta).GetTransform().LocalPosition().y, 10.f, 0.01f);
    }
    // Four seconds pass both start times, so a wait that was still running would come due here.
    scenario->StepSeconds(4.0);
    EXPECT_EQ(A("/Stage/B").speed, 1.f);
    EXPECT_EQ(log.Count("GUIAnimator: Skacu na konec"), 1) << "the waiting groups ended with the skip";

    O("/Stage").SetActive(false);
    EXPECT_EQ(A("/Stage/A").speed, 0.f) << "disabling stops every controller";
}

// With no condition set the placement applies, as the second row shows. "TV" and "desktop" are
// alternatives, since either device satisfies the pair, while "shield" narrows the choice:
// together with "desktop" it fails on a desktop. The last row shows that "vynutAktivaci" under
// "debug" does not override an unmet VR condition.
TEST_F(AnimatedWidgetsTest, PlacementAppliesByTheConditionsOfTheDevice) {
    // The profile is a copy, so changing the model leaves the "tv" profile that other rows look up
    // by name as it was. The two differ in the model alone, which is what the "shield" condition
    // has to tell apart.
    pf::DeviceProfile shield = *pf::DeviceProfile::ByName("tv");
    shield.model = "SHIELD Android TV";
    const struct {
        const char* zarizeni;
        const char* podminky;
        bool posunuto;
    } pripady[] = {
        {"phone", R"("TV": true, "desktop": true)", false},
        {"phone", "", true},
        {"tv", R"("TV": true, "desktop": true)", true},
        {"desktop", R"("TV": true, "desktop": true)", true},
        {"desktop", R"("ovladac": true)", true},
        {"tv", R"("shield": true)", false},
        {"shield", R"("shield": true)", true},
        {"shield", R"("TV": true, "shield": true)", true},
        {"desktop", R"("desktop": true, "shield": true)", false},
        {"desktop", R"("windowsStore": true)", false},
        {"desktop", R"("VR": true)", false},
        {"desktop", R"("debug": {"vynutAktivaci": true}, "VR": true)", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.zarizeni) + " " + p.podminky);
        // "shield" is a label of this table that selects the local profile; the other rows pass
        // their name on.
        if (std::string(p.zarizeni) == "shield") {
            Zarizeni(shield);
        } else {
            Zarizeni(p.zarizeni);
        }
        // The comma after the conditions is added only when there are some, because two commas in
        // a row would break the JSON.
        Spust(std::string("[") + kSchema + R"(,
          {"name": "Prvek", "components": [{"type": "RectTransform"}, {"type": "GUITransform", "settings": {
            "autoProvadeni": "PriSpusteni", "pozice": [30, 40], "sirka": 200, )" +
              p.podminky + (*p.podminky ? "," : "") +
              R"( "nastavRotaci": true, "typRotace": "Lokalni", "rotace": [0, 0, 90]}}]}])");
        scenario->Step();
        const pf::RectTransform& rect = Na<pf::RectTransform>("/Prvek");
        // Position, width and rotation are compared with the same flag, so a placement has to
        // apply as a whole or not at all. The angle gets a tolerance because it is read back as
        // Euler degrees.
        EXPECT_EQ(rect.AnchoredPosition() == (pf::Vector2{30.f, 40.f}), p.posunuto);
        EXPECT_EQ(rect.SizeDelta().x == 200.f, p.posunuto);
        EXPECT_EQ(std::fabs(O("/Prvek").GetTransform().LocalEulerAngles().z - 90.f) < 0.01f, p.posunuto);
    }
}

// An empty "typVR" list accepts the current mode, a list that contains OculusGo accepts it too,
// and a list with another mode rejects it. The mode is set before the scene starts, and the result
// is read without a further frame.
TEST_F(AnimatedWidgetsTest, PlacementInVrMatchesTheListedModes) {
    pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
    for (const char* typVR : {R"([])", R"(["OculusGo", "PicoVR"])", R"(["DaydreamVR"])"}) {
        SCOPED_TRACE(typVR);
        Spust(std::string(
                  R"([{"name": "Prvek", "components": [{"type": "RectTransform"}, {"type": "GUITransform",
            "settings": {"autoProvadeni": "PriZapnuti", "VR": true, "typVR": )") +
              typVR + R"(, "typAnchoru": "Stretched", "pozice": [5, 10]}}]}])");
        // With the stretched anchor, the position acts as a margin on both sides, so [5, 10]
        // becomes a size delta of (-2 * 5, -2 * 10) = (-10, -20).
        EXPECT_EQ(Na<pf::RectTransform>("/Prvek").SizeDelta() == (pf::Vector2{-10.f, -20.f}),
                  std::string(typVR) != R"(["DaydreamVR"])");
    }
}

// The vertical wobble moves y around the starting 50 by at most 10 and leaves x at 100. With the
// time scale at 0, a widget on game time must hold its y, while one with "unscaledTime" keeps
// moving.
TEST_F(AnimatedWidgetsTest, TheWobbleFollowsGameTimeUnlessItRunsOnRealTime) {
    for (const bool realny : {false, true}) {
        SCOPED_TRACE(realny);
        Spust(
            std::string(
                R"([{"name": "Vlna", "components": [{"type": "RectTransform", "settings": {"anchoredPosition": [100, 50]}},
            {"type": "GUIAnimaceTransform", "settings": {"typAnimace": "Vertikalni", "rozsahAnimace": 10,
             "rychlostAnimace": 3, "unscaledTime": )") +
            (realny ? "true" : "false") + "}}]}]");
        scenario->Step(5);
        pf::Time::SetTimeScale(0.f);
        // One frame runs at time scale 0 before the first sample, so both samples come from paused
        // frames and game time adds nothing between them.
        scenario->Step();
        const pf::Vector2 pred = Na<pf::RectTransform>("/Vlna").AnchoredPosition();
        scenario->StepSeconds(0.3);
        const pf::Vector2 po = Na<pf::RectTransform>("/Vlna").AnchoredPosition();
        EXPECT_EQ(po.x, 100.f);
        EXPECT_EQ(po.y != pred.y, realny) << pred.y << " " << po.y;
        EXPECT_LE(std::fabs(po.y - 50.f), 10.001f);
        // The time scale is global state, so it goes back to 1 before the next pass starts its
        // scene.
        pf::Time::SetTimeScale(1.f);

        // Switched off with "vratTranslate" set, the widget has to return to its exact starting
        // position on the next frame, wherever the wobble left it.
        Na<pondhop::GUIAnimaceTransform>("/Vlna").aktivni = false;
        Na<pondhop::GUIAnimaceTransform>("/Vlna").vratTranslate = true;
        scenario->Step();
        EXPECT_EQ(Na<pf::RectTransform>("/Vlna").AnchoredPosition(), (pf::Vector2{100.f, 50.f}));
    }
}

// The press travels from the key widget to the button "t", whose onClick calls Proved on "/Zs",
// which activates "/Cil". The key "space" and the named button "Cancel" are two ways into the same
// chain, and each pass starts a new scene so that the half second begins again.
TEST_F(AnimatedWidgetsTest, TheKeyPressesItsButtonOnlyAfterHalfASecond) {
    const std::string scena =
        R"([{"id": "t", "name": "Tlacitko", "components": [{"type": "Image"}, {"type": "Button", "settings": {
        "onClick": [{"target": "@zs#GUIZobrazSchovej", "method": "Proved"}]}}]},
      {"id": "zs", "name": "Zs", "components": [{"type": "GUIZobrazSchovej", "settings": {"zobraz": ["@cil"], "schovejNesplneno": ["@cil"]}}]},
      {"id": "cil", "name": "Cil", "active": false},
      {"name": "Klavesa", "components": [{"type": "GUIOnClickTlacitko", "settings": {
        "volaniKlavesou": {"aktivni": true, "klavesa": "space", "klavesaJmeno": "Cancel", "tlacitko": "@t#Button"}}}]}])";
    const struct {
        const char* dolu;
        const char* nahoru;  // "" = releases by itself
    } pripady[] = {{R"("key": "space", "down": true)", R"("key": "space", "down": false)"},
                   {R"("button": "Cancel", "press": true)", ""}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.dolu);
        Spust(scena);
        scenario->StepSeconds(0.3);
        Stiskni(p.dolu);
        EXPECT_FALSE(O("/Cil").ActiveSelf()) << "dead for the first half second";
        // A key that is still held cannot be pressed again, so the first row needs its release
        // before the second try.
        if (*p.nahoru) {
            Stiskni(p.nahoru, 1);
        }
        // The two waits add up to 0.6 s, just past the half second.
        scenario->StepSeconds(0.3);
        Stiskni(p.dolu);
        EXPECT_TRUE(O("/Cil").ActiveSelf());
    }
}

// The toggle starts off and its handler calls Proved with "/Sub/B", so selecting the first panel
// at the start runs the same path as a user's click. That path plays the highlight sound, and the
// first show has to leave it out.
TEST_F(AnimatedWidgetsTest, TheFirstSubPanelPlaysNoSound) {
    // The sound is copied from the real content, so the panel manager has a clip to play and a
    // count of 0 is not merely the result of a missing file.
    std::ifstream wav(std::string(PONDHOP_CONTENT_DIR) + "/assets/audio/click.wav", std::ios::binary);
    content.Write("assets/audio/click.wav", std::string(std::istreambuf_iterator<char>(wav), {}));
    Spust(R"([{"id": "pm", "name": "Panely", "components": [{"type": "AudioSource"},
        {"type": "PanelManager", "settings": {"audio": {"source": "@pm#AudioSource", "highlight": "asset:assets/audio/click.wav"}}}]},
      {"id": "sub", "name": "Sub", "components": [{"type": "GUISubpanel", "settings": {
        "prvniPanel": "@b", "prvniToggle": "@tb#Toggle", "subpanel": ["@a", "@b", "@c"]}}],
       "children": [
         {"id": "tb", "name": "TB", "components": [{"type": "Image"}, {"type": "Toggle", "settings": {"isOn": false,
           "onValueChanged": [{"target": "@sub#GUISubpanel", "method": "Proved", "args": ["@b"]}]}}]},
         {"id": "a", "name": "A"}, {"id": "b", "name": "B", "active": false}, {"id": "c", "name": "C"}]}])");
    const auto zvuky = [] { return Na<pf::AudioSource>("/Panely").OneShotCount(); };
    EXPECT_TRUE(Na<pf::Toggle>("/Sub/TB").IsOn());
    EXPECT_TRUE(O("/Sub/B").ActiveSelf());
    EXPECT_FALSE(O("/Sub/A").ActiveSelf());
    EXPECT_FALSE(O("/Sub/C").ActiveSelf());
    EXPECT_EQ(zvuky(), 0) << "switching the first toggle on is the silent first show";
    // A later show goes through the same method but counts as a real change: C replaces B and one
    // sound plays.
    Na<pondhop::GUISubpanel>("/Sub").Proved(&O("/Sub/C"));
    EXPECT_TRUE(O("/Sub/C").ActiveSelf());
    EXPECT_FALSE(O("/Sub/B").ActiveSelf());
    EXPECT_EQ(zvuky(), 1);
}

}  // namespace

// Scroll lists: the target positions of the buttons, following the selection
// under button control only, the arrow scroll, dragging in VR and the end marker.

#include <string>

#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"
#include "ui/gui_scroll_rect_indikator.h"
#include "ui/gui_scroll_rect_ovladani.h"
#include "widget_test_base.h"

namespace {

using pondhop::GUIScrollRectOvladani;
using pondhop::KonfigurujJoystickyNastaveni;
using pondhop::test::kSchema;

// Builds the button list scene and reads back the state the tests check. SpustSeznam boots the
// scene through Spust, and the accessors then look the components up by path on every call, so no
// reference outlives a scene rebuilt inside a test. Positions are normalized: 1 is the top of the
// list and 0 the bottom.
class ScrollListTest : public pondhop::test::WidgetTest {
protected:
    // A 100 px view onto a 1000 px column of `tlacitek` buttons ("B0" …) with
    // `nastaveni` of the controller (each followed by ",") and a bottom marker.
    void SpustSeznam(int tlacitek, const std::string& nastaveni = "") {
        // The comma goes before every button but the first, so zero buttons still leave a valid
        // empty children array.
        std::string deti;
        for (int i = 0; i < tlacitek; ++i) {
            deti += std::string(i ? ", " : "") + R"({"name": "B)" + std::to_string(i) +
                    R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
        }
        // `nastaveni` lands directly in front of "rychlostPosunu", which is why a non-empty
        // fragment has to end with a comma. The marker sits beside the list under the canvas, not
        // inside it, and reaches the list through the "@seznam" reference.
        Spust(std::string("[") + kSchema + R"(,
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"id": "seznam", "name": "Seznam", "components": [
              {"type": "RectTransform", "settings": {"sizeDelta": [100, 100]}},
              {"type": "ScrollRect", "settings": {"content": "@obsah#RectTransform", "horizontal": false}},
              {"type": "GUIScrollRectOvladani", "settings": {)" +
              nastaveni + R"( "rychlostPosunu": 2}}],
             "children": [{"id": "obsah", "name": "Obsah", "components": [
               {"type": "RectTransform", "settings": {"sizeDelta": [100, 1000]}}], "children": [)" +
              deti + R"(]}]},
            {"name": "Sipka", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "GUIScrollRectIndikator", "settings": {"scrollRect": "@seznam#ScrollRect", "rychlostZobrazeni": 0.5}}]}]}])");
    }
    static GUIScrollRectOvladani& Ovladani() { return Na<GUIScrollRectOvladani>("/Canvas/Seznam"); }
    static pf::ScrollRect& View() { return Na<pf::ScrollRect>("/Canvas/Seznam"); }
    // Keeps the order of `posuny`, so the index of a height is also the index of its button.
    static std::vector<float> Cile() {
        std::vector<float> y;
        for (const auto& p : Ovladani().posuny) {
            y.push_back(p.pozice.y);
        }
        return y;
    }
};

// Each button moves the target down by 1/(count - 1), and a row shares the target of its first
// button. With ten buttons in two columns the rows start at buttons 0, 2, 4 and 6, giving 1, 7/9,
// 5/9 and 3/9; the last row is pinned to 0 instead of 1/9, so the end of the list can be reached.
TEST_F(ScrollListTest, ButtonTargetsStepDownByRows) {
    // The edge rows: a single button targets the top, a column count of 0 behaves as one column,
    // and an empty list yields no targets.
    const struct {
        int tlacitek;
        int sloupcu;
        std::vector<float> cile;
    } pripady[] = {
        {10, 1, {1.f, 8 / 9.f, 7 / 9.f, 6 / 9.f, 5 / 9.f, 4 / 9.f, 3 / 9.f, 2 / 9.f, 1 / 9.f, 0.f}},
        {10, 2, {1.f, 1.f, 7 / 9.f, 7 / 9.f, 5 / 9.f, 5 / 9.f, 3 / 9.f, 3 / 9.f, 0.f, 0.f}},
        {1, 1, {1.f}},
        {3, 0, {1.f, 0.5f, 0.f}},
        {0, 1, {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::to_string(p.tlacitek) + " in " + std::to_string(p.sloupcu));
        SpustSeznam(p.tlacitek, R"("pocetSloupcuTlacitek": )" + std::to_string(p.sloupcu) + ",");
        const std::vector<float> cile = Cile();
        // A fatal check, because the loop below indexes the expected heights by the actual count.
        ASSERT_EQ(cile.size(), p.cile.size());
        for (size_t i = 0; i < cile.size(); ++i) {
            EXPECT_NEAR(cile[i], p.cile[i], 1e-5f) << i;
            EXPECT_EQ(Ovladani().posuny[i].GUI->Name(), "B" + std::to_string(i));
        }
    }
}

// B9 is the last of ten buttons, so its target is 0 and the view has the whole unit to travel from
// the top. At 2 units a second that takes 0.5 s: a quarter second shows the halfway point, and
// 0.75 s in total is past the arrival.
TEST_F(ScrollListTest, TheViewFollowsTheSelectionUnderButtonControlOnly) {
    for (const auto typ : {KonfigurujJoystickyNastaveni::TypOvladani::Tlacitkove,
                           KonfigurujJoystickyNastaveni::TypOvladani::Dotykove}) {
        const bool tlacitkove = typ == KonfigurujJoystickyNastaveni::TypOvladani::Tlacitkove;
        SCOPED_TRACE(tlacitkove);
        SpustSeznam(10);
        // Has to follow SpustSeznam, since the scheme holder is an object of the scene just
        // booted.
        Schema(typ);
        View().SetVerticalNormalizedPosition(1.f);
        pf::EventSystem::Current()->SetSelectedGameObject(&O("/Canvas/Seznam/Obsah/B9"));
        scenario->StepSeconds(0.25);
        if (tlacitkove) {
            EXPECT_NEAR(View().VerticalNormalizedPosition(), 0.5f, 0.05f) << "2 units a second";
            scenario->StepSeconds(0.5);
            EXPECT_NEAR(View().VerticalNormalizedPosition(), 0.f, 1e-4f);
        } else {
            // Compared exactly: without button control nothing may write the position, not even by
            // a rounding error.
            EXPECT_EQ(View().VerticalNormalizedPosition(), 1.f);
        }
    }
}

// Covers both bounds of an arrow step. From 0.9 a step of 0.5 would aim at 1.4; it ends at 1, and
// the vertical limits then pull the view back to 0.8.
TEST_F(ScrollListTest, TheArrowScrollStopsAtTheEnd) {
    SpustSeznam(10, R"("omezeni": {"aktivni": true, "vertikalni": [0.2, 0.8]},)");
    View().SetVerticalNormalizedPosition(0.9f);
    Ovladani().ProvedPosunTlacitkem(0.5f);
    scenario->StepSeconds(0.5);
    EXPECT_NEAR(View().VerticalNormalizedPosition(), 0.8f, 1e-4f) << "stopped at 1, then held to the limits";

    // With the limits off, the step of -0.2 from 0.5 aims at 0.3. A steady 2 units a second would
    // cover that within the 0.1 s stepped here, so a value still above 0.3 shows the slowing
    // approach.
    Ovladani().omezeni.aktivni = false;
    View().SetVerticalNormalizedPosition(0.5f);
    Ovladani().ProvedPosunTlacitkem(-0.2f);
    scenario->StepSeconds(0.1);
    const float behem = View().VerticalNormalizedPosition();
    EXPECT_LT(behem, 0.5f);
    EXPECT_GT(behem, 0.3f) << "eases towards the target";
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(View().VerticalNormalizedPosition(), 0.3f, 0.01f);
}

TEST_F(ScrollListTest, InVrTheViewCannotBeDragged) {
    // Set before the scene is built so that the list starts up in VR mode; TearDown switches it
    // off again.
    pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
    SpustSeznam(10);
    scenario->Step();
    // The telling check of the two, as the scene already turns horizontal dragging off.
    EXPECT_FALSE(View().vertical);
    EXPECT_FALSE(View().horizontal);
}

TEST_F(ScrollListTest, TheBottomMarkerFadesInAtTheBottomAndOutAwayFromIt) {
    SpustSeznam(10);
    // Looks the image up and reads its alpha at each call, so one lambda serves every stage of the
    // fade.
    const auto alfa = [] { return Na<pf::Image>("/Canvas/Sipka").DrawnAlpha(); };
    auto& marker = Na<pondhop::GUIScrollRectIndikator>("/Canvas/Sipka");
    View().SetVerticalNormalizedPosition(1.f);
    scenario->Step();
    EXPECT_FALSE(marker.Zobrazeno());
    // From here on scaled time stands still, so any change of alpha must come from real time. The
    // 0.6 s that follow outlast the whole 0.5 s fade, leaving the marker fully hidden before it is
    // asked to appear.
    pf::Time::SetTimeScale(0.f);
    scenario->StepSeconds(0.6);
    EXPECT_EQ(alfa(), 0.f);
    View().SetVerticalNormalizedPosition(0.3f);
    scenario->StepSeconds(0.25);
    EXPECT_TRUE(marker.Zobrazeno()) << "0.3 rounds to the bottom";
    EXPECT_NEAR(alfa(), 0.5f, 0.1f) << "fading in real time while paused";
    // Together with the 0.25 s before, this passes the 0.5 s fade time, and alpha has to stop at
    // exactly 1.
    scenario->StepSeconds(0.4);
    EXPECT_EQ(alfa(), 1.f);
}

}  // namespace

// The UI event system driven by the input timeline: navigation by the axes
// with Submit, touches on overlay controls, drags under a scroll view, and
// scripted clicks by object path.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_timeline.h"
#include "platform/ui/ui.h"
#include "support/scenario.h"

namespace {

using pf::Vector2;
using pondhop::test::Scenario;
using pondhop::test::TempContent;

// Loads a menu scene from JSON, feeds it scripted input through an input timeline, and checks the
// selection, the control values and the calls recorded by a probe component that the controls are
// wired to. Timeline events carry absolute frame numbers, so each test must step in agreement with
// the frames already run. Two fixtures share the probe: one for the menu, one for the drop-down
// list. Both keep the timeline alive longer than the scenario that reads it.
class MenuProbe : public pf::Component {
public:
    std::vector<std::string> calls;
    void Record(std::string what) { calls.push_back(std::move(what)); }
    void Sound(bool on) { calls.push_back(on ? "sound on" : "sound off"); }
    static void Bind(pf::Methods<MenuProbe>& m) {
        m.Add("Record", &MenuProbe::Record).Add("Sound", &MenuProbe::Sound);
    }
};

void RegisterProbe() {
    // Both fixtures call this for every test; the static initialiser limits the registration to
    // one per process.
    static bool done = [] {
        pf::Types().Register<MenuProbe>("MenuProbe");
        return true;
    }();
    (void)done;
}

// The name also serves as the id, so "@E" in another control's settings finds this button, and it
// is the text recorded on a click. Extra settings are appended straight after the click list, so a
// non-empty value must begin with a comma.
std::string ButtonJson(const std::string& name, int x, int y, const std::string& extraSettings = "") {
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "settings": {"anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [100, 50]}},
        {"type": "Image"},
        {"type": "Button", "settings": {"onClick": [{"target": "@probe#MenuProbe", "method": "Record", "args": [")" +
           name + "\"]}]" + extraSettings + "}}]}";
}

// An overlay menu (factor: screen width / 800): a row A, B, E; C below A; D
// far above with an explicit way down to E; a locked button, a toggle, a
// slider and a scroll view holding one button.
std::string MenuScene() {
    // Positions are offsets in reference pixels, and the tests rely on them: E lies beyond B to
    // the right, and A lies straight below D. The list's content is 300 high in a view of 100,
    // which leaves room for the drag test to scroll.
    return R"([
      {"id": "probe", "name": "Probe", "components": [{"type": "MenuProbe"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
         {"type": "CanvasScaler", "settings": {"referenceResolution": [800, 600]}}],
       "children": [
         {"name": "Menu Panel", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [800, 600]}}],
          "children": [)" +
           ButtonJson("A", 0, 0) + "," + ButtonJson("B", 200, 0) + "," + ButtonJson("E", 400, 0) + "," +
           ButtonJson("C", 0, -200) + "," +
           ButtonJson("D", 0, 300, R"(, "navigation": {"mode": "Explicit", "selectOnDown": "@E"})") + "," +
           ButtonJson("Locked", -300, 0, R"(, "interactable": false)") + R"(,
           {"name": "Sound", "components": [
              {"type": "RectTransform", "settings": {"anchoredPosition": [-300, -150], "sizeDelta": [50, 50]}},
              {"type": "Image"},
              {"type": "Toggle", "settings": {"isOn": true, "onValueChanged": [{"target": "@probe#MenuProbe", "method": "Sound"}]}}]},
           {"name": "Volume", "components": [
              {"type": "RectTransform", "settings": {"anchoredPosition": [-300, 150], "sizeDelta": [160, 20]}},
              {"type": "Image"},
              {"type": "Slider", "settings": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 9}}]},
           {"id": "list", "name": "List", "components": [
              {"type": "RectTransform", "settings": {"anchoredPosition": [250, 170], "sizeDelta": [200, 100]}},
              {"type": "Image"},
              {"type": "ScrollRect", "settings": {"content": "@list/Content", "horizontal": false}}],
            "children": [{"name": "Content", "components": [
                {"type": "RectTransform", "settings": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 300]}}],
              "children": [)" +
           ButtonJson("Item", 0, 100) + R"(]}]}
          ]},
         {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Button"}]}
       ]},
      {"name": "Events", "components": [{"type": "EventSystem", "settings": {"firstSelected": "@A"}}]}
    ])";
}

class UiEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type must be known before the boot, because the scene names it.
        RegisterProbe();
        content.WriteProject({"Init"});
        content.WriteScene("Init", MenuScene());
        scenario.emplace(content.Dir());
        ASSERT_TRUE(scenario->Boot());
        probe = pf::Find("Probe")->GetComponent<MenuProbe>();
    }
    // Ends the scenario first, while the timeline added to its input is still there.
    void TearDown() override { scenario.reset(); }

    // Plays these timeline events from now on (frames count from the start of the run).
    void Play(const nlohmann::json& events) {
        // Wraps the bare event list in the document form the loader expects. Load errors stop the
        // helper before the missing timeline could be dereferenced.
        auto load =
            pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", events}}, "input.json");
        ASSERT_TRUE(load.errors.empty()) << load.errors.front();
        timeline.emplace(std::move(*load.timeline));
        scenario->Runtime().GetInput().AddSource(*timeline);
    }
    // Gives an empty string both without an event system and without a selection, so a failed
    // expectation prints a name or nothing and does not crash.
    std::string Selected() const {
        const pf::EventSystem* events = pf::EventSystem::Current();
        const pf::GameObject* o = events ? events->CurrentSelectedGameObject() : nullptr;
        return o ? o->Name() : "";
    }
    // The centre of an object's rect in screen pixels.
    static nlohmann::json PixelsOf(const std::string& path) {
        const pf::Vector3 p = pf::Find(path)->GetTransform().Position();
        return {p.x, p.y};
    }

    TempContent content;
    std::optional<pf::InputTimeline> timeline;  // outlives the scenario's input system
    std::optional<Scenario> scenario;
    MenuProbe* probe = nullptr;
};

TEST_F(UiEventsTest, AxesMoveTheSelectionBetweenAutomaticAndExplicitNeighboursAndSubmitClicksOnce) {
    // Each push of an axis is taken back one frame later, well before the repeat delay, so it
    // counts as a single move. The gaps between the events leave frames in which the test can look
    // at the result.
    Play({{{"frame", 2}, {"axis", "Horizontal"}, {"value", 1}},
          {{"frame", 3}, {"axis", "Horizontal"}, {"value", 0}},
          {{"frame", 5}, {"axis", "Vertical"}, {"value", -1}},
          {{"frame", 6}, {"axis", "Vertical"}, {"value", 0}},
          {{"frame", 8}, {"button", "Submit"}, {"press", true}},
          {{"frame", 12}, {"axis", "Vertical"}, {"value", -1}},
          {{"frame", 13}, {"axis", "Vertical"}, {"value", 0}},
          {{"frame", 15}, {"axis", "Horizontal"}, {"value", -1}},
          {{"frame", 16}, {"axis", "Horizontal"}, {"value", 0}}});
    scenario->Step(1);
    EXPECT_EQ(Selected(), "A") << "the first selection";
    scenario->Step(1);
    EXPECT_EQ(Selected(), "B") << "nearest to the right, not the farther E";
    // Runs frames 3 to 6, with the push down at frame 5. Nothing lies straight below B, so the
    // search has to accept C, down and to the left.
    scenario->Step(4);
    EXPECT_EQ(Selected(), "C");
    // Runs frames 7 to 10; Submit is pressed at frame 8, and the frames after it would show a
    // repeated click.
    scenario->Step(4);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"C"})) << "Submit's one-frame edge clicks once";

    // Selecting from code puts the start on D before the push at frame 12. An automatic search
    // could settle on A, straight below, so reaching E shows that the explicit link is used.
    pf::Find("Canvas/Menu Panel/D")->GetComponent<pf::Button>()->Select();
    scenario->Step(3);
    EXPECT_EQ(Selected(), "E") << "explicit neighbour below D";
    // Runs frames 14 to 16, with the push to the left at frame 15.
    scenario->Step(3);
    EXPECT_EQ(Selected(), "B") << "automatic again from E";
}

TEST_F(UiEventsTest, AHeldAxisRepeatsAfterTheDelayOnRealTime) {
    // The axis is never released, so every move after the first one comes from the repeat.
    Play({{{"frame", 2}, {"axis", "Horizontal"}, {"value", 1}}});
    scenario->Step(2);
    EXPECT_EQ(Selected(), "B");
    scenario->StepSeconds(0.4);
    EXPECT_EQ(Selected(), "B") << "within the repeat delay";
    // About 0.6 s have now passed since the first move: enough for the delay of 0.5 s and one
    // repeat.
    scenario->StepSeconds(0.2);
    EXPECT_EQ(Selected(), "E") << "one repeat after 0.5 s";
}

TEST_F(UiEventsTest, TouchTapClicksAndSelectsAndADragScrollsWithoutClicking) {
    scenario->Step();
    const nlohmann::json b = PixelsOf("Canvas/Menu Panel/B");
    const nlohmann::json item = PixelsOf("Canvas/Menu Panel/List/Content/Item");
    // Screen y grows upwards, so adding 40 pixels moves the finger towards the top.
    const nlohmann::json itemUp = {item[0].get<float>(), item[1].get<float>() + 40.f};
    // The first finger presses and releases in place, which is a tap. The second moves between
    // press and release, which turns the same start into a drag. The ended events carry no
    // position.
    Play({{{"frame", 2}, {"touch", 0}, {"phase", "began"}, {"position", b}},
          {{"frame", 3}, {"touch", 0}, {"phase", "ended"}},
          {{"frame", 5}, {"touch", 1}, {"phase", "began"}, {"position", item}},
          {{"frame", 6}, {"touch", 1}, {"phase", "moved"}, {"position", itemUp}},
          {{"frame", 7}, {"touch", 1}, {"phase", "ended"}}});
    scenario->Step(1);
    const pf::EventSystem* events = pf::EventSystem::Current();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_EQ(Selected(), "B") << "pressing selects";
    EXPECT_TRUE(probe->calls.empty()) << "no click before the release";
    scenario->Step(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"B"}));

    auto* scroll = pf::Find("Canvas/Menu Panel/List")->GetComponent<pf::ScrollRect>();
    // A value of 1 is the top of the list, where it rests before the drag.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);
    // Runs frames 4 to 6, so the finger has pressed and moved but is still down. The release
    // follows at frame 7.
    scenario->Step(3);
    EXPECT_TRUE(scroll->Dragging());
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.f) << "the content follows the finger up";
    scenario->Step(1);
    EXPECT_FALSE(scroll->Dragging());
    // The drag began on the Item button, so a click would have added "Item" to the calls.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"B"})) << "a drag is not a click";
}

TEST_F(UiEventsTest, APressedSliderFollowsThePointerAlongItsWidth) {
    scenario->Step();
    auto* volume = pf::Find("Canvas/Menu Panel/Volume")->GetComponent<pf::Slider>();
    const pf::Vector3 stred = volume->GetTransform().Position();
    // Corner 3 is at the right end and corner 0 at the left. Measuring them gives the width in
    // screen pixels with the canvas scale included, so the positions below hold for whatever
    // screen size is in use.
    const float sirka = volume->GetComponent<pf::RectTransform>()->WorldCorners()[3].x -
                        volume->GetComponent<pf::RectTransform>()->WorldCorners()[0].x;
    // The centre is half way along the slider. Pressing 0.3 of the width to its left gives 0.5 -
    // 0.3 = 0.2, or 2 of 10; moving to 0.4 on the right gives 0.9, or 9. The second finger starts
    // above the slider and travels a full width to the left, which would pull the value down if it
    // had any hold on it.
    Play({{{"frame", 2}, {"touch", 0}, {"phase", "began"}, {"position", {stred.x - sirka * 0.3f, stred.y}}},
          {{"frame", 3},
           {"touch", 0},
           {"phase", "moved"},
           {"position", {stred.x + sirka * 0.4f, stred.y + 30.f}}},
          {{"frame", 4}, {"touch", 0}, {"phase", "ended"}},
          {{"frame", 5}, {"touch", 1}, {"phase", "began"}, {"position", {stred.x, stred.y + 60.f}}},
          {{"frame", 6}, {"touch", 1}, {"phase", "moved"}, {"position", {stred.x - sirka, stred.y + 60.f}}}});
    scenario->Step(1);
    EXPECT_EQ(volume->Value(), 2.f) << "the press takes the value under the finger (0.2 of 10, whole)";
    scenario->Step(1);
    EXPECT_EQ(volume->Value(), 9.f) << "the held finger drags it, off the rect too";
    // Runs frames 4 to 6: the release, then the press and the move of the second finger.
    scenario->Step(3);
    EXPECT_EQ(volume->Value(), 9.f) << "a finger pressed elsewhere does not move it";
}

TEST_F(UiEventsTest, TimelineClicksByPathRunControlsAndLogWhyOthersAreRefused) {
    // Several clicks share a frame, and a refused one must not keep the others from running.
    // Volume is clicked in two separate frames, so both steps of its value are taken: from 9 to
    // 10, then round to 0.
    Play({{{"frame", 2}, {"click", "/Canvas/Menu Panel/A"}},
          {{"frame", 2}, {"click", "/Canvas/Menu Panel/Locked"}},
          {{"frame", 3}, {"click", "/Canvas/Nope"}},
          {{"frame", 3}, {"click", "/Canvas/Hidden"}},
          {{"frame", 3}, {"click", "/Canvas/Menu Panel"}},
          {{"frame", 4}, {"click", "/Canvas/Menu Panel/Sound"}},
          {{"frame", 4}, {"click", "/Canvas/Menu Panel/Volume"}},
          {{"frame", 5}, {"click", "/Canvas/Menu Panel/Volume"}}});
    pf::LogCapture log;
    scenario->Step(5);
    // The toggle starts on, so its single click reports "sound off". Locked adds nothing to the
    // calls, although its click action is wired like that of A.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"A", "sound off"}));
    EXPECT_EQ(pf::Find("Canvas/Menu Panel/Volume")->GetComponent<pf::Slider>()->Value(), 0.f)
        << "9 -> 10 -> wraps to 0";
    // Volume was the last control whose click was accepted, and a click by path moves the
    // selection just as a touch does.
    EXPECT_EQ(Selected(), "Volume");
    EXPECT_TRUE(log.Contains("UI click \"/Canvas/Menu Panel/Locked\": the control is not interactable"));
    EXPECT_TRUE(log.Contains("UI click \"/Canvas/Nope\": no such object"));
    EXPECT_TRUE(log.Contains("UI click \"/Canvas/Hidden\": the object is inactive"));
    EXPECT_TRUE(log.Contains("UI click \"/Canvas/Menu Panel\": no button, toggle, slider or drop-down"));

    // A was clickable at frame 2, so the disabled canvas is the one thing that has changed. Called
    // directly, the click hands its reason back in the status, without the path that the log lines
    // carry.
    pf::Find("Canvas")->GetComponent<pf::Canvas>()->SetEnabled(false);
    const pf::Status status = pf::ui::ClickByPath("/Canvas/Menu Panel/A");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.reason, "its canvas is disabled");
}

}  // namespace

namespace {

// Uses a smaller scene with one drop-down of three options, the second one chosen, and a caption
// text. Nothing is given as first selected, so the selections checked here come from opening and
// closing the list.
class DropdownListTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbe();
        content.WriteProject({"Init"});
        content.WriteScene("Init", R"([
          {"id": "probe", "name": "Probe", "components": [{"type": "MenuProbe"}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"id": "jazyk", "name": "Jazyk", "components": [
              {"type": "RectTransform", "settings": {"sizeDelta": [160, 30]}}, {"type": "Image"},
              {"type": "Dropdown", "settings": {"options": ["English", "Cestina", "Slovencina"], "value": 1,
                "captionText": "@jazyk/Caption#Text",
                "onValueChanged": [{"target": "@probe#MenuProbe", "method": "Record", "args": ["changed"]}]}}],
             "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
          {"name": "Events", "components": [{"type": "EventSystem"}]}])");
        scenario.emplace(content.Dir());
        ASSERT_TRUE(scenario->Boot());
        // This frame counts for the timeline: the first step inside a test is frame 2.
        scenario->Step();
        dropdown = pf::Find("/Canvas/Jazyk")->GetComponent<pf::Dropdown>();
        probe = pf::Find("Probe")->GetComponent<MenuProbe>();
    }
    void TearDown() override { scenario.reset(); }
    static std::string Selected() {
        // Relies on the scene's own event system, so it must be called while the scenario is
        // running.
        const pf::GameObject* o = pf::EventSystem::Current()->CurrentSelectedGameObject();
        return o ? o->Name() : "";
    }
    void Play(const nlohmann::json& events) {
        auto load =
            pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", events}}, "input.json");
        ASSERT_TRUE(load.errors.empty()) << load.errors.front();
        timeline.emplace(std::move(*load.timeline));
        scenario->Runtime().GetInput().AddSource(*timeline);
    }

    TempContent content;
    std::optional<pf::InputTimeline> timeline;
    std::optional<Scenario> scenario;
    pf::Dropdown* dropdown = nullptr;
    MenuProbe* probe = nullptr;
};

TEST_F(DropdownListTest, OpeningListsTheOptionsAndChoosingOneSetsTheValueAndCloses) {
    // The click takes effect inside the call, so the open list can be checked without stepping a
    // frame.
    EXPECT_TRUE(pf::ui::ClickByPath("/Canvas/Jazyk"));
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_NE(dropdown->ListObject(), nullptr);
    EXPECT_EQ(dropdown->ListObject()->GetTransform().ChildCount(), 3);
    // Items are named by their index from 0 and their text, so value 1 gives "Item 1: Cestina".
    // The paths used below depend on this form.
    EXPECT_EQ(Selected(), "Item 1: Cestina") << "the chosen item is selected for navigation";
    EXPECT_TRUE(pf::Find("/Canvas/Jazyk/Dropdown List/Item 1: Cestina")->GetComponent<pf::Toggle>()->IsOn());
    EXPECT_EQ(
        pf::Find("/Canvas/Jazyk/Dropdown List/Item 2: Slovencina/Item Label")->GetComponent<pf::Text>()->text,
        "Slovencina");

    // Choosing an item does several things at once: it sets the value, updates the caption,
    // reports the change a single time, closes the list and returns the selection to the
    // drop-down.
    EXPECT_TRUE(pf::ui::ClickByPath("/Canvas/Jazyk/Dropdown List/Item 2: Slovencina"));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(pf::Find("/Canvas/Jazyk/Caption")->GetComponent<pf::Text>()->text, "Slovencina");
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"changed"}));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(Selected(), "Jazyk");
    // The closed state shows at once, but the list object is looked for after a further frame.
    scenario->Step();
    EXPECT_EQ(pf::Find("/Canvas/Jazyk/Dropdown List"), nullptr) << "the list is gone";
}

TEST_F(DropdownListTest, CancelClosesTheListFromAnItemWithoutChanging) {
    dropdown->Show();
    // Opening from code selects the current item too, so Cancel is received by an item inside the
    // list and not by the drop-down itself.
    ASSERT_EQ(Selected(), "Item 1: Cestina");
    Play({{{"frame", 3}, {"button", "Cancel"}, {"press", true}}});
    // Runs frames 2 and 3, and Cancel is pressed in the second of them.
    scenario->Step(2);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(Selected(), "Jazyk");
    EXPECT_TRUE(probe->calls.empty());
}

}  // namespace

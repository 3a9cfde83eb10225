// UI layout, raycasts and widgets: rect geometry in pixels and world units,
// raycast order across canvases, and the value rules of the controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"
#include "support/scenario.h"

namespace {

using pf::Vector2;
using pf::Vector3;
using pondhop::test::Scenario;
using pondhop::test::TempContent;

// Records what scene actions and listeners call, in order.
class UiProbe : public pf::Component {
public:
    // Holds the arguments in call order, so one comparison against a list checks which calls ran,
    // how often and in what order.
    std::vector<std::string> calls;
    void Record(std::string what) { calls.push_back(std::move(what)); }
    // Gives the method the name that scene JSON uses, so an onClick entry with "method": "Record"
    // can reach it. The string must stay in step with the scene text in
    // ButtonRunsSceneEntriesThenRuntimeListeners.
    static void Bind(pf::Methods<UiProbe>& m) { m.Add("Record", &UiProbe::Record); }
};

// Registers the probe type through a function-local static, whose initialiser runs once per
// process, so repeated calls do not register the name twice. Call it before booting a scene that
// names "UiProbe".
void RegisterProbe() {
    static bool done = [] {
        pf::Types().Register<UiProbe>("UiProbe");
        return true;
    }();
    (void)done;
}

// A scenario over an empty scene, for objects built in code.
class UiCodeTest : public ::testing::Test {
protected:
    // Writes the project and its scene before the scenario is built over that directory. A failed
    // boot is a fatal assertion, and GoogleTest then skips the test body, so the tests need not
    // check for it.
    void SetUp() override {
        content.WriteProject({"Init"});
        content.WriteScene("Init", "[]");
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
    }
    void TearDown() override {
        // Time scale and screen size are static state that outlives the scenario. Tests here set
        // the scale to 0 or resize the screen, and without this reset those values would carry
        // over into the next test in the process.
        pf::Time::SetTimeScale(1.f);
        pf::Screen::Reset();
    }

    // An active object with a RectTransform of `size` at `position` under `parent`.
    static pf::RectTransform& Rect(const std::string& name, pf::Transform* parent, Vector2 size,
                                   Vector2 position = {}) {
        pf::GameObject& o = pf::GameObject::Create(name);
        if (parent) {
            o.GetTransform().SetParent(parent, false);
        }
        auto& rect = o.AddComponent<pf::RectTransform>();
        // The size is a sizeDelta, which equals the rect's size only while both anchors coincide.
        // Callers that spread the anchors afterwards get the parent's span plus this value, which
        // is why the stretched bar is created with a width of -20.
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // Declared before the scenario, so it is destroyed after it: the scenario runs on this
    // directory and must not outlive it.
    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

// Compares by component with an absolute tolerance of 0.001, in whatever unit the caller uses. The
// checks are non-fatal, so one wrong point reports all its bad axes and the test goes on.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(UiCodeTest, AnchoredPositionsHoldWhenTheParentResizesAndStretchedChildrenFollow) {
    pf::RectTransform& panel = Rect("Panel", nullptr, {400, 200});
    // The panel's origin is its centre, so its top-right corner lies at (200, 100). With anchors
    // and pivot both on that corner, the offset (-5, -5) gives the local position (195, 95), and z
    // passes through unchanged.
    pf::RectTransform& corner = Rect("Corner", &panel.GetTransform(), {20, 10});
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition3D({-5, -5, 3});
    pf::RectTransform& bar = Rect("Bar", &panel.GetTransform(), {-20, 10});
    // Anchors at x 0 and 1 stretch the bar along the bottom edge: 400 - 20 = 380 wide. Its height
    // anchors coincide, so the height stays 10.
    bar.SetAnchorMin({0, 0});
    bar.SetAnchorMax({1, 0});

    EXPECT_FLOAT_EQ(bar.Rect().width, 380.f) << "stretched: parent width + sizeDelta";
    ExpectNear(corner.GetTransform().LocalPosition(), {195, 95, 3}, "pivot at the top-right corner, inset 5");

    // No frame is stepped between the resize and the checks, so children must answer from the new
    // parent size at once. The corner is now at (300, 150), and the kept inset of 5 gives (295,
    // 145).
    panel.SetSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(bar.Rect().width, 580.f);
    ExpectNear(corner.AnchoredPosition3D(), {-5, -5, 3}, "anchored position kept");
    ExpectNear(corner.GetTransform().LocalPosition(), {295, 145, 3}, "moved with the corner");

    // SetWidth works by solving for the sizeDelta: the anchors span the parent's 600, so a width
    // of 100 needs 100 - 600 = -500.
    bar.SetWidth(100);
    EXPECT_FLOAT_EQ(bar.Rect().width, 100.f);
    EXPECT_FLOAT_EQ(bar.SizeDelta().x, -500.f);
    corner.SetHeight(40);
    EXPECT_FLOAT_EQ(corner.Rect().height, 40.f);

    // Moving the transform directly is what the anchored position reads.
    corner.GetTransform().SetLocalPosition({300, 150, 0});
    // (300, 150) is exactly the anchor point of the 600 x 300 panel, so the offset read back is
    // zero although no anchored position was written.
    EXPECT_EQ(corner.AnchoredPosition(), (Vector2{0, 0}));
}

TEST_F(UiCodeTest, OverlayRectsAreInScreenPixelsThroughTheScaler) {
    pf::Screen::SetSize(1600, 900);
    // The size given here does not survive: an overlay canvas takes its rect from the screen, as
    // the 800 x 450 below shows.
    pf::RectTransform& root = Rect("Hud", nullptr, {1, 1});
    auto& scaler = root.GetGameObject().AddComponent<pf::CanvasScaler>();
    scaler.referenceResolution = {800, 600};
    // Match 0 looks at width alone, so the factor is 1600 / 800 = 2 and the height ratio of 900 /
    // 600 plays no part.
    scaler.matchWidthOrHeight = 0.f;
    root.GetGameObject().AddComponent<pf::Canvas>();
    EXPECT_FLOAT_EQ(root.Rect().width, 800.f) << "screen / factor 2";
    EXPECT_FLOAT_EQ(root.Rect().height, 450.f);

    pf::RectTransform& dot = Rect("Dot", &root.GetTransform(), {10, 10});
    dot.SetAnchorMin({0, 0});
    dot.SetAnchorMax({0, 0});
    dot.SetAnchoredPosition({100, 50});
    // Canvas units times the factor give pixels: (100, 50) becomes (200, 100). The 10-unit dot is
    // 20 pixels across and centred on its pivot, so its corners lie 10 pixels either side.
    ExpectNear(dot.GetTransform().Position(), {200, 100, 0}, "lower-left anchored, in pixels");
    const auto corners = dot.WorldCorners();
    ExpectNear(corners[0], {190, 90, 0}, "bottom-left corner");
    ExpectNear(corners[2], {210, 110, 0}, "top-right corner");

    pf::Screen::SetSize(800, 900);
    // No frame runs in this test, so the new screen size is applied by hand. The factor becomes
    // 800 / 800 = 1, and canvas units and pixels coincide.
    root.GetGameObject().GetComponent<pf::Canvas>()->ApplyScreenLayout();
    ExpectNear(dot.GetTransform().Position(), {100, 50, 0}, "factor 1 after the screen shrank");
}

TEST(CanvasScalerTest, FactorBlendsWidthAndHeightLogarithmically) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    // The blend is done on logarithms of the two ratios. For 1600 x 600 these are 2 and 1, so
    // halfway is the square root of 2, where a plain average would give 1.5. A screen with a zero
    // side has no usable logarithm and yields factor 1.
    const Case cases[] = {
        {{1600, 1200}, 0.f, 2.f}, {{1600, 1200}, 1.f, 2.f},      {{1600, 600}, 0.f, 2.f},
        {{1600, 600}, 1.f, 1.f},  {{1600, 600}, 0.5f, 1.41421f}, {{0, 600}, 0.5f, 1.f},
    };
    for (const Case& c : cases) {
        pf::CanvasScaler scaler;
        scaler.referenceResolution = {800, 600};
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen.x, c.screen.y), c.factor, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// ---- raycasts over a scene ---------------------------------------------------

constexpr const char* kRaycastScene = R"([
  {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Near", "transform": {"position": [0, 0, 2], "scale": 0.01},
   "components": [{"type": "RectTransform", "settings": {"sizeDelta": [200, 200]}},
                  {"type": "Canvas", "settings": {"renderMode": "WorldSpace"}},
                  {"type": "Image"}],
   "children": [{"name": "Near Button",
                 "components": [{"type": "RectTransform", "settings": {"sizeDelta": [50, 50]}},
                                {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Far", "transform": {"position": [0, 0, 5], "scale": 0.01},
   "components": [{"type": "RectTransform", "settings": {"sizeDelta": [400, 400]}},
                  {"type": "Canvas", "settings": {"renderMode": "WorldSpace", "sortingOrder": 3}},
                  {"type": "Image"}],
   "children": [{"name": "Decor", "components": [{"type": "RectTransform"}, {"type": "Image", "settings": {"raycastTarget": false}}]},
                {"name": "Passive", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "settings": {"blocksRaycasts": false}}],
                 "children": [{"name": "Under Passive", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
                {"name": "Off To The Side", "components": [{"type": "RectTransform", "settings": {"anchoredPosition": [150, 0], "sizeDelta": [20, 20]}}, {"type": "Image"}]}]},
  {"name": "Off", "transform": {"position": [0, 0, 1], "scale": 0.01},
   "components": [{"type": "RectTransform", "settings": {"sizeDelta": [400, 400]}},
                  {"type": "Canvas", "enabled": false, "settings": {"renderMode": "WorldSpace"}},
                  {"type": "Image"}]},
  {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "Image"}]},
  {"name": "Reticle", "components": [{"type": "RectTransform"}, {"type": "Canvas", "settings": {"sortingOrder": 32767}},
                                     {"type": "Image", "settings": {"color": "#FF000080"}}]}
])";

// Boots the shared raycast scene, whose world canvases have scale 0.01. Near is therefore 2 units
// wide at z 2 and Far is 4 units wide at z 5, both centred on the z axis.
class UiRaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.WriteProject({"Init"});
        content.WriteScene("Init", kRaycastScene);
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
        // Runs one frame before the test body, so the raycasts see a scene that has been through
        // an update.
        scenario->Step();
    }
    // Reduces hits to names in their given order, so a single vector comparison checks both
    // membership and sorting. A hit refers to its object through a handle that can be empty, hence
    // the placeholder.
    static std::vector<std::string> Names(const std::vector<pf::UiHit>& hits) {
        std::vector<std::string> names;
        for (const pf::UiHit& h : hits) {
            names.push_back(h.object ? h.object->Name() : "<gone>");
        }
        return names;
    }
    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

TEST_F(UiRaycastTest, WorldRayHitsNearestCanvasFirstWithDistancesAndSkipsDisabledAndPassive) {
    // The direction has length 2, so distances measured in ray parameters would come out as 1 and
    // 2.5 instead of the expected 2 and 5.
    const pf::InputRay ray{{0, 0, 0}, {0, 0, 2}};  // not unit: normalised by the raycast
    const auto hits = pf::EventSystem::RaycastAll(ray);
    // Far has sortingOrder 3 and still comes last: for a world ray distance decides between these
    // canvases. Within one canvas the child comes before the parent it is drawn over.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near Button", "Near", "Far"}))
        << "the disabled canvas, non-targets, non-blocking groups and the overlays are skipped";
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 2.f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 5.f, 1e-4f);
    ExpectNear(hits[2].worldPosition, {0, 0, 5}, "hit point");
    // A hit names the canvas it was found through, here the one on the button's parent, since the
    // button has none of its own.
    EXPECT_EQ(hits[0].canvas.Get(), pf::Find("Near")->GetComponent<pf::Canvas>());

    // Two changes at once: letting the group block makes its child a target, and disabling the
    // Near canvas removes both the Near image and the button below it.
    pf::Find("Far/Passive")->GetComponent<pf::CanvasGroup>()->blocksRaycasts = true;
    pf::Find("Near")->GetComponent<pf::Canvas>()->SetEnabled(false);
    EXPECT_EQ(Names(pf::EventSystem::RaycastAll(ray)), (std::vector<std::string>{"Under Passive", "Far"}));

    // At x 1.5 the ray passes outside Near, which ends at 1, but within Far, which ends at 2. The
    // side image sits at 150 x 0.01 = 1.5 and is 0.2 wide, so the ray meets its centre.
    const auto side = pf::EventSystem::RaycastAll(pf::InputRay{{1.5f, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(Names(side), (std::vector<std::string>{"Off To The Side", "Far"}));
    EXPECT_TRUE(pf::EventSystem::RaycastAll(pf::InputRay{{0, 0, 6}, {0, 0, 1}}).empty())
        << "canvases behind the ray";
}

TEST_F(UiRaycastTest, ScreenPointHitsOverlaysBySortingOrderThenWorldCanvasesThroughTheEventCamera) {
    // Taken from the current screen size, so the test does not depend on a particular resolution.
    const Vector2 centre{pf::Screen::Width() * 0.5f, pf::Screen::Height() * 0.5f};
    const auto hits = pf::EventSystem::RaycastAll(centre);
    // Overlays come first, highest sortingOrder first: Reticle at 32767, then Hud, which sets
    // none. World canvases follow by distance along the camera's ray, even though Far has a higher
    // order than Hud.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Reticle", "Hud", "Near Button", "Near", "Far"}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_NEAR(hits[3].distance, 2.f, 1e-4f);

    // With -1 the Reticle drops below Hud but is still hit: a negative order changes the rank and
    // does not hide the canvas.
    pf::Find("Reticle")->GetComponent<pf::Canvas>()->sortingOrder = -1;
    pf::Find("Eye")->GetComponent<pf::Camera>()->SetEnabled(
        false);  // no main camera: world canvases unreachable
    EXPECT_EQ(Names(pf::EventSystem::RaycastAll(centre)), (std::vector<std::string>{"Hud", "Reticle"}));
}

// ---- widgets ----------------------------------------------------------------

TEST_F(UiCodeTest, SliderClampsRoundsAndNotifiesOnCodeWrites) {
    auto& slider = pf::GameObject::Create("Volume").AddComponent<pf::Slider>();
    std::vector<float> seen;
    // The listener reads the slider instead of taking an argument, so the recorded number also
    // proves that the new value is stored before listeners run.
    slider.onValueChanged.AddListener([&] { seen.push_back(slider.Value()); });
    struct Case {
        float min, max;
        bool whole;
        float write;
        float expected;
    };
    // Rounding sends halves to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Values
    // beyond the range stop at its ends, and NaN ends up at 0, the minimum of its case, instead of
    // being stored.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 7.f, 1.f},  {0, 1, false, -3.f, 0.f},
        {0, 10, true, 2.5f, 2.f},    {0, 10, true, 3.5f, 4.f}, {-4, 0, true, -1.6f, -2.f},
        {0, 3, true, 99.f, 3.f},     {0, 1, false, NAN, 0.f},
    };
    for (const Case& c : cases) {
        // Rounding is switched off while the range changes, so a whole-number case does not affect
        // how the next range is set up.
        slider.SetWholeNumbers(false);
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        // Starts from the end of the range that is not expected. In the case 7 into 0..1 the
        // result is 1, so the slider starts at 0; starting at 1 would make the write no change and
        // fire nothing.
        slider.SetValueWithoutNotify(c.expected == c.max ? c.min : c.max);  // so the write is a change
        // The range setters can notify by themselves when they clamp the held value, so the record
        // is emptied right before the write under test.
        seen.clear();
        slider.SetValue(c.write);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected)
            << "write " << c.write << " into " << c.min << ".." << c.max;
        // Fatal, because the next check indexes seen[0].
        ASSERT_EQ(seen.size(), 1u) << "a code write that changes the value notifies (write " << c.write
                                   << ")";
        EXPECT_FLOAT_EQ(seen[0], c.expected);
    }
    seen.clear();
    slider.SetValue(slider.Value());
    EXPECT_TRUE(seen.empty()) << "writing the held value fires nothing";
    slider.SetValueWithoutNotify(1.f);
    EXPECT_TRUE(seen.empty());

    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    slider.SetValue(8);
    seen.clear();
    // The held 8 no longer fits 0..5 and is moved to 5. This counts as a change of value, so
    // listeners hear of it without any SetValue call.
    slider.SetMaxValue(5);
    EXPECT_EQ(seen, (std::vector<float>{5.f})) << "narrowing the range re-clamps and notifies";
    slider.StepForward();
    EXPECT_FLOAT_EQ(slider.Value(), 0.f) << "from the maximum a step wraps to the minimum";
    slider.StepForward();
    EXPECT_FLOAT_EQ(slider.Value(), 1.f) << "whole-number steps are at least 1";
}

TEST_F(UiCodeTest, ToggleGroupKeepsOneOnAndNotifiesEveryChange) {
    auto& group = pf::GameObject::Create("Quality").AddComponent<pf::ToggleGroup>();
    std::vector<pf::Toggle*> toggles;
    std::vector<std::string> events;
    for (const char* name : {"Low", "Mid", "High"}) {
        auto& t = pf::GameObject::Create(name).AddComponent<pf::Toggle>();
        // Switched off silently before joining the group, so the test starts with none on although
        // the group does not allow switching off, and no event is recorded for it.
        t.SetIsOnWithoutNotify(false);
        t.group = &group;
        // Capturing the loop's reference by reference binds to the toggle itself, not to the loop
        // variable, so the listeners stay valid after each pass.
        t.onValueChanged.AddListener(
            [&events, &t] { events.push_back(t.Name() + (t.IsOn() ? " on" : " off")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(events, (std::vector<std::string>{"Low on", "Low off", "High on"}))
        << "others first, then the toggle";
    EXPECT_EQ(group.ActiveToggles(), (std::vector<pf::Toggle*>{toggles[2]}));

    events.clear();
    // The group refuses this because allowSwitchOff is still false: the state is kept and no event
    // fires. After the flag is set, the same call goes through and notifies.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on";
    EXPECT_TRUE(events.empty());
    group.allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(events, (std::vector<std::string>{"High off"}));

    events.clear();
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(events.empty());
    auto& check = pf::GameObject::Create("Check").AddComponent<pf::Image>();
    toggles[1]->graphic = &check;
    // Allowed because allowSwitchOff is still true from above. The graphic's alpha is read without
    // stepping a frame, so the toggle must update it within this call.
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(check.DrawnAlpha(), 0.f) << "the check mark hides when off";
}

// Nests the groups as Menu > Row > Play and changes one flag at a time. The button's answer is
// worked out from its ancestors when asked, so no frame is stepped between changes.
TEST_F(UiCodeTest, InteractableFollowsEveryCanvasGroupUpToOneIgnoringParents) {
    pf::RectTransform& menu = Rect("Menu", nullptr, {100, 100});
    auto& outer = menu.GetGameObject().AddComponent<pf::CanvasGroup>();
    pf::RectTransform& row = Rect("Row", &menu.GetTransform(), {100, 20});
    auto& inner = row.GetGameObject().AddComponent<pf::CanvasGroup>();
    pf::RectTransform& play = Rect("Play", &row.GetTransform(), {50, 20});
    auto& button = play.GetGameObject().AddComponent<pf::Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(button.IsInteractable());
    outer.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_FALSE(button.Click()) << "a locked button ignores clicks";
    EXPECT_EQ(clicks, 0);
    inner.ignoreParentGroups = true;
    EXPECT_TRUE(button.IsInteractable()) << "the inner group ignores the outer one";
    inner.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    // Disabling the inner group drops its ignoreParentGroups along with its lock. The outer group,
    // still not interactable, is what blocks the button now.
    inner.SetEnabled(false);
    EXPECT_FALSE(button.IsInteractable()) << "a disabled group counts as absent: the outer one applies again";
    outer.interactable = true;
    EXPECT_TRUE(button.Click());
    button.interactable = false;
    EXPECT_EQ(button.CurrentState(), pf::SelectionState::Disabled);
    // The first click came from the successful Click above and this is the second. Click checks
    // the state before running the list; Invoke on the event does not.
    button.onClick.Invoke();
    EXPECT_EQ(clicks, 2) << "Invoke runs the list regardless of the button's state";
}

TEST_F(UiCodeTest, ColourTintFollowsTheStateAtLateUpdate) {
    auto& object = pf::GameObject::Create("Play");
    auto& image = object.AddComponent<pf::Image>();
    auto& button = object.AddComponent<pf::Button>();
    EXPECT_EQ(button.targetGraphic.Get(), &image) << "the graphic on the object by default";
    button.colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.25f};
    button.colors.fadeDuration = 0.f;  // at once; the fade has its own test
    // Setting the flag alone does not recolour the image. The tint is applied during the frame, so
    // a Step has to come before reading it.
    button.interactable = false;
    scenario->Step();
    EXPECT_EQ(image.Tint(), (pf::Color{0.5f, 0.5f, 0.5f, 0.25f}));
    button.interactable = true;
    scenario->Step();
    EXPECT_EQ(image.Tint(), pf::Color::White);

    // Selection is held by the current event system, so one must exist before Select is called
    // below.
    pf::GameObject::Create("Events").AddComponent<pf::EventSystem>();
    auto& icon = pf::GameObject::Create("Icon");
    auto& picture = icon.AddComponent<pf::Image>();
    picture.sprite = {"assets/ui/icon.png"};
    auto& swap = icon.AddComponent<pf::Button>();
    swap.transition = pf::Transition::SpriteSwap;
    swap.spriteState.selectedSprite = {"assets/ui/icon-lit.png"};
    swap.Select();
    scenario->Step();
    // The swap shows in DrawnSprite, while the image's own sprite field keeps its path. That is
    // how the normal look returns once the selection is cleared.
    EXPECT_EQ(picture.DrawnSprite().path, "assets/ui/icon-lit.png");
    pf::EventSystem::Current()->SetSelectedGameObject(nullptr);
    scenario->Step();
    EXPECT_EQ(picture.DrawnSprite().path, "assets/ui/icon.png") << "normal: the image's own sprite";
}

TEST_F(UiCodeTest, ColourTintFadesOverItsDurationOnRealTimeButAppliesAtOnceOnEnable) {
    auto& object = pf::GameObject::Create("Play");
    auto& image = object.AddComponent<pf::Image>();
    auto& button = object.AddComponent<pf::Button>();
    button.colors.disabledColor = {0.f, 0.f, 0.f, 0.f};
    button.colors.fadeDuration = 0.5f;
    // With game time stopped, progress in the tint can only come from real time.
    pf::Time::SetTimeScale(0.f);
    button.interactable = false;
    // 0.25 s of a 0.5 s fade from white to zero leaves 0.5 in each channel. The tolerance allows
    // for time advancing in whole frames.
    scenario->StepSeconds(0.25);
    EXPECT_NEAR(image.Tint().r, 0.5f, 0.05f) << "halfway, on real time while paused";
    EXPECT_NEAR(image.Tint().a, 0.5f, 0.05f);
    // Brings the total to 0.55 s, past the end of the fade, so the final colour can be compared
    // exactly.
    scenario->StepSeconds(0.3);
    EXPECT_EQ(image.Tint(), (pf::Color{0.f, 0.f, 0.f, 0.f}));

    object.SetActive(false);
    button.interactable = true;
    // No frame follows before the tint is read. If enabling began a fade instead, the image would
    // still show the old transparent tint here.
    object.SetActive(true);
    EXPECT_EQ(image.Tint(), pf::Color::White) << "enabling shows the state at once";
}

TEST_F(UiCodeTest, AnimationTransitionsSetTheStateTriggerOnTheControlsAnimator) {
    // The controller leaves out "Selected" on purpose, so that the later Select leads to a state
    // without a matching trigger.
    content.Write("assets/animators/tlacitko.json", R"({"parameters": [
        {"name": "Normal", "type": "trigger"}, {"name": "Highlighted", "type": "trigger"},
        {"name": "Disabled", "type": "trigger"}], "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
    auto& object = pf::GameObject::Create("Play");
    object.AddComponent<pf::Image>();
    auto& animator = object.AddComponent<pf::Animator>();
    animator.controller = {"assets/animators/tlacitko.json"};
    // Called by hand because the controller path is assigned after AddComponent.
    animator.OnCreate();
    auto& button = object.AddComponent<pf::Button>();
    button.transition = pf::Transition::Animation;
    scenario->Step();
    button.interactable = false;
    scenario->Step();
    EXPECT_TRUE(animator.IsTriggerSet("Disabled"));
    button.interactable = true;
    pf::GameObject::Create("Events").AddComponent<pf::EventSystem>();
    // The state moves from Disabled to Selected. The old trigger must be cleared although there is
    // no new one to set, and the write log must show no attempt at the missing name.
    button.Select();
    scenario->Step();
    EXPECT_FALSE(animator.IsTriggerSet("Disabled")) << "the other states' triggers are reset";
    EXPECT_FALSE(animator.IsTriggerSet("Normal"));
    for (const pf::ParameterWrite& w : animator.ParameterWrites()) {
        EXPECT_TRUE(w.accepted) << "a trigger the controller lacks (\"Selected\") is skipped: " << w.name;
    }
}

TEST_F(UiCodeTest, CrossFadeAlphaRunsOnRealTimeWhenAskedAtTimeScaleZero) {
    auto& ring = pf::GameObject::Create("Ring").AddComponent<pf::Image>();
    auto& knob = pf::GameObject::Create("Knob").AddComponent<pf::Image>();
    pf::Time::SetTimeScale(0.f);
    // The last argument picks the clock: true runs on real time, false on game time. Both fades
    // are otherwise equal, so any difference between ring and knob comes from the clock.
    ring.CrossFadeAlpha(0.f, 0.5f, true);
    knob.CrossFadeAlpha(0.f, 0.5f, false);
    scenario->StepSeconds(0.25);
    EXPECT_NEAR(ring.DrawnAlpha(), 0.5f, 0.04f) << "halfway on real time";
    EXPECT_EQ(knob.DrawnAlpha(), 1.f) << "game time stands still";
    scenario->StepSeconds(0.3);
    EXPECT_EQ(ring.DrawnAlpha(), 0.f);
    EXPECT_FALSE(ring.Fading());
    EXPECT_TRUE(knob.Fading());

    // Replaces the stalled fade. A zero duration lands on the target within the call, so it works
    // even while game time stands still.
    knob.CrossFadeAlpha(0.2f, 0.f, false);
    EXPECT_FLOAT_EQ(knob.DrawnAlpha(), 0.2f) << "no duration: at once";
    auto& group = knob.GetGameObject().AddComponent<pf::CanvasGroup>();
    group.alpha = 0.5f;
    knob.color = {1, 1, 1, 0.5f};
    // 0.5 from the colour, 0.2 from the fade and 0.5 from the group multiply to 0.05.
    EXPECT_FLOAT_EQ(knob.DrawnColor().a, 0.05f) << "colour × fade × group";
}

TEST_F(UiCodeTest, FillAmountImagesDropdownsAndScrollPositionsKeepTheirRanges) {
    auto& bar = pf::GameObject::Create("Bar").AddComponent<pf::Image>();
    bar.SetFillAmount(1.5f);
    EXPECT_EQ(bar.FillAmount(), 1.f);
    bar.SetFillAmount(-0.5f);
    EXPECT_EQ(bar.FillAmount(), 0.f);

    auto& caption = pf::GameObject::Create("Caption").AddComponent<pf::Text>();
    auto& languages = pf::GameObject::Create("Languages").AddComponent<pf::Dropdown>();
    languages.options = {"Čeština", "English", "Deutsch"};
    languages.captionText = &caption;
    std::vector<int> seen;
    languages.onValueChanged.AddListener([&] { seen.push_back(languages.Value()); });
    // Three options give indices 0 to 2, so 9 is clamped to 2. The listener is told the clamped
    // index, not the requested one.
    languages.SetValue(9);
    EXPECT_EQ(languages.Value(), 2);
    EXPECT_EQ(caption.text, "Deutsch");
    // A silent write skips the listeners but still refreshes the caption, so the shown text and
    // the value do not drift apart.
    languages.SetValueWithoutNotify(0);
    EXPECT_EQ(caption.text, "Čeština");
    EXPECT_EQ(seen, (std::vector<int>{2}));
    languages.Show();
    EXPECT_TRUE(languages.IsExpanded());
    languages.Hide();
    languages.interactable = false;
    languages.Show();
    EXPECT_FALSE(languages.IsExpanded()) << "a locked drop-down stays closed";

    // A 100-unit-high view onto 300 units of content pinned to its top.
    pf::RectTransform& view = Rect("View", nullptr, {200, 100});
    auto& scroll = view.GetGameObject().AddComponent<pf::ScrollRect>();
    pf::RectTransform& list = Rect("List", &view.GetTransform(), {0, 300});
    // Anchored to the top edge with its pivot at the top, the list's y offset equals the distance
    // scrolled down. The position is then 1 - y / 200, with 200 the part that does not fit: y 0
    // gives 1, y 200 gives 0 and y 150 gives 0.25.
    list.SetAnchorMin({0, 1});
    list.SetAnchorMax({1, 1});
    list.SetPivot({0.5f, 1});
    list.SetAnchoredPosition({0, 0});
    scroll.content = &list;
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.f) << "1 = top shown";
    scroll.SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(list.AnchoredPosition().y, 200.f, 1e-3f) << "content moved up by its hidden 200";
    scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.25f, 1e-5f);
    // A drag of 1000 from y 150 would leave the list far above the view, so it is held at y 200,
    // the end of the range.
    scroll.DragBy({0, 1000});
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.f, 1e-5f) << "a drag stops at the bottom";
    // The list is stretched to the view's width with a sizeDelta of 0, so there is no horizontal
    // range to divide by and the position reads 0.
    EXPECT_EQ(scroll.HorizontalNormalizedPosition(), 0.f) << "no hidden width";
}

TEST_F(UiCodeTest, TextKeepsMarkupAndRefusesMissingOrForeignFonts) {
    // The length is passed because the literal begins with a null byte; built from the pointer
    // alone, the string would be empty.
    content.Write("assets/fonts/Good.ttf", std::string("\0\1\0\0rest", 8));
    content.Write("assets/fonts/Fake.ttf", "hello");
    auto& label = pf::GameObject::Create("Score").AddComponent<pf::Text>();
    label.text = "<color=#ff0000>12</color>\n<size=40>x</size>";
    pf::LogCapture log;
    label.SetFont({"assets/fonts/Good.ttf"});
    EXPECT_EQ(label.Font().path, "assets/fonts/Good.ttf");
    label.SetFont({"assets/fonts/Missing.ttf"});
    EXPECT_TRUE(log.Contains("Text \"Score\": font \"assets/fonts/Missing.ttf\" not found"));
    // A failed SetFont clears the font and does not fall back to the good one set before.
    EXPECT_FALSE(label.Font());
    label.SetFont({"assets/fonts/Fake.ttf"});
    EXPECT_TRUE(log.Contains("\"assets/fonts/Fake.ttf\" is not a TrueType file"));
    EXPECT_EQ(label.text, "<color=#ff0000>12</color>\n<size=40>x</size>") << "the text is kept verbatim";
}

TEST(UiSceneTest, ButtonRunsSceneEntriesThenRuntimeListeners) {
    // Has to come before Boot, because the scene below creates a UiProbe by its registered name.
    RegisterProbe();
    TempContent content;
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([
      {"id": "probe", "name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "settings": {"onClick": [
          {"target": "@probe#UiProbe", "method": "Record", "args": ["first"]},
          {"target": "@probe#UiProbe", "method": "Record", "args": ["second"]}]}}]}
    ])");
    Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    auto* probe = pf::Find("Probe")->GetComponent<UiProbe>();
    auto* play = pf::Find("Play")->GetComponent<pf::Button>();
    // Captures the local pointer by reference, which holds because the click happens while it is
    // in scope.
    play->onClick.AddListener([&] { probe->Record("listener"); });
    // Still 2 after a listener was added: the count covers the entries from the scene, not those
    // added at run time.
    EXPECT_EQ(play->onClick.PersistentCount(), 2);
    EXPECT_TRUE(play->Click());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"first", "second", "listener"}));
}

}  // namespace

// Scene files: references resolve after every object exists, includes and
// templates splice in, and every broken file is refused with one line per
// error naming the file, object, component and field.

#include <gtest/gtest.h>

#include "platform/core/engine_types.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_file.h"
#include "support/scenario.h"

namespace {

// The values leave a gap on purpose for the checks: Drive has index 1 but value 10, so a loader
// that stored the index would be caught.
enum class Mode : int32_t { Walk = 0, Drive = 10 };
inline constexpr pf::EnumEntry<Mode> kModeNames[] = {{"Walk", Mode::Walk}, {"Drive", Mode::Drive}};
// The unnamed parameter serves only to pick the overload by its type; its value is never read.
constexpr std::span<const pf::EnumEntry<Mode>> EnumNames(Mode) {
    return kModeNames;
}

// A plain struct, not a component. It has its own Reflect so that its fields can be set from a
// nested JSON object and errors can name them by path, as in jump.height.
struct Jump {
    float height = 1.5f;
    pf::LayerMask ground;
    pf::Ref<pf::Transform> feet;
    // The strings are the keys used in scene files. A key that is not added is refused as an
    // unknown field, as the "jmup" case shows for Probe.
    static void Reflect(pf::Fields<Jump>& f) {
        f.Add("height", &Jump::height).Add("ground", &Jump::ground).Add("feet", &Jump::feet);
    }
};

// The component the scene files below are written against. It joins an enum, a nested struct, a
// list of references, a typed reference and an event, so that one type can trigger the field
// errors in the table.
class Probe : public pf::Component {
public:
    Mode mode = Mode::Walk;
    Jump jump;
    std::vector<pf::Ref<pf::GameObject>> targets;
    pf::Ref<Probe> other;
    pf::SceneEvent onHit;
    // hits and lastArg are left out of Reflect: they are not read from the file and only record
    // what Hit received.
    int hits = 0;
    std::string lastArg;

    void Hit(std::string text) {
        ++hits;
        lastArg = std::move(text);
    }
    static void Reflect(pf::Fields<Probe>& f) {
        f.Add("mode", &Probe::mode)
            .Add("jump", &Probe::jump)
            .Add("targets", &Probe::targets)
            .Add("other", &Probe::other)
            .Add("onHit", &Probe::onHit);
    }
    // Scene actions call methods by name, and a name must be bound here to be found; "Explode" in
    // the table is refused for that reason.
    static void Bind(pf::Methods<Probe>& m) { m.Add("Hit", &Probe::Hit); }
};

// The fixture runs this before each test, but a function-local static is initialised once per
// process, so Probe is registered a single time.
void RegisterOnce() {
    static bool done = [] {
        pf::Types().Register<Probe>("Probe");
        return true;
    }();
    (void)done;
}

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        content.WriteProject({"Init"});
    }
    // Builds scenes/Init.json without booting a Scenario, which gives tests the error lines
    // directly. The scene must be written before the call. Project errors go to their own list, so
    // build.errors holds those of the scene alone.
    pf::SceneBuild Build() {
        auto project = pf::Project::Load(content.Dir(), projectErrors);
        EXPECT_TRUE(project);
        return pf::BuildSceneFile(*project, "scenes/Init.json", "Init", 0);
    }
    pondhop::test::TempContent content;
    std::vector<std::string> projectErrors;
};

TEST_F(SceneFileTest, ReferencesIncludesTemplatesAndActionsResolve) {
    content.Write("include/common.json",
                  R"({"format": "pondhop-include/1", "objects": [{"name": "Shared", "id": "shared"}]})");
    content.Write(
        "templates/Fly.json",
        R"({"format": "pondhop-template/1", "object": {"name": "Fly", "mesh": {"primitive": "sphere", "radius": 0.1}}})");
    // Shows the reference forms: "@id", "@id/Child" for a path below it, "/Name" for a path from
    // the root, and "@id#Component". Frog points at "later" before that object appears in the
    // file, so references cannot be resolved while objects are still being read.
    content.WriteScene("Init", R"([
        {"id": "frog", "name": "Frog", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"type": "Probe", "settings": {
             "mode": "Drive",
             "jump": {"height": 2.5, "ground": ["Ground"], "feet": "@frog/Feet"},
             "targets": ["@later", "/Shared", null],
             "other": "@later#Probe",
             "onHit": [{"target": "@later#Probe", "method": "Hit", "args": ["splash"]}]}}],
         "children": [{"name": "Feet", "transform": {"position": [0, -0.5, 0]}}]},
        {"id": "later", "name": "Later", "components": [{"type": "Probe"}]},
        {"instanceOf": "template:Fly", "name": "Fly 1", "transform": {"position": [5, 0, 0]}}
    ])",
                       R"("include": ["common"])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    pf::GameObject* frog = pf::Find("Frog");
    ASSERT_NE(frog, nullptr);
    auto* probe = frog->GetComponent<Probe>();
    EXPECT_EQ(probe->mode, Mode::Drive);
    EXPECT_EQ(probe->jump.height, 2.5f);
    // The mask is written as a layer name; "Ground" must come out as layer 8 and must not bring
    // layer 0 with it.
    EXPECT_TRUE(probe->jump.ground.Contains(8));
    EXPECT_FALSE(probe->jump.ground.Contains(0));
    EXPECT_EQ(probe->jump.feet.Get(), frog->GetTransform().Find("Feet"));
    // The null entry counts: it stays in the list as an empty reference, so later entries would
    // keep their positions.
    ASSERT_EQ(probe->targets.size(), 3u);
    EXPECT_EQ(probe->targets[0].Get(), pf::Find("Later"));
    EXPECT_EQ(probe->targets[1].Get(), pf::Find("Shared"));
    EXPECT_FALSE(probe->targets[2]);
    EXPECT_EQ(probe->other.Get(), pf::Find("Later")->GetComponent<Probe>());
    // A turn of 90 degrees about y leaves forward along +x, close to 1 but subject to rounding.
    EXPECT_NEAR(frog->GetTransform().Forward().x, 1.f, 1e-5f);
    probe->onHit.Invoke();
    // The call must land on Later's Probe, the event's target, and not on the Frog component that
    // owns the event.
    EXPECT_EQ(probe->other->hits, 1);
    EXPECT_EQ(probe->other->lastArg, "splash");
    pf::GameObject* fly = pf::Find("Fly 1");
    ASSERT_NE(fly, nullptr);
    // The sphere comes from the template, while the name and position are given by the instance.
    EXPECT_EQ(fly->GetComponent<pf::MeshRenderer>()->shape.primitive, pf::Primitive::Sphere);
    EXPECT_EQ(pf::RootObjects().front()->Name(), "Shared") << "included objects come first";
}

// One row of the table: what labels the row in failure text, and objects is the JSON array written
// as the scene.
struct BrokenCase {
    const char* what;
    const char* objects;
    const char* expected;  // a fragment of the error line
};

// SceneFileTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, IsRefusedWithANamedError) {
    const BrokenCase& c = GetParam();
    content.WriteScene("Init", c.objects);
    const pf::SceneBuild build = Build();
    EXPECT_FALSE(build.scene);
    // An assertion rather than an expectation, because front() and back() below need a list that
    // is not empty.
    ASSERT_GE(build.errors.size(), 2u) << "at least one error and the summary";
    bool found = false;
    // Searches all the lines, so a row does not depend on where its error stands in the list.
    for (const auto& e : build.errors) {
        found = found || e.find(c.expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.what << ": no line holds \"" << c.expected << "\"; got:\n"
                       << build.errors.front();
    // The summary must come last, after the errors it sums up.
    EXPECT_NE(build.errors.back().find("not loaded"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"unknown type", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
                   "scenes/Init.json: object \"A\" \u203a components[0]: unknown component type \"Nope\""},
        BrokenCase{"unknown field",
                   R"([{"name": "A", "components": [{"type": "Probe", "settings": {"jmup": {}}}]}])",
                   "object \"A\" \u203a Probe \u203a jmup: unknown field"},
        BrokenCase{
            "wrong value type",
            R"([{"name": "A", "id": "a", "components": [{"type": "Probe", "settings": {"jump": {"height": "high"}}}]}])",
            "object \"A\" (@a) \u203a Probe \u203a jump.height: expected a number, got string"},
        BrokenCase{"unknown enum member",
                   R"([{"name": "A", "components": [{"type": "Probe", "settings": {"mode": "Fly"}}]}])",
                   "Probe \u203a mode: unknown member \"Fly\""},
        BrokenCase{
            "unknown layer",
            R"([{"name": "Zabka", "id": "frog", "components": [{"type": "Probe", "settings": {"jump": {"ground": ["Grund"]}}}]}])",
            "object \"Zabka\" (@frog) \u203a Probe \u203a jump.ground[0]: unknown layer \"Grund\""},
        BrokenCase{"unknown tag", R"([{"name": "A", "tag": "Hrac"}])",
                   "object \"A\" \u203a tag: unknown tag \"Hrac\""},
        BrokenCase{"duplicate id", R"([{"name": "A", "id": "x"}, {"name": "B", "id": "x"}])",
                   "duplicate id \"x\""},
        BrokenCase{"unresolved reference",
                   R"([{"name": "A", "components": [{"type": "Probe", "settings": {"other": "@ghost"}}]}])",
                   "Probe \u203a other: unknown id \"@ghost\""},
        BrokenCase{
            "component missing on target",
            R"([{"name": "A", "components": [{"type": "Probe", "settings": {"other": "@b"}}]}, {"name": "B", "id": "b"}])",
            "object \"B\" has no Probe"},
        BrokenCase{
            "ambiguous path",
            R"([{"name": "A", "components": [{"type": "Probe", "settings": {"targets": ["/Twin"]}}]}, {"name": "Twin"}, {"name": "Twin"}])",
            "ambiguous reference \"/Twin\""},
        BrokenCase{"unknown template", R"([{"instanceOf": "template:Nothing", "name": "A"}])",
                   "unknown template \"Nothing\""},
        BrokenCase{
            "unknown method",
            R"([{"name": "A", "id": "a", "components": [{"type": "Probe", "settings": {"onHit": [{"target": "@a#Probe", "method": "Explode"}]}}]}])",
            "onHit[0].method: \"Probe\" has no bindable method \"Explode\""},
        BrokenCase{
            "bad argument",
            R"([{"name": "A", "id": "a", "components": [{"type": "Probe", "settings": {"onHit": [{"target": "@a#Probe", "method": "Hit", "args": [3]}]}}]}])",
            "onHit[0].args[0]: expected a string, got 3"},
        BrokenCase{"missing name", R"([{"id": "n"}])", "name: required"},
        BrokenCase{"slash in name", R"([{"name": "A/B"}])", "name: must not contain \"/\""},
        BrokenCase{"unknown asset", R"([{"name": "A", "material": {"texture": "asset:textures/none.png"}}])",
                   "MeshRenderer \u203a material.texture: unknown asset \"textures/none.png\""},
        BrokenCase{"syntax", R"([{"name": "A",]])", "scenes/Init.json:1:"}));

TEST_F(SceneFileTest, IncludeCycleAndTemplateErrorsNameTheirChain) {
    // The shortest chain through two files: a includes b, and b includes a again. The loader must
    // report it instead of following it for ever.
    content.Write("include/a.json", R"({"format": "pondhop-include/1", "include": ["b"]})");
    content.Write("include/b.json", R"({"format": "pondhop-include/1", "include": ["a"]})");
    content.Write("templates/Bad.json",
                  R"({"format": "pondhop-template/1", "object": {"name": "Bad", "layer": "Lava"}})");
    content.WriteScene(
        "Init",
        R"([{"name": "A", "components": [{"type": "Recorderless"}]}, {"instanceOf": "template:Bad", "name": "B"}])",
        R"("include": ["a"])");
    // The scene holds three unrelated faults: the cycle, an unknown component type and a bad layer
    // in a template. One build must report them all, so it has to go on after the first.
    const pf::SceneBuild build = Build();
    ASSERT_FALSE(build.scene);
    std::string all;
    for (const auto& e : build.errors) {
        all += e + "\n";
    }
    EXPECT_NE(all.find("include cycle through include/a.json"), std::string::npos) << all;
    // The line names the template, where the fault lies, but the object as "B": the instance's
    // name has already replaced "Bad" when the layer is checked.
    EXPECT_NE(all.find("template Bad: object \"B\" \u203a layer: unknown layer \"Lava\""), std::string::npos)
        << all;
    EXPECT_NE(all.find("unknown component type \"Recorderless\""), std::string::npos) << all;
}

TEST_F(SceneFileTest, AFailedLoadLeavesTheRunningSceneUntouched) {
    // Replaces the project from SetUp so that both scenes are known. Booting still succeeds, since
    // the fault in Broken comes to light only when that scene is loaded.
    content.WriteProject({"Init", "Broken"});
    content.WriteScene("Init", R"([{"name": "Keep"}])");
    content.WriteScene("Broken", R"([{"name": "X", "layer": "Nope"}])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    pf::LogCapture log;
    EXPECT_FALSE(pf::SceneManager::LoadScene("Broken"));
    // Lets a frame pass before looking, so that a scene change put off to the next frame would
    // show up too.
    s.Step();
    EXPECT_NE(pf::Find("Keep"), nullptr);
    EXPECT_EQ(pf::Find("X"), nullptr);
    EXPECT_TRUE(log.Contains("scenes/Broken.json: object \"X\" \u203a layer: unknown layer \"Nope\""));
}

TEST_F(SceneFileTest, ManyErrorsAreCappedWithASummary) {
    std::string objects = "[";
    for (int i = 0; i < 80; ++i) {
        // Builds objects O0 to O79 with one unknown layer each, so the number of errors is exactly
        // 80. The comma is left out before the first object to keep the array valid.
        objects +=
            std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "layer": "Nope"})";
    }
    content.WriteScene("Init", objects + "]");
    const pf::SceneBuild build = Build();
    // 50 error lines and the summary make 51; the summary still gives the full count of 80.
    EXPECT_EQ(build.errors.size(), 51u);
    EXPECT_NE(build.errors.back().find("80 error(s) (first 50 shown)"), std::string::npos)
        << build.errors.back();
}

// Whole numbers beyond 32 bits once wrapped round into range (4294967297 read as 1).
TEST_F(SceneFileTest, ProjectNumbersBeyond32BitsAreRefused) {
    // Cut to 32 bits, 4294967297 and -4294967295 would both become 1, which is in range, and
    // 18446744073709551615 would become -1. The last of these is also too large for a signed
    // 64-bit number.
    for (const char* steps : {"4294967297", "18446744073709551615", "-4294967295"}) {
        content.WriteProject({"Init"}, std::string(R"("maxFixedStepsPerFrame": )") + steps);
        std::vector<std::string> errors;
        EXPECT_FALSE(pf::Project::Load(content.Dir(), errors)) << steps;
        ASSERT_EQ(errors.size(), 1u) << steps;
        // The message must repeat the digits as written, so the number has to be checked and
        // reported before it is narrowed.
        EXPECT_NE(errors[0].find(
                      std::string("maxFixedStepsPerFrame: expected a whole number in 1…100, got ") + steps),
                  std::string::npos)
            << errors[0];
    }
}

}  // namespace

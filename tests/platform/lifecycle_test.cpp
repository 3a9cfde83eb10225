// Lifecycle order, activation, instancing, destruction and scene loads, told
// by a component that records every callback it receives.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/scene/scene.h"
#include "support/scenario.h"

namespace {

// Shared by all Recorder instances, so a single vector shows the order of callbacks across objects
// and scenes, not just within one component.
std::vector<std::string> journal;

class Recorder : public pf::Component {
public:
    std::string label;
    pf::TemplateRef spawn;
    std::string loadOnStart;  // scene names separated by "," requested in OnStart

    static void Reflect(pf::Fields<Recorder>& f) {
        f.Add("label", &Recorder::label)
            .Add("spawn", &Recorder::spawn)
            .Add("loadOnStart", &Recorder::loadOnStart);
    }
    void Note(const char* what) { journal.push_back(label + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    // Walks the comma list from the left. "One,Two" requests One, then keeps "Two"; with no comma
    // left, find gives npos, so substr(0, npos) takes the whole rest and the loop ends. An empty
    // list requests nothing.
    void OnStart() override {
        Note("start");
        std::string rest = loadOnStart;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            pf::SceneManager::LoadScene(rest.substr(0, comma));
            rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        }
    }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// SetUp runs before each test, but the type should be registered once per process, so the call
// sits in the initializer of a function-local static. The name given here must match the "type"
// that Rec writes.
void RegisterOnce() {
    static bool done = [] {
        pf::Types().Register<Recorder>("Recorder");
        return true;
    }();
    (void)done;
}

// Rec("a") gives {"type": "Recorder", "settings": {"label": "a"}}. The extra text is pasted in as
// raw JSON members, without a leading comma, and the label is not escaped, so both must already be
// valid JSON.
std::string Rec(const std::string& label, const std::string& extra = "") {
    return R"({"type": "Recorder", "settings": {"label": ")" + label + "\"" +
           (extra.empty() ? "" : ", " + extra) + "}}";
}

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives the fixture, so lines left by an earlier test would otherwise turn up
    // in this one.
    void SetUp() override {
        RegisterOnce();
        journal.clear();
    }
    // Returns the lines and empties the journal in one go, so each check sees only what happened
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // As a fixture member this outlives the Scenario, which is a local of the test body. The tests
    // write the project and scenes first and only then build the Scenario on the directory.
    pondhop::test::TempContent content;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneCreatesAllBeforeAnyStartAndSkipsInactiveObjects) {
    content.WriteProject({"Init"});
    content.WriteScene("Init",
                       "["
                       R"({"name": "A", "components": [)" +
                           Rec("a") +
                           R"(]},)"
                           R"({"name": "Hidden", "active": false, "components": [)" +
                           Rec("h") +
                           R"(]},)"
                           R"({"name": "B", "children": [{"name": "B1", "components": [)" +
                           Rec("b1") + "]}]}]");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    // Both creates come before the first enable, so OnEnable can rely on the other active
    // components having been created. Nothing from "h" appears, not even a create.
    EXPECT_EQ(Take(), (Lines{"a:create", "b1:create", "a:enable", "b1:enable"}));
    s.Step();
    // Each phase runs over all components before the next phase begins: every start, then every
    // update, then every late update.
    EXPECT_EQ(Take(), (Lines{"a:start", "b1:start", "a:update", "b1:update", "a:late", "b1:late"}));

    // Activating the hidden object creates its component then, and it starts next frame.
    pf::Find("/Hidden");  // inactive objects are not found
    EXPECT_EQ(pf::Find("Hidden"), nullptr);
    pf::GameObject* hidden = nullptr;
    // The root list does include inactive objects, which makes it the way to reach Hidden when
    // Find returns null.
    for (pf::GameObject* root : pf::RootObjects()) {
        if (root->Name() == "Hidden") {
            hidden = root;
        }
    }
    ASSERT_NE(hidden, nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"h:create", "h:enable"}));
    // Switched off before any frame has run, so "h" has been created and enabled but not started.
    // The second activation must then give a new enable without a second create, and the start is
    // still due.
    hidden->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"h:disable"}));
    hidden->SetActive(true);
    s.Step();
    // Hidden stands before B in the scene, yet "h" updates after "b1": it joined later, and its
    // scene position does not move it forward. Its start still comes before the first update of
    // the frame.
    EXPECT_EQ(Take(), (Lines{"h:enable", "h:start", "a:update", "b1:update", "h:update", "a:late", "b1:late",
                             "h:late"}));
}

TEST_F(LifecycleTest, InstantiateRunsCreationAtOnceAndNamesTheCopy) {
    content.WriteProject({"Init"});
    content.WriteScene("Init",
                       "["
                       R"({"name": "Spawner", "components": [)" +
                           Rec("spawner", R"("spawn": "template:Fly")") + "]}]",
                       R"("templates": {"Fly": {"name": "Fly", "components": [)" + Rec("fly") + "]}}");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    // Drops the lines from booting, so the last check holds only what the copy caused.
    Take();
    // The lookup by type is unambiguous only while the spawner is the sole Recorder, so it has to
    // come before Instantiate adds a second one.
    auto* spawner = pf::FindObjectOfType<Recorder>();
    ASSERT_NE(spawner, nullptr);
    pf::GameObject* copy = pf::Instantiate(spawner->spawn, pf::Vector3{1, 2, 3}, pf::Quaternion::Identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Fly(Clone)");
    EXPECT_EQ(copy->GetTransform().Position(), (pf::Vector3{1, 2, 3}));
    // No Step has run since Instantiate, so create and enable happened inside the call. The start
    // is absent because it waits for a frame.
    EXPECT_EQ(Take(), (Lines{"fly:create", "fly:enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEndAndReferencesThenReadEmpty) {
    content.WriteProject({"Init"});
    content.WriteScene("Init",
                       "["
                       R"({"name": "A", "components": [)" +
                           Rec("a") + R"(]}])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    // Lets A start in a frame of its own. Without this step, "a:start" would appear among the
    // lines checked after the destroy.
    s.Step();
    Take();
    // Ref can still be asked after its target is gone, which a raw pointer cannot, so both the
    // component and its object are held this way.
    pf::Ref<Recorder> ref = pf::FindObjectOfType<Recorder>();
    pf::Ref<pf::GameObject> object = &ref->GetGameObject();
    pf::Destroy(object.Get());
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    s.Step();
    // An object marked for destruction still gets its update and late update in that frame, and
    // only then its disable and destroy.
    EXPECT_EQ(Take(), (Lines{"a:update", "a:late", "a:disable", "a:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(object);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([{"name": "A"}])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    pf::Ref<pf::GameObject> a = pf::Find("A");
    pf::Destroy(a.Get(), 1.f);
    // With scale 0 the two seconds stepped next add nothing to game time, so the whole 1 second
    // delay is still left when the scale returns to 1.
    pf::Time::SetTimeScale(0);
    s.StepSeconds(2);
    EXPECT_TRUE(a) << "paused game time does not run the delay";
    pf::Time::SetTimeScale(1);
    s.StepSeconds(0.9);
    EXPECT_TRUE(a);
    // 0.9 + 0.2 = 1.1 seconds of running game time, just past the delay of 1.
    s.StepSeconds(0.2);
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, ThreeLoadsInOneFrameEachBuildAndOnlyTheLastStarts) {
    // Each scene that Boot asks for must be listed here, since LoadScene refuses a name outside
    // the build list.
    content.WriteProject({"Init", "One", "Two", "Three"});
    content.WriteScene("Init",
                       "["
                       R"({"name": "Boot", "components": [)" +
                           Rec("boot", R"("loadOnStart": "One,Two,Three")") + "]}]");
    content.WriteScene("One",
                       "["
                       R"({"name": "O", "components": [)" +
                           Rec("one") + "]}]");
    content.WriteScene("Two",
                       "["
                       R"({"name": "T", "components": [)" +
                           Rec("two") + "]}]");
    content.WriteScene("Three",
                       "["
                       R"({"name": "H", "components": [)" +
                           Rec("three") + "]}]");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    Take();
    s.Step();
    // The three requests wait until boot has finished its frame. Each load then tears down the
    // scene before it, so One and Two are created, enabled, disabled and destroyed without a
    // start, and Three is left to start in the next frame.
    EXPECT_EQ(Take(), (Lines{"boot:start", "boot:update", "boot:late", "boot:disable", "boot:destroy",
                             "one:create", "one:enable", "one:disable", "one:destroy", "two:create",
                             "two:enable", "two:disable", "two:destroy", "three:create", "three:enable"}));
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Three");
    s.Step();
    EXPECT_EQ(Take(), (Lines{"three:start", "three:update", "three:late"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveLoadsAndStayFindable) {
    content.WriteProject({"Init", "Next"});
    content.WriteScene("Init",
                       "["
                       R"({"name": "SYSTEM", "components": [)" +
                           Rec("sys") + R"(]}, {"name": "Local"}])");
    content.WriteScene("Next", R"([{"name": "Other"}])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    // Kept as a raw pointer so that the check after the load can prove that the very same object
    // survived, not a rebuilt one.
    pf::GameObject* system = pf::Find("SYSTEM");
    // Must come before the step that carries out the load, or SYSTEM would go the way of Local.
    pf::DontDestroyOnLoad(*system);
    pf::Ref<pf::GameObject> local = pf::Find("Local");
    ASSERT_TRUE(pf::SceneManager::LoadScene("Next"));
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Init")
        << "a queued load does not change the active scene yet";
    s.Step();
    EXPECT_FALSE(local);
    EXPECT_EQ(pf::Find("SYSTEM"), system);
    EXPECT_EQ(system->SceneName(), "DontDestroyOnLoad");
    EXPECT_NE(pf::Find("Other"), nullptr);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Next");
}

TEST_F(LifecycleTest, LoadOfAnUnknownSceneFailsAtOnceAndChangesNothing) {
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([{"name": "A"}])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    // Has to exist before the call whose message it is meant to catch.
    pf::LogCapture log;
    const pf::Status status = pf::SceneManager::LoadScene("Nowhere");
    EXPECT_FALSE(status);
    EXPECT_TRUE(log.Contains("scene \"Nowhere\" is not in the build list"));
    // A queued load takes effect during a step, so running one shows that the refused request left
    // nothing behind.
    s.Step();
    EXPECT_NE(pf::Find("A"), nullptr);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Init");
}

// Claims the instance in OnCreate, which AddComponent runs at once on an active object, so the
// instance is readable before the next Step.
struct Solo : pf::Component, pf::Singleton<Solo> {
    void OnCreate() override { ClaimInstance(this); }
};

TEST_F(LifecycleTest, SingletonReadsEmptyOnceItsSceneIsGone) {
    content.WriteProject({"Init", "Next"});
    content.WriteScene("Init", R"([{"name": "A"}])");
    content.WriteScene("Next", R"([{"name": "B"}])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot());
    pf::Find("A")->AddComponent<Solo>();
    EXPECT_TRUE(Solo::instance);
    // Unloading Init destroys A and its Solo. No test code clears the instance, which must read
    // empty by itself.
    pf::SceneManager::LoadScene("Next");
    s.Step();
    EXPECT_FALSE(Solo::instance);
}

}  // namespace

// The second maze played by the executable, headless: the scripted solutions
// (headset and phone) turn on both switches, pass the patrols, eat every fly
// and reach the goal, the same way on every run, and the result lands in a
// fresh data directory; a frog that stops on a patrol's path is caught. In
// this process: door A holds the frog until its switch is turned on.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "frog/spinac.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "support/game_types_once.h"
#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;
constexpr int kSekund = 40;

// Plays `input` in the maze on the data directory `data` and returns the log
// without the closing summary line (its wall time varies).
std::string Hraj(const pondhop::test::TempContent& data, const std::string& input,
                 const std::string& extra = "") {
    return pondhop::test::HeadlessLevelLogIn(data.Dir(), "Bludiste_02", input, kSekund, extra);
}

struct Reseni {
    const char* vstup;
    const char* zarizeni;  // extra arguments
};

class Bludiste02Headless : public ::testing::TestWithParam<Reseni> {};

TEST_P(Bludiste02Headless, TheSolutionOpensBothDoorsEatsEveryFlyAndReachesTheGoal) {
    pondhop::test::TempContent data;
    const std::string vstup = kContent + "/demo/" + GetParam().vstup;
    const std::string log = Hraj(data, vstup, GetParam().zarizeni);
    const size_t start = log.find("LSI: soucasny level podle sceny Bludiste_02");
    const size_t a = log.find("Spinac: \"Spinac A\" zapnut");
    const size_t b = log.find("Spinac: \"Spinac B\" zapnut");
    const size_t skore = log.find("\n[Skore] ");
    const size_t hotovo = log.find("Bludiste_02: Dohrano Panel zobrazen");
    for (size_t at : {start, a, b, skore, hotovo}) {
        ASSERT_NE(at, std::string::npos) << log;
    }
    EXPECT_LT(start, a);
    EXPECT_LT(a, b);
    EXPECT_LT(b, skore);
    EXPECT_LT(skore, hotovo);
    EXPECT_EQ(log.find("Potrebujes mouchu"), std::string::npos) << "a fly was left behind\n" << log;
    EXPECT_EQ(log.find("Umrel Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("UI click"), std::string::npos) << "every scripted click reached its button\n" << log;

    pondhop::test::TempContent znovu;
    EXPECT_EQ(Hraj(znovu, vstup, GetParam().zarizeni), log) << "same input, same log";
}

INSTANTIATE_TEST_SUITE_P(Zarizeni, Bludiste02Headless,
                         ::testing::Values(Reseni{"Bludiste_02.json", ""},
                                           Reseni{"Bludiste_02_phone.json", " --device phone"}),
                         [](const auto& info) {
                             return std::string(info.param.zarizeni).empty() ? "Headset" : "Phone";
                         });

TEST(Bludiste02Stored, TheSolutionLeavesTheLevelCompletedWithItsTime) {
    pondhop::test::TempContent data;
    const std::string log = Hraj(data, kContent + "/demo/Bludiste_02.json");
    ASSERT_NE(log.find("\n[Skore] "), std::string::npos) << log;
    const pondhop::test::RunResult stav =
        pondhop::test::RunPondhop("prefs list --secure --data-dir " + data.Dir());
    ASSERT_EQ(stav.exitCode, 0) << stav.output;
    EXPECT_NE(stav.output.find("level_08\tint\t1"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("level_08_skore\tfloat\t"), std::string::npos) << stav.output;
}

TEST(Bludiste02Caught, StandingOnThePatrolsLoopInRoomAIsCaught) {
    pondhop::test::TempContent data;
    pondhop::test::TempContent skript;
    // East to the spur at x = 10, north into room A, and stop on the beetle's path at z = 10.
    skript.Write("input.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 10, "click": "/Canvas/Ingame Panel/Vpravo"},
        {"frame": 129, "click": "/Canvas/Ingame Panel/Stat"},
        {"frame": 129, "click": "/Canvas/Ingame Panel/Nahoru"},
        {"frame": 255, "click": "/Canvas/Ingame Panel/Stat"}]})");
    const std::string log = Hraj(data, skript.Dir() + "/input.json");
    EXPECT_NE(log.find("Analytics: Platform Smrt | Bludiste_02 | Hlidka A"), std::string::npos) << log;
    EXPECT_NE(log.find("Bludiste_02: Umrel Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("Spinac: "), std::string::npos) << "caught before the switch\n" << log;
    EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
}

// The maze in this process, with a scripted input, to follow the frog.
class Bludiste02Test : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
    }
    void TearDown() override {
        if (scenario && timeline) {
            scenario->Runtime().GetInput().RemoveSource(*timeline);
        }
        scenario.reset();
    }
    void Spust(const std::string& udalosti) {
        vstup.Write("vstup.json", R"({"format": "pondhop-input/1", "events": [)" + udalosti + "]}");
        auto load = pf::InputTimeline::Load(vstup.Dir() + "/vstup.json");
        ASSERT_TRUE(load.timeline);
        timeline = std::move(load.timeline);
        scenario = std::make_unique<pondhop::test::Scenario>(kContent);
        scenario->Runtime().GetInput().AddSource(*timeline);
        ASSERT_TRUE(scenario->Boot("Bludiste_02"));
    }
    pf::Vector3 Zabka() { return pondhop::PlatformOvladani::instance->GetTransform().Position(); }
    bool Zapnuto(const char* spinac) { return pf::Find(spinac)->GetComponent<pondhop::Spinac>()->Zapnuto(); }

    pondhop::test::TempContent vstup;
    std::unique_ptr<pondhop::test::Scenario> scenario;
    std::optional<pf::InputTimeline> timeline;
};

TEST_F(Bludiste02Test, DoorAHoldsTheFrogUntilItsSwitchIsOn) {
    Spust(R"({"frame": 10, "click": "/Canvas/Ingame Panel/Vpravo"})");
    scenario->StepSeconds(6.0);
    ASSERT_TRUE(pondhop::PlatformOvladani::instance);
    EXPECT_FALSE(Zapnuto("/Spinac A"));
    EXPECT_GT(Zabka().x, 14.f) << "walked up to the door";
    EXPECT_LT(Zabka().x, 15.8f) << "and no further";
    EXPECT_FALSE(pondhop::PlatformManager::instance->SmrtProbehla());

    // Switched from afar (as a timeline could), the door sinks and the frog walks on.
    pf::Find("/Spinac A")->GetComponent<pondhop::Spinac>()->Zapni();
    scenario->StepSeconds(3.0);
    EXPECT_GT(Zabka().x, 20.f);
}

}  // namespace

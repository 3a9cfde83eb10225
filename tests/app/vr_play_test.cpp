// The vr_play fixture level played by the executable, headless: the run
// starts in the headset mode, the emulated controller's main button makes
// the frog jump to the fly, its pointer and trigger click the world-space
// menu (aimed by turning it), and tilting it walks the frog into the goal.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

TEST(VrPlayHeadless, TheEmulatedControllerJumpsClicksTheMenuAndSteersTheFrogIntoTheGoal) {
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/vr_play";
    pondhop::test::TempContent data;
    const std::string zaklad =
        "--headless --seconds 4 --content " + fixture + " --scene Level_VR --data-dir " + data.Dir();

    const RunResult r = RunPondhop(zaklad + " --input " + fixture + "/input.json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t od = 0;
    for (const char* radek : {"VR System: Oculus Go vynuceno", "VR Kamera [Oculus Go]: Mam pravy kontroler",
                              "Level_VR: Pauza Panel zobrazen", "OJ: vysledekJoysticku (0.98,", "[Skore] "}) {
        const size_t kde = r.output.find(radek, od);
        ASSERT_NE(kde, std::string::npos) << radek << "\n" << r.output;
        od = kde + 1;
    }
    EXPECT_EQ(r.output.find("Potrebujes mouchu"), std::string::npos) << "the jump caught the fly\n"
                                                                     << r.output;

    // The same tilt without the button presses: no jump, no click, the fly is
    // still missing at the goal.
    pondhop::test::TempContent data2;
    const RunResult bezSkoku =
        RunPondhop("--headless --seconds 4 --content " + fixture + " --scene Level_VR --data-dir " +
                   data2.Dir() + " --input " + fixture + "/input_bez_skoku.json");
    ASSERT_EQ(bezSkoku.exitCode, 0) << bezSkoku.output;
    EXPECT_NE(bezSkoku.output.find("Potrebujes mouchu"), std::string::npos) << bezSkoku.output;
    EXPECT_EQ(bezSkoku.output.find("Pauza Panel zobrazen"), std::string::npos) << bezSkoku.output;
    EXPECT_EQ(bezSkoku.output.find("[Skore]"), std::string::npos) << bezSkoku.output;
}

}  // namespace

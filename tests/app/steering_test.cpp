// A fixture level played by the executable, headless: the steering value
// follows a scripted gamepad axis once a gamepad button has put the gamepad
// in use, and ignores the axis before that.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

TEST(SteeringHeadless, TheSteeringValueFollowsTheScriptedAxisOnceAGamepadIsInUse) {
    pondhop::test::TempContent data;
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/steering";
    const std::string zaklad =
        "--headless --seconds 2 --content " + fixture + " --scene Level_Rizeni --data-dir " + data.Dir();

    const RunResult r = RunPondhop(zaklad + " --input " + fixture + "/input.json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t od = 0;
    for (const char* radek : {"OJ: vysledekJoysticku (0.00, 0.00)", "KJoyNas: Pouzivam gamepad",
                              "OJ: vysledekJoysticku (1.00, 0.00)", "OJ: vysledekJoysticku (-0.50, 0.00)",
                              "OJ: vysledekJoysticku (0.00, 0.00)"}) {
        const size_t kde = r.output.find(radek, od);
        ASSERT_NE(kde, std::string::npos) << radek << "\n" << r.output;
        od = kde + 1;
    }

    // The same axes without the gamepad button: the headset's controller is in use.
    const RunResult bezGamepadu = RunPondhop(zaklad + " --input " + fixture + "/input_bez_gamepadu.json");
    ASSERT_EQ(bezGamepadu.exitCode, 0) << bezGamepadu.output;
    EXPECT_NE(bezGamepadu.output.find("OJ: vysledekJoysticku (0.00, 0.00)"), std::string::npos)
        << bezGamepadu.output;
    EXPECT_EQ(bezGamepadu.output.find("OJ: vysledekJoysticku (1.00, 0.00)"), std::string::npos)
        << bezGamepadu.output;
}

}  // namespace

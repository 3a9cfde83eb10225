// A fixture level played by the executable, headless: the steering value
// follows a scripted gamepad axis once a gamepad button has put the gamepad
// in use, and ignores the axis before that.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/scenario.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunPondhop(const std::string& arguments) {
    const std::string command = std::string(PONDHOP_EXECUTABLE) + " " + arguments + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SteeringHeadless, TheSteeringValueFollowsTheScriptedAxisOnceAGamepadIsInUse) {
    pondhop::test::TempContent data;
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/steering";
    const std::string zaklad = "--headless --seconds 2 --content " + fixture + " --scene Level_Rizeni --data-dir " + data.Dir();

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
    EXPECT_NE(bezGamepadu.output.find("OJ: vysledekJoysticku (0.00, 0.00)"), std::string::npos) << bezGamepadu.output;
    EXPECT_EQ(bezGamepadu.output.find("OJ: vysledekJoysticku (1.00, 0.00)"), std::string::npos) << bezGamepadu.output;
}

}  // namespace

#include "run_pondhop.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/scenario.h"

namespace pondhop::test {

RunResult RunPondhop(const std::string& arguments) {
    return RunShell(std::string(PONDHOP_EXECUTABLE) + " " + arguments);
}

RunResult RunShell(const std::string& command) {
    RunResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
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

std::string HeadlessLevelLog(const std::string& scene, const std::string& input, int seconds,
                             const std::string& extraArguments) {
    TempContent data;
    const std::string logFile = data.Dir() + "/pondhop.log";
    const RunResult r =
        RunPondhop("--headless --seconds " + std::to_string(seconds) + " --scene " + scene + " --input " +
                   input + " --data-dir " + data.Dir() + " --log " + logFile + " " + extraArguments);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const size_t summary = log.find("headless: ");
    return summary == std::string::npos ? log : log.substr(0, summary);
}

}  // namespace pondhop::test
